/*
 * Lays out a tax report as tables of cells and as CSV text. The tables follow the caller's
 * regional settings, while the CSV uses default settings and its own date forms, so its text does
 * not change with the region. Both take the report's lines as they stand: for a single year, the
 * caller passes a report already cut down by TaxReportOfYear.
 */
#include "taxestext.h"

#include "model/charset.h"
#include "model/daynumber.h"

#include <cstdio>

namespace sharetide {

namespace {

// A CSV field, in quotes when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled, or a reader would take it for the field's end:
        // Fund "A", Inc becomes "Fund ""A"", Inc".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Builds the date from its parts instead of the regional formatter, with fixed separators and zero
// padding: 5 March 2021 is 03/05/2021, or 2021-03-05 with iso. A day number without a valid date
// leaves the field empty.
std::string CsvDate(double dayNumber, bool iso)
{
    const auto date = DecodeDayNumber(dayNumber);
    if (!date)
        return {};
    char text[16];
    if (iso)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->Year, date->Month, date->Day);
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->Month, date->Day, date->Year);
    return text;
}

} // namespace

std::string TaxTermText(TTaxTerm term)
{
    return term == TTaxTerm::Long ? "long" : "short";
}

std::string AcquiredText(const TTaxSaleLine& line, const TRegionalSettings& settings)
{
    // Without a default case, a compiler can warn when a new TAcquired value is not handled here.
    switch (line.From) {
    case TAcquired::OneLot: return FormatDateShort(line.Acquired, settings);
    case TAcquired::Various: return "VARIOUS";
    case TAcquired::None: break;
    }
    return {};
}

TTextTable TaxSalesTable(const TTaxReport& report, const TRegionalSettings& settings)
{
    TTextTable table = {{"Date Sold", "Term", "Shares", "Acquired", "Proceeds", "Basis", "Gain"}};
    for (const TTaxSaleLine& line : report.Sales)
        table.push_back({FormatDateShort(line.DateSold, settings), TaxTermText(line.Term),
                         FormatShares(line.Shares, settings), AcquiredText(line, settings),
                         FormatMoney(line.Proceeds, settings), FormatMoney(line.Basis, settings),
                         FormatMoney(line.Gain, settings)});
    return table;
}

TTextTable TaxTotalsTable(const TTaxReport& report, const TRegionalSettings& settings)
{
    TTextTable table = {{"Term", "Shares", "Proceeds", "Basis", "Gain"}};
    // Both rows appear even when a term has no lines; its totals are then 0. The order is short
    // before long, unlike the two lines of a split sale in the report.
    for (const TTaxTerm term : {TTaxTerm::Short, TTaxTerm::Long}) {
        const TTaxTotals t = TotalsOfTerm(report.Sales, term);
        table.push_back({TaxTermText(term), FormatShares(t.Shares, settings), FormatMoney(t.Proceeds, settings),
                         FormatMoney(t.Basis, settings), FormatMoney(t.Gain, settings)});
    }
    return table;
}

TTextTable TaxDistributionsTable(const TTaxReport& report, const TRegionalSettings& settings)
{
    TTextTable table = {{"Year", "Ordinary Dividends", "Capital Gain Distributions"}};
    // Years that had only sales have no row here; TaxYearsTable lists them with distributions of
    // 0.
    for (const TTaxDistributions& d : report.Distributions)
        table.push_back({YearText(d.Year), FormatMoney(d.Ordinary, settings), FormatMoney(d.CapitalGain, settings)});
    return table;
}

TTextTable TaxYearsTable(const TTaxReport& report, const TRegionalSettings& settings)
{
    TTextTable table = {
        {"Year", "Short-Term Gain", "Long-Term Gain", "Ordinary Dividends", "Capital Gain Distributions"}};
    for (const TTaxYear& y : report.Years)
        table.push_back({YearText(y.Year), FormatMoney(y.ShortTermGain, settings),
                         FormatMoney(y.LongTermGain, settings), FormatMoney(y.Ordinary, settings),
                         FormatMoney(y.CapitalGain, settings)});
    return table;
}

std::string TaxSecurityName(const TFundInfo& info)
{
    // The name stands in only when the symbol is wholly empty. Either one is converted to UTF-8 on
    // return, so callers must not decode it again.
    const std::string symbol = info.Symbol.Text();
    return DecodeWindows1252(symbol.empty() ? info.Name.Text() : symbol);
}

std::string TaxCsv(const TTaxReport& report, const std::string& security, bool isoDates)
{
    // Default settings, not the user's: a decimal comma would split a money field in two.
    const TRegionalSettings plain;
    std::string csv = "Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n";
    // The lines are walked once for each term, so a sale of both terms has one line in each
    // section. Within a section the report's order is kept.
    for (const TTaxTerm term : {TTaxTerm::Short, TTaxTerm::Long}) {
        // Five commas make six fields, matching the header row. The heading is written even when
        // no line follows it.
        csv += term == TTaxTerm::Short ? "Short-term,,,,,\r\n" : "Long-term,,,,,\r\n";
        for (const TTaxSaleLine& line : report.Sales) {
            if (line.Term != term)
                continue;
            std::string description = FormatShares(line.Shares, plain) + " sh";
            // Without a security name the description ends at "sh", with no trailing space.
            if (!security.empty())
                description += " " + security;
            // One lot's date must take the CSV form, so AcquiredText is asked only for the other
            // cases, where it gives VARIOUS or an empty text.
            const std::string acquired = line.From == TAcquired::OneLot ? CsvDate(line.Acquired, isoDates)
                                                                         : AcquiredText(line, plain);
            // Only the description carries free text, such as a fund name with a comma, so it
            // alone goes through CsvField. The fields must keep the header's order.
            csv += CsvField(description) + ',' + acquired + ',' + CsvDate(line.DateSold, isoDates) + ','
                   + FormatFixed(line.Proceeds, 2, plain) + ',' + FormatFixed(line.Basis, 2, plain) + ','
                   + FormatFixed(line.Gain, 2, plain) + "\r\n";
        }
    }
    return csv;
}

} // namespace sharetide
