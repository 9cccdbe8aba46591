/*
 * Checks the totals and per-share figures that ComputeStatistics derives from a fund's
 * transactions. A table of small funds goes through ExpectFigures, which compares all twelve
 * figures, so an amount that lands in the wrong column fails too. Further tests use amounts near
 * 10^12 to expose where sums are rounded to six bytes, and others cover the identification texts
 * and overflow.
 */
#include "views/statistics.h"

#include "model/fund.h"
#include "model/real48.h"
#include "records.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace sharetide {
namespace {

using testing::FundOf;
using testing::Record;

// The twelve figures in the order the page writes them, with their names for
// the failure messages.
constexpr std::array<std::pair<std::string_view, double TFundStatistics::*>, 12> kFigures = {{
    {"total buys", &TFundStatistics::TotalBuys},
    {"total sells", &TFundStatistics::TotalSells},
    {"reinvested dividends", &TFundStatistics::ReinvestedDividends},
    {"cash dividends", &TFundStatistics::CashDividends},
    {"reinvested short term", &TFundStatistics::ReinvestedShortTermCG},
    {"cash short term", &TFundStatistics::CashShortTermCG},
    {"reinvested long term", &TFundStatistics::ReinvestedLongTermCG},
    {"cash long term", &TFundStatistics::CashLongTermCG},
    {"reinvested distributions", &TFundStatistics::ReinvestedDistributions},
    {"cash distributions", &TFundStatistics::CashDistributions},
    {"average share price", &TFundStatistics::AverageSharePrice},
    {"cost per share", &TFundStatistics::CostPerShare},
}};

// EXPECT_DOUBLE_EQ allows only four units in the last place of a double. A quotient such as 55.0 /
// 3 cut to the 40 significant bits of a six-byte real would fail, so the per-share figures must
// stay doubles after the division.
void ExpectFigures(const TFundStatistics& actual, const TFundStatistics& expected, std::string_view name)
{
    for (const auto& [figure, member] : kFigures)
        EXPECT_DOUBLE_EQ(actual.*member, expected.*member) << name << ": " << figure;
}

// Two purchases, 10 shares at $10.00 and 90 at $20.00.
const TTransaction kBuy10 = Record(ttBuy, 1995, 1, 5, 100, 10, 10);
// Nine times the shares at twice the price keeps the plain mean, (10 + 20) / 2 = 15, apart from
// the weighted cost, 1900 / 100 = 19, so a mix-up of the two shows.
const TTransaction kBuy90 = Record(ttBuy, 1995, 2, 6, 1800, 20, 90);

TEST(Statistics, FiguresOfEachKindOfFund)
{
    struct TCase {
        const char* Name;
        std::vector<TTransaction> Records;
        TFundStatistics Expected;
    };
    // Figures not named in a case are expected to be zero. The mean price counts each acquisition
    // once: 10, 20 and 25 give 55 / 3. The cost divides the money put in by the shares acquired:
    // (100 + 26 + 39) / (10 + 2 + 3) = 165 / 15. Sales, markers and cash distributions enter
    // neither figure, yet a marker after a single buy lifts the count to two transactions, which
    // is what lets the per-share figures appear.
    const std::vector<TCase> cases = {
        {"an empty fund is all zero", {}, {}},
        {"one buy is in its total but gives no per-share figures",
         {kBuy10},
         {.TotalBuys = 100}},
        {"two buys: the mean price and the money-weighted cost",
         {kBuy10, kBuy90},
         {.TotalBuys = 1900, .AverageSharePrice = 15, .CostPerShare = 19}},
        {"a reinvested dividend counts in both per-share figures",
         {kBuy10, kBuy90, Record(ttDividend, 1995, 3, 31, 50, 25, 2)},
         {.TotalBuys = 1900, .ReinvestedDividends = 50, .ReinvestedDistributions = 50,
          .AverageSharePrice = 55.0 / 3, .CostPerShare = 1950.0 / 102}},
        {"cash distributions enter only the cash column",
         {kBuy10, kBuy90, Record(ttDividend, 1995, 3, 31, 30, 0, 0, 0), Record(ttShortTermCG, 1995, 12, 18, 4, 0, 0, 0),
          Record(ttLongTermCG, 1995, 12, 18, 6, 0, 0, 0)},
         {.TotalBuys = 1900, .CashDividends = 30, .CashShortTermCG = 4, .CashLongTermCG = 6, .CashDistributions = 40,
          .AverageSharePrice = 15, .CostPerShare = 19}},
        {"reinvested gains of both terms count like dividends",
         {kBuy10, Record(ttShortTermCG, 1995, 12, 18, 26, 13, 2), Record(ttLongTermCG, 1995, 12, 18, 39, 13, 3)},
         {.TotalBuys = 100, .ReinvestedShortTermCG = 26, .ReinvestedLongTermCG = 39, .ReinvestedDistributions = 65,
          .AverageSharePrice = 12, .CostPerShare = 165.0 / 15}},
        {"a sale changes only the total sells",
         {kBuy10, kBuy90, Record(ttSell, 1995, 4, 1, 500, 25, 20)},
         {.TotalBuys = 1900, .TotalSells = 500, .AverageSharePrice = 15, .CostPerShare = 19}},
        {"a marker makes the second transaction and nothing else",
         {kBuy10, Record(ttNAVMarker, 1995, 6, 30, 0, 12, 0)},
         {.TotalBuys = 100, .AverageSharePrice = 10, .CostPerShare = 10}},
        {"a buy counts whatever its flag; a distribution flagged 2 is reinvested",
         {Record(ttBuy, 1995, 1, 5, 100, 10, 10, 0), Record(ttDividend, 1995, 3, 31, 40, 20, 2, 2)},
         {.TotalBuys = 100, .ReinvestedDividends = 40, .ReinvestedDistributions = 40, .AverageSharePrice = 15,
          .CostPerShare = 140.0 / 12}},
        {"nothing acquired: zero instead of dividing by zero",
         {Record(ttSell, 1995, 1, 5, 100, 10, 10), Record(ttDividend, 1995, 3, 31, 30, 0, 0, 0),
          Record(ttNAVMarker, 1995, 6, 30, 0, 12, 0)},
         {.TotalSells = 100, .CashDividends = 30, .CashDistributions = 30}},
        {"acquisitions holding no shares: a mean price but no cost per share",
         {Record(ttBuy, 1995, 1, 5, 100, 10, 0), Record(ttBuy, 1995, 2, 6, 100, 20, 0)},
         {.TotalBuys = 200, .AverageSharePrice = 15}},
        {"an unknown type code adds to nothing but counts as a transaction",
         {kBuy10, Record(6, 1995, 3, 1, 500, 50, 10), Record(255, 1995, 3, 2, 7, 7, 7, 0)},
         {.TotalBuys = 100, .AverageSharePrice = 10, .CostPerShare = 10}},
    };
    for (const auto& c : cases)
        ExpectFigures(ComputeStatistics(FundOf(c.Records)), c.Expected, c.Name);
}

// Near 10^12 a six-byte real holds whole numbers only, so where each sum is
// stored and in which order the sums are taken shows in the figures: 0.6
// added three times, each sum stored, lifts 10^12 by 3 (by 2 if only the end
// were stored).
TEST(Statistics, EverySumIsStoredAsASixByteReal)
{
    // 10^12 lies between 2^39 and 2^40, where 40 significant bits leave a spacing of exactly 1:
    // adding 0.6 rounds up to the next whole number and adding 0.4 is lost.
    const double big = 1e12;
    ASSERT_EQ(Round48(big + 0.6L), big + 1);
    ASSERT_EQ(Round48(big + 0.4L), big);

    // Only the first buy holds a share, so the cost per share equals the money put in. Prices
    // repeat the amounts to show that the sum of prices is stored at each step as well.
    const TFund buys = FundOf({Record(ttBuy, 1995, 1, 5, big, big, 1), Record(ttBuy, 1995, 1, 6, 0.6, 0.6, 0),
                               Record(ttBuy, 1995, 1, 7, 0.6, 0.6, 0), Record(ttBuy, 1995, 1, 8, 0.6, 0.6, 0)});
    const TFundStatistics s = ComputeStatistics(buys);
    EXPECT_EQ(s.TotalBuys, big + 3);
    EXPECT_EQ(s.CostPerShare, big + 3);
    EXPECT_DOUBLE_EQ(s.AverageSharePrice, (big + 3) / 4);

    // The money put in is ((buys + dividends) + short term) + long term:
    // 0.3 + 0.3 is kept and lifts 10^12 by one, whereas each 0.3 added to
    // 10^12 on its own vanishes, as both do in the distributions' sum.
    const TFund reinvested =
        FundOf({Record(ttBuy, 1995, 1, 5, 0.3, 1, 1), Record(ttDividend, 1995, 2, 1, 0.3, 1, 0),
                Record(ttShortTermCG, 1995, 2, 2, big, 1, 0), Record(ttLongTermCG, 1995, 2, 3, 0.3, 1, 0)});
    // Money put in: 0.3 + 0.3 = 0.6, plus 10^12 rounds to 10^12 + 1, and the last 0.3 is lost. The
    // distributions leave out the buy, so they never reach 0.6.
    const TFundStatistics r = ComputeStatistics(reinvested);
    EXPECT_EQ(r.CostPerShare, big + 1);
    EXPECT_EQ(r.ReinvestedDistributions, big);

    // (10^12 + 0.6) + 0.6 gives +2; 10^12 + (0.6 + 0.6) would give +1.
    const TFund both =
        FundOf({Record(ttDividend, 1995, 2, 1, big, 1, 0), Record(ttShortTermCG, 1995, 2, 2, 0.6, 1, 0),
                Record(ttLongTermCG, 1995, 2, 3, 0.6, 1, 0), Record(ttDividend, 1995, 2, 4, big, 0, 0, 0),
                Record(ttShortTermCG, 1995, 2, 5, 0.6, 0, 0, 0), Record(ttLongTermCG, 1995, 2, 6, 0.6, 0, 0, 0)});
    // The first three records are reinvested and the last three, ending in 0, are cash; equal
    // amounts show that both sums are taken in the same order.
    const TFundStatistics b = ComputeStatistics(both);
    EXPECT_EQ(b.ReinvestedDistributions, big + 2);
    EXPECT_EQ(b.CashDistributions, big + 2);
}

TEST(Statistics, IdentificationIsTheFundsOwnBytes)
{
    TFund fund;
    // Bytes above 127 must come back unconverted. The space after each hex escape also ends it; a
    // hex digit there would be read as part of the escape.
    fund.Info.Name.SetText("Caf\xE9 Growth \x80 Fund");
    fund.Info.Symbol.SetText("CAFEX");
    fund.Info.AccountNumber.SetText("12-3456-7");
    fund.Info.PhoneNumber.SetText("800-555-0199");
    const TFundStatistics s = ComputeStatistics(fund);
    EXPECT_EQ(s.Name, "Caf\xE9 Growth \x80 Fund");
    EXPECT_EQ(s.Symbol, "CAFEX");
    EXPECT_EQ(s.AccountNumber, "12-3456-7");
    EXPECT_EQ(s.PhoneNumber, "800-555-0199");
    EXPECT_EQ(ComputeStatistics(TFund{}).Name, "");
}

TEST(Statistics, TotalsTooLargeForASixByteRealOverflow)
{
    // The sum, 3e38, would fit a double but not a six-byte real, whose limit is about 1.7e38, so
    // the error shows that the running total is stored in six bytes.
    const TFund fund = FundOf({Record(ttSell, 1995, 1, 5, 1.5e38, 1, 1), Record(ttSell, 1995, 1, 6, 1.5e38, 1, 1)});
    EXPECT_THROW(ComputeStatistics(fund), EOverflow);
}

} // namespace
} // namespace sharetide
