// The kept versions of fund files: one series per fund, named by when each
// version was written, pruned by a retention of days and months.
#include "versions.h"

#include "daynumber.h"
#include "filework.h"
#include "formats.h"
#include "fund.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sharetide {

namespace {

// "fund.trx" is "fund" and ".trx"; a name without a dot has no extension.
std::pair<std::string, std::string> SplitExtension(const std::string& name)
{
    const auto dot = name.find_last_of('.');
    // A dot in front belongs to the name, so ".trx" is all stem and has no extension.
    if (dot == std::string::npos || dot == 0)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// A `d` stands for one digit and every other character for itself, 20 characters in all.
// VersionName's strftime format must give this same shape, or ListVersions would pass over what
// KeepVersion wrote.
constexpr std::string_view kStampShape = "dddd-dd-dd_dd-dd-ddZ";
// VersionStampOf reads at most three digits after the dash, so a higher limit here would make
// versions that are never listed or pruned.
constexpr int kMostPerSecond = 999;

std::optional<std::int64_t> SecondsOfStamp(std::string_view s)
{
    if (s.size() != kStampShape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (kStampShape[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != kStampShape[i])
            return std::nullopt;
    // The shape test above has shown that digits stand at these places, so the conversion needs no
    // checks of its own.
    const auto number = [&](std::size_t at, std::size_t size) {
        int n = 0;
        for (std::size_t i = at; i < at + size; ++i)
            n = n * 10 + (s[i] - '0');
        return n;
    };
    std::tm utc {};
    utc.tm_year = number(0, 4) - 1900;
    utc.tm_mon = number(5, 2) - 1;
    utc.tm_mday = number(8, 2);
    utc.tm_hour = number(11, 2);
    utc.tm_min = number(14, 2);
    utc.tm_sec = number(17, 2);
    // timegm does not refuse fields out of range but carries them over: month 13 becomes January
    // of the next year, second 60 the next minute. Turning the result back and comparing the
    // fields brings that to light.
    const std::int64_t seconds = ::timegm(&utc);
    // A name like 2026-13-45 is no stamp this program wrote.
    std::tm back {};
    const std::time_t t = static_cast<std::time_t>(seconds);
    if (!::gmtime_r(&t, &back) || back.tm_mon != number(5, 2) - 1 || back.tm_mday != number(8, 2)
        || back.tm_hour != number(11, 2) || back.tm_min != number(14, 2) || back.tm_sec != number(17, 2))
        return std::nullopt;
    return seconds;
}

// One spelling for each fund, with symbolic links resolved, since SeriesFolder hashes the result:
// a fund opened through a link or a relative path must find the same series.
std::string AbsolutePath(const std::string& path)
{
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string result = resolved;
        std::free(resolved);
        return result;
    }
    // A fund not written yet: its folder, resolved, and its name.
    if (char* folder = ::realpath(FolderOf(path).c_str(), nullptr)) {
        std::string result = std::string(folder) + "/" + NameOf(path);
        std::free(folder);
        return result;
    }
    std::error_code error;
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

// FNV-1a: short, stable from one run and one machine to the next.
std::uint32_t PathHash(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Where char is signed, a byte above 127 would spread its sign over the upper bits and
        // give another hash, so the cast keeps folder names the same on every machine.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool StartsAsFund(int dirFd, const char* name)
{
    // O_NONBLOCK keeps the open from waiting on a pipe for a writer, and O_NOFOLLOW refuses a
    // symbolic link. The name is relative to the open folder, so it is looked up in the very
    // folder being listed.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[32];
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n > 0 && TFund::StartsAsFundFile(std::string_view(head, static_cast<std::size_t>(n)));
}

// Both figures are running counts, so a plain subtraction gives calendar distance: December 2025
// is month 24311 and January 2026 is 24312, one apart across the year's end.
struct TLocalDay {
    std::int64_t Day = 0;  // days since 1970-01-01 of the local calendar
    int Month = 0;         // months since year 0
};

TLocalDay LocalDayOf(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    ::localtime_r(&t, &local);
    using namespace std::chrono;
    // The local date is counted as a bare calendar date. Dividing seconds by 86400 would go wrong
    // on days of 23 or 25 hours and would split days at midnight UTC.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return {sys_days(date).time_since_epoch().count(), (local.tm_year + 1900) * 12 + local.tm_mon};
}

std::string NoVersionNote(const std::string& fundPath, const std::string& why)
{
    return "No earlier version of " + NameOf(fundPath) + " was kept: " + why;
}

// A copy of the file with its modification time, which names the version.
TFileResult CopyVersion(const std::string& target, const std::string& path)
{
    TFileBytes previous;
    if (TFileResult read = ReadRegularFile(target, SIZE_MAX - 1, previous); !read.Ok())
        return read;
    // The version need not reach the disk before the save goes on. No one
    // may read it who may not read the fund. Its name is a new one, so the
    // folder is not searched for its temporaries.
    const TWriteOptions options{
        .IntoDevices = false, .Sync = false, .NewFileMode = previous.Mode & 0666, .RemoveStale = false};
    if (TFileResult written = WriteFileSafely(path, previous.Bytes, options); !written.Ok())
        return written;
    // Set after the write, which gives the new file a time of its own.
    SetModifiedTime(path, previous.Identity);
    return {};
}

} // namespace

std::int64_t SystemClock()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The hash covers the whole path, so two funds of the same name in different folders get separate
// series, as do "fund.trx" and "fund.dat" in one folder. The stem is there for people to
// recognise. A fund that is moved or renamed starts a new series.
std::string SeriesFolder(const std::string& backupsFolder, const std::string& fundPath)
{
    const std::string absolute = AbsolutePath(fundPath);
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(PathHash(absolute)));
    return backupsFolder + "/" + SplitExtension(NameOf(absolute)).first + "-" + hash;
}

// The inverse of VersionStampOf. The first version of a second has no number, as in
// "fund.2026-03-01_09-30-00Z.trx"; the next is "fund.2026-03-01_09-30-00Z-2.trx". UTC keeps names
// from repeating when local clocks go back an hour.
std::string VersionName(const std::string& fundPath, TVersionStamp stamp)
{
    const std::time_t t = static_cast<std::time_t>(stamp.Seconds);
    std::tm utc {};
    ::gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%SZ", &utc);
    const auto [stem, extension] = SplitExtension(NameOf(fundPath));
    const std::string number = stamp.Number > 1 ? "-" + std::to_string(stamp.Number) : std::string();
    return stem + "." + text + number + extension;
}

std::optional<TVersionStamp> VersionStampOf(std::string_view name, const std::string& fundPath)
{
    const auto [stem, extension] = SplitExtension(NameOf(fundPath));
    // The length is tested first so that stem and extension cannot overlap in a short name, which
    // would make the length of `middle` below wrap around.
    if (name.size() < stem.size() + 1 + kStampShape.size() + extension.size() || !name.starts_with(stem + ".")
        || !name.ends_with(extension))
        return std::nullopt;
    const std::string_view middle = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
    const auto seconds = SecondsOfStamp(middle.substr(0, kStampShape.size()));
    if (!seconds)
        return std::nullopt;
    const std::string_view rest = middle.substr(kStampShape.size());
    if (rest.empty())
        return TVersionStamp{*seconds, 1};
    // What may follow the stamp is a dash and one to three digits without a leading zero, so "-02"
    // is refused and each stamp has just one spelling.
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-' || rest[1] == '0')
        return std::nullopt;
    int number = 0;
    for (const char c : rest.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // "-1" is refused as well, since VersionName writes number 1 without a suffix.
    if (number < 2)
        return std::nullopt;
    return TVersionStamp{*seconds, number};
}

// Lists newest first, the order NextStamp and VersionsKept rely on. No backups folder, or a series
// not yet begun, gives an empty list.
std::vector<TVersion> ListVersions(const std::string& backupsFolder, const std::string& fundPath)
{
    std::vector<TVersion> versions;
    if (backupsFolder.empty())
        return versions;
    const std::string series = SeriesFolder(backupsFolder, fundPath);
    DIR* dir = ::opendir(series.c_str());
    if (!dir)
        return versions;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const auto stamp = VersionStampOf(entry->d_name, fundPath);
        if (!stamp)
            continue;
        struct stat info {};
        // A matching name is not enough: the entry must be a regular file, not a link to one, and
        // begin as a fund does. Anything else is left out here and so is never pruned.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || !StartsAsFund(dirFd, entry->d_name))
            continue;
        versions.push_back({series + "/" + entry->d_name, *stamp, static_cast<std::int64_t>(info.st_mtim.tv_sec)});
    }
    ::closedir(dir);
    std::sort(versions.begin(), versions.end(),
              [](const TVersion& a, const TVersion& b) { return a.Stamp > b.Stamp; });
    return versions;
}

// A version stays when any of three rules holds: it is among the first `keepNewest`, the newest of
// a recent day, or the newest of a recent month. With `keepNewest` 2 and three versions all from
// today, the first two stay by count; the third goes, because the first has already taken the day
// and the month.
std::vector<bool> VersionsKept(std::span<const TVersionStamp> newestFirst, int keepNewest, std::int64_t now)
{
    std::vector<bool> kept(newestFirst.size(), false);
    const TLocalDay today = LocalDayOf(now);
    std::set<std::int64_t> days;
    std::set<int> months;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const TLocalDay written = LocalDayOf(newestFirst[i].Seconds);
        const std::int64_t daysAgo = today.Day - written.Day;
        const int monthsAgo = today.Month - written.Month;
        // Each test runs for every version, so the newest of a day also
        // counts as its month's newest.
        const bool newestOfDay = daysAgo >= 0 && daysAgo < kVersionDays && days.insert(written.Day).second;
        // The insert comes last in the condition, so a version outside the range takes no month's
        // place. It succeeds only for the first version met of each month, which is the newest
        // because of the order.
        const bool newestOfMonth = monthsAgo >= 0 && monthsAgo < kVersionMonths && months.insert(written.Month).second;
        // A negative `keepNewest` is raised to 0 before the cast, as it would otherwise become a
        // huge count and keep everything.
        kept[i] = i < static_cast<std::size_t>(std::max(keepNewest, 0)) || newestOfDay || newestOfMonth;
    }
    return kept;
}

void PruneVersions(const TBackups& backups, const std::string& fundPath)
{
    if (backups.Folder.empty() || backups.Keep <= 0)
        return;
    const std::vector<TVersion> versions = ListVersions(backups.Folder, fundPath);
    // Built in the order of `versions`, so that kept[i] below speaks of versions[i].
    std::vector<TVersionStamp> stamps;
    for (const TVersion& version : versions)
        stamps.push_back(version.Stamp);
    // The whole series is judged by one reading of the clock, so midnight cannot fall between two
    // versions.
    const std::vector<bool> kept = VersionsKept(stamps, backups.Keep, backups.Now ? backups.Now() : SystemClock());
    for (std::size_t i = 0; i < versions.size(); ++i)
        if (!kept[i])
            ::unlink(versions[i].Path.c_str());
}

// Gives a stamp later than every one in the series, even when the file's time is not. With a
// newest stamp of second 100, number 1, a file written at 101 gets {101, 1}, while one written at
// 100 or, after a clock was set back, at 90 gets {100, 2}. The list thus stays in the order of the
// saves.
TVersionStamp NextStamp(std::int64_t written, std::span<const TVersion> newestFirst)
{
    if (newestFirst.empty() || written > newestFirst.front().Stamp.Seconds)
        return {written, 1};
    const TVersionStamp newest = newestFirst.front().Stamp;
    return {newest.Seconds, newest.Number + 1};
}

std::optional<std::string> KeepVersion(const TBackups& backups, const std::string& fundPath,
                                       const std::string& previous, std::string& note)
{
    // An empty note with no path returned means there was nothing to keep or keeping is off; a
    // failure to keep fills the note.
    note.clear();
    if (backups.Folder.empty() || backups.Keep <= 0)
        return std::nullopt;
    struct stat info {};
    if (::stat(previous.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const std::string series = SeriesFolder(backups.Folder, fundPath);
    std::error_code error;
    std::filesystem::create_directories(series, error);
    if (error) {
        note = NoVersionNote(fundPath, "Cannot create folder " + series + ": " + error.message());
        return std::nullopt;
    }
    const std::vector<TVersion> versions = ListVersions(backups.Folder, fundPath);
    TVersionStamp stamp = NextStamp(static_cast<std::int64_t>(info.st_mtim.tv_sec), versions);
    for (; stamp.Number <= kMostPerSecond; ++stamp.Number) {
        const std::string path = series + "/" + VersionName(fundPath, stamp);
        struct stat taken {};
        // Catches names ListVersions passes over, such as a file that is no fund. Without this
        // test the copy below could replace such a file where linking is not possible.
        if (::lstat(path.c_str(), &taken) == 0)
            continue;
        // A hard link needs no copying and keeps the file's time. It holds the earlier content
        // only because the save then puts a new file at the fund's path; writing into the old one
        // would change the version too.
        if (::link(previous.c_str(), path.c_str()) == 0)
            return path;
        // The name was taken between the test and the link, so the next number is tried.
        if (errno == EEXIST)
            continue;
        if (TFileResult copied = CopyVersion(previous, path); !copied.Ok()) {
            note = NoVersionNote(fundPath, copied.Message);
            return std::nullopt;
        }
        return path;
    }
    note = NoVersionNote(fundPath, "too many versions in one second");
    return std::nullopt;
}

// Runs before a save. If an earlier save ended after KeepVersion had linked the file but before it
// was replaced, fund and version are still one file, and the version holds nothing earlier. Only
// the version's name is removed; the content stays under the fund's path.
void ReleaseInterruptedVersion(const std::string& backupsFolder, const std::string& fundPath)
{
    struct stat fund {};
    // A link count of 1 means no version can share the file, which spares listing the series on an
    // ordinary save.
    if (backupsFolder.empty() || ::stat(fundPath.c_str(), &fund) != 0 || fund.st_nlink < 2)
        return;
    for (const TVersion& version : ListVersions(backupsFolder, fundPath)) {
        struct stat info {};
        // Inode numbers are unique only within one device, so both must match.
        if (::lstat(version.Path.c_str(), &info) == 0 && info.st_dev == fund.st_dev && info.st_ino == fund.st_ino)
            ::unlink(version.Path.c_str());
    }
}

std::optional<std::string> FundNameOfVersion(std::string_view name)
{
    // The stamp is the last part of the name that has its shape, as a
    // fund's own name may hold dots and dates.
    for (std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0;
         dot = name.rfind('.', dot - 1)) {
        // For "fund.2026-03-01_09-30-00Z-2.trx" the last dot leaves "trx", too short for a stamp.
        // The dot before it gives the stem "fund" and a valid stamp, then "-2.trx", from which
        // ".trx" is added to make "fund.trx".
        const std::string_view stem = name.substr(0, dot);
        const std::string_view rest = name.substr(dot + 1);
        if (rest.size() < kStampShape.size() || !SecondsOfStamp(rest.substr(0, kStampShape.size())))
            continue;
        const std::string_view after = rest.substr(kStampShape.size());
        const std::size_t extension = after.find('.');
        std::string fund(stem);
        if (extension != std::string_view::npos)
            fund += after.substr(extension);
        // Reading the full name against the fund name found also checks the part between stamp and
        // extension, so "-2" passes and "-x" does not.
        if (VersionStampOf(name, fund))
            return fund;
    }
    return std::nullopt;
}

// Local time for the reader, although the version's name carries UTC, so the two can differ by
// hours or even a day.
std::string WrittenText(std::int64_t seconds, const TRegionalSettings& settings)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    ::localtime_r(&t, &local);
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return FormatDateLong(EncodeDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), settings) + time;
}

bool InBackupsFolder(const std::string& backupsFolder, const std::string& path)
{
    if (backupsFolder.empty())
        return false;
    char* folder = ::realpath(backupsFolder.c_str(), nullptr);
    if (!folder)
        return false;
    // The closing slash keeps a neighbour such as "/data/backups2" from counting as inside
    // "/data/backups". Both sides are resolved, so a link into the folder is recognised.
    const std::string root = std::string(folder) + "/";
    std::free(folder);
    return AbsolutePath(path).starts_with(root);
}

} // namespace sharetide
