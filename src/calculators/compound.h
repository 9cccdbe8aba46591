#pragma once

namespace sharetide {

// The growth arithmetic both calculators share. Every real result is a
// six-byte real (the value Round48 leaves) and throws EOverflow beyond its
// range; the arithmetic behind it runs in extended precision.

// Whole days from one day number to another, truncated toward zero.
int DaysBetween(double from, double to);

// x raised to y as exp(y ln x), for x > 0. Both are six-byte parameters: x
// is rounded to one before use.
double Power(double x, double y);

// A principal grown at the nominal annual rate (a fraction, 0.1 for 10 %)
// compounded periodsPerYear times a year, for the given periods:
// principal x Power(1 + rate / periodsPerYear, periods).
double CompoundValue(double principal, double rate, double periods, double periodsPerYear);

// CompoundValue compounded daily, 365 periods a year.
double DailyCompoundValue(double principal, double rate, int days);

// CompoundValue for one rate and many principals: the logarithm of the
// growth per period is taken once, with the same figures as CompoundValue.
class TCompounding {
public:
    TCompounding(double rate, double periodsPerYear);

    // Power(1 + rate / periodsPerYear, periods).
    double Growth(double periods) const;
    // CompoundValue(principal, rate, periods, periodsPerYear).
    double Value(double principal, double periods) const;

private:
    long double m_logBase;
};

} // namespace sharetide
