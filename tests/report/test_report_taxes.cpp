/*
 * Checks the taxes command from a fund file on disk to the exact text it writes. Each test saves a
 * fund through the fixture, runs the command on its path with some options, and compares the exit
 * code, the output and the error text. One account serves the tests that expect figures, so its
 * sale lines are kept as shared constants and the yearly totals can be checked against them. A bad
 * option exits with 2, a file that cannot be reported on with 1.
 */
#include "reporttest.h"

#include "model/fund.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sharetide {
namespace {

using testing::Report;
using testing::TRun;

// The account of the tax report's hand-worked figures (records.h): the
// publication example's sale across both terms in 2009, distributions in
// 2009 and 2010, and a sale in 2011 whose long-term shares come from two
// lots.
TFund Account()
{
    // The symbol matters here: the CSV rows describe each sale by it, as in "5.000 sh QZTGX".
    return testing::NamedFund(testing::TaxAccount(), "Quartz Growth", "QZTGX");
}

class ReportTaxes : public testing::TReportTest {};

// Both lines are one sale at $15.00 a share with a cost of $11.00 a share, split by term: 200 x
// (15 - 11) = $800.00 long and 100 x (15 - 11) = $400.00 short.
constexpr const char* k2009 =
    "Sale\t11/10/09\tlong\t200.000\t05/15/08\t$3,000.00\t$2,200.00\t$800.00\n"
    "Sale\t11/10/09\tshort\t100.000\t05/14/09\t$1,500.00\t$1,100.00\t$400.00\n";
// Sold at $20.00 with a cost of $11.50 a share: 110 x 8.50 = $935.00 and 5 x 8.50 = $42.50. The
// long line joins two lots, so it has VARIOUS in place of one purchase date.
constexpr const char* k2011 =
    "Sale\t03/01/11\tlong\t110.000\tVARIOUS\t$2,200.00\t$1,265.00\t$935.00\n"
    "Sale\t03/01/11\tshort\t5.000\t06/01/10\t$100.00\t$57.50\t$42.50\n";

TEST_F(ReportTaxes, TaxesWritesEverySaleLineDistributionAndYear)
{
    const std::string path = Write("account.trx", Account());
    const TRun run = Report({"taxes", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    // Sales come first, then distributions, then years. 2011 has no distributions line, yet its
    // year line still shows them as $0.00. A year line puts the short-term gain before the
    // long-term one, the reverse of the sale lines.
    EXPECT_EQ(run.Out, std::string(k2009) + k2011
                           + "Distributions\t2009\t$150.00\t$40.00\n"
                             "Distributions\t2010\t$130.00\t$0.00\n"
                             "Year\t2009\t$400.00\t$800.00\t$150.00\t$40.00\n"
                             "Year\t2010\t$0.00\t$0.00\t$130.00\t$0.00\n"
                             "Year\t2011\t$42.50\t$935.00\t$0.00\t$0.00\n");
}

TEST_F(ReportTaxes, TaxesOptions)
{
    const std::string path = Write("account.trx", Account());
    struct TRow {
        const char* Name;
        std::vector<std::string> Options;
        int Code;
        std::string Expected;  // the whole output, or a part of the error when the code is not 0
    };
    // A year without records is no error: empty output and code 0. The CSV groups by term before
    // date, so without --year the short-term sales of 2009 and 2011 stand together under one
    // heading.
    const std::vector<TRow> rows = {
        {"a year of sales", {"--year", "2009"}, 0,
         std::string(k2009) + "Distributions\t2009\t$150.00\t$40.00\nYear\t2009\t$400.00\t$800.00\t$150.00\t$40.00\n"},
        {"a year of distributions alone", {"--year", "2010"}, 0,
         "Distributions\t2010\t$130.00\t$0.00\nYear\t2010\t$0.00\t$0.00\t$130.00\t$0.00\n"},
        {"a year of nothing", {"--year", "2012"}, 0, ""},
        {"the CSV of a year", {"--year", "2011", "--csv"}, 0,
         "Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n"
         "Short-term,,,,,\r\n"
         "5.000 sh QZTGX,06/01/2010,03/01/2011,100.00,57.50,42.50\r\n"
         "Long-term,,,,,\r\n"
         "110.000 sh QZTGX,VARIOUS,03/01/2011,2200.00,1265.00,935.00\r\n"},
        {"the CSV with ISO dates", {"--csv", "--iso-dates"}, 0,
         "Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n"
         "Short-term,,,,,\r\n"
         "100.000 sh QZTGX,2009-05-14,2009-11-10,1500.00,1100.00,400.00\r\n"
         "5.000 sh QZTGX,2010-06-01,2011-03-01,100.00,57.50,42.50\r\n"
         "Long-term,,,,,\r\n"
         "200.000 sh QZTGX,2008-05-15,2009-11-10,3000.00,2200.00,800.00\r\n"
         "110.000 sh QZTGX,VARIOUS,2011-03-01,2200.00,1265.00,935.00\r\n"},
        {"a year that does not read", {"--year", "09x"}, 2, "--year does not read as a year: 09x\n"},
        {"year 0", {"--year", "0"}, 2, "--year does not read as a year: 0\n"},
        {"a year without its value", {"--year"}, 2, "--year needs a value\n"},
        {"ISO dates without the CSV", {"--iso-dates"}, 2, "--iso-dates needs --csv\n"},
        {"an option of another command", {"--date", "1/1/10"}, 2, "Unknown option: --date\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<std::string> args = {"taxes", path};
        args.insert(args.end(), row.Options.begin(), row.Options.end());
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, row.Code) << run.Err;
        // A refusal is matched only in part, so other text may surround the message.
        if (row.Code == 0)
            EXPECT_EQ(run.Out, row.Expected);
        else
            EXPECT_NE(run.Err.find(row.Expected), std::string::npos) << run.Err;
    }
}

TEST_F(ReportTaxes, TaxesFollowsTheRegionalFormsButNotInTheCsv)
{
    const std::string path = Write("account.trx", Account());
    std::ostringstream out, err;
    ASSERT_EQ(RunReport({"taxes", path, "--year", "2011"}, testing::European(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "Sale\t03.01.11\tlong\t110,000\tVARIOUS\t2.200,00 €\t1.265,00 €\t935,00 €\n"
                         "Sale\t03.01.11\tshort\t5,000\t06.01.10\t100,00 €\t57,50 €\t42,50 €\n"
                         "Year\t2011\t42,50 €\t935,00 €\t0,00 €\t0,00 €\n");
    // A fresh stream, as out already holds the regional text. The CSV must equal the one Report
    // writes for the same arguments, with its decimal points and month-first dates.
    std::ostringstream csv;
    ASSERT_EQ(RunReport({"taxes", path, "--year", "2011", "--csv"}, testing::European(), csv, err), 0);
    EXPECT_EQ(csv.str(), Report({"taxes", path, "--year", "2011", "--csv"}).Out);
}

TEST_F(ReportTaxes, TaxesOfAnEmptyFundOrAFileThatIsNoFund)
{
    const TRun empty = Report({"taxes", Write("empty.trx", TFund())});
    EXPECT_EQ(empty.Code, 1);
    EXPECT_EQ(empty.Out, "");
    EXPECT_EQ(empty.Err, Path("empty.trx") + ": There are no transaction to process!\n");
    // This file is never written, so the command fails on opening it; only its name is looked for
    // in the error.
    const TRun missing = Report({"taxes", Path("missing.trx")});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("missing.trx"), std::string::npos) << missing.Err;
}

} // namespace
} // namespace sharetide
