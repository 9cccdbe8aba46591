#include "profile.h"

#include "model/charset.h"
#include "profiletext.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sharetide {

namespace {

// Far more than the program ever writes; a larger file is not its own.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

struct TFileBytes {
    enum class TState { Missing, Read, Unusable };
    TState State = TState::Missing;
    std::string Bytes;
};

// Only a regular file is read. A FIFO would block the open and a device
// could give bytes without end, so the open does not wait and the reading
// stops past the limit.
TFileBytes ReadFileBytes(const QString& path)
{
    using TState = TFileBytes::TState;
    TFileBytes result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.State = errno == ENOENT ? TState::Missing : TState::Unusable;
        return result;
    }
    struct stat info {};
    result.State = TState::Unusable;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= kMaxFileSize) {
        // One byte more than allowed tells a file that grew since.
        result.Bytes.resize(kMaxFileSize + 1);
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, result.Bytes.data() + got, result.Bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    result.State = TState::Read;
                break;
            }
            got += static_cast<std::size_t>(n);
            if (got > kMaxFileSize) {
                result.State = TState::Unusable;
                break;
            }
        }
        result.Bytes.resize(result.State == TState::Read ? got : 0);
    }
    ::close(fd);
    return result;
}

std::optional<std::string> Find(const QString& path, const QString& section, const QString& key)
{
    const TFileBytes file = ReadFileBytes(path);
    if (file.State != TFileBytes::TState::Read)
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
    const TFileBytes file = ReadFileBytes(m_path);
    if (file.State == TFileBytes::TState::Unusable)
        return false;
    const auto edited = WriteProfileValue(file.Bytes, section.toStdString(), key.toStdString(), value.toStdString());
    if (!edited)
        return false;
    if (file.State == TFileBytes::TState::Read && *edited == file.Bytes)
        return true;

    // The new text goes to a file beside the old one, which it replaces only
    // once written whole: the old file stays as it was on any failure. The
    // save file reports a short write only through the count it returns.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(edited->size());
    if (out.write(edited->data(), size) != size) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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
