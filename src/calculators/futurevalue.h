#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sharetide {

class TFund;

// The projection of a starting principle that grows at an effective annual
// rate, plus an investment made at the end of every month. Every figure is a
// six-byte real; a figure beyond its range throws EOverflow.
struct TProjection {
    double CurrentPrinciple = 0;
    double EffectiveInterestRate = 0;  // percent: 10 is 10 % a year
    double PeriodicInvestment = 0;     // each month; negative withdraws
    std::int16_t NumberOfYears = 0;
};

// The fund's current value, the last price times the shares held; 0 for a
// fund without transactions.
double CurrentFundValue(const TFund& fund);

// Only a positive rate over a positive number of years is projected.
bool CanProject(const TProjection& projection);

// The nominal annual rate compounded monthly (a fraction) that earns an
// effective annual rate given in percent.
double MonthlyCompoundedRate(double effectivePercent);

// P (1 + j)^n + M ((1 + j)^n - 1) / j for the monthly rate j over n months.
// Requires CanProject.
double FutureValue(const TProjection& projection);

// A whole number of years: optional blanks, an optional sign, digits and
// optional blanks, within the 16 bits the count is kept in.
std::optional<std::int16_t> ReadYears(std::string_view text);

} // namespace sharetide
