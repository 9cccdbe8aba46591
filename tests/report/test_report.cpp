/*
 * Runs the report tool inside the test process and compares its exit code, its output and its
 * error text with what a user would see. A test builds a TFund in memory, lets the fixture write
 * it to the scratch folder and passes the returned path as an argument to RunReport, with string
 * streams in place of the standard ones. Exit code 0 means success, 1 a run that failed on its
 * data or output, and 2 a command line that was refused. Tables of rows share one loop, and
 * SCOPED_TRACE or a streamed name tells which row failed.
 */
#include "reporttest.h"

#include "views/graphdata.h"

#include "model/fund.h"
#include "records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace sharetide {
namespace {

using testing::Day;
using testing::Report;
using testing::TRun;
using testing::MakeTransaction;

// The fixture's constructor puts the suite name into the folder's name, here
// "sharetide-ReportTool", so renaming this class also renames the scratch folder.
class ReportTool : public testing::TReportTest {};

TEST_F(ReportTool, LedgerWritesTheClipboardTextAndWarnsOnStandardError)
{
    // The running shares go 80, then 80 - 100 = -20, then -21. At a price of 10 the value falls to
    // -200 and -210, so two rows are below zero and each gives a warning.
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1995, 1, 6), 1000, 10, 100));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1995, 1, 7), 10, 10, 1));
    const TRun run = Report({"ledger", Write("oversold.trx", fund)});
    // Overselling is a warning and not a failure: the ledger is still written in full and the exit
    // code stays 0.
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
              "Date\tType\tAmount\tShare Price\t#Shares\tTotal #Shares\tFund Value\r\n"
              "01/05/95\tBUY\t$800.00\t$10.00\t80.000\t80.000\t$800.00\r\n"
              "01/06/95\tSELL\t$1,000.00\t$10.00\t100.000\t-20.000\t($200.00)\r\n"
              "01/07/95\tSELL\t$10.00\t$10.00\t1.000\t-21.000\t($210.00)\r\n");
    // Each row below zero, by its row and date.
    EXPECT_EQ(run.Err, "Warning: You have sold more shares than you own, please correct! (row 2, dated 01/06/95)\n"
                       "Warning: You have sold more shares than you own, please correct! (row 3, dated 01/07/95)\n");
}

TEST_F(ReportTool, CheckCountsTheRecords)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    // A price marker moves no money and no shares, yet it is a record and counts towards the 2.
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 2, 5), 0, 11, 0));
    const TRun run = Report({"check", Write("two.trx", fund)});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "ok 2\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(ReportTool, FilesItCannotTake)
{
    TFund newer;
    // Only the version differs from that of an ordinary fund, so this file is refused for its
    // version and not for damage.
    newer.Version = 2.0f;
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    std::vector<std::uint8_t> truncated = testing::BytesOf(fund);
    // One missing byte is enough: the file promises one transaction and ends inside it.
    truncated.pop_back();

    struct Row {
        const char* name;
        std::string path;
        std::string message;
    };
    // This path is deliberately left without a file, while the folder and the pipe below are
    // created under their names.
    const std::string missing = (m_dir / "missing.trx").string();
    const std::string folder = (m_dir / "folder.trx").string();
    std::filesystem::create_directory(folder);
    // A pipe would stall a reader that waits for its writer.
    const std::string pipe = (m_dir / "pipe.trx").string();
    // ASSERT ends the test here if the pipe cannot be made; its row would otherwise report a
    // missing file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The calls to Write in the table create their files while the table is built, so all of them
    // exist before the first run. The last row holds one transaction more than a fund may: 16,368
    // + 1 = 16,369.
    const Row rows[] = {
        {"missing file", missing, "Cannot open file " + missing + ": No such file or directory\n"},
        {"folder", folder, "Cannot open file " + folder + ": Is a directory\n"},
        {"pipe", pipe, "Cannot open file " + pipe + ": not a regular file\n"},
        {"text file", Write("notes.txt", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}),
         "This is not a Fundoscope file!\n"},
        {"newer version", Write("newer.trx", newer), "This fund file requires a newer version of Fundoscope!\n"},
        {"truncated", Write("truncated.trx", truncated),
         "The fund file is damaged: it ends inside transaction 1 of 1.\n"},
        {"over the capacity",
         Write("big.trx", testing::RawFundFile(std::vector<TTransaction>(
                              TFund::kMaxCount + 1, MakeTransaction(ttBuy, Day(1995, 1, 5), 100, 10, 10)))),
         "List index out of bounds\nThe file holds 16,369 transactions; a fund holds at most 16,368.\n"},
    };
    // Every command that reads a fund names the file in the message, so
    // that with several files on the line the user knows which is meant.
    const std::string statement = WriteText("statement.qif", "!Type:Invst\nD1/5/20\nNBuy\nYGROWTH\nQ10\n^\n");
    // The first word is the command, and the rest are arguments that go after the file. Seven
    // files and ten commands, less the one pair skipped below, make 69 runs.
    const std::vector<std::vector<std::string>> commands = {
        {"check"}, {"ledger"}, {"stats"}, {"graph", "--share-price"}, {"rate"}, {"summary"}, {"returns"}, {"portfolio"},
        {"future", "--rate", "5", "--years", "2"}, {"import", statement},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A message that already contains the path stays as it is, like "Cannot open file <path>:
        // Is a directory". Others get the path in front, as in "<path>: This is not a Fundoscope
        // file!", so the path is expected once.
        const std::string named =
            row.message.find(row.path) == std::string::npos ? row.path + ": " + row.message : row.message;
        for (const std::vector<std::string>& command : commands) {
            // A fund that is not there yet is the one import makes.
            if (command[0] == "import" && row.path == missing)
                continue;
            SCOPED_TRACE(command[0]);
            // The file goes directly after the command: {"graph", "--share-price"} becomes graph
            // <path> --share-price.
            std::vector<std::string> args = {command[0], row.path};
            args.insert(args.end(), command.begin() + 1, command.end());
            const TRun run = Report(args);
            EXPECT_EQ(run.Code, 1);
            // For portfolio only the exit code and the error text are checked; the other commands
            // must not have written anything before they fail.
            if (command[0] != "portfolio") {
                EXPECT_EQ(run.Out, "");
            }
            EXPECT_EQ(run.Err, named);
        }
    }
}

TEST_F(ReportTool, ALedgerThatCannotBeBuiltIsAnErrorNamingTheRecord)
{
    // Two purchases kept in cash of 1e38 shares each: the total overflows.
    TFund fund;
    // The first purchase alone can still be held. The sum with the second cannot, which is why the
    // message names transaction 2 of 2 and its date.
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 4), 100, 10, 1e38, 0));
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 5), 100, 10, 1e38, 0));
    const std::string path = Write("overflow.trx", fund);
    // check prints no ledger but has to build one to find this, so it must fail with the same
    // words as ledger.
    for (const char* command : {"check", "ledger"}) {
        SCOPED_TRACE(command);
        const TRun run = Report({command, path});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, path + ": Floating point overflow\n\nThe ledger cannot be shown: transaction 2 of 2, dated "
                                  "01/05/99, takes the running figures beyond what can be held.\n");
    }
}

// The regional settings are the one lookup that loads the system's locale
// data: only a command that formats something asks for them, and check only
// to say where a ledger fails, in the user's own form.
TEST_F(ReportTool, RegionalSettingsAreLookedUpOnlyWhereTheyShow)
{
    // A fund that works and one that overflows, because check needs the settings only in the
    // second case, to write the date.
    TFund good;
    good.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 800, 10, 80));
    TFund overflowing;
    overflowing.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 4), 100, 10, 1e38, 0));
    overflowing.AddTransaction(MakeTransaction(ttBuy, Day(1999, 1, 5), 100, 10, 1e38, 0));
    const std::string goodPath = Write("good.trx", good);
    const std::string overflowPath = Write("overflow.trx", overflowing);
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int lookups;
        std::string errorPart;
    };
    // In the failing check the date appears as 01.05.99, with the separator set below. That shows
    // that the settings came from the given source and not from a default.
    const Row rows[] = {
        {"no command", {}, 0, "No command given"},
        {"help", {"--help"}, 0, ""},
        {"a good file's check", {"check", goodPath}, 0, ""},
        {"a failing ledger's check", {"check", overflowPath}, 1, "dated 01.05.99,"},
        {"the ledger", {"ledger", goodPath}, 1, ""},
        {"the statistics", {"stats", goodPath}, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int lookups = 0;
        // The settings are passed as a function, so the tool decides when to call it and the
        // counter sees each call.
        const TRegionalSource regional = [&lookups] {
            ++lookups;
            TRegionalSettings european;
            european.DateSeparator = ".";
            return european;
        };
        std::ostringstream out, err;
        (void)RunReport(row.args, regional, out, err);
        // The count must match exactly: a command that asks twice fails here just like one that
        // asks too early.
        EXPECT_EQ(lookups, row.lookups);
        // An empty errorPart is found in any text, so those rows check only the number of lookups.
        EXPECT_NE(err.str().find(row.errorPart), std::string::npos) << err.str();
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
        // With the bad bit set, the stream ignores whatever is written to it and reports nothing
        // by itself. The tool has to look at the stream's state to notice.
        out.setstate(std::ios::badbit);  // as a full disk leaves the stream
        EXPECT_EQ(RunReport({command, path}, TRegionalSettings{}, out, err), 1);
        // The error stream is a separate one and still works, so the failure can be told there.
        EXPECT_EQ(err.str(), "Cannot write the output\n");
    }
}

TEST_F(ReportTool, UsageErrorsGiveTheReasonBeforeTheUsage)
{
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string reason;
    };
    // The tool has to refuse these lines before it opens a file: a.trx is not created here, and
    // trying to read it would end in code 1 instead of 2. With several surplus words the first is
    // named, so "b" and not "c".
    const Row rows[] = {
        {"nothing", {}, "No command given"},
        {"no file", {"ledger"}, "ledger needs a fund file"},
        {"a word too many", {"check", "a.trx", "b.trx"}, "Unexpected argument: b.trx"},
        {"words too many after options", {"rate", "a.trx", "--price", "5", "b", "c"}, "Unexpected argument: b"},
        {"unknown command", {"print", "a.trx"}, "Unknown command: print"},
        {"unknown option", {"ledger", "--wide", "a.trx"}, "Unknown option: --wide"},
        {"option without its value", {"graph", "a.trx", "--fund-value", "--svg"}, "--svg needs a value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TRun run = Report(row.args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, "");
        // The reason must be the very first text and the usage must follow on the next line.
        EXPECT_TRUE(run.Err.starts_with(row.reason + "\nUsage: sharetide-report ")) << run.Err;
    }
    // Help that was asked for is a success, so the usage goes to standard output here instead of
    // standard error.
    const TRun help = Report({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: sharetide-report"), std::string::npos);
}

TEST_F(ReportTool, SampleFundReadsWithoutWarnings)
{
    // SHARETIDE_SAMPLE is a macro that stands for the path of the sample fund, so this test reads
    // a real file and not one it wrote itself.
    const TRun run = Report({"ledger", SHARETIDE_SAMPLE});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_TRUE(run.Out.starts_with("Date\tType\t"));
    // The tabs on both sides make the match a whole column, so a type cannot be found inside some
    // other text.
    for (const char* type : {"\tBUY\t", "\tSELL\t", "\tDIV\t", "\tSTCG\t", "\tLTCG\t", "\tMARK\t"})
        EXPECT_NE(run.Out.find(type), std::string::npos) << type;
}

} // namespace
} // namespace sharetide

namespace sharetide {
namespace {

// Records what the graph command asks to draw.
class TRecordingPictures : public IGraphPictures {
public:
    // The returned text is an error message, and an empty one means that the pictures were
    // written. A test sets Error to make the next call fail.
    std::string Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath) override
    {
        Points = static_cast<int>(graph.Points.size());
        Svg = svgPath;
        Png = pngPath;
        ++Calls;
        return Error;
    }
    int Calls = 0;
    // Starts at -1 so that a graph without points, which would record 0, differs from no call.
    int Points = -1;
    std::string Svg, Png, Error;
};

// Does what Report does, but lends the run an object for the pictures. The caller keeps ownership
// and can read the record afterwards.
TRun ReportWith(const std::vector<std::string>& args, IGraphPictures* pictures)
{
    std::ostringstream out, err;
    const int code = RunReport(args, TRegionalSettings{}, out, err, pictures);
    return {code, out.str(), err.str()};
}

TEST_F(ReportTool, StatsShowsThePageLineByLine)
{
    TFund fund;
    // The bytes E9 and 80 are é and the euro sign in the Windows-1252 character set. The output
    // must give them in UTF-8, so the two sides of the comparison are spelled differently.
    fund.Info.Name.SetText("Caf\xE9 \x80 Fund");
    fund.Info.Symbol.SetText("CAFX");
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 100, 10, 10));
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 2, 5), 1800, 20, 90));
    // This dividend buys no shares, so its $25.00 appears in the second column of its line, while
    // the capital gain below, reinvested in 2 shares, appears in the first.
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 3, 31), 25, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttLongTermCG, Day(1995, 6, 30), 50, 25, 2));
    const TRun run = Report({"stats", Write("stats.trx", fund)});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    // The average price is (10 + 20 + 25) / 3 = 18.33, without the dividend, which has no price.
    // The cost per share is the $1,900 paid plus the $50 reinvested, over 10 + 90 + 2 = 102
    // shares: 1950 / 102 = 19.12.
    EXPECT_EQ(run.Out, "Name:\tCaf\u00E9 \u20AC Fund\n"
                       "Symbol:\tCAFX\n"
                       "Account #:\t\n"
                       "Phone #:\t\n"
                       "Total Buys:\t$1,900.00\n"
                       "Total Sells:\t$0.00\n"
                       "Dividends:\t$0.00\t$25.00\n"
                       "Short Term CG:\t$0.00\t$0.00\n"
                       "Long Term CG:\t$50.00\t$0.00\n"
                       "Totals:\t$50.00\t$25.00\n"
                       "Average Share Price:\t$18.33\n"
                       "Cost per Share:\t$19.12\n");
}

TEST_F(ReportTool, ControlCharactersInTheFundsTextsArePrintedAsEscapes)
{
    struct Row {
        const char* name;
        std::string text;   // as the file holds it
        std::string shown;  // as the tool prints it
    };
    // A backslash is doubled so that the escapes stay unambiguous: a tab prints as \t, while a
    // real backslash followed by t prints as \\t. In the row with undefined bytes the literal is
    // split, because the B after \x81 would be read as one more hexadecimal digit.
    const Row rows[] = {
        {"tab", "Growth\tFund", "Growth\\tFund"},
        {"line breaks", "Growth\r\nFund", "Growth\\r\\nFund"},
        {"escape sequence", "\x1b[31mRed\x1b[0m", "\\x1b[31mRed\\x1b[0m"},
        {"bell and delete", "A\aB\x7f", "A\\x07B\\x7f"},
        {"undefined byte of the set", "A\x81" "B\x9d", "A\\x81B\\x9d"},
        {"backslash itself", "C:\\t", "C:\\\\t"},
        {"letters outside ASCII stay letters", "Caf\xe9 \x80", "Caf\xc3\xa9 \xe2\x82\xac"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFund fund;
        fund.Info.Name.SetText(row.text);
        fund.Info.Symbol.SetText(row.text);
        fund.Info.AccountNumber.SetText(row.text);
        fund.Info.PhoneNumber.SetText(row.text);
        fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 100, 10, 10));
        // The graph command prints only "Empty" for a fund with a single purchase, so a second one
        // on another day is needed for the title to appear.
        fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 2, 5), 100, 10, 10));
        const std::string path = Write("texts.trx", fund);

        const TRun stats = Report({"stats", path});
        EXPECT_EQ(stats.Code, 0);
        // The line break put in front of the output lets the first line match like the others.
        // Each field must fill its line exactly, from its name to the break after the escaped
        // text.
        for (const char* field : {"Name:", "Symbol:", "Account #:", "Phone #:"})
            EXPECT_NE(("\n" + stats.Out).find(std::string("\n") + field + '\t' + row.shown + '\n'), std::string::npos)
                << field << '\n' << stats.Out;
        // Name, symbol, account, phone and eight figures: one line each.
        EXPECT_EQ(std::count(stats.Out.begin(), stats.Out.end(), '\n'), 12);
        // The escape byte is what starts a terminal's control sequences, so it must not reach the
        // output from any of the four fields.
        EXPECT_EQ(stats.Out.find('\x1b'), std::string::npos);

        const TRun graph = Report({"graph", path, "--share-price"});
        EXPECT_EQ(graph.Code, 0);
        EXPECT_TRUE(graph.Out.starts_with("Title\t" + row.shown + "\nLeft title\t")) << graph.Out;

        const TRun summary = Report({"summary", path});
        EXPECT_EQ(summary.Code, 0);
        EXPECT_TRUE(summary.Out.starts_with("Name\t" + row.shown + "\nDate\t")) << summary.Out;

        const TRun portfolio = Report({"portfolio", path});
        EXPECT_EQ(portfolio.Code, 0);
        // The same text is in the name and the symbol, so it must appear twice in neighbouring
        // columns. A raw tab in it would have shifted the columns.
        EXPECT_NE(portfolio.Out.find("\t" + row.shown + "\t" + row.shown + "\t"), std::string::npos) << portfolio.Out;
        EXPECT_EQ(portfolio.Out.find('\x1b'), std::string::npos);
    }
}

TEST_F(ReportTool, GraphWritesWhatTheChartIsGivenAndDrawsIt)
{
    TFund fund;
    fund.Info.Name.SetText("Growth");
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    // The dividend has neither price nor shares and gives no point, which is why four transactions
    // make three points.
    fund.AddTransaction(MakeTransaction(ttDividend, Day(1995, 3, 31), 25, 0, 0, 0));
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 6, 30), 0, 13.25, 0));
    fund.AddTransaction(MakeTransaction(ttSell, Day(1995, 9, 1), 280, 14, 20));
    const std::string path = Write("graph.trx", fund);
    TRecordingPictures pictures;
    // The values drawn are shares times price: 80 x 12.5 = 1000, 80 x 13.25 = 1060, and after the
    // sale 60 x 14 = 840. The X values are day numbers: January 5 to June 30 is 176 days, from
    // 728298 to 728474.
    TRun run = ReportWith({"graph", path, "--fund-value", "--png", "out.png"}, &pictures);
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "Title\tGrowth\n"
                       "Left title\tFund Value\n"
                       "Bottom title\tTransaction Date\n"
                       "X min\t728298\n"
                       "X max\t728537\n"
                       "Y min\t840\n"
                       "Y max\t1061\n"
                       "Y step\t100\n"
                       "Y label step\t100\n"
                       "Decimals\t0\n"
                       "Point\t0\t728298\t1000\t#0000FF\t0\n"
                       "Point\t1\t728474\t1060\t#000000\t2\n"
                       "Point\t2\t728537\t840\t#FF0000\t3\n");
    // One call carries both file names, and the kind of picture that was not asked for has an
    // empty one.
    EXPECT_EQ(pictures.Calls, 1);
    EXPECT_EQ(pictures.Points, 3);
    EXPECT_EQ(pictures.Png, "out.png");
    EXPECT_EQ(pictures.Svg, "");

    // A picture that cannot be written is a failure.
    pictures.Error = "Cannot write file out.png: Permission denied";
    // The recorder is used again and now returns an error, which must come out unchanged apart
    // from the line break and turn the exit code into 1.
    run = ReportWith({"graph", path, "--share-price", "--png", "out.png"}, &pictures);
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "Cannot write file out.png: Permission denied\n");

    // A range too wide for the graph's step prints the step the labels take.
    TFund wide;
    wide.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 10, 100));
    wide.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 1, 7), 0, 95.5, 0));
    // The prices run from 10 to 95.5. A label at each step of 2 would make more than 40, so the
    // labels take every fifth step.
    run = Report({"graph", Write("wide.trx", wide), "--share-price"});
    EXPECT_NE(run.Out.find("Y step\t2\nY label step\t10\n"), std::string::npos) << run.Out;

    TFund one;
    one.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 5), 1000, 12.5, 80));
    // A single transaction is no error: the command succeeds and says that there is nothing to
    // draw.
    run = Report({"graph", Write("one.trx", one), "--share-price"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "Empty\n");
}

TEST_F(ReportTool, GraphTakesExactlyOneKindOfGraph)
{
    // No file is written under this name. The exit code 2 therefore shows that the choice of graph
    // is checked before the fund is read.
    const std::string path = (m_dir / "any.trx").string();
    // The three lines have no kind of graph, two kinds at once, and --svg without its value.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"graph", path}, {"graph", path, "--share-price", "--fund-value"}, {"graph", path, "--svg"}}) {
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find("Usage: sharetide-report"), std::string::npos);
    }
}

TEST_F(ReportTool, PictureNamesThatCannotBeUsedAreUsageErrors)
{
    TFund fund;
    const std::string path = Write("fund.trx", fund);
    const std::string picture = (m_dir / "graph.png").string();
    // The temporary stream is closed at the end of this statement, so the picture is on disk
    // before the tool runs.
    std::ofstream(picture) << "old";
    struct TCase {
        const char* Name;
        std::vector<std::string> Args;
        std::string Why;
    };
    // The last row spells the same file in another way, with "/./" in the path, so comparing the
    // two names as text would not be enough. In the second row the PNG name is good, but the empty
    // SVG name must still be refused.
    const TCase cases[] = {
        {"an empty PNG name", {"graph", path, "--fund-value", "--png", ""}, "--png needs a file name\n"},
        {"an empty SVG name", {"graph", path, "--fund-value", "--svg", "", "--png", picture}, "--svg needs a file name\n"},
        {"one name for both", {"graph", path, "--fund-value", "--svg", picture, "--png", picture},
         "--svg and --png name the same file\n"},
        {"one file by two names", {"graph", path, "--fund-value", "--svg", picture, "--png", m_dir.string() + "/./graph.png"},
         "--svg and --png name the same file\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = Report(c.Args);
        EXPECT_EQ(run.Code, 2) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        // Only the start is compared, so further text may follow the reason.
        EXPECT_TRUE(run.Err.starts_with(c.Why)) << c.Name << ": " << run.Err;
    }
}

// A run of the tool and what it must give: the exit code, the output and
// how standard error starts.
struct TRow {
    const char* Name;
    std::vector<std::string> Args;
    int Code;
    // The two tests read an empty Out differently: the rate test then skips the comparison, while
    // the future test requires that nothing was printed.
    std::string Out;
    // An empty Err is the start of any text, so such a row makes no demand on standard error.
    std::string Err;
};

TEST_F(ReportTool, RateSolvesAsTheInterestWizardDoes)
{
    TFund fund;
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 1000, 10, 100));
    // This marker supplies the share price when --price is not given: 100 shares at 11 make the
    // $1,100.00 of the first row.
    fund.AddTransaction(MakeTransaction(ttNAVMarker, Day(1995, 12, 31), 0, 11, 0));
    const std::string path = Write("rate.trx", fund);
    // The solver stops close to its goal and not exactly on it: $1,100.42 at the rate found
    // against a fund value of $1,100.00. Values that read well but have no solution end with code
    // 1, and text that does not read as a date or a number ends with code 2.
    const TRow rows[] = {
        {"grown to 1100 in a year", {"rate", path, "--date", "01/01/1996"}, 0,
         "Date\t01/01/1996\nShare Price\t11.000\nNumber Shares\t100.000\nFund Value\t$1,100.00\n"
         "Iterations\t11\nSimple Interest\t9.6%\nEffective Interest Rate\t10.0%\nTotal Buys\t$1,100.42\n"
         "Total Sells\t$0.00\nTotal Distributions\t$0.00\nFund Value at Rate\t$1,100.42\n",
         ""},
        {"a loss: a price of 5", {"rate", path, "--date", "01/01/1996", "--price", "5"}, 0, "", ""},
        {"out of range", {"rate", path, "--date", "01/01/1996", "--price", "2000"}, 1,
         "Date\t01/01/1996\nShare Price\t2000.000\nNumber Shares\t100.000\nFund Value\t$200,000.00\n",
         "The computer is"},
        {"out of range below", {"rate", path, "--date", "01/01/1996", "--price", "-1"}, 1, "", "The computer is"},
        {"out of range far above", {"rate", path, "--date", "01/01/1996", "--price", "1e30"}, 1, "",
         "The computer is"},
        {"a date before the last", {"rate", path, "--date", "12/30/1995"}, 1,
         "Date\t12/30/1995\nShare Price\t11.000\nNumber Shares\t100.000\nFund Value\t$1,100.00\n",
         "Enter a date greater than last transaction!\n"},
        {"a date that does not read", {"rate", path, "--date", "2/30/96"}, 2, "", "--date does not read"},
        {"a price that does not read", {"rate", path, "--price", "$11"}, 2, "", "--price does not read"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TRun run = Report(row.Args);
        EXPECT_EQ(run.Code, row.Code);
        // Rows that leave Out empty check only the code and the start of the error text.
        if (!row.Out.empty()) {
            EXPECT_EQ(run.Out, row.Out);
        }
        EXPECT_TRUE(run.Err.starts_with(row.Err)) << run.Err;
    }
    // At a price of 5 the fund is worth $500 after a year, half of the $1,000 paid, so the rate is
    // -50.0%.
    EXPECT_NE(Report(rows[1].Args).Out.find("Effective Interest Rate\t-50.0%\n"), std::string::npos);
    // The rows are picked by the start of their names, so a new row for this error must be named
    // "out of range" as well. The tool may print the fund's figures first but no line about
    // interest.
    for (const TRow& row : rows)
        if (std::string_view(row.Name).starts_with("out of range")) {
            EXPECT_EQ(Report(row.Args).Out.find("Interest"), std::string::npos) << row.Name;
        }

    // A fund without transactions is a valid file, so it is the command and not the reader that
    // refuses it.
    TFund none;
    const TRun empty = Report({"rate", Write("empty.trx", none)});
    EXPECT_EQ(empty.Code, 1);
    EXPECT_EQ(empty.Err, Path("empty.trx")
                             + ": There are no transaction to process!\nPlease load or enter fund information\nfirst.\n");
}

TEST_F(ReportTool, FutureProjectsAsTheEstimatorDoes)
{
    TFund fund;
    // 100 shares at 10 make the fund worth $1,000, so the row that takes its principle from the
    // file must give the same $1,100.00 as the row that states it.
    fund.AddTransaction(MakeTransaction(ttBuy, Day(1995, 1, 1), 1000, 10, 100));
    const std::string path = Write("future.trx", fund);
    // The monthly rate is the one that compounds to the yearly rate: 1.1^(1/12) - 1, about 0.797%.
    // Over ten years $1,000 grows to $2,593.74 and the payments of $100 to $19,986.39, together
    // $22,580.13. Withdrawals are negative payments and may take the result below zero. A rate of
    // 1e-300 is positive as typed but rounds to zero, so its message quotes it; -1e-300 gets the
    // plain message.
    const TRow rows[] = {
        {"a year at ten percent", {"future", "--principle", "1000", "--rate", "10", "--monthly", "0", "--years", "1"},
         0, "Future Value\t$1,100.00\n", ""},
        {"ten years with a monthly investment",
         {"future", "--principle", "1000", "--rate", "10", "--monthly", "100", "--years", "10"}, 0,
         "Future Value\t$22,580.13\n", ""},
        {"withdrawals", {"future", "--principle", "1000", "--rate", "10", "--monthly", "-100", "--years", "5"}, 0,
         "Future Value\t($6,045.61)\n", ""},
        {"the fund's value as the principle", {"future", path, "--rate", "10", "--years", "1"}, 0,
         "Future Value\t$1,100.00\n", ""},
        {"no rate", {"future", "--principle", "1000", "--years", "1"}, 1, "",
         "The effective interest rate must be above zero (--rate)\n"},
        {"a rate that rounds to zero", {"future", "--principle", "1000", "--rate", "1e-300", "--years", "1"}, 1, "",
         "The effective interest rate must be above zero (--rate): 1e-300 rounds to zero\n"},
        {"a rate below zero", {"future", "--principle", "1000", "--rate", "-1e-300", "--years", "1"}, 1, "",
         "The effective interest rate must be above zero (--rate)\n"},
        {"no years", {"future", "--principle", "1000", "--rate", "10", "--years", "0"}, 1, "",
         "The number of years must be above zero (--years)\n"},
        {"years that are not whole", {"future", "--rate", "10", "--years", "2.5"}, 2, "", "--years does not read"},
        {"a principle with a currency sign", {"future", "--principle", "$5", "--rate", "1", "--years", "1"}, 2, "",
         "--principle does not read"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TRun run = Report(row.Args);
        EXPECT_EQ(run.Code, row.Code);
        // Compared even when empty, so a refused projection must not print a value.
        EXPECT_EQ(run.Out, row.Out);
        EXPECT_TRUE(run.Err.starts_with(row.Err)) << run.Err;
    }
}

} // namespace
} // namespace sharetide
