#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace sharetide {

// The funds opened or saved lately, most recent first, as the system's
// bytes: a name that is not valid text is still opened exactly.
class TRecentFunds {
public:
    static constexpr int kMax = 4;

    const std::vector<std::string>& Paths() const { return m_paths; }
    // Puts the fund first, once, by its absolute path.
    void Use(const std::string& path);
    void Forget(const std::string& path);

    // The list as the settings file keeps it: damaged, relative or repeated
    // entries are left out.
    void SetFromSettings(const std::array<QString, kMax>& texts);
    // Entries too long for a settings value are left out rather than cut.
    std::array<QString, kMax> ForSettings() const;

private:
    std::vector<std::string> m_paths;
};

// Whether nothing is at `path` any more (a link to nothing included), or a
// folder on its way is not one. A file that cannot be reached for want of
// permission is not gone; opening it says why.
bool IsGoneFromDisk(const std::string& path);

// The File menu item of entry `index`, "mnuFileRecent1" for the first, and
// the caption it has before a fund is shown in it, "&1".
const char* RecentFundCommand(int index);
const char* RecentFundNumber(int index);

// The menu caption of entry `index`: "&1 /home/ann/fund.trx", an ampersand
// in the name shown as itself, a very long name shortened in the middle.
QString RecentFundCaption(int index, const std::string& path);

// The settings file's text for a path and back: the path as text, with
// "%" and every byte that is not part of printable text written as "%XX".
QString RecentFundText(const std::string& path);
std::string RecentFundPath(const QString& text);

} // namespace sharetide
