#pragma once

#include <functional>
#include <optional>

namespace sharetide {

// A date is a day number: days in the proleptic Gregorian calendar with
// 1 January of year 1 as day 1. Transaction dates are whole days.
struct TCivilDate {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    bool operator==(const TCivilDate&) const = default;
};

inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;
inline constexpr double kFirstDayNumber = 1;           // 1 January 1
inline constexpr double kLastDayNumber = 3652059;      // 31 December 9999

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Requires IsValidDate.
int EncodeDayNumber(int year, int month, int day);
int EncodeDayNumber(const TCivilDate& date);

// The whole part of the day number as a date; nothing outside years 1 to 9999
// (nor NaN or infinities).
std::optional<TCivilDate> DecodeDayNumber(double dayNumber);

// True for a finite day number that falls in years 1 to 9999.
bool IsValidDayNumber(double dayNumber);

// The current date of the system clock, in local time.
int TodayDayNumber();

// Today as the program sees it: the system clock's date unless a source was
// set. Everything that needs today's date asks here, so tests can fix it.
int Today();
// An empty source gives the clock back.
void SetTodaySource(std::function<int()> source);

} // namespace sharetide
