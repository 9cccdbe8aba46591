// The backup settings, shared by the window's Save and the report tool's
// import so that both keep versions alike.
#include "backupsettings.h"

#include "model/filework.h"
#include "profiletext.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace sharetide {

namespace {

// A folder the desktop's variable names, or one under the home folder; an
// unset or relative variable counts as none, as the desktop's rules say.
std::string DesktopFolder(const char* variable, const char* underHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return std::string(value) + "/Sharetide";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + "/" + underHome + "/Sharetide";
}

std::optional<int> WholeNumber(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return n;
}

int ReadInteger(std::optional<std::string_view> text, std::string_view key, int defaultValue)
{
    if (!text)
        return defaultValue;
    const auto value = ReadProfileValue(*text, "Backups", key);
    if (!value)
        return defaultValue;
    return WholeNumber(*value).value_or(defaultValue);
}

// What a settings file may hold at most, as the window reads it.
constexpr std::size_t kMostSettings = 1024 * 1024;

} // namespace

std::string DefaultBackupsFolder()
{
    const std::string data = DesktopFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data + "/backups";
}

std::string DefaultSettingsFile()
{
    const std::string config = DesktopFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config + "/SHRTIDE.INI";
}

TBackups BackupSettings(std::optional<std::string_view> settingsText, std::string folder)
{
    TBackups backups;
    backups.Folder = std::move(folder);
    if (ReadInteger(settingsText, "Enabled", 1) == 0)
        backups.Keep = 0;
    else
        backups.Keep = std::clamp(ReadInteger(settingsText, "Count", TBackups::kDefaultKeep), 0, TBackups::kMostKept);
    return backups;
}

TBackups ReadBackupSettingsFile(const std::string& settingsPath, std::string folder)
{
    TFileBytes file;
    if (settingsPath.empty() || !ReadRegularFile(settingsPath, kMostSettings, file).Ok() || !file.Whole)
        return BackupSettings(std::nullopt, std::move(folder));
    return BackupSettings(file.Bytes, std::move(folder));
}

} // namespace sharetide
