#pragma once

// A daily price history as quote sites give one: every weekday of the years
// asked for, the daily layout with Close and Adj Close, a price that drifts
// and swings to the cent.
#include "model/daynumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace sharetide::bench {

inline std::string DailyPriceHistory(int firstYear, int years)
{
    std::string out = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    const int first = EncodeDayNumber(firstYear, 1, 1);
    const int end = EncodeDayNumber(firstYear + years, 1, 1);
    // Numbers with a point in every locale, as quote sites write them.
    const auto number = [](double value, int decimals) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
    };
    char date[16];
    for (int day = first; day < end; ++day) {
        // Day 1 is a Monday: days 6 and 7 of each week are the weekend.
        if ((day - 1) % 7 >= 5)
            continue;
        const TCivilDate d = *DecodeDayNumber(day);
        const double t = (day - first) / 365.25;
        const double close = std::round((20.0 * std::pow(1.06, t) + std::sin(t * 9.0)) * 100) / 100;
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
        out += std::string(date) + "," + number(close - 0.05, 2) + "," + number(close + 0.1, 2) + ","
               + number(close - 0.1, 2) + "," + number(close, 2) + "," + number(close * 0.8, 6) + ",0\n";
    }
    return out;
}

} // namespace sharetide::bench
