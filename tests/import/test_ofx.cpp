/*
 * Feeds OFX investment statements to the reader and checks the rows, positions and securities that
 * come out. Two fixtures hold the same statement in SGML and XML form; the other tests write a few
 * records inline, wrap them with Sgml and mostly read them with ReadText. A record with a bad
 * field becomes a row that carries a reason, while a text whose structure cannot be read fails as
 * a whole with an error that names the file.
 */
#include "importtest.h"

#include "import/ofx.h"
#include "model/daynumber.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sharetide::import {
namespace {

using namespace testing;

// For texts that are expected to read. The test of unreadable input also calls ReadOfx itself,
// because it needs the TReadResult and its Error.
TStatement ReadText(const std::string& text)
{
    return StatementOf(ReadOfx(text, "test.ofx"));
}

// One transaction list around the records, in the SGML form.
std::string Sgml(const std::string& records, const std::string& tail = {})
{
    // DTASOF here is the date a position falls back on when it gives none. The tail goes after the
    // transaction list but inside INVSTMTRS, where a position list belongs. The text must end with
    // the closing OFX tag, which a later test cuts off to add a security list.
    return "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS>"
           "<DTASOF>20231229<INVTRANLIST>"
           + records + "</INVTRANLIST>" + tail + "</INVSTMTRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>";
}

TEST(OfxReader, TheRecordKindsOfTheFixture)
{
    struct TExpected {
        std::size_t Source;
        TRowKind Kind;
        bool Reinvested;
        TPairRole Pair;
        TCivilDate Date;
        double Amount, Price;
        // Empty where the record gives no shares, which the test keeps apart from a count of 0.
        std::optional<double> Shares;
        const char* Action;
    };
    // Rows are not sorted by day: source 10 is of 15 December, source 11 of 1 November. A buy gets
    // the Purchase role whether or not a distribution matches it, and INCOME DIV or CGLONG gets
    // Distribution; a REINVEST holds both halves in one record and needs no partner.
    const TExpected expected[] = {
        {1, TRowKind::Buy, false, TPairRole::Purchase, {2023, 1, 6}, 1000, 25, 40, "BUYMF"},
        {2, TRowKind::Buy, false, TPairRole::Purchase, {2023, 1, 13}, 1000, 25.3, 39.5257, "BUYMF"},
        {3, TRowKind::Buy, false, TPairRole::Purchase, {2023, 1, 20}, 510, 25.5, 20, "BUYMF"},
        {4, TRowKind::Sell, false, TPairRole::None, {2023, 2, 1}, 261.23, 26.1234, 10, "SELLMF"},
        {5, TRowKind::Dividend, true, TPairRole::None, {2023, 3, 31}, 65, 26, 2.5, "REINVEST DIV"},
        {6, TRowKind::LongTermCG, true, TPairRole::None, {2023, 6, 30}, 30, 25, 1.2, "REINVEST CGLONG"},
        {7, TRowKind::ShortTermCG, true, TPairRole::None, {2023, 6, 30}, 10, 25, 0.4, "REINVEST CGSHORT"},
        {8, TRowKind::Dividend, false, TPairRole::Distribution, {2023, 9, 29}, 48.3, 0, {}, "INCOME DIV"},
        {9, TRowKind::Buy, false, TPairRole::Purchase, {2023, 10, 3}, 48.3, 25.9383, 1.8621, "BUYMF"},
        {10, TRowKind::LongTermCG, false, TPairRole::Distribution, {2023, 12, 15}, 12.34, 0, {}, "INCOME CGLONG"},
        {11, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 1}, 0, 0, {}, "TRANSFER"},
        {12, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 2}, 0, 0, {}, "SPLIT"},
        {13, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 3}, 5, 0, {}, "RETOFCAP"},
        {14, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 4}, 1.11, 0, {}, "INCOME INTEREST"},
        {15, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 5}, 2.22, 0, {}, "INVEXPENSE"},
        {16, TRowKind::NotImportable, false, TPairRole::None, {2023, 11, 6}, 100, 0, {}, "INVBANKTRAN"},
        {17, TRowKind::Buy, false, TPairRole::Purchase, {2023, 5, 5}, 500, 50, 10, "BUYSTOCK"},
        {18, TRowKind::Dividend, false, TPairRole::Distribution, {2023, 6, 30}, 7, 0, {}, "INCOME DIV"},
        {19, TRowKind::Mark, false, TPairRole::None, {2023, 12, 29}, 0, 26.5, {}, "POSMF"},
        {20, TRowKind::Mark, false, TPairRole::None, {2023, 12, 29}, 0, 51, {}, "POSSTOCK"},
        // The security list's price of the day the position gives: listed once more, as said already.
        {21, TRowKind::Ignored, false, TPairRole::None, {2023, 12, 29}, 0, 26.5, {}, "MFINFO"},
    };
    const TStatement s = Read("statement_sgml.ofx");
    EXPECT_EQ(s.Layout, "OFX 1.x (SGML)");
    ASSERT_EQ(s.Rows.size(), std::size(expected));
    for (std::size_t i = 0; i < s.Rows.size(); ++i) {
        const TStatementRow& r = s.Rows[i];
        const TExpected& e = expected[i];
        EXPECT_EQ(r.Source, e.Source) << i;
        EXPECT_EQ(r.Kind, e.Kind) << e.Source;
        EXPECT_EQ(r.Reinvested, e.Reinvested) << e.Source;
        EXPECT_EQ(r.Pair, e.Pair) << e.Source;
        EXPECT_EQ(r.Day, EncodeDayNumber(e.Date)) << e.Source;
        EXPECT_NEAR(r.Amount, e.Amount, 1e-9) << e.Source;
        EXPECT_NEAR(r.Price, e.Price, 1e-9) << e.Source;
        // Presence is compared first, so a row that lost its shares fails here; the value is read
        // only when both sides have one.
        EXPECT_EQ(r.BrokerShares.has_value(), e.Shares.has_value()) << e.Source;
        if (r.BrokerShares && e.Shares) {
            EXPECT_NEAR(*r.BrokerShares, *e.Shares, 1e-9) << e.Source;
        }
        EXPECT_EQ(r.Action, e.Action) << e.Source;
    }
    EXPECT_EQ(s.Rows[15].Security, "");  // the bank transaction names no security
    // The security list's price repeats the position's: one marker.
    ASSERT_EQ(s.Positions.size(), 2u);
    // The sum of the mutual fund movements above: 40 + 39.5257 + 20 - 10 + 2.5 + 1.2 + 0.4 +
    // 1.8621 = 95.4878. The 10 shares of the BUYSTOCK are not part of it.
    EXPECT_NEAR(s.Positions[0].Shares, 95.4878, 1e-9);
}

TEST(OfxReader, TheXmlTwinReadsTheSame)
{
    const TStatement sgml = Read("statement_sgml.ofx");
    const TStatement xml = Read("statement_xml.ofx");
    EXPECT_EQ(xml.Layout, "OFX 2.x (XML)");
    ASSERT_EQ(sgml.Rows.size(), xml.Rows.size());
    for (std::size_t i = 0; i < sgml.Rows.size(); ++i) {
        const TStatementRow& a = sgml.Rows[i];
        const TStatementRow& b = xml.Rows[i];
        // Amounts, prices and shares are compared with no tolerance: both forms must parse to the
        // same doubles. One check covers all these fields, so a failure names the row and not the
        // field.
        EXPECT_TRUE(a.Source == b.Source && a.Kind == b.Kind && a.Reinvested == b.Reinvested && a.Pair == b.Pair
                    && a.Day == b.Day && a.Amount == b.Amount && a.Price == b.Price
                    && a.BrokerShares == b.BrokerShares && a.Security == b.Security && a.Action == b.Action
                    && a.Reason == b.Reason)
            << "row " << a.Source;
    }
    ASSERT_EQ(sgml.Securities.size(), xml.Securities.size());
    for (std::size_t i = 0; i < sgml.Securities.size(); ++i) {
        EXPECT_EQ(sgml.Securities[i].Name, xml.Securities[i].Name);
        EXPECT_EQ(sgml.Securities[i].Ticker, xml.Securities[i].Ticker);
    }
    // Windows Western bytes and an escaped ampersand, both as UTF-8.
    EXPECT_EQ(sgml.Securities[0].Name, "Fonds \xC3\x89lan Growth & Income");
}

// Run under far-east and far-west zones too (see CMakeLists): the day is
// the text's, never a moment moved into the local zone.
TEST(OfxReader, TheTradeDayIgnoresTimeAndZone)
{
    const char* zone = std::getenv("TZ");
    // The first two would swap days if moved to UTC: 23:30 on the 15th at -5 is 04:30 on the 16th,
    // and 00:30 on the 16th at +14 is 10:30 on the 15th. The third has no time at all.
    const std::string records =
        "<INCOME><INVTRAN><FITID>1<DTTRADE>20231215233000[-5:EST]</INVTRAN><SECID><UNIQUEID>X</SECID>"
        "<INCOMETYPE>DIV<TOTAL>1.00</INCOME>"
        "<INCOME><INVTRAN><FITID>2<DTTRADE>20231216003000.000[+14:LINT]</INVTRAN><SECID><UNIQUEID>X</SECID>"
        "<INCOMETYPE>DIV<TOTAL>1.00</INCOME>"
        "<INCOME><INVTRAN><FITID>3<DTTRADE>20231217</INVTRAN><SECID><UNIQUEID>X</SECID>"
        "<INCOMETYPE>DIV<TOTAL>1.00</INCOME>";
    const TStatement s = ReadText(Sgml(records));
    ASSERT_EQ(s.Rows.size(), 3u);
    EXPECT_EQ(s.Rows[0].Day, EncodeDayNumber(2023, 12, 15)) << (zone ? zone : "no TZ");
    EXPECT_EQ(s.Rows[1].Day, EncodeDayNumber(2023, 12, 16)) << (zone ? zone : "no TZ");
    EXPECT_EQ(s.Rows[2].Day, EncodeDayNumber(2023, 12, 17));
    const TStatement fixture = Read("statement_sgml.ofx");
    EXPECT_EQ(fixture.Rows[9].Day, EncodeDayNumber(2023, 12, 15)) << (zone ? zone : "no TZ");
}

TEST(OfxReader, ToleratesWhatInstitutionsSend)
{
    // TOTAL is negative because a buy takes money out of the account; the row's Amount is expected
    // as a positive 25.
    const std::string buy =
        "<BUYMF><INVBUY><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID><UNIQUEID>X</SECID>"
        "<UNITS>10<UNITPRICE>2.5<TOTAL>-25.00</INVBUY><BUYTYPE>BUY</BUYMF>";
    struct TCase {
        const char* Name;
        std::string Text;
        double Amount, Price, Shares;
    };
    // Apart from the extra digits in one case, the texts all describe one trade, 10 shares at 2.5
    // for 25, so a failure points at the spelling the case is named for. The last gives a price of
    // 0, and 2.5 has to come from 25 / 10.
    const TCase cases[] = {
        {"leaf tags left open", Sgml(buy), 25, 2.5, 10},
        {"every leaf closed",
         Sgml("<BUYMF><INVBUY><INVTRAN><FITID>1</FITID><DTTRADE>20230106</DTTRADE></INVTRAN><SECID><UNIQUEID>X"
              "</UNIQUEID></SECID><UNITS>10</UNITS><UNITPRICE>2.5</UNITPRICE><TOTAL>-25.00</TOTAL></INVBUY>"
              "</BUYMF>"),
         25, 2.5, 10},
        {"zero-padded signed numbers",
         Sgml("<BUYSTOCK><INVBUY><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID><UNIQUEID>X</SECID>"
              "<UNITS>+00000000010.0000<UNITPRICE>000000002.5000<TOTAL>-00000000025.0000</INVBUY></BUYSTOCK>"),
         25, 2.5, 10},
        {"anonymised signs", Sgml("<BUYMF><INVBUY><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID><UNIQUEID>X"
                                  "</SECID><UNITS>-10<UNITPRICE>-2.5<TOTAL>25.00</INVBUY></BUYMF>"),
         25, 2.5, 10},
        {"many decimals", Sgml("<BUYMF><INVBUY><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID><UNIQUEID>X"
                               "</SECID><UNITS>10.000000000000001<UNITPRICE>2.50000000000000001<TOTAL>"
                               "-25.004999999999999</INVBUY></BUYMF>"),
         25.004999999999999, 2.5, 10.000000000000001},
        {"a stray closing tag and vendor tags",
         Sgml("<INTU.BID>1234</SEVERITY>" + buy + "</INTU.USERID>"), 25, 2.5, 10},
        {"CR CR LF line ends", [&] {
             std::string t = Sgml(buy);
             std::string out;
             // The break goes after each closing bracket, so it also falls between a leaf tag and
             // its value: UNITS is followed by CR CR LF and then 10, and the value must come out
             // without the break.
             for (const char c : t)
                 out += c == '>' ? std::string(">\r\r\n") : std::string(1, c);
             return out;
         }(),
         25, 2.5, 10},
        {"a unit price of 0 on a reinvestment",
         Sgml("<REINVEST><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID><UNIQUEID>X</SECID>"
              "<INCOMETYPE>DIV<TOTAL>-25.00<UNITS>10<UNITPRICE>0</REINVEST>"),
         25, 2.5, 10},
    };
    for (const TCase& c : cases) {
        const TStatement s = ReadText(c.Text);
        ASSERT_EQ(s.Rows.size(), 1u) << c.Name;
        EXPECT_NE(s.Rows[0].Kind, TRowKind::NotImportable) << c.Name << ": " << s.Rows[0].Reason;
        // Tight enough to show that the amount is not rounded to cents: 25.004999999999999 read as
        // 25.00 would be off by about 0.005.
        EXPECT_NEAR(s.Rows[0].Amount, c.Amount, 1e-12) << c.Name;
        EXPECT_NEAR(s.Rows[0].Price, c.Price, 1e-12) << c.Name;
        // A missing share count turns into 0 and fails against the expected 10, with no read from
        // an empty optional.
        EXPECT_NEAR(s.Rows[0].BrokerShares.value_or(0), c.Shares, 1e-12) << c.Name;
        EXPECT_EQ(s.Rows[0].Security, "X") << c.Name;
    }
}

TEST(OfxReader, PricesMakeMarkersOnlyWithAPriceAndADate)
{
    const std::string positions =
        "<INVPOSLIST>"
        "<POSMF><INVPOS><SECID><UNIQUEID>A</SECID><UNITS>5<UNITPRICE>10<DTPRICEASOF>20231229</INVPOS></POSMF>"
        "<POSMF><INVPOS><SECID><UNIQUEID>B</SECID><UNITS>5<UNITPRICE>0.0<DTPRICEASOF>20231229</INVPOS></POSMF>"
        "<POSMF><INVPOS><SECID><UNIQUEID>C</SECID><UNITS>5<UNITPRICE>3</INVPOS></POSMF>"
        "</INVPOSLIST>";
    const std::string text = Sgml("", positions);
    const std::string withList =
        text.substr(0, text.size() - 6)
        + "<SECLISTMSGSRSV1><SECLIST>"
          "<MFINFO><SECINFO><SECID><UNIQUEID>A</SECID><SECNAME>A fund<TICKER>AAA<UNITPRICE>10<DTASOF>20231229"
          "</SECINFO></MFINFO>"
          "<MFINFO><SECINFO><SECID><UNIQUEID>B</SECID><SECNAME>B fund<UNITPRICE>7</SECINFO></MFINFO>"
          "<MFINFO><SECINFO><SECID><UNIQUEID>C</SECID><SECNAME>C fund<UNITPRICE>4<DTASOF>20231228</SECINFO>"
          "</MFINFO></SECLIST></SECLISTMSGSRSV1></OFX>";
    const TStatement s = ReadText(withList);
    // Every position is listed; the ones that give no price on a date, and
    // the security list's repeat of one, are passed over with the reason.
    struct TExpected {
        const char* Security;
        const char* Action;
        TRowKind Kind;
        double Price;
        const char* Reason;
    };
    // Six records give five rows: the list's price of 7 for B has no date and leaves no row. C's
    // marker comes from the list, whose price of 4 has the date its position lacks. The repeat for
    // A names record 1, the first position.
    const TExpected expected[] = {
        {"A", "POSMF", TRowKind::Mark, 10, ""},
        {"B", "POSMF", TRowKind::Ignored, 0, "no price"},
        {"C", "POSMF", TRowKind::Ignored, 0, "a price without a date"},
        {"A", "MFINFO", TRowKind::Ignored, 10, "the same price as record 1"},
        {"C", "MFINFO", TRowKind::Mark, 4, ""},
    };
    ASSERT_EQ(s.Rows.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Rows[i].Security, expected[i].Security);
        EXPECT_EQ(s.Rows[i].Action, expected[i].Action);
        EXPECT_EQ(s.Rows[i].Kind, expected[i].Kind);
        if (expected[i].Kind == TRowKind::Mark) {
            EXPECT_EQ(s.Rows[i].Price, expected[i].Price);
        }
        EXPECT_EQ(s.Rows[i].Reason, expected[i].Reason);
    }
    // Positions are kept apart from markers: B and C still count here though their rows are
    // ignored.
    EXPECT_EQ(s.Positions.size(), 3u);
    EXPECT_EQ(s.Positions[2].Day, EncodeDayNumber(2023, 12, 29));  // the statement's own date
}

TEST(OfxReader, EmptyLeavesLeftOpenDoNotNestWithoutEnd)
{
    // In the SGML form a leaf may lack its closing tag, so each MEMO has to end where the next tag
    // opens. Nested instead, they would put the INCOME 100,000 levels deep.
    std::string memos;
    for (int i = 0; i < 100000; ++i)
        memos += "<MEMO>";
    const TStatement s = ReadText(Sgml(memos + "<INCOME><INVTRAN><FITID>1<DTTRADE>20231215</INVTRAN><SECID><UNIQUEID>X"
                                       "</SECID><INCOMETYPE>DIV<TOTAL>1.00</INCOME>"));
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].Kind, TRowKind::Dividend);
}

TEST(OfxReader, UnreadableInputNamesTheFileAndWhere)
{
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Expected;
    };
    const TCase cases[] = {
        {"no OFX element", "OFXHEADER:100\n\n<BANK>", "test.ofx: no <OFX> element"},
        {"a tag cut off", "OFXHEADER:100\n\n<OFX>\n<INVSTMTRS\n", "test.ofx, line 4: a tag is not closed"},
    };
    for (const TCase& c : cases) {
        const TReadResult read = ReadOfx(c.Text, "test.ofx");
        ASSERT_FALSE(read.Ok()) << c.Name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may go on after it.
        EXPECT_EQ(read.Error.rfind(c.Expected, 0), 0u) << c.Name << ": " << read.Error;
    }
    // A bad number keeps its row, not importable and saying which field.
    const TStatement s = ReadText(Sgml("<SELLMF><INVSELL><INVTRAN><FITID>1<DTTRADE>20230106</INVTRAN><SECID>"
                                       "<UNIQUEID>X</SECID><UNITS>ten<UNITPRICE>1<TOTAL>10</INVSELL></SELLMF>"
                                       "<SELLMF><INVSELL><INVTRAN><FITID>2<DTTRADE>2023-01-06</INVTRAN><SECID>"
                                       "<UNIQUEID>X</SECID><UNITS>1<UNITPRICE>1<TOTAL>1</INVSELL></SELLMF>"));
    // Both records stay as rows: a bad field does not fail the statement or drop the record after
    // it.
    ASSERT_EQ(s.Rows.size(), 2u);
    EXPECT_EQ(s.Rows[0].Kind, TRowKind::NotImportable);
    EXPECT_EQ(s.Rows[0].Reason, "SELLMF: UNITS \"ten\" is not a number");
    EXPECT_EQ(s.Rows[1].Reason, "SELLMF: DTTRADE \"2023-01-06\" is not a date");
}

} // namespace
} // namespace sharetide::import
