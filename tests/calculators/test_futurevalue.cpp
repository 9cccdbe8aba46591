/*
 * Checks projections of a starting sum and monthly investments at an effective yearly rate, from
 * the text of the years to the money shown. The rate is first turned into its monthly equivalent,
 * which then compounds over twelve times the years. CanProject and ReadYears decide which input is
 * fit to project, and CurrentFundValue supplies the starting sum from a fund's ledger.
 */
#include "calculators/futurevalue.h"

#include "model/formats.h"
#include "model/fund.h"
#include "model/real48.h"
#include "records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sharetide {
namespace {

using testing::Record;

const TRegionalSettings kUnitedStates;

TEST(FutureValue, ProjectionsInTheMoneyForm)
{
    struct TRow {
        std::string Name;
        TProjection Projection;
        std::string Shown;
    };
    // Each projection lists principle, percent a year, monthly investment and years. For the
    // second row 1000 grows to 2593.74, and 120 payments of 100, each made at a month's end, grow
    // to 19986.39. In the last row the rate vanishes in rounding, so a formula dividing by it
    // would fail; the answer is the plain sum 1000 + 24 * 100.
    const std::vector<TRow> rows = {
        {"a year at 10 %", {1000, 10, 0, 1}, "$1,100.00"},
        {"ten years and monthly investments", {1000, 10, 100, 10}, "$22,580.13"},
        {"the monthly equivalent of 12 %, not 1 %", {0, 12, 100, 1}, "$1,264.65"},
        {"twenty years", {5000, 8, 250, 20}, "$165,554.55"},
        {"monthly withdrawals", {1000, 10, -100, 5}, "($6,045.61)"},
        {"a negative principle", {-1000, 10, 0, 1}, "($1,100.00)"},
        {"a rate too small to earn anything", {1000, 1e-20, 100, 2}, "$3,400.00"},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(FormatMoney(FutureValue(r.Projection), kUnitedStates), r.Shown) << r.Name;
}

TEST(FutureValue, MonthlyRateOfAnEffectiveRate)
{
    // 12 % a year effective is 0.9489 % a month.
    EXPECT_NEAR(MonthlyCompoundedRate(12) / 12, 0.0094887929, 1e-10);
    // A percentage goes in and a yearly fraction comes out, twelve times the monthly rate: 12 *
    // (1.1^(1/12) - 1) = 0.09569.
    EXPECT_NEAR(MonthlyCompoundedRate(10), 0.0956896851468, 1e-11);
    const double rate = MonthlyCompoundedRate(8);
    EXPECT_EQ(Round48(rate), rate);
}

TEST(FutureValue, YearsBeyondSixteenBitsOfMonths)
{
    // 2731 years and more count more months than 16 bits hold: the result
    // is the right figure or an overflow, never a wrapped month count.
    struct TRow {
        std::string Name;
        TProjection Projection;
        std::optional<double> Expected;  // none: an overflow
    };
    // Grows the principle alone, so it serves only rows without a monthly investment.
    const auto grown = [](long double principle, long double percent, int years) {
        return static_cast<double>(principle * std::pow(1 + percent / 100, static_cast<long double>(years)));
    };
    // 2731 years are 32772 months, just past 32767. The last row has only 1200 months and
    // overflows by size: 11^100 is about 10^104.
    const std::vector<TRow> rows = {
        {"2731 years at a small rate", {1000, 0.001, 0, 2731}, grown(1000, 0.001, 2731)},
        {"32767 years at a small rate", {1000, 0.0001, 0, 32767}, grown(1000, 0.0001, 32767)},
        {"2731 years at 10 %", {1000, 10, 0, 2731}, std::nullopt},
        {"32767 years at 10 % with investments", {1000, 10, 100, 32767}, std::nullopt},
        {"a century at 1000 %", {1000, 1000, 0, 100}, std::nullopt},
    };
    for (const TRow& r : rows) {
        // The tolerance is wide because a rounding error in the monthly base multiplies with the
        // months: 9e-13 over 393204 months is about 3.6e-7.
        if (r.Expected)
            EXPECT_NEAR(FutureValue(r.Projection), *r.Expected, 1e-6 * *r.Expected) << r.Name;
        else
            EXPECT_THROW(FutureValue(r.Projection), EOverflow) << r.Name;
    }
}

TEST(FutureValue, OnlyAPositiveRateOverPositiveYearsIsProjected)
{
    struct TRow {
        std::string Name;
        TProjection Projection;
        bool Projected;
    };
    const std::vector<TRow> rows = {
        {"rate and years", {1000, 10, 0, 1}, true},
        {"no rate", {1000, 0, 100, 5}, false},
        {"a negative rate", {1000, -5, 100, 5}, false},
        {"no years", {1000, 10, 100, 0}, false},
        {"negative years", {1000, 10, 100, -3}, false},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(CanProject(r.Projection), r.Projected) << r.Name;
}

TEST(FutureValue, YearsReadAsSixteenBitIntegers)
{
    struct TRow {
        std::string Text;
        std::optional<std::int16_t> Years;
    };
    // Outer spaces and one sign directly before the digits are accepted. Zero and negative years
    // read as numbers here, although CanProject turns them down.
    const std::vector<TRow> rows = {
        {"10", 10},     {" 7 ", 7},          {"+3", 3},          {"-2", -2},        {"0", 0},
        {"32767", 32767}, {"-32768", -32768}, {"32768", std::nullopt}, {"2.5", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"1e3", std::nullopt},
        {"+-1", std::nullopt}, {"+", std::nullopt}, {"- 5", std::nullopt}, {"5 years", std::nullopt},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(ReadYears(r.Text), r.Years) << '"' << r.Text << '"';
}

TEST(FutureValue, StartingPrincipleIsTheFundValue)
{
    EXPECT_EQ(CurrentFundValue(TFund()), 0);
    TFund fund;
    fund.AddTransaction(Record(ttBuy, 1995, 1, 1, 1000, 10, 100));
    // The last argument, 1, marks the dividend as reinvested, so its 2 shares join the 100 bought.
    fund.AddTransaction(Record(ttDividend, 1995, 6, 1, 20, 10, 2, 1));
    fund.AddTransaction(Record(ttNAVMarker, 1995, 7, 1, 0, 12.5, 0));
    // The marker's price times the 102 shares held.
    EXPECT_EQ(CurrentFundValue(fund), 1275);
}

} // namespace
} // namespace sharetide
