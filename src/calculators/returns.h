#pragma once

#include "summary.h"

#include "model/transaction.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sharetide {

// How the fund did period by period. Two rates answer two questions: the
// time-weighted return is what the fund itself earned, each stretch between
// the days money moved weighed alike, so that it does not depend on when
// money came or went (what a fund publishes); the money-weighted rate is
// what the account earned on the money as it was in it, the Interest
// Wizard's rate, which the investor's timing moves.

// A fund's value day by day, from records in date order: V(d) is the shares
// held after every record dated on or before d times the price of d by the
// summary's rule (PriceOn), the as-of date at the price given for it. F(d)
// is the money that moved in or out on d: purchases, less sales, less
// distributions paid in cash; reinvested distributions are the fund's
// return, not money moved. Records after the as-of date do not count.
class TDayValues {
public:
    TDayValues(std::span<const TTransaction> records, double date, double price);

    bool IsEmpty() const { return m_days.empty(); }
    double FirstDay() const { return m_days.front().Date; }
    double Date() const { return m_date; }
    // 0 before the first record, or while no record shows a price.
    double ValueOn(double day) const;
    // Whether a record on or before the day shows a price.
    bool HasPriceOn(double day) const;

    // The days with money moved, in order.
    struct TFlowDay {
        double Date = 0;
        double Flow = 0;
    };
    const std::vector<TFlowDay>& FlowDays() const { return m_flowDays; }
    // The position in FlowDays() of the first day on or after `day`.
    std::size_t FirstFlowFrom(double day) const;

private:
    struct TDay {
        double Date = 0;
        double Shares = 0;  // after the day's records
        std::optional<double> Price;
    };
    // One a date that has records; the last position dated on or before.
    std::optional<std::size_t> DayOf(double day) const;

    std::vector<TDay> m_days;
    std::vector<TFlowDay> m_flowDays;
    double m_date = 0;
    double m_price = 0;
};

// The time-weighted ratio from the end of an anchor day: over each day with
// a flow, and the day asked for, the value before that day's flows over the
// value at the last such day; a stretch that starts at a value of 0 or
// below held nothing and gives no factor. Days are asked in order, none
// before the last; each walks only the flows since.
class TTimeWeightedWalk {
public:
    TTimeWeightedWalk(const TDayValues& values, double anchorDay);
    // The ratio of the days after the anchor through `day`.
    long double RatioTo(double day);

private:
    const TDayValues& m_values;
    std::size_t m_next;  // the first flow day not yet taken as an anchor
    double m_anchorValue;
    long double m_ratio = 1;
};

// The time-weighted return of the days `first` to `last`, as a fraction.
double TimeWeightedReturn(const TDayValues& values, double first, double last);

// The length in years from the end of `anchorDay` to `last`: whole years by
// the calendar (29 February counts to 28 February, and the last day of
// February to the last day of February) and the days left over / 365.25,
// so that a calendar year is exactly 1 and the trailing N years exactly N.
double YearsBetween(double anchorDay, double last);

// A return over `years` as a rate a year; none for less than a year, or a
// loss beyond everything (no real rate).
std::optional<double> ReturnAYear(double periodReturn, double years);

// The days after the same calendar day `years` before `date`, the first
// of them; 29 February goes back to 28 February.
double TrailingStart(double date, int years);

struct TReturnPeriod {
    std::string Label;  // "1996", "1 year", "3 years", ..., "Since start"
    double From = 0;    // the first day
    double To = 0;      // the last day
    double Years = 0;   // from the end of the day before From to To
    bool CalendarYear = false;
    bool PartYear = false;  // a calendar year the fund's records or the date cut short
    double TimeWeighted = 0;
    std::optional<double> TimeWeightedAYear;
    std::optional<double> MoneyWeightedAYear;  // effective, the Wizard's search
    std::optional<double> Benchmark;           // the benchmark's time-weighted over the same days
};

// What this fund's money would have become in the benchmark: each flow buys
// (or, taken out, sells) units of the benchmark's total-return index.
struct TBenchmarkReplay {
    double Value = 0;
    double TotalReturn = 0;  // value - money in + money out
    std::optional<double> Rate;  // money-weighted a year since the start
};

struct TFundReturns {
    std::vector<TReturnPeriod> Periods;
    std::optional<TBenchmarkReplay> Benchmark;
    // The first of this fund's days that the benchmark cannot value: it has
    // no price yet, or its index has fallen to nothing. The benchmark's
    // column and replay are then left out.
    std::optional<double> BenchmarkUnvaluedOn;
    bool BenchmarkHasNoPrice = false;  // which of the two
};

// The periods as of `date` for a fund whose first record is dated `first`:
// each calendar year, the trailing 1, 3, 5 and 10 years that start after
// the first record, and the whole time. None when the date is before it.
std::vector<TReturnPeriod> ReturnPeriods(double first, double date);

// The returns as of the summary's date and share price, from the records
// the summary was made of (date order); the money-weighted rates of whole
// calendar years and of the whole time are the summary's own. With a
// benchmark's records (date order) its column and replay are added; its
// value on the date is at its own price of that day.
TFundReturns ComputeReturns(std::span<const TTransaction> records, const TFundSummary& summary,
                            const std::vector<TTransaction>* benchmark = nullptr);

// The time-weighted return of the year that ends on `date` (the days after
// the same day a year before), the share price of every day by the
// summary's rule; none when the first record is not dated before that year
// starts. From records in date order.
std::optional<double> LastYearTimeWeighted(std::span<const TTransaction> records, double date);

} // namespace sharetide
