#include "compound.h"

#include "model/real48.h"

#include <cmath>

namespace sharetide {

namespace {

double PowerOfLog(long double logBase, double y)
{
    return Round48(std::exp(static_cast<long double>(y) * logBase));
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
