#include "reporttest.h"

#include "calculators/interestrate.h"
#include "model/fund.h"
#include "model/streams.h"
#include "records.h"
#include "wizardrate.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sharetide {
namespace {

using testing::Day;
using testing::Report;
using testing::TRun;
using testing::Record;

// The account of the summary's hand-worked figures: buys, a reinvested
// dividend, a cash gain, two partial sales, an empty 2022, a marker and a
// sale of everything.
TFund Account()
{
    return testing::NamedFund(testing::SummaryAccount(), "Harbour Income", "HARIX");
}

class ReportSummary : public testing::TReportTest {};

// The Interest Wizard's rate of these records valued so, as the tool writes it.
std::string WizardRateText(const std::vector<TTransaction>& records, double date, double value)
{
    return FormatFixed(*testing::WizardRate(records, date, value) * 100, 1, TRegionalSettings{}) + "%";
}

constexpr const char* kSales =
    "Sale\t11/02/20\t$1,430.00\t110.000\t$1,170.00\t$260.00\n"
    "Sale\t02/01/21\t$660.00\t55.000\t$585.00\t$75.00\n";
// 2020 starts on 2 January: a part year, whose rate is left empty; so does
// 2023, which ends on 1 June.
constexpr const char* kFirstYears =
    "Year\t2020\t$0.00\t$2,100.00\t$1,430.00\t$50.00\t$1,430.00\t$810.00\t\n"
    "Year\t2021\t$1,430.00\t$0.00\t$660.00\t$0.00\t$660.00\t($110.00)\t-13.4%\n";

TEST_F(ReportSummary, SummaryWritesEveryFigureSaleAndYear)
{
    const std::string path = Write("account.trx", Account());
    const TRun run = Report({"summary", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, std::string("Name\tHarbour Income\n"
                                   "Date\t06/01/23\n"
                                   "Share Price\t$15.00\n"
                                   "Shares\t0.000\n"
                                   "Value\t$0.00\n"
                                   "Invested\t$2,100.00\n"
                                   "Withdrawn\t$2,915.00\n"
                                   "Cash Distributions\t$50.00\n"
                                   "Reinvested Distributions\t$240.00\n"
                                   "Cost Basis\t$0.00\n"
                                   "Realised Gain\t$575.00\n"
                                   "Unrealised Gain\t$0.00\n"
                                   "Total Return\t$865.00\n"
                                   "Effective Interest Rate\t28.5%\n")
                           + kSales + "Sale\t06/01/23\t$825.00\t55.000\t$585.00\t$240.00\n" + kFirstYears
                           + "Year\t2022\t$660.00\t$0.00\t$0.00\t$0.00\t$660.00\t$0.00\t0.0%\n"
                             "Year\t2023\t$660.00\t$0.00\t$825.00\t$0.00\t$0.00\t$165.00\t\n");
    // The fund line's rate is the Interest Wizard's at the same date and price.
    EXPECT_NE(Report({"rate", path, "--price", "15"}).Out.find("Effective Interest Rate\t28.5%\n"), std::string::npos);
}

// A command run on one file with each row's options: its exit code, and
// what its output holds (its error when the code is not 0, with no output).
struct TOptionRow {
    const char* Name;
    std::vector<std::string> Options;
    int Code;
    std::string Contains;
};

void ExpectOptionRows(const std::string& command, const std::string& path, const std::vector<TOptionRow>& rows)
{
    for (const TOptionRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<std::string> args = {command, path};
        args.insert(args.end(), row.Options.begin(), row.Options.end());
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, row.Code);
        EXPECT_NE((row.Code == 0 ? run.Out : run.Err).find(row.Contains), std::string::npos) << run.Out << run.Err;
        if (row.Code != 0) {
            EXPECT_EQ(run.Out, "");
        }
    }
}

TEST_F(ReportSummary, SummaryOptions)
{
    const std::string path = Write("account.trx", Account());
    ExpectOptionRows("summary", path, {
        // Before the last transaction the price is the day's: $12.00.
        {"a date alone", {"--date", "12/31/2021"}, 0,
         "Date\t12/31/21\nShare Price\t$12.00\nShares\t55.000\nValue\t$660.00\nInvested\t$2,100.00\n"
         "Withdrawn\t$2,090.00\nCash Distributions\t$50.00\nReinvested Distributions\t$240.00\n"
         "Cost Basis\t$585.00\nRealised Gain\t$335.00\nUnrealised Gain\t$75.00\nTotal Return\t$700.00\n"
         "Effective Interest Rate\t31.5%\n"
         // The price is the sale's of 02/01/21: 333 days (28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 31) before.
         "Old price\tprice of 02/01/21, 333 days old\n" + std::string(kSales) + kFirstYears},
        {"a date and a price", {"--date", "12/31/21", "--price", "14"}, 0,
         "Share Price\t$14.00\nShares\t55.000\nValue\t$770.00\n"},
        // A week after the price it is still recent; a day later it is old.
        // (The rate is the search's; what counts is that the sales follow it.)
        {"a price a week old", {"--date", "02/08/21"}, 0, "Effective Interest Rate\t39.3%\nSale\t"},
        {"a price eight days old", {"--date", "02/09/21"}, 0, "\nOld price\tprice of 02/01/21, 8 days old\nSale\t"},
        {"the price alone", {"--price", "16.5"}, 0, "Share Price\t$16.50\nShares\t0.000\n"},
        {"a date that does not read", {"--date", "2/30/21"}, 2, "--date does not read as a date: 2/30/21\n"},
        {"a price that does not read", {"--price", "$11"}, 2, "--price does not read as a number: $11\n"},
        {"an option of another command", {"--years", "3"}, 2, "Unknown option: --years\n"},
        // A negative price values the shares below nothing: refused, as rate
        // finds no rate for it.
        {"a negative price", {"--price", "-5"}, 1, "Share price must not be negative! (--price -5)\n"},
        // 1e38 x 55 shares is beyond a six-byte real: the first figure to
        // take it is the end value of the date's year.
        {"a price too large for the shares", {"--date", "12/31/21", "--price", "1e38"}, 1,
         path + ": Floating point overflow in the End Value of 2021\n"},
    });
    // With the rate the search cannot find, the field is empty.
    const TRun soaring = Report({"summary", path, "--date", "12/31/21", "--price", "1e9"});
    EXPECT_NE(soaring.Out.find("Effective Interest Rate\t\n"), std::string::npos) << soaring.Out;
}

TEST_F(ReportSummary, SummaryFollowsTheRegionalForms)
{
    // The date and the price are read in the regional forms too.
    const std::string path = Write("account.trx", Account());
    std::ostringstream out, err;
    // RunReport is called directly to pass the European settings. The price reads as 14.50, which
    // makes 55 shares worth 797.50 and the unrealised gain 797.50 - 585 = 212.50. It also replaces
    // 12 as the close of 2021, whose gain becomes 797.50 + 660 - 1,430 = 27.50.
    const int code = RunReport({"summary", path, "--date", "12.31.2021", "--price", "14,5"},
                               testing::European(), out, err);
    EXPECT_EQ(code, 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"Date\t12.31.21\n", "Share Price\t14,50 €\n", "Shares\t55,000\n", "Value\t797,50 €\n",
                             "Invested\t2.100,00 €\n", "Unrealised Gain\t212,50 €\n",
                             "Year\t2021\t1.430,00 €\t0,00 €\t660,00 €\t0,00 €\t797,50 €\t27,50 €\t"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(ReportSummary, SummaryOfNothing)
{
    const TRun empty = Report({"summary", Write("empty.trx", TFund())});
    EXPECT_EQ(empty.Code, 1);
    EXPECT_EQ(empty.Out, "");
    EXPECT_EQ(empty.Err, Path("empty.trx") + ": There are no transaction to process!\n");

    const std::string missing = (m_dir / "missing.trx").string();
    const TRun none = Report({"summary", missing});
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Err, "Cannot open file " + missing + ": No such file or directory\n");
    EXPECT_EQ(Report({"summary"}).Code, 2);
    EXPECT_EQ(Report({"summary", missing, missing}).Code, 2);
}

TEST_F(ReportSummary, ReturnsMarkAnOldPriceAsTheSummaryDoes)
{
    // On 12/31/21 the price is the sale's of 02/01/21, 333 days before; on
    // 02/08/21 it is a week old and not marked; a price given is not marked.
    const std::string path = Write("account.trx", Account());
    const TRun old = Report({"returns", path, "--date", "12/31/21"});
    EXPECT_EQ(old.Code, 0) << old.Err;
    EXPECT_NE(old.Out.find("Share Price\t$12.00\nOld price\tprice of 02/01/21, 333 days old\nPeriod\t"),
              std::string::npos) << old.Out;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--date", "02/08/21"}, {"--date", "12/31/21", "--price", "12"}}) {
        std::vector<std::string> args = {"returns", path};
        args.insert(args.end(), options.begin(), options.end());
        const TRun fresh = Report(args);
        EXPECT_EQ(fresh.Code, 0) << fresh.Err;
        EXPECT_EQ(fresh.Out.find("Old price"), std::string::npos) << fresh.Out;
    }
}

TEST_F(ReportSummary, PortfolioListsEachFundAndTheTotal)
{
    const std::string account = Write("account.trx", Account());
    TFund later;
    later.Info.Name.SetText("Later Growth");
    later.Info.Symbol.SetText("LATGX");
    later.AddTransaction(Record(ttBuy, 2024, 1, 2, 500, 10, 50));
    later.AddTransaction(Record(ttDividend, 2024, 2, 1, 20, 0, 0, 0));
    const std::string laterPath = Write("later.trx", later);
    const std::string notFund = Write("notes.txt", std::vector<std::uint8_t>{'h', 'i', '\n'});
    const std::string missing = (m_dir / "missing.trx").string();

    // The date is the latest last transaction: 02/01/24. The first fund has
    // no shares left; the second is valued at its purchase's $10.00, the
    // cash dividend's 0 valuing nothing.
    const TRun run = Report({"portfolio", account, notFund, laterPath, missing});
    EXPECT_EQ(run.Code, 1);
    const std::string accountLine =
        "Fund\t" + account + "\tHarbour Income\tHARIX\t0.000\t$15.00\t06/01/23\t$0.00\t$2,100.00\t$2,965.00\t$865.00\t";
    const std::string laterLine =
        "Fund\t" + laterPath + "\tLater Growth\tLATGX\t50.000\t$10.00\t01/02/24\t$500.00\t$500.00\t$20.00\t$20.00\t";
    ASSERT_TRUE(run.Out.starts_with(accountLine)) << run.Out;
    EXPECT_NE(run.Out.find("\n" + laterLine), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\nTotal\t$500.00\t$2,600.00\t$2,985.00\t$885.00\t"), std::string::npos) << run.Out;
    // Both prices are old on 02/01/24: the first is the last sale's of
    // 06/01/23 (29 + 31 + 31 + 30 + 31 + 30 + 31 + 31 + 1 days), the second
    // the purchase's, 30 days before.
    EXPECT_NE(run.Out.find("\tprice of 06/01/23, 245 days old\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\tprice of 01/02/24, 30 days old\n"), std::string::npos) << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 3);
    EXPECT_EQ(run.Err, notFund + ": This is not a Fundoscope file!\nCannot open file " + missing
                           + ": No such file or directory\n");

    // Before the second fund began it holds nothing and has no rate.
    const TRun early = Report({"portfolio", account, laterPath, "--date", "12/31/21"});
    EXPECT_EQ(early.Code, 0);
    EXPECT_NE(early.Out.find("Fund\t" + account + "\tHarbour Income\tHARIX\t55.000\t$12.00\t02/01/21\t$660.00\t$2,100.00\t$2,140.00\t"
                              "$700.00\t31.5%\tprice of 02/01/21, 333 days old\n"),
              std::string::npos) << early.Out;
    EXPECT_NE(early.Out.find("Fund\t" + laterPath + "\tLater Growth\tLATGX\t0.000\t$0.00\t\t$0.00\t$0.00\t$0.00\t$0.00\t\t\n"),
              std::string::npos) << early.Out;
    // The total of one fund that holds anything is that fund's rate.
    EXPECT_NE(early.Out.find("Total\t$660.00\t$2,100.00\t$2,140.00\t$700.00\t31.5%\n"), std::string::npos) << early.Out;
}

// A damaged fund whose purchases add up beyond a six-byte real (2e38 >
// 1.7e38): summary and portfolio say which figure and which file.
TEST_F(ReportSummary, AnOverflowNamesTheFigureAndTheFile)
{
    TFund damaged;
    damaged.AddTransaction(Record(ttBuy, 2020, 1, 2, 1e38, 10, 1));
    damaged.AddTransaction(Record(ttBuy, 2020, 1, 3, 1e38, 10, 1));
    const std::string path = Write("damaged.trx", damaged);
    const std::string account = Write("account.trx", Account());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"summary", path}, std::vector<std::string>{"portfolio", account, path}}) {
        SCOPED_TRACE(args[0]);
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, path + ": Floating point overflow in the Invested\n");
    }
}

// One file named twice is one fund: by the same path, a second path to it
// (a hard link, a symbolic link, a detour through dir/..), it is counted
// once, and the repeat is named in a warning.
TEST_F(ReportSummary, PortfolioCountsAFileOnce)
{
    const std::string path = Write("account.trx", Account());
    std::filesystem::create_directory(m_dir / "sub");
    std::filesystem::create_hard_link(path, m_dir / "hard.trx");
    std::filesystem::create_symlink(path, m_dir / "soft.trx");
    const std::string single = Report({"portfolio", path}).Out;
    const std::string fundLine = single.substr(0, single.find('\n') + 1);
    ASSERT_TRUE(fundLine.starts_with("Fund\t" + path + "\tHarbour Income")) << single;
    for (const std::string& repeat :
         {path, Path("hard.trx"), Path("soft.trx"), (m_dir / "sub" / ".." / "account.trx").string()}) {
        SCOPED_TRACE(repeat);
        const TRun run = Report({"portfolio", path, repeat});
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, single);
        EXPECT_EQ(run.Err, "Warning: " + repeat + " is the same file as " + path + "; it is counted once\n");
    }
    // A copy is another file, and a repeat after a file that cannot be read
    // is still a repeat.
    const std::string copy = Write("copy.trx", Account());
    const TRun both = Report({"portfolio", path, copy});
    EXPECT_EQ(both.Err, "");
    EXPECT_EQ(std::count(both.Out.begin(), both.Out.end(), '\n'), 3) << both.Out;
    const std::string notFund = Write("notes.txt", std::vector<std::uint8_t>{'h', 'i', '\n'});
    const TRun twice = Report({"portfolio", notFund, notFund, path});
    EXPECT_EQ(twice.Code, 1);
    EXPECT_EQ(twice.Err, "Warning: " + notFund + " is the same file as " + notFund + "; it is counted once\n" + notFund
                             + ": This is not a Fundoscope file!\n");
}

TEST_F(ReportSummary, PortfolioTotalSearchesTheFundsTogether)
{
    // Two copies of one fund earn what it earns.
    const std::string path = Write("account.trx", Account());
    const std::string copy = Write("copy.trx", Account());
    const auto total = [](const TRun& run) { return run.Out.substr(run.Out.rfind("Total\t")); };
    EXPECT_TRUE(total(Report({"portfolio", path})).ends_with("\t28.5%\n"));
    EXPECT_EQ(total(Report({"portfolio", path, copy})), "Total\t$0.00\t$4,200.00\t$5,930.00\t$1,730.00\t28.5%\n");

    // Two funds are one account of all their records, valued at the sum.
    TFund x, y, both;
    for (const TTransaction& t : {Record(ttBuy, 2020, 1, 2, 1000, 10, 100), Record(ttNAVMarker, 2021, 1, 4, 0, 11, 0)}) {
        x.AddTransaction(t);
        both.AddTransaction(t);
    }
    for (const TTransaction& t : {Record(ttBuy, 2020, 7, 1, 1000, 20, 50), Record(ttNAVMarker, 2021, 1, 4, 0, 30, 0)}) {
        y.AddTransaction(t);
        both.AddTransaction(t);
    }
    const TRateSearch search = IterateInterestRate(both, Day(2021, 1, 4), 2600);
    ASSERT_FALSE(search.OutOfRange);
    const std::string rate = FormatFixed(EffectiveRate(search.Rate) * 100, 1, TRegionalSettings{}) + "%\n";
    const TRun run = Report({"portfolio", Write("x.trx", x), Write("y.trx", y)});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(total(run), "Total\t$2,600.00\t$2,000.00\t$0.00\t$600.00\t" + rate);
    EXPECT_EQ(Report({"portfolio"}).Code, 2);
}

// The figures are those test_returns.cpp works out by hand; here they are
// seen as the tool writes them, the benchmark's after the fund's.
TEST_F(ReportSummary, ReturnsWritesEveryPeriodAndTheBenchmark)
{
    const std::string fund = Write("fund.trx", testing::NamedFund(testing::BenchmarkedAccount(), "Harbour Growth"));
    const std::string index = Write("index.trx", testing::NamedFund(testing::ThreePriceBenchmark(), "Index\tFund"));
    // The money-weighted rates: the account's flows valued at its own
    // $500.00 (2021 began with its first record, so the year is the whole
    // time), and at the $450.00 the replay gives.
    const std::string kBenchmarkedRate = WizardRateText(testing::BenchmarkedAccount(), Day(2021, 12, 31), 500);
    const std::string kReplayRate = WizardRateText(testing::BenchmarkedAccount(), Day(2021, 12, 31), 450);
    const TRun plain = Report({"returns", fund});
    EXPECT_EQ(plain.Code, 0);
    EXPECT_EQ(plain.Err, "");
    const std::string head = "Name\tHarbour Growth\nDate\t12/31/21\nShare Price\t$20.00\n";
    EXPECT_EQ(plain.Out, head + "Period\t2021\t01/01/21\t12/31/21\t0.0%\t0.0%\t" + kBenchmarkedRate + "\n"
                             "Period\tSince start\t01/01/21\t12/31/21\t0.0%\t0.0%\t" + kBenchmarkedRate + "\n");

    // $450.00 and ($250.00): the replay of this fund's three flows.
    const TRun run = Report({"returns", fund, "--benchmark", index});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, head + "Period\t2021\t01/01/21\t12/31/21\t0.0%\t0.0%\t" + kBenchmarkedRate + "\t-10.0%\n"
                           "Period\tSince start\t01/01/21\t12/31/21\t0.0%\t0.0%\t" + kBenchmarkedRate + "\t-10.0%\n"
                           "Benchmark\tIndex\\tFund\t" + index + "\t$450.00\t($250.00)\t" + kReplayRate + "\n");

    // The fund as its own benchmark: its own value and its own returns.
    const std::string sale = Write("sale.trx", testing::NamedFund(testing::SaleAndCashAccount(), "Cash Paying"));
    const TRun own = Report({"returns", sale, "--benchmark", sale});
    EXPECT_EQ(own.Code, 0) << own.Err;
    EXPECT_NE(own.Out.find("Period\t2021\t01/01/21\t12/31/21\t34.3%\t34.3%\t"), std::string::npos) << own.Out;
    EXPECT_NE(own.Out.find("\t34.3%\n"), std::string::npos) << own.Out;
    const TRun summary = Report({"summary", sale});
    const auto figure = [](const std::string& out, const std::string& name) {
        const std::size_t at = out.find(name + "\t") + name.size() + 1;
        return out.substr(at, out.find('\n', at) - at);
    };
    EXPECT_NE(own.Out.find("\t" + figure(summary.Out, "Value") + "\t" + figure(summary.Out, "Total Return") + "\t"
                           + figure(summary.Out, "Effective Interest Rate") + "\n"),
              std::string::npos)
        << own.Out << summary.Out;
}

TEST_F(ReportSummary, ReturnsOptionsAndRefusals)
{
    const std::string fund = Write("fund.trx", testing::NamedFund(testing::SaleAndCashAccount(), "Cash Paying"));
    const std::string index = Write("index.trx", testing::NamedFund(testing::ThreePriceBenchmark(), "Index Fund"));
    const std::string missing = (m_dir / "missing.trx").string();
    ExpectOptionRows("returns", fund, {
        // To 30 April 2021 the year is a part: 24.0 % for the part alone, at
        // the day's $12.00; at a price of $13 it is (1,300 + 40) / 1,000.
        {"a date", {"--date", "4/30/2021"}, 0,
         "Share Price\t$12.00\nPeriod\t2020\t12/31/20\t12/31/20\t0.0%\t\t\n"
         "Period\t2021\t01/01/21\t04/30/21\t24.0%\t\t\n"},
        {"a date and a price", {"--date", "4/30/2021", "--price", "13"}, 0,
         "Period\t2021\t01/01/21\t04/30/21\t34.0%\t\t\n"},
        {"a benchmark that starts after this fund's money", {"--benchmark", index}, 1,
         "The benchmark " + index + " cannot value this fund's money on 12/31/20: it has no share price on or "
         "before that day.\n"},
        {"a benchmark that is no file", {"--benchmark", missing}, 1,
         "Cannot open file " + missing + ": No such file or directory\n"},
        {"a benchmark without its file", {"--benchmark"}, 2, "--benchmark needs a value\n"},
        {"a date that does not read", {"--date", "2/30/21"}, 2, "--date does not read as a date: 2/30/21\n"},
        {"an option of another command", {"--apply"}, 2, "Unknown option: --apply\n"},
        {"a negative price", {"--price", "-5"}, 1, "Share price must not be negative! (--price -5)\n"},
    });
    EXPECT_EQ(Report({"returns", Write("empty.trx", TFund())}).Err,
              Path("empty.trx") + ": There are no transaction to process!\n");
}

TEST_F(ReportSummary, ReturnsFollowTheRegionalForms)
{
    const std::string fund = Write("fund.trx", testing::NamedFund(testing::SaleAndCashAccount(), "Cash Paying"));
    std::ostringstream out, err;
    const int code = RunReport({"returns", fund, "--date", "12.31.2021"}, testing::European(), out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("Share Price\t13,00 €\nPeriod\t2020\t12.31.20\t12.31.20\t0,0%\t\t\n"
                             "Period\t2021\t01.01.21\t12.31.21\t34,3%\t34,3%\t"),
              std::string::npos)
        << out.str();
}


} // namespace
} // namespace sharetide
