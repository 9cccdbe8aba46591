/*
 * Runs the CSV reader over fixture files and inline text, and compares the rows, securities,
 * positions and messages it gives with tables written in the tests. Most layout tests go through
 * Read, which hands back an empty statement when ReadCsv fails, and then ExpectRows, which checks
 * the rows in order against TExpectedRow literals. The splitter, the number and date parsers, the
 * mapping reader and writer and the header finder have case tables of their own. Expected rows
 * name the source line their record starts on, so a line inserted in a fixture shifts its table.
 * The last test works on a folder outside the fixtures and is skipped where that folder does not
 * exist.
 */
#include "import/csv.h"
#include "import/csvtext.h"

#include "contents.h"
#include "model/daynumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sharetide::import {

namespace {

using sharetide::testing::Contents;

// The emptiness check is an EXPECT, so the calling test goes on with empty text and fails again
// further down; the first message, with the fixture's name, is the one to look at.
std::string Fixture(const std::string& name)
{
    const std::string text = Contents(std::filesystem::path(SHARETIDE_CSV_FIXTURES) / name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// Day numbers are compared as text so that a failure prints a readable date instead of two
// integers.
std::string DateText(int day)
{
    // Day 0 is how a row without a date is held. It has to be answered before the decode, whose
    // result is dereferenced straight away.
    if (day == 0)
        return "-";
    const auto date = DecodeDayNumber(day);
    // A date such as 2023-01-17 takes ten characters and a terminator, so sixteen bytes leave room
    // to spare.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->Year, date->Month, date->Day);
    return text;
}

// What a row holds, in the order the tables write it.
struct TExpectedRow {
    // Counted from 1 over the physical lines of the file, at the line where the record starts. A
    // quoted line break therefore moves the number of the next record by two.
    std::size_t Line;
    TRowKind Kind;
    // Only the role a row may play in a pair. The reader names no partner; the import engine looks
    // for it later.
    TPairRole Pair;
    const char* Date;
    // Held without a sign: a purchase written as -$10.00 is expected as 10, and Kind alone tells
    // which way the money went.
    double Amount;
    // 0 when the row gives no price, and also on a row that cannot be imported: the "Buy to Open"
    // case writes $0.50 and expects 0 here.
    double Price;
    double Shares;  // 0: none given
    const char* Security;
    // Left out of the tables below, since the built-in layouts show a reinvestment as two rows
    // with pair roles and not as one flagged row.
    bool Reinvested = false;
};

void ExpectRows(const TStatement& statement, const std::vector<TExpectedRow>& expected)
{
    // Must come first: the loop runs over the expected count and would read past the end of a
    // shorter statement.
    ASSERT_EQ(statement.Rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TStatementRow& row = statement.Rows[i];
        const TExpectedRow& want = expected[i];
        // Puts the index and the source line on each failure below, which otherwise would all
        // point at the same few lines of this helper.
        SCOPED_TRACE("row " + std::to_string(i) + ", line " + std::to_string(want.Line));
        EXPECT_EQ(row.Source, want.Line);
        EXPECT_EQ(row.Kind, want.Kind);
        EXPECT_EQ(row.Pair, want.Pair);
        // One side is a std::string, so this compares characters and not pointers. A dateless row
        // matches the "-" of the table.
        EXPECT_EQ(DateText(row.Day), want.Date);
        EXPECT_DOUBLE_EQ(row.Amount, want.Amount);
        EXPECT_DOUBLE_EQ(row.Price, want.Price);
        // A zero in the table asks for no share count at all. A row that held an actual count of 0
        // would fail here.
        if (want.Shares == 0) {
            EXPECT_FALSE(row.BrokerShares.has_value());
        } else {
            // A missing count turns into -1, which no table expects, so it fails as a plain
            // mismatch instead of reading an empty optional.
            EXPECT_DOUBLE_EQ(row.BrokerShares.value_or(-1), want.Shares);
        }
        EXPECT_EQ(row.Security, want.Security);
        EXPECT_EQ(row.Reinvested, want.Reinvested);
        // The listing has to tell the user why a row was left out, so an empty reason is a
        // failure. The wording is checked only in the tests that look at it.
        if (row.Kind == TRowKind::NotImportable || row.Kind == TRowKind::Ignored) {
            EXPECT_FALSE(row.Reason.empty());
        }
    }
}

// Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that
// returns one. Leaving out the mapping lets ReadCsv look for a built-in layout.
TStatement Read(const std::string& bytes, const std::optional<TCsvMapping>& mapping = std::nullopt)
{
    const TReadResult result = ReadCsv(bytes, "statement.csv", mapping);
    EXPECT_TRUE(result.Ok()) << result.Error;
    // After a failed read there is no statement to dereference. The empty one makes the size check
    // in ExpectRows stop the test.
    return result.Ok() ? *result.Statement : TStatement{};
}

// Short names keep an expected row on one line of a table, so that it can be held against the
// fixture line by line.
constexpr auto Buy = TRowKind::Buy;
constexpr auto Sell = TRowKind::Sell;
constexpr auto Div = TRowKind::Dividend;
constexpr auto STCG = TRowKind::ShortTermCG;
constexpr auto LTCG = TRowKind::LongTermCG;
constexpr auto NotImp = TRowKind::NotImportable;
constexpr auto Ign = TRowKind::Ignored;
constexpr auto None = TPairRole::None;
constexpr auto Dist = TPairRole::Distribution;
constexpr auto Purch = TPairRole::Purchase;

} // namespace

TEST(CsvLayouts, FundCompanyWithHoldingsDriftedHeaderAndTotal)
{
    const TStatement s = Read(Fixture("fund-company.csv"));
    EXPECT_EQ(s.Format, "CSV");
    EXPECT_EQ(s.Layout, "fund company");
    // The share counts agree with amount over price to three decimals: 1000 / 21.45 = 46.620 and
    // 12.34 / 21.61 = 0.571. A distribution shows neither a price nor shares, and the purchase
    // after it repeats its amount.
    ASSERT_NO_FATAL_FAILURE(ExpectRows(s, {
        {1, Ign, None, "-", 0, 0, 0, ""},
        {9, Buy, None, "2023-01-17", 1000, 21.45, 46.62, "HGFX"},
        // No principal on a distribution (0.00 or empty): the net amount is its money.
        {10, Div, Dist, "2023-03-31", 12.34, 0, 0, "HGFX"},
        {11, Buy, Purch, "2023-03-31", 12.34, 21.61, 0.571, "HGFX"},
        {12, Sell, None, "2023-06-15", 220, 22, 10, "HGFX"},
        {13, LTCG, Dist, "2023-12-15", 45, 0, 0, "HGFX"},
        {14, Buy, Purch, "2023-12-15", 45, 21.45, 2.098, "HGFX"},
        {15, STCG, Dist, "2023-12-15", 5, 0, 0, "HGFX"},
        {16, NotImp, None, "2023-12-20", 10, 0, 0, "CRFX"},
        {18, Ign, None, "-", 0, 0, 0, ""},
    }));
    EXPECT_EQ(s.Rows[8].Action, "Transfer");
    EXPECT_NE(s.Rows[8].Reason.find("Transfer"), std::string::npos);
    // Asserted because both entries are indexed below. CRFX counts as a position although its only
    // row here is a transfer that cannot be imported.
    ASSERT_EQ(s.Positions.size(), 2u);
    EXPECT_EQ(s.Positions[0].Security, "HGFX");
    EXPECT_DOUBLE_EQ(s.Positions[0].Shares, 1234.567);
    EXPECT_EQ(s.Positions[1].Security, "CRFX");
    EXPECT_DOUBLE_EQ(s.Positions[1].Shares, 500);
    ASSERT_FALSE(s.Securities.empty());
    EXPECT_EQ(s.Securities[0].Ticker, "HGFX");
    EXPECT_EQ(s.Securities[0].Name, "Meadow Growth Fund");
}

TEST(CsvLayouts, RunDateWithBomCrLfSentencesAndDisclaimer)
{
    const TStatement s = Read(Fixture("run-date.csv"));
    EXPECT_EQ(s.Layout, "brokerage, by run date");
    // The two NotImportable rows keep their date, and the second its amount of 500, even though
    // nothing will be booked from them. Ignored rows have neither.
    ASSERT_NO_FATAL_FAILURE(ExpectRows(s, {
        {1, Ign, None, "-", 0, 0, 0, ""},
        {4, Buy, None, "2023-02-03", 1050, 100, 10.5, "TMIX"},
        {5, Div, Dist, "2023-03-01", 8.40, 0, 0, "TMIX"},
        {6, Buy, Purch, "2023-03-01", 8.40, 101.20, 0.083, "TMIX"},
        {7, Sell, None, "2023-06-30", 210, 105, 2, "TMIX"},
        {8, LTCG, Dist, "2023-12-20", 15, 0, 0, "TMIX"},
        {9, STCG, Dist, "2023-12-20", 3, 0, 0, "TMIX"},
        {10, NotImp, None, "2023-12-20", 0, 0, 0, "BDFX"},
        {11, NotImp, None, "2023-12-28", 500, 0, 0, ""},
        {13, Ign, None, "-", 0, 0, 0, ""},
        {15, Ign, None, "-", 0, 0, 0, ""},
    }));
    // The sentence is kept whole for the listing; the byte-order mark is no text.
    EXPECT_EQ(s.Rows[1].Action, "YOU BOUGHT TOTAL MARKET INDEX FUND (TMIX) (Cash)");
    EXPECT_NE(s.Rows[7].Reason.find("IN-KIND TRANSFER"), std::string::npos);
}

// Rows stay in the order of the file, newest first. Sorting by date is left to the step that adds
// them to a fund.
TEST(CsvLayouts, NewestFirstWithAsOfDatesPairsAndTotal)
{
    const TStatement s = Read(Fixture("newest-first.csv"));
    EXPECT_EQ(s.Layout, "brokerage, newest first");
    ASSERT_NO_FATAL_FAILURE(ExpectRows(s, {
        {1, Ign, None, "-", 0, 0, 0, ""},
        {3, LTCG, Dist, "2023-12-29", 45, 0, 0, "GRWX"},
        {4, Buy, Purch, "2023-12-27", 45, 21.4286, 2.1, "GRWX"},
        // Two equal purchases on one day are two rows; the trade date is the "as of" one.
        {5, Buy, None, "2023-12-14", 200, 20, 10, "GRWX"},
        {6, Buy, None, "2023-12-14", 200, 20, 10, "GRWX"},
        // A reinvestment four days after its dividend: both marked, the engine pairs them.
        {7, Buy, Purch, "2023-10-10", 1.84, 73.8993, 0.0249, "GRWX"},
        {8, Div, Dist, "2023-10-06", 1.84, 0, 0, "GRWX"},
        {9, Sell, None, "2023-09-01", 109.99, 22, 5, "GRWX"},
        {11, Div, Dist, "2023-08-15", 0.98, 0, 0, "INCX"},
        {12, STCG, Dist, "2023-07-03", 2.50, 0, 0, "GRWX"},
        {13, Buy, None, "2023-06-01", 1000, 20, 50, "GRWX"},
        {14, NotImp, None, "2023-05-01", 0, 0, 0, "GRWX"},
        {15, Ign, None, "-", 0, 0, 0, ""},
    }));
    // The rows name two tickers, GRWX many times over, and each security is listed once.
    ASSERT_EQ(s.Securities.size(), 2u);
    EXPECT_EQ(s.Securities[0].Name, "GROWTH INDEX FUND");
    EXPECT_EQ(s.Securities[1].Key, "INCX");
}

TEST(CsvLayouts, MappedLayoutWithDecimalCommaAndDetectedDayFirst)
{
    const TCsvMappingResult mapping =
        ReadCsvMapping(Fixture("decimal-comma.mapping"), "decimal-comma.mapping");
    // Stops here when the mapping was not read, since the statement below could then not be read
    // the mapped way.
    ASSERT_TRUE(mapping.Ok()) << mapping.Error;
    // The mapping names no decimal mark: the amounts' own numbers show the comma.
    const TStatement s = Read(Fixture("decimal-comma.csv"), mapping.Mapping);
    EXPECT_EQ(s.Layout, "mapping file");
    ASSERT_NO_FATAL_FAILURE(ExpectRows(s, {
        {2, Buy, None, "2023-01-15", 1000, 25, 40, "EQX"},
        {3, Div, Dist, "2023-03-31", 12.50, 0, 0, "EQX"},
        {4, Buy, Purch, "2023-03-31", 12.50, 25.50, 0.49, "EQX"},
        {5, Sell, None, "2023-06-30", 250, 26, 9.615, "EQX"},
        {6, NotImp, None, "2023-07-01", 1, 0, 0, "EQX"},
    }));
}

// The four headings mapped here also occur in the newest-first layout, so both ways of reading
// would fit the file. The Layout text shows which one was taken.
TEST(CsvLayouts, MappingTakesPrecedenceOverAKnownHeader)
{
    // A mapping whose words are the user's own reads even a known export its way.
    TCsvMapping mapping;
    mapping.Column(TCsvField::Date) = {"Date"};
    mapping.Column(TCsvField::Action) = {"Action"};
    mapping.Column(TCsvField::Amount) = {"Amount"};
    mapping.Column(TCsvField::Symbol) = {"Symbol"};
    // The built-in layout reads "Cash Dividend" as a distribution paid in cash. Giving the same
    // words another meaning makes the result tell the two readings apart.
    mapping.Words = {{TCsvAction::ReinvestedDividend, "Cash Dividend"}};
    const TStatement s = Read(Fixture("newest-first.csv"), mapping);
    EXPECT_EQ(s.Layout, "mapping file");
    const auto dividend = std::find_if(s.Rows.begin(), s.Rows.end(),
                                       [](const TStatementRow& r) { return r.Source == 11; });
    // Guards the dereferences below, as a search without a hit returns end().
    ASSERT_NE(dividend, s.Rows.end());
    EXPECT_EQ(dividend->Kind, TRowKind::Dividend);
    EXPECT_TRUE(dividend->Reinvested);
    // A row marked as reinvested already stands for both halves, so it must not ask for a purchase
    // row as its partner.
    EXPECT_EQ(dividend->Pair, TPairRole::None);
}

// Each case is a whole small file, which keeps the bytes that matter, such as line ends, quotes
// and blanks, in sight beside the rows expected.
TEST(CsvLayouts, InlineShapes)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::vector<TExpectedRow> Rows;
    };
    // Quoted headings, which must match the layout just as the unquoted ones of the later cases
    // do.
    const std::string header = "\"Date\",\"Action\",\"Symbol\",\"Description\",\"Quantity\",\"Price\","
                               "\"Fees & Comm\",\"Amount\"";
    const TCase cases[] = {
        {"byte-order mark and CR LF",
         "\xEF\xBB\xBF" + header + "\r\n\"01/03/2023\",\"Buy\",\"ABC\",\"A FUND\",\"2\",\"$5.00\",\"\",\"-$10.00\"\r\n",
         {{2, Buy, None, "2023-01-03", 10, 5, 2, "ABC"}}},
        {"quoted comma and line break keep the row whole",
         header + "\n\"01/03/2023\",\"Buy\",\"ABC\",\"A FUND, CLASS A\nSECOND \"\"LINE\"\"\",\"2\",\"$5.00\",\"\",\"-$10.00\"\n"
                  "\"01/04/2023\",\"Sell\",\"ABC\",\"A FUND\",\"1\",\"$5.00\",\"\",\"$5.00\"\n",
         {{2, Buy, None, "2023-01-03", 10, 5, 2, "ABC"}, {4, Sell, None, "2023-01-04", 5, 5, 1, "ABC"}}},
        {"blank lines and a header without quotes are no rows",
         "\n\nDate,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\n\n01/03/2023,Buy,ABC,A FUND,2,$5.00,,\"-$1,000.00\"\n\n",
         {{5, Buy, None, "2023-01-03", 1000, 5, 2, "ABC"}}},
        {"header words in another case and spacing",
         "DATE,  action ,Symbol,Description,QUANTITY,Price,Fees  &  Comm,Amount\n2023-01-03,buy,ABC,A FUND,2,5,,-10\n",
         {{2, Buy, None, "2023-01-03", 10, 5, 2, "ABC"}}},
        {"rows shorter and longer than the header",
         header + ",\n01/03/2023,Buy,ABC,A FUND,2,5,,-10,,,\n01/04/2023,Cash Dividend,ABC,A FUND,,,,3\n",
         {{2, Buy, None, "2023-01-03", 10, 5, 2, "ABC"}, {3, Div, Dist, "2023-01-04", 3, 0, 0, "ABC"}}},
        {"leading words do not stretch an exact layout's action",
         header + "\n01/03/2023,Buy to Open,ABC 01/20/2023 5.00 C,AN OPTION,1,$0.50,,-$50.00\n",
         {{2, NotImp, None, "2023-01-03", 50, 0, 0, "ABC 01/20/2023 5.00 C"}}},
    };
    // ExpectRows is not wrapped here: a wrong row count ends that one case, and the remaining
    // cases still run.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectRows(Read(c.Bytes), c.Rows);
    }
}

// Every action word of the built-in layouts, as each broker writes it, and
// what the row becomes; an action of none of them is an unknown action.
// The words are those the brokers' exports are known by here: the ones
// users reported and those of the statements this project was tried on.
TEST(CsvLayouts, EveryActionWordOfTheBuiltInLayouts)
{
    using K = TRowKind;
    using P = TPairRole;
    // One action as the export writes it, with the kind and the pair role it has to produce.
    struct TWord {
        const char* Action;
        K Kind;
        P Pair;
    };
    // The words are bound to a layout because the same text may mean something in one and nothing
    // in another.
    struct TLayoutWords {
        const char* Header;
        const char* Row;  // with %s for the action and a positive amount
        std::vector<TWord> Words;
    };
    // Each table also has a near miss: "Exchange" beside "Exchange In", "YOU BOUGHTX" beside "YOU
    // BOUGHT", "Buy Shares" beside "Buy". They show that words match whole, also where the action
    // is only the start of a sentence, as in the run-date layout.
    const TLayoutWords layouts[] = {
        {"Trade Date,Transaction Type,Symbol,Investment Name,Shares,Share Price,Principal Amount,Net Amount",
         "2024-01-10,%s,LVIX,Larch Valley Income,1,10,10,10",
         {{"Buy", K::Buy, P::None},
          {"Buy (exchange)", K::Buy, P::None},
          {"Exchange In", K::Buy, P::None},
          {"Contribution", K::Buy, P::None},
          {"Contribution AIP", K::Buy, P::None},
          {"Contribution EBT", K::Buy, P::None},
          {"Sell", K::Sell, P::None},
          {"Sell (exchange)", K::Sell, P::None},
          {"Exchange Out", K::Sell, P::None},
          {"Dividend", K::Dividend, P::Distribution},
          {"Capital gain (LT)", K::LongTermCG, P::Distribution},
          {"Capital gain (ST)", K::ShortTermCG, P::Distribution},
          {"Reinvestment", K::Buy, P::Purchase},
          {"Reinvestment (LT gain)", K::Buy, P::Purchase},
          {"Reinvestment (ST gain)", K::Buy, P::Purchase},
          {"Transfer", K::NotImportable, P::None},
          {"Sweep", K::NotImportable, P::None},
          {"Funds Received", K::NotImportable, P::None},
          {"Exchange", K::NotImportable, P::None}}},
        {"Run Date,Action,Symbol,Security Description,Quantity,Price ($),Amount ($)",
         "01/10/2024,%s LARCH VALLEY INCOME (LVIX) (Cash),LVIX,LARCH VALLEY INCOME,1,10,%s10",
         {{"YOU BOUGHT", K::Buy, P::None},
          {"YOU SOLD", K::Sell, P::None},
          {"DIVIDEND RECEIVED", K::Dividend, P::Distribution},
          {"REINVESTMENT", K::Buy, P::Purchase},
          {"LONG-TERM CAP GAIN", K::LongTermCG, P::Distribution},
          {"SHORT-TERM CAP GAIN", K::ShortTermCG, P::Distribution},
          {"IN-KIND TRANSFER", K::NotImportable, P::None},
          {"JOURNALED", K::NotImportable, P::None},
          {"TRANSFERRED", K::NotImportable, P::None},
          {"DIRECT DEPOSIT", K::NotImportable, P::None},
          {"DIRECT DEBIT", K::NotImportable, P::None},
          {"CHECK PAID", K::NotImportable, P::None},
          {"MERGER", K::NotImportable, P::None},
          {"FOREIGN TAX", K::NotImportable, P::None},
          {"FEE CHARGED", K::NotImportable, P::None},
          {"INTEREST EARNED", K::NotImportable, P::None},
          {"YOU BOUGHTX", K::NotImportable, P::None}}},
        {"Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount",
         "01/10/2024,%s,LVIX,LARCH VALLEY INCOME,1,10,,%s10",
         {{"Buy", K::Buy, P::None},
          {"Sell", K::Sell, P::None},
          {"Reinvest Shares", K::Buy, P::Purchase},
          {"Reinvest Dividend", K::Dividend, P::Distribution},
          {"Cash Dividend", K::Dividend, P::Distribution},
          {"Qualified Dividend", K::Dividend, P::Distribution},
          {"Non-Qualified Div", K::Dividend, P::Distribution},
          {"Qual Div Reinvest", K::Dividend, P::Distribution},
          {"Pr Yr Div Reinvest", K::Dividend, P::Distribution},
          {"Pr Yr Cash Div", K::Dividend, P::Distribution},
          {"Special Qual Div", K::Dividend, P::Distribution},
          {"Long Term Cap Gain", K::LongTermCG, P::Distribution},
          {"Long Term Cap Gain Reinvest", K::LongTermCG, P::Distribution},
          {"Short Term Cap Gain", K::ShortTermCG, P::Distribution},
          {"Short Term Cap Gain Reinvest", K::ShortTermCG, P::Distribution},
          {"Journal", K::NotImportable, P::None},
          {"Journaled Shares", K::NotImportable, P::None},
          {"Security Transfer", K::NotImportable, P::None},
          {"Stock Split", K::NotImportable, P::None},
          {"Cash In Lieu", K::NotImportable, P::None},
          {"Special Dividend", K::NotImportable, P::None},
          {"Bank Interest", K::NotImportable, P::None},
          {"Margin Interest", K::NotImportable, P::None},
          {"MoneyLink Deposit", K::NotImportable, P::None},
          {"MoneyLink Transfer", K::NotImportable, P::None},
          {"Foreign Tax Paid", K::NotImportable, P::None},
          {"ADR Mgmt Fee", K::NotImportable, P::None},
          {"Buy to Open", K::NotImportable, P::None},
          {"Buy to Close", K::NotImportable, P::None},
          {"Sell to Open", K::NotImportable, P::None},
          {"Sell to Close", K::NotImportable, P::None},
          {"Buy Shares", K::NotImportable, P::None}}},
    };
    for (const TLayoutWords& layout : layouts) {
        for (const TWord& word : layout.Words) {
            SCOPED_TRACE(word.Action);
            // Purchases are written as cash paid where the layout signs its amounts.
            const bool paid = word.Kind == K::Buy;
            // The rows built here stay far below 256 bytes. A longer template would be cut by
            // snprintf without an error and then be read as a different row.
            char row[256];
            // The action fills the first %s and the sign the second. The fund-company row has only
            // one, and snprintf ignores the surplus argument. For "Buy" the newest-first row ends
            // in ",1,10,,-10", for "Sell" in ",1,10,,10".
            std::snprintf(row, sizeof row, layout.Row, word.Action, paid ? "-" : "");
            const TStatement s = Read(std::string(layout.Header) + "\n" + row + "\n");
            // The header is the first line, so nothing is ignored above it and the one data line
            // must give exactly one row.
            ASSERT_EQ(s.Rows.size(), 1u);
            // The reason is printed with a wrong kind, because it tells whether the reader knew
            // the word.
            EXPECT_EQ(s.Rows[0].Kind, word.Kind) << s.Rows[0].Reason;
            EXPECT_EQ(s.Rows[0].Pair, word.Pair);
            if (word.Kind == K::NotImportable) {
                // A known word is refused by name; any other is unknown.
                const bool known = std::string(word.Action) != "Exchange" && std::string(word.Action) != "YOU BOUGHTX"
                                   && std::string(word.Action) != "Buy Shares";
                // Compares two truth values: the reason has to start with "unknown action" exactly
                // for the three words named above. A further near miss in the tables must be added
                // to that list as well.
                EXPECT_EQ(s.Rows[0].Reason.starts_with("unknown action"), !known) << s.Rows[0].Reason;
            }
        }
    }
}

// One unusable row fails the whole read, so that a statement is never booked with a payment
// missing from it.
TEST(CsvLayouts, RowsWithNoDividendAmountAreRefused)
{
    // A dividend row whose amount is empty cannot be booked: it names its line.
    const TReadResult r = ReadCsv(
        "Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\n01/04/2023,Cash Dividend,ABC,X,,,,\n",
        "s.csv");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error, "s.csv, line 2, column \"Amount\": the row gives no amount");
}

// In Windows-1252 the byte E9 is an e with an acute accent and 80 is the euro sign; as UTF-8 they
// become C3 A9 and E2 82 AC. The blank after E9 makes the input invalid UTF-8, which is what calls
// for the conversion.
TEST(CsvLayouts, WindowsWesternBytesWhenNotUtf8)
{
    const std::string bytes = "Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\n"
                              "01/03/2023,Buy,ABC,Caf\xE9 \x80 Fund,2,5,,-10\n";
    const TStatement s = Read(bytes);
    ASSERT_EQ(s.Securities.size(), 1u);
    EXPECT_EQ(s.Securities[0].Name, "Caf\xC3\xA9 \xE2\x82\xAC Fund");
    // Text that is UTF-8 already is left as it is.
    EXPECT_EQ(StatementText("Caf\xC3\xA9"), "Caf\xC3\xA9");
    // The literal is in two pieces because a, b and c are hex digits: written together, the escape
    // for BF would swallow them. The mark itself must be gone from the result.
    EXPECT_EQ(StatementText("\xEF\xBB\xBF" "abc"), "abc");
}

// Messages are compared whole, so their wording, the file name and the line and column they point
// to are all fixed by this table.
TEST(CsvLayouts, StatementsThatCannotBeRead)
{
    const std::string header = "Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\n";
    // Its headings are deliberately absent from the header above. The same three words serve as an
    // unknown header in the case before the last, there without a mapping.
    TCsvMapping mapping;
    mapping.Column(TCsvField::Date) = {"Booked"};
    mapping.Column(TCsvField::Action) = {"What"};
    mapping.Column(TCsvField::Amount) = {"Sum"};
    mapping.Words = {{TCsvAction::Buy, "Buy"}};
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::optional<TCsvMapping> Mapping;
        std::string Error;
    };
    const TCase cases[] = {
        {"a bad date among the rows", header + "01/03/2023,Buy,A,X,1,1,,-1\n13/45/2023,Buy,A,X,1,1,,-1\n01/05/2023,Buy,A,X,1,1,,-1\n",
         std::nullopt, "s.csv, line 3, column \"Date\": \"13/45/2023\" is not a date"},
        {"an empty date among the rows", header + ",Buy,A,X,1,1,,-1\n01/05/2023,Buy,A,X,1,1,,-1\n",
         std::nullopt, "s.csv, line 2, column \"Date\": the row gives no date"},
        {"an amount that is no number", header + "01/03/2023,Buy,A,X,1,1,,ten\n",
         std::nullopt, "s.csv, line 2, column \"Amount\": \"ten\" is not a number"},
        {"a price that is no number", header + "01/03/2023,Sell,A,X,1,1.2.3,,10\n",
         std::nullopt, "s.csv, line 2, column \"Price\": \"1.2.3\" is not a number"},
        {"a quote left open", header + "01/03/2023,\"Buy,A,X,1,1,,-1\n01/04/2023,Buy\n",
         std::nullopt, "s.csv, line 2: a quoted field is not closed"},
        {"no known header",
         "Booked,What,Sum\n01/03/2023,Buy,1\n", std::nullopt,
         "s.csv: no header row of a known CSV layout (fund company, brokerage, by run date, "
         "brokerage, newest first); a mapping file describes any other"},
        {"the mapping's columns are not in the file", header + "01/03/2023,Buy,A,X,1,1,,-1\n",
         mapping, "s.csv: no header row holds the mapping's columns \"Booked\", \"What\", \"Sum\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReadResult r = ReadCsv(c.Bytes, "s.csv", c.Mapping);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Error, c.Error);
    }
}

TEST(CsvText, Records)
{
    struct TCase {
        const char* Name;
        std::string Text;
        // The line a record starts on, and its fields after quotes and outer blanks have been
        // taken off.
        std::vector<std::pair<std::size_t, std::vector<std::string>>> Records;
    };
    const TCase cases[] = {
        {"quoted separator and doubled quote", "a,\"b,c\",\"say \"\"hi\"\"\"\n",
         {{1, {"a", "b,c", "say \"hi\""}}}},
        {"quoted line break; the next record counts it", "\"one\r\ntwo\",x\r\ny\r\n",
         {{1, {"one\r\ntwo", "x"}}, {3, {"y"}}}},
        {"line ends LF, CR LF and CR", "a\nb\r\nc\rd", {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}, {4, {"d"}}}},
        {"trailing separator is an empty field", "a,\nb,,", {{1, {"a", ""}}, {2, {"b", "", ""}}}},
        {"blanks around fields and quotes are trimmed", "  a , \"b\" ,c  ", {{1, {"a", "b", "c"}}}},
        {"an empty line is a record of one empty field", "a\n\nb\n", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCsvRecords got = SplitCsv(c.Text, "f.csv");
        EXPECT_EQ(got.Error, "");
        // Asserted before the loop, which indexes both lists with the expected count.
        ASSERT_EQ(got.Records.size(), c.Records.size());
        for (std::size_t i = 0; i < c.Records.size(); ++i) {
            EXPECT_EQ(got.Records[i].Line, c.Records[i].first);
            EXPECT_EQ(got.Records[i].Fields, c.Records[i].second);
        }
    }
}

TEST(CsvText, Numbers)
{
    struct TCase {
        const char* Text;
        // The decimal mark. The other of comma and point is then accepted between groups of
        // digits.
        char Mark;
        std::optional<double> Value;
    };
    // Parentheses mean a negative amount, and the currency sign may stand before or after the
    // minus. The wrong mark is refused and not half read: "1.000,00" with '.' gives no value
    // instead of 1. With a comma mark a blank or a no-break space (C2 A0) may part the groups;
    // that literal is split so that the escape does not run on into the zeros.
    const TCase cases[] = {
        {"$64.95", '.', 64.95},      {"$64.9500", '.', 64.95},     {"-$12.34", '.', -12.34},
        {"$-12.34", '.', -12.34},    {"(12.34)", '.', -12.34},     {"($1,000.00)", '.', -1000},
        {"1,000.00", '.', 1000},     {"+5", '.', 5},               {" 45 ", '.', 45},
        {"-00000000002571.4500", '.', -2571.45},                  {".5", '.', 0.5},
        {"1.000,00", ',', 1000},     {"12,5", ',', 12.5},          {"1 000,50", ',', 1000.5},
        {"1\xC2\xA0" "000,50", ',', 1000.5},                      {"-3,25", ',', -3.25},
        {"", '.', std::nullopt},     {"$", '.', std::nullopt},     {"ten", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt}, {"12a", '.', std::nullopt},  {"1,5", ',', 1.5},
        {",5", '.', std::nullopt},   {"1.000,00", '.', std::nullopt}, {"--1", '.', std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " with '" + c.Mark + "'");
        const auto got = ParseCsvNumber(c.Text, c.Mark);
        // First whether there is a value at all, then which one. Once both sides agree on having
        // one, the expected optional can be dereferenced too.
        ASSERT_EQ(got.has_value(), c.Value.has_value());
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.Value);
        }
    }
}

// Strings that are almost dates get no value, which lets the reader tell a total or a sentence
// from a transaction line.
TEST(CsvText, Dates)
{
    struct TCase {
        const char* Text;
        TDateOrder Order;
        const char* Date;  // "-": not a date
    };
    constexpr auto M = TDateOrder::MonthFirst;
    constexpr auto D = TDateOrder::DayFirst;
    // With two dates the one after "as of" wins, so 04/17 as of 04/15 is 04/15. A year-first date
    // reads the same under either order. The given order is never swapped to make a date fit:
    // 17/04/2023 read month first has no month 17 and is refused. Two-digit years, mixed
    // separators and a time after the date are refused as well.
    const TCase cases[] = {
        {"04/17/2023", M, "2023-04-17"},
        {"4/7/2023", M, "2023-04-07"},
        {"2023-04-17", M, "2023-04-17"},
        {"2023-04-17", D, "2023-04-17"},
        {"04/17/2023 as of 04/15/2023", M, "2023-04-15"},
        {"04/17/2023  AS OF  04/15/2023", M, "2023-04-15"},
        {"17.04.2023", D, "2023-04-17"},
        {"17/04/2023", D, "2023-04-17"},
        {"17/04/2023", M, "-"},
        {"02/29/2023", M, "-"},
        {"02/29/2024", M, "2024-02-29"},
        {"04/17/23", M, "-"},
        {"04/17-2023", M, "-"},
        {"Transactions Total", M, "-"},
        {"", M, "-"},
        {"04/17/2023 02:21:05 PM", M, "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto got = ParseCsvDate(c.Text, c.Order);
        EXPECT_EQ(got ? DateText(*got) : std::string("-"), c.Date);
    }
}

// Proves a field only where it is set to something other than its default, since a default would
// survive being left out of the text. A new field of the mapping should get such a value here.
TEST(CsvMapping, ReadsWhatItWrites)
{
    TCsvMapping mapping;
    mapping.Column(TCsvField::Date) = {"Run Date"};
    mapping.Column(TCsvField::Action) = {"Action"};
    mapping.Column(TCsvField::Symbol) = {"Symbol"};
    mapping.Column(TCsvField::Amount) = {"Amount ($)"};
    // Has a colon inside the value. The line then holds two, and the reader must split at the
    // first one only.
    mapping.Column(TCsvField::Price) = {"Price: each"};
    mapping.Column(TCsvField::Shares) = {"Quantity"};
    // Without a line for it the order would come back as month first, so day first shows that it
    // was really written.
    mapping.DateOrder = TDateOrder::DayFirst;
    // Two words for one action need two lines with the same key. That is allowed for action words,
    // whereas a column given twice is an error.
    mapping.Words = {{TCsvAction::Buy, "YOU BOUGHT"},
                     {TCsvAction::Buy, "Purchase"},
                     {TCsvAction::Reinvestment, "REINVESTMENT"},
                     {TCsvAction::ReinvestedLongTermCG, "LT GAIN REINVESTED"},
                     {TCsvAction::ShortTermCG, "ST gain"}};
    const TCsvMappingResult back = ReadCsvMapping(WriteCsvMapping(mapping), "m.txt");
    ASSERT_TRUE(back.Ok()) << back.Error;
    EXPECT_EQ(*back.Mapping, mapping);
}

TEST(CsvMapping, Errors)
{
    const std::string columns = "date: D\naction: A\namount: M\n";
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Error;
    };
    const TCase cases[] = {
        {"a line without a colon", columns + "buy YOU BOUGHT\n",
         "m.txt, line 4: a line reads \"key: value\"; this one has no ':'"},
        {"an unknown key", "# mine\n" + columns + "purchase: Buy\n",
         "m.txt, line 5: unknown key \"purchase\" (the keys are date, action, amount, price, shares, "
         "symbol, name, net amount, value, account, date order, decimal mark, separator, buy, sell, dividend, "
         "short-term gain, long-term gain, reinvestment, reinvested dividend, reinvested short-term gain, "
         "reinvested long-term gain, not importable)"},
        {"a key without a value", columns + "sell:   \n", "m.txt, line 4: \"sell\" is given no value"},
        {"a column given twice", columns + "buy: B\nDate: Other\n",
         "m.txt, line 5: \"date\" is given twice (also on line 1)"},
        {"a word for two types", columns + "buy: Buy\n\nsell:  BUY \n",
         "m.txt, line 6: the action word \"BUY\" is already given on line 4"},
        {"a date order that is none", columns + "buy: B\ndate order: year first\n",
         "m.txt, line 5: the date order is \"month first\", \"day first\" or \"detect\", not \"year first\""},
        {"no amount column", "date: D\naction: A\nbuy: B\n",
         "m.txt: no column is given for \"amount\""},
        {"no action words", columns, "m.txt: no action word is given (buy, sell, dividend, ...)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCsvMappingResult r = ReadCsvMapping(c.Text, "m.txt");
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Error, c.Error);
    }
}

TEST(CsvMapping, CommentsBlankLinesAndCrLf)
{
    // Blanks around the key and the value are dropped, and the case of a key does not matter.
    const TCsvMappingResult r =
        ReadCsvMapping("# a comment\r\n\r\n  DATE : Trade date \r\nAction: Kind\r\namount: Net\r\n"
                       "Long-Term Gain: LT: reinvest later\r\n",
                       "m.txt");
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Mapping->ColumnName(TCsvField::Date), "Trade date");
    // The text says nothing about the date order, so this is the default.
    EXPECT_EQ(r.Mapping->DateOrder, TDateOrder::MonthFirst);
    ASSERT_EQ(r.Mapping->Words.size(), 1u);
    EXPECT_EQ(r.Mapping->Words[0].Action, TCsvAction::LongTermCG);
    // Only the first colon parts key and value; the second belongs to the word.
    EXPECT_EQ(r.Mapping->Words[0].Word, "LT: reinvest later");
}

// A header of a built-in layout is reported with the layout's name. Failing that, a line that
// merely looks like a header is reported with an empty name, which callers use to tell the two
// apart.
TEST(CsvHeader, FindsTheKnownOrTheFirstHeaderLikeLine)
{
    const auto known = FindCsvHeader(Fixture("fund-company.csv"));
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->Layout, "fund company");
    EXPECT_EQ(known->Line, 8u);

    const auto other = FindCsvHeader("Exported 01/02/2024,,\n,,,\nBooked,What,Sum,\n03.01.2023,Buy,\"1,5\",\n");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->Layout, "");
    EXPECT_EQ(other->Line, 3u);
    EXPECT_EQ(other->Columns, (std::vector<std::string>{"Booked", "What", "Sum"}));

    // Lines of nothing but numbers must not be taken for headings.
    EXPECT_FALSE(FindCsvHeader("1,2,3\n4,5,6\n").has_value());
}

// Statements others wrote, when the shared folder is there: every one reads
// (or says why not) and every row has a kind.
TEST(CsvStatements, OthersFiles)
{
    // The environment variable goes before the built-in path. Set but empty, it gives an empty
    // path, which is no directory, so the test is skipped.
    const char* env = std::getenv("SHARETIDE_STATEMENTS");
    const std::filesystem::path folder = env ? env : SHARETIDE_STATEMENTS;
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no statements folder at " << folder;
    // Counts only the files read through a built-in layout; those that needed the mapping below
    // are left out.
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char outside ASCII can be.
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".csv")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = Contents(entry.path());
        const TReadResult r = ReadCsv(bytes, entry.path().filename().string());
        // Searched in the same bytes apart from the read, so that the layout found here can be
        // held against the one the read reports.
        const auto header = FindCsvHeader(bytes);
        ASSERT_TRUE(header.has_value());
        // A copy, because the mapped read below may put another statement in its place before the
        // rows are checked.
        std::optional<TStatement> statement = r.Statement;
        if (!r.Ok()) {
            // Only an export of no known layout may fail, and it says so; a
            // mapping of its header and sentence actions reads it.
            EXPECT_EQ(header->Layout, "");
            EXPECT_NE(r.Error.find("no header row of a known CSV layout"), std::string::npos);
            const TCsvMappingResult mapping = ReadCsvMapping(
                "date: Run Date\naction: Action\nsymbol: Symbol\namount: Amount\nprice: Price\n"
                "shares: Quantity\nbuy: YOU BOUGHT\nsell: YOU SOLD\ndividend: DIVIDEND RECEIVED\n"
                "reinvestment: REINVESTMENT\n",
                "m.txt");
            ASSERT_TRUE(mapping.Ok()) << mapping.Error;
            const TReadResult mapped = ReadCsv(bytes, "s.csv", mapping.Mapping);
            ASSERT_TRUE(mapped.Ok()) << mapped.Error;
            statement = mapped.Statement;
            // The mapping gives "REINVESTMENT" a meaning, so at least one row has to come out as
            // the purchase half of a pair.
            EXPECT_TRUE(std::any_of(statement->Rows.begin(), statement->Rows.end(),
                                    [](const TStatementRow& row) { return row.Pair == TPairRole::Purchase; }));
        } else {
            ++read;
            EXPECT_EQ(statement->Layout, header->Layout);
        }
        // Holds for built-in and mapped reads alike: a row points to a line counted from 1, and
        // day 0 is kept for Ignored rows. A row that cannot be imported still needs its date.
        for (const TStatementRow& row : statement->Rows) {
            EXPECT_GT(row.Source, 0u);
            if (row.Kind == TRowKind::Ignored) {
                EXPECT_EQ(row.Day, 0);
            } else {
                EXPECT_GT(row.Day, 0);
            }
        }
    }
    // Keeps the test from passing on a folder that exists but holds next to nothing for the
    // built-in layouts.
    EXPECT_GE(read, 3u);
}

} // namespace sharetide::import
