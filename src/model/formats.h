#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

// The user's regional settings that the number and date forms follow.
// Texts are UTF-8. The defaults are the United States forms.
struct TRegionalSettings {
    std::string CurrencyString = "$";
    // Where the currency string stands on a positive amount:
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // The negative amount form:
    //  0 ($1)   1 -$1   2 $-1   3 $1-   4 (1$)   5 -1$   6 1-$   7 1$-
    //  8 -1 $   9 -$ 1 10 1 $- 11 $ 1- 12 $ -1 13 1- $ 14 ($ 1) 15 (1 $)
    int NegCurrFormat = 0;
    std::string ThousandSeparator = ",";
    std::string DecimalSeparator = ".";
    std::string DateSeparator = "/";

    bool operator==(const TRegionalSettings&) const = default;
};

// The currency forms by CurrencyFormat and NegCurrFormat, written with "$"
// for the currency string and "1" for the amount.
inline constexpr std::array<std::string_view, 4> kPositiveCurrencyForms = {"$1", "1$", "$ 1", "1 $"};
inline constexpr std::array<std::string_view, 16> kNegativeCurrencyForms = {
    "($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

// Appends the digits of `whole` with `separator` before each group of
// three counted from the right: "1234567" gives "1,234,567".
void AppendGrouped(std::string& text, std::string_view whole, const std::string& separator);

// A count with its thousands grouped by commas, as the program's messages
// print counts whatever the regional form: "16,368".
std::string GroupedCount(long long count);

// Money: the currency form with exactly 2 decimals, from the value rounded
// to 12 significant digits ("$1,234.50"); more than 12 digits before the
// decimal point fall back to the general number form.
std::string FormatMoney(double value, const TRegionalSettings& settings);

// Fixed point with the given decimals (1, 2 or 3), a leading minus sign when
// negative, the regional decimal separator, no thousands separators, from
// the value rounded to 12 significant digits; the same fallback as money.
std::string FormatFixed(double value, int decimals, const TRegionalSettings& settings);

// Shares: fixed point with 3 decimals.
inline std::string FormatShares(double value, const TRegionalSettings& settings)
{
    return FormatFixed(value, 3, settings);
}

// Dates from a day number. Each "/" of a pattern is the regional date
// separator; months are English three-letter names. A day number outside
// years 1 to 9999 gives an empty text.
std::string FormatDateShort(double dayNumber, const TRegionalSettings& settings);  // "mm/dd/yy"
std::string FormatDateLong(double dayNumber, const TRegionalSettings& settings);   // "mm/dd/yyyy"
std::string FormatMonthYear(double dayNumber);                                      // "mmm yy"
std::string FormatMonthDayYear(double dayNumber);                                   // "mmm d,yyyy"

// Number reading: optional blanks, an optional sign, digits with at most one
// regional decimal separator, an optional exponent ("E" or "e", an optional
// sign, digits), optional blanks, nothing else. Anything else, or a value
// that is not finite, does not read.
std::optional<double> ReadNumber(std::string_view text, const TRegionalSettings& settings);

// Date reading: two or three numbers of one to four digits separated by the
// regional date separator (blanks skipped before each number and separator,
// and after the last), month first, then day, then year; two numbers take
// the year of `today`. A year written with one or two digits is expanded by
// the rule described at ExpandYear. The result is a whole day number.
std::optional<int> ReadDate(std::string_view text, const TRegionalSettings& settings, int today,
                            double reference);

// The program-wide rule for a one- or two-digit year: the year from 1 to
// 9999 that ends in those digits and lies nearest to the year of
// `reference` (the date the field held before; `today` when it held none or
// an invalid one); on a tie the later year. A date shown as "mm/dd/yy" thus
// always reads back as itself.
int ExpandYear(int twoDigitYear, double reference, int today);

} // namespace sharetide
