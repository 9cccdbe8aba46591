#pragma once

// A daily price history as quote sites give one: every weekday of the years
// asked for, the daily layout with Close and Adj Close, a price that drifts
// and swings to the cent.
#include "model/daynumber.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace sharetide::bench {

inline std::string DailyPriceHistory(int firstYear, int years)
{
    std::string out = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    const int first = EncodeDayNumber(firstYear, 1, 1);
    const int end = EncodeDayNumber(firstYear + years, 1, 1);
    char line[128];
    for (int day = first; day < end; ++day) {
        // Day 1 is a Monday: days 6 and 7 of each week are the weekend.
        if ((day - 1) % 7 >= 5)
            continue;
        const TCivilDate d = *DecodeDayNumber(day);
        const double t = (day - first) / 365.25;
        const double close = std::round((20.0 * std::pow(1.06, t) + std::sin(t * 9.0)) * 100) / 100;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%.6f,0\n", d.Year, d.Month, d.Day,
                      close - 0.05, close + 0.1, close - 0.1, close, close * 0.8);
        out += line;
    }
    return out;
}

} // namespace sharetide::bench
