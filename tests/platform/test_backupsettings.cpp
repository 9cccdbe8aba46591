// The backup settings that the window's Save and the report tool's import
// both read, and where they look by the desktop's rules.
#include "platform/backupsettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sharetide {
namespace {

TEST(BackupSettings, TheSectionTurnsVersionsOffOrSetsTheCount)
{
    // `Text` holds the settings as read, with `std::nullopt` standing for a file that isn't there.
    // `Keep` is the count expected back: 10 when no usable number is given, otherwise the number
    // held between 0 and 999, so 5000 gives 999 and -3 gives 0. `Enabled=0` wins over a count of
    // 20.
    struct TRow {
        const char* Name;
        std::optional<std::string> Text;
        int Keep;
    };
    const TRow rows[] = {
        {"no file", std::nullopt, 10},
        {"no section", "[Other]\nCount=3\n", 10},
        {"a count", "[Backups]\nCount=20\n", 20},
        {"any case, blanks around", "[backups]\n count = 7 \n", 7},
        {"a plus sign", "[Backups]\nCount=+4\n", 4},
        {"none", "[Backups]\nCount=0\n", 0},
        {"turned off", "[Backups]\nEnabled=0\nCount=20\n", 0},
        {"turned on", "[Backups]\nEnabled=1\nCount=20\n", 20},
        {"more than a thousand", "[Backups]\nCount=5000\n", 999},
        {"below none", "[Backups]\nCount=-3\n", 0},
        {"not a number", "[Backups]\nCount=ten\n", 10},
        {"a number and more", "[Backups]\nCount=12x\n", 10},
    };
    for (const TRow& row : rows) {
        const TBackups backups = BackupSettings(row.Text, "/kept");
        EXPECT_EQ(backups.Keep, row.Keep) << row.Name;
        // The folder passed in must come back unchanged in each row, even when the count is 0 or
        // unreadable.
        EXPECT_EQ(backups.Folder, "/kept") << row.Name;
    }
}

// Set for the life of the object; the previous value comes back after.
class TEnvironment {
public:
    // A null value removes the variable instead of setting it. Give each name once: a repeated
    // name would save the first override as its old value, and the destructor would end on that.
    TEnvironment(std::vector<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name);
            // The old text is copied into a `std::string` before `setenv` runs, because the
            // pointer from `getenv` may no longer hold it afterwards.
            m_saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~TEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A copy would restore the same variables a second time when it is destroyed.
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(BackupSettings, TheFoldersFollowTheDesktopsVariables)
{
    struct TRow {
        const char* Name;
        const char* Data;
        const char* Config;
        const char* Home;
        const char* Backups;
        const char* Settings;
    };
    const TRow rows[] = {
        {"the variables", "/d", "/c", "/home/me", "/d/Sharetide/backups", "/c/Sharetide/SHRTIDE.INI"},
        {"unset: the home folder's", nullptr, nullptr, "/home/me", "/home/me/.local/share/Sharetide/backups",
         "/home/me/.config/Sharetide/SHRTIDE.INI"},
        {"relative: as unset", "d", "c", "/home/me", "/home/me/.local/share/Sharetide/backups",
         "/home/me/.config/Sharetide/SHRTIDE.INI"},
        {"nothing at all", nullptr, nullptr, nullptr, "", ""},
    };
    for (const TRow& row : rows) {
        // Lives for one pass of the loop, so each row starts from the real environment and not
        // from the previous row's. The relative "d" and "c" must give the same paths as unset
        // variables.
        const TEnvironment environment(
            {{"XDG_DATA_HOME", row.Data}, {"XDG_CONFIG_HOME", row.Config}, {"HOME", row.Home}});
        EXPECT_EQ(DefaultBackupsFolder(), row.Backups) << row.Name;
        EXPECT_EQ(DefaultSettingsFile(), row.Settings) << row.Name;
    }
}

} // namespace
} // namespace sharetide
