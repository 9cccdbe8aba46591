/*
 * Checks compound growth against known figures and a long double reference, on the rule that both
 * the base and the result are rounded to six-byte reals. Fixed rows come first, then the two
 * limits: rates that the rounding swallows and results that no longer fit. A random comparison
 * follows and demands exact agreement, not closeness.
 */
#include "calculators/compound.h"

#include "model/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace sharetide {
namespace {

// Going back from 12.75 to 10 is -2.75 days and counts as -2; rounding down would give -3.
TEST(Compound, DaysBetweenTruncatesTowardZero)
{
    struct TRow {
        std::string Name;
        double From, To;
        int Days;
    };
    const std::vector<TRow> rows = {
        {"a year of whole days", 728294, 728659, 365},
        {"the same day", 728294, 728294, 0},
        {"a part day after", 10, 12.75, 2},
        {"a part day before", 12.75, 10, -2},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(DaysBetween(r.From, r.To), r.Days) << r.Name;
}

TEST(Compound, FiguresAreStoredSixByteReals)
{
    struct TRow {
        std::string Name;
        double Value;
        double Expected;
    };
    const std::vector<TRow> rows = {
        {"power of a whole base", Power(2, 10), 1024},
        {"power zero", Power(1.37, 0), 1},
        {"a year at 10 % once", CompoundValue(1000, 0.1, 1, 1), 1100},
        {"a year at 12 % monthly", CompoundValue(100, 0.12, 12, 12), 112.68250301319698},
        {"a year at 10 % daily", DailyCompoundValue(1000, 0.1, 365), 1105.1557816162326},
        {"no days", DailyCompoundValue(1234.56, 0.3, 0), Round48(1234.56)},
        {"a loss", DailyCompoundValue(1000, -0.5, 365), 606.3227894719987},
    };
    for (const TRow& r : rows) {
        // The base is rounded to six bytes: a part in 10^10 off the exact figure.
        EXPECT_NEAR(r.Value, r.Expected, 1e-9 * r.Expected) << r.Name;
        // Rounding a six-byte value again changes nothing, so exact equality shows that the result
        // was already rounded.
        EXPECT_EQ(Round48(r.Value), r.Value) << r.Name << " is not a six-byte value";
    }
}

TEST(Compound, TheBaseIsRoundedBeforeItIsRaised)
{
    // 1 + 1e-13 / 365 is 1 in six bytes: no growth at all, however long.
    EXPECT_EQ(DailyCompoundValue(1000, 1e-13, 27375), 1000);
    // Six-byte reals just above 1 lie about 1.8e-12 apart, so 1e-14 vanishes; raised unrounded, it
    // would give about 1 + 1e-8.
    EXPECT_EQ(Power(1 + 1e-14, 1e6), 1);
}

TEST(Compound, BeyondTheSixByteRangeIsAnOverflow)
{
    EXPECT_THROW(DailyCompoundValue(1000, 5.0, 27375), EOverflow);
    // The principal fits, but a year's growth of about 1.1047 takes it to 1.77e38, past the limit
    // near 1.7e38.
    EXPECT_THROW(CompoundValue(1.6e38, 0.1, 12, 12), EOverflow);
    EXPECT_THROW(Power(10, 39), EOverflow);
    EXPECT_NO_THROW(Power(10, 38));
}

TEST(Compound, GrowthIsTheExtendedExponentialRounded)
{
    // The shortcut through the double exponential must never round apart
    // from the extended one: every rate the searches try, every span they
    // value, and the awkward ends of the range.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> rates(-5.0, 5.0);
    std::uniform_int_distribution<int> days(0, 75 * 365);
    int checked = 0;
    for (int i = 0; i < 300000; ++i) {
        const double rate = Round48(rates(random));
        const TCompounding daily(rate, 365);
        // Rates from -5 to 5 keep the base between about 0.986 and 1.014, so its logarithm is
        // defined. The base is rounded first and only then widened.
        const long double logBase = std::log(static_cast<long double>(Round48(1.0L + static_cast<long double>(rate) / 365)));
        const double periods = days(random);
        double expected = 0;
        try {
            expected = Round48(std::exp(static_cast<long double>(periods) * logBase));
        } catch (const EOverflow&) {
            EXPECT_THROW((void)daily.Growth(periods), EOverflow) << rate << " " << periods;
            continue;
        }
        ASSERT_EQ(daily.Growth(periods), expected) << "rate " << rate << ", " << periods << " days";
        ++checked;
    }
    // Overflowing draws skip the comparison, so this count keeps the test from passing on
    // overflows alone.
    EXPECT_GT(checked, 100000);
}

} // namespace
} // namespace sharetide
