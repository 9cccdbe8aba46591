/*
 * Runs the export command through Report and holds it to the bytes that ExportFund makes from the
 * same fund. One test sends each format word to standard output and then to a file; the other
 * walks a table of command lines that must fail, checking code and message, and compares the
 * fund's bytes before and after.
 */
#include "reporttest.h"

#include "import/export.h"
#include "model/daynumber.h"
#include "model/fundio.h"
#include "records.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sharetide {
namespace {

using testing::Report;
using testing::TRun;

class ReportExport : public testing::TReportTest {};

TEST_F(ReportExport, WritesTheFormatAskedForToStandardOutputOrTheFileNamed)
{
    TFund sample;
    ASSERT_TRUE(ReadFundFile(SHARETIDE_SAMPLE, sample).Ok());
    // The capital OFX shows that the letter case of the word does not matter.
    for (const char* word : {"csv", "qif", "ofx", "OFX"}) {
        SCOPED_TRACE(word);
        const auto format = import::ExportFormatFromWord(word);
        ASSERT_TRUE(format);
        // The command is given no date, so the expected bytes are made for today.
        const std::string expected = import::ExportFund(sample, *format, Today()).Bytes;
        const TRun shown = Report({"export", SHARETIDE_SAMPLE, "--format", word});
        EXPECT_EQ(shown.Code, 0);
        EXPECT_EQ(shown.Err, "");
        EXPECT_EQ(shown.Out, expected);
        const std::string out = Path(std::string("out.") + word);
        const TRun written = Report({"export", "-o", out, SHARETIDE_SAMPLE, "--format", word});
        EXPECT_EQ(written.Code, 0) << written.Err;
        EXPECT_EQ(written.Out, "");
        EXPECT_EQ(testing::Contents(out), expected);
    }
}

TEST_F(ReportExport, MistakesWriteNothing)
{
    const std::string fund = Write("fund.trx", testing::FundOf({testing::Record(ttBuy, 1995, 1, 5, 100, 10, 10)}));
    std::filesystem::create_symlink(fund, Path("link.csv"));
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    } cases[] = {
        {"no format", {"export", fund}, 2, "export needs --format csv, qif or ofx\n"},
        {"an unknown format", {"export", fund, "--format", "xls"}, 2, "--format takes csv, qif or ofx, not xls\n"},
        {"an empty name", {"export", fund, "--format", "csv", "-o", ""}, 2, "-o needs a file name\n"},
        {"the fund itself", {"export", fund, "--format", "csv", "-o", fund}, 1,
         fund + ": is the fund itself; name another file with -o\n"},
        {"a link to the fund", {"export", fund, "--format", "csv", "-o", Path("link.csv")}, 1,
         Path("link.csv") + ": is the fund itself; name another file with -o\n"},
    };
    // Two cases name the fund as the output, directly and through a link, so an export that opened
    // its output before checking would change these bytes.
    const std::string before = testing::Contents(fund);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = Report(c.Args);
        EXPECT_EQ(run.Code, c.Code);
        EXPECT_EQ(run.Out, "");
        // Only the start is compared, so more text may follow the message.
        EXPECT_TRUE(run.Err.starts_with(c.Err)) << run.Err;
    }
    EXPECT_EQ(testing::Contents(fund), before);
}

} // namespace
} // namespace sharetide
