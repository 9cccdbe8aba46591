/*
 * Checks the mapping between calendar dates and day numbers, where day 1 is 1 January of year 1
 * and day 3652059 is 31 December 9999. Encoding and decoding must undo each other over that whole
 * range, and numbers outside it must give no date.
 */
#include "model/daynumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sharetide {
namespace {

TEST(DayNumber, KnownDays)
{
    struct Row {
        const char* name;
        TCivilDate date;
        int day;
    };
    // 5 January 1995 is four days after the 1st: 728294 + 4 = 728298.
    const Row rows[] = {
        {"first day", {1, 1, 1}, 1},
        {"end of year 1", {1, 12, 31}, 365},
        {"1 January 1995", {1995, 1, 1}, 728294},
        {"5 January 1995", {1995, 1, 5}, 728298},
        {"leap day 2000", {2000, 2, 29}, 730179},
        {"1 March 1900 (no leap day)", {1900, 3, 1}, 693655},
        {"last day", {9999, 12, 31}, 3652059},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeDayNumber(row.date), row.day);
        EXPECT_EQ(DecodeDayNumber(row.day), row.date);
    }
}

TEST(DayNumber, EveryDayRoundTrips)
{
    // Starting at 0 makes 1 January of year 1 day 1; from there each date must be exactly one
    // more, so no gap or repeat can hide at a month or year end.
    int previous = 0;
    for (int year = 1; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                const int n = EncodeDayNumber(year, month, day);
                ASSERT_EQ(n, previous + 1) << year << "-" << month << "-" << day;
                ASSERT_EQ(DecodeDayNumber(n), (TCivilDate{year, month, day}));
                previous = n;
            }
}

TEST(DayNumber, FractionsAreTimesOfTheSameDay)
{
    // The .75 is dropped, leaving day 728298.
    EXPECT_EQ(DecodeDayNumber(728298.75), (TCivilDate{1995, 1, 5}));
}

TEST(DayNumber, OutOfRangeHasNoDate)
{
    // 0.5 lies before day 1, and 3652060 is one past the end. NaN compares false with any bound,
    // so a test for "too small or too large" alone would let it through.
    const double rows[] = {0, -1, 0.5, 3652060, 1e300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double d : rows) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(DecodeDayNumber(d));
        EXPECT_FALSE(IsValidDayNumber(d));
    }
    // The last day is valid up to its end, though the value exceeds 3652059.
    EXPECT_TRUE(IsValidDayNumber(3652059.5));
}

// 1900 divides by 100 but not by 400, so it has no leap day; 2000 does.
TEST(DayNumber, CalendarRules)
{
    EXPECT_TRUE(IsValidDate(1996, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(1996, 2, 30));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_FALSE(IsValidDate(1996, 13, 1));
    EXPECT_FALSE(IsValidDate(1996, 4, 31));
}

} // namespace
} // namespace sharetide
