/*
 * Shorthand for model tests: MakeTransaction builds a TTransaction from plain numbers, and Day
 * supplies the day number it takes as date.
 */
#pragma once

#include "model/daynumber.h"
#include "model/transaction.h"

namespace sharetide::testing {

inline TTransaction MakeTransaction(std::uint8_t type, double date, double amount, double price, double shares,
                                    std::uint8_t reinvested = 1)
{
    TTransaction t;
    t.TransType = type;
    t.Date = date;
    t.DollarAmount = Real48::FromValue(amount);
    t.SharePrice = Real48::FromValue(price);
    t.NumberShares = Real48::FromValue(shares);
    t.Reinvested = reinvested;
    return t;
}

// Widens the whole day number to double, the type of MakeTransaction's date.
inline double Day(int year, int month, int day)
{
    return EncodeDayNumber(year, month, day);
}

} // namespace sharetide::testing
