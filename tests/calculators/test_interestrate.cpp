/*
 * Checks the search for the yearly rate, compounded daily, at which a fund's deposits and
 * withdrawals grow to a given value. The search values the fund at one trial rate after another,
 * walking in steps of 0.1 and then halving the bracket it finds, and reports each valuation to an
 * observer. The tests follow that path, its end results, its limits on dates and size, and the
 * conversion of the rate found into an effective one.
 */
#include "calculators/interestrate.h"

#include "model/formats.h"
#include "model/fund.h"
#include "model/real48.h"
#include "records.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sharetide {
namespace {

using testing::Day;
using testing::FundOf;
using testing::Record;

const TRegionalSettings kUnitedStates;

// The rate as the wizard's labels show it.
std::string Percent(double rate)
{
    // One decimal hides the search's remaining error, which is at most half a bracket of 0.0004.
    return FormatFixed(rate * 100, 1, kUnitedStates) + "%";
}

// Keeps a copy of every valuation reported. It belongs to the test and not to the search, so its
// lists survive when the search ends in an exception.
class TRecorder : public IValuationObserver {
public:
    void Valued(int iterationCount, const TValuation& valuation) override
    {
        Counts.push_back(iterationCount);
        Valuations.push_back(valuation);
    }
    std::vector<int> Counts;
    std::vector<TValuation> Valuations;
};

const TTransaction kBuy95 = Record(ttBuy, 1995, 1, 1, 1000, 10, 100);
// 1995 has 365 days, so a buy on its first day grows for exactly one year of daily periods.
const double kNewYear96 = Day(1996, 1, 1);

TEST(InterestRate, OneBuyGrownTenPercentWalksThenHalves)
{
    const TFund fund = FundOf({kBuy95});
    TRecorder recorder;
    // At 0.1 the buy is worth about 1105.16, above 1100, so the root lies between 0 and 0.1. Two
    // steps, one return and eight halvings make the 11 valuations. The rate returned is the middle
    // of 0.0953125 and 0.095703125.
    const TRateSearch search = IterateInterestRate(fund, kNewYear96, 1100, &recorder);
    EXPECT_FALSE(search.OutOfRange);
    EXPECT_EQ(search.IterationCount, 11);
    EXPECT_NEAR(search.Rate, 0.0955078125, 1e-12);
    EXPECT_EQ(Percent(search.Rate), "9.6%");
    EXPECT_EQ(Percent(EffectiveRate(search.Rate)), "10.0%");

    // The walk goes back to the rate it valued before, then halves a bracket
    // of 0.1 eight times; the middle of the last bracket is never valued.
    const std::vector<double> rates = {0,         0.1,       0,          0.05,        0.075,      0.0875,
                                       0.09375,   0.096875,  0.0953125,  0.09609375,  0.095703125};
    // Stops here on a wrong length, since the loop indexes the recorded lists by the expected one.
    ASSERT_EQ(recorder.Valuations.size(), rates.size());
    for (std::size_t i = 0; i < rates.size(); ++i) {
        EXPECT_EQ(recorder.Counts[i], static_cast<int>(i) + 1);
        EXPECT_NEAR(recorder.Valuations[i].Rate, rates[i], 1e-9) << "valuation " << i + 1;
    }
    const TValuation& last = recorder.Valuations.back();
    EXPECT_EQ(FormatMoney(last.TotalBuys, kUnitedStates), "$1,100.42");
    EXPECT_EQ(FormatMoney(last.Value, kUnitedStates), "$1,100.42");
    EXPECT_EQ(last.TotalSells, 0);
    EXPECT_EQ(last.TotalDistributions, 0);
}

TEST(InterestRate, SearchesOfTheExamples)
{
    struct TRow {
        std::string Name;
        std::vector<TTransaction> Records;
        double FundValue;
        int Iterations;
        bool OutOfRange;
        std::string Nominal;
        std::optional<std::string> Effective;
    };
    const TTransaction buyJuly = Record(ttBuy, 1995, 7, 1, 1000, 10, 100);
    const TTransaction cashDividend = Record(ttDividend, 1995, 12, 15, 50, 0, 0, 0);
    const TTransaction reinvestedDividend = Record(ttDividend, 1995, 12, 15, 50, 10, 5, 1);
    // The counts follow from the path. The loss walks from 0 to -0.7 in 8 valuations, returns to
    // -0.6 and halves eight times: 17. A search that finds no crossing values 0 and fifty steps,
    // 51 in all, and reports rate 0. At the top rate of 5, 1000 grows to only about 143,500, short
    // of 200,000; at -5 something is still left, so 0 is not reached either.
    const std::vector<TRow> rows = {
        {"two buys and a cash dividend", {kBuy95, buyJuly, cashDividend}, 2150, 12, false, "12.6%", "13.5%"},
        {"two buys and a reinvested dividend", {kBuy95, buyJuly, reinvestedDividend}, 2150, 11, false, "9.6%", "10.1%"},
        {"a buy and a sell", {kBuy95, Record(ttSell, 1995, 7, 1, 500, 10, 50)}, 600, 12, false, "12.4%", std::nullopt},
        {"the value of the deposits", {kBuy95}, 1000, 1, false, "0.0%", "0.0%"},
        {"a loss", {kBuy95}, 500, 17, false, "-69.2%", "-50.0%"},
        {"too great a gain", {kBuy95}, 200000, 51, true, "0.0%", "0.0%"},
        {"nothing left of the buys", {kBuy95}, 0, 51, true, "0.0%", "0.0%"},
        {"only sells", {Record(ttSell, 1995, 1, 1, 1000, 10, 100)}, 0, 51, true, "0.0%", "0.0%"},
        {"markers and unknown codes are no flows",
         {kBuy95, Record(ttNAVMarker, 1995, 6, 1, 0, 10.5, 0), Record(9, 1995, 6, 2, 700, 10, 70)},
         1100, 11, false, "9.6%", "10.0%"},
        {"reinvested gains are no flows",
         {kBuy95, Record(ttShortTermCG, 1995, 12, 1, 30, 10, 3, 1), Record(ttLongTermCG, 1995, 12, 1, 40, 10, 4, 1)},
         1100, 11, false, "9.6%", "10.0%"},
    };
    for (const TRow& r : rows) {
        const TFund fund = FundOf(r.Records);
        const TRateSearch search = IterateInterestRate(fund, kNewYear96, r.FundValue);
        EXPECT_EQ(search.IterationCount, r.Iterations) << r.Name;
        EXPECT_EQ(search.OutOfRange, r.OutOfRange) << r.Name;
        EXPECT_EQ(Percent(search.Rate), r.Nominal) << r.Name;
        // Rows without an effective rate check the nominal one only.
        if (r.Effective) {
            EXPECT_EQ(Percent(EffectiveRate(search.Rate)), *r.Effective) << r.Name;
        }
    }
}

TEST(InterestRate, CashDistributionsAreWithdrawals)
{
    const TFund fund = FundOf({kBuy95, Record(ttDividend, 1995, 12, 15, 50, 0, 0, 0),
                               Record(ttShortTermCG, 1995, 12, 15, 20, 0, 0, 0),
                               Record(ttLongTermCG, 1995, 12, 15, 30, 0, 0, 0), Record(ttSell, 1995, 12, 15, 200, 10, 20)});
    // At rate 0 nothing grows, so the value is the plain balance of flows: 1000 - 200 - 100 = 700.
    // The 100 is the dividend and both gains, all paid out in cash.
    const TValuation v = FundValueAtRate(fund, kNewYear96, 0);
    EXPECT_EQ(v.TotalBuys, 1000);
    EXPECT_EQ(v.TotalSells, 200);
    EXPECT_EQ(v.TotalDistributions, 100);
    EXPECT_EQ(v.Value, 700);
    EXPECT_EQ(v.Rate, 0);
}

TEST(InterestRate, SolveRefusesDatesOutsideTheHistory)
{
    const double first = Day(1920, 3, 1);
    const double last = Day(1990, 6, 30);
    const TFund fund = FundOf({testing::MakeTransaction(ttBuy, first, 1000, 10, 100),
                               testing::MakeTransaction(ttBuy, last, 1000, 10, 100)});
    struct TRow {
        std::string Name;
        double Date;
        std::optional<std::string_view> Refusal;
    };
    // Both ends are allowed. The upper limit counts 75 * 365 days from the first transaction and
    // takes no account of leap days, so it falls before the 75th anniversary.
    const std::vector<TRow> rows = {
        {"the last transaction's date", last, std::nullopt},
        {"a day before it", last - 1, kDateBeforeLastMessage},
        {"75 years of days", first + 27375, std::nullopt},
        {"a day more", first + 27376, kDateTooLateMessage},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(SolveRefusal(fund, r.Date), r.Refusal) << r.Name;
}

TEST(InterestRate, AnOverflowingValuationStopsTheSearch)
{
    // 75 years at 10 % a year grow 10^37 beyond the six-byte range: the
    // first valuation completes, the second overflows.
    const double first = Day(1920, 3, 1);
    const TFund fund = FundOf({testing::MakeTransaction(ttBuy, first, 1e37, 1e36, 10)});
    TRecorder recorder;
    // The target of 1.5e38 fits, so the search walks upward from 0. At 0.1 the growth is about
    // 1800-fold, which takes 1e37 to 1.8e40.
    EXPECT_THROW(IterateInterestRate(fund, first + 27375, 1.5e38, &recorder), EOverflow);
    // The observer hears only of finished valuations, so the one that overflows leaves no entry.
    ASSERT_EQ(recorder.Counts, std::vector<int>{1});
    EXPECT_EQ(recorder.Valuations[0].Value, Round48(1e37));
}

TEST(InterestRate, EveryFundEndsWithinSixtyValuations)
{
    // Funds of every shape, values of every sign: the search always ends,
    // with a rate within the bounds, out of range, or on an overflow.
    std::mt19937 random(19960101);
    // Code 6 is no known transaction type, so some records count for nothing.
    std::uniform_int_distribution<int> type(0, 6);
    std::uniform_int_distribution<int> span(0, 27375);
    std::uniform_real_distribution<double> amount(0, 5000);
    std::uniform_real_distribution<double> target(-20000, 200000);
    const double start = Day(1920, 1, 1);
    int overflows = 0;
    for (int fundNumber = 0; fundNumber < 300; ++fundNumber) {
        std::vector<TTransaction> records;
        const int count = 1 + fundNumber % 12;
        for (int i = 0; i < count; ++i)
            records.push_back(testing::MakeTransaction(static_cast<std::uint8_t>(type(random)), start + span(random),
                                                       amount(random), 10, 1, static_cast<std::uint8_t>(i % 2)));
        const TFund fund = FundOf(records);
        // The records are drawn in no date order, so the date is taken from the fund's last item
        // and moved on by 0 to 399 days.
        const double date = fund.Item(fund.Count() - 1).Date + fundNumber % 400;
        // Every seventh fund is worth exactly 0, a value the random draw would hardly produce.
        const double value = fundNumber % 7 == 0 ? 0 : Round48(target(random));
        TRecorder recorder;
        try {
            const TRateSearch search = IterateInterestRate(fund, date, value, &recorder);
            // The longest path is 51 valuations of the walk, one return and eight halvings: 60.
            EXPECT_LE(search.IterationCount, 60) << "fund " << fundNumber;
            EXPECT_EQ(search.IterationCount, static_cast<int>(recorder.Counts.size()));
            EXPECT_GE(search.Rate, -5.0);
            EXPECT_LE(search.Rate, 5.0);
            if (search.OutOfRange) {
                EXPECT_EQ(search.Rate, 0);
            }
        } catch (const EOverflow&) {
            ++overflows;
            // No search result exists after an overflow, so the recorder's count stands in for it.
            EXPECT_LE(recorder.Counts.size(), 60u) << "fund " << fundNumber;
        }
    }
    EXPECT_GT(overflows, 0);  // the long histories do reach the range's end
}

TEST(InterestRate, EffectiveRateOfADailyRate)
{
    EXPECT_EQ(EffectiveRate(0), 0);
    // A nominal 0.1 compounds to (1 + 0.1 / 365)^365 - 1, or about 10.5 %.
    EXPECT_NEAR(EffectiveRate(0.1), 0.10515578161622, 1e-9);
    EXPECT_NEAR(EffectiveRate(-0.6931), -0.50030576593, 1e-9);
    EXPECT_EQ(Round48(EffectiveRate(0.1)), EffectiveRate(0.1));
}

TEST(InterestRate, FundValueIsTheStoredProduct)
{
    EXPECT_EQ(FundValueOf(12.345, 100), Round48(1234.5L));
    EXPECT_EQ(FundValueOf(-3, 2), -6);
    // Both factors fit in six bytes, but their product of 1e39 does not.
    EXPECT_THROW(FundValueOf(1e30, 1e9), EOverflow);
}

} // namespace
} // namespace sharetide
