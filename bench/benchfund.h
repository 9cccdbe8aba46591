#pragma once

// The largest fund the program holds, made up the way a long-lived account
// looks, for the benchmarks.
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/streams.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sharetide::bench {

using TBytes = std::vector<std::uint8_t>;

constexpr int kRecords = TFund::kMaxCount;

inline double PriceOn(int day, int firstDay)
{
    const double years = (day - firstDay) / 365.25;
    const double price = 10.0 * std::pow(1.07, years) + 0.8 * std::sin(years * 6.2832) + 0.3 * std::sin(years * 41.0);
    return std::round(price * 100) / 100;
}

inline TTransaction Make(std::uint8_t type, int day, double amount, double price, bool reinvested)
{
    return NewTransaction(type, day, amount, price, reinvested);
}

// A long-lived account: a purchase every few days, monthly dividends (now
// and then in cash), year-end gains on one day, quarterly price markers, and
// an occasional sale. Several records share a date, as they do in practice.
inline std::vector<TTransaction> RealisticRecords()
{
    std::vector<TTransaction> records;
    records.reserve(kRecords);
    const int first = EncodeDayNumber(1960, 1, 4);
    int day = first;
    int step = 0;
    while (static_cast<int>(records.size()) < kRecords) {
        const double price = PriceOn(day, first);
        const int kind = step % 12;
        if (kind == 3)
            records.push_back(Make(ttDividend, day, 18.0 + (step % 37) * 0.85, price, step % 5 != 0));
        else if (kind == 7)
            records.push_back(Make(ttNAVMarker, day, 0, price, true));
        else if (kind == 11 && step % 48 == 11) {
            records.push_back(Make(ttShortTermCG, day, 9.40 + (step % 13), price, true));
            records.push_back(Make(ttLongTermCG, day, 31.25 + (step % 29), price, true));
        } else if (kind == 11)
            records.push_back(Make(ttSell, day, 120.0 + (step % 17) * 10, price, true));
        else
            records.push_back(Make(ttBuy, day, 50.0 + (step % 19) * 25, price, true));
        ++step;
        day += step % 3;  // a third of the records share the day of the one before
    }
    records.resize(kRecords);
    return records;
}

inline constexpr const char* kFundName = "Benchmark Growth and Income Fund";

inline TBytes FileOf(const std::vector<TTransaction>& records, const char* name = kFundName)
{
    TFund fund;
    fund.Info.Name.SetText(name);
    TBytes bytes;
    {
        TMemoryOutStream out;
        (void)fund.SaveToStream(out);
        bytes = out.Data();
    }
    bytes[TFund::kHeaderSize] = static_cast<std::uint8_t>(records.size());
    bytes[TFund::kHeaderSize + 1] = static_cast<std::uint8_t>(records.size() >> 8);
    for (const auto& record : records) {
        std::uint8_t out[TTransaction::kFileSize];
        record.ToBytes(out);
        bytes.insert(bytes.end(), out, out + sizeof out);
    }
    return bytes;
}

// The fund of `records` as the program holds it after reading its file.
inline TFund FundOf(const std::vector<TTransaction>& records)
{
    TFund fund;
    const TBytes bytes = FileOf(records);
    TMemoryInStream in(bytes);
    (void)fund.LoadFromStream(in);
    return fund;
}

// The largest fund read from its file, made once for all of a program's
// benchmarks.
inline const TFund& LargestFund()
{
    static const TFund fund = FundOf(RealisticRecords());
    return fund;
}

// Writes the file of `records` to `path`; false, with errno saying why, when
// it was not written whole.
inline bool WriteFundFile(const std::string& path, const std::vector<TTransaction>& records,
                          const char* name = kFundName)
{
    const TBytes bytes = FileOf(records, name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Writes `count` funds of the first `size` records of the account into a
// folder, as fund0000.trx and on, each started on a day of its own; false,
// with errno saying why, when one was not written whole.
inline bool WritePortfolio(const std::string& folder, int count, int size)
{
    auto records = RealisticRecords();
    records.resize(static_cast<std::size_t>(size));
    for (int i = 0; i < count; ++i) {
        auto fund = records;
        for (auto& t : fund)
            t.Date += (i * 7) % 3650;
        char name[32];
        std::snprintf(name, sizeof name, "/fund%04d.trx", i);
        if (!WriteFundFile(folder + name, fund))
            return false;
    }
    return true;
}

} // namespace sharetide::bench
