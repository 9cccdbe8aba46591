/*
 * Turns a Qt locale into the numbered currency forms and separators of TRegionalSettings. The form
 * numbers are found by example: the amounts 1 and -1 are formatted, reduced to a shape and looked
 * up in the form tables, and the index found is the setting. A shape that no table entry equals
 * gets a fallback number.
 */
#include "regionalsettings.h"

#include <QLocale>
#include <QString>

namespace sharetide {

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Spaces of every width read as the one blank the forms use.
QString PlainSpaces(QString text)
{
    for (QChar space : {QChar(0x00A0), QChar(0x202F), QChar(0x2009)})
        text.replace(space, QLatin1Char(' '));
    return text;
}

// Reduces a formatted amount to its shape, e.g. "-1,00 €" to "-1 $".
QString Shape(const QLocale& locale, const QString& formatted, const QString& symbol)
{
    QString shape = PlainSpaces(formatted);
    // Two decimals go first: where the locale has its own digits, replacing the bare one first
    // would leave the decimals behind. The second pass serves currencies shown without decimals.
    shape.replace(PlainSpaces(locale.toString(1.0, 'f', 2)), QStringLiteral("1"));
    shape.replace(PlainSpaces(locale.toString(1.0, 'f', 0)), QStringLiteral("1"));
    if (!symbol.isEmpty())
        shape.replace(PlainSpaces(symbol), QStringLiteral("$"));
    shape.replace(locale.negativeSign(), QStringLiteral("-"));
    return shape;
}

template <std::size_t N>
int FindForm(const QString& shape, const std::array<std::string_view, N>& forms, int fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (shape == QLatin1String(forms[i].data(), static_cast<qsizetype>(forms[i].size())))
            return static_cast<int>(i);
    return fallback;
}

std::string DateSeparator(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString separator;
    qsizetype i = 0;
    while (i < format.size() && format.at(i).isLetter())
        ++i;
    // Takes what stands between the first two fields, stopping at a quote, which opens literal
    // text: "dd.MM.yyyy" gives ".", and "d. M. yyyy" gives ". ", trimmed below to ".".
    while (i < format.size() && !format.at(i).isLetter() && format.at(i) != QLatin1Char('\''))
        separator += format.at(i++);
    separator = separator.trimmed();
    return separator.isEmpty() ? std::string("/") : Utf8(separator);
}

} // namespace

TRegionalSettings RegionalSettingsFromLocale(const QLocale& locale)
{
    TRegionalSettings settings;
    if (locale.language() == QLocale::C)
        return settings;

    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    settings.CurrencyString = Utf8(symbol);
    settings.CurrencyFormat = FindForm(Shape(locale, locale.toCurrencyString(1.0, symbol), symbol), kPositiveCurrencyForms, 0);
    // An unmatched negative shape follows the parity of the positive form: form 0 gives 1, form 3
    // gives 5.
    const int fallbackNegative = settings.CurrencyFormat % 2 == 0 ? 1 : 5;
    settings.NegCurrFormat
        = FindForm(Shape(locale, locale.toCurrencyString(-1.0, symbol), symbol), kNegativeCurrencyForms, fallbackNegative);
    settings.ThousandSeparator = Utf8(PlainSpaces(locale.groupSeparator()));
    settings.DecimalSeparator = Utf8(locale.decimalPoint());
    settings.DateSeparator = DateSeparator(locale);
    return settings;
}

TRegionalSettings SystemRegionalSettings()
{
    return RegionalSettingsFromLocale(QLocale::system());
}

} // namespace sharetide
