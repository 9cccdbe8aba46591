/*
 * Turns one listed row into display text, taking the cells from the fund's transaction when the
 * row has its own and from the parsed statement row otherwise. Cells that do not apply stay empty.
 * The broker's share count comes from the statement in both cases and has its own formatter.
 */
#include "listing.h"

#include "statementtext.h"

#include <charconv>

namespace sharetide::import {

namespace {

// Never fewer decimals than the fund's three, so the two share columns
// line up. Written without the C library's locale-bound forms, with the
// regional decimal separator.
std::string BrokerShares(double shares, const TRegionalSettings& settings)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, shares, std::chars_format::fixed, 6);
    // A number too long for the buffer leaves the text empty; the missing point then returns it as
    // it is.
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    // The point and three decimals always remain: 12.500000 becomes 12.500, and 12.345600 becomes
    // 12.3456.
    while (text.size() > point + 4 && text.back() == '0')
        text.pop_back();
    return text.substr(0, point) + settings.DecimalSeparator + text.substr(point + 1);
}

} // namespace

TListingCells ListingCells(const TListedRow& listed, const TRegionalSettings& settings)
{
    TListingCells cells;
    const TStatementRow& row = listed.Row;
    if (listed.Record && listed.Bucket != TBucket::Merged) {
        const TTransaction& t = *listed.Record;
        cells.Date = FormatDateShort(t.Date, settings);
        cells.Type = kTransTypeTexts[t.TransType];
        if (t.TransType != ttNAVMarker)
            cells.Amount = FormatMoney(t.DollarAmount.ToDouble(), settings);
        if (t.Reinvested != 0)
            cells.Price = FormatFixed(t.SharePrice.ToDouble(), 3, settings);
        if (t.Reinvested != 0 && t.TransType != ttNAVMarker)
            cells.Shares = FormatShares(t.NumberShares.ToDouble(), settings);
    } else {
        // A day of 0 means the statement gave no readable date. Shares stays empty in this branch,
        // as only a stored transaction supplies it.
        if (row.Day != 0)
            cells.Date = FormatDateShort(row.Day, settings);
        if (const std::optional<std::uint8_t> type = RecordTypeOf(row.Kind))
            cells.Type = kTransTypeTexts[*type];
        // A reversal shows the sign the statement gave it.
        if (row.Amount > 0)
            cells.Amount = FormatMoney(RoundedToCent(row.Reversal ? -row.Amount : row.Amount), settings);
        if (row.Price > 0)
            cells.Price = FormatFixed(row.Price, 3, settings);
    }
    if (row.BrokerShares)
        cells.Broker = BrokerShares(*row.BrokerShares, settings);
    return cells;
}

} // namespace sharetide::import
