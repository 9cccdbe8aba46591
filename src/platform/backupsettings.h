#pragma once

#include "model/versions.h"

#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

// Where the window and the report tool keep earlier versions of fund files
// and read their settings, by the desktop's rules: the backups folder is
// $XDG_DATA_HOME/Sharetide/backups (~/.local/share/Sharetide/backups when
// that is unset), the settings file $XDG_CONFIG_HOME/Sharetide/SHRTIDE.INI
// (~/.config/...). Empty when neither the variable nor HOME names a folder.
std::string DefaultBackupsFolder();
std::string DefaultSettingsFile();

// The backup settings in the text of a settings file (nothing: no file):
// section [Backups], Enabled=0 turns them off, Count= sets how many of each
// fund's newest versions are kept (10 unless set, at most 999; 0 keeps
// none). Versions go to `folder`.
TBackups BackupSettings(std::optional<std::string_view> settingsText, std::string folder);
// The same read from the settings file at `settingsPath` (the system's bytes).
TBackups ReadBackupSettingsFile(const std::string& settingsPath, std::string folder);

} // namespace sharetide
