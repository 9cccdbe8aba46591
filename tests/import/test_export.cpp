#include "import/export.h"

#include "benchfund.h"
#include "importtest.h"
#include "model/fundio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sharetide::import::testing {
namespace {

constexpr TExportFormat kFormats[] = {TExportFormat::Csv, TExportFormat::Qif, TExportFormat::Ofx};

// The records as the file holds them, the reinvested byte of purchases,
// sales and markers set as an import sets it: no exchange format carries it.
std::vector<std::array<std::uint8_t, TTransaction::kFileSize>> FileRecords(const TFund& fund)
{
    std::vector<std::array<std::uint8_t, TTransaction::kFileSize>> out;
    for (int i = 0; i < fund.Count(); ++i) {
        TTransaction t = fund.Item(i);
        if (t.TransType == ttBuy || t.TransType == ttSell || t.TransType == ttNAVMarker)
            t.Reinvested = 1;
        std::array<std::uint8_t, TTransaction::kFileSize> bytes{};
        t.ToBytes(bytes.data());
        out.push_back(bytes);
    }
    return out;
}

TImportPlan PlanOf(const std::string& bytes, const TFund& fund, const std::string& symbol = {})
{
    return Plan(StatementOf(ReadStatement(bytes, "export", {})), fund, symbol);
}

// Exports the fund in each format, imports each into an empty fund and into
// the fund itself: the first gives the same records, the second adds none.
void ExpectRoundTrip(const TFund& fund, const std::string& what)
{
    for (const TExportFormat format : kFormats) {
        SCOPED_TRACE(what + " as " + std::string(ExportFormatWord(format)));
        const TExport exported = ExportFund(fund, format, D(2027, 1, 4));
        // OFX tells a price by a position, which of no shares tells none.
        TFund expected;
        double held = 0;
        for (int i = 0; i < fund.Count(); ++i) {
            held = Add48(held, fund.Item(i).ShareChange());
            if (format != TExportFormat::Ofx || fund.Item(i).TransType != ttNAVMarker || std::fabs(held) >= 0.0005)
                expected.AddTransaction(fund.Item(i));
        }
        ASSERT_EQ(exported.Skipped, fund.Count() - expected.Count());
        if (expected.Count() == 0) {
            EXPECT_FALSE(ReadStatement(exported.Bytes, "export", {}).Ok());
            continue;
        }
        TFund empty;
        const TImportPlan plan = PlanOf(exported.Bytes, empty);
        TFund back;
        ASSERT_TRUE(ApplyImport(plan, back).Ok);
        ASSERT_EQ(back.Count(), expected.Count());
        const auto got = FileRecords(back);
        const auto want = FileRecords(expected);
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "record " << i + 1;
        // A holding below zero is more than a statement's position can say.
        if (plan.Position && fund.TotalShares().ToDouble() >= 0) {
            EXPECT_FALSE(plan.Position->Warning) << plan.Position->StatementShares << " " << plan.Position->FundShares;
        }

        const TImportPlan again = PlanOf(exported.Bytes, fund);
        EXPECT_EQ(again.Counts.Of(TBucket::Present), static_cast<std::size_t>(expected.Count()));
        EXPECT_TRUE(again.ToAdd.empty());
    }
}

TEST(FundExport, TheSampleComesBackUnchanged)
{
    TFund sample;
    ASSERT_TRUE(ReadFundFile(SHARETIDE_SAMPLE, sample).Ok());
    ExpectRoundTrip(sample, "the sample");
}

TEST(FundExport, TheLargestFundComesBackUnchanged)
{
    ExpectRoundTrip(bench::LargestFund(), "16,368 records");
}

// Every statement the import tests read, imported security by security
// into an empty fund, makes a fund whose export comes back unchanged.
TEST(FundExport, EveryImportedFixtureComesBackUnchanged)
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {SHARETIDE_IMPORT_FIXTURES, SHARETIDE_CSV_FIXTURES, SHARETIDE_STATEMENTS})
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() != ".mapping"
                    && entry.path().extension() != ".py" && entry.path().extension() != ".md")
                    files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int funds = 0;
    for (const auto& path : files) {
        TReadOptions options;
        auto mappingPath = path;
        mappingPath.replace_extension(".mapping");
        if (std::filesystem::exists(mappingPath)) {
            options.Mapping = ReadCsvMapping(Contents(mappingPath), mappingPath.string()).Mapping;
        }
        const TReadResult read = ReadStatement(Contents(path), path.filename().string(), options);
        if (!read.Ok())
            continue;
        std::vector<std::string> symbols{""};
        for (const TSecurity& s : read.Statement->Securities)
            symbols.push_back(SecuritySymbol(s));
        for (const std::string& symbol : symbols) {
            TImportOptions importOptions;
            importOptions.Symbol = symbol;
            const TPlanResult planned = PlanImport(*read.Statement, TFund(), importOptions);
            if (!planned.Ok() || planned.Plan->ToAdd.empty())
                continue;
            TFund fund;
            NameNewFund(fund.Info, planned.Plan->Security);
            if (!ApplyImport(*planned.Plan, fund).Ok)
                continue;
            ++funds;
            ExpectRoundTrip(fund, path.filename().string() + " " + symbol);
        }
    }
    EXPECT_GE(funds, 6);
}

// A small fund worked out by hand, in each format. 100 / 12.5 = 8 shares;
// 25 / 12.5 = 2; 60 / 15 = 4.
TFund SmallFund()
{
    TFund fund = FundOf({Typed(ttBuy, 2024, 1, 5, 100, 12.5), Typed(ttDividend, 2024, 3, 28, 25, 12.5),
                         Typed(ttLongTermCG, 2024, 12, 18, 7.5, 0, false), Typed(ttNAVMarker, 2024, 12, 31, 0, 14.2),
                         Typed(ttSell, 2025, 2, 3, 60, 15)});
    fund.Info.Name.SetText("Caf\xe9 \"Growth\" Fund");
    fund.Info.Symbol.SetText("CAFGX");
    return fund;
}

TEST(FundExport, TheCsvHoldsTheRecordsAndTheFundAsComments)
{
    EXPECT_EQ(ExportFund(SmallFund(), TExportFormat::Csv, D(2027, 1, 4)).Bytes,
              "# Fund exported from Sharetide\n"
              "# Name: Caf\xc3\xa9 \"Growth\" Fund\n"
              "# Symbol: CAFGX\n"
              "# Account #: \n"
              "# Phone #: \n"
              "Date,Type,Reinvested,Amount,Price,Shares\n"
              "2024-01-05,BUY,,100.00,12.5,8.000\n"
              "2024-03-28,DIV,reinvested,25.00,12.5,2.000\n"
              "2024-12-18,LTCG,cash,7.50,,\n"
              "2024-12-31,MARK,,,14.2,\n"
              "2025-02-03,SELL,,60.00,15,4.000\n");
}

TEST(FundExport, TheQifHoldsTheRegisterThenThePrices)
{
    EXPECT_EQ(ExportFund(SmallFund(), TExportFormat::Qif, D(2027, 1, 4)).Bytes,
              "!Type:Security\nNCaf\xc3\xa9 \"Growth\" Fund\nSCAFGX\nTMutual Fund\n^\n"
              "!Type:Invst\n"
              "D01/05/2024\nNBuy\nYCaf\xc3\xa9 \"Growth\" Fund\nI12.5\nQ8.000\nT100.00\n^\n"
              "D03/28/2024\nNReinvDiv\nYCaf\xc3\xa9 \"Growth\" Fund\nI12.5\nQ2.000\nT25.00\n^\n"
              "D12/18/2024\nNCGLong\nYCaf\xc3\xa9 \"Growth\" Fund\nT7.50\n^\n"
              "D02/03/2025\nNSell\nYCaf\xc3\xa9 \"Growth\" Fund\nI15\nQ4.000\nT60.00\n^\n"
              "!Type:Prices\n\"CAFGX\",14.2,\"12/31/2024\"\n^\n");
}

TEST(FundExport, TheOfxNamesTheSecurityAndEndsWithTheHolding)
{
    const std::string ofx = ExportFund(SmallFund(), TExportFormat::Ofx, D(2027, 1, 4)).Bytes;
    for (const char* part : {"<BUYMF>", "<SELLMF>", "<REINVEST>", "<INCOME>", "<INCOMETYPE>CGLONG</INCOMETYPE>",
                             "<TICKER>CAFGX</TICKER>", "<SECNAME>Caf\xc3\xa9 \"Growth\" Fund</SECNAME>",
                             "<DTSERVER>20270104</DTSERVER>"})
        EXPECT_NE(ofx.find(part), std::string::npos) << part;
    // The marker's position holds what was held then, 8 + 2 = 10 shares; the
    // holding now, 10 - 4 = 6 shares at the sale's 15.00, is undated, for
    // the sale's price is no marker.
    EXPECT_NE(ofx.find("<UNITS>10.000</UNITS>\n<UNITPRICE>14.2</UNITPRICE>\n<MKTVAL>142.00</MKTVAL>\n"
                       "<DTPRICEASOF>20241231</DTPRICEASOF>"),
              std::string::npos);
    ExpectRoundTrip(SmallFund(), "the small fund");
    EXPECT_NE(ofx.find("<UNITS>6.000</UNITS>\n<UNITPRICE>15</UNITPRICE>\n<MKTVAL>90.00</MKTVAL>\n</INVPOS>"),
              std::string::npos);
}

// A price stored from a decimal is written as that decimal; one that is
// not (a third) with the digits the six-byte real needs to come back.
TEST(FundExport, PricesAreWrittenWithTheDigitsTheyNeed)
{
    const TFund fund = FundOf({Typed(ttNAVMarker, 2024, 1, 5, 0, 10.0 / 3), Typed(ttNAVMarker, 2024, 1, 6, 0, 0.1),
                               Typed(ttNAVMarker, 2024, 1, 7, 0, 1234567.891), Typed(ttNAVMarker, 2024, 1, 8, 0, 7e-18),
                               Typed(ttNAVMarker, 2024, 1, 9, 0, 987654321.125)});
    const std::string csv = ExportFund(fund, TExportFormat::Csv, 0).Bytes;
    EXPECT_NE(csv.find("2024-01-06,MARK,,,0.1,\n2024-01-07,MARK,,,1234567.891,\n"), std::string::npos);
    // Statements write no exponents, however small or large the price.
    EXPECT_EQ(csv.find_first_of("eE", csv.find('\n', csv.find("Date,"))), std::string::npos) << csv;
    ExpectRoundTrip(fund, "awkward prices");
}

// A cash dividend of $150.00 three days from a $150.00 purchase: CSV and
// QIF keep the two apart; OFX writes them as brokers write a reinvestment,
// and the import reads them back as one reinvested dividend at the
// purchase's day and price (150 / 12.5 = 12 shares).
TEST(FundExport, OnlyOfxJoinsACashDistributionToAPurchaseOfItsAmount)
{
    const TFund fund = FundOf({Typed(ttDividend, 2024, 3, 25, 150, 0, false), Typed(ttBuy, 2024, 3, 28, 150, 12.5)});
    for (const TExportFormat format : {TExportFormat::Csv, TExportFormat::Qif})
        EXPECT_EQ(PlanOf(ExportFund(fund, format, 0).Bytes, TFund()).ToAdd, fund.Transactions())
            << ExportFormatWord(format);
    EXPECT_EQ(PlanOf(ExportFund(fund, TExportFormat::Ofx, 0).Bytes, TFund()).ToAdd,
              std::vector<TTransaction>{Typed(ttDividend, 2024, 3, 28, 150, 12.5, true)});
}

TEST(FundExport, RecordsNoStatementHoldsAreLeftOutAndCounted)
{
    TFund fund = FundOf({Typed(ttBuy, 2024, 1, 5, 100, 12.5)});
    fund.AddTransaction(sharetide::testing::MakeTransaction(9, Day(2024, 2, 1), 5, 1, 5));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttBuy, -4, 5, 1, 5));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttSell, Day(2024, 2, 2), 0.004, 1, 0));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttBuy, Day(2024, 2, 3), 5, -1, -5));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttNAVMarker, Day(2024, 2, 4), 0, 0, 0));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttDividend, Day(2024, 2, 5), 5, 0, 0, 2));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttNAVMarker, Day(2024, 2, 6), 0, 1.5e30, 0));
    // Two such share counts would overflow the holding's sum.
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttBuy, Day(2024, 2, 7), 5, 1, 1e38));
    fund.AddTransaction(sharetide::testing::MakeTransaction(ttBuy, Day(2024, 2, 8), 5, 1, 1e38));
    for (const TExportFormat format : kFormats) {
        const TExport exported = ExportFund(fund, format, 0);
        EXPECT_EQ(exported.Skipped, 9);
        EXPECT_EQ(PlanOf(exported.Bytes, TFund()).ToAdd.size(), 1u);
    }
}

// The import refuses a statement in which it finds no record, as it
// refuses one cut short.
TEST(FundExport, AnEmptyFundExportsAStatementOfNothing)
{
    for (const TExportFormat format : kFormats) {
        const TReadResult read = ReadStatement(ExportFund(TFund(), format, D(2027, 1, 4)).Bytes, "empty", {});
        EXPECT_TRUE(read.Error.starts_with("empty: no transaction, price or position is found in the statement"))
            << read.Error;
    }
}

TEST(ExportedCsv, ABadLineIsNamedByLineAndColumn)
{
    const std::string head = "# Fund exported from Sharetide\nDate,Type,Reinvested,Amount,Price,Shares\n";
    const struct {
        const char* Name;
        const char* Line;
        const char* Error;
    } cases[] = {
        {"no date", ",BUY,,1.00,1,1", "f.csv, line 3, column \"date\": \"\" is not a date (tried OFX/QFX, QIF, CSV)"},
        {"a wrong date", "2024-02-30,BUY,,1.00,1,1", "f.csv, line 3, column \"date\": \"2024-02-30\" is not a date (tried OFX/QFX, QIF, CSV)"},
        {"an unknown type", "2024-02-01,SWAP,,1.00,1,1",
         "f.csv, line 3, column \"type\": \"SWAP\" is not one of BUY, SELL, DIV, STCG, LTCG, MARK (tried OFX/QFX, QIF, CSV)"},
        {"a distribution neither way", "2024-02-01,DIV,,1.00,1,1",
         "f.csv, line 3, column \"reinvested\": a distribution is \"reinvested\" or \"cash\", not \"\" (tried OFX/QFX, QIF, CSV)"},
        {"a purchase without amount", "2024-02-01,BUY,,,1,1", "f.csv, line 3, column \"amount\": \"\" is not an amount (tried OFX/QFX, QIF, CSV)"},
        {"a negative price", "2024-02-01,BUY,,1.00,-1,1", "f.csv, line 3, column \"price\": \"-1\" is not a price (tried OFX/QFX, QIF, CSV)"},
        {"a marker without price", "2024-02-01,MARK,,,,", "f.csv, line 3, column \"price\": \"\" is not a price (tried OFX/QFX, QIF, CSV)"},
    };
    for (const auto& c : cases) {
        const TReadResult read = ReadStatement(head + c.Line + "\n", "f.csv", {});
        EXPECT_EQ(read.Error, c.Error) << c.Name;
    }
    // A quote in the fund's name opens no field.
    const TReadResult named = ReadStatement("# Name: Odd \"Fund\nDate,Type,Reinvested,Amount,Price,Shares\n"
                                            "2024-02-01,MARK,,,2.5,\n",
                                            "f.csv", {});
    ASSERT_TRUE(named.Ok()) << named.Error;
    EXPECT_EQ(named.Statement->Securities.at(0).Name, "Odd \"Fund");
    EXPECT_EQ(named.Statement->Rows.at(0).Source, 3u);
}

} // namespace
} // namespace sharetide::import::testing
