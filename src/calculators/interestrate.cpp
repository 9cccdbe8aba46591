/*
 * Finds the money-weighted rate of an account by trial. Records are first reduced to flows, each
 * an amount and the days it has to grow; a trial rate grows the flows and nets them to one value,
 * and the search raises or lowers the rate according to how that value compares with the fund's.
 * The search does not check dates itself: SolveRefusal does that separately. Intermediate figures
 * are rounded to six-byte reals, so the order of the arithmetic is part of the result.
 */
#include "interestrate.h"

#include "compound.h"

#include "model/fund.h"
#include "model/real48.h"

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace sharetide {

namespace {

// The search steps by 0.1 until the wanted value lies between two trials, then halves. A bracket
// 0.1 wide takes eight halvings to fall below the tolerance: 0.1 / 128 is about 0.00078, 0.1 / 256
// about 0.00039.
constexpr long double kStep = 0.1L;
constexpr long double kTolerance = 0.0005L;
constexpr double kUpperBound = 5.0;
constexpr double kLowerBound = -5.0;

enum class TFlowKind { Buy, Sell, Distribution };

struct TFlow {
    TFlowKind Kind;
    double Amount;
    int Days;
};

// The records that move money, with their days to the valuation date: read
// once for the whole search rather than once per valuation. `at` gives the
// record at a position.
template <class TAt>
std::vector<TFlow> FlowsOf(int count, TAt at, double currentDate)
{
    std::vector<TFlow> flows;
    flows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TTransaction& t = at(i);
        if (!MovesMoney(t))
            continue;
        // MovesMoney has let through only buys, sells and distributions taken in cash, so the last
        // branch needs no test. A further type accepted there would be counted here as a
        // distribution.
        const TFlowKind kind = t.TransType == ttBuy    ? TFlowKind::Buy
                               : t.TransType == ttSell ? TFlowKind::Sell
                                                       : TFlowKind::Distribution;
        flows.push_back({kind, t.DollarAmount.ToDouble(), DaysBetween(t.Date, currentDate)});
    }
    return flows;
}

std::vector<TFlow> FlowsOf(const TFund& fund, double currentDate)
{
    // The lambda names its reference return type; without it each record would be copied.
    return FlowsOf(fund.Count(), [&fund](int i) -> const TTransaction& { return fund.Item(i); }, currentDate);
}

std::vector<TFlow> FlowsOf(std::span<const TTransaction> records, double currentDate)
{
    return FlowsOf(static_cast<int>(records.size()),
                   [records](int i) -> const TTransaction& { return records[static_cast<std::size_t>(i)]; },
                   currentDate);
}

// Each grown amount and each running total is rounded on its own, so adding in another order, or
// rounding once at the end, could change the last digits and with them the comparison in
// SearchFlows.
TValuation ValueFlows(const std::vector<TFlow>& flows, double rate)
{
    const TCompounding daily(rate, 365);
    TValuation v;
    v.Rate = rate;
    // Records of one date share their growth; the list is in date order.
    int lastDays = std::numeric_limits<int>::min();
    double growth = 0;
    for (const TFlow& flow : flows) {
        // The starting lastDays is no real day count, so the first flow computes its growth. Flows
        // out of date order would still be valued correctly, only with more calls to Growth.
        if (flow.Days != lastDays) {
            growth = daily.Growth(flow.Days);
            lastDays = flow.Days;
        }
        const double grown = Round48(static_cast<long double>(flow.Amount) * growth);
        switch (flow.Kind) {
        case TFlowKind::Buy:
            v.TotalBuys = Round48(v.TotalBuys + grown);
            break;
        case TFlowKind::Sell:
            v.TotalSells = Round48(v.TotalSells + grown);
            break;
        case TFlowKind::Distribution:
            v.TotalDistributions = Round48(v.TotalDistributions + grown);
            break;
        }
    }
    v.Value = Round48((static_cast<long double>(v.TotalBuys) - v.TotalSells) - v.TotalDistributions);
    return v;
}

} // namespace

// FlowsOf and the portfolio's choice of rate records both rely on this test, so the two agree on
// what a flow is.
bool MovesMoney(const TTransaction& t)
{
    switch (t.TransType) {
    case ttBuy:
    case ttSell:
        return true;
    case ttDividend:
    case ttShortTermCG:
    case ttLongTermCG:
        // A reinvested distribution stays in the fund: its shares are part
        // of the value already.
        return t.Reinvested == 0;
    default:
        return false;
    }
}

double FundValueOf(double sharePrice, double numberOfShares)
{
    return Round48(static_cast<long double>(sharePrice) * numberOfShares);
}

TValuation FundValueAtRate(const TFund& fund, double currentDate, double rate)
{
    return ValueFlows(FlowsOf(fund, currentDate), rate);
}

namespace {

// Value below the target raises the rate, value above it lowers it. For a rate near 0.17 the
// trials run 0, 0.1, 0.2, back to 0.1, then 0.15 and 0.175, closing in until the bracket is narrow
// enough and its midpoint is returned. With no flows and a target of 0 the first trial matches and
// the rate is 0.
TRateSearch SearchFlows(const std::vector<TFlow>& flows, double currentFundValue, IValuationObserver* observer)
{
    double trialRate = 0;
    double lowRate = 0;
    double highRate = 0;
    bool lowSeen = false;
    bool highSeen = false;
    int iterationCount = 0;
    for (;;) {
        // The signed width: a bracket upside down ends the search at once.
        const long double width = static_cast<long double>(highRate) - lowRate;
        if (lowSeen && highSeen && width < kTolerance)
            return {false, Round48(lowRate + std::fabs(width) / 2), iterationCount};
        // A rate on a bound is still valued.
        if (trialRate > kUpperBound || trialRate < kLowerBound)
            return {true, 0, iterationCount};

        const TValuation valuation = ValueFlows(flows, trialRate);
        ++iterationCount;
        if (observer)
            observer->Valued(iterationCount, valuation);

        // An exact match ends the search before any bound moves.
        if (valuation.Value == currentFundValue)
            return {false, trialRate, iterationCount};
        const bool bracketed = lowSeen && highSeen;
        if (valuation.Value < currentFundValue) {
            // The bound moves before the step is computed, so the step is half of the new bracket:
            // with 0.1 to 0.2 and a trial of 0.15 found low, the next trial is 0.15 + 0.05 / 2 =
            // 0.175.
            lowRate = trialRate;
            if (bracketed) {
                trialRate = Round48(trialRate + std::fabs(static_cast<long double>(highRate) - lowRate) / 2);
            } else {
                lowSeen = true;
                trialRate = Round48(trialRate + kStep);
            }
        } else {
            highRate = trialRate;
            if (bracketed) {
                trialRate = Round48(trialRate - std::fabs(static_cast<long double>(highRate) - lowRate) / 2);
            } else {
                // When this completes the bracket, the step goes back to the low end, which is
                // valued once more before the halving starts.
                highSeen = true;
                trialRate = Round48(trialRate - kStep);
            }
        }
    }
}

} // namespace

TRateSearch IterateInterestRate(const TFund& fund, double currentDate, double currentFundValue,
                                IValuationObserver* observer)
{
    return SearchFlows(FlowsOf(fund, currentDate), currentFundValue, observer);
}

TRateSearch IterateInterestRate(std::span<const TTransaction> records, double currentDate, double currentFundValue,
                                IValuationObserver* observer)
{
    return SearchFlows(FlowsOf(records, currentDate), currentFundValue, observer);
}

namespace {

// A valuation date equal to the last record's is accepted, and so is a span of exactly 27375 days;
// 27376 is refused. The order check comes first, so its message wins when both apply.
std::optional<std::string_view> RefusalOf(double firstDate, double lastDate, double currentDate)
{
    if (lastDate > currentDate)
        return kDateBeforeLastMessage;
    if (DaysBetween(firstDate, currentDate) > kMaxDaysValued)
        return kDateTooLateMessage;
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> SolveRefusal(const TFund& fund, double currentDate)
{
    return RefusalOf(fund.Item(0).Date, fund.Item(fund.Count() - 1).Date, currentDate);
}

std::optional<std::string_view> SolveRefusal(std::span<const TTransaction> records, double currentDate)
{
    return RefusalOf(records.front().Date, records.back().Date, currentDate);
}

// The daily factor is rounded before it is raised to the 365th power. A nominal 0.1 gives about
// 0.1052.
double EffectiveRate(double nominalRate)
{
    return Round48(Power(Round48(static_cast<long double>(nominalRate) / 365 + 1), 365) - 1.0L);
}

} // namespace sharetide
