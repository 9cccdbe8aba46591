/*
 * Exercises reading and writing of fund files on a real scratch folder: what ReadFundFile accepts,
 * how WriteFundFile replaces a file, and which earlier versions it keeps when given a TBackups. A
 * typical test puts a file on disk, builds a fund with Purchases, saves it, and then checks the
 * result, the fund's Modified flag and what is left in the folder. A save that fails must leave
 * the fund marked as modified, so that its changes still count as unsaved. File sizes are checked
 * as 396 bytes plus 28 for each record.
 */
#include "model/fundio.h"

#include "model/fund.h"
#include "filetimes.h"
#include "records.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sharetide {
namespace {

using testing::Contents;
using testing::FundBytes;
using testing::Record;
namespace fs = std::filesystem;

class FundFiles : public testing::TScratchFolderTest {
protected:
    FundFiles() : TScratchFolderTest("sharetide-fundio") {}

    // Counts by walking from the first entry to the default-constructed iterator, which is the
    // end. The walk does not descend, so a subfolder counts as one entry. Tests that start with
    // one file expect 1 after a save; a leftover temporary file would make it 2.
    std::size_t EntriesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

};

TEST_F(FundFiles, OnlyRegularFilesAreRead)
{
    const std::string folder = Path("folder.trx");
    fs::create_directory(folder);
    const std::string pipe = Path("pipe.trx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string missing = Path("missing.trx");
    struct TRow {
        const char* Name;
        std::string Path;
        std::string Message;
    };
    // A pipe with no writer would stall a reader that waited for one: the
    // test finishing at all shows it does not.
    const TRow rows[] = {
        {"missing", missing, "Cannot open file " + missing + ": No such file or directory"},
        {"folder", folder, "Cannot open file " + folder + ": Is a directory"},
        {"pipe", pipe, "Cannot open file " + pipe + ": not a regular file"},
        {"device", "/dev/zero", "Cannot open file /dev/zero: not a regular file"},
    };
    for (const TRow& row : rows) {
        // A fresh fund for each row, so the checks below see only what this one failed read did to
        // it.
        TFund fund;
        const TFileResult result = ReadFundFile(row.Path, fund);
        EXPECT_EQ(result.Status, TFileResult::TStatus::Failed) << row.Name;
        EXPECT_EQ(result.Message, row.Message) << row.Name;
        EXPECT_TRUE(fund.FileName.empty()) << row.Name;
        EXPECT_EQ(fund.Count(), 0) << row.Name;
    }
}

// Failed means the file could not be read at all; Refused means it was read but does not hold a
// fund. Only a successful read may set FileName, so a later save cannot go to a file that was
// never loaded.
TEST_F(FundFiles, ReadingKeepsTheNameAndTellsARefusal)
{
    const std::string good = Path("good.trx");
    Write(good, FundBytes({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)}));
    TFund fund;
    ASSERT_TRUE(ReadFundFile(good, fund).Ok());
    EXPECT_EQ(fund.FileName, good);
    EXPECT_EQ(fund.Count(), 1);
    EXPECT_FALSE(fund.Modified);

    const std::string text = Path("notes.txt");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(text) << "hello\n";
    TFund refused;
    const TFileResult result = ReadFundFile(text, refused);
    EXPECT_EQ(result.Status, TFileResult::TStatus::Refused);
    EXPECT_EQ(result.Message, "This is not a Fundoscope file!");
    EXPECT_TRUE(refused.FileName.empty());
}

TEST_F(FundFiles, ASaveReplacesTheFileWholeAndKeepsItsMode)
{
    const std::string path = Path("fund.trx");
    Write(path, FundBytes({}));
    // chmod is not filtered by the umask, so the file has exactly this mode before the save. A
    // replacement created with default rights would usually end up with another one, which the
    // check below would show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TFund fund = Purchases(3);
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    EXPECT_FALSE(fund.Modified);
    const std::string written = Contents(path);
    // Three records give 396 + 84 = 480 bytes.
    EXPECT_EQ(written.size(), 396u + 3 * 28);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesInFolder(), 1u);  // no temporary file left behind
}

TEST_F(FundFiles, ASaveThroughALinkReplacesTheFileItNames)
{
    const std::string target = Path("real.trx");
    const std::string link = Path("link.trx");
    Write(target, FundBytes({}));
    fs::create_symlink(target, link);
    TFund fund = Purchases(2);
    ASSERT_TRUE(WriteFundFile(fund, link).Ok());
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the target with its old contents. This check and the next catch both.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(target).size(), 396u + 2 * 28);
}

// A link whose file is missing keeps being a link: the save creates the
// file it names, or says why it cannot.
TEST_F(FundFiles, ASaveThroughADanglingLinkCreatesTheFileItNames)
{
    fs::create_directory(Path("sub"));
    struct TCase {
        const char* Name;
        // The save goes through the first link in the list; the others are further steps of a
        // chain.
        std::vector<std::pair<std::string, std::string>> Links;  // link name, what it names
        const char* Created;  // empty when the save cannot create it
    };
    // Link names and Created are relative to the scratch folder, but a relative link target is
    // resolved from the folder that holds the link. So sub/up.trx naming ../up-target.trx must
    // create up-target.trx beside sub, not one level above the scratch folder.
    const TCase cases[] = {
        {"relative", {{"rel.trx", "sub/rel-target.trx"}}, "sub/rel-target.trx"},
        {"absolute", {{"abs.trx", Path("abs-target.trx")}}, "abs-target.trx"},
        {"relative to the link's folder", {{"sub/up.trx", "../up-target.trx"}}, "up-target.trx"},
        {"a chain", {{"first.trx", "second.trx"}, {"second.trx", "sub/chain-target.trx"}}, "sub/chain-target.trx"},
        {"into a missing folder", {{"lost.trx", "gone/lost-target.trx"}}, ""},
    };
    for (const TCase& c : cases) {
        for (const auto& [link, named] : c.Links)
            fs::create_symlink(named, Path(link));
        const std::string link = Path(c.Links.front().first);
        TFund fund = Purchases(2);
        const TFileResult saved = WriteFundFile(fund, link);
        for (const auto& [other, named] : c.Links)
            EXPECT_TRUE(fs::is_symlink(Path(other))) << c.Name << ": " << other;
        if (*c.Created) {
            ASSERT_TRUE(saved.Ok()) << c.Name << ": " << saved.Message;
            EXPECT_EQ(Contents(Path(c.Created)).size(), 396u + 2 * 28) << c.Name;
        } else {
            EXPECT_FALSE(saved.Ok()) << c.Name;
            // The message gives both paths: the link the user saved to, and the full path it leads
            // to, as the link alone would not show which folder is missing.
            EXPECT_EQ(saved.Message, "Cannot create file " + link + ": No such file or directory (the link names "
                                         + Path("gone/lost-target.trx") + ", whose folder does not exist)");
            EXPECT_TRUE(fund.Modified) << c.Name;
        }
    }
}

// Each failure must give its own reason and leave the fund modified. The last case also compares
// the old file's bytes with those taken before the save.
TEST_F(FundFiles, FailedSavesKeepTheOldFileAndSayWhy)
{
    const std::string old = Path("old.trx");
    Write(old, FundBytes({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)}));
    const std::string before = Contents(old);
    const std::string folder = Path("folder.trx");
    fs::create_directory(folder);
    const std::string pipe = Path("pipe.trx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string nowhere = Path("gone/fund.trx");

    struct TRow {
        const char* Name;
        std::string Path;
        std::string Message;
    };
    const TRow rows[] = {
        {"into a folder", folder, "Cannot create file " + folder + ": Is a directory"},
        {"onto a pipe", pipe, "Cannot create file " + pipe + ": not a regular file"},
        {"in a missing folder", nowhere, "Cannot create file " + nowhere + ": No such file or directory"},
    };
    for (const TRow& row : rows) {
        TFund fund = Purchases(1);
        const TFileResult result = WriteFundFile(fund, row.Path);
        EXPECT_EQ(result.Message, row.Message) << row.Name;
        EXPECT_TRUE(fund.Modified) << row.Name;
    }

    // A folder that cannot be written to: the old file stays as it was.
    if (::geteuid() != 0) {
        // Permission bits do not hold back the superuser, so this part runs only for other users.
        // old.trx itself stays writable; without write permission on the folder, though, no new
        // file can be created next to it.
        fs::permissions(m_dir, fs::perms::owner_write, fs::perm_options::remove);
        TFund fund = Purchases(5);
        const TFileResult result = WriteFundFile(fund, old);
        EXPECT_EQ(result.Message,
                  "Cannot create file " + old + ": Permission denied (the folder " + m_dir.string() + " cannot be written)");
        EXPECT_TRUE(fund.Modified);
        // Entries can be removed from the folder again only once this is restored. The checks
        // before it are EXPECTs, which carry on after a failure, so this line is still reached.
        fs::permissions(m_dir, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(Contents(old), before);
    }
}

TEST_F(FundFiles, AWriteBeyondTheFileSizeLimitIsAnErrorNotTheEnd)
{
    const std::string path = Path("big.trx");
    Write(path, FundBytes({}));
    const std::string before = Contents(path);
    // In a child, so that the limit and the signal stay there; without the
    // signal ignored the child would be killed by it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // With the signal ignored, a write past the limit returns the error EFBIG instead, whose
        // text is the "File too large" expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        // The fund of 100 records needs 396 + 2800 = 3196 bytes, so the limit of 1000 is hit
        // partway through the file. A short write must therefore not pass for a finished one.
        rlimit small{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        TFund fund = Purchases(100);
        const TFileResult result = WriteFundFile(fund, path);
        // Checks that fail in the child would not reach the parent's test result, so the outcome
        // travels in the exit code. Leaving through _exit skips destructors and exit handlers, so
        // the child does not tear down the fixture that the parent is still using.
        const bool reported = result.Message == "Cannot write file " + path + ": File too large" && fund.Modified;
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only if the child exited by itself, so this has to be checked
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old file is unchanged, and the partly written new one is gone, as the count of 1 shows.
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(FundFiles, NamesThatAreNotTextOpenAndSaveUnderTheirOwnBytes)
{
    // The bytes ff and fe never occur in valid UTF-8. The second escape ends at the n, which is
    // not a hexadecimal digit.
    const std::string path = Path("bad\xff\xfename.trx");
    Write(path, FundBytes({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)}));
    TFund fund;
    ASSERT_TRUE(ReadFundFile(path, fund).Ok());
    EXPECT_EQ(fund.FileName, path);
    fund.AddTransaction(Record(ttBuy, 1996, 1, 5, 100, 10, 10));
    // Saves under the name that the read stored. Had any step converted the bytes, the save would
    // have made a second file and the folder would hold two entries.
    ASSERT_TRUE(WriteFundFile(fund, fund.FileName).Ok());
    EXPECT_EQ(Contents(path).size(), 396u + 2 * 28);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// The names of the files in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // With an error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FundFiles, EachSaveKeepsThePreviousVersionAndTheNewestStay)
{
    const std::string path = Path("fund.trx");
    Write(path, FundBytes({}));
    // A private fund has private versions.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const std::int64_t written = 1798174800;  // 2026-12-25 05:00:00 UTC
    // The version is named after the replaced file's modification time, so setting that time makes
    // the name predictable.
    ASSERT_TRUE(testing::SetModified(path, written));
    // Keeps three versions. The function supplies a fixed current time, so what counts as the last
    // 12 months does not depend on the day the test runs.
    const TBackups backups{Path("backups"), 3, [] { return std::int64_t{1798174800}; }};
    const std::string series = SeriesFolder(backups.Folder, path);
    // Older versions, as earlier saves left them, and a note of the user's.
    fs::create_directories(series);
    for (const char* name : {"fund.2001-01-01_00-00-00Z.trx", "fund.2001-01-01_00-00-00Z-2.trx",
                             "fund.2002-01-01_00-00-00Z.trx"})
        Write(series + "/" + name, FundBytes({}));
    // The name does not fit the pattern of a version, so the file must neither count towards the
    // three nor be pruned.
    std::ofstream(series + "/fund notes.txt") << "mine";

    TFund fund = Purchases(1);
    const TFileResult first = WriteFundFile(fund, path, nullptr, &backups);
    ASSERT_TRUE(first.Ok()) << first.Message;
    EXPECT_EQ(first.Note, "");
    // The version is the replaced file, named by the time it was written.
    const std::string made = series + "/fund.2026-12-25_05-00-00Z.trx";
    const auto empty = FundBytes({});
    EXPECT_EQ(Contents(made), std::string(empty.begin(), empty.end()));
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_mtim.tv_sec, written);
    // Four versions existed after the save and three may stay. Within one second the higher number
    // is the newer, so the unnumbered one of 2001 goes and its -2 stays. The list is in byte
    // order, where a space sorts before '-' and '-' before '.'.
    EXPECT_EQ(NamesIn(series), (std::vector<std::string>{"fund notes.txt", "fund.2001-01-01_00-00-00Z-2.trx",
                                                         "fund.2002-01-01_00-00-00Z.trx",
                                                         "fund.2026-12-25_05-00-00Z.trx"}));

    // Two saves of one second get numbers; one that changes nothing keeps
    // no copy of what it did not change. The 2001 versions are not of the
    // last 12 months: only the newest three stay.
    ASSERT_TRUE(testing::SetModified(path, written));
    fund.AddTransaction(Record(ttBuy, 1996, 1, 2, 100, 10, 10));
    ASSERT_TRUE(WriteFundFile(fund, path, nullptr, &backups).Ok());
    ASSERT_TRUE(WriteFundFile(fund, path, nullptr, &backups).Ok());
    EXPECT_EQ(NamesIn(series), (std::vector<std::string>{"fund notes.txt", "fund.2002-01-01_00-00-00Z.trx",
                                                         "fund.2026-12-25_05-00-00Z-2.trx",
                                                         "fund.2026-12-25_05-00-00Z.trx"}));
}

TEST_F(FundFiles, AVersionThatCannotBeKeptNeverStopsTheSave)
{
    const std::string path = Path("fund.trx");
    Write(path, FundBytes({}));
    // A file where the folder should be: nothing can be put there.
    const std::string blocked = Path("blocked");
    std::ofstream(blocked) << "in the way";
    struct TRow {
        const char* Name;
        TBackups Backups;
        bool Noted;
    };
    const TRow rows[] = {
        {"folder cannot be made", {blocked + "/backups", 10}, true},
        {"versions turned off", {Path("off"), 0}, false},
    };
    for (const TRow& row : rows) {
        TFund fund = Purchases(2);
        const TFileResult saved = WriteFundFile(fund, path, nullptr, &row.Backups);
        ASSERT_TRUE(saved.Ok()) << row.Name;
        EXPECT_EQ(Contents(path).size(), 396u + 2 * 28) << row.Name;
        EXPECT_FALSE(fund.Modified) << row.Name;
        // Compares two truth values: the note must start this way when the row expects one, and
        // must not when it does not. The system's reason at the end is left unchecked.
        EXPECT_EQ(saved.Note.starts_with("No earlier version of fund.trx was kept: Cannot create folder "), row.Noted)
            << row.Name << ": " << saved.Note;
    }
    // A count of zero must not even create the folder.
    EXPECT_FALSE(fs::exists(Path("off")));
}

// A save that replaces nothing keeps nothing: refused saves, however many,
// must not push the earlier versions out.
TEST_F(FundFiles, ARefusedSaveLeavesTheVersionsAsTheyWere)
{
    const std::string path = Path("fund.trx");
    Write(path, FundBytes({}));
    // The folder stays writable, so replacing the file by a rename would be possible; only the
    // file's own mode stands against the save.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // There are three earlier versions and a limit of two, so even a single pruning would remove
    // one and show in the final list.
    const TBackups backups{Path("backups"), 2};
    const std::string series = SeriesFolder(backups.Folder, path);
    fs::create_directories(series);
    const std::vector<std::string> earlier = {"fund.2001-01-01_00-00-00Z.trx", "fund.2002-01-01_00-00-00Z.trx",
                                              "fund.2003-01-01_00-00-00Z.trx"};
    for (const std::string& name : earlier)
        Write(series + "/" + name, FundBytes({}));

    TFund fund = Purchases(1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(WriteFundFile(fund, path, nullptr, &backups).Ok()) << attempt;
        EXPECT_TRUE(fund.Modified) << attempt;
    }
    // The earlier names are already written in sorted order, so they can be compared directly with
    // what NamesIn returns.
    EXPECT_EQ(NamesIn(series), earlier);
}

TEST_F(FundFiles, VersionNamesCarryTheFundsNameAndTheTimeInUtc)
{
    struct TRow {
        const char* Path;
        // Holds the time in seconds since 1970 and the number within that second. Number 1 adds
        // nothing to the name, while 2 adds -2.
        TVersionStamp Stamp;
        const char* Name;
    };
    // 1798174800 is 2026-12-25 05:00:00 UTC, whatever the local zone.
    const TRow rows[] = {
        {"/home/me/funds/growth.trx", {1798174800, 1}, "growth.2026-12-25_05-00-00Z.trx"},
        {"growth.trx", {1798174800, 2}, "growth.2026-12-25_05-00-00Z-2.trx"},
        {"/funds/no extension", {1798174800, 1}, "no extension.2026-12-25_05-00-00Z"},
        {"/funds/two.dots.TRX", {1798174801, 12}, "two.dots.2026-12-25_05-00-01Z-12.TRX"},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(VersionName(row.Path, row.Stamp), row.Name) << row.Path;
        // Reads the stamp back from the name, so that writing and parsing are held to the same
        // format.
        EXPECT_EQ(VersionStampOf(row.Name, row.Path), row.Stamp) << row.Path;
    }
}

} // namespace
} // namespace sharetide
