#pragma once

#include "records.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

namespace sharetide::testing {

inline QByteArray ToQByteArray(const TBytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The file the program writes for a fund of these records, or for the fund.
inline QByteArray FileOf(const std::vector<TTransaction>& records)
{
    return ToQByteArray(FundBytes(records));
}
inline QByteArray FileOf(const TFund& fund)
{
    return ToQByteArray(BytesOf(fund));
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The same for a path in the system's bytes, written through the C library:
// a name that is not text in the locale's encoding cannot pass through a QString.
inline bool WriteAll(const std::string& systemPath, const QByteArray& bytes)
{
    FILE* out = std::fopen(systemPath.c_str(), "wb");
    if (!out)
        return false;
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

// How tall a word stands on the first page of a PDF file, in points, as
// pdftotext (poppler-utils) lays it out: 0 when the word is not there, none
// when pdftotext is not installed.
inline std::optional<double> PrintedWordHeight(const QString& pdf, const QString& word)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QStringLiteral("1"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression box(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                "yMax=\"([0-9.]+)\">%1</word>")
                                     .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch found = box.match(boxes);
    return found.hasMatch() ? found.captured(2).toDouble() - found.captured(1).toDouble() : 0.0;
}

} // namespace sharetide::testing
