#pragma once

#include "model/daynumber.h"
#include "model/fund.h"
#include "model/transaction.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sharetide::testing {

using TBytes = std::vector<std::uint8_t>;

inline double Day(int year, int month, int day)
{
    return EncodeDayNumber(year, month, day);
}

// Fixes the program's today for the life of the object.
class TFixedToday {
public:
    explicit TFixedToday(double day) { SetTodaySource([d = static_cast<int>(day)] { return d; }); }
    ~TFixedToday() { SetTodaySource({}); }
    TFixedToday(const TFixedToday&) = delete;
    TFixedToday& operator=(const TFixedToday&) = delete;
};

// A record with every field exactly as given: nothing is recomputed, so a
// test can make shapes that the editor never hands back.
TTransaction MakeTransaction(std::uint8_t type, double date, double amount, double price, double shares,
                             std::uint8_t reinvested = 1);

inline TTransaction Record(std::uint8_t type, int year, int month, int day, double amount, double price,
                           double shares, std::uint8_t reinvested = 1)
{
    return MakeTransaction(type, Day(year, month, day), amount, price, shares, reinvested);
}

// The file the program writes for a fund of these records.
TBytes FundBytes(const std::vector<TTransaction>& records);

// A file as another writer may have left it: the header of `header`, then the
// records raw and in the order given, under a record count that may disagree
// with them.
TBytes RawFundFile(const std::vector<TTransaction>& records, std::optional<int> count = std::nullopt,
                   const TFund& header = TFund());

} // namespace sharetide::testing
