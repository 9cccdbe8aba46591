/*
 * Checks the ledger written as text: a fund is laid out in a new sheet with default regional
 * settings, and LedgerText joins the grid's cells with tabs and ends each row with CR LF. Empty
 * cells keep their tabs, so every row has six.
 */
#include "views/textexport.h"

#include "model/fund.h"
#include "records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;

const std::string kHeading = "Date\tType\tAmount\tShare Price\t#Shares\tTotal #Shares\tFund Value\r\n";

std::string TextOf(const TFund& fund)
{
    TLedgerSheet sheet;
    sheet.Apply(BuildLedgerEntries(fund, TRegionalSettings{}), TRegionalSettings{});
    return LedgerText(sheet.Grid());
}

TEST(TextExport, EmptyFundIsTheHeadingAndABlankLine)
{
    EXPECT_EQ(TextOf(TFund{}), kHeading + "\t\t\t\t\t\t\r\n");
}

TEST(TextExport, RowsAreTabSeparatedWithEmptyCellsKept)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 10, 100));
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 3, 31), 25, 0, 0, 0));
    EXPECT_EQ(TextOf(fund), kHeading
                  + "01/05/95\tBUY\t$1,000.00\t$10.00\t100.000\t100.000\t$1,000.00\r\n"
                    "03/31/95\tDIV\t$25.00\t\t\t100.000\t\r\n");
}

TEST(TextExport, NoLimitOnTheLength)
{
    TFund fund;
    for (int i = 0; i < TFund::kMaxCount; ++i)
        fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5) + i / 4, 1000, 10, 100));
    const std::string text = TextOf(fund);
    // Passing 65535 bytes shows that no 16-bit length cuts the text. The closing value, at 100
    // shares of $10 per buy, proves that the last transaction was written too.
    EXPECT_GT(text.size(), 65535u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), TFund::kMaxCount + 1);
    EXPECT_TRUE(text.ends_with("\t$16,368,000.00\r\n"));
}

} // namespace
} // namespace sharetide
