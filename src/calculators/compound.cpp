#include "compound.h"

#include "model/real48.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace sharetide {

namespace {

// A double rounded as the six-byte real rounds, when that is certain: its
// 52 stored fraction bits keep 39, and the 13 dropped decide by their top
// bit. The double here is within 2^-11 of a kept bit's value of the exact
// result, so a dropped part within 2^-7 of the rounding point is left to
// the extended arithmetic to decide.
constexpr std::uint64_t kDroppedBits = (std::uint64_t{1} << 13) - 1;
constexpr std::uint64_t kRoundingPoint = std::uint64_t{1} << 12;
constexpr std::uint64_t kRoundingMargin = std::uint64_t{1} << 6;

double PowerOfLog(long double logBase, double y)
{
    const long double x = static_cast<long double>(y) * logBase;
    // The extended exponential costs seven times the double one, and the
    // searches call it for every date they value. Where the double one's
    // result lies clearly to one side of a rounding point of the six-byte
    // real, both round to the same value; elsewhere the extended one
    // decides. Within +-80 every result is a normal six-byte real.
    if (x > -80 && x < 80) {
        const double near = static_cast<double>(x);
        const double value = std::exp(near) * (1.0 + static_cast<double>(x - near));
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const std::uint64_t dropped = bits & kDroppedBits;
        const std::uint64_t distance = dropped > kRoundingPoint ? dropped - kRoundingPoint : kRoundingPoint - dropped;
        if (distance > kRoundingMargin)
            return std::bit_cast<double>((bits + kRoundingPoint) & ~kDroppedBits);
    }
    return Round48(std::exp(x));
}

} // namespace

int DaysBetween(double from, double to)
{
    return static_cast<int>(std::trunc(to - from));
}

double Power(double x, double y)
{
    return PowerOfLog(std::log(static_cast<long double>(Round48(x))), y);
}

TCompounding::TCompounding(double rate, double periodsPerYear)
    : m_logBase(std::log(static_cast<long double>(Round48(1.0L + static_cast<long double>(rate) / periodsPerYear))))
{
}

double TCompounding::Growth(double periods) const
{
    return PowerOfLog(m_logBase, periods);
}

double TCompounding::Value(double principal, double periods) const
{
    return Round48(static_cast<long double>(principal) * Growth(periods));
}

double CompoundValue(double principal, double rate, double periods, double periodsPerYear)
{
    return TCompounding(rate, periodsPerYear).Value(principal, periods);
}

double DailyCompoundValue(double principal, double rate, int days)
{
    return CompoundValue(principal, rate, days, 365);
}

} // namespace sharetide
