#pragma once

#include "records.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace sharetide::testing
