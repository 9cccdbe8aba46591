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
    const QString text = TextOf(*value);
    // A character beyond the limit goes whole, never half of it.
    qsizetype size = std::min<qsizetype>(text.size(), kMaxValueLength);
    if (size < text.size() && text.at(size - 1).isHighSurrogate())
        --size;
    return text.left(size);
}

bool TProfile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    const TSettingsBytes file = ReadFileBytes(m_path);
    if (file.State == TSettingsBytes::TState::Unusable)
        return false;
    const auto edited = WriteProfileValue(file.Bytes, section.toStdString(), key.toStdString(), value.toStdString());
    if (!edited)
        return false;
    if (file.State == TSettingsBytes::TState::Read && *edited == file.Bytes)
        return true;

    // Replaced whole or not at all, keeping the file's mode and owner.
    return WriteFileSafely(SystemPath(m_path), *edited).Ok();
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
