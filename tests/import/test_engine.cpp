/*
 * Takes the import through its steps: recognising the format, picking the security, sorting rows
 * into buckets, pairing distributions with purchases, and changing the fund. Plan or PlanImport
 * compares a statement with a fund and puts each row in a bucket such as add, present, conflict or
 * merged; WithChosenRows then sets what is added and replaced, and only ApplyImport changes the
 * fund. A plan names fund records by position, so it belongs to the fund it was made from. Several
 * tests plan again after applying, because importing the same statement twice must add nothing.
 * Most statements and funds are built inline, and the last tests read fixture files against a
 * hand-typed fund.
 */
#include "importtest.h"
#include "scratchfolder.h"

#include "model/fundio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sharetide::import {
namespace {

// The other options keep their defaults, so a test that uses this differs from a plain import only
// in the security asked for.
TImportOptions WithSymbol(const std::string& symbol)
{
    TImportOptions options;
    options.Symbol = symbol;
    return options;
}


using namespace testing;

// DetectFormat is given bytes and no file name, so an extension cannot sway it.
TEST(ImportFormat, RecognisedByContent)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::optional<TFormat> Expected;
    };
    // Leading blanks, a byte-order mark, comment lines and the case of a tag do not hide a format.
    // The binary case gives its length of 6, as the string would otherwise end at the first zero
    // byte.
    const TCase cases[] = {
        {"SGML header", "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>", TFormat::Ofx},
        {"XML declaration", "<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?><OFX></OFX>", TFormat::Ofx},
        {"bare OFX element", "\n  <ofx><signonmsgsrsv1>", TFormat::Ofx},
        {"QIF after comments", "### exported\n!Type:Invst\nD1/1/20\n", TFormat::Qif},
        {"QIF account list", "\xEF\xBB\xBF!Account\nNBrokerage\n^\n", TFormat::Qif},
        {"CSV header", "Date,Action,Symbol\n", TFormat::Csv},
        {"empty", "  \r\n", std::nullopt},
        {"binary", std::string("PK\x03\x04\0\0", 6), std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DetectFormat(c.Bytes), c.Expected) << c.Name;
}

TEST(ImportFormat, AStatementOfAnotherFormatSaysWhatWasTried)
{
    TReadOptions asOfx;
    asOfx.Format = TFormat::Ofx;
    // The text is plainly QIF, but a format that is set is the only one tried, so the read fails
    // instead of switching to another reader.
    const TReadResult wrong = ReadStatement("!Type:Invst\nD1/1/20\nNBuy\n^\n", "s.qif", asOfx);
    ASSERT_FALSE(wrong.Ok());
    EXPECT_NE(wrong.Error.find("s.qif"), std::string::npos) << wrong.Error;
    EXPECT_NE(wrong.Error.find("tried OFX"), std::string::npos) << wrong.Error;

    TReadOptions asCsv;
    asCsv.Format = TFormat::Csv;
    const TReadResult notCsv = ReadStatement("OFXHEADER:100\n\n<OFX></OFX>\n", "s.ofx", asCsv);
    ASSERT_FALSE(notCsv.Ok());
    EXPECT_NE(notCsv.Error.find("(tried CSV)"), std::string::npos) << notCsv.Error;

    // Without the length the string would be empty, for its first byte is zero. No format is set
    // here, so the message has to list each reader that was tried.
    const TReadResult unknown = ReadStatement(std::string("\0\1\2", 3), "s.bin", {});
    ASSERT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.Error.find("tried OFX/QFX, QIF, CSV"), std::string::npos) << unknown.Error;
}

TEST(ImportSecurity, ChosenByTickerThenCusipThenName)
{
    // The last argument is the security key, which ties a row to an entry of Securities below.
    // Three amounts make the rows easy to tell apart.
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 6), 100, 10, false, TPairRole::None, "K1"),
                       Row(2, TRowKind::Buy, D(2023, 1, 6), 200, 10, false, TPairRole::None, "K2"),
                       Row(3, TRowKind::Buy, D(2023, 1, 6), 300, 10, false, TPairRole::None, "K3")});
    // K2 has no ticker and can be found only by its number or name. K3 has the same text as ticker
    // and number, which must count as one security and not as two hits.
    s.Securities = {{"K1", "AAAAX", "111", "First Fund"},
                    {"K2", "", "222", "Second Fund"},
                    {"K3", "333", "333", "A Long Fund Name Over Fifteen Letters"}};
    struct TCase {
        const char* Wanted;
        std::size_t Added;  // the source of the one row added
    };
    // The lower-case "aaaax" finds AAAAX. The last name is longer than a fund's symbol can hold,
    // and must still work when it is asked for directly.
    const TCase cases[] = {{"aaaax", 1}, {"222", 2}, {"Second Fund", 2}, {"333", 3},
                           {"A Long Fund Name Over Fifteen Letters", 3}};
    for (const TCase& c : cases) {
        const TImportPlan plan = Plan(s, TFund(), c.Wanted);
        // One row added and two ignored: rows of the other securities stay in the plan, so the
        // counts still cover the whole statement.
        EXPECT_EQ(plan.Counts.Of(TBucket::Add), 1u) << c.Wanted;
        EXPECT_EQ(plan.Counts.Of(TBucket::Ignored), 2u) << c.Wanted;
        EXPECT_EQ(Buckets(plan).at(c.Added), "add") << c.Wanted;
    }
}

TEST(ImportSecurity, ANameCutToTheFundsSymbolStillPicks)
{
    // The two names share "Lantern G" and part after it, so the cut symbol still fits only one of
    // them.
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 6), 100, 10, false, TPairRole::None, "Lantern Growth & Income"),
                       Row(2, TRowKind::Buy, D(2023, 1, 6), 200, 10, false, TPairRole::None, "Lantern Govt Reserves")});
    s.Securities = {{"Lantern Growth & Income", "", "", "Lantern Growth & Income"},
                    {"Lantern Govt Reserves", "", "", "Lantern Govt Reserves"}};
    TFund fund;
    fund.Info.Symbol.SetText("Lantern Govt Reserves");  // kept as "Lantern Govt Re"
    // The options are empty, so the symbol comes from the fund. Its fifteen characters, "Lantern
    // Govt Re", are the beginning of the second name alone.
    const TPlanResult planned = PlanImport(s, fund, {});
    ASSERT_TRUE(planned.Ok()) << planned.Error;
    EXPECT_EQ(Buckets(*planned.Plan), (std::map<std::size_t, std::string>{{1, "ignored"}, {2, "add"}}));
    // A short word is no prefix of a name.
    EXPECT_FALSE(PlanImport(s, TFund(), WithSymbol("Lantern")).Ok());
}

TEST(ImportSecurity, SeveralAndNoWayToPickListsThem)
{
    // The second row is only a price mark, yet its security counts as a choice, so the statement
    // has two.
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 6), 100, 10, false, TPairRole::None, "K1"),
                       Row(2, TRowKind::Mark, D(2023, 1, 6), 0, 10, false, TPairRole::None, "K2")});
    // K2 has no ticker, so the error lists it by its number: "AAAAX, 222".
    s.Securities = {{"K1", "AAAAX", "111", ""}, {"K2", "", "222", "Second"}};
    // Asking for nothing and asking for a symbol the statement lacks both end in the same list to
    // choose from.
    for (const std::string wanted : {"", "ZZZZX"}) {
        const TPlanResult planned = PlanImport(s, TFund(), WithSymbol(wanted));
        ASSERT_FALSE(planned.Ok()) << wanted;
        EXPECT_NE(planned.Error.find("AAAAX, 222"), std::string::npos) << planned.Error;
    }
    // The fund's own Symbol picks when no symbol is given.
    TFund fund;
    fund.Info.Symbol.SetText("AAAAX");
    TImportOptions none;
    const TPlanResult planned = PlanImport(s, fund, none);
    ASSERT_TRUE(planned.Ok()) << planned.Error;
    EXPECT_EQ(planned.Plan->Counts.Of(TBucket::Add), 1u);
}

// A statement row and a fund record match on type and amount within four days, and each record
// serves one row at most. Whether the match is present or a conflict depends on the price and on
// reinvestment as they are shown.
TEST(ImportMatching, OneToOneByContentNearestDayFirst)
{
    struct TCase {
        const char* Name;
        std::vector<TTransaction> Fund;
        std::vector<TStatementRow> Rows;
        std::vector<std::string> Buckets;  // per row, in order
        std::vector<int> FundRows;         // per row, -1 for none
    };
    const int jan10 = D(2023, 1, 10);
    // Nearness in days goes first: a same-day record that differs wins over an equal one a day
    // off, and makes a conflict. On the same day an equal record goes before a differing one,
    // whichever comes first in the fund. Prices are compared to three decimals: 25.1234 shows as
    // 25.123 and differs from 25.120, while 25.1231 equals 25.123. Price markers match on their
    // own date only.
    const TCase cases[] = {
        {"same day", {Typed(ttBuy, 2023, 1, 10, 100, 10)}, {Row(1, TRowKind::Buy, jan10, 100, 10)}, {"present"},
         {0}},
        {"four days later", {Typed(ttBuy, 2023, 1, 14, 100, 10)}, {Row(1, TRowKind::Buy, jan10, 100, 10)},
         {"present"}, {0}},
        {"five days is another transaction", {Typed(ttBuy, 2023, 1, 15, 100, 10)},
         {Row(1, TRowKind::Buy, jan10, 100, 10)}, {"add"}, {-1}},
        {"another amount", {Typed(ttBuy, 2023, 1, 10, 100.01, 10)}, {Row(1, TRowKind::Buy, jan10, 100, 10)},
         {"add"}, {-1}},
        {"another type", {Typed(ttSell, 2023, 1, 10, 100, 10)}, {Row(1, TRowKind::Buy, jan10, 100, 10)}, {"add"},
         {-1}},
        {"nearest day wins",
         {Typed(ttBuy, 2023, 1, 7, 100, 10), Typed(ttBuy, 2023, 1, 11, 100, 10)},
         {Row(1, TRowKind::Buy, jan10, 100, 10)}, {"present"}, {1}},
        {"a same-day row keeps its record from a row a day off",
         {Typed(ttBuy, 2023, 1, 10, 100, 10)},
         {Row(1, TRowKind::Buy, D(2023, 1, 9), 100, 10), Row(2, TRowKind::Buy, jan10, 100, 10)}, {"add", "present"},
         {-1, 0}},
        {"two equal buys on one day against one record",
         {Typed(ttBuy, 2023, 1, 10, 100, 10)},
         {Row(1, TRowKind::Buy, jan10, 100, 10), Row(2, TRowKind::Buy, jan10, 100, 10)}, {"present", "add"},
         {0, -1}},
        {"two equal buys on one day against two records",
         {Typed(ttBuy, 2023, 1, 10, 100, 10), Typed(ttBuy, 2023, 1, 10, 100, 10)},
         {Row(1, TRowKind::Buy, jan10, 100, 10), Row(2, TRowKind::Buy, jan10, 100, 10)}, {"present", "present"},
         {0, 1}},
        {"amount compared to the cent", {Typed(ttBuy, 2023, 1, 10, 100, 10)},
         {Row(1, TRowKind::Buy, jan10, 100.004999, 10)}, {"present"}, {0}},
        {"price shown to three decimals", {Typed(ttBuy, 2023, 1, 10, 1000, 25.12)},
         {Row(1, TRowKind::Buy, jan10, 1000, 25.1234)}, {"conflict"}, {0}},
        {"price equal as shown", {Typed(ttBuy, 2023, 1, 10, 1000, 25.123)},
         {Row(1, TRowKind::Buy, jan10, 1000, 25.1231)}, {"present"}, {0}},
        {"reinvested in the statement, cash in the fund", {Typed(ttDividend, 2023, 1, 10, 65, 0, false)},
         {Row(1, TRowKind::Dividend, jan10, 65, 26, true)}, {"conflict"}, {0}},
        {"cash in the statement, reinvested in the fund", {Typed(ttDividend, 2023, 1, 10, 65, 26, true)},
         {Row(1, TRowKind::Dividend, jan10, 65, 0, false)}, {"conflict"}, {0}},
        {"a conflict does not keep a present row from its record",
         {Typed(ttBuy, 2023, 1, 10, 1000, 26), Typed(ttBuy, 2023, 1, 10, 1000, 25)},
         {Row(1, TRowKind::Buy, jan10, 1000, 25)}, {"present"}, {1}},
        {"a row that shows the same takes the record before one that differs",
         {Typed(ttBuy, 2023, 1, 10, 1000, 25)},
         {Row(1, TRowKind::Buy, jan10, 1000, 26), Row(2, TRowKind::Buy, jan10, 1000, 25)}, {"add", "present"},
         {-1, 0}},
        {"the same day before a record that shows the same a day off",
         {Typed(ttBuy, 2023, 1, 9, 1000, 25), Typed(ttBuy, 2023, 1, 10, 1000, 26)},
         {Row(1, TRowKind::Buy, jan10, 1000, 25)}, {"conflict"}, {1}},
        {"marker on its date", {Typed(ttNAVMarker, 2023, 1, 10, 0, 26.5)}, {Row(1, TRowKind::Mark, jan10, 0, 26.5)},
         {"present"}, {0}},
        {"marker at another price", {Typed(ttNAVMarker, 2023, 1, 10, 0, 26.4)},
         {Row(1, TRowKind::Mark, jan10, 0, 26.5)}, {"conflict"}, {0}},
        {"marker a day off is another marker", {Typed(ttNAVMarker, 2023, 1, 11, 0, 26.5)},
         {Row(1, TRowKind::Mark, jan10, 0, 26.5)}, {"add"}, {-1}},
    };
    for (const TCase& c : cases) {
        const TImportPlan plan = Plan(Of(c.Rows), FundOf(c.Fund));
        // Asserted because the loop indexes the case's two lists by plan row.
        ASSERT_EQ(plan.Rows.size(), c.Buckets.size()) << c.Name;
        for (std::size_t i = 0; i < plan.Rows.size(); ++i) {
            EXPECT_EQ(BucketText(plan.Rows[i].Bucket), c.Buckets[i]) << c.Name << ", row " << i + 1;
            // A row without a fund record holds no value, which becomes the -1 of the table.
            // Positions count from 0.
            EXPECT_EQ(plan.Rows[i].FundRow.value_or(-1), c.FundRows[i]) << c.Name << ", row " << i + 1;
        }
    }
}

// Two identical purchases on 01/14 and one on 01/20, against records of
// 01/17 and 01/23 at other prices (found by the fuzz target). The first
// import adds one 01/14 purchase, the others being conflicts; once it is
// added, the second import finds it present and the conflicts where they
// were, and adds nothing.
TEST(ImportMatching, AConflictStaysWhereItWasOnceItsTwinIsAdded)
{
    // Rows 1 and 3 reach only the record of 01/17, three days on, as 01/23 is nine days away. Row
    // 2 is three days from both. With two records for three rows, one row is left over and must be
    // the one added.
    const TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 14), 25.01, 20.25),
                             Row(2, TRowKind::Buy, D(2023, 1, 20), 25.01, 30.375),
                             Row(3, TRowKind::Buy, D(2023, 1, 14), 25.01, 20.25)});
    TFund fund = FundOf({Typed(ttBuy, 2023, 1, 17, 25.01, 70.875), Typed(ttBuy, 2023, 1, 23, 25.01, 60.75)});
    const TImportPlan first = Plan(s, fund);
    EXPECT_EQ(Buckets(first), (std::map<std::size_t, std::string>{{1, "add"}, {2, "conflict"}, {3, "conflict"}}));
    ASSERT_TRUE(ApplyImport(first, fund).Ok);
    const TImportPlan second = Plan(s, fund);
    // Row 1 now matches the record just added. Row 3 must not turn into a new purchase because its
    // twin has found a place; it keeps its conflict.
    EXPECT_EQ(Buckets(second),
              (std::map<std::size_t, std::string>{{1, "present"}, {2, "conflict"}, {3, "conflict"}}));
    EXPECT_TRUE(second.ToAdd.empty());
}

TEST(ImportMatching, ConflictDetailShowsTheFundsFigures)
{
    const TImportPlan plan = Plan(Of({Row(1, TRowKind::Buy, D(2023, 2, 1), 261.23, 26.1234)}),
                                  FundOf({Typed(ttBuy, 2023, 2, 1, 261.23, 26.12)}));
    // The text gives the fund's figures and not the statement's: 261.23 / 26.12 = 10.001 shares.
    // It counts fund rows from 1, whereas FundRow counts from 0.
    EXPECT_EQ(plan.Rows[0].Detail, "fund row 1, 02/01/23 differs: price 26.120, shares 10.001");
}

// The two halves of a reinvestment are joined when their amounts agree to the cent and their days
// are at most seven apart, in either order. The distribution keeps the bucket of the whole, and
// the purchase becomes merged.
TEST(ImportPairing, DistributionAndPurchaseOfOneAmountWithinAWeek)
{
    struct TCase {
        const char* Name;
        std::vector<TStatementRow> Rows;
        std::vector<std::string> Buckets;
    };
    // A distribution carries no price; the shares bought with it are told by the purchase row.
    const auto dist = [](std::size_t src, int day, double amount) {
        return Row(src, TRowKind::Dividend, day, amount, 0, false, TPairRole::Distribution);
    };
    const auto purchase = [](std::size_t src, int day, double amount) {
        return Row(src, TRowKind::Buy, day, amount, 25, false, TPairRole::Purchase);
    };
    const int apr6 = D(2023, 4, 6);
    // Seven days before still pairs and eight after does not. Of two equal distributions only one
    // gets the single purchase, and the other is added by itself. Of two purchases the one a day
    // away wins over the one five days away, although it comes later in the statement.
    const TCase cases[] = {
        {"four days apart", {dist(1, apr6, 1.84), purchase(2, apr6 + 4, 1.84)}, {"add", "merged"}},
        {"purchase first", {purchase(1, apr6 - 7, 1.84), dist(2, apr6, 1.84)}, {"merged", "add"}},
        {"eight days apart", {dist(1, apr6, 1.84), purchase(2, apr6 + 8, 1.84)}, {"add", "add"}},
        {"a cent apart", {dist(1, apr6, 1.84), purchase(2, apr6, 1.85)}, {"add", "add"}},
        {"each row in one pair", {dist(1, apr6, 5), purchase(2, apr6, 5), dist(3, apr6, 5)},
         {"add", "merged", "add"}},
        {"the nearest purchase", {dist(1, apr6, 5), purchase(2, apr6 + 5, 5), purchase(3, apr6 + 1, 5)},
         {"add", "add", "merged"}},
    };
    for (const TCase& c : cases) {
        const TImportPlan plan = Plan(Of(c.Rows), TFund());
        for (std::size_t i = 0; i < plan.Rows.size(); ++i)
            EXPECT_EQ(BucketText(plan.Rows[i].Bucket), c.Buckets[i]) << c.Name << ", row " << i + 1;
        // A merged row makes no transaction of its own but still counts as read.
        EXPECT_EQ(plan.Counts.Read, c.Rows.size());
    }
}

TEST(ImportPairing, APairIsOneReinvestedTransactionOnThePurchaseDay)
{
    const int day = D(2023, 4, 6);
    const TImportPlan plan =
        Plan(Of({Row(1, TRowKind::LongTermCG, day, 48.3, 0, false, TPairRole::Distribution),
                 Row(2, TRowKind::Buy, day + 4, 48.3, 25.9383, false, TPairRole::Purchase)}),
             TFund());
    ASSERT_EQ(plan.ToAdd.size(), 1u);
    // The joined transaction takes its type from the distribution and its date and price from the
    // purchase, when the shares were bought.
    const TTransaction& t = plan.ToAdd[0];
    EXPECT_EQ(t.TransType, ttLongTermCG);
    EXPECT_EQ(t.Reinvested, 1);
    EXPECT_EQ(t.Date, day + 4);
    // The shares are worked out from amount and price by the fund's own rule, so an imported
    // record equals one typed in with the same figures.
    EXPECT_DOUBLE_EQ(t.NumberShares.ToDouble(), CalcNumberShares(t.DollarAmount, t.SharePrice).ToDouble());
    // Each half points to the other by its index in Rows, counted from 0. The details below number
    // the same rows from 1.
    EXPECT_EQ(plan.Rows[0].Pair, 1u);
    EXPECT_EQ(plan.Rows[1].Pair, 0u);
    EXPECT_EQ(plan.Rows[0].Detail, "paired with row 2");
    EXPECT_EQ(plan.Rows[1].Detail, "paired with row 1");

    // Present as one record the second time.
    const TImportPlan again = Plan(Of({Row(1, TRowKind::LongTermCG, day, 48.3, 0, false, TPairRole::Distribution),
                                       Row(2, TRowKind::Buy, day + 4, 48.3, 25.9383, false, TPairRole::Purchase)}),
                                   FundOf({t}));
    // The purchase stays merged and is not held against the fund by itself. Otherwise it would
    // find no plain purchase there and be added a second time.
    EXPECT_EQ(Buckets(again), (std::map<std::size_t, std::string>{{1, "present"}, {2, "merged"}}));
}

TEST(ImportPairing, AnUnpairedDistributionBesideAPurchaseSaysWhy)
{
    const int day = D(2023, 7, 14);
    // The amounts tell of a dividend only partly reinvested: 82.34 bought and 21.89 in a row that
    // cannot be imported make 104.23. No purchase has the full amount, so there is no pair and the
    // rows are booked apart.
    const TImportPlan plan = Plan(Of({Row(1, TRowKind::Buy, day, 82.34, 107.19, false, TPairRole::Purchase),
                                      Row(2, TRowKind::NotImportable, day, 21.89, 0),
                                      Row(3, TRowKind::Dividend, day, 104.23, 0, false, TPairRole::Distribution)}),
                                  TFund());
    EXPECT_EQ(Buckets(plan),
              (std::map<std::size_t, std::string>{{1, "add"}, {2, "not importable"}, {3, "add"}}));
    EXPECT_EQ(plan.Rows[2].Detail, "not paired: row 1 buys $82.34, not $104.23");
    // Without a partner the dividend is booked as paid in cash, and the purchase stands as a
    // purchase of its own.
    EXPECT_EQ(plan.Rows[2].Record->Reinvested, 0);
}

// Nothing from the statement may vanish between reading and planning, so the bucket counts have to
// add up to the rows read.
TEST(ImportPlan, EveryRowInOneBucketAndTheCountsAddUp)
{
    // Each row after the first fails for one reason: ignored by the reader, not importable,
    // another security, no date, no amount, or no price. The last has both figures, but 1e300 /
    // 1e-300 is beyond what a double can hold, so no share count can be made of it.
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 6), 100, 10, false, TPairRole::None, "A"),
                       Row(2, TRowKind::Ignored, 0, 0, 0), Row(3, TRowKind::NotImportable, 0, 0, 0),
                       Row(4, TRowKind::Buy, D(2023, 1, 6), 100, 10, false, TPairRole::None, "B"),
                       Row(5, TRowKind::Buy, 0, 100, 10, false, TPairRole::None, "A"),
                       Row(6, TRowKind::Buy, D(2023, 1, 6), 0, 10, false, TPairRole::None, "A"),
                       Row(7, TRowKind::Sell, D(2023, 1, 6), 50, 0, false, TPairRole::None, "A"),
                       Row(8, TRowKind::Buy, D(2023, 1, 6), 1e300, 1e-300, false, TPairRole::None, "A")});
    // Set here so that the test can see the reader's reason arrive unchanged as the detail of the
    // planned row.
    s.Rows[1].Reason = "a total line";
    const TImportPlan plan = Plan(s, TFund(), "A");
    EXPECT_EQ(Buckets(plan), (std::map<std::size_t, std::string>{{1, "add"},
                                                                  {2, "ignored"},
                                                                  {3, "not importable"},
                                                                  {4, "ignored"},
                                                                  {5, "not importable"},
                                                                  {6, "not importable"},
                                                                  {7, "not importable"},
                                                                  {8, "not importable"}}));
    // Added up over the whole array, so a bucket introduced later is covered without a change
    // here.
    std::size_t sum = 0;
    for (const std::size_t n : plan.Counts.ByBucket)
        sum += n;
    EXPECT_EQ(plan.Counts.Read, 8u);
    EXPECT_EQ(sum, 8u);
    EXPECT_EQ(plan.Rows[1].Detail, "a total line");
    EXPECT_EQ(plan.Rows[6].Detail, "test without a share price");
}

TEST(ImportPosition, FundSharesAfterTheImportBesideTheStatements)
{
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 6), 1000, 25.3, false, TPairRole::None, "A")});
    // Three positions of which one applies: the later of the two for A. The older one and that of
    // B must not be compared with the fund.
    s.Positions = {{"A", 10, D(2022, 12, 30), {}}, {"A", 99.526, D(2023, 1, 31), {}}, {"B", 5, D(2023, 1, 31), {}}};
    // The fund's 600 at 10 are 60 shares and the row's 1000 at 25.3 are 39.526, together 99.526.
    // The check therefore counts the rows to be added as if they were already in the fund.
    const TImportPlan plan = Plan(s, FundOf({Typed(ttBuy, 2022, 12, 1, 600, 10)}), "A");
    ASSERT_TRUE(plan.Position);
    EXPECT_DOUBLE_EQ(plan.Position->StatementShares, Round48(99.526));
    EXPECT_NEAR(plan.Position->FundShares, 99.526, 1e-9);
    EXPECT_FALSE(plan.Position->Warning);

    s.Positions = {{"A", 98, D(2023, 1, 31), {}}};
    const TImportPlan off = Plan(s, FundOf({Typed(ttBuy, 2022, 12, 1, 600, 10)}), "A");
    EXPECT_TRUE(off.Position->Warning);
    // The difference is the fund's shares less the statement's: 99.526 - 98 = 1.526.
    EXPECT_NEAR(off.Position->Difference, 1.526, 1e-9);
}

TEST(ImportApply, AddsInDateOrderAndRefusesAWholeImportBeyondTheFundsCapacity)
{
    // The rows stand in the statement with the later one first. The plan is made from an empty
    // fund, so both are to be added.
    const TImportPlan plan = Plan(Of({Row(1, TRowKind::Buy, D(2023, 3, 1), 100, 10),
                                      Row(2, TRowKind::Buy, D(2023, 1, 1), 200, 10)}),
                                  TFund());
    TFund fund = FundOf({Typed(ttBuy, 2023, 2, 1, 50, 10)});
    const TApplyResult applied = ApplyImport(plan, fund);
    EXPECT_TRUE(applied.Ok);
    EXPECT_EQ(applied.Added, 2);
    ASSERT_EQ(fund.Count(), 3);
    // By date the fund now holds 200, its own 50 and then 100: the additions are put in around the
    // record already there and not appended.
    EXPECT_EQ(fund.Item(0).DollarAmount.ToDouble(), 200);
    EXPECT_EQ(fund.Item(2).DollarAmount.ToDouble(), 100);

    // Leaves room for exactly one more record while the plan has two to add. Adding the one that
    // fits would leave the user with half a statement.
    TFund full;
    for (int i = 0; i < TFund::kMaxCount - 1; ++i)
        full.AddTransaction(Typed(ttBuy, 2000, 1, 1, 1, 1));
    // Clears the mark left by filling the fund, so that Modified below tells only of the refused
    // import.
    full.MarkSaved();
    const TApplyResult refused = ApplyImport(plan, full);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(full.Count(), TFund::kMaxCount - 1);
    EXPECT_FALSE(full.Modified);
    // Counts are grouped as in every other message.
    EXPECT_EQ(refused.Message,
              "The fund would hold 16,369 transactions, more than the 16,368 a fund can hold: 1 of the 2 rows to "
              "add would fit; nothing was added");
}

// A conflict chosen to replace takes its fund record's place: the fund
// then holds the statement's figures and no longer the fund's, the count
// stays, and a second import finds the row present.
TEST(ImportReplace, AConflictReplacesItsFundRecordAndIsThenPresent)
{
    struct TCase {
        const char* Name;
        std::vector<TTransaction> Fund;
        TStatementRow Row;
        int FundRow;                // the record it conflicts with
        std::vector<TTransaction> After;  // the fund's records, in order
    };
    // Each row keeps the type and amount of its record and lies within four days of it, which
    // makes it a conflict and not a new transaction. The third uses the limit exactly, 01/08
    // against 01/12.
    const TCase cases[] = {
        // 1000 at 26 = 38.462 shares in the fund; the broker's 1000 at 25 =
        // 40 shares, two days earlier.
        {"another day and price", {Typed(ttBuy, 2023, 1, 12, 1000, 26)}, Row(1, TRowKind::Buy, D(2023, 1, 10), 1000, 25),
         0, {Typed(ttBuy, 2023, 1, 10, 1000, 25)}},
        // A cash dividend of 65.00 the broker reinvested at 26: 65 / 26 =
        // 2.5 shares.
        {"reinvested, not cash", {Typed(ttBuy, 2023, 1, 3, 500, 25), Typed(ttDividend, 2023, 3, 31, 65, 0, false)},
         Row(1, TRowKind::Dividend, D(2023, 3, 31), 65, 26, true), 1,
         {Typed(ttBuy, 2023, 1, 3, 500, 25), Typed(ttDividend, 2023, 3, 31, 65, 26, true)}},
        // The 01/12 record goes back to 01/08, before the 01/10 one.
        {"a replacement moves before another record",
         {Typed(ttBuy, 2023, 1, 5, 300, 10), Typed(ttBuy, 2023, 1, 10, 500, 10), Typed(ttBuy, 2023, 1, 12, 1000, 26)},
         Row(1, TRowKind::Buy, D(2023, 1, 8), 1000, 25), 2,
         {Typed(ttBuy, 2023, 1, 5, 300, 10), Typed(ttBuy, 2023, 1, 8, 1000, 25), Typed(ttBuy, 2023, 1, 10, 500, 10)}},
    };
    for (const TCase& c : cases) {
        // Built anew for each case, since ApplyImport changes it. The plan is made from this very
        // fund, so its positions fit.
        TFund fund = FundOf(c.Fund);
        const TStatement statement = Of({c.Row});
        const TImportPlan plan = Plan(statement, fund);
        ASSERT_EQ(BucketText(plan.Rows[0].Bucket), "conflict") << c.Name;
        // Stops before applying if another record was matched, because the replacement would then
        // overwrite the wrong transaction.
        ASSERT_EQ(plan.Rows[0].FundRow, c.FundRow) << c.Name;
        // Conflicts are listed by their index in the plan's rows, the same numbers WithChosenRows
        // takes.
        EXPECT_EQ(ConflictRows(plan), std::vector<std::size_t>{0}) << c.Name;
        // Chosen to add as well as to replace, it only replaces.
        const TImportPlan replacing = WithChosenRows(plan, {0}, false, {0});
        EXPECT_TRUE(replacing.ToAdd.empty()) << c.Name;
        ASSERT_EQ(replacing.ToReplace.size(), 1u) << c.Name;
        const TApplyResult applied = ApplyImport(replacing, fund);
        ASSERT_TRUE(applied.Ok) << c.Name << ": " << applied.Message;
        EXPECT_EQ(applied.Added, 0) << c.Name;
        EXPECT_EQ(applied.Replaced, 1) << c.Name;
        // The ledger shows the record replaced, where it now is.
        ASSERT_GE(applied.First, 0) << c.Name;
        EXPECT_EQ(fund.Item(applied.First), *plan.Rows[0].Record) << c.Name;
        // The whole list is compared in order, which shows both that the old figures are gone and
        // that the record moved to the place of its new date.
        EXPECT_EQ(fund.Transactions(), c.After) << c.Name;
        const TImportPlan second = Plan(statement, fund);
        EXPECT_EQ(BucketText(second.Rows[0].Bucket), "present") << c.Name;
        EXPECT_TRUE(second.ToAdd.empty()) << c.Name;
    }
}

TEST(ImportReplace, ReplacementsAndAdditionsTogetherOnTheFundAsPlanned)
{
    // Two conflicts, one replaced and one added beside its record, and a
    // new row: the replaced record moves from 01/20 to 01/16, the first row
    // touched is the new one of 01/02.
    const TStatement statement = Of({Row(1, TRowKind::Buy, D(2023, 1, 2), 100, 10),
                                     Row(2, TRowKind::Buy, D(2023, 1, 16), 200, 20),
                                     Row(3, TRowKind::Sell, D(2023, 2, 1), 50, 25)});
    // Both conflicts differ in price: 200 at 25 against the statement's 20, and 50 at 20 against
    // its 25. The record of 01/10 matches nothing and must come through untouched.
    TFund fund = FundOf({Typed(ttBuy, 2023, 1, 10, 400, 10), Typed(ttBuy, 2023, 1, 20, 200, 25),
                         Typed(ttSell, 2023, 2, 2, 50, 20)});
    const TImportPlan plan = Plan(statement, fund);
    ASSERT_EQ(Buckets(plan), (std::map<std::size_t, std::string>{{1, "add"}, {2, "conflict"}, {3, "conflict"}}));
    // Rows 0 and 2 are added and row 1 replaces. Row 2 is a conflict that is added all the same,
    // so the fund ends with both sales, of 02/01 and 02/02.
    const TImportPlan chosen = WithChosenRows(plan, {0, 2}, false, {1});
    const TApplyResult applied = ApplyImport(chosen, fund);
    ASSERT_TRUE(applied.Ok) << applied.Message;
    EXPECT_EQ(applied.Added, 2);
    EXPECT_EQ(applied.Replaced, 1);
    EXPECT_EQ(applied.First, 0);
    // Three records and two additions make five, and the replacement adds none. The order is by
    // date, although one record changed its date in the same step.
    EXPECT_EQ(fund.Transactions(),
              (std::vector<TTransaction>{Typed(ttBuy, 2023, 1, 2, 100, 10), Typed(ttBuy, 2023, 1, 10, 400, 10),
                                         Typed(ttBuy, 2023, 1, 16, 200, 20), Typed(ttSell, 2023, 2, 1, 50, 25),
                                         Typed(ttSell, 2023, 2, 2, 50, 20)}));

    // Only a conflict replaces; a plan naming a row the fund lacks changes nothing.
    EXPECT_TRUE(WithChosenRows(plan, {}, false, {0, 7}).ToReplace.empty());
    // A plan keeps positions and not the records themselves, so it can outlive the fund it was
    // made from. Position 9 does not exist in the one-record fund below.
    TImportPlan stale = chosen;
    stale.ToReplace[0].Position = 9;
    TFund small = FundOf({Typed(ttBuy, 2023, 1, 10, 400, 10)});
    const TApplyResult refused = ApplyImport(stale, small);
    EXPECT_FALSE(refused.Ok);
    // The plan's two additions would have fitted, but they must not go in when its replacement
    // cannot be carried out.
    EXPECT_EQ(small.Count(), 1);
}

// A replacement takes the place of a record and needs no room, so it must work in a fund that is
// already full.
TEST(ImportReplace, TheFundsCapacityCountsOnlyTheRowsAdded)
{
    // A full fund whose last record, 1000 at 26, conflicts with the
    // broker's 1000 at 25.
    TFund full;
    // Filled with records of 2000, one short of the limit. The 2023 record then is the last one
    // and stays last when its date changes.
    for (int i = 0; i < TFund::kMaxCount - 1; ++i)
        full.AddTransaction(Typed(ttBuy, 2000, 1, 1, 1, 1));
    full.AddTransaction(Typed(ttBuy, 2023, 1, 12, 1000, 26));
    const TImportPlan plan = Plan(Of({Row(1, TRowKind::Buy, D(2023, 1, 10), 1000, 25),
                                      Row(2, TRowKind::Buy, D(2023, 3, 1), 10, 10)}),
                                  full);
    ASSERT_EQ(Buckets(plan), (std::map<std::size_t, std::string>{{1, "conflict"}, {2, "add"}}));
    full.MarkSaved();
    // One replacement and one addition, with no room left. The import fails as a whole, so the
    // replacement must not have been made either.
    const TApplyResult tooMany = ApplyImport(WithChosenRows(plan, {1}, false, {0}), full);
    EXPECT_FALSE(tooMany.Ok);
    EXPECT_FALSE(full.Modified);
    // The price is still that of 26. The value is compared with one built the same way, so that
    // the rounding in storing a price does not matter.
    EXPECT_EQ(full.Item(TFund::kMaxCount - 1).SharePrice.ToDouble(), Typed(ttBuy, 2023, 1, 12, 1000, 26).SharePrice.ToDouble());
    const TApplyResult replaced = ApplyImport(WithChosenRows(plan, {}, false, {0}), full);
    ASSERT_TRUE(replaced.Ok) << replaced.Message;
    // The same replacement without the addition goes through, and the count stays at the limit.
    EXPECT_EQ(full.Count(), TFund::kMaxCount);
    EXPECT_EQ(full.Item(TFund::kMaxCount - 1), Typed(ttBuy, 2023, 1, 10, 1000, 25));
}

TEST(ImportReplace, ThePositionCheckCountsTheReplacedRecordAsTheRow)
{
    // The fund's 1000 at 26 holds 38.462 shares; the broker's 1000 at 25
    // and its position 40.
    TStatement s = Of({Row(1, TRowKind::Buy, D(2023, 1, 10), 1000, 25, false, TPairRole::None, "A")});
    s.Positions = {{"A", 40, D(2023, 1, 31), {}}};
    const TFund fund = FundOf({Typed(ttBuy, 2023, 1, 12, 1000, 26)});
    // A conflict is not added by itself, so the first check sees only the fund's 38.462 shares
    // against the broker's 40 and warns.
    const TImportPlan plan = Plan(s, fund, "A");
    ASSERT_TRUE(plan.Position);
    EXPECT_TRUE(plan.Position->Warning);
    const TImportPlan replacing = WithChosenRows(plan, {}, false, {0});
    // The check is run again with the chosen lists. It must leave out the replaced record as well
    // as count the new one: 1000 / 25 = 40, and not 78.462.
    const TPositionCheck after = *CheckPosition(plan, fund, replacing.ToAdd, replacing.ToReplace);
    EXPECT_NEAR(after.FundShares, 40, 1e-9);
    EXPECT_FALSE(after.Warning);
}

// The fund typed by hand that overlaps the OFX and QIF fixtures.
TFund OverlappingFund()
{
    // The order matters: details name these records by their place counted from 1, such as row 4
    // for the dividend of 03/31 and row 7 for the price marker. A record put in between changes
    // the texts expected below.
    return FundOf({
        Typed(ttBuy, 2023, 1, 8, 1000, 25),           // two days after the statement's
        Typed(ttBuy, 2023, 1, 20, 510, 25.5),         // the week before it is missing
        Typed(ttSell, 2023, 2, 1, 261.23, 26.12),     // typed with two decimals
        Typed(ttDividend, 2023, 3, 31, 65, 0, false), // the statement reinvests it
        Typed(ttDividend, 2023, 10, 3, 48.30, 25.9383, true),
        Typed(ttLongTermCG, 2023, 12, 15, 12.34, 26, true),  // the statement pays it in cash
        Typed(ttNAVMarker, 2023, 12, 29, 0, 26.40),   // at another price
    });
}

TEST(ImportFixtures, OfxTwinsAgainstTheHandTypedFund)
{
    // The keys are the source numbers of the rows. One table serves both files, which hold the
    // same statement in the SGML and the XML form and so must give the same numbers and buckets.
    const std::map<std::size_t, std::string> expected = {
        {1, "present"}, {2, "add"}, {3, "present"}, {4, "conflict"}, {5, "conflict"},
        {6, "add"}, {7, "add"}, {8, "present"}, {9, "merged"}, {10, "conflict"},
        {11, "not importable"}, {12, "not importable"}, {13, "not importable"}, {14, "not importable"},
        {15, "not importable"}, {16, "not importable"}, {17, "ignored"}, {18, "ignored"},
        {19, "conflict"}, {20, "ignored"}, {21, "ignored"}};
    for (const char* name : {"statement_sgml.ofx", "statement_xml.ofx"}) {
        const TImportPlan plan = Plan(Read(name), OverlappingFund(), "SHTDX");
        EXPECT_EQ(Buckets(plan), expected) << name;
        // The hand-typed fund holds what the statement does not: its
        // shares cannot come out as the broker's.
        ASSERT_TRUE(plan.Position) << name;
        EXPECT_TRUE(plan.Position->Warning) << name;

        // With an empty fund each importable row is added, so the shares can be held against the
        // broker's position.
        const TImportPlan fresh = Plan(Read(name), TFund(), "SHTDX");
        ASSERT_TRUE(fresh.Position) << name;
        EXPECT_NEAR(fresh.Position->StatementShares, 95.4878, 1e-9) << name;
        // The fund works with three decimals and comes to 95.488 where the statement says 95.4878.
        // A gap of 0.0002 is rounding and must not raise the warning.
        EXPECT_NEAR(fresh.Position->FundShares, 95.488, 1e-9) << name;
        EXPECT_FALSE(fresh.Position->Warning) << name;
    }
}

TEST(ImportFixtures, QifAgainstTheHandTypedFund)
{
    const TImportPlan plan = Plan(Read("every_action.qif"), OverlappingFund(), "SHTDX");
    // The keys come from the file and leave gaps, so they are not places in plan.Rows. There the
    // rows count from 0: index 5 is source 68 and index 26 is source 219, the two looked at below.
    const std::map<std::size_t, std::string> expected = {
        {25, "add"}, {33, "present"}, {41, "add"}, {51, "conflict"}, {59, "add"}, {68, "conflict"},
        {76, "add"}, {84, "add"}, {92, "add"}, {98, "add"}, {105, "add"}, {111, "add"}, {118, "add"},
        {124, "add"}, {131, "not importable"}, {136, "not importable"}, {141, "not importable"},
        {146, "not importable"}, {152, "not importable"}, {160, "not importable"}, {168, "not importable"},
        {174, "not importable"}, {180, "not importable"}, {186, "not importable"}, {197, "ignored"},
        {204, "ignored"}, {219, "conflict"}, {222, "add"}, {225, "ignored"}};
    EXPECT_EQ(Buckets(plan), expected);
    // The same statement with its dates written day first must lead to the same buckets, which
    // fails as soon as a day and a month are mixed up.
    EXPECT_EQ(Buckets(Plan(Read("every_action_day_first.qif"), OverlappingFund(), "SHTDX")), expected);
    // When only reinvestment differs the text says so instead of giving prices: the fund booked
    // this dividend as cash.
    EXPECT_EQ(plan.Rows[5].Detail, "fund row 4, 03/31/23 differs: not reinvested");
    EXPECT_EQ(plan.Rows[26].Detail, "fund row 7, 12/29/23 differs: price 26.400");
}

// Gives each test a folder of its own to write fund files in; the name passed on marks the folders
// as belonging to these tests.
class ImportSecondTime : public sharetide::testing::TScratchFolderTest {
protected:
    ImportSecondTime() : TScratchFolderTest("sharetide-import") {}
};

// Goes through a saved file because a fund keeps its figures in a form of its own. Were an amount
// or a price changed by saving and reading, the rows would no longer match and would be added
// again.
TEST_F(ImportSecondTime, AddsNothingOnceTheFirstIsSaved)
{
    for (const char* name : {"statement_sgml.ofx", "statement_xml.ofx", "every_action.qif"}) {
        const std::string path = Path("fund.trx");
        // Started afresh for each statement, so that the rows of one file cannot pass for those of
        // the next.
        TFund fund = OverlappingFund();
        const TStatement statement = Read(name);
        // Applied as planned, with no conflict chosen, so the conflicts are still there in the
        // second plan. That is why only the additions are checked at the end.
        ApplyImport(Plan(statement, fund, "SHTDX"), fund);
        ASSERT_TRUE(WriteFundFile(fund, path).Ok()) << name;
        // Read into a new fund, so that the second plan sees only what the file holds.
        TFund saved;
        ASSERT_TRUE(ReadFundFile(path, saved).Ok()) << name;
        const TImportPlan again = Plan(statement, saved, "SHTDX");
        EXPECT_EQ(again.Counts.Of(TBucket::Add), 0u) << name;
        EXPECT_TRUE(again.ToAdd.empty()) << name;
    }
}

} // namespace
} // namespace sharetide::import
