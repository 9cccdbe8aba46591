/*
 * Makes transactions and fund files in memory for tests, and moves raw bytes to and from disk.
 * What Record builds goes through FileOf, which has a TFund save it, so the bytes come from the
 * program's own writer.
 */
#pragma once

#include "model/daynumber.h"
#include "model/fund.h"
#include "model/streams.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace sharetide::testing {

inline TTransaction Record(std::uint8_t type, int year, int month, int day, double amount, double price,
                           double shares, std::uint8_t reinvested = 1)
{
    TTransaction t;
    t.TransType = type;
    t.Date = EncodeDayNumber(year, month, day);
    // The amounts become six-byte reals here, so a value that type cannot hold exactly reads back
    // slightly changed.
    t.DollarAmount = Real48::FromValue(amount);
    t.SharePrice = Real48::FromValue(price);
    t.NumberShares = Real48::FromValue(shares);
    t.Reinvested = reinvested;
    return t;
}

inline QByteArray FileOf(const std::vector<TTransaction>& records)
{
    TFund fund;
    for (const auto& t : records)
        fund.AddTransaction(t);
    TMemoryOutStream out;
    fund.SaveToStream(out);
    // The array takes its own copy of the bytes, since the stream is gone after the return.
    return QByteArray(reinterpret_cast<const char*>(out.Data().data()), static_cast<qsizetype>(out.Data().size()));
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace sharetide::testing
