#include "profile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace sharetide {

namespace {

struct TLines {
    QStringList Lines;
    QString LineEnd = QStringLiteral("\n");
};

TLines ReadLines(const QString& path)
{
    TLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString text = QString::fromUtf8(file.readAll());
    if (text.contains(QLatin1String("\r\n")))
        result.LineEnd = QStringLiteral("\r\n");
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.Lines = normal.split(QLatin1Char('\n'));
    if (!result.Lines.isEmpty() && result.Lines.constLast().isEmpty())
        result.Lines.removeLast();
    return result;
}

// "[name]" gives the name; anything else is no section line.
std::optional<QString> SectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

bool IsKeyLine(const QString& line, const QString& key, QString* value = nullptr)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                              || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

std::optional<QString> Find(const QString& path, const QString& section, const QString& key)
{
    const TLines file = ReadLines(path);
    bool inSection = false;
    for (const QString& line : file.Lines) {
        if (const auto name = SectionName(line)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && IsKeyLine(line, key, &value))
            return value;
    }
    return std::nullopt;
}

} // namespace

int TProfile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Find(m_path, section, key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const int n = value->toInt(&ok);
    return ok ? n : defaultValue;
}

QString TProfile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto value = Find(m_path, section, key);
    return (value ? *value : defaultValue).left(kMaxValueLength);
}

bool TProfile::WriteString(const QString& section, const QString& key, const QString& value) const
{
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + clean;

    TLines file = ReadLines(m_path);
    QStringList& lines = file.Lines;
    qsizetype sectionAt = -1;  // the section's header line
    qsizetype lastInSection = -1;  // its last key line
    bool inSection = false;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionName(lines.at(i))) {
            if (inSection)
                break;
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionAt = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (IsKeyLine(lines.at(i), key)) {
            // The key keeps the spelling the file gave it.
            const QString& line = lines.at(i);
            lines[i] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + clean;
            written = true;
        } else if (!lines.at(i).trimmed().isEmpty()) {
            lastInSection = i;
        }
    }
    if (!written) {
        if (sectionAt < 0) {
            if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        } else {
            lines.insert(lastInSection + 1, entry);
        }
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((lines.join(file.LineEnd) + file.LineEnd).toUtf8());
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
