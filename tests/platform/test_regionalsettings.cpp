/*
 * Checks how a QLocale is turned into the TRegionalSettings that money is formatted with. One test
 * compares the fields for named locales with a fixed table; the other formats amounts through
 * FormatMoney and compares them with Qt's own currency text, so the numeric format codes are also
 * tested by their effect.
 */
#include "platform/regionalsettings.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace sharetide {
namespace {

TEST(RegionalSettings, FormsOfKnownLocales)
{
    struct Row {
        const char* locale;
        TRegionalSettings expected;
    };
    const Row rows[] = {
        {"C", TRegionalSettings{}},
        {"en_US", TRegionalSettings{"$", 0, 0, ",", ".", "/"}},
        {"de_DE", TRegionalSettings{"€", 3, 8, ".", ",", "."}},
        {"en_GB", TRegionalSettings{"£", 0, 0, ",", ".", "/"}},
        {"fr_FR", TRegionalSettings{"€", 3, 15, " ", ",", "/"}},
        {"ja_JP", TRegionalSettings{"￥", 0, 0, ",", ".", "/"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const TRegionalSettings s = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(s.CurrencyString, row.expected.CurrencyString);
        EXPECT_EQ(s.CurrencyFormat, row.expected.CurrencyFormat);
        EXPECT_EQ(s.NegCurrFormat, row.expected.NegCurrFormat);
        EXPECT_EQ(s.ThousandSeparator, row.expected.ThousandSeparator);
        EXPECT_EQ(s.DecimalSeparator, row.expected.DecimalSeparator);
        EXPECT_EQ(s.DateSeparator, row.expected.DateSeparator);
    }
}

TEST(RegionalSettings, MoneyOfALocaleMatchesItsOwnCurrencyForm)
{
    for (const char* name : {"en_US", "de_DE", "en_GB", "nl_NL", "de_CH", "pt_BR"}) {
        SCOPED_TRACE(name);
        const QLocale locale{QString::fromLatin1(name)};
        const TRegionalSettings s = RegionalSettingsFromLocale(locale);
        const QString symbol = locale.currencySymbol();
        // Both signs are needed: the settings hold one form for positive amounts and another for
        // negative ones, as de_DE shows with 3 and 8.
        for (double v : {1234.5, -1234.5}) {
            QString expected = locale.toCurrencyString(v, symbol, 2);
            // Qt may put a no-break space (U+00A0) or a narrow one (U+202F) in its text, and a
            // minus sign other than the ASCII hyphen. Both are made plain first, so the comparison
            // is about where symbol, sign and separators stand.
            for (QChar space : {QChar(0x00A0), QChar(0x202F)})
                expected.replace(space, QLatin1Char(' '));
            expected.replace(locale.negativeSign(), QStringLiteral("-"));
            EXPECT_EQ(FormatMoney(v, s), expected.toStdString()) << v;
        }
    }
}

} // namespace
} // namespace sharetide
