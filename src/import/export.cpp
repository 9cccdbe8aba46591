/*
 * Turns a fund into the bytes of a CSV, QIF or OFX statement, and reads the CSV form back into
 * statement rows. Writing filters the records once, thins them further for OFX, then hands them to
 * the chosen format's writer. Reading first blanks the comment lines while taking the name and
 * symbol from them, then splits the text and checks each record against a fixed column order.
 * Recognition and the full read share one header check. The first row that does not fit ends the
 * read with an error and no statement.
 */
#include "export.h"

#include "csvtext.h"
#include "exportrecords.h"

#include "model/fund.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sharetide::import {

namespace {

using namespace exporting;

// Indexed by the value of TExportFormat in both directions, so the words must stay in the order of
// that enum.
constexpr std::array<std::string_view, 3> kFormatWords = {"csv", "qif", "ofx"};

// The comment lines as blank ones, so that a quote in a fund's name opens
// no field and the line numbers stay the file's.
std::string WithoutComments(const std::string& text, std::string& name, std::string& symbol)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(at, end - at);
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.starts_with("#")) {
            if (trimmed.starts_with(TrimBlanks(kNameComment)))
                name = TrimBlanks(trimmed.substr(TrimBlanks(kNameComment).size()));
            else if (trimmed.starts_with(TrimBlanks(kSymbolComment)))
                symbol = TrimBlanks(trimmed.substr(TrimBlanks(kSymbolComment).size()));
        } else {
            out += line;
        }
        if (end < text.size())
            out += '\n';
        at = end + 1;
    }
    return out;
}

// The columns must come in the exported order, but further ones after them are accepted and not
// looked at.
bool IsHeader(const TCsvRecord& record)
{
    if (record.Fields.size() < std::size(kCsvColumns))
        return false;
    for (std::size_t i = 0; i < std::size(kCsvColumns); ++i)
        if (CsvKey(record.Fields[i]) != kCsvColumns[i])
            return false;
    return true;
}

// The kinds run parallel to kTransTypeTexts: the position of the matching text picks the kind, so
// a change to the order or length of one list needs the same change in the other.
std::optional<TRowKind> KindOf(std::string_view word)
{
    constexpr TRowKind kinds[] = {TRowKind::Buy,        TRowKind::Sell, TRowKind::Dividend,
                                  TRowKind::ShortTermCG, TRowKind::LongTermCG, TRowKind::Mark};
    for (std::size_t i = 0; i < kTransTypeTexts.size(); ++i)
        if (CsvKey(word) == CsvKey(kTransTypeTexts[i]))
            return kinds[i];
    return std::nullopt;
}

} // namespace

std::string_view ExportFormatWord(TExportFormat format)
{
    return kFormatWords[static_cast<std::size_t>(format)];
}

std::optional<TExportFormat> ExportFormatFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < kFormatWords.size(); ++i)
        if (AsciiLower(word) == kFormatWords[i])
            return static_cast<TExportFormat>(i);
    return std::nullopt;
}

TExport ExportFund(const TFund& fund, TExportFormat format, int today)
{
    TExport result;
    // The entries point at the fund's own records, so the fund must not change before the writer
    // has finished.
    std::vector<TExported> records = ExportedRecords(fund, result.Skipped);
    if (format == TExportFormat::Ofx) {
        // OFX tells a price by a position, and a position of no shares
        // tells none: a marker of a day the fund holds nothing has no form.
        const auto unheld = [](const TExported& e) {
            // Shares are written to three decimals: 0.0004 would come out as 0.000, so it counts
            // as none, as does a small negative remainder of rounding.
            return e.Record->TransType == ttNAVMarker && std::fabs(e.SharesAfter) < 0.0005;
        };
        const auto cut = std::remove_if(records.begin(), records.end(), unheld);
        result.Skipped += static_cast<int>(records.end() - cut);
        records.erase(cut, records.end());
    }
    switch (format) {
    case TExportFormat::Csv: result.Bytes = WriteCsv(fund, records); break;
    case TExportFormat::Qif: result.Bytes = WriteQif(fund, records); break;
    case TExportFormat::Ofx: result.Bytes = WriteOfx(fund, records, today); break;
    }
    return result;
}

bool IsExportedCsv(std::string_view bytes)
{
    std::string name, symbol;
    // The first 4096 bytes are enough to look for the header, which keeps recognition cheap for a
    // large file.
    const std::string text = WithoutComments(StatementText(bytes.substr(0, 4096)), name, symbol);
    const TCsvRecords split = SplitCsv(text, {});
    for (const TCsvRecord& record : split.Records)
        if (!record.Blank())
            return IsHeader(record);
    return false;
}

TReadResult ReadExportedCsv(std::string_view bytes, const std::string& fileName)
{
    TReadResult result;
    TStatement statement;
    statement.Format = "CSV";
    statement.Layout = "Sharetide export";
    std::string name, symbol;
    const TCsvRecords split = SplitCsv(WithoutComments(StatementText(bytes), name, symbol), fileName);
    if (!split.Error.empty()) {
        result.Error = split.Error;
        return result;
    }
    // The symbol is preferred as the key that ties rows to the security. With neither comment
    // present the key is empty and no security is listed.
    const std::string key = symbol.empty() ? name : symbol;
    if (!key.empty())
        statement.Securities.push_back({key, symbol, {}, name});
    bool header = false;
    for (const TCsvRecord& record : split.Records) {
        if (record.Blank())
            continue;
        if (!header) {
            header = IsHeader(record);
            if (!header) {
                result.Error = fileName + ", line " + std::to_string(record.Line) + ": not the header row "
                               + std::string(kCsvHeader);
                return result;
            }
            continue;
        }
        // A row may be shorter than the header: a column it lacks reads as empty, and the checks
        // below decide whether that is allowed. The static string gives the returned reference
        // something that outlives the call.
        const auto field = [&record](std::size_t i) -> const std::string& {
            static const std::string empty;
            return i < record.Fields.size() ? record.Fields[i] : empty;
        };
        const auto fail = [&](std::size_t column, const std::string& what) {
            result.Error = fileName + ", line " + std::to_string(record.Line) + ", column "
                           + Quoted(kCsvColumns[column]) + ": " + what;
            return result;
        };
        TStatementRow row;
        row.Source = record.Line;
        row.Security = key;
        row.Action = field(1);
        const auto day = ParseCsvDate(field(0), TDateOrder::MonthFirst);
        if (!day)
            return fail(0, Quoted(field(0)) + " is not a date");
        row.Day = *day;
        const auto kind = KindOf(field(1));
        if (!kind)
            return fail(1, Quoted(field(1)) + " is not one of BUY, SELL, DIV, STCG, LTCG, MARK");
        row.Kind = *kind;
        if (IsDistribution(row.Kind)) {
            const std::string how = CsvKey(field(2));
            if (how != "reinvested" && how != "cash")
                return fail(2, "a distribution is \"reinvested\" or \"cash\", not " + Quoted(field(2)));
            row.Reinvested = how == "reinvested";
        }
        // The shares are the broker's figure, shown beside the fund's: any
        // number, taken without its sign as every statement's is.
        const auto number = [&](std::size_t column, bool needed, double& value) {
            // An empty field passes only where it is not needed, and leaves the value as it was. A
            // negative number is refused except in column 5, the shares, where -12.5 becomes 12.5.
            if (field(column).empty())
                return !needed;
            const auto read = ParseCsvNumber(field(column), '.');
            if (!read || (*read < 0 && column != 5))
                return false;
            value = std::fabs(*read);
            return true;
        };
        // A cash distribution may leave its price empty; every other kind needs one. This reads
        // row.Reinvested, so it must come after the distribution check above. The amount works the
        // other way round: only a marker may omit it.
        const bool priced = row.Kind == TRowKind::Mark || !IsDistribution(row.Kind) || row.Reinvested;
        if (!number(3, row.Kind != TRowKind::Mark, row.Amount))
            return fail(3, Quoted(field(3)) + " is not an amount");
        if (!number(4, priced, row.Price))
            return fail(4, Quoted(field(4)) + " is not a price");
        double shares = 0;
        if (!number(5, false, shares))
            return fail(5, Quoted(field(5)) + " is not a number of shares");
        // An empty or zero figure leaves BrokerShares unset instead of recording a holding of 0.
        if (shares > 0)
            row.BrokerShares = shares;
        statement.Rows.push_back(std::move(row));
    }
    // Reached without a header only when the text held nothing but blank and comment lines, since
    // any other first row has already failed.
    if (!header) {
        result.Error = fileName + ": no header row " + std::string(kCsvHeader);
        return result;
    }
    result.Statement = std::move(statement);
    return result;
}


} // namespace sharetide::import
