#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace sharetide {

// A settings file of "[section]" lines and "key=value" lines, read and
// written a key at a time. Every read and write opens the file anew, so the
// program holds nothing of it; a write changes one line (or adds the key to
// its section, creating the section) and leaves every other line byte for
// byte, whatever its encoding. Sections and keys match whatever their case.
//
// Only a regular file of at most 1 MB is a settings file: anything else
// reads as missing and is never written. A write replaces the file whole,
// keeping its permissions, or leaves it as it was.
class TProfile {
public:
    explicit TProfile(QString path) : m_path(std::move(path)) {}

    QString Path() const { return m_path; }

    // The value as a whole number; the default when the key is missing or
    // its value is not a whole number that fits 32 bits.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // At most 254 characters, as the text services give them.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Line breaks in the value become blanks, so a value never adds lines.
    // Returns false when the file cannot be written, is no settings file, or
    // the names cannot be written (empty, a line break, a key with "=").
    bool WriteString(const QString& section, const QString& key, const QString& value) const;

    // Every key of a section and its value as ReadString gives it, the file
    // read once: for a section of many keys.
    std::vector<std::pair<QString, QString>> ReadSection(const QString& section) const;
    // Several keys of one section as WriteString writes each, the file
    // written once; false when any of them could not be written.
    bool WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& values) const;

    static constexpr int kMaxValueLength = 254;

private:
    QString m_path;
};

// Where the program's settings file lives: SHRTIDE.INI in the user's
// configuration folder, which is created when missing.
QString DefaultProfilePath();

} // namespace sharetide
