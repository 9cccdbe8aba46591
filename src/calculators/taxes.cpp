/*
 * Splits each sale into long-term and short-term lines by using up purchase lots from the oldest
 * on, while the amounts and the basis come from ComputeSummary. One pass over the records builds
 * the lots, the sale lines and the yearly distributions together, so a sale can only draw on lots
 * of records before it. The yearly gains are then added up from the finished lines and merged with
 * the distributions. The remaining functions total or filter a finished report and calculate no
 * terms again.
 */
#include "taxes.h"

#include "model/daynumber.h"
#include "model/real48.h"
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace sharetide {

namespace {

// A distribution paid in cash buys no shares and so makes no lot.
bool AddsLot(const TTransaction& t)
{
    return t.TransType == ttBuy || (IsDistribution(t) && t.Reinvested != 0);
}

// Shares in whole thousandths, so that lots empty exactly; a damaged file's
// count beyond any real holding is held at a bound rather than overflowing.
std::int64_t Thousandths(double shares)
{
    constexpr double kBound = 1e15;
    // Written as a negated "less than" so that a NaN lands here too and becomes 0. The test must
    // come before llround, whose result is unspecified for a value that does not fit.
    if (!(std::fabs(shares * 1000.0) < kBound))
        return shares > 0 ? static_cast<std::int64_t>(kBound) : shares < 0 ? -static_cast<std::int64_t>(kBound) : 0;
    return std::llround(shares * 1000.0);
}

// The last day on which a lot's shares are still short-term: the same day a
// year later, February 28 for February 29. A lot of a date no calendar holds,
// or of the last year, never turns long-term.
double Anniversary(double date)
{
    const auto lot = DecodeDayNumber(date);
    // No sale date is greater than infinity, so the comparison in ComputeTaxes keeps such a lot
    // short-term.
    if (!lot || lot->Year >= kLastYear)
        return std::numeric_limits<double>::infinity();
    const int day = lot->Month == 2 && lot->Day == 29 ? 28 : lot->Day;
    return EncodeDayNumber(lot->Year + 1, lot->Month, day);
}

// A lot stays in the list once it is used up; only Left falls. The anniversary is worked out once,
// when the lot is made, since several sales may draw on it.
struct TLot {
    double Date = 0;
    double Anniversary = 0;
    std::int64_t Left = 0;  // thousandths of a share
};

// The shares of one term a sale takes, and from which lots.
struct TPart {
    std::int64_t Shares = 0;
    int Lots = 0;
    double FirstDate = 0;

    void Take(const TLot& lot, std::int64_t shares)
    {
        // Lots are taken oldest first, so the first one's date is kept. LineOf uses it only when
        // no second lot joins.
        if (Lots++ == 0)
            FirstDate = lot.Date;
        Shares += shares;
    }
};

// The part must hold at least one lot, as one with none would be marked Various. The gain is taken
// from the amounts given here, so each line agrees with itself after its shares are rounded.
TTaxSaleLine LineOf(double dateSold, TTaxTerm term, const TPart& part, double proceeds, double basis)
{
    TTaxSaleLine line;
    line.DateSold = dateSold;
    line.Term = term;
    line.Shares = static_cast<double>(part.Shares) / 1000.0;
    line.From = part.Lots == 1 ? TAcquired::OneLot : TAcquired::Various;
    line.Acquired = part.Lots == 1 ? part.FirstDate : 0;
    line.Proceeds = proceeds;
    line.Basis = basis;
    line.Gain = Subtract48(proceeds, basis);
    return line;
}

// A part's share of an amount, by shares.
double ShareOf(double amount, std::int64_t part, std::int64_t whole)
{
    // Rounded once, after the division. 30000 of 40000 thousandths of 100.00 gives 75.00. The
    // whole must not be 0.
    return Round48(static_cast<long double>(amount) * static_cast<long double>(part) / static_cast<long double>(whole));
}

} // namespace

std::optional<int> YearOf(double dayNumber)
{
    const auto date = DecodeDayNumber(dayNumber);
    return date ? std::optional<int>(date->Year) : std::nullopt;
}

TTaxReport ComputeTaxes(std::span<const TTransaction> records)
{
    TTaxReport report;
    // DefaultSummaryDate needs at least one record.
    if (records.empty())
        return report;
    const double last = DefaultSummaryDate(records);
    // The basis of every sale, as the Fund Summary removes it.
    const TFundSummary summary = ComputeSummary(records, last, DefaultSummaryPrice(records, last), false);
    // The same leading records the summary counted, so that the sales met below match its list of
    // sales one for one.
    const std::span<const TTransaction> counted = records.first(static_cast<std::size_t>(summary.Counted));

    std::vector<TLot> lots;
    std::size_t oldest = 0;  // lots before it are used up
    std::size_t sale = 0;
    std::map<int, TTaxDistributions> distributions;
    for (const TTransaction& t : counted) {
        if (AddsLot(t)) {
            // A count that rounds to 0 thousandths, such as 0.0004, makes no lot. Each lot
            // therefore starts above 0, and the loop over lots takes something at each step.
            if (const std::int64_t shares = Thousandths(t.NumberShares.ToDouble()); shares > 0)
                lots.push_back({t.Date, Anniversary(t.Date), shares});
        }
        if (IsDistribution(t)) {
            if (const auto year = YearOf(t.Date)) {
                TTaxDistributions& d = distributions[*year];
                d.Year = *year;
                // Dividends and short-term gains both go to Ordinary.
                double& kind = t.TransType == ttLongTermCG ? d.CapitalGain : d.Ordinary;
                kind = Add48(kind, t.DollarAmount.ToDouble());
            }
        }
        if (t.TransType != ttSell)
            continue;
        // Sales are paired with the summary's by position alone, so the index must move on for
        // each sale record, whatever lots it finds.
        const TSummarySale& figures = summary.Sales[sale++];
        TPart parts[2];  // long, short
        std::int64_t wanted = Thousandths(t.NumberShares.ToDouble());
        // With lots of 10 and 5 shares, a sale of 12 takes 10000 thousandths from the first and
        // 2000 from the second, which keeps 3000 for the next sale. When the lots run out, the
        // rest of the sale is left unmatched.
        while (wanted > 0 && oldest < lots.size()) {
            TLot& lot = lots[oldest];
            const std::int64_t taken = std::min(wanted, lot.Left);
            // Strictly after the anniversary: shares bought on 15 March 2020 are short-term if
            // sold on 15 March 2021 and long-term the day after.
            parts[t.Date > lot.Anniversary ? 0 : 1].Take(lot, taken);
            lot.Left -= taken;
            wanted -= taken;
            if (lot.Left == 0)
                ++oldest;
        }
        // The shares found in lots, not the shares sold. As the divisor below, it spreads the
        // whole proceeds over both terms even when the sale is larger than the lots: 4 long and 4
        // short found for a sale of 12 get half each.
        const std::int64_t both = parts[0].Shares + parts[1].Shares;
        // No lot was found, so Term and From keep their defaults, Short and None, and the
        // summary's figures are used as they are.
        if (both == 0) {
            TTaxSaleLine line;
            line.DateSold = t.Date;
            line.Shares = figures.Shares;
            line.Proceeds = figures.Amount;
            line.Basis = figures.Basis;
            line.Gain = figures.Gain;
            report.Sales.push_back(line);
        } else if (parts[0].Shares == 0 || parts[1].Shares == 0) {
            // With one term the whole amounts pass through without being divided or rounded again.
            const bool isLong = parts[0].Shares != 0;
            report.Sales.push_back(LineOf(t.Date, isLong ? TTaxTerm::Long : TTaxTerm::Short, parts[isLong ? 0 : 1],
                                          figures.Amount, figures.Basis));
        } else {
            for (int p = 0; p < 2; ++p)
                report.Sales.push_back(LineOf(t.Date, p == 0 ? TTaxTerm::Long : TTaxTerm::Short, parts[p],
                                              ShareOf(figures.Amount, parts[p].Shares, both),
                                              ShareOf(figures.Basis, parts[p].Shares, both)));
        }
    }

    // Each year's gains are its lines' totals by term.
    std::map<int, TTaxYear> years;
    // Walks runs of neighbouring lines that share a year. Lines without a valid date compare equal
    // as empty years, so they form a run that is skipped. A run holds at least its first line, so
    // the loop moves on.
    for (auto first = report.Sales.begin(); first != report.Sales.end();) {
        const auto year = YearOf(first->DateSold);
        const auto end = std::find_if(first, report.Sales.end(),
                                      [&year](const TTaxSaleLine& line) { return YearOf(line.DateSold) != year; });
        if (year) {
            const std::span<const TTaxSaleLine> lines(first, end);
            TTaxYear& y = years[*year];
            y.Year = *year;
            // A damaged file's dates out of order can bring a year back.
            y.ShortTermGain = Add48(y.ShortTermGain, TotalsOfTerm(lines, TTaxTerm::Short).Gain);
            y.LongTermGain = Add48(y.LongTermGain, TotalsOfTerm(lines, TTaxTerm::Long).Gain);
        }
        first = end;
    }
    for (const auto& [year, d] : distributions) {
        report.Distributions.push_back(d);
        // Creates the year when it had distributions but no sale, leaving its gains at 0. Plain
        // assignment is enough, since the map holds one entry a year.
        TTaxYear& y = years[year];
        y.Year = year;
        y.Ordinary = d.Ordinary;
        y.CapitalGain = d.CapitalGain;
    }
    // The map yields its years in ascending order, which TaxYears relies on when it reads them
    // backwards.
    for (const auto& [year, y] : years)
        report.Years.push_back(y);
    return report;
}

TTaxTotals TotalsOfTerm(std::span<const TTaxSaleLine> lines, TTaxTerm term)
{
    TTaxTotals totals;
    std::int64_t shares = 0;
    for (const TTaxSaleLine& line : lines) {
        if (line.Term != term)
            continue;
        // Summed as whole thousandths, so that many fractional counts add up without drift.
        shares += Thousandths(line.Shares);
        totals.Proceeds = Add48(totals.Proceeds, line.Proceeds);
        totals.Basis = Add48(totals.Basis, line.Basis);
        totals.Gain = Add48(totals.Gain, line.Gain);
    }
    totals.Shares = static_cast<double>(shares) / 1000.0;
    return totals;
}

std::vector<int> TaxYears(const TTaxReport& report)
{
    std::vector<int> years;
    for (auto y = report.Years.rbegin(); y != report.Years.rend(); ++y)
        years.push_back(y->Year);
    return years;
}

// Entries are copied and not worked out again, so a year agrees with the full report. A sale
// without a valid date matches no year, and a year that is not in the report gives an empty one.
TTaxReport TaxReportOfYear(const TTaxReport& report, int year)
{
    TTaxReport kept;
    for (const TTaxSaleLine& line : report.Sales)
        if (YearOf(line.DateSold) == year)
            kept.Sales.push_back(line);
    for (const TTaxDistributions& d : report.Distributions)
        if (d.Year == year)
            kept.Distributions.push_back(d);
    for (const TTaxYear& y : report.Years)
        if (y.Year == year)
            kept.Years.push_back(y);
    return kept;
}

} // namespace sharetide
