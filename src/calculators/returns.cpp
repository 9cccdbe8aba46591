/*
 * Turns a fund's records into returns by calendar year, by trailing years and for the whole time.
 * TDayValues passes once over the records and keeps shares, price and net flow by day;
 * TTimeWeightedWalk then multiplies value ratios from flow day to flow day. ComputeReturns runs
 * such a walk for each period and takes money-weighted rates from the summary or from a new
 * search. A benchmark goes through the same two classes, with the fund's flows buying and selling
 * its index. The binary searches need records in date order, and a walk refers to its TDayValues,
 * which must outlive it.
 */
#include "returns.h"

#include "interestrate.h"
#include "model/daynumber.h"
#include "model/real48.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sharetide {

namespace {

// The money a record moves in (above 0) or out (below 0).
double FlowOf(const TTransaction& t)
{
    const double amount = t.DollarAmount.ToDouble();
    if (t.TransType == ttBuy)
        return amount;
    // A distribution paid in cash leaves the fund just as a sale does. A reinvested one falls
    // through to 0, because its money stays in.
    if (t.TransType == ttSell || (IsDistribution(t) && t.Reinvested == 0))
        return -amount;
    return 0;
}

// The same month and day `years` later, 29 February falling to the 28th.
TCivilDate YearsLater(const TCivilDate& date, int years)
{
    const int year = date.Year + years;
    return {year, date.Month, std::min(date.Day, DaysInMonth(year, date.Month))};
}

// The same, a year counted from the end of February ending at the end of
// February: the trailing year to 29 February starts after 28 February and
// is a whole year, as is the year from 29 February to 28 February.
TCivilDate WholeYearsLater(const TCivilDate& date, int years)
{
    const bool februaryEnds = date.Month == 2 && date.Day == DaysInMonth(date.Year, 2);
    const int year = date.Year + years;
    // One year from 28 February 2023 is 29 February 2024 here, where YearsLater would stop at the
    // 28th.
    return februaryEnds ? TCivilDate{year, 2, DaysInMonth(year, 2)} : YearsLater(date, years);
}

std::string YearLabel(int year)
{
    char label[16];
    std::snprintf(label, sizeof label, "%04d", year);
    return label;
}

std::string TrailingLabel(int years)
{
    return std::to_string(years) + (years == 1 ? " year" : " years");
}

std::span<const TTransaction> DatedFromTo(std::span<const TTransaction> records, double first, double last)
{
    // Both days are included. The second search starts where the first ended, so a last day before
    // the first gives an empty span, not a reversed one.
    const auto begin = std::lower_bound(records.begin(), records.end(), first,
                                        [](const TTransaction& t, double day) { return t.Date < day; });
    const auto end = std::upper_bound(begin, records.end(), last,
                                      [](double day, const TTransaction& t) { return day < t.Date; });
    return {begin, end};
}

// The Wizard's search over an opening purchase of the value the period
// starts with, dated its first day, and the period's records, valued at its
// end: what the summary's years compute for a calendar year.
std::optional<double> MoneyWeighted(std::span<const TTransaction> records, const TDayValues& values,
                                    const TReturnPeriod& period)
{
    std::vector<TTransaction> flows;
    // The value is taken at the end of the day before. Records of the first day are among the
    // dated ones below and would otherwise count twice.
    const double opening = values.ValueOn(period.From - 1);
    if (opening != 0) {
        TTransaction purchase;
        purchase.TransType = ttBuy;
        purchase.Date = period.From;
        purchase.DollarAmount = Real48::FromValue(opening);
        // The purchase goes in ahead of the period's records, which are dated the same day or
        // later, so the flows stay in date order.
        flows.push_back(purchase);
    }
    const std::span<const TTransaction> dated = DatedFromTo(records, period.From, period.To);
    flows.insert(flows.end(), dated.begin(), dated.end());
    return SummaryRate(flows, period.To, values.ValueOn(period.To));
}

// The summary's rate of the calendar year, when it made one.
const TSummaryYear* SummaryYearOf(const TFundSummary& summary, int year)
{
    for (const TSummaryYear& y : summary.Years)
        if (y.Year == year)
            return &y;
    return nullptr;
}

} // namespace

// Shares and the latest price run on from record to record, and each date keeps the state after
// its last record. A date without a price of its own therefore carries the earlier one, and days
// between entries can be answered from the entry before them.
TDayValues::TDayValues(std::span<const TTransaction> records, double date, double price)
    : m_date(date), m_price(price)
{
    double shares = 0;
    std::optional<double> shown;
    for (const TTransaction& t : records) {
        // Stopping at the first later record is right only in date order.
        if (t.Date > date)
            break;
        shares = Add48(shares, t.ShareChange());
        if (ShowsPrice(t))
            shown = t.SharePrice.ToDouble();
        if (m_days.empty() || m_days.back().Date != t.Date)
            m_days.push_back({t.Date, shares, shown});
        else
            m_days.back() = {t.Date, shares, shown};
        if (MovesMoney(t)) {
            if (m_flowDays.empty() || m_flowDays.back().Date != t.Date)
                m_flowDays.push_back({t.Date, 0});
            // Flows of one date are netted into one entry: where MovesMoney takes both, a purchase
            // of 500 and a sale of 200 leave 300.
            m_flowDays.back().Flow = Add48(m_flowDays.back().Flow, FlowOf(t));
        }
    }
}

std::optional<std::size_t> TDayValues::DayOf(double day) const
{
    // The search finds the first entry after the day, so the one before it is the answer. When
    // there is none before, subtracting 1 would wrap around, hence the test.
    const auto after = std::upper_bound(m_days.begin(), m_days.end(), day,
                                        [](double d, const TDay& entry) { return d < entry.Date; });
    if (after == m_days.begin())
        return std::nullopt;
    return static_cast<std::size_t>(after - m_days.begin()) - 1;
}

double TDayValues::ValueOn(double day) const
{
    const auto at = DayOf(day);
    if (!at)
        return 0;
    const TDay& entry = m_days[*at];
    // From the as-of date on, the price given to the constructor replaces the recorded one, even
    // when a record of that same date shows another.
    return FundValueOf(day >= m_date ? m_price : entry.Price.value_or(0), entry.Shares);
}

bool TDayValues::HasPriceOn(double day) const
{
    const auto at = DayOf(day);
    return at && m_days[*at].Price;
}

std::size_t TDayValues::FirstFlowFrom(double day) const
{
    return static_cast<std::size_t>(
        std::lower_bound(m_flowDays.begin(), m_flowDays.end(), day,
                         [](const TFlowDay& f, double d) { return f.Date < d; })
        - m_flowDays.begin());
}

// The anchor's value already includes the flows of its own day, so the first flow to take is dated
// a day later or more.
TTimeWeightedWalk::TTimeWeightedWalk(const TDayValues& values, double anchorDay)
    : m_values(values), m_next(values.FirstFlowFrom(anchorDay + 1)), m_anchorValue(values.ValueOn(anchorDay))
{
}

// With an anchor value of 1000, a purchase of 500 that leaves 1600 gives (1600 - 500) / 1000 =
// 1.1, and 1600 becomes the anchor. A later 1760 without flows gives another 1.1, so the ratio is
// 1.21: the purchase itself earned nothing.
long double TTimeWeightedWalk::RatioTo(double day)
{
    const auto& flows = m_values.FlowDays();
    // The value before a day's flows over the last anchor's; the day's flows
    // count at its end, so it anchors the next stretch with them.
    const auto factor = [this](double date, double flow) {
        // A walk begun before the first purchase has an anchor of 0. The factor 1 avoids dividing
        // by it and leaves the ratio alone until a flow day sets a positive anchor.
        return m_anchorValue > 0
                   ? (static_cast<long double>(m_values.ValueOn(date)) - flow) / m_anchorValue
                   : 1.0L;
    };
    // Only flows before the day asked for move the anchor. The day's own flow stays untaken, so
    // that the next call can still anchor on it.
    for (; m_next < flows.size() && flows[m_next].Date < day; ++m_next) {
        m_ratio *= factor(flows[m_next].Date, flows[m_next].Flow);
        m_anchorValue = m_values.ValueOn(flows[m_next].Date);
    }
    const double flow = m_next < flows.size() && flows[m_next].Date == day ? flows[m_next].Flow : 0;
    // The last factor is returned but not kept in m_ratio; storing it would count the stretch
    // again on the next call.
    return m_ratio * factor(day, flow);
}

double TimeWeightedReturn(const TDayValues& values, double first, double last)
{
    // Anchoring on the day before makes the first day's own change part of the return.
    TTimeWeightedWalk walk(values, first - 1);
    return static_cast<double>(walk.RatioTo(last) - 1);
}

double YearsBetween(double anchorDay, double last)
{
    const auto from = DecodeDayNumber(anchorDay);
    const auto to = DecodeDayNumber(last);
    if (!from || !to)
        return (last - anchorDay) / 365.25;
    int whole = to->Year - from->Year;
    // From 30 June 2020 to 15 March 2023 the years differ by 3, but 30 June 2023 is past the end,
    // so 2 are whole. The 258 days from 30 June 2022 make it about 2.71.
    if (whole > 0 && EncodeDayNumber(WholeYearsLater(*from, whole)) > last)
        --whole;
    // When the end lies in an earlier year than the anchor, no whole year is counted and the days
    // left over carry the negative length.
    whole = std::max(whole, 0);
    const double leftOver = last - EncodeDayNumber(WholeYearsLater(*from, whole));
    return static_cast<double>(whole + static_cast<long double>(leftOver) / 365.25L);
}

std::optional<double> ReturnAYear(double periodReturn, double years)
{
    const long double growth = 1.0L + periodReturn;
    // Written as a negated comparison, the test also turns away a NaN length. A growth of exactly
    // 0, everything lost, passes and gives -1 a year.
    if (!(years >= 1) || growth < 0)
        return std::nullopt;
    // A return of 0.21 over 2 years gives the square root of 1.21 less 1, that is 0.1 a year.
    return static_cast<double>(std::pow(growth, 1.0L / years) - 1);
}

double TrailingStart(double date, int years)
{
    const auto end = DecodeDayNumber(date);
    if (!end || end->Year - years < kFirstYear)
        return kFirstDayNumber;
    // For 15 March 2024 and 1 year this is 16 March 2023, so the same calendar day is not counted
    // at both ends.
    return EncodeDayNumber(YearsLater(*end, -years)) + 1;
}

std::vector<TReturnPeriod> ReturnPeriods(double first, double date)
{
    std::vector<TReturnPeriod> periods;
    const auto firstDate = DecodeDayNumber(first);
    const auto lastDate = DecodeDayNumber(date);
    if (!firstDate || !lastDate || date < first)
        return periods;
    // The pointer handed back points into the vector and holds only until the next period is
    // added.
    const auto add = [&periods](std::string label, double from, double to) {
        TReturnPeriod& p = periods.emplace_back();
        p.Label = std::move(label);
        p.From = from;
        p.To = to;
        p.Years = YearsBetween(from - 1, to);
        return &p;
    };
    for (int y = firstDate->Year; y <= lastDate->Year; ++y) {
        const double january = EncodeDayNumber(y, 1, 1);
        const double december = EncodeDayNumber(y, 12, 31);
        TReturnPeriod* p = add(YearLabel(y), std::max(january, first), std::min(december, date));
        p->CalendarYear = true;
        p->PartYear = p->From > january || p->To < december;
    }
    for (const int years : {1, 3, 5, 10}) {
        const double start = TrailingStart(date, years);
        // A first record dated on the start itself does not qualify: the row would cover the same
        // days as the whole time.
        if (first < start)
            add(TrailingLabel(years), start, date);
    }
    // This period must stay last, because ComputeReturns takes the back of the list for the whole
    // time.
    add("Since start", first, date);
    return periods;
}

TFundReturns ComputeReturns(std::span<const TTransaction> records, const TFundSummary& summary,
                            const std::vector<TTransaction>* benchmark)
{
    TFundReturns returns;
    // Counted is a position in these same records, so the summary must have been made from them.
    const std::span<const TTransaction> held = records.first(static_cast<std::size_t>(summary.Counted));
    if (held.empty())
        return returns;
    const double date = summary.Date;
    const TDayValues values(held, date, summary.SharePrice);
    returns.Periods = ReturnPeriods(held.front().Date, date);
    for (TReturnPeriod& p : returns.Periods) {
        p.TimeWeighted = TimeWeightedReturn(values, p.From, p.To);
        p.TimeWeightedAYear = ReturnAYear(p.TimeWeighted, p.Years);
        if (p.Years < 1)
            continue;
        // The summary has already searched for these two.
        const TSummaryYear* year = p.CalendarYear ? SummaryYearOf(summary, DecodeDayNumber(p.From)->Year) : nullptr;
        // A summary made without its yearly rows has none to find; the year is then searched for
        // below like a trailing period.
        if (year)
            p.MoneyWeightedAYear = year->Rate;
        else if (&p == &returns.Periods.back())
            p.MoneyWeightedAYear = summary.Rate;
        else
            p.MoneyWeightedAYear = MoneyWeighted(held, values, p);
    }
    if (!benchmark)
        return returns;

    const TDayValues index(*benchmark, date, PriceOn(*benchmark, date).value_or(0));
    const auto& flows = values.FlowDays();
    // Testing the first flow day is enough, since a price once shown is carried to all later days.
    if (!flows.empty() && !index.HasPriceOn(flows.front().Date)) {
        returns.BenchmarkUnvaluedOn = flows.front().Date;
        returns.BenchmarkHasNoPrice = true;
        return returns;
    }
    // Units of the benchmark's total-return index, bought and sold by this
    // fund's flows.
    long double units = 0;
    long double value = 0;
    // An empty index gets this far only when the fund has no flows, and it has no first day to ask
    // for. The value then stays 0.
    if (!index.IsEmpty()) {
        // One walk serves all flows and the final date, which works because they are asked for in
        // date order. Anchored before the index's first day, the level starts from 1.
        TTimeWeightedWalk walk(index, index.FirstDay() - 1);
        for (const TDayValues::TFlowDay& flow : flows) {
            const long double level = walk.RatioTo(flow.Date);
            // A level of 0 can price no units and would be a divisor of 0 below.
            if (!(level > 0)) {
                returns.BenchmarkUnvaluedOn = flow.Date;
                return returns;
            }
            // 1000 paid in at level 1.25 buys 800 units; 300 taken out at 1.5 sells 200. The 600
            // left are worth 1200 at a final level of 2.
            units += flow.Flow / level;
        }
        value = units * walk.RatioTo(date);
    }
    TBenchmarkReplay replay;
    replay.Value = Round48(value);
    replay.TotalReturn = Subtract48(
        Add48(Add48(replay.Value, summary.Withdrawn), summary.CashDistributions), summary.Invested);
    if (returns.Periods.back().Years >= 1)
        replay.Rate = SummaryRate(held, date, replay.Value);
    // The replay and the column are set only once each flow has been valued, so a refusal above
    // leaves neither behind.
    returns.Benchmark = replay;
    for (TReturnPeriod& p : returns.Periods)
        p.Benchmark = TimeWeightedReturn(index, p.From, p.To);
    return returns;
}

std::optional<double> LastYearTimeWeighted(std::span<const TTransaction> records, double date)
{
    // The test is as strict as the one ReturnPeriods makes for its one-year row, so both give or
    // withhold the figure for the same first date.
    if (records.empty() || !(records.front().Date < TrailingStart(date, 1)))
        return std::nullopt;
    const TDayValues values(records, date, PriceOn(records, date).value_or(0));
    return TimeWeightedReturn(values, TrailingStart(date, 1), date);
}

} // namespace sharetide
