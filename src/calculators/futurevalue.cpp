#include "futurevalue.h"

#include "compound.h"

#include "model/fund.h"
#include "model/real48.h"

#include <charconv>
#include <cmath>

namespace sharetide {

double CurrentFundValue(const TFund& fund)
{
    if (fund.Count() == 0)
        return 0;
    const long double price = fund.Item(fund.Count() - 1).SharePrice.ToDouble();
    return Round48(price * fund.TotalShares().ToDouble());
}

bool CanProject(const TProjection& projection)
{
    return projection.EffectiveInterestRate > 0 && projection.NumberOfYears > 0;
}

double MonthlyCompoundedRate(double effectivePercent)
{
    double a = Round48(static_cast<long double>(effectivePercent) / 100);
    a = Round48(std::log(a + 1.0L));
    a = Round48(a / 12.0L);
    a = Round48(std::exp(static_cast<long double>(a)) - 1);
    return Round48(a * 12.0L);
}

double FutureValue(const TProjection& projection)
{
    const double rate = MonthlyCompoundedRate(projection.EffectiveInterestRate);
    // Twelve times a 16-bit count can pass 16 bits: the months are counted
    // in full, never wrapped.
    const int months = 12 * projection.NumberOfYears;
    const double grownPrinciple = CompoundValue(projection.CurrentPrinciple, rate, months, 12);
    const long double monthlyRate = rate / 12.0L;
    const double growth = Power(Round48(monthlyRate + 1), months);
    // A rate too small to leave a monthly rate at all earns nothing: each
    // investment then counts once rather than dividing zero by zero.
    const long double grownInvestments =
        monthlyRate == 0 ? static_cast<long double>(projection.PeriodicInvestment) * months
                         : projection.PeriodicInvestment * (growth - 1.0L) / monthlyRate;
    return Round48(grownPrinciple + grownInvestments);
}

std::optional<std::int16_t> ReadYears(std::string_view text)
{
    const auto blank = [](char c) { return c == ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int16_t years = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), years);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return years;
}

} // namespace sharetide
