#include "report/report.h"

#include "model/fund.h"
#include "model/streams.h"
#include "records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace sharetide {
namespace {

using testing::Day;
using testing::MakeTransaction;

struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

TRun Report(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = RunReport(args, TRegionalSettings{}, out, err);
    return {code, out.str(), err.str()};
}

class ReportTool : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string Write(const std::string& name, TFund& fund)
    {
        TMemoryOutStream out;
        EXPECT_TRUE(fund.SaveToStream(out).Ok);
        return Write(name, out.Data());
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir = [] {
        auto dir = std::filesystem::temp_directory_path()
            / ("sharetide-report-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        return dir;
    }();
};

TEST_F(ReportTool, LedgerWritesTheClipboardTextAndWarnsOnStandardError)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1995, 1, 6), 1000, 10, 100));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1995, 1, 7), 10, 10, 1));
    const TRun run = Report({"ledger", Write("oversold.trx", fund)});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
              "Date\tType\tAmount\tShare Price\t#Shares\tTotal #Shares\tFund Value\r\n"
              "01/05/95\tBUY\t$800.00\t$10.00\t80.000\t80.000\t$800.00\r\n"
              "01/06/95\tSELL\t$1,000.00\t$10.00\t100.000\t-20.000\t($200.00)\r\n"
              "01/07/95\tSELL\t$10.00\t$10.00\t1.000\t-21.000\t($210.00)\r\n");
    EXPECT_EQ(run.Err, "Warning: You have sold more shares than you own, please correct!\n"
                       "Warning: You have sold more shares than you own, please correct!\n");
}

TEST_F(ReportTool, CheckCountsTheRecords)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 2, 5), 0, 11, 0));
    const TRun run = Report({"check", Write("two.trx", fund)});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "ok 2\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(ReportTool, FilesItCannotTake)
{
    TFund newer;
    newer.Version = 2.0f;
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    TMemoryOutStream out;
    ASSERT_TRUE(fund.SaveToStream(out).Ok);
    std::vector<std::uint8_t> truncated = out.Data();
    truncated.pop_back();

    struct Row {
        const char* name;
        std::string path;
        std::string message;
    };
    const std::string missing = (m_dir / "missing.trx").string();
    const std::string folder = (m_dir / "folder.trx").string();
    std::filesystem::create_directory(folder);
    // A pipe would stall a reader that waits for its writer.
    const std::string pipe = (m_dir / "pipe.trx").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Row rows[] = {
        {"missing file", missing, "Cannot open file " + missing + ": No such file or directory\n"},
        {"folder", folder, "Cannot open file " + folder + ": Is a directory\n"},
        {"pipe", pipe, "Cannot open file " + pipe + ": not a regular file\n"},
        {"text file", Write("notes.txt", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}),
         "This is not a Fundoscope file!\n"},
        {"newer version", Write("newer.trx", newer), "This fund file requires a newer version of Fundoscope!\n"},
        {"truncated", Write("truncated.trx", truncated),
         "The fund file is damaged: it ends inside transaction 1 of 1.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* command : {"check", "ledger"}) {
            SCOPED_TRACE(command);
            const TRun run = Report({command, row.path});
            EXPECT_EQ(run.Code, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, row.message);
        }
    }
}

TEST_F(ReportTool, ALedgerThatCannotBeBuiltIsAnErrorNamingTheRecord)
{
    // Two purchases kept in cash of 1e38 shares each: the total overflows.
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 4), 100, 10, 1e38, 0));
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 5), 100, 10, 1e38, 0));
    const std::string path = Write("overflow.trx", fund);
    for (const char* command : {"check", "ledger"}) {
        SCOPED_TRACE(command);
        const TRun run = Report({command, path});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "Floating point overflow\n\nThe ledger cannot be shown: transaction 2 of 2, dated "
                           "01/05/99, takes the running figures beyond what can be held.\n");
    }
}

TEST_F(ReportTool, OutputThatCannotBeWrittenIsAFailure)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    const std::string path = Write("one.trx", fund);
    for (const char* command : {"check", "ledger"}) {
        SCOPED_TRACE(command);
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);  // as a full disk leaves the stream
        EXPECT_EQ(RunReport({command, path}, TRegionalSettings{}, out, err), 1);
        EXPECT_EQ(err.str(), "Cannot write the output\n");
    }
}

TEST_F(ReportTool, UsageErrors)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"ledger"}, {"check", "a", "b"}, {"print", "a.trx"}}) {
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("Usage: sharetide-report"), std::string::npos);
    }
    const TRun help = Report({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: sharetide-report"), std::string::npos);
}

TEST_F(ReportTool, SampleFundReadsWithoutWarnings)
{
    const TRun run = Report({"ledger", SHARETIDE_SAMPLE});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_TRUE(run.Out.starts_with("Date\tType\t"));
    for (const char* type : {"\tBUY\t", "\tSELL\t", "\tDIV\t", "\tSTCG\t", "\tLTCG\t", "\tMARK\t"})
        EXPECT_NE(run.Out.find(type), std::string::npos) << type;
}

} // namespace
} // namespace sharetide
