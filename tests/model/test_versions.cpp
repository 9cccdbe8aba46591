#include "model/versions.h"

#include "model/formats.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "filetimes.h"
#include "records.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sharetide {
namespace {

using testing::Contents;
using testing::Utc;
namespace fs = std::filesystem;

// The local zone for the life of the object.
class TZone {
public:
    explicit TZone(const char* zone)
    {
        if (const char* was = std::getenv("TZ"))
            m_previous = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TZone()
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

// New York's rules, spelled out so that no zone database is needed: clocks
// go back from 02:00 EDT to 01:00 EST on the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// The file of a fund of `records` purchases, as the scratch fixture makes them.
std::string FundText(int records)
{
    TFund fund;
    for (int i = 0; i < records; ++i)
        fund.AddTransaction(testing::Record(ttBuy, 1995, 1, 1 + i % 28, 100, 10, 10));
    const testing::TBytes bytes = testing::BytesOf(fund);
    return std::string(bytes.begin(), bytes.end());
}

class Versions : public testing::TScratchFolderTest {
protected:
    Versions() : TScratchFolderTest("sharetide-versions") {}

    // Saves a fund of `records` purchases over `path`, whose present file
    // was written at `written`.
    TFileResult SaveOver(const std::string& path, int records, std::int64_t written, const TBackups& backups)
    {
        EXPECT_TRUE(testing::SetModified(path, written)) << path;
        TFund fund = Purchases(records);
        return WriteFundFile(fund, path, nullptr, &backups);
    }

    static std::vector<std::string> NamesOf(const std::vector<TVersion>& versions)
    {
        std::vector<std::string> names;
        for (const TVersion& version : versions)
            names.push_back(NameOf(version.Path));
        return names;
    }
};

TEST(VersionNames, OnlyNamesThisProgramWritesAreVersions)
{
    const std::string fund = "/funds/growth.trx";
    struct TRow {
        const char* Name;
        std::optional<TVersionStamp> Stamp;
    };
    const TRow rows[] = {
        {"growth.2026-12-25_05-00-00Z.trx", TVersionStamp{1798174800, 1}},
        {"growth.2026-12-25_05-00-00Z-2.trx", TVersionStamp{1798174800, 2}},
        {"growth.2026-12-25_05-00-00Z-999.trx", TVersionStamp{1798174800, 999}},
        {"growth.2026-12-25_05-00-00Z-1.trx", std::nullopt},     // the first has no number
        {"growth.2026-12-25_05-00-00Z-02.trx", std::nullopt},
        {"growth.2026-12-25_05-00-00Z-1000.trx", std::nullopt},
        {"growth.2026-12-25_05-00-00.trx", std::nullopt},        // local time, as older versions were named
        {"growth.2026-13-25_05-00-00Z.trx", std::nullopt},       // no such month
        {"growth.2026-02-30_05-00-00Z.trx", std::nullopt},       // no such day
        {"growth.2026-12-25_05-00-00Z.txt", std::nullopt},
        {"other.2026-12-25_05-00-00Z.trx", std::nullopt},
        {"growth.trx", std::nullopt},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(VersionStampOf(row.Name, fund), row.Stamp) << row.Name;
}

TEST(VersionNames, AVersionsNameTellsItsFundAndItsTimeReadsLocally)
{
    struct TRow {
        const char* Name;
        std::optional<std::string> Fund;
    };
    const TRow rows[] = {
        {"growth.2026-12-25_05-00-00Z.trx", "growth.trx"},
        {"growth.2026-12-25_05-00-00Z-2.trx", "growth.trx"},
        {"no extension.2026-12-25_05-00-00Z", "no extension"},
        // A fund whose own name holds a date and dots.
        {"plan.2020-01-01_00-00-00Z.old.2026-12-25_05-00-00Z.trx", "plan.2020-01-01_00-00-00Z.old.trx"},
        {"growth.trx", std::nullopt},
        {"growth.2026-12-25_05-00-00.trx", std::nullopt},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(FundNameOfVersion(row.Name), row.Fund) << row.Name;

    const TZone zone(kNewYork);
    TRegionalSettings german;
    german.DateSeparator = ".";
    // 05:00 UTC is midnight in New York in December.
    EXPECT_EQ(WrittenText(Utc(2026, 12, 25, 5), TRegionalSettings()), "12/25/2026 00:00:00");
    EXPECT_EQ(WrittenText(Utc(2026, 7, 4, 21, 30), german), "07.04.2026 17:30:00");
}

TEST(VersionRetention, TheNewestAndTheNewestOfEachDayAndMonthStay)
{
    const TZone zone("UTC");
    const std::int64_t now = Utc(2026, 12, 25, 12);
    struct TRow {
        const char* Why;
        std::int64_t Written;
        bool Kept;
    };
    // Keeping the newest three, worked out by hand from 2026-12-25 12:00.
    const TRow rows[] = {
        {"newest", Utc(2026, 12, 25, 10), true},
        {"second newest", Utc(2026, 12, 25, 9), true},
        {"third newest", Utc(2026, 12, 25, 8), true},
        {"today's, but not today's newest", Utc(2026, 12, 25, 7), false},
        {"yesterday's newest", Utc(2026, 12, 24, 23), true},
        {"yesterday's, not its newest", Utc(2026, 12, 24, 22), false},
        {"29 days back: the oldest of the 30 days", Utc(2026, 11, 26, 12), true},
        {"30 days back, and November has a newer one", Utc(2026, 11, 25, 12), false},
        {"11 months back: January's newest", Utc(2026, 1, 10), true},
        {"12 months back", Utc(2025, 12, 31), false},
        {"older still", Utc(2025, 12, 1), false},
    };
    std::vector<TVersionStamp> stamps;
    for (const TRow& row : rows)
        stamps.push_back({row.Written, 1});
    const std::vector<bool> kept = VersionsKept(stamps, 3, now);
    ASSERT_EQ(kept.size(), std::size(rows));
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], rows[i].Kept) << rows[i].Why;

    // The count alone: ten saves in one sitting keep the earlier days'.
    std::vector<TVersionStamp> sitting;
    for (int minute = 59; minute >= 50; --minute)
        sitting.push_back({Utc(2026, 12, 25, 11, minute), 1});
    sitting.push_back({Utc(2026, 12, 20), 1});
    sitting.push_back({Utc(2026, 6, 1), 1});
    const std::vector<bool> keptAfterSitting = VersionsKept(sitting, 10, now);
    EXPECT_EQ(std::count(keptAfterSitting.begin(), keptAfterSitting.end(), true), 12);
}

// Days are the user's: the newest of each local day stays, and a version
// written late in the evening belongs to that evening's day, not to the
// next day in UTC.
TEST(VersionRetention, DaysAreLocalAcrossAFallBack)
{
    const TZone zone(kNewYork);
    const std::int64_t now = Utc(2026, 11, 2, 17);  // 12:00 EST
    struct TRow {
        const char* Why;
        std::int64_t Written;
        bool Kept;
    };
    const TRow rows[] = {
        {"01:10 EST on 1 November, after the clocks went back", Utc(2026, 11, 1, 6, 10), true},
        {"01:50 EDT on 1 November, before", Utc(2026, 11, 1, 5, 50), false},
        {"23:30 EDT on 31 October, 1 November in UTC", Utc(2026, 11, 1, 3, 30), true},
        {"08:00 EDT on 31 October", Utc(2026, 10, 31, 12), false},
    };
    std::vector<TVersionStamp> stamps;
    for (const TRow& row : rows)
        stamps.push_back({row.Written, 1});
    const std::vector<bool> kept = VersionsKept(stamps, 1, now);
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], rows[i].Kept) << rows[i].Why;
}

TEST_F(Versions, AcrossAFallBackTheLaterSaveIsTheNewer)
{
    const TZone zone(kNewYork);
    const std::string path = Path("fund.trx");
    Write(path, FundText(1));
    // Told apart by UTC, the two read 01:50 and 01:10 on the clock.
    const TBackups backups{Path("backups"), 1, [] { return Utc(2026, 11, 1, 7); }};
    ASSERT_TRUE(SaveOver(path, 2, Utc(2026, 11, 1, 5, 50), backups).Ok());
    ASSERT_TRUE(SaveOver(path, 3, Utc(2026, 11, 1, 6, 10), backups).Ok());
    const std::vector<TVersion> versions = ListVersions(backups.Folder, path);
    ASSERT_EQ(NamesOf(versions), std::vector<std::string>{"fund.2026-11-01_06-10-00Z.trx"});
    EXPECT_EQ(Contents(versions[0].Path), FundText(2));
    EXPECT_EQ(versions[0].Written, Utc(2026, 11, 1, 6, 10));
}

TEST_F(Versions, AfterTheClockWentBackNewVersionsStillSortAfterTheOld)
{
    const std::string path = Path("fund.trx");
    Write(path, FundText(1));
    const std::int64_t t0 = Utc(2026, 12, 25, 5);
    const TBackups backups{Path("backups"), 2, [t0] { return t0 - 1000; }};
    ASSERT_TRUE(SaveOver(path, 2, t0, backups).Ok());
    // The clock is set an hour back: the next files are written "earlier".
    ASSERT_TRUE(SaveOver(path, 3, t0 - 3600, backups).Ok());
    ASSERT_TRUE(SaveOver(path, 4, t0 - 1800, backups).Ok());
    const std::vector<TVersion> versions = ListVersions(backups.Folder, path);
    EXPECT_EQ(NamesOf(versions),
              (std::vector<std::string>{"fund.2026-12-25_05-00-00Z-3.trx", "fund.2026-12-25_05-00-00Z-2.trx"}));
    ASSERT_EQ(versions.size(), 2u);
    // The last two replaced, each listed by when it was really written.
    EXPECT_EQ(Contents(versions[0].Path), FundText(3));
    EXPECT_EQ(versions[0].Written, t0 - 1800);
    EXPECT_EQ(Contents(versions[1].Path), FundText(2));
    EXPECT_EQ(versions[1].Written, t0 - 3600);
}

TEST_F(Versions, AVersionIsNamedWhenItWasWrittenAndIsTheOldFileItself)
{
    const std::string path = Path("fund.trx");
    Write(path, FundText(1));
    const std::int64_t yesterday = SystemClock() - 86400;
    ASSERT_TRUE(testing::SetModified(path, yesterday));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const TBackups backups{Path("backups"), 10};
    TFund fund = Purchases(2);
    ASSERT_TRUE(WriteFundFile(fund, path, nullptr, &backups).Ok());
    const std::vector<TVersion> versions = ListVersions(backups.Folder, path);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(NameOf(versions[0].Path), VersionName(path, {yesterday, 1}));
    EXPECT_EQ(versions[0].Written, yesterday);
    struct stat version {};
    ASSERT_EQ(::stat(versions[0].Path.c_str(), &version), 0);
    // No copy: the replaced file, now under the version's name alone.
    EXPECT_EQ(version.st_ino, before.st_ino);
    EXPECT_EQ(version.st_nlink, 1u);
    EXPECT_EQ(Contents(path), FundText(2));
}

TEST_F(Versions, FundsOfOneNameInTwoFoldersKeepSeriesOfTheirOwn)
{
    fs::create_directories(Path("A"));
    fs::create_directories(Path("B"));
    const std::string a = Path("A/fund.trx");
    const std::string b = Path("B/fund.trx");
    Write(a, FundText(1));
    Write(b, FundText(1));
    const TBackups backups{Path("backups"), 10, [] { return Utc(2026, 12, 25, 12); }};
    ASSERT_TRUE(SaveOver(a, 2, Utc(2026, 12, 25, 1), backups).Ok());
    for (int save = 0; save < 12; ++save)
        ASSERT_TRUE(SaveOver(b, 3 + save, Utc(2026, 12, 25, 2, save), backups).Ok());
    EXPECT_NE(SeriesFolder(backups.Folder, a), SeriesFolder(backups.Folder, b));
    EXPECT_EQ(NameOf(SeriesFolder(backups.Folder, a)).substr(0, 5), "fund-");
    // A relative name and a link lead to the same series.
    fs::create_symlink(a, Path("link.trx"));
    EXPECT_EQ(SeriesFolder(backups.Folder, Path("link.trx")), SeriesFolder(backups.Folder, a));
    ASSERT_EQ(ListVersions(backups.Folder, a).size(), 1u);
    EXPECT_EQ(Contents(ListVersions(backups.Folder, a)[0].Path), FundText(1));
    EXPECT_EQ(ListVersions(backups.Folder, b).size(), 10u);
}

TEST_F(Versions, PruningLeavesFilesThatAreNotVersions)
{
    const std::string path = Path("fund.trx");
    Write(path, FundText(1));
    const TBackups backups{Path("backups"), 1, [] { return Utc(2026, 12, 25, 12); }};
    const std::string series = SeriesFolder(backups.Folder, path);
    fs::create_directories(series);
    // Named as versions are, but the user's: a note, a link to a fund, a
    // folder; and an old version named in the former way.
    const std::string note = series + "/fund.2020-01-01_00-00-00Z.trx";
    std::ofstream(note) << "my own notes";
    fs::create_symlink(path, series + "/fund.2020-01-02_00-00-00Z.trx");
    fs::create_directories(series + "/fund.2020-01-03_00-00-00Z.trx");
    Write(series + "/fund.2020-01-04_00-00-00.trx", FundText(1));
    for (int save = 0; save < 3; ++save)
        ASSERT_TRUE(SaveOver(path, 2 + save, Utc(2026, 12, 25, 1, save), backups).Ok());
    EXPECT_EQ(Contents(note), "my own notes");
    EXPECT_TRUE(fs::is_symlink(series + "/fund.2020-01-02_00-00-00Z.trx"));
    EXPECT_TRUE(fs::is_directory(series + "/fund.2020-01-03_00-00-00Z.trx"));
    EXPECT_TRUE(fs::exists(series + "/fund.2020-01-04_00-00-00.trx"));
    EXPECT_EQ(ListVersions(backups.Folder, path).size(), 1u);
}

// Killed after the version was linked and before the new file replaced the
// old one, a save leaves the fund and its newest version one file. The
// next save must not write that file in place, version and all.
TEST_F(Versions, AVersionLeftLinkedToTheFundByAKilledSaveIsLetGo)
{
    const std::string path = Path("fund.trx");
    Write(path, FundText(1));
    const std::int64_t written = Utc(2026, 12, 25, 5);
    ASSERT_TRUE(testing::SetModified(path, written));
    const TBackups backups{Path("backups"), 10, [] { return Utc(2026, 12, 25, 12); }};
    const std::string series = SeriesFolder(backups.Folder, path);
    fs::create_directories(series);
    ASSERT_EQ(::link(path.c_str(), (series + "/" + VersionName(path, {written, 1})).c_str()), 0);

    TFund fund = Purchases(2);
    ASSERT_TRUE(WriteFundFile(fund, path, nullptr, &backups).Ok());
    EXPECT_EQ(Contents(path), FundText(2));
    const std::vector<TVersion> versions = ListVersions(backups.Folder, path);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(Contents(versions[0].Path), FundText(1));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
}

// A small file system of its own, mounted for the test: only the superuser
// may mount one, so without the right the test is skipped.
class TSmallDisk {
public:
    TSmallDisk(const std::string& folder, int kilobytes) : m_folder(folder)
    {
        fs::create_directories(folder);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }

    // Fills the disk but for `pages` pages of 4 KB.
    void FillLeaving(int pages)
    {
        const std::string filler = m_folder + "/filler " + std::to_string(m_fillers++);
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string page(4096, 'x');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size()))
            size += 4096;
        ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, size - 4096 * pages)), 0);
        ::close(fd);
    }

private:
    std::string m_folder;
    bool m_mounted = false;
    int m_fillers = 0;
};

// One page holds 396 + 28 * 130 = 4,036 bytes; 140 records need two.
constexpr int kOnePage = 130;
constexpr int kTwoPages = 140;

TEST_F(Versions, OnANearlyFullDiskAVersionCostsTheSaveNothing)
{
    TSmallDisk disk(Path("disk"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    const std::string path = Path("disk/fund.trx");
    Write(path, FundText(kOnePage));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // Room for the new file, none for a copy of the old one.
    disk.FillLeaving(1);
    const TBackups backups{Path("disk/backups"), 10};
    TFund fund = Purchases(kOnePage - 1);
    const TFileResult saved = WriteFundFile(fund, path, nullptr, &backups);
    ASSERT_TRUE(saved.Ok()) << saved.Message;
    EXPECT_EQ(saved.Note, "");
    EXPECT_EQ(Contents(path), FundText(kOnePage - 1));
    const std::vector<TVersion> versions = ListVersions(backups.Folder, path);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(Contents(versions[0].Path), FundText(kOnePage));
    struct stat version {};
    ASSERT_EQ(::stat(versions[0].Path.c_str(), &version), 0);
    EXPECT_EQ(version.st_ino, before.st_ino);
}

TEST_F(Versions, AVersionElsewhereThatFindsNoRoomIsSkippedWithANote)
{
    TSmallDisk disk(Path("disk"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    disk.FillLeaving(0);
    const std::string path = Path("fund.trx");
    Write(path, FundText(3));
    const TBackups backups{Path("disk/backups"), 10};
    TFund fund = Purchases(4);
    const TFileResult saved = WriteFundFile(fund, path, nullptr, &backups);
    ASSERT_TRUE(saved.Ok()) << saved.Message;
    EXPECT_FALSE(fund.Modified);
    EXPECT_EQ(Contents(path), FundText(4));
    EXPECT_TRUE(saved.Note.starts_with("No earlier version of fund.trx was kept: ")) << saved.Note;
    EXPECT_TRUE(saved.Note.ends_with(": No space left on device")) << saved.Note;
    EXPECT_TRUE(ListVersions(backups.Folder, path).empty());
}

// A fund with a second link is written in place: on a full disk it must
// stay as it was, and a copy left by an earlier failure is never touched.
TEST_F(Versions, AnInPlaceSaveOnAFullDiskLeavesTheFundAsItWas)
{
    TSmallDisk disk(Path("disk"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    const std::string path = Path("disk/fund.trx");
    const std::string other = Path("disk/other name.trx");
    const std::string earlier = path + "~";
    struct TRow {
        const char* Name;
        int FreePages;
        std::string Message;  // empty: the save succeeds
    };
    const TRow rows[] = {
        {"no room even for the copy", 0,
         "Cannot write file " + path + ": Cannot write file " + path + "~2: No space left on device"},
        {"room for the copy, none to grow", 1, "Cannot write file " + path + ": No space left on device"},
        {"room enough", 2, ""},
    };
    for (const TRow& row : rows) {
        fs::remove(path);
        fs::remove(other);
        for (const auto& entry : fs::directory_iterator(Path("disk")))
            fs::remove(entry.path());
        Write(path, FundText(kOnePage));
        ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
        // What an earlier failed save pointed the user to.
        std::ofstream(earlier) << "kept by an earlier save";
        disk.FillLeaving(row.FreePages);
        TFund fund = Purchases(kTwoPages);
        const TFileResult saved = WriteFundFile(fund, path);
        const std::string expected = row.Message.empty() ? FundText(kTwoPages) : FundText(kOnePage);
        EXPECT_EQ(saved.Message, row.Message) << row.Name;
        // Compared whole, as the bytes themselves would say nothing.
        EXPECT_TRUE(Contents(path) == expected) << row.Name;
        EXPECT_TRUE(Contents(other) == expected) << row.Name;
        EXPECT_EQ(Contents(earlier), "kept by an earlier save") << row.Name;
        EXPECT_FALSE(fs::exists(path + "~2")) << row.Name;
    }
}

// Killed at any moment, a save leaves the fund whole (or, written in place,
// a whole copy of it beside it), and every version whole.
TEST_F(Versions, ASaveKilledAtAnyMomentLosesNothing)
{
    struct TRow {
        const char* Name;
        bool SecondLink;
    };
    const TRow rows[] = {{"replaced", false}, {"written in place", true}};
    std::mt19937 random(26);
    for (const TRow& row : rows) {
        const std::string folder = Path(row.SecondLink ? "in place" : "replaced");
        fs::create_directories(folder);
        const std::string path = folder + "/fund.trx";
        Write(path, FundText(100));
        if (row.SecondLink) {
            ASSERT_EQ(::link(path.c_str(), (folder + "/other.trx").c_str()), 0);
        }
        const TBackups backups{folder + "/backups", 3};
        for (int round = 0; round < 15; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int save = 0;; ++save) {
                    TFund fund = Purchases(save % 2 ? 2000 : 3000);
                    (void)WriteFundFile(fund, path, nullptr, &backups);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);

            TFund read;
            const bool whole = ReadFundFile(path, read).Ok();
            bool copyWhole = false;
            for (const auto& entry : fs::directory_iterator(folder)) {
                TFund copy;
                const bool isCopy = entry.path().filename().string().starts_with("fund.trx~");
                copyWhole = copyWhole || (isCopy && ReadFundFile(entry.path(), copy).Ok());
            }
            EXPECT_TRUE(whole || (row.SecondLink && copyWhole)) << row.Name << ", round " << round;
            for (const TVersion& version : ListVersions(backups.Folder, path)) {
                TFund kept;
                EXPECT_TRUE(ReadFundFile(version.Path, kept).Ok()) << row.Name << ": " << version.Path;
            }
            // The next save, whatever was left, keeps the fund's own names.
            TFund after = Purchases(10 + round);
            ASSERT_TRUE(WriteFundFile(after, path, nullptr, &backups).Ok()) << row.Name << ", round " << round;
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            EXPECT_EQ(info.st_nlink, row.SecondLink ? 2u : 1u) << row.Name << ", round " << round;
        }
    }
}

} // namespace
} // namespace sharetide
