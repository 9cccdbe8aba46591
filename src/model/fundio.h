#pragma once

#include "filework.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

class IProgressDisplay;
class TFund;

// Reads the fund file at `path` into `fund`, which must be as new. Only a
// regular file is read: a folder, a device or a pipe is an error, and so a
// pipe can never stall the program. On failure the fund holds what was read
// before it. `identity`, when given, receives what the file was when read.
[[nodiscard]] TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress = nullptr,
                                       TFileIdentity* identity = nullptr);

// Where earlier versions of fund files are kept, and how many of each.
struct TBackups {
    static constexpr int kDefaultKeep = 10;
    static constexpr int kMostKept = 999;

    std::string Folder;  // empty: none are kept
    int Keep = kDefaultKeep;
};

// Writes the fund to `path` and marks it saved, replacing the file safely
// (see WriteFileSafely): a failure leaves the old file as it was and the
// fund marked modified. With `backups`, the file's previous content is first
// copied to the backups folder; a backup that cannot be made never stops the
// save, and a save that fails keeps no backup and prunes none.
[[nodiscard]] TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress = nullptr,
                                        const TBackups* backups = nullptr);

// The name a backup of `fundPath` made at `when` (local time) gets:
// "fund.2026-12-25_04-45-00.trx" for "/any/folder/fund.trx", and
// "fund.2026-12-25_04-45-00-2.trx" for the second of that second.
std::string BackupName(const std::string& fundPath, std::time_t when, int number = 1);

// Copies the file at `fundPath` into the backups folder, unless it already
// holds `replacing`. Returns the backup's path, or nothing when none was
// made. The older backups are left; WriteFundFile prunes them to the newest
// once its save has replaced the file.
std::optional<std::string> KeepBackup(const std::string& fundPath, std::string_view replacing, const TBackups& backups);

} // namespace sharetide
