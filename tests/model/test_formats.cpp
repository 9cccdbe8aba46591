/*
 * Checks how money, plain figures and dates turn into text under regional settings, and how typed
 * text turns back into numbers and dates. The cases stand in tables whose row names are attached
 * to any failure, and each row goes through one or more of the formatting or reading functions.
 * Default settings serve as the United States form, and European() or a single changed separator
 * covers the rest. Dates are day numbers, running from 1 for 1 January of year 1 to 3652059 for 31
 * December 9999. After the separate tables, round trips feed shown text back to the readers with
 * the same settings.
 */
#include "model/formats.h"

#include "model/daynumber.h"
#include "records.h"
#include "regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sharetide {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using testing::Day;
using testing::European;

// Everything but the separator keeps its default, so a row using these settings differs from the
// United States ones in that respect alone. The separator is a string, which lets it have several
// bytes.
TRegionalSettings WithDecimalSeparator(const char* separator)
{
    TRegionalSettings s;
    s.DecimalSeparator = separator;
    return s;
}

TRegionalSettings WithDateSeparator(const char* separator)
{
    TRegionalSettings s;
    s.DateSeparator = separator;
    return s;
}

TEST(FormatMoney, UnitedStates)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    // The expected texts follow from taking the value to twelve significant digits and then
    // rounding halves away from zero. The double nearest 1.005 lies slightly below it, but twelve
    // digits give 1.00500000000 and so $1.01. In 12345678901.239 the twelfth digit is the first
    // decimal, which leaves 12345678901.2, shown with .20.
    const Row rows[] = {
        {"thousands and two decimals", 1234.5, "$1,234.50"},
        {"negative in parentheses", -1234.5, "($1,234.50)"},
        {"zero", 0, "$0.00"},
        {"under a thousand has no separator", 999.5, "$999.50"},
        {"millions grouped", 1234567.891, "$1,234,567.89"},
        {"stored 1.005 counts as typed", 1.005, "$1.01"},
        {"stored -1.005 rounds away from zero", -1.005, "($1.01)"},
        {"stored 2.675 counts as typed", 2.675, "$2.68"},
        {"just under half a cent rounds down", 2.344999, "$2.34"},
        {"carry opens a new group", 999.999, "$1,000.00"},
        {"carry reaches ten million", 9999999.995, "$10,000,000.00"},
        {"sum with binary noise", 0.1 + 0.2, "$0.30"},
        {"digits past the twelfth are dropped", 12345678901.239, "$12,345,678,901.20"},
        {"twelve integer digits stay fixed", 123456789012.0, "$123,456,789,012.00"},
        {"twelve nines stay fixed", 999999999999.4, "$999,999,999,999.00"},
    };
    const TRegionalSettings us;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatMoney(row.value, us), row.expected);
    }
}

TEST(FormatMoney, EveryNegativeForm)
{
    // The index is the value of NegCurrFormat, so the order of this table is part of what is
    // checked. It starts with form 0, the parentheses that the default settings give.
    const char* const expected[16] = {
        "($1,234.50)", "-$1,234.50", "$-1,234.50", "$1,234.50-",  "(1,234.50$)",  "-1,234.50$",
        "1,234.50-$",  "1,234.50$-", "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
        "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)",
    };
    for (int form = 0; form < 16; ++form) {
        SCOPED_TRACE(form);
        TRegionalSettings s;
        // One setting changes while the others keep their defaults. That lets the second
        // expectation show that negative and positive layouts are chosen independently.
        s.NegCurrFormat = form;
        EXPECT_EQ(FormatMoney(-1234.5, s), expected[form]);
        // The negative form never touches a positive amount.
        EXPECT_EQ(FormatMoney(1234.5, s), "$1,234.50");
    }
}

TEST(FormatMoney, EveryPositivePlace)
{
    // Indexed by CurrencyFormat: sign before or after the amount, first without and then with a
    // blank between them.
    const char* const expected[4] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
    for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(place);
        TRegionalSettings s;
        s.CurrencyFormat = place;
        EXPECT_EQ(FormatMoney(1234.5, s), expected[place]);
        // The positive place never touches a negative amount.
        EXPECT_EQ(FormatMoney(-1234.5, s), "($1,234.50)");
    }
}

TEST(FormatMoney, EuropeanSettings)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    // The general form in the last row drops the currency sign and the grouping but still takes
    // the regional decimal separator. The negative row has the layout of form 8 in the table of
    // negative forms.
    const Row rows[] = {
        {"thousands with dots, decimals with a comma", 1234567.5, "1.234.567,50 €"},
        {"negative", -1234.5, "-1.234,50 €"},
        {"below one", 0.5, "0,50 €"},
        {"general form keeps the decimal comma", 1.5e15, "1,5E15"},
    };
    const TRegionalSettings eu = European();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatMoney(row.value, eu), row.expected);
    }
}

TEST(FormatMoney, BeyondTwelveIntegerDigitsFallsBackToGeneralForm)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    // Whether the fixed form still fits is decided after rounding to twelve digits. 999999999999.5
    // rounds up to a thirteen-digit number and becomes 1E12, while 999999999999.4 in the United
    // States table rounds down and stays fixed. The mantissa keeps at most twelve digits and loses
    // its trailing zeros.
    const Row rows[] = {
        {"twelve significant digits", 1234567890123456.0, "1.23456789012E15"},
        {"negative with trailing zeros trimmed", -1e20, "-1E20"},
        {"thirteen digits", 1234567890123.0, "1.23456789012E12"},
        {"rounding up to thirteen digits", 999999999999.5, "1E12"},
        {"huge", 1e300, "1E300"},
        {"largest double", std::numeric_limits<double>::max(), "1.79769313486E308"},
    };
    const TRegionalSettings us;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatMoney(row.value, us), row.expected);
        // Fixed figures share the same fallback whatever their decimals.
        for (int decimals = 1; decimals <= 3; ++decimals)
            EXPECT_EQ(FormatFixed(row.value, decimals, us), row.expected) << decimals;
    }
}

TEST(FormatFixed, DecimalsAndRounding)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
        const char* expected;
    };
    // 0.125 and 7.25 are exact in binary, so they are true halves: 0.13 and 7.3 show that halves
    // go away from zero and not to the even digit. A carry may lengthen the whole part, as when
    // 9.9995 becomes 10.000. Unlike money, these figures get no grouping.
    const Row rows[] = {
        {"shares padded to three decimals", 12.5, 3, "12.500"},
        {"whole number with two decimals", 100, 2, "100.00"},
        {"three decimals kept", 81.004, 3, "81.004"},
        {"negative", -20, 3, "-20.000"},
        {"leading zero before the point", 0.5, 3, "0.500"},
        {"one decimal", 7.25, 1, "7.3"},
        {"exact half goes away from zero", 0.125, 2, "0.13"},
        {"negative half goes away from zero", -0.125, 2, "-0.13"},
        {"stored 1.0005 counts as typed", 1.0005, 3, "1.001"},
        {"below half rounds down", 0.04, 1, "0.0"},
        {"carry adds a digit", 9.9995, 3, "10.000"},
        {"carry adds a digit with one decimal", 99.95, 1, "100.0"},
        {"no thousands separators", 1234567.125, 2, "1234567.13"},
        {"digits past the twelfth are dropped", 123456789.123456, 3, "123456789.123"},
        {"twelve integer digits", 999999999999.0, 1, "999999999999.0"},
    };
    const TRegionalSettings us;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatFixed(row.value, row.decimals, us), row.expected);
    }
}

TEST(FormatFixed, RegionalDecimalSeparator)
{
    struct Row {
        const char* name;
        TRegionalSettings settings;
        double value;
        int decimals;
        const char* expected;
    };
    // U+066B takes two bytes in UTF-8, so a formatter that copied a single byte of the separator
    // would produce broken text.
    const Row rows[] = {
        {"comma", European(), 12.5, 3, "12,500"},
        {"comma, thousands never shown", European(), -1234.5, 2, "-1234,50"},
        {"multi-byte separator", WithDecimalSeparator("\u066B"), 3.25, 2, "3\u066B25"},
        {"shares helper", European(), 0.125, 3, "0,125"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Shares are figures with three decimals, so the rows with that count must give the same
        // text through both functions.
        if (row.decimals == 3) {
            EXPECT_EQ(FormatShares(row.value, row.settings), row.expected);
        }
        EXPECT_EQ(FormatFixed(row.value, row.decimals, row.settings), row.expected);
    }
}

TEST(Formats, NoMinusSignOnAFigureShownAsZero)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
        const char* fixed;
        const char* money;
    };
    // The sign depends on the rounded figure, not on the stored value, and each function rounds to
    // its own decimals. So -0.04 is 0.0 with one decimal yet ($0.04) as money, while -0.0005 is
    // -0.001 with three decimals and $0.00 as money.
    const Row rows[] = {
        {"negative zero", -0.0, 3, "0.000", "$0.00"},
        {"below the third decimal", -0.0004, 3, "0.000", "$0.00"},
        {"below the second decimal", -0.004, 2, "0.00", "$0.00"},
        {"below the first decimal", -0.04, 1, "0.0", "($0.04)"},
        {"tiny", -1e-300, 3, "0.000", "$0.00"},
        {"half of the last decimal still shows", -0.0005, 3, "-0.001", "$0.00"},
        {"half a cent still shows", -0.005, 2, "-0.01", "($0.01)"},
    };
    const TRegionalSettings us;
    TRegionalSettings minusSign;
    // The default form marks a negative amount with parentheses. Form 1 uses a minus sign instead,
    // so a sign wrongly kept on a zero would appear here as -$0.00.
    minusSign.NegCurrFormat = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatFixed(row.value, row.decimals, us), row.fixed);
        EXPECT_EQ(FormatMoney(row.value, us), row.money);
        // A zero amount gets no minus sign either.
        if (std::string(row.money) == "$0.00") {
            EXPECT_EQ(FormatMoney(row.value, minusSign), "$0.00");
        }
    }
}

TEST(Formats, MinusSignExactlyWhenTheDisplayIsBelowZero)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
        bool negative;
    };
    // The rows come in pairs on either side of a half: -0.0049 with two decimals rounds to zero
    // and has no sign, while -0.005 rounds to -0.01. The binary dust is about -2.8e-17, a result
    // that is zero on paper but negative as a double.
    const Row rows[] = {
        {"zero", 0, 3, false},
        {"negative zero", -0.0, 3, false},
        {"positive", 1, 3, false},
        {"minus one", -1, 1, true},
        {"rounds to zero at three", -0.0004, 3, false},
        {"rounds to minus one thousandth", -0.0005, 3, true},
        {"rounds to zero at two", -0.0049, 2, false},
        {"rounds to minus one cent", -0.005, 2, true},
        {"rounds to zero at one", -0.04, 1, false},
        {"rounds to minus one tenth", -0.05, 1, true},
        {"negative binary dust", 0.3 - 0.1 - 0.2, 3, false},
        {"general form", -1e20, 3, true},
    };
    const TRegionalSettings us;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatFixed(row.value, row.decimals, us).starts_with("-"), row.negative);
    }
}

TEST(FormatDate, AllFourForms)
{
    struct Row {
        const char* name;
        double day;
        const char* shortSlash;
        const char* longSlash;
        const char* shortDot;
        const char* longDot;
        const char* monthYear;
        const char* monthDayYear;
    };
    // The short form keeps the last two digits of the year, so 1995 and 95 both end in 95 and only
    // the long form, padded to four digits, tells them apart. A fraction of a day is cut off:
    // 728298.75 is still 5 January. The settings change the separator but not the order of month
    // and day.
    const Row rows[] = {
        {"5 January 1995", 728298, "01/05/95", "01/05/1995", "01.05.95", "01.05.1995", "Jan 95", "Jan 5,1995"},
        {"time of day ignored", 728298.75, "01/05/95", "01/05/1995", "01.05.95", "01.05.1995", "Jan 95",
         "Jan 5,1995"},
        {"first day", 1, "01/01/01", "01/01/0001", "01.01.01", "01.01.0001", "Jan 01", "Jan 1,0001"},
        {"year 95", Day(95, 12, 31), "12/31/95", "12/31/0095", "12.31.95", "12.31.0095", "Dec 95",
         "Dec 31,0095"},
        {"leap day 2000", Day(2000, 2, 29), "02/29/00", "02/29/2000", "02.29.00", "02.29.2000",
         "Feb 00", "Feb 29,2000"},
        {"two-digit day", Day(2005, 10, 17), "10/17/05", "10/17/2005", "10.17.05", "10.17.2005",
         "Oct 05", "Oct 17,2005"},
        {"last day", 3652059, "12/31/99", "12/31/9999", "12.31.99", "12.31.9999", "Dec 99", "Dec 31,9999"},
    };
    const TRegionalSettings slash;
    const TRegionalSettings dot = WithDateSeparator(".");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatDateShort(row.day, slash), row.shortSlash);
        EXPECT_EQ(FormatDateLong(row.day, slash), row.longSlash);
        EXPECT_EQ(FormatDateShort(row.day, dot), row.shortDot);
        EXPECT_EQ(FormatDateLong(row.day, dot), row.longDot);
        EXPECT_EQ(FormatMonthYear(row.day), row.monthYear);
        EXPECT_EQ(FormatMonthDayYear(row.day), row.monthDayYear);
    }
}

TEST(FormatDate, MonthNames)
{
    const char* const names[12] = {"Jan 01", "Feb 01", "Mar 01", "Apr 01", "May 01", "Jun 01",
                                   "Jul 01", "Aug 01", "Sep 01", "Oct 01", "Nov 01", "Dec 01"};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Day 28 exists in every month, so one day serves for the whole loop.
        EXPECT_EQ(FormatMonthYear(EncodeDayNumber(2001, month, 28)), names[month - 1]);
    }
}

TEST(FormatDate, InvalidDayNumbersGiveNothing)
{
    struct Row {
        const char* name;
        double day;
    };
    // NaN and the infinities have to be caught before the day becomes an integer, since C++ leaves
    // that conversion undefined. 0.5 lies before day 1 once its fraction is dropped, and 3652060
    // is the first day past the calendar's end.
    const Row rows[] = {
        {"NaN", kNaN}, {"infinity", kInf}, {"minus infinity", -kInf}, {"zero", 0},
        {"fraction before day one", 0.5}, {"negative", -5}, {"after year 9999", 3652060},
    };
    const TRegionalSettings us;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatDateShort(row.day, us), "");
        EXPECT_EQ(FormatDateLong(row.day, us), "");
        EXPECT_EQ(FormatMonthYear(row.day), "");
        EXPECT_EQ(FormatMonthDayYear(row.day), "");
    }
}

TEST(ReadNumber, Accepted)
{
    struct Row {
        const char* name;
        TRegionalSettings settings;
        const char* text;
        double expected;
    };
    const TRegionalSettings us;
    // Digits may be missing on one side of the separator but not on both: ".5" and "5." are read
    // here, while "." is among the rejected texts. A value too small for a double becomes zero,
    // whereas one too large is refused.
    const Row rows[] = {
        {"plain", us, "12.5", 12.5},
        {"blanks around", us, " 12.5 ", 12.5},
        {"minus zero", us, "-0", 0},
        {"exponent", us, "1E3", 1000},
        {"lower-case negative exponent", us, "1e-3", 0.001},
        {"signed exponent", us, "-2.5e+2", -250},
        {"plus sign", us, "+7", 7},
        {"no whole digits", us, ".5", 0.5},
        {"no fraction digits", us, "5.", 5},
        {"leading zeros", us, "007", 7},
        {"many digits", us, "123456789012345678901234567890", 1.2345678901234568e29},
        {"too small to hold is zero", us, "1e-999", 0},
        {"decimal comma", European(), "12,5", 12.5},
        {"decimal comma, negative", European(), " -0,25", -0.25},
        {"decimal comma, no whole digits", European(), ",5", 0.5},
        {"multi-byte separator", WithDecimalSeparator("\u066B"), "3\u066B25", 3.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = ReadNumber(row.text, row.settings);
        // Stops the test on an empty result, which the next line could not dereference.
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, row.expected);
    }
}

TEST(ReadNumber, Rejected)
{
    struct Row {
        const char* name;
        TRegionalSettings settings;
        const char* text;
    };
    const TRegionalSettings us;
    // The C library's strtod would take "0x10", "inf" and "nan", so these rows hold the reader to
    // plain decimal notation. Grouping and currency signs are refused as well, which means that
    // text from FormatMoney is generally not valid input. With a two-byte separator, its first
    // byte alone must not pass for the whole.
    const Row rows[] = {
        {"thousands separator", us, "1,000.00"},
        {"currency sign", us, "$1000"},
        {"two separators", us, "1.2.3"},
        {"empty", us, ""},
        {"blank", us, " "},
        {"lone plus", us, "+"},
        {"lone minus", us, "-"},
        {"lone separator", us, "."},
        {"exponent without digits before", us, "e5"},
        {"exponent without digits", us, "1e"},
        {"exponent sign without digits", us, "1e+"},
        {"fraction in the exponent", us, "1e3.5"},
        {"blank inside", us, "1 2"},
        {"blank before the exponent", us, "1.5 e3"},
        {"trailing letter", us, "12a"},
        {"two signs", us, "+-1"},
        {"double minus", us, "--1"},
        {"hexadecimal", us, "0x10"},
        {"infinity by name", us, "inf"},
        {"NaN by name", us, "nan"},
        {"overflow", us, "1e999"},
        {"negative overflow", us, "-1e999"},
        {"point when the separator is a comma", European(), "12.5"},
        {"grouped with the regional thousands separator", European(), "1.234,5"},
        {"trailing currency", European(), "12,5 €"},
        {"point when the separator is multi-byte", WithDecimalSeparator("\u066B"), "3.25"},
        {"first byte of a multi-byte separator", WithDecimalSeparator("\u066B"), "3\xD9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ReadNumber(row.text, row.settings).has_value());
    }
}

TEST(ReadNumber, ReadsBackWhatIsShown)
{
    const TRegionalSettings settings[] = {TRegionalSettings{}, European(), WithDecimalSeparator("\u066B")};
    // The values include one that needs the general form, 1e20, so the exponent notation is read
    // back too, and one that is a half in the third decimal.
    const double values[] = {0, 12.5, -20, 81.004, 0.125, 1234567.891, -0.0005, 1e20};
    for (const TRegionalSettings& s : settings) {
        for (double v : values) {
            SCOPED_TRACE(FormatFixed(v, 3, s));
            const auto read = ReadNumber(FormatFixed(v, 3, s), s);
            ASSERT_TRUE(read.has_value());
            // The allowance has two parts: half of the third decimal for the rounding, and a
            // relative share for the limit of twelve digits. -0.0005 is shown as -0.001 and so
            // comes back off by 0.0005, right at the first part. For 1e20 the relative part
            // dominates.
            EXPECT_NEAR(*read, v, std::fabs(v) * 1e-12 + 0.0005);
        }
    }
}

// Today is passed to the reader as an argument, so a fixed day keeps the expected years the same
// whenever the tests run.
const int kToday = EncodeDayNumber(2026, 6, 1);
const double kReference1995 = EncodeDayNumber(1995, 1, 5);

TEST(ReadDate, Accepted)
{
    struct Row {
        const char* name;
        TRegionalSettings settings;
        const char* text;
        double reference;
        TCivilDate expected;
    };
    const TRegionalSettings us;
    // A year of one or two digits becomes the nearest year with that ending, counted from the
    // reference. From 1995, 45 is fifty years away both ways and goes to 2045, while 46 is nearer
    // as 1946. Three or four digits are taken literally. With no year at all, today's 2026 is used
    // and not the reference's. For 70 without a usable reference the result is 2070; counted from
    // 1995 it would have been 1970.
    const Row rows[] = {
        {"month, day, two-digit year", us, "3/15/96", kReference1995, {1996, 3, 15}},
        {"leap day", us, "2/29/96", kReference1995, {1996, 2, 29}},
        {"leap day of a 400th year", us, "2/29/2000", kReference1995, {2000, 2, 29}},
        {"no year takes today's", us, "3/15", kReference1995, {2026, 3, 15}},
        {"blanks everywhere", us, " 3 / 15 / 96 ", kReference1995, {1996, 3, 15}},
        {"four-digit year", us, "03/15/1996", kReference1995, {1996, 3, 15}},
        {"four digits taken as written", us, "3/15/0095", kReference1995, {95, 3, 15}},
        {"three digits taken as written", us, "3/15/095", kReference1995, {95, 3, 15}},
        {"one-digit year expands", us, "1/1/1", kReference1995, {2001, 1, 1}},
        {"tie goes to the later year", us, "1/5/45", kReference1995, {2045, 1, 5}},
        {"nearest century", us, "1/5/46", kReference1995, {1946, 1, 5}},
        {"no reference uses today", us, "1/5/70", kNaN, {2070, 1, 5}},
        {"invalid reference uses today", us, "1/5/70", 0, {2070, 1, 5}},
        {"four-digit month and day", us, "0003/0015/96", kReference1995, {1996, 3, 15}},
        {"last day", us, "12/31/9999", kReference1995, {9999, 12, 31}},
        {"dot separator", WithDateSeparator("."), "3.15.96", kReference1995, {1996, 3, 15}},
        {"two-character separator", WithDateSeparator(". "), "3. 15. 96", kReference1995, {1996, 3, 15}},
        {"two-character separator after a blank", WithDateSeparator(". "), "3 . 15 .  96", kReference1995,
         {1996, 3, 15}},
        {"blank as separator", WithDateSeparator(" "), "3 15  96", kReference1995, {1996, 3, 15}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty result does not equal any day number, so this one comparison also fails when
        // the text is refused.
        EXPECT_EQ(ReadDate(row.text, row.settings, kToday, row.reference), EncodeDayNumber(row.expected));
    }
}

TEST(ReadDate, Rejected)
{
    struct Row {
        const char* name;
        TRegionalSettings settings;
        const char* text;
    };
    const TRegionalSettings us;
    // Month comes first whatever the separator, so 13/1/96 is refused and not read as 13 January.
    // 1900 has no 29 February, being divisible by 100 but not by 400, unlike the 2000 accepted in
    // the other table. A field holds one to four digits, and a separator must be followed by
    // another field.
    const Row rows[] = {
        {"empty", us, ""},
        {"blank", us, " "},
        {"letters", us, "abc"},
        {"month name", us, "Mar 15,1996"},
        {"30 February", us, "2/30/96"},
        {"29 February outside a leap year", us, "2/29/97"},
        {"29 February of 1900", us, "2/29/1900"},
        {"31 April", us, "4/31/96"},
        {"month 13", us, "13/1/96"},
        {"month 0", us, "0/1/96"},
        {"day 0", us, "1/0/96"},
        {"year 0000", us, "3/15/0000"},
        {"five-digit month", us, "00003/15/96"},
        {"five-digit year", us, "3/15/12345"},
        {"trailing separator", us, "3/15/96/"},
        {"trailing separator after two numbers", us, "3/15/"},
        {"one number", us, "3"},
        {"one number and a separator", us, "3/"},
        {"four numbers", us, "3/15/96/1"},
        {"leading separator", us, "/3/15"},
        {"empty field", us, "3//15"},
        {"sign", us, "+3/15/96"},
        {"trailing letter", us, "3/15/96x"},
        {"letter in a field", us, "3/1a/96"},
        {"other separator", us, "3-15-96"},
        {"blanks only between", us, "3 15 96"},
        {"slash when the separator is a dot", WithDateSeparator("."), "3/15/96"},
        {"half of a two-character separator", WithDateSeparator(". "), "3.15.96"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ReadDate(row.text, row.settings, kToday, kReference1995).has_value());
    }
}

TEST(ExpandYear, NearestYearEndingInTheDigits)
{
    struct Row {
        const char* name;
        int twoDigitYear;
        double reference;
        int expected;
    };
    const double ref1995 = EncodeDayNumber(1995, 7, 1);
    const double ref2026 = EncodeDayNumber(2026, 1, 1);
    // Distances count whole years, so the day within the reference year makes no difference.
    // Candidates outside 1 to 9999 drop out before the nearest is chosen. From year 20, the ending
    // 0 cannot mean year 0 and gives 100, and 70 stays 70 because its rival is year -30. From
    // 9999, the ending 1 gives 9901, since 10001 does not exist.
    const Row rows[] = {
        {"same year", 95, ref1995, 1995},
        {"ten years on", 5, ref1995, 2005},
        {"45 years on is nearer than 55 back", 40, ref1995, 2040},
        {"tie goes to the later year", 45, ref1995, 2045},
        {"49 back is nearer than 51 on", 46, ref1995, 1946},
        {"last century", 99, ref2026, 1999},
        {"tie from 2026", 76, ref2026, 2076},
        {"just past the tie from 2026", 77, ref2026, 1977},
        {"no year before 1", 99, Day(5, 1, 1), 99},
        {"year 0 does not exist", 0, Day(20, 1, 1), 100},
        {"year 0 does not exist, close to it", 0, Day(5, 1, 1), 100},
        {"tie with year -30 impossible", 70, Day(20, 1, 1), 70},
        {"no year after 9999", 1, 3652059, 9901},
        {"the last year itself", 99, 3652059, 9999},
        {"tie with year 10010 impossible", 10, Day(9960, 1, 1), 9910},
        {"reference with a time of day", 45, ref1995 + 0.5, 2045},
        {"no reference uses today", 70, kNaN, 2070},
        {"reference outside the calendar uses today", 70, 1e9, 2070},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExpandYear(row.twoDigitYear, row.reference, kToday), row.expected);
    }
}

// Whatever the century, a date shown in the short form reads back as itself
// when the field's own date is the reference; the long form always does.
TEST(ReadDate, ShownDatesReadBack)
{
    // The separators include one that ends in a blank, since blanks are also allowed around the
    // fields and the reader must not confuse the two.
    const TRegionalSettings settings[] = {TRegionalSettings{}, WithDateSeparator("."),
                                          WithDateSeparator(". "), WithDateSeparator("-")};
    // A failed ASSERT returns from this lambda alone, so the loops below go on and report further
    // days that fail.
    const auto check = [&](int day) {
        for (const TRegionalSettings& s : settings) {
            const std::string shortForm = FormatDateShort(day, s);
            // The day itself is the reference, which makes the right century the nearest one. With
            // a fixed reference, a short date from a distant century would come back in the wrong
            // one.
            ASSERT_EQ(ReadDate(shortForm, s, kToday, day), day) << shortForm;
            const std::string longForm = FormatDateLong(day, s);
            // Four digits leave nothing to expand, so the fixed 1995 reference must not influence
            // the result, however far away the day is.
            ASSERT_EQ(ReadDate(longForm, s, kToday, kReference1995), day) << longForm;
        }
    };
    // The first and last 800 days are tried one by one. Each stretch covers more than two years at
    // an end of the calendar, where one of the neighbouring centuries does not exist.
    for (int day = 1; day <= 800; ++day)
        check(day);
    // Steps of 173 days sample the long middle with some 21,000 days, spread over differing months
    // and days of the month, in place of more than three and a half million.
    for (int day = 800; day <= 3652059 - 800; day += 173)
        check(day);
    for (int day = 3652059 - 800; day <= 3652059; ++day)
        check(day);
}

} // namespace
} // namespace sharetide
