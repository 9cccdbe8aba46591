/*
 * Turns a CSV of dates and prices into a statement of price markers, which can then be thinned.
 * Reading finds the header row by its column names, settles the date order from the rows below it,
 * and makes each later non-blank record a Mark row or an ignored one; a bad date or price refuses
 * the whole file. Thinning is a separate call on a finished statement: it turns surplus markers
 * into ignored rows and removes none, so the listing keeps its length and order.
 */
#include "pricehistory.h"

#include "csvtext.h"

#include "model/daynumber.h"

#include <array>
#include <map>

namespace sharetide::import {

namespace {

// Indexed by the value of TPriceThinning, so the words must stand in the order of its enumerators.
constexpr std::array<std::string_view, 3> kThinningWords = {"daily", "weekly", "monthly"};

struct THeader {
    // Field positions from 0; -1 means not found yet, and FindHeader returns a header only once
    // both are set.
    int Date = -1;
    int Price = -1;
};

std::optional<THeader> FindHeader(const TCsvRecord& record, const TPriceColumns& columns)
{
    THeader header;
    // The first match of each name wins: with the default names, "Date,Open,High,Low,Close,Adj
    // Close,Volume" gives Date 0 and Price 4.
    for (std::size_t i = 0; i < record.Fields.size(); ++i) {
        const std::string key = CsvKey(record.Fields[i]);
        if (key == CsvKey(columns.Date) && header.Date < 0)
            header.Date = static_cast<int>(i);
        else if (key == CsvKey(columns.Price) && header.Price < 0)
            header.Price = static_cast<int>(i);
    }
    if (header.Date < 0 || header.Price < 0)
        return std::nullopt;
    return header;
}

const std::string& Field(const TCsvRecord& record, int at)
{
    static const std::string empty;
    // A record shorter than the header reads as an empty field, not past its end; the static
    // string keeps the returned reference valid.
    return static_cast<std::size_t>(at) < record.Fields.size() ? record.Fields[static_cast<std::size_t>(at)] : empty;
}

// Day first when a date's first number is above 12, month first when its
// second is.
TDateOrder DetectOrder(const std::vector<TCsvRecord>& records, std::size_t from, int column)
{
    // The first date that settles the order decides: 25/07 gives day first, 07/25 month first, and
    // 07/04 leaves the search going. If none settles it, the month comes first.
    for (std::size_t i = from; i < records.size(); ++i) {
        const auto numbers = CsvDateLeadingNumbers(Field(records[i], column));
        if (numbers && numbers->first > 12)
            return TDateOrder::DayFirst;
        if (numbers && numbers->second > 12)
            return TDateOrder::MonthFirst;
    }
    return TDateOrder::MonthFirst;
}

} // namespace

bool IsPriceHistory(std::string_view bytes)
{
    // The cut at 4096 bytes may fall inside a record, so only the records are examined and
    // split.Error is not.
    const TCsvRecords split = SplitCsv(StatementText(bytes.substr(0, 4096)), {});
    for (const TCsvRecord& record : split.Records)
        if (FindHeader(record, {}))
            return true;
    return false;
}

TReadResult ReadPriceHistory(std::string_view bytes, const std::string& fileName, const TPriceColumns& columns,
                             TDateOrder order, char decimalMark)
{
    TReadResult result;
    const TCsvRecords split = SplitCsv(StatementText(bytes), fileName);
    if (!split.Error.empty()) {
        result.Error = split.Error;
        return result;
    }
    const std::vector<TCsvRecord>& records = split.Records;
    TStatement statement;
    statement.Format = "CSV";
    statement.Layout = "price history";
    std::optional<THeader> header;
    std::size_t at = 0;
    // The step runs once more after the header is found, so a header at index 2 leaves at 3: the
    // first data record, with the header at records[at - 1].
    for (; at < records.size() && !header; ++at) {
        if (records[at].Blank())
            continue;
        header = FindHeader(records[at], columns);
        if (!header) {
            TStatementRow row;
            row.Source = records[at].Line;
            row.Kind = TRowKind::Ignored;
            row.Reason = "a line before the header row";
            statement.Rows.push_back(std::move(row));
        }
    }
    if (!header) {
        result.Error = fileName + ": no header row names the columns " + Quoted(columns.Date) + " and "
                       + Quoted(columns.Price);
        return result;
    }
    if (order == TDateOrder::Detect)
        order = DetectOrder(records, at, header->Date);
    const std::string& dateName = Field(records[at - 1], header->Date);
    const std::string& priceName = Field(records[at - 1], header->Price);
    statement.Rows.reserve(statement.Rows.size() + records.size() - at);
    for (; at < records.size(); ++at) {
        const TCsvRecord& record = records[at];
        if (record.Blank())
            continue;
        // Leaves result.Statement unset, so Ok() is false and the rows gathered so far are
        // dropped.
        const auto fail = [&](const std::string& column, const std::string& what) {
            result.Error = fileName + ", line " + std::to_string(record.Line) + ", column " + Quoted(column) + ": "
                           + what;
            return result;
        };
        TStatementRow row;
        row.Source = record.Line;
        row.Action = "price";
        const std::string& dateText = Field(record, header->Date);
        const auto day = ParseCsvDate(dateText, order);
        if (!day)
            return fail(dateName, Quoted(dateText) + " is not a date");
        row.Day = *day;
        const std::string& priceText = Field(record, header->Price);
        // The date was checked first, so a row without a price still needs a valid date.
        if (priceText.empty() || CsvKey(priceText) == "null" || CsvKey(priceText) == "n/a") {
            row.Kind = TRowKind::Ignored;
            row.Reason = "no price that day";
            statement.Rows.push_back(std::move(row));
            continue;
        }
        const auto price = ParseCsvNumber(priceText, decimalMark);
        // The negated comparison refuses a NaN as well as zero and below.
        if (!price || !(*price > 0))
            return fail(priceName, Quoted(priceText) + " is not a price above zero");
        row.Kind = TRowKind::Mark;
        row.Price = *price;
        statement.Rows.push_back(std::move(row));
    }
    result.Statement = std::move(statement);
    return result;
}

std::string_view PriceThinningWord(TPriceThinning thinning)
{
    return kThinningWords[static_cast<std::size_t>(thinning)];
}

std::optional<TPriceThinning> PriceThinningFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < kThinningWords.size(); ++i)
        if (AsciiLower(word) == kThinningWords[i])
            return static_cast<TPriceThinning>(i);
    return std::nullopt;
}

void ThinPrices(TStatement& statement, TPriceThinning thinning)
{
    if (thinning == TPriceThinning::Daily)
        return;
    const bool weekly = thinning == TPriceThinning::Weekly;
    // Day 1 is a Monday, so whole weeks from it run Monday to Sunday.
    const auto period = [weekly](int day) {
        if (weekly)
            return (day - 1) / 7;
        const TCivilDate date = DecodeDayNumber(day).value_or(TCivilDate{});
        // Months number on across a year's end: December 2024 is 24300, January 2025 is 24301.
        return date.Year * 12 + date.Month;
    };
    // The row kept for each security's period: the latest, of one day the
    // last in the file.
    std::map<std::pair<std::string, int>, std::size_t> kept;
    for (std::size_t i = 0; i < statement.Rows.size(); ++i) {
        const TStatementRow& row = statement.Rows[i];
        if (row.Kind != TRowKind::Mark || row.Day == 0)
            continue;
        const auto [it, added] = kept.try_emplace({row.Security, period(row.Day)}, i);
        // The rows need not be in date order: a later day replaces the kept row, and <= lets a
        // second row of the same day replace the first.
        if (!added && statement.Rows[it->second].Day <= row.Day)
            it->second = i;
    }
    std::vector<bool> keep(statement.Rows.size(), false);
    for (const auto& [key, index] : kept)
        keep[index] = true;
    for (std::size_t i = 0; i < statement.Rows.size(); ++i) {
        TStatementRow& row = statement.Rows[i];
        if (row.Kind != TRowKind::Mark || row.Day == 0 || keep[i])
            continue;
        row.Kind = TRowKind::Ignored;
        row.Reason = weekly ? "a later price of the week is kept" : "a later price of the month is kept";
    }
}

} // namespace sharetide::import
