/*
 * Reads a CSV statement record by record under a current layout, which a header row sets and a
 * later header row may replace. A header is matched against the mapping if there is one, else
 * against the built-in layouts in order; the layout then tells where each field is and which words
 * name an action. Dated records become transaction rows, holdings records become positions, and
 * undated ones are either ignored with a reason or end the read with an error. The header search
 * used for offering a mapping shares the same matching, so both agree on what a known layout is.
 */
#include "csv.h"

#include "csvtext.h"

#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace sharetide::import {

namespace {

// The values index the Names, Column and Header arrays, so their order must match the name lists
// in BuiltInLayouts, and kFieldCount must grow with them.
enum class TField { Date, Action, Symbol, Name, Shares, Price, Amount, NetAmount, Value };
constexpr std::size_t kFieldCount = 9;

using TNames = std::vector<const char*>;

struct TKnownLayout {
    const char* Name;
    // These are looked up as they stand in an index keyed by CsvKey, so they must be written in
    // the form CsvKey returns. Where several are given, the earlier one wins.
    std::array<TNames, kFieldCount> Names;  // by TField; the header words each may go by
    std::vector<TField> Required;
    std::vector<std::pair<const char*, TCsvAction>> Actions;
    bool LeadingWords = false;  // actions are sentences that start with the word
    bool Holdings = false;      // a section of positions, not of transactions
};

// The order matters, because the first layout whose required columns are all present is taken.
// Action words may be written as the export shows them, since MatchKnown passes them through
// CsvKey.
const std::vector<TKnownLayout>& BuiltInLayouts()
{
    using A = TCsvAction;
    static const std::vector<TKnownLayout> layouts = {
        // Holdings come before the transactions in the fund company's export.
        {"fund company holdings",
         {TNames{}, {}, {"symbol"}, {"investment name"}, {"shares"}, {"share price"}, {}, {},
          {"total value"}},
         {TField::Symbol, TField::Shares, TField::Value},
         {},
         false,
         true},
        {"fund company",
         {TNames{"trade date"}, {"transaction type"}, {"symbol"}, {"investment name"}, {"shares"},
          {"share price", "price"}, {"principal amount", "principal"}, {"net amount", "amount"},
          {}},
         {TField::Date, TField::Action, TField::Shares, TField::Price, TField::Amount},
         {{"Buy", A::Buy},
          {"Buy (exchange)", A::Buy},
          {"Sell", A::Sell},
          {"Sell (exchange)", A::Sell},
          {"Dividend", A::Dividend},
          {"Reinvestment", A::Reinvestment},
          {"Capital gain (LT)", A::LongTermCG},
          {"Capital gain (ST)", A::ShortTermCG},
          {"Reinvestment (LT gain)", A::Reinvestment},
          {"Reinvestment (ST gain)", A::Reinvestment}},
         false,
         false},
        {"brokerage, by run date",
         {TNames{"run date"}, {"action"}, {"symbol"}, {"security description", "description"},
          {"quantity"}, {"price ($)"}, {"amount ($)"}, {}, {}},
         {TField::Date, TField::Action, TField::Symbol, TField::Shares, TField::Price,
          TField::Amount},
         {{"YOU BOUGHT", A::Buy},
          {"YOU SOLD", A::Sell},
          {"DIVIDEND RECEIVED", A::Dividend},
          {"REINVESTMENT", A::Reinvestment},
          {"LONG-TERM CAP GAIN", A::LongTermCG},
          {"SHORT-TERM CAP GAIN", A::ShortTermCG}},
         true,
         false},
        {"brokerage, newest first",
         {TNames{"date"}, {"action"}, {"symbol"}, {"description"}, {"quantity"}, {"price"},
          {"amount"}, {}, {}},
         {TField::Date, TField::Action, TField::Symbol, TField::Shares, TField::Price,
          TField::Amount},
         {{"Buy", A::Buy},
          {"Sell", A::Sell},
          {"Reinvest Dividend", A::Dividend},
          {"Reinvest Shares", A::Reinvestment},
          {"Cash Dividend", A::Dividend},
          {"Qualified Dividend", A::Dividend},
          {"Long Term Cap Gain", A::LongTermCG},
          {"Short Term Cap Gain", A::ShortTermCG},
          {"Long Term Cap Gain Reinvest", A::LongTermCG},
          {"Short Term Cap Gain Reinvest", A::ShortTermCG}},
         false,
         false},
    };
    return layouts;
}

constexpr const char* kMappedLayout = "mapping file";

// What each action word makes of its row, in the order of TCsvAction.
struct TActionRow {
    TRowKind Kind;
    TPairRole Pair;
    // Set for the actions where one row carries a reinvested distribution by itself; those have no
    // pair role.
    bool Reinvested;
};
// Indexed directly by the action's value in TakeRow, so a new action needs its row at the same
// position.
constexpr TActionRow kActionRows[] = {
    {TRowKind::Buy, TPairRole::None, false},
    {TRowKind::Sell, TPairRole::None, false},
    {TRowKind::Dividend, TPairRole::Distribution, false},
    {TRowKind::ShortTermCG, TPairRole::Distribution, false},
    {TRowKind::LongTermCG, TPairRole::Distribution, false},
    {TRowKind::Buy, TPairRole::Purchase, false},  // a reinvestment's purchase
    {TRowKind::Dividend, TPairRole::None, true},
    {TRowKind::ShortTermCG, TPairRole::None, true},
    {TRowKind::LongTermCG, TPairRole::None, true},
};
// This catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kActionRows) == static_cast<std::size_t>(TCsvAction::ReinvestedLongTermCG) + 1);

// A layout as found in one header row: where each field is.
struct TLayout {
    std::string Name;
    std::array<int, kFieldCount> Column{};  // -1 when the export has no such column
    std::array<std::string, kFieldCount> Header;  // the column's name as written
    std::vector<TCsvActionWord> Words;  // each word as its key, to compare with the action's
    bool LeadingWords = false;
    bool Holdings = false;
    // Known layouts keep these two defaults; MatchMapping is what changes them.
    TDateOrder Order = TDateOrder::MonthFirst;
    char DecimalMark = '.';

    int At(TField f) const { return Column[static_cast<std::size_t>(f)]; }
};

using THeaderIndex = std::unordered_map<std::string, int>;

// Maps each header's key to its column. emplace leaves an existing entry alone, so of two columns
// with the same name the first is used.
THeaderIndex IndexHeader(const TCsvRecord& record)
{
    THeaderIndex index;
    for (std::size_t i = 0; i < record.Fields.size(); ++i)
        index.emplace(CsvKey(record.Fields[i]), static_cast<int>(i));
    return index;
}

// Finds a column for each field, then gives up if a required one is absent. Optional fields that
// are not found stay at -1 and later read as empty text.
std::optional<TLayout> MatchKnown(const TKnownLayout& known, const TCsvRecord& record,
                                 const THeaderIndex& index)
{
    TLayout layout;
    layout.Name = known.Name;
    layout.Column.fill(-1);
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        for (const char* name : known.Names[f]) {
            const auto it = index.find(name);
            if (it != index.end()) {
                layout.Column[f] = it->second;
                layout.Header[f] = record.Fields[static_cast<std::size_t>(it->second)];
                break;
            }
        }
    }
    const auto amount = static_cast<std::size_t>(TField::Amount);
    const auto net = static_cast<std::size_t>(TField::NetAmount);
    // An export with a net amount but no principal column uses the net one as its amount. With
    // amount at -1 and net at 7, amount becomes 7 and net -1; without the swap the required amount
    // would be missing and the layout rejected. The header text moves along so that error messages
    // name the right column.
    if (layout.Column[amount] < 0 && layout.Column[net] >= 0) {
        std::swap(layout.Column[amount], layout.Column[net]);
        std::swap(layout.Header[amount], layout.Header[net]);
    }
    for (const TField f : known.Required)
        if (layout.At(f) < 0)
            return std::nullopt;
    for (const auto& [word, action] : known.Actions)
        layout.Words.push_back({action, CsvKey(word)});
    layout.LeadingWords = known.LeadingWords;
    layout.Holdings = known.Holdings;
    return layout;
}

// Unlike a known layout, a mapping has no optional columns among those it names: one that is not
// in the record means the record is not the header. Fields the mapping leaves empty, and the name
// and net amount it cannot give, stay at -1.
std::optional<TLayout> MatchMapping(const TCsvMapping& mapping, const TCsvRecord& record,
                                    const THeaderIndex& index, char decimalMark)
{
    TLayout layout;
    layout.Name = kMappedLayout;
    layout.Column.fill(-1);
    const std::pair<TField, const std::string*> columns[] = {
        {TField::Date, &mapping.Date},     {TField::Action, &mapping.Action},
        {TField::Symbol, &mapping.Symbol}, {TField::Amount, &mapping.Amount},
        {TField::Price, &mapping.Price},   {TField::Shares, &mapping.Shares},
    };
    for (const auto& [field, name] : columns) {
        if (name->empty())
            continue;
        const auto it = index.find(CsvKey(*name));
        if (it == index.end())
            return std::nullopt;
        layout.Column[static_cast<std::size_t>(field)] = it->second;
        layout.Header[static_cast<std::size_t>(field)] =
            record.Fields[static_cast<std::size_t>(it->second)];
    }
    for (const TCsvActionWord& word : mapping.Words)
        layout.Words.push_back({word.Action, CsvKey(word.Word)});
    // A mapped word also matches an action that goes on after it, so "Buy" takes "Buy 10 shares".
    layout.LeadingWords = true;
    layout.Order = mapping.DateOrder;
    layout.DecimalMark = decimalMark;
    return layout;
}

// The longest matching word wins, whatever the order of the list: with the words "Dividend" and
// "Dividend Reinvested", the action "Dividend Reinvested Fund" gets the second. Nothing is
// returned when no word fits.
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
        // The space after the word keeps "Buy" from matching "Buyback". The size test comes first
        // so that the character at w.size() exists.
        const bool leading = layout.LeadingWords && key.size() > w.size() &&
                             key.compare(0, w.size(), w) == 0 && key[w.size()] == ' ';
        if ((whole || leading) && w.size() > bestLength) {
            best = word.Action;
            bestLength = w.size();
        }
    }
    return best;
}

// The added spaces let one search find the word at the start, middle or end of a field, while
// "Subtotal" does not count.
bool HasTotalWord(const TCsvRecord& record)
{
    for (const std::string& field : record.Fields) {
        const std::string key = " " + CsvKey(field) + " ";
        if (key.find(" total ") != std::string::npos || key.find(" totals ") != std::string::npos)
            return true;
    }
    return false;
}

// Serves one read: Read moves the statement out and leaves the state used up. It keeps a reference
// to the mapping, which must outlive it.
class TCsvReader {
public:
    TCsvReader(const std::string& fileName, const std::optional<TCsvMapping>& mapping,
               char decimalMark)
        : m_FileName(fileName), m_Mapping(mapping), m_DecimalMark(decimalMark)
    {
    }

    TReadResult Read(std::string_view bytes)
    {
        TCsvRecords split = SplitCsv(StatementText(bytes), m_FileName);
        if (!split.Error.empty())
            return Fail(split.Error);
        m_Records = std::move(split.Records);
        m_Statement.Format = "CSV";
        for (m_At = 0; m_At < m_Records.size(); ++m_At) {
            const TCsvRecord& record = m_Records[m_At];
            if (record.Blank())
                continue;
            // A record with a date under the current layout is a transaction and is not tried as a
            // header. Before the first header, and within holdings, there is no date to find, so
            // each filled record is tried.
            const std::optional<int> day = DateOf(record);
            if (!day && TakeHeader(record))
                continue;
            if (!m_Layout) {
                AddIgnored(record, "a line before the header row");
                continue;
            }
            if (m_Layout->Holdings) {
                TakePosition(record);
                continue;
            }
            // One refused row fails the whole read, and the rows gathered so far are not returned.
            if (!TakeRow(record, day))
                return Fail(m_Error);
        }
        // Only a transaction header sets the layout name, so a file with holdings alone ends here
        // too, while one with a transaction header and no rows succeeds.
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
            for (const std::string* name : {&m_Mapping->Date, &m_Mapping->Action,
                                            &m_Mapping->Symbol, &m_Mapping->Amount,
                                            &m_Mapping->Price, &m_Mapping->Shares})
                if (!name->empty())
                    names += (names.empty() ? "" : ", ") + Quoted(*name);
            return m_FileName + ": no header row holds the mapping's columns " + names;
        }
        std::string message = m_FileName + ": no header row of a known CSV layout (";
        bool first = true;
        for (const TKnownLayout& known : BuiltInLayouts()) {
            // Holdings are left out of the list because their header alone does not make a
            // readable statement.
            if (known.Holdings)
                continue;
            message += (first ? "" : ", ") + std::string(known.Name);
            first = false;
        }
        message += "); a mapping file describes any other";
        return message;
    }

    // The mapping's layout when there is a mapping, else the first known one.
    std::optional<TLayout> MatchHeader(const TCsvRecord& record) const
    {
        // This changes no state, which lets DataFollows test later records for a header without
        // switching the layout. When a mapping is given, the known layouts are not tried at all.
        const THeaderIndex index = IndexHeader(record);
        if (m_Mapping)
            return MatchMapping(*m_Mapping, record, index, m_DecimalMark);
        for (const TKnownLayout& known : BuiltInLayouts())
            if (std::optional<TLayout> layout = MatchKnown(known, record, index))
                return layout;
        return std::nullopt;
    }

    bool TakeHeader(const TCsvRecord& record)
    {
        std::optional<TLayout> layout = MatchHeader(record);
        if (!layout)
            return false;
        // The order must be settled before the layout becomes current, as DateOf passes it on to
        // the date parser for the rows that follow.
        if (layout->Order == TDateOrder::Detect)
            layout->Order = DetectOrder(*layout);
        // A holdings section leaves the name of the transaction layout as it was.
        if (!layout->Holdings)
            m_Statement.Layout = layout->Name;
        m_Layout = std::move(layout);
        // Drops the look-ahead answer, which was worked out with the previous layout's columns.
        m_DataAfterUntil = 0;
        return true;
    }

    // Day first when any date of the section starts with a number above 12.
    TDateOrder DetectOrder(const TLayout& layout) const
    {
        // m_At is still the header's own index here, so the scan starts at the row after it. The
        // first telling date decides: leading numbers 3 and 4 say nothing, 25 and 4 mean day
        // first, 4 and 25 month first. With no telling date, month first is used.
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
        // Gives missing fields something that outlives the call, as the result is a reference. An
        // absent column and a record too short to reach it both read as empty.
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
        // Without this test the other Field overload would dereference an empty m_Layout.
        if (!m_Layout || m_Layout->Holdings)
            return std::nullopt;
        return ParseCsvDate(Field(record, TField::Date), m_Layout->Order);
    }

    // Whether a transaction follows before the next header; lines between
    // two answers all give the same one.
    bool DataFollows()
    {
        // The scan's result is kept up to the record where it stopped. If records 10, 11 and 12
        // have no date and 14 has one, the scan from 10 stops at 14, and 11 and 12 reuse its
        // answer instead of scanning again.
        if (m_At < m_DataAfterUntil)
            return m_DataAfter;
        std::size_t j = m_At + 1;
        m_DataAfter = false;
        for (; j < m_Records.size(); ++j) {
            const TCsvRecord& next = m_Records[j];
            if (next.Blank())
                continue;
            // The date is tested before the header, in the same order as in Read, so that both
            // take a record for the same thing.
            if (DateOf(next)) {
                m_DataAfter = true;
                break;
            }
            if (MatchHeader(next))
                break;
        }
        // When neither a date nor a header is found, this is the record count, and the answer
        // holds to the end of the file.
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
        // The name stands in for a missing symbol only when the caller allows it. With neither,
        // the empty key is returned and no security is added.
        const std::string& key = symbol.empty() && byName ? name : symbol;
        if (key.empty())
            return key;
        // The index offered is the one the new entry will get from push_back. If the key is
        // already there, emplace changes nothing and returns the earlier entry.
        const auto [it, added] = m_SecurityIndex.emplace(key, m_Statement.Securities.size());
        if (added)
            m_Statement.Securities.push_back({key, symbol, {}, name});
        else if (m_Statement.Securities[it->second].Name.empty())
            m_Statement.Securities[it->second].Name = name;
        return key;
    }

    // Read calls this only under a holdings layout, which a mapping cannot produce, so the numbers
    // are read with '.' whatever the user's decimal mark.
    void TakePosition(const TCsvRecord& record)
    {
        // A holdings line that gives no shares (a total) is no position.
        const auto shares = ParseCsvNumber(Field(record, TField::Shares), '.');
        if (!shares || (Field(record, TField::Symbol).empty() && Field(record, TField::Name).empty()))
            return;
        m_Statement.Positions.push_back({SecurityOf(record, true), *shares, 0});
    }

    // Always returns false, so a caller can record the error and stop in one return statement. The
    // column is named as the file writes it.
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
        // Clearing first means that a true result with no value can only mean an empty field, even
        // if the caller passes in a variable that already holds a number, as TakeRow does for the
        // net amount.
        value.reset();
        const std::string& text = Field(record, f);
        if (text.empty())
            return true;
        value = ParseCsvNumber(text, m_Layout->DecimalMark);
        if (!value)
            return Refuse(record, f, Quoted(text) + " is not a number");
        return true;
    }

    bool TakeRow(const TCsvRecord& record, std::optional<int> day)
    {
        // An undated record is excused if it has a total word or if no transaction follows it in
        // the section. Between transactions it is refused, since skipping it could drop a
        // transaction unnoticed.
        if (!day) {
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
        const std::optional<TCsvAction> action = MatchAction(*m_Layout, row.Action);
        // Only a recognised action may fall back on the name, so that the description of some
        // other row does not become a security.
        row.Security = SecurityOf(record, action.has_value());

        std::optional<double> amount;
        std::optional<double> price;
        std::optional<double> shares;
        if (!action) {
            // Numbers are shown when they read; a row of another kind may hold anything.
            amount = ParseCsvNumber(Field(record, TField::Amount), m_Layout->DecimalMark);
            row.Kind = TRowKind::NotImportable;
            row.Reason = row.Action.empty()
                             ? std::string("the row names no action")
                             : Quoted(row.Action) + " is not a purchase, sale or distribution";
            // An amount that cannot be read is shown as 0 here and does not stop the read, unlike
            // in the rows below.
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
            // Reached when the amount is empty or zero and the net column holds text: an amount of
            // 0.00 with a net of 12.34 gives 12.34. The earlier value is overwritten, and a net
            // amount that is not a number refuses the row.
            if (!Number(record, TField::NetAmount, amount))
                return false;
        }
        if (!amount)
            return Refuse(record, TField::Amount, "the row gives no amount");
        // Signs are dropped because the row's kind already tells the direction: a purchase written
        // as -500.00 is stored as 500.
        row.Amount = std::fabs(*amount);
        row.Price = price ? std::fabs(*price) : 0;
        // Missing and zero shares are treated alike, and BrokerShares keeps its default.
        if (shares && *shares != 0)
            row.BrokerShares = std::fabs(*shares);
        const TActionRow& of = kActionRows[static_cast<std::size_t>(*action)];
        row.Kind = of.Kind;
        row.Pair = of.Pair;
        row.Reinvested = of.Reinvested;
        m_Statement.Rows.push_back(std::move(row));
        return true;
    }

    std::string m_FileName;
    const std::optional<TCsvMapping>& m_Mapping;
    char m_DecimalMark;
    std::vector<TCsvRecord> m_Records;
    // Kept as a member so that DetectOrder and DataFollows can look ahead from the current record;
    // neither may move it.
    std::size_t m_At = 0;
    // Empty until the first header is taken.
    std::optional<TLayout> m_Layout;
    TStatement m_Statement;
    // From a symbol or name to its place in m_Statement.Securities.
    std::map<std::string, std::size_t> m_SecurityIndex;
    std::size_t m_DataAfterUntil = 0;
    bool m_DataAfter = false;
    std::string m_Error;
};

// Numbers are tried with both decimal marks and dates in both orders, as nothing is known of the
// file yet. Empty fields neither count nor disqualify: "Date,Type,,Total" has three names and
// passes, while "Buy,ABC,10" fails on its number.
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

TReadResult ReadCsv(std::string_view bytes, const std::string& fileName,
                    const std::optional<TCsvMapping>& mapping, char decimalMark)
{
    return TCsvReader(fileName, mapping, decimalMark).Read(bytes);
}

std::optional<TCsvHeader> FindCsvHeader(std::string_view bytes)
{
    const TCsvRecords split = SplitCsv(StatementText(bytes), {});
    if (!split.Error.empty())
        return std::nullopt;
    // A likely line is only remembered while the scan goes on, since a known layout further down
    // takes precedence over it.
    std::optional<TCsvHeader> firstLooking;
    for (const TCsvRecord& record : split.Records) {
        if (record.Blank())
            continue;
        const THeaderIndex index = IndexHeader(record);
        for (const TKnownLayout& known : BuiltInLayouts())
            if (!known.Holdings && MatchKnown(known, record, index))
                return TCsvHeader{known.Name, record.Line, record.Fields};
        if (!firstLooking && LooksLikeHeader(record))
            firstLooking = TCsvHeader{{}, record.Line, record.Fields};
    }
    // Only the end is trimmed; an empty column between named ones stays, so the others keep their
    // positions.
    if (firstLooking) {
        // Trailing empty columns are no columns to map.
        while (!firstLooking->Columns.empty() && firstLooking->Columns.back().empty())
            firstLooking->Columns.pop_back();
    }
    return firstLooking;
}

} // namespace sharetide::import
