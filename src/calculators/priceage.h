#pragma once

#include "model/formats.h"
#include "model/transaction.h"

#include <optional>
#include <span>
#include <string>

namespace sharetide {

// A price more than this many days older than the day the figures are for
// is an old price, and the figures say so.
inline constexpr int kOldPriceDays = 7;

// The latest price on or before a day (the record PriceOn takes it from),
// and how many days older than the day it is.
struct TPriceAge {
    double PriceDate = 0;
    int Days = 0;

    bool IsOld() const { return Days > kOldPriceDays; }
};

// None when no record on or before the day shows a price.
std::optional<TPriceAge> PriceAgeOn(std::span<const TTransaction> records, double day);

// "price of 11/29/24, 35 days old", the date as the ledger shows it.
std::string PriceAgeText(const TPriceAge& age, const TRegionalSettings& settings);

// The text of an old price on that day; empty when the price is recent or
// there is none.
std::string OldPriceMark(std::span<const TTransaction> records, double day, const TRegionalSettings& settings);

} // namespace sharetide
