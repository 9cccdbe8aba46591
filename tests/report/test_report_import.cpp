/*
 * Runs the import command on funds in a scratch folder and checks the exit code, the tab-separated
 * listing and the bytes or records of the fund file afterwards. Without --apply the command only
 * lists; with it the fund is written, so tests that compare before and after read the file around
 * the run. The fixture points the XDG folders into the scratch folder before a test and puts them
 * back after it. The statements come from Fixture or are written on the spot by WriteText.
 */
#include "reporttest.h"

#include "../import/importtest.h"

#include "model/fund.h"
#include "model/fundio.h"
#include "model/transaction.h"
#include "records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace sharetide {
namespace {

using import::testing::Fixture;
using testing::Contents;
using testing::Day;
using testing::LineOf;
using testing::Report;
using testing::TRun;


// The tool keeps versions and reads its settings where the desktop's
// folders are: here, the test's own, never the user's.
class ReportImport : public testing::TReportTest {
protected:
    // Each value is saved before it is overwritten, because the environment outlives the test and
    // the next one in this process would see it.
    void SetUp() override
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            // The text is copied at once: setenv may change or free what getenv points to.
            const char* was = std::getenv(name);
            m_saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        }
        ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was unset is unset again; setting it to an empty string would leave it
        // defined.
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        TReportTest::TearDown();
    }

private:
    // Names with their earlier values, nullopt for a variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(ReportImport, ADryRunListsEveryRowAndWritesNothing)
{
    TFund fund;
    // 1000 at 25 makes 40 shares, the same purchase as row 1 of the statement, which is dated two
    // days earlier and still counts as present.
    fund.AddTransaction(NewTransaction(ttBuy, Day(2023, 1, 8), 1000, 25, true));
    const std::string path = Path("fund.trx");
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    const std::string before = Contents(path);

    const TRun run = Report({"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(LineOf(run.Out, "Row\t1\t"), "Row\t1\tpresent\t01/06/23\tBUY\t$1,000.00\t25.000\t40.000\t40.000\t"
                                           "fund row 1, 01/08/23");
    // 1000 / 25.3 is 39.5257: one field shows it with three decimals, the next with four.
    EXPECT_EQ(LineOf(run.Out, "Row\t2\t"), "Row\t2\tadd\t01/13/23\tBUY\t$1,000.00\t25.300\t39.526\t39.5257\t");
    // One dividend of $48.30 reinvested at 25.938 comes as two rows, 48.30 / 25.938 = 1.862
    // shares. The DIV is added, the BUY is merged into it, and each names the other.
    EXPECT_EQ(LineOf(run.Out, "Row\t8\t"), "Row\t8\tadd\t10/03/23\tDIV\t$48.30\t25.938\t1.862\t\tpaired with row 9");
    EXPECT_EQ(LineOf(run.Out, "Row\t9\t"), "Row\t9\tmerged\t10/03/23\tBUY\t$48.30\t25.938\t\t1.8621\tpaired with row 8");
    EXPECT_EQ(LineOf(run.Out, "Row\t11\t"), "Row\t11\tnot importable\t11/01/23\t\t\t\t\t\tTRANSFER: shares moved in without money and without a price");
    EXPECT_EQ(LineOf(run.Out, "Row\t17\t"),
              "Row\t17\tignored\t05/05/23\tBUY\t$500.00\t50.000\t\t10.000\tanother security: OTHRX");
    EXPECT_EQ(LineOf(run.Out, "Position"), "Position\t95.488\t95.488\t0.000");
    // The buckets must add up to the rows read: 9 + 1 + 0 + 1 + 6 + 4 = 21.
    EXPECT_EQ(LineOf(run.Out, "Summary"),
              "Summary\tread 21\tadd 9\tpresent 1\tconflict 0\tmerged 1\tnot importable 6\tignored 4");
}

TEST_F(ReportImport, ApplyCreatesTheFundAndASecondImportAddsNothing)
{
    const std::string path = Path("new.trx");
    // The dry run accepts a fund that does not exist yet and must not create it; only --apply
    // does.
    const TRun dry = Report({"import", path, Fixture("every_action.qif"), "--symbol", "SHTDX"});
    EXPECT_EQ(dry.Code, 0) << dry.Err;
    EXPECT_FALSE(std::filesystem::exists(path));

    const TRun first = Report({"import", path, Fixture("every_action.qif"), "--symbol", "SHTDX", "--apply"});
    EXPECT_EQ(first.Code, 0) << first.Err;
    EXPECT_EQ(LineOf(first.Out, "Summary"),
              "Summary\tread 29\tadd 16\tpresent 0\tconflict 0\tmerged 0\tnot importable 10\tignored 3");
    TFund saved;
    ASSERT_TRUE(ReadFundFile(path, saved).Ok());
    EXPECT_EQ(saved.Count(), 16);
    // The symbol is the one given as an option; the name was not on the command line, so it comes
    // from the statement.
    EXPECT_EQ(saved.Info.Symbol.Text(), "SHTDX");
    EXPECT_EQ(saved.Info.Name.Text(), "Sharetide Growth Fund");

    // The fund's own symbol now picks the security.
    const TRun second = Report({"import", path, Fixture("every_action.qif"), "--apply"});
    EXPECT_EQ(second.Code, 0) << second.Err;
    EXPECT_EQ(LineOf(second.Out, "Summary"),
              "Summary\tread 29\tadd 0\tpresent 16\tconflict 0\tmerged 0\tnot importable 10\tignored 3");
    TFund again;
    ASSERT_TRUE(ReadFundFile(path, again).Ok());
    EXPECT_EQ(again.Count(), 16);
}

// Rows 1 and 2 of the statement, 1000 at 25 on 01/06 and 1000 at 25.3 on
// 01/13, conflict with the fund's 1000 at 26 on 01/08 and 1000 at 25 on
// 01/14. Replaced, the fund holds the broker's figures and not its own,
// and a second import finds the rows present.
TEST_F(ReportImport, ConflictsReplaceTheFundsRecordsByRowNumberOrAll)
{
    // These four are compared with the saved records as whole transactions, so row1 and row2 must
    // be built just as the import builds them.
    const TTransaction row1 = NewTransaction(ttBuy, Day(2023, 1, 6), 1000, 25, true);
    const TTransaction row2 = NewTransaction(ttBuy, Day(2023, 1, 13), 1000, 25.3, true);
    const TTransaction held1 = NewTransaction(ttBuy, Day(2023, 1, 8), 1000, 26, true);
    const TTransaction held2 = NewTransaction(ttBuy, Day(2023, 1, 14), 1000, 25, true);
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
        std::vector<std::string> Replaces;  // the listing's Replace lines
        std::vector<TTransaction> Held, Gone;
        const char* Told;
        const char* SecondSummary;
    };
    // In the first case row 2 stays a conflict, so the second import counts 8 added + row 1 = 9
    // present. Replacing both gives 10 present and no conflict. The Replace lines follow the order
    // asked for: "2, 1" lists row 2 first, while --replace-conflicts goes by row.
    const TCase cases[] = {
        {"row 1", {"--replace", "1"}, {"Replace\t1\tfund row 1"}, {row1, held2}, {held1},
         "8 transactions added, 1 replaced",
         "Summary\tread 21\tadd 0\tpresent 9\tconflict 1\tmerged 1\tnot importable 6\tignored 4"},
        {"rows 2 and 1", {"--replace", "2, 1"}, {"Replace\t2\tfund row 2", "Replace\t1\tfund row 1"},
         {row1, row2}, {held1, held2}, "8 transactions added, 2 replaced",
         "Summary\tread 21\tadd 0\tpresent 10\tconflict 0\tmerged 1\tnot importable 6\tignored 4"},
        {"every conflict", {"--replace-conflicts"}, {"Replace\t1\tfund row 1", "Replace\t2\tfund row 2"},
         {row1, row2}, {held1, held2}, "8 transactions added, 2 replaced",
         "Summary\tread 21\tadd 0\tpresent 10\tconflict 0\tmerged 1\tnot importable 6\tignored 4"},
    };
    for (const TCase& c : cases) {
        TFund fund;
        fund.AddTransaction(held1);
        fund.AddTransaction(held2);
        const std::string path = Path("replaced.trx");
        // The cases share this path, so the fund left by the one before is removed first.
        std::filesystem::remove(path);
        ASSERT_TRUE(WriteFundFile(fund, path).Ok());
        std::vector<std::string> args = {"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        // Before the apply, the document names the replacements the text does.
        std::vector<std::string> dry = args;
        dry.push_back("--json");
        const nlohmann::json document = nlohmann::json::parse(Report(dry).Out);
        std::vector<std::string> told;
        for (const nlohmann::json& r : document.at("replaces"))
            told.push_back("Replace\t" + std::to_string(r.at("source").get<int>()) + "\tfund row "
                           + std::to_string(r.at("fund_row").get<int>()));
        EXPECT_EQ(told, c.Replaces) << c.Name;
        args.push_back("--apply");
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, 0) << c.Name << ": " << run.Err;
        // The summary counts the conflicts found, not those left: 2 in every case, also where only
        // row 1 is replaced.
        EXPECT_EQ(LineOf(run.Out, "Summary"),
                  "Summary\tread 21\tadd 8\tpresent 0\tconflict 2\tmerged 1\tnot importable 6\tignored 4")
            << c.Name;
        std::vector<std::string> replaces;
        std::istringstream lines(run.Out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("Replace\t"))
                replaces.push_back(line);
        EXPECT_EQ(replaces, c.Replaces) << c.Name;
        // What was done is told on standard error, apart from the listing.
        EXPECT_NE(run.Err.find(c.Told), std::string::npos) << c.Name << ": " << run.Err;
        TFund saved;
        ASSERT_TRUE(ReadFundFile(path, saved).Ok()) << c.Name;
        EXPECT_EQ(saved.Count(), 10) << c.Name;  // 2 held, 8 added
        const std::vector<TTransaction> records = saved.Transactions();
        // Exactly one, so that no record is lost and none stands twice.
        for (const TTransaction& t : c.Held)
            EXPECT_EQ(std::count(records.begin(), records.end(), t), 1) << c.Name;
        for (const TTransaction& t : c.Gone)
            EXPECT_EQ(std::count(records.begin(), records.end(), t), 0) << c.Name;
        const TRun second = Report({"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX"});
        EXPECT_EQ(LineOf(second.Out, "Summary"), c.SecondSummary) << c.Name;
    }
}

TEST_F(ReportImport, AReplacementNamingNoConflictIsAUsageError)
{
    TFund fund;
    // At 26 instead of 25 this conflicts with row 1 of the statement; row 2 has no held record
    // against it.
    fund.AddTransaction(NewTransaction(ttBuy, Day(2023, 1, 8), 1000, 26, true));
    const std::string path = Path("fund.trx");
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    const std::string before = Contents(path);
    struct TCase {
        std::vector<std::string> Options;
        const char* Message;
    };
    // A comma at the end leaves an empty piece, which is refused like any other text that is not a
    // number.
    const TCase cases[] = {
        {{"--replace", "2"}, "--replace 2: row 2 is not a conflict"},
        {{"--replace", "1,x"}, "--replace 1,x: \"x\" is not a row number"},
        {{"--replace", "1,"}, "\"\" is not a row number"},
        {{"--replace", "1", "--replace-conflicts"}, "exclude each other"},
    };
    for (const TCase& c : cases) {
        // With --apply given, an unchanged fund shows that the refusal came before the write.
        std::vector<std::string> args = {"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX", "--apply"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TRun run = Report(args);
        EXPECT_EQ(run.Code, 2) << c.Message << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(Contents(path), before) << c.Message;
    }
}

// As the window's Save does: the link stays and the file it names is made.
TEST_F(ReportImport, ApplyThroughADanglingLinkCreatesTheFileTheLinkNames)
{
    std::filesystem::create_directory(Path("funds"));
    const std::string link = Path("fund.trx");
    // The target is relative and so is taken from the link's own folder; funds exists but
    // growth.trx does not.
    std::filesystem::create_symlink("funds/growth.trx", link);
    const TRun run = Report({"import", link, Fixture("every_action.qif"), "--symbol", "SHTDX", "--apply"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    TFund saved;
    ASSERT_TRUE(ReadFundFile(Path("funds/growth.trx"), saved).Ok());
    EXPECT_EQ(saved.Count(), 16);

    // Here the folder is missing too. The import fails instead of making it, and the message gives
    // both the link and the file it names.
    const std::string lost = Path("lost.trx");
    std::filesystem::create_symlink("gone/growth.trx", lost);
    const TRun refused = Report({"import", lost, Fixture("every_action.qif"), "--symbol", "SHTDX", "--apply"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("Cannot create file " + lost + ": No such file or directory (the link names "),
              std::string::npos)
        << refused.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(lost));
}

// As the window's Save keeps one: in the same folder, by the same settings.
TEST_F(ReportImport, ApplyKeepsTheReplacedFundAsAVersion)
{
    // Versions counts what is left after the import: the old one and the new make 2; a count of
    // one leaves the new; turned off, nothing is added or pruned and the old one stays.
    struct TRow {
        const char* Name;
        const char* Settings;  // the settings file's text; none when null
        std::size_t Versions;
        bool Kept;  // the newest version is the fund the import replaced
    };
    // Each fund has a version of 2001 already, which only the count keeps:
    // a count of one prunes it.
    const TRow rows[] = {
        {"no settings file", nullptr, 2, true},
        {"a count", "[Backups]\nCount=1\n", 1, true},
        {"turned off", "[Backups]\nEnabled=0\n", 1, false},
    };
    // SetUp has set XDG_DATA_HOME to this data folder, so the command keeps its versions below it.
    const std::string backups = Path("data") + "/Sharetide/backups";
    const TVersionStamp old{978307200, 1};  // 2001-01-01 00:00:00 UTC
    for (const TRow& row : rows) {
        // A settings file left by an earlier row would decide this one too.
        std::filesystem::remove_all(Path("config"));
        std::filesystem::create_directories(Path("config/Sharetide"));
        if (row.Settings)
            WriteText("config/Sharetide/SHRTIDE.INI", row.Settings);
        TFund fund;
        fund.AddTransaction(NewTransaction(ttBuy, Day(2023, 1, 8), 1000, 25, true));
        const std::string path = Write(std::string(row.Name) + ".trx", fund);
        const std::string before = Contents(path);
        const std::string series = SeriesFolder(backups, path);
        std::filesystem::create_directories(series);
        // The base class's Write is named outright: it takes a path and bytes, while the Write
        // above takes a fund.
        TScratchFolderTest::Write(series + "/" + VersionName(path, old), testing::BytesOf(TFund()));
        const TRun run = Report({"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX", "--apply"});
        ASSERT_EQ(run.Code, 0) << row.Name << ": " << run.Err;
        const std::vector<TVersion> versions = ListVersions(backups, path);
        // At least one version is wanted in each row, so stopping here on a wrong size also keeps
        // versions[0] in range.
        ASSERT_EQ(versions.size(), row.Versions) << row.Name;
        // The newest comes first. A stamp other than the old one means that the import made it.
        EXPECT_EQ(versions[0].Stamp != old, row.Kept) << row.Name;
        if (row.Kept) {
            EXPECT_EQ(Contents(versions[0].Path), before) << row.Name;
        }
    }
}

TEST_F(ReportImport, ANewFundTakesTheSecuritysNameInItsOwnCharacterSet)
{
    const std::string path = Path("elan.trx");
    // The same statement holds this security too, chosen here by a number in place of a ticker;
    // the symbol stored is the text given.
    const TRun run = Report({"import", path, Fixture("statement_sgml.ofx"), "--symbol", "111111111", "--apply"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    TFund saved;
    ASSERT_TRUE(ReadFundFile(path, saved).Ok());
    // 0xC9 is the single Latin-1 byte for E with an acute accent, so the name must not be stored
    // as UTF-8.
    EXPECT_EQ(saved.Info.Name.Text(), "Fonds \xC9lan Growth & Income");
    EXPECT_EQ(saved.Info.Symbol.Text(), "111111111");
    EXPECT_EQ(saved.Count(), 10);
}

// A statement is someone else's text: what it names reaches the terminal as
// visible escapes, and every row stays one line.
TEST_F(ReportImport, ControlCharactersOfAStatementArePrintedAsEscapes)
{
    // ESC [2J clears a terminal and the tab would start a new field of the row; both sit in the
    // action's text.
    const std::string statement =
        WriteText("odd.qif", "!Type:Invst\nD1/5/20\nNShrsIn\x1b[2J\tX\nYGROWTH\nQ10\n^\n");
    const TRun run = Report({"import", Path("fund.trx"), statement});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out.find('\x1b'), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\\x1b[2J\\tX"), std::string::npos) << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 2) << run.Out;  // the row and the summary

    // A message on standard error that repeats the statement's text (a
    // date that does not read, the securities it holds) escapes it too.
    const std::string header = "Run Date,Account,Action,Symbol,Security Description,Security Type,Quantity,"
                               "Price ($),Commission ($),Fees ($),Accrued Interest ($),Amount ($),Settlement Date\n";
    // Everything after the date of a line, so that the same row can follow a date that reads and
    // one that does not.
    const std::string row = ", Ind, YOU BOUGHT X (TMIX), TMIX, X,Mutual Fund,10.5,100.00,,,,-1050.00,02/06/2023\n";
    const std::string badDate = WriteText("bad-date.csv", header + "02/\x1b[2J03/2023" + row + "02/03/2023" + row);
    // The literal is cut after \x07 because B is a hex digit and would be read as part of the
    // escape. Two securities and no --symbol make the import refuse and name them.
    const std::string twoSecurities =
        WriteText("two.qif", "!Type:Invst\nD1/5/20\nNBuy\nYA\x07" "B\nI10\nQ10\nT100\n^\n"
                            "D1/6/20\nNBuy\nYOTHER\nI10\nQ10\nT100\n^\n");
    for (const auto& [refusedStatement, shown] : {std::pair{badDate, std::string("\"02/\\x1b[2J03/2023\" is not a date")},
                                           std::pair{twoSecurities, std::string("A\\x07B")}}) {
        SCOPED_TRACE(refusedStatement);
        const TRun refused = Report({"import", Path("fund.trx"), refusedStatement});
        EXPECT_EQ(refused.Code, 1);
        EXPECT_EQ(refused.Err.find_first_of("\x1b\x07"), std::string::npos) << refused.Err;
        EXPECT_NE(refused.Err.find(shown), std::string::npos) << refused.Err;
        EXPECT_EQ(std::count(refused.Err.begin(), refused.Err.end(), '\n'), 1) << refused.Err;
    }
}

// Code 2 is for a command line that cannot be right, 1 for files that cannot be used. No case may
// create the fund.
TEST_F(ReportImport, ExitCodes)
{
    const std::string fund = Path("fund.trx");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    const std::string garbage = WriteText("garbage.dat", std::string("\0\1\2\3", 4));
    const std::string notOfx = WriteText("prices.qif", "!Type:Prices\n\"X\",1,\"1/1/20\"\n^\n");
    // Neither may hold the command up: no one writes into the pipe, and the
    // device has no end.
    const std::string pipe = Path("pipe.ofx");
    // A plain open for reading would wait here for a writer that never comes. Without the pipe its
    // cases would fail for another reason, so the test stops.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct TCase {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        const char* Message;
    };
    // An empty message is found in any text, so those cases check the code alone. A path below
    // garbage.dat, a plain file, gives "Not a directory".
    const TCase cases[] = {
        {"no statement", {"import", fund}, 2, ""},
        {"both orders", {"import", fund, notOfx, "--day-first", "--month-first"}, 2, "exclude each other"},
        {"unknown format word", {"import", fund, notOfx, "--format", "xls"}, 2, "--format takes ofx, qif or csv"},
        {"missing statement", {"import", fund, Path("none.ofx")}, 1, "none.ofx"},
        {"a folder for a statement", {"import", fund, m_dir.string()}, 1, ": Is a directory"},
        {"a pipe for a statement", {"import", fund, pipe}, 1, "pipe.ofx: not a regular file"},
        {"a device for a statement", {"import", fund, "/dev/zero"}, 1, "/dev/zero: not a regular file"},
        {"a pipe for a mapping", {"import", fund, notOfx, "--mapping", pipe}, 1, "pipe.ofx: not a regular file"},
        {"missing mapping", {"import", fund, notOfx, "--mapping", Path("none.map")}, 1, "none.map"},
        {"unknown format", {"import", fund, garbage}, 1, "tried OFX/QFX, QIF, CSV"},
        {"not the format asked for", {"import", fund, notOfx, "--format", "ofx"}, 1, "(tried OFX/QFX)"},
        {"several securities", {"import", fund, Fixture("statement_xml.ofx")}, 1, "SHTDX, OTHRX"},
        {"a fund that is no fund", {"import", garbage, notOfx}, 1, ""},
        {"a fund that cannot be reached", {"import", garbage + "/fund.trx", notOfx}, 1, ": Not a directory"},
    };
    for (const TCase& c : cases) {
        const TRun run = Report(c.Args);
        EXPECT_EQ(run.Code, c.Code) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_FALSE(std::filesystem::exists(fund)) << c.Name;
    }
}

TEST_F(ReportImport, AFundThatWouldOverflowIsRefusedWhole)
{
    TFund fund;
    // Room is left for two records, fewer than the statement adds.
    for (int i = 0; i < TFund::kMaxCount - 2; ++i)
        fund.AddTransaction(NewTransaction(ttBuy, Day(2000, 1, 1), 1, 1, true));
    const std::string path = Path("full.trx");
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    const std::string before = Contents(path);
    const TRun run = Report({"import", path, Fixture("statement_sgml.ofx"), "--symbol", "SHTDX", "--apply"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("nothing was added"), std::string::npos) << run.Err;
    // Not even the two that would have fitted may be stored.
    EXPECT_EQ(Contents(path), before);
}

} // namespace
} // namespace sharetide
