// The only place that opens fund files, for the window and the report tool.
#include "fundio.h"

#include "fund.h"
#include "streams.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace sharetide {

namespace {

// Every byte the reader could look at: the header, the count and one record
// more than a fund holds, which it refuses.
constexpr std::size_t kMostRead = TFund::kHeaderSize + 2 + (TFund::kMaxCount + 1) * TTransaction::kFileSize;

// "fund.trx" is "fund" and ".trx"; a name without a dot has no extension.
std::pair<std::string, std::string> SplitExtension(const std::string& name)
{
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

constexpr std::size_t kStampSize = 19;  // 2026-12-25_04-45-00

bool IsStamp(std::string_view s)
{
    constexpr std::string_view kShape = "dddd-dd-dd_dd-dd-dd";
    if (s.size() != kShape.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (kShape[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != kShape[i])
            return false;
    return true;
}

// The order of a backup of the fund whose name splits into `stem` and
// `extension`: its time stamp and the number that tells backups of one
// second apart. Nothing for any other file.
std::optional<std::pair<std::string, int>> BackupOrder(const std::string& name, const std::string& stem,
                                                       const std::string& extension)
{
    if (name.size() < stem.size() + 1 + kStampSize + extension.size() || !name.starts_with(stem + ".")
        || !name.ends_with(extension))
        return std::nullopt;
    const std::string middle = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
    if (!IsStamp(std::string_view(middle).substr(0, kStampSize)))
        return std::nullopt;
    if (middle.size() == kStampSize)
        return std::pair{middle, 1};
    const std::string_view rest = std::string_view(middle).substr(kStampSize);
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-')
        return std::nullopt;
    int number = 0;
    for (const char c : rest.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return std::pair{middle.substr(0, kStampSize), number};
}

void PruneBackups(const std::string& fundPath, const TBackups& backups)
{
    const auto [stem, extension] = SplitExtension(NameOf(fundPath));
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(backups.Folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        if (const auto order = BackupOrder(entry.path().filename().string(), stem, extension))
            found.emplace_back(*order, entry.path());
    }
    if (found.size() <= static_cast<std::size_t>(backups.Keep))
        return;
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(backups.Keep) < found.size(); ++i)
        std::filesystem::remove(found[i].second, error);
}

} // namespace

TFileResult ReadFundFile(const std::string& path, TFund& fund, IProgressDisplay* progress, TFileIdentity* identity)
{
    TFileBytes file;
    if (TFileResult read = ReadRegularFile(path, kMostRead, file); !read.Ok())
        return read;
    if (identity)
        *identity = file.Identity;
    TMemoryInStream stream(std::span(reinterpret_cast<const std::uint8_t*>(file.Bytes.data()), file.Bytes.size()));
    TFileResult result = fund.LoadFromStream(stream, progress);
    if (result.Ok())
        fund.FileName = path;
    return result;
}

std::string BackupName(const std::string& fundPath, std::time_t when, int number)
{
    std::tm local {};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const auto [stem, extension] = SplitExtension(NameOf(fundPath));
    const std::string second = number > 1 ? "-" + std::to_string(number) : std::string();
    return stem + "." + stamp + second + extension;
}

std::optional<std::string> KeepBackup(const std::string& fundPath, std::string_view replacing, const TBackups& backups)
{
    if (backups.Folder.empty() || backups.Keep <= 0)
        return std::nullopt;
    TFileBytes previous;
    if (!ReadRegularFile(fundPath, kMostRead * 2, previous).Ok() || !previous.Whole || previous.Bytes == replacing)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(backups.Folder, error);
    const std::time_t now = std::time(nullptr);
    std::string path = backups.Folder + "/" + BackupName(fundPath, now);
    for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(path, error)); ++number) {
        if (number > 999)
            return std::nullopt;
        path = backups.Folder + "/" + BackupName(fundPath, now, number);
    }
    // The copy only: the save does not wait for it to reach the disk.
    // No one may read the backup who may not read the fund. Its name is a
    // new one, so the backups folder is not searched for its temporaries.
    const TWriteOptions options{
        .IntoDevices = false, .Sync = false, .NewFileMode = previous.Mode & 0666, .RemoveStale = false};
    if (!WriteFileSafely(path, previous.Bytes, options).Ok())
        return std::nullopt;
    return path;
}

TFileResult WriteFundFile(TFund& fund, const std::string& path, IProgressDisplay* progress, const TBackups* backups)
{
    TMemoryOutStream out;
    if (const TFileResult saved = fund.SaveToStream(out, progress); !saved.Ok())
        return {TFileResult::TStatus::Failed, "Cannot write file " + path + ": " + saved.Message};
    const std::string_view bytes(reinterpret_cast<const char*>(out.Data().data()), out.Data().size());
    const std::optional<std::string> kept = backups ? KeepBackup(path, bytes, *backups) : std::nullopt;
    TFileResult result = WriteFileSafely(path, bytes);
    if (result.Ok()) {
        fund.MarkSaved();
        // Only a save that replaced the file may push out the oldest.
        if (kept)
            PruneBackups(path, *backups);
    } else if (kept) {
        // Nothing was replaced, so there is no earlier version to keep.
        std::error_code error;
        std::filesystem::remove(*kept, error);
    }
    return result;
}

} // namespace sharetide
