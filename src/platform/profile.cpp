#include "profile.h"

#include "model/charset.h"
#include "model/filework.h"
#include "model/utf8.h"
#include "profiletext.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <string>

namespace sharetide {

namespace {

// Far more than the program ever writes; a larger file is not its own.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

struct TSettingsBytes {
    enum class TState { Missing, Read, Unusable };
    TState State = TState::Missing;
    std::string Bytes;
};

std::string SystemPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Only a regular file of at most the limit is a settings file: a FIFO or a
// device reads as one that cannot be used, and is never written.
TSettingsBytes ReadFileBytes(const QString& path)
{
    using TState = TSettingsBytes::TState;
    TFileBytes file;
    const TFileResult read = ReadRegularFile(SystemPath(path), kMaxFileSize, file);
    if (!read.Ok())
        return {read.SystemError == ENOENT ? TState::Missing : TState::Unusable, {}};
    if (!file.Whole)
        return {TState::Unusable, {}};
    return {TState::Read, std::move(file.Bytes)};
}

std::optional<std::string> Find(const QString& path, const QString& section, const QString& key)
{
    const TSettingsBytes file = ReadFileBytes(path);
    if (file.State != TSettingsBytes::TState::Read)
        return std::nullopt;
    return ReadProfileValue(file.Bytes, section.toStdString(), key.toStdString());
}

// A value that is not UTF-8 was typed in by hand in the Windows Western set.
QString TextOf(const std::string& bytes)
{
    return QString::fromStdString(IsUtf8(bytes) ? bytes : DecodeWindows1252(bytes));
}

// At most the limit; a character beyond it goes whole, never half of it.
QString Limited(const QString& text)
{
    qsizetype size = std::min<qsizetype>(text.size(), TProfile::kMaxValueLength);
    if (size < text.size() && text.at(size - 1).isHighSurrogate())
        --size;
    return text.left(size);
}

} // namespace

int TProfile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Find(m_path, section, key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const int n = TextOf(*value).toInt(&ok);
    return ok ? n : defaultValue;
}

QString TProfile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto value = Find(m_path, section, key);
    if (!value)
        return defaultValue.left(kMaxValueLength);
    return Limited(TextOf(*value));
}

std::vector<std::pair<QString, QString>> TProfile::ReadSection(const QString& section) const
{
    std::vector<std::pair<QString, QString>> values;
    const TSettingsBytes file = ReadFileBytes(m_path);
    if (file.State != TSettingsBytes::TState::Read)
        return values;
    for (const auto& [key, value] : ReadProfileSection(file.Bytes, section.toStdString()))
        values.emplace_back(TextOf(key), Limited(TextOf(value)));
    return values;
}

bool TProfile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    return WriteStrings(section, {{key, value}});
}

bool TProfile::WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& values) const
{
    if (values.empty())
        return true;
    const TSettingsBytes file = ReadFileBytes(m_path);
    if (file.State == TSettingsBytes::TState::Unusable)
        return false;
    std::string bytes = file.Bytes;
    bool all = true;
    for (const auto& [key, value] : values) {
        auto edited = WriteProfileValue(bytes, section.toStdString(), key.toStdString(), value.toStdString());
        if (edited)
            bytes = std::move(*edited);
        all = all && edited;
    }
    if (bytes == file.Bytes && (file.State == TSettingsBytes::TState::Read || !all))
        return all;

    // Replaced whole or not at all, keeping the file's mode and owner.
    return WriteFileSafely(SystemPath(m_path), bytes).Ok() && all;
}

QString DefaultProfilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("SHRTIDE.INI"));
}

} // namespace sharetide
