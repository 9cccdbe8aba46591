#include "views/ledger.h"

#include "model/fund.h"
#include "records.h"
#include "regional.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;
using Texts = std::array<std::string, kLedgerColumns>;

const TRegionalSettings kUnitedStates;

TLedgerGrid Grid(const TFund& fund, TLedger* ledgerOut = nullptr)
{
    TLedger ledger = BuildLedger(fund, kUnitedStates);
    TLedgerGrid grid;
    ApplyLedger(ledger, grid);
    if (ledgerOut)
        *ledgerOut = std::move(ledger);
    return grid;
}

TEST(Ledger, EmptyFundShowsOneBlankRow)
{
    TFund fund;
    TLedger ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    ASSERT_EQ(grid.Rows.size(), 2u);
    EXPECT_EQ(grid.Rows[0], (Texts{"Date", "Type", "Amount", "Share Price", "#Shares", "Total #Shares", "Fund Value"}));
    EXPECT_EQ(grid.Rows[1], Texts{});
    EXPECT_TRUE(ledger.TabsEnabled);
    EXPECT_TRUE(ledger.OversoldRows.empty());
}

TEST(Ledger, CellTextsOfEachKindOfRow)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 3, 31), 25, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 4, 1), 0, 13, 0));
    fund.AddTransaction(MakeTransaction(ttShortTermCG, Day(1995, 12, 18), 26, 13, 2));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, Day(1995, 12, 18), 39, 13, 3));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1996, 2, 1), 700, 14, 50));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, Day(1996, 2, 29), 1234567.891, 0, 0, 0));
    TLedger ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    const std::vector<Texts> expected = {
        {"01/05/95", "BUY", "$1,000.00", "$12.50", "80.000", "80.000", "$1,000.00"},
        {"03/31/95", "DIV", "$25.00", "", "", "80.000", ""},
        {"04/01/95", "MARK", "", "$13.00", "", "80.000", "$1,040.00"},
        {"12/18/95", "STCG", "$26.00", "$13.00", "2.000", "82.000", "$1,066.00"},
        {"12/18/95", "LTCG", "$39.00", "$13.00", "3.000", "85.000", "$1,105.00"},
        {"02/01/96", "SELL", "$700.00", "$14.00", "50.000", "35.000", "$490.00"},
        {"02/29/96", "LTCG", "$1,234,567.89", "", "", "35.000", ""},
    };
    ASSERT_EQ(grid.Rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(grid.Rows[i + 1], expected[i]) << "row " << i + 1;
    EXPECT_TRUE(ledger.TabsEnabled);
}

TEST(Ledger, OversoldRowsWarnAndTheLastRowDecidesTheTabs)
{
    const double d = Day(1995, 1, 5);
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, d, 800, 10, 80));
    fund.AddTransaction(MakeTransaction(ttSell, d + 1, 1000, 10, 100));
    {
        TLedger ledger;
        const TLedgerGrid grid = Grid(fund, &ledger);
        EXPECT_EQ(ledger.OversoldRows, std::vector<int>{1});
        EXPECT_FALSE(ledger.TabsEnabled);
        EXPECT_EQ(grid.Rows[2][5], "-20.000");
        EXPECT_EQ(grid.Rows[2][6], "($200.00)");
    }
    fund.AddTransaction(MakeTransaction(ttBuy, d + 2, 300, 10, 30));
    TLedger ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    EXPECT_EQ(ledger.OversoldRows, std::vector<int>{1});
    EXPECT_TRUE(ledger.TabsEnabled);
    EXPECT_EQ(grid.Rows[1][5], "80.000");
    EXPECT_EQ(grid.Rows[2][5], "-20.000");
    EXPECT_EQ(grid.Rows[3][5], "10.000");
}

TEST(Ledger, SellingExactlyWhatIsHeldIsNotOversold)
{
    // In six-byte steps 33.333 + 33.333 + 12.345 - 79.011 is about -1e-10.
    const double d = Day(1995, 1, 5);
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, d, 333.33, 10, 33.333));
    fund.AddTransaction(MakeTransaction(ttBuy, d + 1, 333.33, 10, 33.333));
    fund.AddTransaction(MakeTransaction(ttBuy, d + 2, 123.45, 10, 12.345));
    fund.AddTransaction(MakeTransaction(ttSell, d + 3, 790.11, 10, 79.011));
    ASSERT_LT(fund.TotalShares().ToDouble(), 0.0) << "the fixture must leave the hair below zero";
    TLedger ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    EXPECT_TRUE(ledger.OversoldRows.empty());
    EXPECT_TRUE(ledger.TabsEnabled);
    EXPECT_EQ(grid.Rows[4][5], "0.000");
    EXPECT_EQ(grid.Rows[4][6], "$0.00");

    // A thousandth more is a real oversale, and later rows build on the
    // unrounded total.
    fund.AddTransaction(MakeTransaction(ttSell, d + 4, 0.01, 10, 0.001));
    fund.AddTransaction(MakeTransaction(ttBuy, d + 5, 10, 10, 1));
    const TLedgerGrid after = Grid(fund, &ledger);
    EXPECT_EQ(ledger.OversoldRows, std::vector<int>{4});
    EXPECT_EQ(after.Rows[5][5], "-0.001");
    EXPECT_EQ(after.Rows[6][5], "0.999");
    EXPECT_TRUE(ledger.TabsEnabled);
}

TEST(Ledger, UnknownTypeCodesKeepTheRowsEarlierTexts)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    fund.AddTransaction(MakeTransaction(8, Day(1995, 1, 6), 50, 12.5, 4, 1));
    fund.AddTransaction(MakeTransaction(8, Day(1995, 1, 7), 50, 12.5, 4, 0));

    TLedgerGrid grid;
    grid.Rows.resize(4);
    grid.Rows[2] = {"old", "OLD1", "old", "OLD3", "OLD4", "old", "old"};
    ApplyLedger(BuildLedger(fund, kUnitedStates), grid);
    EXPECT_EQ(grid.Rows[2], (Texts{"01/06/95", "OLD1", "$50.00", "OLD3", "OLD4", "80.000", "$1,000.00"}));
    EXPECT_EQ(grid.Rows[3], (Texts{"01/07/95", "", "$50.00", "", "", "80.000", ""}));
}

TEST(Ledger, GridTakesTheLedgersRowCount)
{
    TFund fund;
    for (int i = 0; i < 5; ++i)
        fund.AddTransaction(MakeTransaction(ttBuy, 1000 + i, 10, 1, 10));
    TLedgerGrid grid;
    ApplyLedger(BuildLedger(fund, kUnitedStates), grid);
    EXPECT_EQ(grid.Rows.size(), 6u);
    while (fund.Count() > 0)
        fund.DeleteTransaction(0);
    ApplyLedger(BuildLedger(fund, kUnitedStates), grid);
    ASSERT_EQ(grid.Rows.size(), 2u);
    EXPECT_EQ(grid.Rows[1], Texts{});
}

TEST(Ledger, RegionalFormsReachTheCells)
{
    const TRegionalSettings europe = testing::European();
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    TLedgerGrid grid;
    ApplyLedger(BuildLedger(fund, europe), grid);
    EXPECT_EQ(grid.Rows[1], (Texts{"01.05.95", "BUY", "1.000,00 €", "12,50 €", "80,000", "80,000", "1.000,00 €"}));
}

// A fund of every kind of row: each type code, cash and reinvested
// distributions, markers, two records of one day, a dip below zero shares,
// and records of unknown type codes (a damaged file) at the given days.
TFund VariedFund(double firstDay, const std::vector<int>& damagedDays)
{
    using testing::MakeTransaction;
    const double d = firstDay;
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, d, 1000, 12.5, 80));
    fund.AddTransaction(MakeTransaction(ttDividend, d + 1, 25, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, d + 2, 0, 13, 0));
    fund.AddTransaction(MakeTransaction(ttShortTermCG, d + 3, 26, 13, 2));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, d + 3, 39, 13, 3));
    fund.AddTransaction(MakeTransaction(ttSell, d + 4, 1300, 13, 100));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, d + 5, 1234567.891, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttBuy, d + 6, 650, 13, 50));
    for (std::size_t i = 0; i < damagedDays.size(); ++i)
        fund.AddTransaction(MakeTransaction(static_cast<std::uint8_t>(6 + 100 * (i % 3)), firstDay + damagedDays[i],
                                            50 + static_cast<double>(i), 12.5, 4, static_cast<std::uint8_t>(i % 2)));
    return fund;
}

TEST(LedgerSheet, ShowsTheTextsOfTheGridAcrossRebuilds)
{
    // The grid that formats on demand against the grid of texts, refresh by
    // refresh: damaged rows keep what the row showed before, whether a
    // record's texts, another damaged row's kept texts or a new row's blanks.
    const TRegionalSettings europe = testing::European();
    const struct {
        const char* name;
        TFund fund;
        TRegionalSettings settings;
    } refreshes[] = {
        {"damaged rows in a fresh grid", VariedFund(Day(1995, 1, 5), {2, 7, 9}), kUnitedStates},
        {"damaged rows over earlier rows and beyond them",
         VariedFund(Day(1995, 1, 5), {-1, 0, 4, 4, 6, 8, 12, 13}), kUnitedStates},
        {"fewer rows and other regional forms", VariedFund(Day(1996, 2, 1), {-2, 3}), europe},
        {"an empty fund", TFund(), europe},
        {"after the empty fund", VariedFund(Day(1996, 2, 1), {-3, 1}), kUnitedStates},
    };
    TLedgerGrid grid;
    TLedgerSheet sheet;
    int keptTypes = 0;  // damaged rows that kept another row's type text
    for (const auto& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        const TLedger ledger = BuildLedger(refresh.fund, refresh.settings);
        ApplyLedger(ledger, grid);
        TLedgerEntries entries = BuildLedgerEntries(refresh.fund, refresh.settings);
        EXPECT_EQ(entries.OversoldRows, ledger.OversoldRows);
        EXPECT_EQ(entries.TabsEnabled, ledger.TabsEnabled);
        sheet.Apply(std::move(entries), refresh.settings);

        ASSERT_EQ(sheet.RowCount() + 1, static_cast<int>(grid.Rows.size()));
        EXPECT_EQ(sheet.Grid().Rows, grid.Rows);
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < kLedgerColumns; ++c)
                EXPECT_EQ(sheet.Text(r, c), grid.Rows[static_cast<std::size_t>(r) + 1][static_cast<std::size_t>(c)])
                    << "row " << r + 1 << ", column " << c;
            EXPECT_EQ(sheet.Oversold(r), std::count(ledger.OversoldRows.begin(), ledger.OversoldRows.end(), r) == 1)
                << "row " << r + 1;
            if (r < refresh.fund.Count() && refresh.fund.Item(r).TransType > ttNAVMarker && !sheet.Text(r, 1).empty())
                ++keptTypes;
        }
    }
    // The fixture must reach what it is meant to cover.
    EXPECT_FALSE(BuildLedger(refreshes[1].fund, kUnitedStates).OversoldRows.empty());
    EXPECT_GE(keptTypes, 3);
}

TEST(LedgerSheet, OverflowIsFoundWhenTheLedgerIsBuilt)
{
    // A damaged file's share count beyond what a six-byte real holds fails
    // the build, in both forms alike, rather than the painting of a cell.
    TFund fund;
    fund.AddTransaction(testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 10, 1, 1.5e38));
    fund.AddTransaction(testing::MakeTransaction(ttBuy, Day(1995, 1, 6), 10, 1, 1.5e38));
    std::string built;
    std::string entries;
    try {
        (void)BuildLedger(fund, kUnitedStates);
    } catch (const ELedgerError& e) {
        built = e.what();
    }
    try {
        (void)BuildLedgerEntries(fund, kUnitedStates);
    } catch (const ELedgerError& e) {
        entries = e.what();
    }
    EXPECT_TRUE(built.starts_with("Floating point overflow")) << built;
    EXPECT_NE(built.find("transaction 2 of 2, dated 01/06/95"), std::string::npos) << built;
    EXPECT_EQ(entries, built);
}

} // namespace
} // namespace sharetide
