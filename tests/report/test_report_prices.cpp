// A price history through the import command: its rows listed as markers,
// thinned by --prices.
#include "reporttest.h"

#include "model/fundio.h"
#include "records.h"

#include <gtest/gtest.h>

namespace sharetide {
namespace {

using testing::Report;
using testing::TRun;

class ReportPrices : public testing::TReportTest {};

// The 4th and 5th of January 2023 are a Wednesday and Thursday of one
// week, the 11th is in the next; Tuesday the 31st and Wednesday 1 February
// share a week but not a month. Weekly keeps the 5th, 11th and 1st;
// monthly the 31st and the 1st.
TEST_F(ReportPrices, PricesAreMarkersThinnedByWeekOrMonth)
{
    const std::string prices =
        WriteText("prices.csv", "Date,Close\n2023-01-04,10\n2023-01-05,10.5\n2023-01-11,11\n2023-01-31,12\n"
                                "2023-02-01,13\n");
    const std::string fund = Path("fund.trx");
    const struct {
        const char* Prices;
        const char* Summary;
    } cases[] = {
        {"daily", "Summary\tread 5\tadd 5\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 0\n"},
        {"weekly", "Summary\tread 5\tadd 3\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 2\n"},
        {"monthly", "Summary\tread 5\tadd 2\tpresent 0\tconflict 0\tmerged 0\tnot importable 0\tignored 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prices);
        const TRun run = Report({"import", fund, prices, "--prices", c.Prices});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_TRUE(run.Out.ends_with(c.Summary)) << run.Out;
    }
    const TRun monthly = Report({"import", fund, prices, "--prices", "monthly", "--apply"});
    EXPECT_NE(monthly.Out.find("Row\t3\tignored\t01/05/23\t\t\t10.500\t\t\ta later price of the month is kept\n"),
              std::string::npos)
        << monthly.Out;
    EXPECT_EQ(monthly.Err, fund + ": 2 transactions added\n");
    TFund read;
    ASSERT_TRUE(ReadFundFile(fund, read).Ok());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Item(0), NewTransaction(ttNAVMarker, testing::Day(2023, 1, 31), 0, 12, true));
    // Imported again, each is present.
    EXPECT_TRUE(Report({"import", fund, prices, "--prices", "monthly"}).Out.ends_with("present 2\tconflict 0\tmerged 0\tnot importable 0\tignored 3\n"));

    const TRun wrong = Report({"import", fund, prices, "--prices", "yearly"});
    EXPECT_EQ(wrong.Code, 2);
    EXPECT_TRUE(wrong.Err.starts_with("--prices takes daily, weekly or monthly, not yearly\n")) << wrong.Err;
}

} // namespace
} // namespace sharetide
