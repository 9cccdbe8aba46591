/*
 * Turns money amounts, plain figures, counts and dates into display text, and reads typed numbers
 * and dates back. Money and fixed figures share one path: non-finite values leave first, ToDecimal
 * cuts the rest to decimal digits, figures too large go to GeneralForm, and SplitFixed rounds what
 * remains as characters, so no binary fraction enters the rounding. Dates pass through
 * DecodeDayNumber and EncodeDayNumber. The readers walk a position through the text, accept it
 * only when nothing but blanks is left over, and return nothing on bad input. Regional settings
 * come in as an argument; the code here keeps no state between calls.
 */
#include "formats.h"

#include "daynumber.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sharetide {

namespace {

// A double carries at least 15 decimal digits, so 12 leave the binary noise behind. The buffer
// sizes, the offsets in ToDecimal and the limit where GeneralForm takes over all follow from this
// number.
constexpr int kSignificantDigits = 12;

// Indexed by month minus one, and the same English names whatever the regional settings say.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A finite value cut to 12 significant decimal digits: digits d0 d1 ... d11
// mean d0.d1...d11 times 10^exponent. Every later step works on these
// digits, so a stored 1.00499999999999989 counts as the 1.005 the user typed.
struct TDecimal {
    bool Negative = false;
    char Digits[kSignificantDigits] = {};
    // The power of ten of the first digit: 1234.5 has digits 123450000000 and exponent 3.
    int Exponent = 0;

    bool IsZero() const
    {
        for (char d : Digits)
            if (d != '0')
                return false;
        return true;
    }
};

// Requires a finite value: "inf" or "nan" has no digits at the places copied below, so callers
// send those to NonFiniteForm first.
TDecimal ToDecimal(double value)
{
    // The longest text is 18 characters: one digit, the point, eleven digits, "e", a sign and
    // three exponent digits.
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                    kSignificantDigits - 1)
                          .ptr;
    // Form: "d.ddddddddddde+XX".
    TDecimal decimal;
    // The text is made from the magnitude, so the sign is kept apart. Negative zero counts as
    // negative here, and SplitFixed drops that sign later.
    decimal.Negative = std::signbit(value);
    decimal.Digits[0] = buffer[0];
    std::memcpy(decimal.Digits + 1, buffer + 2, kSignificantDigits - 1);
    // Index 14 holds the exponent's sign, after the first digit, the point, eleven digits and the
    // "e".
    const char* p = buffer + kSignificantDigits + 2;
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    decimal.Exponent = negativeExponent ? -exponent : exponent;
    return decimal;
}

// More than 12 digits before the decimal point cannot be shown digit for digit.
bool NeedsGeneralForm(const TDecimal& decimal)
{
    return !decimal.IsZero() && decimal.Exponent >= kSignificantDigits;
}

// The general number form of a figure too large for a fixed display: always
// scientific here, since only exponents of 12 and more come this way.
std::string GeneralForm(const TDecimal& decimal, const TRegionalSettings& settings)
{
    // Trailing zeros go, but the first digit stays: 2000000000000 gives "2E12" and 1500000000000
    // gives "1.5E12".
    std::size_t last = kSignificantDigits;
    while (last > 1 && decimal.Digits[last - 1] == '0')
        --last;
    std::string text = decimal.Negative ? "-" : "";
    text += decimal.Digits[0];
    if (last > 1) {
        text += settings.DecimalSeparator;
        text.append(decimal.Digits + 1, last - 1);
    }
    text += 'E';
    text += std::to_string(decimal.Exponent);
    return text;
}

std::string NonFiniteForm(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// A fixed display's digits: the magnitude times 10^decimals rounded to a
// whole number (an exact half away from zero), at least decimals + 1 digits.
struct TFixedParts {
    // Whole and fraction lie side by side in one run of digits with no point between them. Length
    // is always greater than Decimals, so the whole part has at least one digit.
    bool Negative = false;
    char Digits[kSignificantDigits + 8] = {};
    int Length = 0;
    int Decimals = 0;

    // Both views point into this object, so they must not outlive it.
    std::string_view Whole() const { return {Digits, static_cast<std::size_t>(Length - Decimals)}; }
    std::string_view Fraction() const
    {
        return {Digits + Length - Decimals, static_cast<std::size_t>(Decimals)};
    }
};

// Only what shows counts: a figure that rounds to zero carries no minus sign.
// Requires an exponent below 12, so at most 13 whole digits after a carry.
TFixedParts SplitFixed(const TDecimal& decimal, int decimals)
{
    TFixedParts parts;
    parts.Decimals = decimals;
    // The value 1.005 with 2 decimals has exponent 0, so 3 digits are kept: "100". The next digit
    // is 5, which rounds them up to "101", shown as 1.01.
    const int keep = decimal.Exponent + 1 + decimals;  // digits of the rounded whole number
    char digits[kSignificantDigits + 8];
    int length = 0;
    if (keep == 0) {
        // No digit is kept, but the first one still decides the rounding: with 2 decimals 0.005
        // becomes 0.01 and 0.0049 becomes 0.00. With keep below zero the value is under a tenth of
        // the last place, and length stays 0.
        digits[length++] = decimal.Digits[0] >= '5' ? '1' : '0';
    } else if (keep > 0) {
        const int taken = keep < kSignificantDigits ? keep : kSignificantDigits;
        std::memcpy(digits, decimal.Digits, static_cast<std::size_t>(taken));
        length = taken;
        // Places beyond the 12 known digits are filled with zeros. Nothing is left to round then,
        // as the test below requires keep to be under 12.
        while (length < keep)
            digits[length++] = '0';
        if (keep < kSignificantDigits && decimal.Digits[keep] >= '5') {
            // The carry runs left through the nines, turning them to zeros, until a smaller digit
            // takes it.
            int i = length;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                // Every digit was a nine, so the number grows by one: 999.995 with 2 decimals goes
                // from "99999" to "100000", shown as 1000.00.
                std::memmove(digits + 1, digits, static_cast<std::size_t>(length));
                digits[0] = '1';
                ++length;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Drop leading zeros, then pad back to one whole digit before the decimals.
    int first = 0;
    while (first < length && digits[first] == '0')
        ++first;
    const bool zero = first == length;
    parts.Negative = decimal.Negative && !zero;
    const int significant = length - first;
    // The value 0.05 with 2 decimals leaves the single digit "5". Width 3 pads it to "005", which
    // splits into "0" and "05".
    const int width = significant > decimals + 1 ? significant : decimals + 1;
    std::memset(parts.Digits, '0', static_cast<std::size_t>(width - significant));
    std::memcpy(parts.Digits + (width - significant), digits + first, static_cast<std::size_t>(significant));
    parts.Length = width;
    return parts;
}

// The upper bound also keeps SplitFixed inside its buffers: exponent 11 with 3 decimals needs 15
// of the 20 places.
int ClampDecimals(int decimals)
{
    return decimals < 1 ? 1 : decimals > 3 ? 3 : decimals;
}

// Writes a currency form: "$" stands for the currency string, "1" for the
// amount, every other character as itself.
std::string PlaceCurrency(std::string_view form, std::string_view amount, const TRegionalSettings& settings)
{
    std::string text;
    text.reserve(amount.size() + settings.CurrencyString.size() + 4);
    // Only the form is scanned, so a "$" or "1" inside the currency string is copied as it stands.
    for (char c : form) {
        if (c == '$')
            text += settings.CurrencyString;
        else if (c == '1')
            text += amount;
        else
            text += c;
    }
    return text;
}

// Only the space counts; a tab in typed text makes it unreadable to both readers.
bool IsBlank(char c)
{
    return c == ' ';
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// A huge exponent saturates; only its sign and rough size matter then.
long long SaturatingValue(std::string_view digits)
{
    long long value = 0;
    for (char c : digits) {
        // Below the limit one more digit is taken, so the value stays under 10,000,000,000 and
        // cannot overflow, however long the digits are.
        if (value < 1'000'000'000)
            value = value * 10 + (c - '0');
    }
    return value;
}

// Blanks, then the separator; a separator that itself starts with blanks
// may begin anywhere within the run of blanks.
std::optional<std::size_t> MatchSeparator(std::string_view text, std::size_t pos, std::string_view separator)
{
    if (separator.empty())
        return std::nullopt;
    const std::size_t end = SkipBlanks(text, pos);
    // Tries the first non-blank place, then steps back to pos. For the separator " / " in "3 / 4"
    // the place of "/" fails and the blank before it matches.
    for (std::size_t at = end + 1; at-- > pos;) {
        if (text.substr(at).starts_with(separator))
            return at + separator.size();
    }
    return std::nullopt;
}

struct TDateField {
    int Value = 0;
    // The number of digits typed, leading zeros included, by which ReadDate tells a short year
    // from a full one.
    std::size_t Length = 0;
};

std::optional<TDateField> ReadDateField(std::string_view text, std::size_t& pos)
{
    pos = SkipBlanks(text, pos);
    const std::size_t end = SkipDigits(text, pos);
    const std::size_t length = end - pos;
    // The limit of four digits also keeps the sum below from overflowing.
    if (length < 1 || length > 4)
        return std::nullopt;
    TDateField field;
    field.Length = length;
    for (std::size_t i = pos; i < end; ++i)
        field.Value = field.Value * 10 + (text[i] - '0');
    pos = end;
    return field;
}

int YearOf(double dayNumber)
{
    if (const auto date = DecodeDayNumber(dayNumber))
        return date->Year;
    // Not a date at all: the nearest end of the calendar.
    return !(dayNumber >= kFirstDayNumber) ? kFirstYear : kLastYear;
}

std::string TwoDigits(int value)
{
    std::string text(2, '0');
    text[0] = static_cast<char>('0' + value / 10 % 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text;
}

std::string FourDigits(int value)
{
    return TwoDigits(value / 100) + TwoDigits(value % 100);
}

} // namespace

void AppendGrouped(std::string& text, std::string_view whole, const std::string& separator)
{
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of three: 1234567 gets one at positions 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            text += separator;
        text += whole[i];
    }
}

std::string GroupedCount(long long count)
{
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string grouped = count < 0 ? "-" : "";
    AppendGrouped(grouped, digits, ",");
    return grouped;
}

std::string FormatMoney(double value, const TRegionalSettings& settings)
{
    if (!std::isfinite(value))
        return NonFiniteForm(value);
    const TDecimal decimal = ToDecimal(value);
    // Such an amount shows without currency string or grouping. The test sees the rounded digits,
    // so 999999999999.99 already counts as 1E12.
    if (NeedsGeneralForm(decimal))
        return GeneralForm(decimal, settings);
    const TFixedParts parts = SplitFixed(decimal, 2);
    std::string amount;
    amount.reserve(24);
    AppendGrouped(amount, parts.Whole(), settings.ThousandSeparator);
    amount += settings.DecimalSeparator;
    amount += parts.Fraction();
    // An unknown form reads as the plain "$1" and "-$1".
    const auto pick = [](const auto& forms, int index, std::size_t fallback) {
        return forms[index >= 0 && static_cast<std::size_t>(index) < forms.size() ? static_cast<std::size_t>(index)
                                                                                   : fallback];
    };
    // The sign comes from the rounded parts and not from the value, so -0.004 takes the positive
    // form.
    const std::string_view form = parts.Negative ? pick(kNegativeCurrencyForms, settings.NegCurrFormat, 1)
                                                 : pick(kPositiveCurrencyForms, settings.CurrencyFormat, 0);
    return PlaceCurrency(form, amount, settings);
}

std::string FormatFixed(double value, int decimals, const TRegionalSettings& settings)
{
    if (!std::isfinite(value))
        return NonFiniteForm(value);
    const TDecimal decimal = ToDecimal(value);
    if (NeedsGeneralForm(decimal))
        return GeneralForm(decimal, settings);
    const TFixedParts parts = SplitFixed(decimal, ClampDecimals(decimals));
    std::string text;
    text.reserve(static_cast<std::size_t>(parts.Length) + 2 + settings.DecimalSeparator.size());
    if (parts.Negative)
        text += '-';
    text += parts.Whole();
    text += settings.DecimalSeparator;
    text += parts.Fraction();
    return text;
}

std::string FormatDateShort(double dayNumber, const TRegionalSettings& settings)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return {};
    const std::string& sep = settings.DateSeparator;
    // The century is lost here; ReadDate picks one again through ExpandYear.
    return TwoDigits(date->Month) + sep + TwoDigits(date->Day) + sep + TwoDigits(date->Year % 100);
}

std::string FormatDateLong(double dayNumber, const TRegionalSettings& settings)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return {};
    const std::string& sep = settings.DateSeparator;
    return TwoDigits(date->Month) + sep + TwoDigits(date->Day) + sep + FourDigits(date->Year);
}

std::string FormatMonthYear(double dayNumber)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return {};
    return std::string(kMonthNames[date->Month - 1]) + " " + TwoDigits(date->Year % 100);
}

std::string FormatMonthDayYear(double dayNumber)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return {};
    // The day is not padded and no space follows the comma: "Mar 5,2007".
    return std::string(kMonthNames[date->Month - 1]) + " " + std::to_string(date->Day) + ","
        + FourDigits(date->Year);
}

// Grouping separators are not accepted: with "." as decimal separator, "1,234" stops at the comma
// and does not read. A blank between sign and digits fails too.
std::optional<double> ReadNumber(std::string_view text, const TRegionalSettings& settings)
{
    const std::string_view separator = settings.DecimalSeparator;
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t wholeEnd = SkipDigits(text, pos);
    const std::string_view whole = text.substr(pos, wholeEnd - pos);
    pos = wholeEnd;
    std::string_view fraction;
    if (!separator.empty() && text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        const std::size_t fractionEnd = SkipDigits(text, pos);
        fraction = text.substr(pos, fractionEnd - pos);
        pos = fractionEnd;
    }
    // One side of the separator may be empty, so ".5" and "5." read, but a lone sign or separator
    // does not.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    std::string_view exponentSign;
    std::string_view exponent;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            exponentSign = text.substr(pos++, 1);
        const std::size_t exponentEnd = SkipDigits(text, pos);
        exponent = text.substr(pos, exponentEnd - pos);
        if (exponent.empty())
            return std::nullopt;
        pos = exponentEnd;
    }
    if (SkipBlanks(text, pos) != text.size())
        return std::nullopt;

    // from_chars knows only "." and no leading "+", whatever the C locale says.
    std::string plain = negative ? "-" : "";
    plain += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) {
        plain += '.';
        plain += fraction;
    }
    if (!exponent.empty()) {
        plain += 'e';
        plain += exponentSign;
        plain += exponent;
    }
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold does not read.
        const std::string digits = std::string(whole) + std::string(fraction);
        const std::size_t first = digits.find_first_not_of('0');
        if (first == std::string::npos)
            return negative ? -0.0 : 0.0;
        // The power of ten of the first nonzero digit, before the exponent: "0.005" gives 1 - 1 -
        // 3 = -3. from_chars reports too large and too small alike, and the sign of this sum tells
        // them apart: "12e400" gives 401 and is refused, "1e-400" gives -400 and reads as zero.
        long long magnitude = static_cast<long long>(whole.size()) - 1 - static_cast<long long>(first);
        const long long e = SaturatingValue(exponent);
        magnitude += exponentSign == "-" ? -e : e;
        if (magnitude >= 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The fields are month, day and an optional year. The reference matters only for a year of one or
// two digits.
std::optional<int> ReadDate(std::string_view text, const TRegionalSettings& settings, int today,
                            double reference)
{
    TDateField fields[3];
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        const auto field = ReadDateField(text, pos);
        if (!field)
            return std::nullopt;
        fields[count++] = *field;
        if (count == 3)
            break;
        const auto afterSeparator = MatchSeparator(text, pos, settings.DateSeparator);
        // No separator ends the date here. One that matches demands another field, so "3/4/" does
        // not read.
        if (!afterSeparator)
            break;
        pos = *afterSeparator;
    }
    if (count < 2 || SkipBlanks(text, pos) != text.size())
        return std::nullopt;

    const int month = fields[0].Value;
    const int day = fields[1].Value;
    int year = 0;
    if (count == 2) {
        const auto now = DecodeDayNumber(today);
        if (!now)
            return std::nullopt;
        year = now->Year;
    } else if (fields[2].Length <= 2) {
        // The count of digits decides, not the value: "05" is expanded, while "0005" means the
        // year 5.
        year = ExpandYear(fields[2].Value, reference, today);
    } else {
        year = fields[2].Value;
    }
    // EncodeDayNumber requires this check, which also refuses a typed year 0 or 30 February.
    if (!IsValidDate(year, month, day))
        return std::nullopt;
    return EncodeDayNumber(year, month, day);
}

int ExpandYear(int twoDigitYear, double reference, int today)
{
    // Brings negative input into 0 to 99 as well: -5 becomes 95.
    const int yy = (twoDigitYear % 100 + 100) % 100;
    const int base = IsValidDayNumber(reference) ? YearOf(reference) : YearOf(today);
    const int century = base - base % 100;
    int best = 0;
    // The candidate nearest the base year wins: from 2024, 80 gives 1980 (44 years away) and not
    // 2080 (56). For 74 both 1974 and 2074 are 50 years away, and 2074 is taken.
    for (int candidate : {century - 100 + yy, century + yy, century + 100 + yy}) {
        // Near the calendar's ends some candidates drop out, but one always remains. Year 0 is
        // among those dropped, so 0 can mark that nothing is chosen yet.
        if (candidate < kFirstYear || candidate > kLastYear)
            continue;
        const int distance = std::abs(candidate - base);
        // Candidates rise, so "<=" settles a tie on the later year.
        if (best == 0 || distance <= std::abs(best - base))
            best = candidate;
    }
    return best;
}

} // namespace sharetide
