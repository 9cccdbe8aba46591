/*
 * Saves and reads real files in a scratch folder and checks what is left on disk afterwards. The
 * tests prepare a file with a chosen mode, owner, link count or type, run a save, and then compare
 * the result message, the contents, the inode or the folder's whole list of names. Saves that must
 * run as another user or die halfway go into a forked child, and the parent inspects the folder
 * once the child has ended. Several cases depend on whether the tests run as the superuser, whom
 * file permissions do not stop, so these branch on the effective user or are skipped.
 */
#include "model/filework.h"

#include "model/fund.h"
#include "model/fundio.h"
#include "records.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sharetide {
namespace {

using testing::Contents;
using testing::TBytes;
namespace fs = std::filesystem;

// Another user, for the superuser's tests of other people's files.
constexpr uid_t kOther = 65534;

// The helpers here build the expected bytes and read back the state of the folder. InChild lends a
// save another identity without changing that of the test process, which still has to inspect the
// files and go on to further tests.
class SafeSaves : public testing::TScratchFolderTest {
protected:
    SafeSaves() : TScratchFolderTest("sharetide-filework") {}

    void SetUp() override
    {
        // The permissions set below replace the folder's mode with 0755: others may list and enter
        // it but not create files in it. AFolderThatCannotBeWrittenIsNamed relies on that when its
        // child runs as kOther.
        TScratchFolderTest::SetUp();
        // Other users must reach the folder's files.
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec
                                   | fs::perms::group_read | fs::perms::others_read);
    }

    // The file of Purchases(records).
    static std::string FundFile(int records)
    {
        // The records determine the bytes, so a test can tell which save a file holds by its
        // record count: FundFile(1) for the old content, FundFile(3) for the new.
        const TBytes bytes = testing::BytesOf(Purchases(records));
        return std::string(bytes.begin(), bytes.end());
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to compare with a fixed
        // list. Comparing the whole list also catches any temporary file left behind.
        std::sort(names.begin(), names.end());
        return names;
    }

    static struct stat StatOf(const std::string& path)
    {
        // Zeroed at the start, so that a failed stat, which is recorded as a test failure, still
        // returns defined values. The call follows symbolic links.
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    // Runs `work` in a child process, as another user when `asUser` is
    // given; the child's answer is whether `work` held.
    static bool InChild(const std::function<bool()>& work, std::optional<uid_t> asUser = std::nullopt)
    {
        const pid_t child = ::fork();
        // The child leaves through _exit, which runs no destructors or exit handlers, so the
        // copied fixture and test framework do nothing twice. An expectation failing inside the
        // child is not counted by the parent; the exit status is the one answer that crosses over.
        if (child == 0) {
            // The order matters: once setuid has given up the superuser's rights, the process may
            // no longer change its groups. The supplementary groups are emptied first, so that
            // none of the superuser's groups grants access to the files.
            if (asUser && (::setgroups(0, nullptr) != 0 || ::setgid(*asUser) != 0 || ::setuid(*asUser) != 0))
                ::_exit(3);
            ::_exit(work() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal counts as a failure, as do exit code 3 for an identity that
        // could not be taken on and 1 for work that returned false.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

};

TEST_F(SafeSaves, AFileNobodyMayWriteIsRefusedEvenForTheSuperuser)
{
    const std::string path = Path("fund.trx");
    Write(path, FundFile(1));
    // The kernel lets the superuser write to a file of mode 0444, so for that user the refusal has
    // to come from the save looking at the mode itself. The saved fund has three records against
    // the file's one, so any write would show in the contents.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    TFund fund = Purchases(3);
    const TFileResult result = WriteFundFile(fund, path);
    EXPECT_EQ(result.Message, "Cannot create file " + path + ": Permission denied");
    // The fund must still count as changed after a failed save, or its unsaved records would pass
    // for stored.
    EXPECT_TRUE(fund.Modified);
    EXPECT_EQ(Contents(path), FundFile(1));
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
}

TEST_F(SafeSaves, AFolderThatCannotBeWrittenIsNamed)
{
    // The file may be written, its folder may not: the save cannot make
    // the new file beside it.
    const std::string path = Path("fund.trx");
    Write(path, FundFile(1));
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const std::string expected = "Cannot create file " + path + ": Permission denied (the folder " + m_dir.string()
        + " cannot be written)";
    // Message and Modified are folded into one answer because the save may run in the child, whose
    // fund the parent cannot see.
    const auto save = [&] {
        TFund fund = Purchases(2);
        return WriteFundFile(fund, path).Message == expected && fund.Modified;
    };
    // Removing the folder's write permission would not stop the superuser, so in that case the
    // save runs as kOther, whom mode 0755 already keeps from creating files here.
    if (::geteuid() == 0) {
        EXPECT_TRUE(InChild(save, kOther));
    } else {
        fs::permissions(m_dir, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_TRUE(save());
    }
    EXPECT_EQ(Contents(path), FundFile(1));
}

TEST_F(SafeSaves, TheOwnerGroupAndModeStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    const std::string path = Path("fund.trx");
    Write(path, FundFile(1));
    ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0);
    // Mode 0604 gives others more than the group, which a newly created file would hardly get by
    // default, so finding it afterwards shows that it was carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    TFund fund = Purchases(3);
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_uid, kOther);
    EXPECT_EQ(info.st_gid, kOther);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(Contents(path), FundFile(3));
    EXPECT_EQ(Names(), std::vector<std::string>{"fund.trx"});
}

TEST_F(SafeSaves, AFileWithOtherLinksOrAnOwnerThatCannotBeKeptIsWrittenInPlace)
{
    struct TRow {
        const char* Name;
        bool HardLink;
        bool AsOtherUser;  // the file stays root's, written by another user
    };
    // Replacing the file by a rename would go wrong in both rows. A second hard link would keep
    // the old content under its other name, and a file made by kOther could not be given back to
    // root.
    const TRow rows[] = {
        {"a second hard link", true, false},
        {"an owner the saver cannot give", false, true},
    };
    for (const TRow& row : rows) {
        if (row.AsOtherUser && ::geteuid() != 0)
            continue;
        const std::string path = Path("fund.trx");
        const std::string other = Path("other name.trx");
        Write(path, FundFile(1));
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        if (row.HardLink) {
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        }
        // The inode tells the two ways of saving apart: writing in place keeps it, whereas
        // renaming a new file over the old one brings another.
        const ino_t inode = StatOf(path).st_ino;
        const uid_t owner = StatOf(path).st_uid;
        if (row.AsOtherUser)
            fs::permissions(m_dir, fs::perms::all);  // the folder is no hindrance
        const auto save = [&] {
            TFund fund = Purchases(4);
            return WriteFundFile(fund, path).Ok();
        };
        EXPECT_TRUE(row.AsOtherUser ? InChild(save, kOther) : save()) << row.Name;
        EXPECT_EQ(Contents(path), FundFile(4)) << row.Name;
        EXPECT_EQ(StatOf(path).st_ino, inode) << row.Name;
        EXPECT_EQ(StatOf(path).st_uid, owner) << row.Name;
        if (row.HardLink) {
            EXPECT_EQ(Contents(other), FundFile(4)) << row.Name;
        }
        // The copy of the previous content goes once the write succeeded.
        EXPECT_FALSE(fs::exists(path + "~")) << row.Name;
        // The next row needs a fresh file with a single link, and the folder goes back to the 0755
        // of SetUp. Removing the other name where no link was made does no harm, since fs::remove
        // just returns false.
        fs::remove(path);
        fs::remove(other);
        fs::permissions(m_dir, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    }
}

TEST_F(SafeSaves, AKilledSaveLeavesNothingAndStaleTemporariesGoAtTheNextSave)
{
    const std::string path = Path("fund.trx");
    Write(path, FundFile(1));
    // The file-size limit's signal kills the child in the middle of writing,
    // with part of the new file written.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An ignored signal would be inherited across the fork, and the write would then fail with
        // an error instead of killing the child.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // No file may grow past 1000 bytes, and the file of 100 records is larger. Should the save
        // return after all, the exit below makes WIFSIGNALED false and the test fails.
        rlimit small{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        TFund fund = Purchases(100);
        (void)WriteFundFile(fund, path);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // Nothing could tidy up after the signal, so the half-written file must have had no name in
    // the folder when the child died.
    EXPECT_EQ(Names(), std::vector<std::string>{"fund.trx"});
    EXPECT_EQ(Contents(path), FundFile(1));

    // What an older save left, killed between naming and renaming its
    // temporary, goes; the user's own copies and other files stay.
    Write(Path("fund.trx.Ab3xQz"), FundFile(2));
    // This copy holds a real fund and its ending has six characters like that of the temporary,
    // yet it stays. The next file has the look of a temporary but no fund inside, and the last one
    // belongs to another file name.
    Write(Path("fund.trx.backup"), FundFile(2));
    Write(Path("fund.trx.Zz9999"), "not a fund\n");
    Write(Path("other.trx.Ab3xQz"), FundFile(2));
    TFund fund = Purchases(3);
    ASSERT_TRUE(WriteFundFile(fund, path).Ok());
    // Byte order puts capitals before small letters, hence Zz9999 ahead of backup.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fund.trx", "fund.trx.Zz9999", "fund.trx.backup", "other.trx.Ab3xQz"}));
}

TEST_F(SafeSaves, FifosAndDevicesAreWrittenIntoNeverReplaced)
{
    const std::string fifo = Path("picture.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = Contents(fifo); });
    // The reader may not have opened its end yet: wait until it has.
    TFileResult result;
    // ENXIO is what a non-blocking open for writing gives while a FIFO has no reader. Up to 500
    // attempts 10 ms apart allow the thread about five seconds; any other error ends the loop at
    // once.
    for (int attempt = 0; attempt < 500; ++attempt) {
        result = WriteFileSafely(fifo, "picture bytes", {.IntoDevices = true});
        if (result.Ok() || result.SystemError != ENXIO)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The thread fills `received`, so it must have finished before that string is compared. Its
    // read ends when the writer closes the FIFO.
    reader.join();
    EXPECT_TRUE(result.Ok()) << result.Message;
    EXPECT_EQ(received, "picture bytes");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A FIFO nobody reads is an error, not a wait.
    result = WriteFileSafely(fifo, "x", {.IntoDevices = true});
    EXPECT_EQ(result.Message, "Cannot write file " + fifo + ": No such device or address");
    // Without leave to write into devices, a FIFO is no file to save over.
    result = WriteFileSafely(fifo, "x");
    EXPECT_EQ(result.Message, "Cannot create file " + fifo + ": not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // The system's own null and full devices, made here so that no fault
    // can touch the real ones.
    const std::string null = Path("null");
    const std::string full = Path("full");
    // Making a device node takes privileges that an ordinary user lacks. By this point the FIFO
    // checks have already run.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "devices cannot be made here";
    EXPECT_TRUE(WriteFileSafely(null, "bytes", {.IntoDevices = true}).Ok());
    EXPECT_TRUE(fs::is_character_file(null));
    result = WriteFileSafely(full, "bytes", {.IntoDevices = true});
    EXPECT_EQ(result.Message, "Cannot write file " + full + ": No space left on device");
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST_F(SafeSaves, WhenOneOfTwoFilesFailsNeitherIsReplaced)
{
    const std::string svg = Path("graph.svg");
    const std::string png = Path("graph.png");
    Write(svg, "old svg");
    Write(png, "old png");
    const std::string nowhere = Path("gone/graph.png");
    const std::string full = Path("full");
    const bool haveFull = ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    struct TRow {
        const char* Name;
        std::string Failing;
        std::string Message;
    };
    std::vector<TRow> rows = {
        {"a missing folder", nowhere, "Cannot create file " + nowhere + ": No such file or directory"},
    };
    // The two failures come at different stages: a missing folder stops the file from being
    // opened, while the full device opens and then refuses the bytes.
    if (haveFull) {
        rows.push_back({"a full device", full, "Cannot write file " + full + ": No space left on device"});
    }
    for (const TRow& row : rows) {
        // The failing write stands between two good ones, so neither a file listed before it nor
        // one listed after it may be replaced.
        const TFileWrite writes[] = {
            {svg, "new svg", {.IntoDevices = true}},
            {row.Failing, "new png", {.IntoDevices = true}},
            {png, "new png", {.IntoDevices = true}},
        };
        EXPECT_EQ(WriteFilesTogether(writes).Message, row.Message) << row.Name;
        EXPECT_EQ(Contents(svg), "old svg") << row.Name;
        EXPECT_EQ(Contents(png), "old png") << row.Name;
    }
    // The list has to be sorted like that of Names, so "full" goes to the front. An exact match
    // also shows that no temporary of the prepared files remains.
    std::vector<std::string> left = {"graph.png", "graph.svg"};
    if (haveFull)
        left.insert(left.begin(), "full");
    EXPECT_EQ(Names(), left);
}

TEST_F(SafeSaves, TheReaderStopsAtItsLimitAndTellsAFileOfMore)
{
    const std::string path = Path("settings.ini");
    Write(path, "0123456789");
    struct TRow {
        const char* Name;
        std::size_t Limit;
        std::string Bytes;
        bool Whole;
    };
    // Reading stops at the limit without an error, and Whole alone tells whether anything was cut
    // off. With ten bytes in the file, limit 4 gives "0123" and false. Limit 10 must give true, so
    // a filled limit is not by itself a sign of more.
    const TRow rows[] = {
        {"more than the limit", 4, "0123", false},
        {"exactly the limit", 10, "0123456789", true},
        {"below the limit", 100, "0123456789", true},
    };
    for (const TRow& row : rows) {
        TFileBytes file;
        ASSERT_TRUE(ReadRegularFile(path, row.Limit, file).Ok()) << row.Name;
        EXPECT_EQ(file.Bytes, row.Bytes) << row.Name;
        EXPECT_EQ(file.Whole, row.Whole) << row.Name;
        EXPECT_EQ(file.Identity, IdentityOf(path)) << row.Name;
    }
}

} // namespace
} // namespace sharetide
