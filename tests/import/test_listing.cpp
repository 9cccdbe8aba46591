/*
 * Checks the text cells an import listing shows for planned rows, and the share count check for a
 * chosen subset of them. The tests build statement rows by hand, run them through Plan against a
 * fund, and pass the result to ListingCells or CheckPosition. Planning has to come first, since
 * the cells show what the planner made of a row.
 */
#include "importtest.h"

#include "import/listing.h"

#include <gtest/gtest.h>

namespace sharetide::import {
namespace {

using namespace testing;

// One listed row of each kind the listing must tell apart, through the
// planner so the record is the one the fund would store.
TEST(ImportListing, CellsShowTheStoredTransactionOrWhatTheStatementGave)
{
    // These figures carry more digits than the listing shows: 1000.004 becomes $1,000.00, 1000 /
    // 25.3 becomes 39.526 shares, and 39.5256917 is rounded to six decimals, 39.525692.
    TStatementRow broker = Row(1, TRowKind::Buy, D(2023, 1, 6), 1000.004, 25.3);
    broker.BrokerShares = 39.5256917;
    TStatementRow fraction = Row(2, TRowKind::Sell, D(2023, 2, 1), 100, 20);
    fraction.BrokerShares = 5;
    TStatementRow refused = Row(3, TRowKind::NotImportable, D(2023, 3, 1), 12.5, 0);
    refused.Reason = "a transfer";
    // Rows 4 and 5 are one reinvestment in two records: 50 paid on 3 April buys 50 / 25 = 2 shares
    // on 5 April, so the distribution row ends up with the purchase's date and price.
    const TStatement s = Of({broker, fraction, refused,
                             Row(4, TRowKind::Dividend, D(2023, 4, 3), 50, 0, false, TPairRole::Distribution),
                             Row(5, TRowKind::Buy, D(2023, 4, 5), 50, 25, false, TPairRole::Purchase),
                             Row(6, TRowKind::Dividend, D(2023, 5, 1), 7.25, 0),
                             Row(7, TRowKind::Mark, D(2023, 6, 30), 0, 26.125)});
    const TImportPlan plan = Plan(s, TFund());
    ASSERT_EQ(plan.Rows.size(), 7u);

    struct TCase {
        const char* Name;
        // Counts from 0 while the rows above are numbered from 1, so row 4 is Index 3.
        std::size_t Index;
        TListingCells Expected;
    };
    const TCase cases[] = {
        {"buy: amount to the cent, shares computed, the broker's to its decimals", 0,
         {"01/06/23", "BUY", "$1,000.00", "25.300", "39.526", "39.525692"}},
        {"broker's whole shares keep three decimals", 1, {"02/01/23", "SELL", "$100.00", "20.000", "5.000", "5.000"}},
        {"not importable: what the statement gave, no type", 2, {"03/01/23", "", "$12.50", "", "", ""}},
        {"pair: the distribution row shows the one reinvested transaction", 3,
         {"04/05/23", "DIV", "$50.00", "25.000", "2.000", ""}},
        {"pair: the merged purchase row shows what the statement gave", 4,
         {"04/05/23", "BUY", "$50.00", "25.000", "", ""}},
        {"cash distribution: no price, no shares", 5, {"05/01/23", "DIV", "$7.25", "", "", ""}},
        {"marker: a price and no amount", 6, {"06/30/23", "MARK", "", "26.125", "", ""}},
    };
    for (const TCase& c : cases) {
        const TListingCells cells = ListingCells(plan.Rows[c.Index], TRegionalSettings{});
        EXPECT_EQ(cells.Date, c.Expected.Date) << c.Name;
        EXPECT_EQ(cells.Type, c.Expected.Type) << c.Name;
        EXPECT_EQ(cells.Amount, c.Expected.Amount) << c.Name;
        EXPECT_EQ(cells.Price, c.Expected.Price) << c.Name;
        EXPECT_EQ(cells.Shares, c.Expected.Shares) << c.Name;
        EXPECT_EQ(cells.Broker, c.Expected.Broker) << c.Name;
    }
}

TEST(ImportListing, BrokerSharesFollowTheRegionalDecimalSeparator)
{
    TStatementRow row = Row(1, TRowKind::Buy, D(2023, 1, 6), 100, 10);
    // Differs from the computed 100 / 10 = 10 shares, so the cell cannot pass by showing the wrong
    // figure.
    row.BrokerShares = 10.25;
    TStatement s;
    s.Rows = {row};
    TRegionalSettings german;
    german.DecimalSeparator = ",";
    german.ThousandSeparator = ".";
    EXPECT_EQ(ListingCells(Plan(s, TFund()).Rows[0], german).Broker, "10,250");
}

// The window checks the position against the rows the user leaves
// checked; the allowance for rounding stays that of every row that moves
// shares, checked or not.
TEST(ImportListing, ThePositionCheckFollowsTheRowsChosen)
{
    // The fund already holds 600 / 60 = 10 shares; the rows add 1000 / 25.3 = 39.526 and 300 / 30
    // = 10, which gives the stated 59.526.
    TStatement s;
    s.Rows = {Row(1, TRowKind::Buy, D(2023, 1, 6), 1000, 25.3), Row(2, TRowKind::Buy, D(2023, 2, 6), 300, 30)};
    s.Positions = {{"", 59.526, D(2023, 2, 28), {}}};
    const TFund fund = FundOf({Typed(ttBuy, 2022, 12, 1, 600, 60)});
    const TImportPlan plan = Plan(s, fund);
    ASSERT_TRUE(plan.Position);
    ASSERT_EQ(plan.ToAdd.size(), 2u);
    EXPECT_FALSE(plan.Position->Warning);

    const auto all = CheckPosition(plan, fund, plan.ToAdd);
    ASSERT_TRUE(all);
    EXPECT_NEAR(all->FundShares, 59.526, 1e-9);
    EXPECT_FALSE(all->Warning);

    // Without the second buy the fund is 10 short; Difference is the fund's shares less the
    // statement's, so it is negative.
    const auto first = CheckPosition(plan, fund, {plan.ToAdd[0]});
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->FundShares, 49.526, 1e-9);
    EXPECT_NEAR(first->Difference, -10, 1e-9);
    EXPECT_TRUE(first->Warning);
    EXPECT_EQ(first->Security, plan.Position->Security);

    // An empty choice still gives a result, with the 10 shares held before the import.
    const auto none = CheckPosition(plan, fund, {});
    ASSERT_TRUE(none);
    EXPECT_NEAR(none->FundShares, 10, 1e-9);
    EXPECT_TRUE(none->Warning);

    TImportPlan withoutPosition = plan;
    withoutPosition.Position.reset();
    EXPECT_FALSE(CheckPosition(withoutPosition, fund, plan.ToAdd));
}

} // namespace
} // namespace sharetide::import
