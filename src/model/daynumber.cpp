/*
 * Converts between calendar dates and day numbers with a table of days before each month and a
 * formula for the days before each year. Encoding adds the two and the day without checking them;
 * decoding tests its input, then finds the year and the month from the same sums. Today reads a
 * replaceable source shared by the whole program, without locking.
 */
#include "daynumber.h"

#include <cmath>
#include <ctime>

namespace sharetide {

namespace {

// Row 1 is for leap years. Entry m - 1 holds the days before month m, entry m the days up to its
// end.
constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int DaysBeforeYear(int year)
{
    const int y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    const int leap = IsLeapYear(year) ? 1 : 0;
    return kCumulativeDays[leap][month] - kCumulativeDays[leap][month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    // The month is tested before DaysInMonth, which would read outside the table for month 0 or
    // 13.
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

int EncodeDayNumber(int year, int month, int day)
{
    const int leap = IsLeapYear(year) ? 1 : 0;
    // 1 March 2024 is 738885 + 60 + 1 = 738946.
    return DaysBeforeYear(year) + kCumulativeDays[leap][month - 1] + day;
}

int EncodeDayNumber(const TCivilDate& date)
{
    return EncodeDayNumber(date.Year, date.Month, date.Day);
}

bool IsValidDayNumber(double dayNumber)
{
    // The added 1 admits a fraction on the last day, such as 3652059.75.
    return std::isfinite(dayNumber) && dayNumber >= kFirstDayNumber && dayNumber < kLastDayNumber + 1;
}

std::optional<TCivilDate> DecodeDayNumber(double dayNumber)
{
    if (!IsValidDayNumber(dayNumber))
        return std::nullopt;
    const int day = static_cast<int>(std::floor(dayNumber));
    // Estimate the year from the mean year length, then correct by one.
    int year = static_cast<int>((static_cast<long long>(day) - 1) * 400 / 146097) + 1;
    while (year > kFirstYear && DaysBeforeYear(year) >= day)
        --year;
    // Day 366 is first put in year 1, as 365 * 400 / 146097 is 0; 365 days precede year 2, so it
    // moves there.
    while (year < kLastYear && DaysBeforeYear(year + 1) < day)
        ++year;
    const int dayOfYear = day - DaysBeforeYear(year);
    const int leap = IsLeapYear(year) ? 1 : 0;
    int month = 1;
    // Day 60 of a leap year stops at February, since 60 < 60 fails, and is the 29th; in other
    // years it is 1 March.
    while (month < 12 && kCumulativeDays[leap][month] < dayOfYear)
        ++month;
    return TCivilDate{year, month, dayOfYear - kCumulativeDays[leap][month - 1]};
}

namespace {

std::function<int()>& TodaySource()
{
    // Built on first use, so a source can be set even during static initialisation.
    static std::function<int()> source;
    return source;
}

} // namespace

int Today()
{
    const auto& source = TodaySource();
    return source ? source() : TodayDayNumber();
}

void SetTodaySource(std::function<int()> source)
{
    TodaySource() = std::move(source);
}

int TodayDayNumber()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return EncodeDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace sharetide
