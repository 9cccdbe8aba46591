/*
 * Checks what the ledger shows for a fund built record by record. BuildLedgerEntries turns the
 * fund into entries, TLedgerSheet::Apply lays them over the texts the sheet already holds, and
 * Grid() returns the rows with the heading at index 0, so entry 1 is grid row 2. The Grid helper
 * starts from a new sheet, while the tests of what survives a refresh apply several ledgers to one
 * sheet. The last tests compare error texts, which come from the build or from VerifyLedger
 * without a sheet.
 */
#include "views/ledger.h"

#include "model/fund.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;
using Texts = std::array<std::string, kLedgerColumns>;

const TRegionalSettings kUnitedStates;

// The texts of a fresh grid given the fund's ledger.
TLedgerGrid Grid(const TFund& fund, TLedgerEntries* ledgerOut = nullptr, const TRegionalSettings& settings = kUnitedStates)
{
    // A new sheet has no earlier texts, so nothing shown by another call can remain in the result.
    TLedgerSheet sheet;
    sheet.Apply(BuildLedgerEntries(fund, settings), settings);
    // The sheet is gone once this returns, so a caller that wants the entries passes its own
    // object; null means that only the cells matter.
    if (ledgerOut)
        *ledgerOut = sheet.Entries();
    return sheet.Grid();
}

TEST(Ledger, EmptyFundShowsOneBlankRow)
{
    TFund fund;
    TLedgerEntries ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    // This has to stop the test on failure, because Rows[1] is read below.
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
    // Zero price, zero shares and a last argument of 0 make a cash distribution: the price, shares
    // and value cells are blank and the total stays at 80.
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 3, 31), 25, 0, 0, 0));
    // A marker moves no shares but reprices the holding: 80 x 13 = 1,040.
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 4, 1), 0, 13, 0));
    // The new shares count before the value is taken: 80 + 2 = 82 and 82 x 13 = 1,066. The second
    // gain of the same day then gives 85 and 1,105.
    fund.AddTransaction(MakeTransaction(ttShortTermCG, Day(1995, 12, 18), 26, 13, 2));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, Day(1995, 12, 18), 39, 13, 3));
    // The value is what remains at this row's price, 35 x 14 = 490, not the 700 received.
    fund.AddTransaction(MakeTransaction(ttSell, Day(1996, 2, 1), 700, 14, 50));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, Day(1996, 2, 29), 1234567.891, 0, 0, 0));
    TLedgerEntries ledger;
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
    // 80 - 100 leaves -20 shares, worth -200 at $10. A negative count takes a minus sign, a
    // negative value parentheses.
    fund.AddTransaction(MakeTransaction(ttSell, d + 1, 1000, 10, 100));
    {
        TLedgerEntries ledger;
        const TLedgerGrid grid = Grid(fund, &ledger);
        EXPECT_EQ(ledger.OversoldRows, std::vector<int>{1});
        EXPECT_FALSE(ledger.TabsEnabled);
        EXPECT_EQ(grid.Rows[2][5], "-20.000");
        EXPECT_EQ(grid.Rows[2][6], "($200.00)");
    }
    // -20 + 30 = 10, so the sell is still listed as oversold, but the last total is positive and
    // the tabs come back.
    fund.AddTransaction(MakeTransaction(ttBuy, d + 2, 300, 10, 30));
    TLedgerEntries ledger;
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
    // With a total of exactly zero the checks below would pass even if the raw total were compared
    // with zero, so the fixture is proved first.
    ASSERT_LT(fund.TotalShares().ToDouble(), 0.0) << "the fixture must leave the hair below zero";
    TLedgerEntries ledger;
    const TLedgerGrid grid = Grid(fund, &ledger);
    EXPECT_TRUE(ledger.OversoldRows.empty());
    EXPECT_TRUE(ledger.TabsEnabled);
    // The sign has to go with the rounding: neither "-0.000" nor a value in parentheses may
    // appear.
    EXPECT_EQ(grid.Rows[4][5], "0.000");
    EXPECT_EQ(grid.Rows[4][6], "$0.00");

    // A thousandth more is a real oversale, and later rows build on the
    // unrounded total.
    fund.AddTransaction(MakeTransaction(ttSell, d + 4, 0.01, 10, 0.001));
    // -0.001 + 1 = 0.999; a total reset to zero at the oversold row would show 1.000 here.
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

    // What the grid showed before: a sell in row 2, nothing in row 3.
    TFund before;
    before.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    before.AddTransaction(MakeTransaction(ttSell, Day(1995, 1, 6), 99, 9.9, 10));
    // The kept texts live in the sheet, so both funds must go through the same one, the earlier
    // fund first.
    TLedgerSheet sheet;
    sheet.Apply(BuildLedgerEntries(before, kUnitedStates), kUnitedStates);
    sheet.Apply(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates);
    const TLedgerGrid grid = sheet.Grid();
    // Type, price and shares remain from the sell; the other cells are new. The value uses the
    // record's own price, 80 x 12.5 = 1,000, though the price cell still reads $9.90, and the
    // record's 4 shares do not enter the total.
    EXPECT_EQ(grid.Rows[2], (Texts{"01/06/95", "SELL", "$50.00", "$9.90", "10.000", "80.000", "$1,000.00"}));
    EXPECT_EQ(grid.Rows[3], (Texts{"01/07/95", "", "$50.00", "", "", "80.000", ""}));

    // A second refresh keeps what the damaged row kept, not the record's texts.
    sheet.Apply(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates);
    // Text counts rows from zero without the heading, so (1, 1) is the type cell of grid row 2.
    EXPECT_EQ(sheet.Text(1, 1), "SELL");
    EXPECT_EQ(sheet.Text(1, 3), "$9.90");
    EXPECT_EQ(sheet.Text(2, 1), "");
}

TEST(Ledger, GridTakesTheLedgersRowCount)
{
    TFund fund;
    for (int i = 0; i < 5; ++i)
        fund.AddTransaction(MakeTransaction(ttBuy, 1000 + i, 10, 1, 10));
    TLedgerSheet sheet;
    sheet.Apply(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates);
    EXPECT_EQ(sheet.Grid().Rows.size(), 6u);
    while (fund.Count() > 0)
        fund.DeleteTransaction(0);
    // The sheet goes from five entries to none and must drop the old rows, including the first
    // buy's texts in the one row that remains.
    sheet.Apply(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates);
    const TLedgerGrid grid = sheet.Grid();
    ASSERT_EQ(grid.Rows.size(), 2u);
    EXPECT_EQ(grid.Rows[1], Texts{});
}

TEST(Ledger, RegionalFormsReachTheCells)
{
    const TRegionalSettings europe = testing::European();
    TFund fund;
    // The same buy as in the first row of CellTextsOfEachKindOfRow, so only the formatting
    // differs.
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    const TLedgerGrid grid = Grid(fund, nullptr, europe);
    EXPECT_EQ(grid.Rows[1], (Texts{"01.05.95", "BUY", "1.000,00 €", "12,50 €", "80,000", "80,000", "1.000,00 €"}));
}

TEST(LedgerSheet, MarksTheOversoldRowsAndSaysWhereTheyAre)
{
    const double d = Day(1995, 1, 5);
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, d, 800, 10, 80));
    fund.AddTransaction(MakeTransaction(ttSell, d + 1, 1000, 10, 100));
    fund.AddTransaction(MakeTransaction(ttSell, d + 2, 10, 10, 1));
    // The running totals are 80, -20, -21 and 29, which makes entries 1 and 2 oversold.
    fund.AddTransaction(MakeTransaction(ttBuy, d + 31, 500, 10, 50));
    TLedgerEntries entries = BuildLedgerEntries(fund, kUnitedStates);
    // The index counts from zero, the row named in the text from one.
    EXPECT_EQ(OversoldRowPlace(entries, 1, kUnitedStates), "row 2, dated 01/06/95");
    EXPECT_EQ(OversoldRowPlace(entries, 2, kUnitedStates), "row 3, dated 01/07/95");
    EXPECT_EQ(OversoldWarning(entries, kUnitedStates),
              std::string(kOversoldMessage) + "\n\n2 rows fall below zero shares; the first is row 2, dated 01/06/95.");
    TLedgerSheet sheet;
    // The entries are moved away here, so the places and the warning must be asked for before this
    // step.
    sheet.Apply(std::move(entries), kUnitedStates);
    const bool expected[] = {false, true, true, false};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(sheet.Oversold(r), expected[r]) << "row " << r + 1;

    // The later sell goes first, so that index 1 still means the other one. The totals become 80,
    // -20 and 30, which calls for the singular wording.
    fund.DeleteTransaction(2);
    EXPECT_EQ(OversoldWarning(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates),
              std::string(kOversoldMessage) + "\n\n1 row falls below zero shares: row 2, dated 01/06/95.");
    fund.DeleteTransaction(1);
    EXPECT_EQ(OversoldWarning(BuildLedgerEntries(fund, kUnitedStates), kUnitedStates), "");
}

TEST(LedgerSheet, OverflowIsFoundWhenTheLedgerIsBuilt)
{
    // A damaged file's share count beyond what a six-byte real holds fails
    // the build rather than the painting of a cell.
    TFund fund;
    // Each count fits alone, but their sum, 3e38, is beyond the six-byte limit of about 1.7e38, so
    // the error names the second transaction.
    fund.AddTransaction(testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 10, 1, 1.5e38));
    fund.AddTransaction(testing::MakeTransaction(ttBuy, Day(1995, 1, 6), 10, 1, 1.5e38));
    std::string built;
    try {
        (void)BuildLedgerEntries(fund, kUnitedStates);
    } catch (const ELedgerError& e) {
        built = e.what();
    }
    EXPECT_TRUE(built.starts_with("Floating point overflow")) << built;
    EXPECT_NE(built.find("transaction 2 of 2, dated 01/06/95"), std::string::npos) << built;
}

// The check that keeps no rows must fail exactly where the build fails,
// with the same words, and pass whatever the build passes.
TEST(LedgerSheet, VerifyingFailsAndPassesAsBuilding)
{
    // Turns an outcome into text, with an empty string for success, so that one comparison covers
    // both passing and failing. An exception of another type escapes and fails the test.
    const auto message = [](const auto& work) {
        try {
            work();
        } catch (const ELedgerError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    struct TRow {
        const char* Name;
        std::vector<TTransaction> Records;
    };
    // A total of 10 - 20 = -10 is no error. In the last row the share count fits, but its value,
    // 1e10 x 1e30 = 1e40, does not.
    const TRow rows[] = {
        {"empty", {}},
        {"oversold but shown",
         {testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 10, 1, 10), testing::MakeTransaction(ttSell, Day(1995, 1, 6), 20, 1, 20)}},
        {"the running total overflows",
         {testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 10, 1, 1.5e38),
          testing::MakeTransaction(ttBuy, Day(1995, 1, 6), 10, 1, 1.5e38)}},
        {"the value overflows",
         {testing::MakeTransaction(ttBuy, Day(1995, 1, 5), 10, 1e30, 1e10)}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TFund fund;
        for (const TTransaction& t : row.Records)
            fund.AddTransaction(t);
        const std::string built = message([&] { (void)BuildLedgerEntries(fund, kUnitedStates); });
        EXPECT_EQ(message([&] { VerifyLedger(fund, kUnitedStates); }), built);
    }
}

} // namespace
} // namespace sharetide
