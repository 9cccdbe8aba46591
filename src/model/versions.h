#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {

struct TRegionalSettings;

// Seconds since 1970 (UTC), as the system's clock tells them.
using TClock = std::function<std::int64_t()>;
std::int64_t SystemClock();

// Where earlier versions of fund files are kept, and how many.
struct TBackups {
    static constexpr int kDefaultKeep = 10;  // unless the settings say
    static constexpr int kMostKept = 999;

    std::string Folder;  // empty: none are kept
    // The newest this many are kept, and besides them the newest of each of
    // the last 30 days and of each of the last 12 months. 0 keeps none.
    int Keep = kDefaultKeep;
    TClock Now = {};  // the retention's today; the system's clock when empty
};

constexpr int kVersionDays = 30;
constexpr int kVersionMonths = 12;

// What orders the versions of one fund: the time the replaced file was
// written (UTC) and a number telling versions of one second apart. It only
// grows along a series, even when the clock went back.
struct TVersionStamp {
    std::int64_t Seconds = 0;
    int Number = 1;

    auto operator<=>(const TVersionStamp&) const = default;
};

// The folder holding the versions of the fund at `fundPath` (made
// absolute, links followed): its name and a short hash of its full path,
// "growth-3f2a9c01" for /home/me/growth.trx, so funds of one name in
// different folders keep their versions apart.
std::string SeriesFolder(const std::string& backupsFolder, const std::string& fundPath);

// "growth.2026-12-25_05-00-00Z.trx" for /any/growth.trx written at that
// time (UTC), "growth.2026-12-25_05-00-00Z-2.trx" for the second of that
// second.
std::string VersionName(const std::string& fundPath, TVersionStamp stamp);
// The stamp of a version of `fundPath` named `name`; nothing for any other name.
std::optional<TVersionStamp> VersionStampOf(std::string_view name, const std::string& fundPath);

struct TVersion {
    std::string Path;
    TVersionStamp Stamp;
    std::int64_t Written = 0;  // the file's own modification time
};

// The versions of one fund, newest first: files of its series named as
// versions of it that start as fund files do. Nothing else in the folder
// counts, whatever its name.
std::vector<TVersion> ListVersions(const std::string& backupsFolder, const std::string& fundPath);

// Which of the stamps (newest first) the retention keeps, judged by the
// local calendar at `now`.
std::vector<bool> VersionsKept(std::span<const TVersionStamp> newestFirst, int keepNewest, std::int64_t now);

// Removes the versions of the fund's series that the retention does not keep.
void PruneVersions(const TBackups& backups, const std::string& fundPath);

// The stamp the next version of the series gets for a replaced file
// written at `written`: that second, unless it is not after the newest
// version's, which then gives its second and the next number.
TVersionStamp NextStamp(std::int64_t written, std::span<const TVersion> newestFirst);

// Keeps the file at `previous`, which holds what the save of `fundPath`
// is about to replace and is about to go, as the series' newest version:
// the file itself, by a second link, when it shares the series' file
// system (no byte is copied, so a full disk costs nothing); a copy with its
// modification time otherwise. Returns the version's path, or nothing with
// `note` saying why none could be kept.
std::optional<std::string> KeepVersion(const TBackups& backups, const std::string& fundPath,
                                       const std::string& previous, std::string& note);

// The name of the fund file that a version named `name` was kept of:
// "growth.trx" for "growth.2026-12-25_05-00-00Z-2.trx"; nothing for a name
// no version has.
std::optional<std::string> FundNameOfVersion(std::string_view name);

// When a version was written, in the local zone: "12/25/2026 00:00:00",
// the date in the regional form.
std::string WrittenText(std::int64_t seconds, const TRegionalSettings& settings);

// A save killed between keeping a version and replacing the file leaves
// the fund linked to its newest version. That version holds just what the
// fund still holds, so the link goes: otherwise the next save would take
// the fund for a file of several names and write it in place, version and
// all.
void ReleaseInterruptedVersion(const std::string& backupsFolder, const std::string& fundPath);

// Whether `path` names a file inside the backups folder.
bool InBackupsFolder(const std::string& backupsFolder, const std::string& path);

} // namespace sharetide
