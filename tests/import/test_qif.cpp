/*
 * Feeds QIF text to ReadQif and compares the rows that come back: action, kind, security, day,
 * price and the reason given for a row that can't be imported. Two tests read named fixtures
 * through Read; the others build their text in place. A record that can't be imported still gives
 * a row, so rows are checked by their position in the file. Much of the rest is about dates, whose
 * day and month order is settled once for a whole file unless the caller forces it.
 */
#include "importtest.h"

#include "import/qif.h"
#include "model/daynumber.h"

#include <gtest/gtest.h>

namespace sharetide::import {
namespace {

using namespace testing;

// Runs text through the reader under a fixed file name and unwraps the result with StatementOf. A
// test that gives no order gets Detect and so tests the detection as well.
TStatement ReadText(const std::string& text, TDateOrder order = TDateOrder::Detect)
{
    return StatementOf(ReadQif(text, "test.qif", order));
}

TEST(QifReader, EveryActionOfTheFixture)
{
    struct TExpected {
        const char* Action;
        TRowKind Kind;
        bool Reinvested;
    };
    // These stand in the order of the fixture's records, with the second account at 24 and 25 and
    // the prices at 26 to 28. The single indexes checked after the loop rely on these places, so a
    // record put into the fixture shifts the ones after it.
    const TExpected expected[] = {
        {"Buy", TRowKind::Buy, false},
        {"Buy", TRowKind::Buy, false},
        {"BuyX", TRowKind::Buy, false},
        {"Sell", TRowKind::Sell, false},
        {"SellX", TRowKind::Sell, false},
        {"ReinvDiv", TRowKind::Dividend, true},
        {"ReinvSh", TRowKind::ShortTermCG, true},
        {"ReinvLg", TRowKind::LongTermCG, true},
        {"Div", TRowKind::Dividend, false},
        {"DivX", TRowKind::Dividend, false},
        {"CGShort", TRowKind::ShortTermCG, false},
        {"CGShortX", TRowKind::ShortTermCG, false},
        {"CGLong", TRowKind::LongTermCG, false},
        {"CGLongX", TRowKind::LongTermCG, false},
        {"ShrsIn", TRowKind::NotImportable, false},
        {"ShrsOut", TRowKind::NotImportable, false},
        {"StkSplit", TRowKind::NotImportable, false},
        {"CGMid", TRowKind::NotImportable, false},
        {"ReinvMd", TRowKind::NotImportable, false},
        {"ReinvInt", TRowKind::NotImportable, false},
        {"IntInc", TRowKind::NotImportable, false},
        {"RtrnCap", TRowKind::NotImportable, false},
        {"XIn", TRowKind::NotImportable, false},
        {"XOut", TRowKind::NotImportable, false},
        {"Buy", TRowKind::Buy, false},  // the second account
        {"Div", TRowKind::Dividend, false},
        {"price", TRowKind::Mark, false},
        {"price", TRowKind::Mark, false},
        {"price", TRowKind::Mark, false},
    };
    const TStatement s = Read("every_action.qif");
    // This has to stop the test when it fails, because the loop indexes expected by the
    // statement's row number and would run past the table if there were more rows.
    ASSERT_EQ(s.Rows.size(), std::size(expected));  // the bank section's record is no row
    for (std::size_t i = 0; i < s.Rows.size(); ++i) {
        EXPECT_EQ(s.Rows[i].Action, expected[i].Action) << i;
        EXPECT_EQ(s.Rows[i].Kind, expected[i].Kind) << s.Rows[i].Action;
        EXPECT_EQ(s.Rows[i].Reinvested, expected[i].Reinvested) << s.Rows[i].Action;
        // The reason names the action; a share transfer's says why it is none.
        if (expected[i].Kind == TRowKind::NotImportable) {
            EXPECT_TRUE(s.Rows[i].Reason.starts_with(expected[i].Action)) << s.Rows[i].Reason;
        }
    }
    // Y by name and by symbol are one security; the other account's another.
    EXPECT_EQ(s.Rows[1].Security, "Sharetide Growth Fund");
    EXPECT_EQ(s.Rows[2].Security, "Sharetide Growth Fund");
    EXPECT_EQ(s.Rows[24].Security, "Other Fund");
    EXPECT_EQ(s.Rows[26].Security, "Sharetide Growth Fund");
    EXPECT_EQ(s.Rows[0].Day, EncodeDayNumber(2004, 1, 5));   // 1/ 5' 4
    EXPECT_EQ(s.Rows[3].Day, EncodeDayNumber(2023, 2, 1));   // 02/01/2023
    EXPECT_EQ(s.Rows[27].Price, 26.25);                      // 26 1/4
}

TEST(QifReader, TheDayFirstTwinReadsTheSame)
{
    // The twins hold the same records with their dates written in opposite orders. Equal days show
    // that both were read rightly, and Layout tells which order was chosen for each.
    const TStatement month = Read("every_action.qif");
    const TStatement day = Read("every_action_day_first.qif");
    EXPECT_EQ(month.Layout, "QIF (month first)");
    EXPECT_EQ(day.Layout, "QIF (day first)");
    ASSERT_EQ(month.Rows.size(), day.Rows.size());
    for (std::size_t i = 0; i < month.Rows.size(); ++i) {
        EXPECT_EQ(month.Rows[i].Day, day.Rows[i].Day) << month.Rows[i].Source;
        EXPECT_EQ(month.Rows[i].Kind, day.Rows[i].Kind) << month.Rows[i].Source;
    }
}

TEST(QifReader, DateForms)
{
    struct TCase {
        const char* Date;
        TDateOrder Order;
        TCivilDate Expected;  // year 0: no date
    };
    // Under Detect, 06/04/2018 fits both orders and is taken as month first, while 25/07/1993
    // can't have a month 25 and is read day first. An apostrophe puts a short year in the 2000s
    // ('38 is 2038, ' 4 is 2004); after a slash, 89 is 1989 but 00 is 2000. A forced order is kept
    // even when it fails: 13/04/2018 as month first is no date.
    const TCase cases[] = {
        {"6/ 4'18", TDateOrder::Detect, {2018, 6, 4}},
        {"1/ 5' 4", TDateOrder::Detect, {2004, 1, 5}},
        {"06/04/2018", TDateOrder::Detect, {2018, 6, 4}},
        {"2/14'2020", TDateOrder::Detect, {2020, 2, 14}},
        {"1/ 1/89", TDateOrder::Detect, {1989, 1, 1}},
        {"12/31/00", TDateOrder::Detect, {2000, 12, 31}},
        {" 1/18'38", TDateOrder::Detect, {2038, 1, 18}},
        {"25/07/1993", TDateOrder::Detect, {1993, 7, 25}},
        {"25.07.1993", TDateOrder::Detect, {1993, 7, 25}},
        {"06/04/2018", TDateOrder::DayFirst, {2018, 4, 6}},
        {"13/04/2018", TDateOrder::MonthFirst, {0, 0, 0}},
        {"June 4", TDateOrder::Detect, {0, 0, 0}},
    };
    for (const TCase& c : cases) {
        // Each date gets a file with a single record, so no other date can influence the order
        // that is found.
        const TStatement s = ReadText(std::string("!Type:Invst\nD") + c.Date + "\nNBuy\nYX\nI1\nT1\n^\n", c.Order);
        ASSERT_EQ(s.Rows.size(), 1u) << c.Date;
        if (c.Expected.Year == 0) {
            EXPECT_EQ(s.Rows[0].Kind, TRowKind::NotImportable) << c.Date;
            EXPECT_NE(s.Rows[0].Reason.find("is not a date"), std::string::npos) << s.Rows[0].Reason;
        } else {
            EXPECT_EQ(s.Rows[0].Day, EncodeDayNumber(c.Expected)) << c.Date;
        }
    }
}

TEST(QifReader, TheOrderIsDecidedOnceForTheWholeFile)
{
    // The second date shows the file is day first: the first one is read so too.
    const std::string text = "!Type:Invst\nD03/04/2020\nNBuy\nYX\nI1\nT1\n^\nD25/04/2020\nNBuy\nYX\nI1\nT2\n^\n";
    // On its own 03/04/2020 would be 4 March. The 25 can't be a month, so the whole file turns day
    // first and the date becomes 3 April.
    const TStatement s = ReadText(text);
    EXPECT_EQ(s.Rows[0].Day, EncodeDayNumber(2020, 4, 3));
    // A forced order overrules that evidence: the first date is 4 March again, and the second, now
    // with month 25, is no date.
    const TStatement forced = ReadText(text, TDateOrder::MonthFirst);
    EXPECT_EQ(forced.Rows[0].Day, EncodeDayNumber(2020, 3, 4));
    EXPECT_EQ(forced.Rows[1].Kind, TRowKind::NotImportable);
}

TEST(QifReader, TheBankRegistersDatesTellTheOrderToo)
{
    // The bank record gives no row, so row 0 is the purchase, yet its 25/04 still makes the file
    // day first.
    const std::string text = "!Type:Bank\nD25/04/2020\nT-5.00\n^\n!Type:Invst\nD03/04/2020\nNBuy\nYX\nI1\nT1\n^\n";
    EXPECT_EQ(ReadText(text).Rows.at(0).Day, EncodeDayNumber(2020, 4, 3));
    // An account's description is no date.
    const std::string described = "!Account\nNBrokerage\nD31 shares\n^\n!Type:Invst\nD03/04/2020\nNBuy\nYX\nI1\nT1\n^\n";
    // The D line of an account starts with 31, which would also rule out month first if it were
    // taken for a date. The purchase staying at 4 March shows that it isn't.
    EXPECT_EQ(ReadText(described).Rows.at(0).Day, EncodeDayNumber(2020, 3, 4));
}

TEST(QifReader, WhatOtherProgramsWrite)
{
    const std::string text =
        "### written by another program\r\n"
        "!Type:Cat\r\nNFood\r\nE\r\n^\r\n"
        "!Type:Bank\r\nD1/1/20\r\nT-5.00\r\n^\r\n"
        "!Type:Invst\r\n"
        "D3/ 2/91\r\nNBuyX    \r\nYLantern Money Res\r\nI1         \r\nQ2,345.670 \r\nT2,345.67\r\n^^\r\n"
        "T12,345.60\r\nL[Savings]\r\n$12,345.60\r\nNBuyX\r\nD08/14/96\r\nYLe Fonds\r\nI201.50\r\nQ50\r\n"
        "O2,270.60\r\n^\r\n"
        "D3/15'2021\r\nNBuy\r\nYSHTDX\r\nI20\r\n$120.00\r\n^\r\n"
        "D4/05/06\r\nNBuyX\r\nYOther Fund\r\nI1 15/16\r\nT40.00\r\n"
        "!Type:Prices\r\n\"OTHRX\",,\"02/06/22\"\r\n^\r\n"
        "!Type:Memorized\r\nKI\r\nT5.00\r\n^\r\n";
    const TStatement s = ReadText(text);
    // Four investment records and one price line. The category, bank and memorized sections give
    // no rows, and the line before the first header does no harm.
    ASSERT_EQ(s.Rows.size(), 5u);
    EXPECT_EQ(s.Rows[0].Action, "BuyX");
    // The comma groups thousands and the padding after values is dropped, here and in the share
    // count below.
    EXPECT_EQ(s.Rows[0].Amount, 2345.67);
    EXPECT_EQ(s.Rows[0].BrokerShares, 2345.67);
    EXPECT_EQ(s.Rows[0].Security, "Lantern Money Res");
    EXPECT_EQ(s.Rows[1].Day, EncodeDayNumber(1996, 8, 14));  // fields in any order
    EXPECT_EQ(s.Rows[1].Amount, 12345.6);
    EXPECT_EQ(s.Rows[2].Amount, 120);                       // the amount only in $
    // 1 15/16 is 1 + 0.9375. The next !Type header ends this record in place of the missing ^.
    EXPECT_EQ(s.Rows[3].Price, 1.9375);                     // the last record before the prices, without ^
    EXPECT_EQ(s.Rows[4].Kind, TRowKind::NotImportable);
    // The price between the two commas is empty; the line is kept as a row so that the user can be
    // told why.
    EXPECT_EQ(s.Rows[4].Reason, "a price line with no price");
}

TEST(QifReader, AFileWithoutSectionsIsNoQif)
{
    // Plain text must come back as an error naming the file and the line, not as a statement with
    // no rows.
    const TReadResult read = ReadQif("hello\nworld\n", "notes.txt", TDateOrder::Detect);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error, "notes.txt, line 1: no !Type header, not a QIF file");
}

} // namespace
} // namespace sharetide::import
