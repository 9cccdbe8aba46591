/*
 * Cuts delimited text into records of trimmed fields, and reads the numbers, dates and words those
 * fields hold. SplitCsv makes one pass over the text and reports failure through the Error of its
 * result; the parsers answer nullopt for text they cannot read whole. Both date functions first
 * pick the date with AsOfDate and then cut it with SplitDate, so the one that gathers evidence of
 * a file's date order and the one that applies the order work from the same numbers. No state is
 * kept between calls.
 */
#include "csvtext.h"

#include "model/charset.h"
#include "model/daynumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace sharetide::import {

namespace {

// Line breaks are not blanks here: SplitCsv skips blanks while looking for a quote, and must not
// run past the end of the record.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trimmed(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// An empty line is split into one empty field and ",," into three; both count as blank.
bool TCsvRecord::Blank() const
{
    for (const std::string& f : Fields)
        if (!f.empty())
            return false;
    return true;
}

// The outer loop takes a record and the inner one a field, with i as the shared position. Empty
// text gives no records, and a line break at the very end starts no further one.
TCsvRecords SplitCsv(std::string_view text, const std::string& fileName, char separator)
{
    TCsvRecords out;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        TCsvRecord record;
        record.Line = line;
        std::string field;
        bool ended = false;
        while (!ended) {
            field.clear();
            // Blanks before an opening quote belong to no one.
            std::size_t j = i;
            while (j < n && IsBlank(text[j]))
                ++j;
            if (j < n && text[j] == '"') {
                const std::size_t openedOn = line;
                i = j + 1;
                for (;;) {
                    // The open quote has swallowed the rest of the text, so the records already
                    // read are dropped too: the caller gets an error, not part of a statement.
                    if (i >= n) {
                        out.Error = fileName + ", line " + std::to_string(openedOn) +
                                    ": a quoted field is not closed";
                        out.Records.clear();
                        return out;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        // A doubled quote stands for one: "a ""b""" gives a "b".
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // The CR of a CR LF pair is passed over because its LF is counted on the next
                    // turn, so the pair adds one line. Record and error line numbers depend on
                    // this.
                    if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n')))
                        ++line;
                    field += c;
                    ++i;
                }
                // Anything between the closing quote and the separator is
                // kept rather than lost.
                while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    field += text[i++];
            } else {
                // A quote that is not the first thing in the field is plain text here: 5" pipe
                // keeps its quote.
                while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    field += text[i++];
            }
            record.Fields.push_back(Trimmed(field));
            if (i >= n) {
                ended = true;
            } else if (text[i] == separator) {
                ++i;
                // "a," at the end of the text gives two fields, the second empty, just as it does
                // before a line break.
                if (i >= n) {
                    record.Fields.emplace_back();
                    ended = true;
                }
            } else {
                if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
                    ++i;
                ++i;
                ++line;
                ended = true;
            }
        }
        out.Records.push_back(std::move(record));
    }
    return out;
}

// Strips parentheses, sign and dollar sign, then copies the digits into `plain` with a point as
// the mark. "($1,234.50)" sets negative, loses its "$", becomes "1234.50" and gives -1234.5.
std::optional<double> ParseCsvNumber(std::string_view text, char decimalMark)
{
    std::string s = Trimmed(text);
    bool negative = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = Trimmed(std::string_view(s).substr(1, s.size() - 2));
    }
    // A sign and a dollar sign in either order.
    bool signSeen = false;
    // Two turns cover both "-$5" and "$-5"; a second sign is refused.
    for (int k = 0; k < 2 && !s.empty(); ++k) {
        if (s.front() == '-' || s.front() == '+') {
            if (signSeen)
                return std::nullopt;
            signSeen = true;
            negative = negative != (s.front() == '-');
            s.erase(0, 1);
        } else if (s.front() == '$') {
            s.erase(0, 1);
        }
        s = Trimmed(s);
    }
    const char group = decimalMark == ',' ? '.' : ',';
    std::string plain;
    bool seenMark = false;
    bool seenDigit = false;
    // Digits since the last thousands mark; -1 before any. A group is three
    // digits, so that "1.5" read with a decimal comma is refused, not 15.
    int grouped = -1;
    // Asked wherever a thousands group ends: at the next group mark, at the decimal mark and at
    // the end of the text.
    const auto groupWhole = [&grouped] { return grouped < 0 || grouped == 3; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            plain += c;
            seenDigit = true;
            if (grouped >= 0 && !seenMark)
                ++grouped;
        } else if (c == decimalMark && !seenMark) {
            if (!groupWhole())
                return std::nullopt;
            plain += '.';
            seenMark = true;
        } else if ((c == group || (decimalMark == ',' && c == ' ')) && seenDigit && !seenMark) {
            if (!groupWhole())
                return std::nullopt;
            grouped = 0;
        } else if (decimalMark == ',' && !seenMark && seenDigit && s.compare(i, 2, "\xC2\xA0") == 0) {
            if (!groupWhole())
                return std::nullopt;
            grouped = 0;
            // The space is two bytes in UTF-8, and the loop itself steps over just one of them.
            ++i;  // a no-break space between thousands
        } else {
            return std::nullopt;
        }
    }
    // Without a decimal mark nothing has checked the last group yet: "1,23" read with a decimal
    // point ends with grouped at 2 and is refused. So is text without a digit, such as "" or "-".
    if (!seenDigit || (!seenMark && !groupWhole()))
        return std::nullopt;
    double value = 0;
    // from_chars expects a point whatever the locale. Text it reads in part, or a value outside
    // the range of double, is refused below.
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

namespace {

// Up to three numbers split by '/', '-' or '.', with the digits each had.
struct TDateParts {
    int Numbers[3] = {0, 0, 0};
    // The count of digits tells a year from a day or month, which the value cannot: "0004" and "4"
    // are both 4.
    std::size_t Digits[3] = {0, 0, 0};
};

// Wants three numbers, the same separator twice and nothing after them, so "4/17-2023" and
// "4/17/2023 10:00" give nullopt. Which number is the year is left to the callers.
std::optional<TDateParts> SplitDate(std::string_view s)
{
    TDateParts parts;
    std::size_t k = 0;
    std::size_t i = 0;
    char separator = 0;
    while (k < 3) {
        std::size_t digits = 0;
        int value = 0;
        // Stopping at five digits keeps value far from overflow, while the fifth still shows that
        // the number is no four-digit year.
        while (i < s.size() && IsDigit(s[i]) && digits < 5) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        parts.Numbers[k] = value;
        parts.Digits[k] = digits;
        ++k;
        if (k == 3)
            break;
        if (i >= s.size() || (s[i] != '/' && s[i] != '-' && s[i] != '.'))
            return std::nullopt;
        if (separator != 0 && s[i] != separator)
            return std::nullopt;
        separator = s[i++];
    }
    if (i != s.size())
        return std::nullopt;
    return parts;
}

// "04/17/2023 as of 04/15/2023" gives its last date; any other text itself.
std::string AsOfDate(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (IsBlank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    // Comparing through CsvKey lets "AS OF" match as well.
    if (words.size() == 4 && CsvKey(words[1]) == "as" && CsvKey(words[2]) == "of")
        return words[3];
    return Trimmed(text);
}

} // namespace

// A date with the year first gives nullopt, since it says nothing of the order of day and month.
// "17.04.2023" gives 17 and 4, and 17 can be no month.
std::optional<std::pair<int, int>> CsvDateLeadingNumbers(std::string_view text)
{
    const std::string s = AsOfDate(text);
    const auto parts = SplitDate(s);
    if (!parts || parts->Digits[0] == 4)
        return std::nullopt;
    return std::pair{parts->Numbers[0], parts->Numbers[1]};
}

// The order matters when the year comes last: "04/05/2023" is 4 May with DayFirst and 5 April with
// any other value, Detect included.
std::optional<int> ParseCsvDate(std::string_view text, TDateOrder order)
{
    const std::string s = AsOfDate(text);
    const auto parts = SplitDate(s);
    if (!parts)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (parts->Digits[0] == 4) {
        year = parts->Numbers[0];
        month = parts->Numbers[1];
        day = parts->Numbers[2];
        if (parts->Digits[1] > 2 || parts->Digits[2] > 2)
            return std::nullopt;
    } else {
        // A year of two digits is refused, so no century has to be guessed.
        if (parts->Digits[0] > 2 || parts->Digits[1] > 2 || parts->Digits[2] != 4)
            return std::nullopt;
        year = parts->Numbers[2];
        const bool dayFirst = order == TDateOrder::DayFirst;
        month = dayFirst ? parts->Numbers[1] : parts->Numbers[0];
        day = dayFirst ? parts->Numbers[0] : parts->Numbers[1];
    }
    if (!IsValidDate(year, month, day))
        return std::nullopt;
    return EncodeDayNumber(year, month, day);
}

std::string CsvKey(std::string_view text)
{
    std::string out;
    bool pendingBlank = false;
    for (const char c : text) {
        if (IsBlank(c) || c == '\r' || c == '\n') {
            // The blank is held back until another character follows, so blanks at either end
            // leave nothing: "  Trade   Date " gives "trade date".
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank)
            out += ' ';
        pendingBlank = false;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

} // namespace sharetide::import

namespace sharetide::import {

char DecideDecimalMark(const std::vector<std::string>& numbers)
{
    // The last mark of a number followed by other than three digits is its
    // decimal mark; three digits say nothing ("1.000" or "1,000").
    bool comma = false, point = false;
    for (const std::string& text : numbers) {
        // In "1.234,50" the last mark is the comma, with two digits after it, so the number speaks
        // for a decimal comma. A number without a mark is no evidence.
        const std::size_t last = text.find_last_of(".,");
        if (last == std::string::npos)
            continue;
        // Counting stops at the first character that is no digit, so "(12,50)" counts two.
        std::size_t digits = 0;
        while (last + 1 + digits < text.size() && IsDigit(text[last + 1 + digits]))
            ++digits;
        if (digits == 3)
            continue;
        (text[last] == ',' ? comma : point) = true;
    }
    return comma && !point ? ',' : '.';
}

} // namespace sharetide::import
