/*
 * Works out a fund's position on a date: shares, value, money in and out, cost basis, gains and a
 * row for each year. ComputeSummary goes once through the records up to that date; its year loop
 * and the loop after it feed the same step, which updates the shared running totals, and each
 * year's end value opens the next year. Records must be in date order, which StableSortByDate
 * provides. An overflow is passed on with the name of the figure it happened in, while a rate that
 * cannot be found is simply left out.
 */
#include "summary.h"

#include "interestrate.h"
#include "model/daynumber.h"
#include "model/formats.h"
#include "model/real48.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>

namespace sharetide {

namespace {

// Works out one figure of the summary: an overflow in it is told by name.
template <class Work>
auto Figure(const std::string& name, Work&& work)
{
    try {
        return work();
    } catch (const ESummaryOverflow&) {
        // An overflow that already carries a name passes unchanged, so the innermost figure is the
        // one reported.
        throw;
    } catch (const EOverflow&) {
        throw ESummaryOverflow(name);
    }
}

// The money a record moves, by what it is.
struct TFlows {
    double Invested = 0;
    double Withdrawn = 0;
    double Cash = 0;
    double Reinvested = 0;

    void Take(const TTransaction& t)
    {
        const double amount = t.DollarAmount.ToDouble();
        const auto add = [amount](const char* name, double& sum) {
            sum = Figure(name, [&] { return Add48(sum, amount); });
        };
        // Types that match no branch, such as ttNAVMarker, add to none of the sums.
        if (t.TransType == ttBuy)
            add("Invested", Invested);
        else if (t.TransType == ttSell)
            add("Withdrawn", Withdrawn);
        else if (IsDistribution(t) && t.Reinvested != 0)
            add("Reinvested Distributions", Reinvested);
        else if (IsDistribution(t))
            add("Cash Distributions", Cash);
    }
};

// Whether a sale leaves no share, or fewer than none, as the ledger shows
// the total after it; a total of a hair above zero counts as none.
bool SellsEverything(double heldBefore, double heldAfter)
{
    // With nothing held before the sale there are no shares to spread the basis over. Answering
    // true here also keeps ComputeSummary from dividing by that holding.
    if (heldBefore <= 0)
        return true;
    // Default settings keep the text in the one form compared below, whatever the user's region. A
    // remainder of 0.0004 shows as 0.000 and counts as sold out, so no scrap of basis is left
    // behind.
    const std::string shown = FormatShares(heldAfter, TRegionalSettings{});
    return shown.starts_with('-') || shown == "0.000";
}

// The first day after the year; years run to 9999.
double YearEnd(int year)
{
    return year < kLastYear ? EncodeDayNumber(year + 1, 1, 1) : kLastDayNumber + 1;
}

} // namespace

bool IsDistribution(const TTransaction& t)
{
    return t.TransType == ttDividend || t.TransType == ttShortTermCG || t.TransType == ttLongTermCG;
}

bool ShowsPrice(const TTransaction& t)
{
    // A distribution paid in cash is left out, so the price from an earlier record stays in force
    // past it.
    return t.TransType == ttBuy || t.TransType == ttSell || t.TransType == ttNAVMarker
           || (IsDistribution(t) && t.Reinvested != 0);
}

std::string SummaryFailureText(const std::exception& error)
{
    std::string text = error.what();
    // Figure names are worded to follow "in the", as in "in the Cost Basis".
    if (const auto* overflow = dynamic_cast<const ESummaryOverflow*>(&error))
        text += " in the " + overflow->Figure;
    return text;
}

std::optional<std::size_t> PriceRecordOn(std::span<const TTransaction> records, double day)
{
    std::optional<std::size_t> found;
    // The last match wins, so of several priced records on one date the later in the list counts.
    // The loop ends at the first record after the day and so relies on date order.
    for (std::size_t i = 0; i < records.size() && !(records[i].Date > day); ++i)
        if (ShowsPrice(records[i]))
            found = i;
    return found;
}

std::optional<double> PriceOn(std::span<const TTransaction> records, double day)
{
    const auto found = PriceRecordOn(records, day);
    return found ? std::optional<double>(records[*found].SharePrice.ToDouble()) : std::nullopt;
}

std::optional<double> SummaryRate(std::span<const TTransaction> records, double date, double value)
{
    // A refusal, a rate out of range, an overflow and an invalid operation all come back as no
    // rate, so that a missing rate does not stop the other figures.
    if (records.empty() || SolveRefusal(records, date))
        return std::nullopt;
    try {
        const TRateSearch search = IterateInterestRate(records, date, value);
        if (search.OutOfRange)
            return std::nullopt;
        return EffectiveRate(search.Rate);
    } catch (const EOverflow&) {
        return std::nullopt;
    } catch (const EInvalidOp&) {
        return std::nullopt;
    }
}

TFundSummary ComputeSummary(std::span<const TTransaction> records, double date, double price, bool years)
{
    TFundSummary s;
    s.Date = date;
    s.SharePrice = Round48(price);
    const auto counted = std::find_if(records.begin(), records.end(), [date](const TTransaction& t) {
        return t.Date > date;
    });
    // The count is also the length of the leading part used from here on; ComputeReturns cuts the
    // same part from it.
    s.Counted = static_cast<int>(counted - records.begin());
    const std::span<const TTransaction> held = records.first(static_cast<std::size_t>(s.Counted));

    TFlows total;
    double shares = 0;
    double basis = 0;
    double lastPrice = 0;  // of the latest record that shows one
    const auto take = [&](const TTransaction& t, TFlows& year) {
        total.Take(t);
        year.Take(t);
        // The holding before the sale must be read before the share change, since the basis is
        // divided by it.
        const double before = shares;
        shares = Figure("Shares", [&] { return Add48(shares, t.ShareChange()); });
        if (ShowsPrice(t))
            lastPrice = t.SharePrice.ToDouble();
        const double amount = t.DollarAmount.ToDouble();
        // A reinvested distribution buys shares, so it raises the basis like a purchase although
        // no new money came in.
        if (t.TransType == ttBuy || (IsDistribution(t) && t.Reinvested != 0)) {
            basis = Figure("Cost Basis", [&] { return Add48(basis, amount); });
        } else if (t.TransType == ttSell) {
            const double sold = t.NumberShares.ToDouble();
            // A sale takes its share of the average cost. With a basis of 1000 for 100 shares,
            // selling 25 for 400 removes 250, leaves 750 and realises 150. A sale of everything
            // removes the whole basis, so rounding leaves no remainder.
            const double removed = Figure("Cost Basis", [&] {
                return SellsEverything(before, shares) ? basis
                                                       : Round48(static_cast<long double>(basis) * sold / before);
            });
            basis = Figure("Cost Basis", [&] { return Subtract48(basis, removed); });
            const TSummarySale sale{t.Date, amount, sold, removed,
                                    Figure("Realised Gain", [&] { return Subtract48(amount, removed); })};
            s.RealisedGain = Figure("Realised Gain", [&] { return Add48(s.RealisedGain, sale.Gain); });
            s.Sales.push_back(sale);
        }
    };

    const auto firstDate = held.empty() ? std::nullopt : DecodeDayNumber(held.front().Date);
    const auto lastDate = DecodeDayNumber(date);
    // Without a readable first date or as-of date the range runs from a later year to 0, so the
    // year loop is skipped and the last loop takes the records.
    const int firstYear = firstDate ? firstDate->Year : 1;
    const int lastYear = firstDate && lastDate ? lastDate->Year : 0;
    std::size_t next = 0;
    {
        std::vector<TTransaction> yearRecords;
        double start = 0;
        for (int y = firstYear; y <= lastYear; ++y) {
            const std::size_t begin = next;
            TFlows flows;
            const double end = YearEnd(y);
            while (next < held.size() && held[next].Date < end)
                take(held[next++], flows);
            // The records are taken even when no rows are wanted, because totals, basis and sales
            // build up in that step.
            if (!years)
                continue;
            TSummaryYear row;
            row.Year = y;
            row.StartValue = start;
            row.Invested = flows.Invested;
            row.Withdrawn = flows.Withdrawn;
            row.CashDistributions = flows.Cash;
            const bool last = y == lastYear;
            const double endDate = last ? date : EncodeDayNumber(y, 12, 31);
            // The loop runs only when the first record's date could be read, so there is a front
            // record here.
            row.PartYear = (y == firstYear && held.front().Date > EncodeDayNumber(y, 1, 1))
                           || (last && date < EncodeDayNumber(y, 12, 31));
            char yearText[8];
            std::snprintf(yearText, sizeof yearText, "%04d", y);
            // The final year is valued at the price given for the date, earlier years at the
            // latest price shown by their end.
            row.EndValue = Figure(std::string("End Value of ") + yearText,
                                  [&] { return FundValueOf(last ? s.SharePrice : lastPrice, shares); });
            // From 1000 to 1300 with 200 invested, 50 withdrawn and 20 paid in cash, the gain is
            // 1300 - 1000 - 200 + 50 + 20 = 170.
            row.Gain = Figure(std::string("Gain of ") + yearText, [&] {
                return Add48(Add48(Subtract48(Subtract48(row.EndValue, row.StartValue), row.Invested), row.Withdrawn),
                             row.CashDistributions);
            });
            // This must come before the part-year exit, or the year after a part year would open
            // with the wrong value.
            start = row.EndValue;
            if (row.PartYear) {
                s.Years.push_back(row);
                continue;
            }
            yearRecords.clear();
            // Nothing held at the start is no opening purchase: a year
            // without money in has no rate.
            if (y > firstYear && row.StartValue != 0) {
                TTransaction opening;
                opening.TransType = ttBuy;
                opening.Date = EncodeDayNumber(y, 1, 1);
                opening.DollarAmount = Real48::FromValue(row.StartValue);
                // Dated 1 January and put in first, the opening purchase keeps the year's records
                // in date order.
                yearRecords.push_back(opening);
            }
            yearRecords.insert(yearRecords.end(), held.begin() + static_cast<std::ptrdiff_t>(begin),
                               held.begin() + static_cast<std::ptrdiff_t>(next));
            row.Rate = SummaryRate(yearRecords, endDate, row.EndValue);
            s.Years.push_back(row);
        }
    }
    // Records whose dates no calendar holds (a damaged file) still count.
    TFlows unused;
    while (next < held.size())
        take(held[next++], unused);

    s.Shares = shares;
    s.Value = Figure("Value", [&] { return FundValueOf(s.SharePrice, shares); });
    s.Invested = total.Invested;
    s.Withdrawn = total.Withdrawn;
    s.CashDistributions = total.Cash;
    s.ReinvestedDistributions = total.Reinvested;
    s.CostBasis = basis;
    s.UnrealisedGain = Figure("Unrealised Gain", [&] { return Subtract48(s.Value, basis); });
    // Reinvested distributions are not added, as the value already holds the shares they bought. A
    // value of 1200 with 400 withdrawn, 50 in cash and 1000 invested returns 650.
    s.TotalReturn = Figure("Total Return", [&] {
        return Subtract48(Add48(Add48(s.Value, s.Withdrawn), s.CashDistributions), s.Invested);
    });
    s.Rate = SummaryRate(held, date, s.Value);
    return s;
}

void StableSortByDate(std::vector<TTransaction>& records)
{
    // Positions are sorted instead of whole records. Equal dates are ordered by position, which
    // makes the result stable although std::sort itself is not.
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&records](std::uint32_t a, std::uint32_t b) {
        const double da = records[a].Date;
        const double db = records[b].Date;
        return da < db || (da == db && a < b);
    });
    // Position i takes the record at order[i], one cycle of moves at a time.
    constexpr std::uint32_t kPlaced = UINT32_MAX;
    // With order 2, 0, 1 the cycle from 0 moves record 2 to place 0, record 1 to place 2 and the
    // saved record 0 to place 1. Each place is marked as it is filled, so later starts skip it.
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        if (order[i] == kPlaced)
            continue;
        // The copy is needed because this place is overwritten first and its record is wanted
        // last, when the cycle closes.
        const TTransaction first = records[i];
        std::uint32_t j = i;
        for (;;) {
            const std::uint32_t k = order[j];
            order[j] = kPlaced;
            if (k == i) {
                records[j] = first;
                break;
            }
            records[j] = records[k];
            j = k;
        }
    }
}

double DefaultSummaryDate(std::span<const TTransaction> records)
{
    // There must be at least one record, and date order makes the last one the latest.
    return records.back().Date;
}

double DefaultSummaryPrice(std::span<const TTransaction> records, double date)
{
    return PriceOn(records, date).value_or(0);
}

} // namespace sharetide
