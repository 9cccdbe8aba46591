/*
 * Reads a broker's CSV export into a statement, and finds, guesses and remembers the mapping for
 * an export of another layout. ReadCsv splits the text into records and walks them once: a header
 * row sets the layout, and the records after it are read by that layout until another header
 * replaces it. Built-in layouts and a user's mapping go through the same matcher. For an unknown
 * export, FindCsvHeader gives the header, GuessCsvMapping proposes a mapping from it, and
 * RememberCsvMapping and RecallCsvMapping store and fetch one under a key made from the header's
 * columns.
 */
#include "csv.h"

#include "csvtext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace sharetide::import {

namespace {

using TField = TCsvField;

// A layout as found in one header row: where each field is.
struct TLayout {
    // Points at the mapping matched, which must outlive the layout.
    const TCsvMapping* Mapping = nullptr;
    std::array<int, kCsvFieldCount> Column{};  // -1 when the export has no such column
    std::array<std::string, kCsvFieldCount> Header;  // the column's name as written
    std::vector<TCsvActionWord> Words;  // each word as its key, to compare with the action's
    TDateOrder Order = TDateOrder::MonthFirst;
    char DecimalMark = '.';

    int At(TField f) const { return Column[static_cast<std::size_t>(f)]; }
};

using THeaderIndex = std::unordered_map<std::string, int>;

// Leads from a column's key to its position. Of two columns with the same key the first stays,
// since emplace does not overwrite.
THeaderIndex IndexHeader(const TCsvRecord& record)
{
    THeaderIndex index;
    for (std::size_t i = 0; i < record.Fields.size(); ++i)
        index.emplace(CsvKey(record.Fields[i]), static_cast<int>(i));
    return index;
}

// The one matcher of built-in layouts and mappings alike: each field at
// the first of its names the header holds; the layout's required fields
// (a mapping's: every field it names) must all be there.
std::optional<TLayout> MatchLayout(const TCsvMapping& mapping, const TCsvRecord& record, const THeaderIndex& index)
{
    TLayout layout;
    layout.Mapping = &mapping;
    layout.Column.fill(-1);
    // An empty list of required fields means that each field for which the mapping names a column
    // is required; the loop below adds them.
    std::vector<TField> required = mapping.Required;
    for (const TCsvFieldInfo& info : kCsvFields) {
        const std::size_t f = static_cast<std::size_t>(info.Field);
        if (mapping.Required.empty() && !mapping.Columns[f].empty())
            required.push_back(info.Field);
        // The order of the mapping's names decides, not the order of the columns: the second name
        // is tried only when the header lacks the first.
        for (const std::string& name : mapping.Columns[f]) {
            const auto it = index.find(CsvKey(name));
            if (it != index.end()) {
                layout.Column[f] = it->second;
                layout.Header[f] = record.Fields[static_cast<std::size_t>(it->second)];
                break;
            }
        }
    }
    // A net amount stands for the amount where the export has no other.
    const auto amount = static_cast<std::size_t>(TField::Amount);
    const auto net = static_cast<std::size_t>(TField::NetAmount);
    // The swap comes before the check of the required fields, so a net amount satisfies a required
    // amount. Afterwards the net amount's place is -1, and TakeRow does not look for a second
    // amount.
    if (layout.Column[amount] < 0 && layout.Column[net] >= 0) {
        std::swap(layout.Column[amount], layout.Column[net]);
        std::swap(layout.Header[amount], layout.Header[net]);
    }
    for (const TField f : required)
        if (layout.At(f) < 0)
            return std::nullopt;
    for (const TCsvActionWord& word : mapping.Words)
        layout.Words.push_back({word.Action, CsvKey(word.Word)});
    layout.Order = mapping.DateOrder;
    return layout;
}

// Finds the action for a row's text, the longest matching word winning. With the words "sell" and
// "sell all" and leading words allowed, "sell all shares" matches both and takes the second.
// "selling" matches neither, because a blank must follow a leading word. Without a match the
// result is empty.
std::optional<TCsvAction> MatchAction(const TLayout& layout, std::string_view action)
{
    const std::string key = CsvKey(action);
    std::optional<TCsvAction> best;
    std::size_t bestLength = 0;
    for (const TCsvActionWord& word : layout.Words) {
        const std::string& w = word.Word;
        if (w.empty())
            continue;
        const bool whole = key == w;
        const bool leading = layout.Mapping->LeadingWords && key.size() > w.size() &&
                             key.compare(0, w.size(), w) == 0 && key[w.size()] == ' ';
        if ((whole || leading) && w.size() > bestLength) {
            best = word.Action;
            bestLength = w.size();
        }
    }
    return best;
}

bool HasTotalWord(const TCsvRecord& record)
{
    for (const std::string& field : record.Fields) {
        // The blanks around the key make the search match whole words, also at either end of the
        // field: "grand total" is found, "totally" is not.
        const std::string key = " " + CsvKey(field) + " ";
        if (key.find(" total ") != std::string::npos || key.find(" totals ") != std::string::npos)
            return true;
    }
    return false;
}

// Reads one file and is then spent, since Read moves its records and statement out. The mapping is
// held by reference and must outlive the reader. Methods that refuse a row leave the message in
// m_Error, which Read turns into the failure of the whole file.
class TCsvReader {
public:
    TCsvReader(const std::string& fileName, const std::optional<TCsvMapping>& mapping)
        : m_FileName(fileName), m_Mapping(mapping)
    {
    }

    TReadResult Read(std::string_view bytes)
    {
        TCsvRecords split = SplitCsv(StatementText(bytes), m_FileName, m_Mapping ? m_Mapping->Separator : ',');
        if (!split.Error.empty())
            return Fail(split.Error);
        m_Records = std::move(split.Records);
        m_Statement.Format = "CSV";
        // The position is a member because DetectMark, DetectOrder and DataFollows look ahead from
        // it.
        for (m_At = 0; m_At < m_Records.size(); ++m_At) {
            const TCsvRecord& record = m_Records[m_At];
            if (record.Blank())
                continue;
            // A record with a date is a transaction and is not tried as a header. In a holdings
            // section DateOf gives nothing, so each line there is tried as a header first, which
            // lets a transactions section follow the holdings.
            const std::optional<int> day = DateOf(record);
            if (!day && TakeHeader(record))
                continue;
            if (!m_Layout) {
                AddIgnored(record, "a line before the header row");
                continue;
            }
            if (m_Layout->Mapping->Holdings) {
                TakePosition(record);
                continue;
            }
            if (!TakeRow(record, day))
                return Fail(m_Error);
        }
        // Only a header that is not of holdings sets the statement's layout, so a file with
        // holdings alone fails here too.
        if (m_Statement.Layout.empty())
            return Fail(NoHeaderMessage());
        TReadResult result;
        result.Statement = std::move(m_Statement);
        return result;
    }

private:
    TReadResult Fail(const std::string& message)
    {
        TReadResult result;
        result.Error = message;
        return result;
    }

    std::string LineText(const TCsvRecord& record) const
    {
        return m_FileName + ", line " + std::to_string(record.Line);
    }

    std::string NoHeaderMessage() const
    {
        if (m_Mapping) {
            std::string names;
            for (const TCsvFieldInfo& field : kCsvFields)
                if (const std::string name = m_Mapping->ColumnName(field.Field); !name.empty())
                    names += (names.empty() ? "" : ", ") + Quoted(name);
            return m_FileName + ": no header row holds the mapping's columns " + names;
        }
        std::string message = m_FileName + ": no header row of a known CSV layout (";
        bool first = true;
        for (const TCsvMapping& known : BuiltInCsvLayouts()) {
            // Holdings layouts are not offered, as a file needs a header of transactions to be
            // read.
            if (known.Holdings)
                continue;
            message += (first ? "" : ", ") + known.Name;
            first = false;
        }
        message += "); a mapping file describes any other";
        return message;
    }

    // The mapping's layout when there is a mapping, else the first known one.
    std::optional<TLayout> MatchHeader(const TCsvRecord& record) const
    {
        const THeaderIndex index = IndexHeader(record);
        if (m_Mapping)
            return MatchLayout(*m_Mapping, record, index);
        for (const TCsvMapping& known : BuiltInCsvLayouts())
            if (std::optional<TLayout> layout = MatchLayout(known, record, index))
                return layout;
        return std::nullopt;
    }

    bool TakeHeader(const TCsvRecord& record)
    {
        std::optional<TLayout> layout = MatchHeader(record);
        if (!layout)
            return false;
        // Both detections are given the new layout, not m_Layout, which still holds the previous
        // section's until the move below.
        if (layout->Order == TDateOrder::Detect)
            layout->Order = DetectOrder(*layout);
        layout->DecimalMark = layout->Mapping->DecimalMark ? *layout->Mapping->DecimalMark : DetectMark(*layout);
        if (!layout->Mapping->Holdings)
            m_Statement.Layout = layout->Mapping->Name;
        m_Layout = std::move(layout);
        // An answer of DataFollows may have been found with the previous layout's date column, so
        // it is forgotten.
        m_DataAfterUntil = 0;
        return true;
    }

    // The mark the section's amounts are written with, where the layout
    // does not say.
    char DetectMark(const TLayout& layout) const
    {
        // The first 1000 amounts that are not empty are enough to decide on, which bounds the work
        // for a long file.
        std::vector<std::string> amounts;
        for (std::size_t i = m_At + 1; i < m_Records.size() && amounts.size() < 1000; ++i)
            if (const std::string& text = Field(layout, m_Records[i], TField::Amount); !text.empty())
                amounts.push_back(text);
        return DecideDecimalMark(amounts);
    }

    // Day first when any date of the section starts with a number above 12.
    TDateOrder DetectOrder(const TLayout& layout) const
    {
        // The first date that can be read one way only decides: 03/04 says nothing, 13/04 means
        // the day comes first, and 04/13 the month. When no date tells, the month is taken to come
        // first.
        for (std::size_t i = m_At + 1; i < m_Records.size(); ++i) {
            const auto numbers = CsvDateLeadingNumbers(Field(layout, m_Records[i], TField::Date));
            if (numbers && numbers->first > 12)
                return TDateOrder::DayFirst;
            if (numbers && numbers->second > 12)
                return TDateOrder::MonthFirst;
        }
        return TDateOrder::MonthFirst;
    }

    static const std::string& Field(const TLayout& layout, const TCsvRecord& record, TField f)
    {
        // Static, so that a reference to it may be returned. A field the layout lacks and a record
        // too short to reach the column both read as empty.
        static const std::string empty;
        const int at = layout.At(f);
        if (at < 0 || static_cast<std::size_t>(at) >= record.Fields.size())
            return empty;
        return record.Fields[static_cast<std::size_t>(at)];
    }

    const std::string& Field(const TCsvRecord& record, TField f) const
    {
        return Field(*m_Layout, record, f);
    }

    std::optional<int> DateOf(const TCsvRecord& record) const
    {
        // Before the first header, and within holdings, no record counts as dated.
        if (!m_Layout || m_Layout->Mapping->Holdings)
            return std::nullopt;
        return ParseCsvDate(Field(record, TField::Date), m_Layout->Order);
    }

    // Whether a transaction follows before the next header; lines between
    // two answers all give the same one.
    bool DataFollows()
    {
        // From record 10 with the next transaction at 15, m_DataAfterUntil becomes 15 and records
        // 11 to 14 get their answer without a search. Without this, each line of a long footer
        // would search the rest of the file again.
        if (m_At < m_DataAfterUntil)
            return m_DataAfter;
        std::size_t j = m_At + 1;
        m_DataAfter = false;
        for (; j < m_Records.size(); ++j) {
            const TCsvRecord& next = m_Records[j];
            if (next.Blank())
                continue;
            if (DateOf(next)) {
                m_DataAfter = true;
                break;
            }
            if (MatchHeader(next))
                break;
        }
        // The place where the search stopped: a transaction, a header, or the end of the file.
        // From there on a new search is needed.
        m_DataAfterUntil = j;
        return m_DataAfter;
    }

    void AddIgnored(const TCsvRecord& record, const std::string& reason)
    {
        TStatementRow row;
        row.Source = record.Line;
        row.Kind = TRowKind::Ignored;
        row.Reason = reason;
        m_Statement.Rows.push_back(std::move(row));
    }

    // The symbol; a fund company's row may name its fund only. A cash row's
    // description is no security.
    std::string SecurityOf(const TCsvRecord& record, bool byName)
    {
        const std::string& symbol = Field(record, TField::Symbol);
        const std::string& name = Field(record, TField::Name);
        // The symbol is the key when there is one; the name stands in only if byName allows it.
        // With neither, the empty key is returned and no security is listed.
        const std::string& key = symbol.empty() && byName ? name : symbol;
        if (key.empty())
            return key;
        // The size before the insertion is the index the new security gets in the push_back below.
        // For a known key the emplace changes nothing, and the security only gains a name if it
        // had none.
        const auto [it, added] = m_SecurityIndex.emplace(key, m_Statement.Securities.size());
        if (added)
            m_Statement.Securities.push_back({key, symbol, {}, name});
        else if (m_Statement.Securities[it->second].Name.empty())
            m_Statement.Securities[it->second].Name = name;
        return key;
    }

    void TakePosition(const TCsvRecord& record)
    {
        // A holdings line that gives no shares (a total) is no position.
        const auto shares = ParseCsvNumber(Field(record, TField::Shares), m_Layout->DecimalMark);
        // A position needs a number of shares and something to call the security by; lines without
        // them are passed over, not refused.
        if (!shares || (Field(record, TField::Symbol).empty() && Field(record, TField::Name).empty()))
            return;
        m_Statement.Positions.push_back({SecurityOf(record, true), *shares, 0, Field(record, TField::Account)});
    }

    // Stores the message with line and column and returns false, so that a caller can refuse a row
    // in one return statement.
    bool Refuse(const TCsvRecord& record, TField f, const std::string& what)
    {
        const std::string& header = m_Layout->Header[static_cast<std::size_t>(f)];
        m_Error = LineText(record) + ", column " + Quoted(header) + ": " + what;
        return false;
    }

    // A number column read for a row: nothing when it is empty; false when
    // it holds something that is not a number.
    bool Number(const TCsvRecord& record, TField f, std::optional<double>& value)
    {
        value.reset();
        const std::string& text = Field(record, f);
        if (text.empty())
            return true;
        value = ParseCsvNumber(text, m_Layout->DecimalMark);
        if (!value)
            return Refuse(record, f, Quoted(text) + " is not a number");
        return true;
    }

    // Adds one row to the statement, or returns false after Refuse, which stops the reading of the
    // file. Rows that are no fund transaction are kept with a reason, so they can be shown.
    bool TakeRow(const TCsvRecord& record, std::optional<int> day)
    {
        if (!day) {
            // The order matters: a total line is ignored even in the midst of transactions. Any
            // other line without a date is ignored only when no transaction follows in the
            // section; otherwise it may be a damaged transaction, and skipping it would lose it
            // silently.
            if (HasTotalWord(record))
                AddIgnored(record, "a total line");
            else if (!DataFollows())
                AddIgnored(record, "a line after the transactions");
            else if (Field(record, TField::Date).empty())
                return Refuse(record, TField::Date, "the row gives no date");
            else
                return Refuse(record, TField::Date,
                              Quoted(Field(record, TField::Date)) + " is not a date");
            return true;
        }
        TStatementRow row;
        row.Source = record.Line;
        row.Day = *day;
        row.Action = Field(record, TField::Action);
        row.Account = Field(record, TField::Account);
        const std::optional<TCsvAction> action = MatchAction(*m_Layout, row.Action);
        // A fund's row may name the fund only; a cash row's description is no security.
        row.Security = SecurityOf(record, action && *action != TCsvAction::NotImportable);

        std::optional<double> amount;
        std::optional<double> price;
        std::optional<double> shares;
        // Null for an unknown action, which the reason below tells apart from a known one that
        // cannot be imported.
        const TCsvActionInfo* of = action ? &CsvActionInfo(*action) : nullptr;
        if (!of || of->Kind == TRowKind::NotImportable) {
            // Numbers are shown when they read; a row of another kind may hold anything.
            amount = ParseCsvNumber(Field(record, TField::Amount), m_Layout->DecimalMark);
            row.Kind = TRowKind::NotImportable;
            row.Reason = row.Action.empty() ? std::string("the row names no action")
                         : of               ? Quoted(row.Action) + " is not a transaction of a fund"
                                            : "unknown action " + Quoted(row.Action);
            // An amount that does not read is shown as 0 here and does not refuse the row.
            row.Amount = amount ? std::fabs(*amount) : 0;
            m_Statement.Rows.push_back(std::move(row));
            return true;
        }
        if (!Number(record, TField::Amount, amount) || !Number(record, TField::Price, price) ||
            !Number(record, TField::Shares, shares))
            return false;
        // A fund company writes a distribution's money as its net amount only.
        if ((!amount || *amount == 0) && m_Layout->At(TField::NetAmount) >= 0 &&
            !Field(record, TField::NetAmount).empty()) {
            // An amount of 0 with a net amount of 12.50 becomes 12.50. If the net amount is empty
            // the 0 stays, and only a row with no amount at all is refused below.
            if (!Number(record, TField::NetAmount, amount))
                return false;
        }
        if (!amount)
            return Refuse(record, TField::Amount, "the row gives no amount");
        // The row holds sizes without signs; the sign is read from `amount` further down.
        row.Amount = std::fabs(*amount);
        row.Price = price ? std::fabs(*price) : 0;
        // Zero shares count as none given.
        if (shares && *shares != 0)
            row.BrokerShares = std::fabs(*shares);
        row.Kind = of->Kind;
        row.Pair = of->Pair;
        row.Reinvested = of->Reinvested;
        // A distribution of -12.50 becomes 12.50 marked as a reversal. For other kinds, where the
        // layout signs its cash, a purchase of -500 and a sale of 500 pass, while a purchase of
        // 500 or a sale of -500 is kept as not importable. An amount of 0 has no sign and passes.
        if (IsDistribution(row.Kind)) {
            // A distribution's money is paid in: a negative one takes one back.
            row.Reversal = *amount < 0;
        } else if (const bool sale = row.Kind == TRowKind::Sell;
                   m_Layout->Mapping->CashSigned && *amount != 0 && (*amount > 0) != sale) {
            // The action says the direction; an amount of the other sign is
            // no row to guess at.
            row.Kind = TRowKind::NotImportable;
            row.Reason = Quoted(row.Action) + " with " + (*amount > 0 ? "a positive" : "a negative")
                         + " amount, where this layout writes " + (sale ? "sales positive" : "purchases negative");
        }
        m_Statement.Rows.push_back(std::move(row));
        return true;
    }

    std::string m_FileName;
    const std::optional<TCsvMapping>& m_Mapping;
    std::vector<TCsvRecord> m_Records;
    std::size_t m_At = 0;
    std::optional<TLayout> m_Layout;
    TStatement m_Statement;
    std::map<std::string, std::size_t> m_SecurityIndex;
    std::size_t m_DataAfterUntil = 0;
    bool m_DataAfter = false;
    std::string m_Error;
};

// A header-like record has at least three filled fields and none that reads as a number or a date,
// under either decimal mark or either date order. So "Date, Type, Amount" qualifies and "Date,
// Type, 100" does not.
bool LooksLikeHeader(const TCsvRecord& record)
{
    std::size_t named = 0;
    for (const std::string& field : record.Fields) {
        if (field.empty())
            continue;
        if (ParseCsvNumber(field, '.') || ParseCsvNumber(field, ',') ||
            ParseCsvDate(field, TDateOrder::MonthFirst) || ParseCsvDate(field, TDateOrder::DayFirst))
            return false;
        ++named;
    }
    return named >= 3;
}

} // namespace

TReadResult ReadCsv(std::string_view bytes, const std::string& fileName, const std::optional<TCsvMapping>& mapping)
{
    return TCsvReader(fileName, mapping).Read(bytes);
}

// Looks for a header of a built-in layout first of all and returns it with the layout's name.
// Failing that, the result is the best header-like line with an empty name, or nothing when no
// line looks like a header.
std::optional<TCsvHeader> FindCsvHeader(std::string_view bytes)
{
    const std::string text = StatementText(bytes);
    // The built-in layouts split by commas; a file of no header so split
    // may be split by semicolons or tabs: the separator that gives the
    // first header-like line the most columns is the file's.
    std::optional<TCsvHeader> firstLooking;
    // Comma comes first, as only it can match a built-in layout. A line "Date;Type;Amount;Price"
    // is a single field when split by commas and four when split by semicolons, so the semicolon
    // wins.
    for (const char separator : {',', ';', '\t'}) {
        const TCsvRecords split = SplitCsv(text, {}, separator);
        if (!split.Error.empty())
            continue;
        bool looked = false;  // the separator's first header-like line is seen
        for (const TCsvRecord& record : split.Records) {
            if (record.Blank())
                continue;
            if (separator == ',') {
                const THeaderIndex index = IndexHeader(record);
                for (const TCsvMapping& known : BuiltInCsvLayouts())
                    if (!known.Holdings && MatchLayout(known, record, index))
                        return TCsvHeader{known.Name, record.Line, record.Fields, separator};
            }
            if (!looked && LooksLikeHeader(record)) {
                looked = true;
                // Strictly more columns are needed to replace an earlier find, so on a tie the
                // earlier separator stays.
                if (!firstLooking || record.Fields.size() > firstLooking->Columns.size())
                    firstLooking = TCsvHeader{{}, record.Line, record.Fields, separator};
                // With commas the search goes on, because a built-in header may still come further
                // down; the other separators have nothing more to find.
                if (separator != ',')
                    break;
            }
        }
    }
    if (firstLooking) {
        // Trailing empty columns are no columns to map.
        while (!firstLooking->Columns.empty() && firstLooking->Columns.back().empty())
            firstLooking->Columns.pop_back();
    }
    return firstLooking;
}

TCsvMapping GuessCsvMapping(const TCsvHeader& header, std::string_view bytes)
{
    TCsvMapping guess;
    for (std::size_t f = 0; f < kMappedFieldCount; ++f) {
        const TCsvFieldInfo& info = kCsvFields[f];
        // Whole matches are tried over all the columns before partial ones. For a hint "amount"
        // and the columns "Net Amount" and "Amount", the second is taken although the first
        // contains the hint. Once a field has its column, later ones do not replace it.
        for (const bool exact : {true, false})
            for (const std::string& column : header.Columns)
                if (guess.Column(info.Field).empty()
                    && (exact ? CsvKey(column) == info.Hint : CsvKey(column).find(info.Hint) != std::string::npos))
                    guess.Column(info.Field) = {column};
    }
    guess.Separator = header.Separator;
    // Needs the amount column guessed above; without one no numbers are gathered to decide from.
    guess.DecimalMark = CsvColumnDecimalMark(header, guess.ColumnName(TCsvField::Amount), bytes);
    return guess;
}

// Decides the decimal mark from the filled fields of one column below the header. An empty or
// unknown column name leaves the list of numbers empty.
char CsvColumnDecimalMark(const TCsvHeader& header, const std::string& column, std::string_view bytes)
{
    std::optional<std::size_t> at;
    for (std::size_t c = 0; c < header.Columns.size(); ++c)
        if (!column.empty() && CsvKey(header.Columns[c]) == CsvKey(column))
            at = c;
    std::vector<std::string> numbers;
    if (at)
        for (const TCsvRecord& record : SplitCsv(StatementText(bytes), {}, header.Separator).Records)
            if (record.Line > header.Line && *at < record.Fields.size() && !record.Fields[*at].empty())
                numbers.push_back(record.Fields[*at]);
    return DecideDecimalMark(numbers);
}

namespace {

// The header's key: its columns as they compare, hashed.
std::string HeaderKey(const TCsvHeader& header)
{
    // Mixes in each byte with an xor and a multiplication that wraps at 64 bits. The comma after
    // each column keeps "ab", "c" apart from "a", "bc". Mappings are stored under this key, so a
    // change to the calculation would leave the stored ones unfound.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& column : header.Columns) {
        for (const char c : CsvKey(column) + ",") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    }
    char text[17];
    // Fills the sixteen hex digits from the right, lowest four bits first, so leading zeros are
    // kept and the key has a fixed length.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[i] = "0123456789abcdef"[hash & 15];
    text[16] = '\0';
    return text;
}

} // namespace

// Puts the mapping together from the entries "key 1", "key 2" and so on, up to the first empty
// one. `read` must therefore return an empty string for an entry that does not exist, or the loop
// would not end. A stored text that no longer reads as a mapping gives nothing.
std::optional<TCsvMapping> RecallCsvMapping(const TCsvHeader& header,
                                            const std::function<std::string(const std::string&)>& read)
{
    const std::string key = HeaderKey(header);
    std::string text;
    for (int line = 1;; ++line) {
        const std::string value = read(key + " " + std::to_string(line));
        if (value.empty())
            break;
        text += value + "\n";
    }
    if (text.empty())
        return std::nullopt;
    TCsvMappingResult mapping = ReadCsvMapping(text, {});
    return mapping.Ok() ? mapping.Mapping : std::nullopt;
}

// Stores the mapping's text one line to an entry, numbered from 1, as RecallCsvMapping reads it. A
// mapping with a problem is not written, which leaves an earlier one in place. Three lines written
// over five fill entries 1 to 3 and empty the fourth; the fifth stays but is not reached.
void RememberCsvMapping(const TCsvHeader& header, const TCsvMapping& mapping,
                        const std::function<void(const std::string&, const std::string&)>& write)
{
    if (!CsvMappingProblem(mapping).empty())
        return;
    const std::string key = HeaderKey(header);
    const std::string text = WriteCsvMapping(mapping);
    int line = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string value = text.substr(at, end - at);
        at = end + 1;
        // An empty value would end the reading early, so blank lines are left out along with
        // comments. The number rises only for a line that is written, which leaves no gap.
        if (!value.empty() && value.front() != '#')
            write(key + " " + std::to_string(++line), value);
    }
    // An empty line ends a mapping that was longer before.
    write(key + " " + std::to_string(line + 1), {});
}

} // namespace sharetide::import
