#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace sharetide {

class TFund;
struct TTransaction;

// The rate the account has really earned: every buy a deposit, every sell
// and every distribution taken in cash a withdrawal, each growing at one
// nominal annual rate compounded daily from its date to the valuation date.
// The rate at which deposits less withdrawals, so grown, come to the fund's
// value on that date is a money-weighted rate of return. Rates are fractions
// (0.1 is 10 % a year). Every figure is a six-byte real; a figure beyond its
// range throws EOverflow.

inline constexpr std::string_view kDateBeforeLastMessage = "Enter a date greater than last transaction!";
inline constexpr std::string_view kDateTooLateMessage = "Enter a date less than 75 years from first transaction!";
// Five lines joined by CR LF, as the message box shows them.
inline constexpr std::string_view kRateOutOfRangeMessage =
    "The computer is limited to working with\r\n"
    "effective interest rates between the ranges\r\n"
    "of -95% and +10,000%. You are outside this\r\n"
    "this range. If your on the positive side\r\n"
    "please let us know what your investing in!";

// The longest span the search values: 75 years of 365 days.
inline constexpr int kMaxDaysValued = 75 * 365;

// Whether the record moves money in or out of the account as the search
// values it: a buy, a sell, or a distribution taken in cash.
bool MovesMoney(const TTransaction& t);

// The fund value of a price and a share count: their product, stored.
double FundValueOf(double sharePrice, double numberOfShares);

// The figures of one valuation at a trial rate.
struct TValuation {
    double Rate = 0;
    double TotalBuys = 0;
    double TotalSells = 0;
    double TotalDistributions = 0;
    double Value = 0;  // buys less sells less distributions
};

// The account grown at `rate` to `currentDate`. N.A.V. markers, reinvested
// distributions and unknown type codes are not flows.
TValuation FundValueAtRate(const TFund& fund, double currentDate, double rate);

// Told of every valuation the search makes, as soon as it is made.
class IValuationObserver {
public:
    virtual ~IValuationObserver() = default;
    virtual void Valued(int iterationCount, const TValuation& valuation) = 0;
};

struct TRateSearch {
    bool OutOfRange = false;  // a trial rate left -5.0 to 5.0; Rate is then 0
    double Rate = 0;          // the nominal daily-compounded rate found
    int IterationCount = 0;   // valuations made
};

// The stepping and halving search for the rate that values the account at
// `currentFundValue`: at most 60 valuations. An overflowing valuation
// throws; the observer has then been told of every valuation that
// completed.
TRateSearch IterateInterestRate(const TFund& fund, double currentDate, double currentFundValue,
                                IValuationObserver* observer = nullptr);
// The same search over records in date order that no one fund holds: a
// year's records, or several funds' together.
TRateSearch IterateInterestRate(std::span<const TTransaction> records, double currentDate, double currentFundValue,
                                IValuationObserver* observer = nullptr);

// Why the account cannot be valued on that date, if it cannot: the date is
// before the last transaction, or more than 75 years after the first.
// Requires a fund with at least one transaction.
std::optional<std::string_view> SolveRefusal(const TFund& fund, double currentDate);
// The same for records in date order; requires at least one.
std::optional<std::string_view> SolveRefusal(std::span<const TTransaction> records, double currentDate);

// The effective annual rate of a nominal rate compounded daily.
double EffectiveRate(double nominalRate);

} // namespace sharetide
