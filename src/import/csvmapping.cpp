/*
 * Holds four fixed CSV layouts as mapping values and translates user mappings to and from "key:
 * value" text. ReadCsvMapping goes through the text line by line, looks each key up in the tables
 * of fields and actions, and hands over a mapping only after CsvMappingProblem finds nothing
 * missing. WriteCsvMapping walks the same tables in the other direction, so a key spelled in a
 * table serves both. The only state that outlives a call is the list of layouts, which is built
 * once and then only read.
 */
#include "csvmapping.h"

#include "csvtext.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace sharetide::import {

namespace {

// Used in both directions: the reader looks up an order by its text, the writer a text by its
// order. The reader compares these texts with what CsvKey returns, so they have to be spelled in
// that form.
constexpr std::array<std::pair<TDateOrder, const char*>, 3> kDateOrderTexts = {{
    {TDateOrder::MonthFirst, "month first"},
    {TDateOrder::DayFirst, "day first"},
    {TDateOrder::Detect, "detect"},
}};

// The words of the built-in layouts: what each broker's export writes in
// its action column. Rows a fund holds no counterpart of are named, so that
// they are refused by name rather than as unknown.
std::vector<TCsvActionWord> Words(TCsvAction action, std::initializer_list<const char*> words)
{
    // Tags each text with the same action and keeps the order given. Join then strings such lists
    // together into one layout's Words.
    std::vector<TCsvActionWord> out;
    for (const char* word : words)
        out.push_back({action, word});
    return out;
}

std::vector<TCsvActionWord> Join(std::initializer_list<std::vector<TCsvActionWord>> lists)
{
    std::vector<TCsvActionWord> out;
    for (const auto& list : lists)
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

// Positions rather than transactions, so it has no date, action or words. Symbol and Shares also
// appear in FundCompany; what sets this header apart is the required Total Value, which
// FundCompany does not name. Account, name and price are read when present but are not required.
TCsvMapping FundCompanyHoldings()
{
    TCsvMapping m;
    m.Name = "fund company holdings";
    m.Column(TCsvField::Account) = {"Account Number"};
    m.Column(TCsvField::Symbol) = {"Symbol"};
    m.Column(TCsvField::Name) = {"Investment Name"};
    m.Column(TCsvField::Shares) = {"Shares"};
    m.Column(TCsvField::Price) = {"Share Price"};
    m.Column(TCsvField::Value) = {"Total Value"};
    m.Required = {TCsvField::Symbol, TCsvField::Shares, TCsvField::Value};
    m.DecimalMark = '.';
    m.LeadingWords = false;
    m.Holdings = true;
    return m;
}

TCsvMapping FundCompany()
{
    using A = TCsvAction;
    TCsvMapping m;
    m.Name = "fund company";
    m.Column(TCsvField::Account) = {"Account Number"};
    m.Column(TCsvField::Date) = {"Trade Date"};
    m.Column(TCsvField::Action) = {"Transaction Type"};
    m.Column(TCsvField::Symbol) = {"Symbol"};
    m.Column(TCsvField::Name) = {"Investment Name"};
    m.Column(TCsvField::Shares) = {"Shares"};
    // Alternatives go in order of preference, because the first one found in the header is taken:
    // with both present, "Share Price" wins over "Price".
    m.Column(TCsvField::Price) = {"Share Price", "Price"};
    m.Column(TCsvField::Amount) = {"Principal Amount", "Principal"};
    m.Column(TCsvField::NetAmount) = {"Net Amount", "Amount"};
    m.Required = {TCsvField::Date, TCsvField::Action, TCsvField::Shares, TCsvField::Price, TCsvField::Amount};
    m.DecimalMark = '.';
    // The actions here are not sentences, so variants such as "Reinvestment (LT gain)" are listed
    // in full beside the plain "Reinvestment". CashSigned keeps its default of false.
    m.LeadingWords = false;
    m.Words = Join({
        Words(A::Buy, {"Buy", "Buy (exchange)", "Exchange In", "Contribution", "Contribution AIP",
                       "Contribution EBT"}),
        Words(A::Sell, {"Sell", "Sell (exchange)", "Exchange Out"}),
        Words(A::Dividend, {"Dividend"}),
        Words(A::Reinvestment, {"Reinvestment", "Reinvestment (LT gain)", "Reinvestment (ST gain)"}),
        Words(A::LongTermCG, {"Capital gain (LT)"}),
        Words(A::ShortTermCG, {"Capital gain (ST)"}),
        Words(A::NotImportable, {"Transfer", "Sweep", "Funds Received"}),
    });
    return m;
}

TCsvMapping BrokerageByRunDate()
{
    using A = TCsvAction;
    TCsvMapping m;
    m.Name = "brokerage, by run date";
    m.Column(TCsvField::Account) = {"Account Number", "Account"};
    m.Column(TCsvField::Date) = {"Run Date"};
    m.Column(TCsvField::Action) = {"Action"};
    m.Column(TCsvField::Symbol) = {"Symbol"};
    m.Column(TCsvField::Name) = {"Security Description", "Description"};
    m.Column(TCsvField::Shares) = {"Quantity"};
    m.Column(TCsvField::Price) = {"Price ($)"};
    m.Column(TCsvField::Amount) = {"Amount ($)"};
    m.Required = {TCsvField::Date,   TCsvField::Action, TCsvField::Symbol,
                  TCsvField::Shares, TCsvField::Price,  TCsvField::Amount};
    m.DecimalMark = '.';
    // The amounts carry the cash's direction: a purchase is negative, a sale or distribution
    // positive.
    m.CashSigned = true;
    // The action cell goes on after the word, naming the security for instance, so a word here is
    // only the start of the cell. A new word must therefore not be the beginning of another
    // action's word.
    m.LeadingWords = true;
    m.Words = Join({
        Words(A::Buy, {"YOU BOUGHT"}),
        Words(A::Sell, {"YOU SOLD"}),
        Words(A::Dividend, {"DIVIDEND RECEIVED"}),
        Words(A::Reinvestment, {"REINVESTMENT"}),
        Words(A::LongTermCG, {"LONG-TERM CAP GAIN"}),
        Words(A::ShortTermCG, {"SHORT-TERM CAP GAIN"}),
        Words(A::NotImportable, {"IN-KIND TRANSFER", "JOURNALED", "TRANSFERRED", "DIRECT DEPOSIT", "DIRECT DEBIT",
                                 "CHECK PAID", "MERGER", "FOREIGN TAX", "FEE CHARGED", "INTEREST EARNED"}),
    });
    return m;
}

TCsvMapping BrokerageNewestFirst()
{
    using A = TCsvAction;
    TCsvMapping m;
    m.Name = "brokerage, newest first";
    m.Column(TCsvField::Date) = {"Date"};
    m.Column(TCsvField::Action) = {"Action"};
    m.Column(TCsvField::Symbol) = {"Symbol"};
    m.Column(TCsvField::Name) = {"Description"};
    m.Column(TCsvField::Shares) = {"Quantity"};
    m.Column(TCsvField::Price) = {"Price"};
    m.Column(TCsvField::Amount) = {"Amount"};
    m.Required = {TCsvField::Date,   TCsvField::Action, TCsvField::Symbol,
                  TCsvField::Shares, TCsvField::Price,  TCsvField::Amount};
    m.DecimalMark = '.';
    m.CashSigned = true;
    // Several words begin with another one: "Buy to Open" is not importable but starts with "Buy".
    // Turning this on would let the shorter word claim such rows.
    m.LeadingWords = false;
    m.Words = Join({
        Words(A::Buy, {"Buy"}),
        Words(A::Sell, {"Sell"}),
        Words(A::Reinvestment, {"Reinvest Shares"}),
        Words(A::Dividend, {"Reinvest Dividend", "Cash Dividend", "Qualified Dividend", "Non-Qualified Div",
                            "Qual Div Reinvest", "Pr Yr Div Reinvest", "Pr Yr Cash Div", "Special Qual Div"}),
        Words(A::LongTermCG, {"Long Term Cap Gain", "Long Term Cap Gain Reinvest"}),
        Words(A::ShortTermCG, {"Short Term Cap Gain", "Short Term Cap Gain Reinvest"}),
        Words(A::NotImportable, {"Journal", "Journaled Shares", "Security Transfer", "Stock Split", "Cash In Lieu",
                                 "Special Dividend", "Bank Interest", "Margin Interest", "MoneyLink Deposit",
                                 "MoneyLink Transfer", "Foreign Tax Paid", "ADR Mgmt Fee", "Buy to Open",
                                 "Buy to Close", "Sell to Open", "Sell to Close"}),
    });
    return m;
}

// The match is exact, so the caller passes a key already put through CsvKey. Null means the key is
// no column's; ReadCsvMapping then tries the options and the action words.
const TCsvFieldInfo* FieldByKey(std::string_view key)
{
    for (const TCsvFieldInfo& f : kCsvFields)
        if (key == f.Key)
            return &f;
    return nullptr;
}

} // namespace

const TCsvActionInfo& CsvActionInfo(TCsvAction action)
{
    // The enum value is the index, so kCsvActions must stay in the order of TCsvAction; an entry
    // out of place would give another action's key and kind.
    return kCsvActions[static_cast<std::size_t>(action)];
}

std::string TCsvMapping::ColumnName(TCsvField field) const
{
    const std::vector<std::string>& names = Column(field);
    return names.empty() ? std::string() : names.front();
}

// The list is built on the first call and lives until the program ends, so callers may keep
// references to its elements.
const std::vector<TCsvMapping>& BuiltInCsvLayouts()
{
    // Holdings come before the transactions in the fund company's export.
    static const std::vector<TCsvMapping> layouts = {FundCompanyHoldings(), FundCompany(), BrokerageByRunDate(),
                                                     BrokerageNewestFirst()};
    return layouts;
}

std::string CsvActionKey(TCsvAction action)
{
    return CsvActionInfo(action).Key;
}

// Reports only the first gap, in the order date, action, amount, words. A mapping of just date and
// price passes as a price history, but adding a single "buy" word to it makes it a transaction
// mapping, and the answer becomes that no column is given for "action".
std::string CsvMappingProblem(const TCsvMapping& mapping)
{
    // A date and a price alone read a price history.
    if (mapping.Column(TCsvField::Action).empty() && mapping.Column(TCsvField::Amount).empty()
        && !mapping.Column(TCsvField::Date).empty() && !mapping.Column(TCsvField::Price).empty() && mapping.Words.empty())
        return {};
    for (const TCsvField field : {TCsvField::Date, TCsvField::Action, TCsvField::Amount})
        if (mapping.Column(field).empty())
            return std::string("no column is given for ") + Quoted(kCsvFields[static_cast<std::size_t>(field)].Key);
    if (mapping.Words.empty())
        return "no action word is given (buy, sell, dividend, ...)";
    return {};
}

TCsvMappingResult ReadCsvMapping(std::string_view text, const std::string& fileName)
{
    TCsvMappingResult result;
    TCsvMapping mapping;
    // Lines are counted from 1, so 0 in these means the key has not been given yet.
    std::array<std::size_t, kCsvFieldCount> columnLine{};
    std::size_t orderLine = 0, markLine = 0, separatorLine = 0;
    // Each word as it compares, with its line: a mapping may hold thousands.
    std::unordered_map<std::string, std::size_t> wordLine;
    // Mapping is still unset whenever this runs, so a result returned through it has Ok() false.
    const auto fail = [&](std::size_t line, const std::string& message) {
        result.Error = fileName + ", line " + std::to_string(line) + ": " + message;
        return result;
    };
    const auto twice = [&](std::size_t line, const std::string& key, std::size_t& first) {
        if (first != 0)
            return Quoted(key) + " is given twice (also on line " + std::to_string(first) + ")";
        first = line;
        return std::string();
    };

    std::size_t lineNumber = 0;
    text = WithoutByteOrderMark(text);
    std::size_t start = 0;
    // With <= the text after a final newline counts as one more, blank line, and an empty text as
    // a single blank one. The loop ends because the last line sets start to size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Files with CRLF line ends leave a '\r' here, which must not become part of a column name
        // or word.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Serves only to test for blank and comment lines. A '#' further along belongs to the
        // value: "buy: FUND #2" keeps it.
        const std::string whole = CsvKey(line);
        if (whole.empty() || whole.front() == '#')
            continue;
        // The first colon divides the line, so a value may hold colons itself but a key may not.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail(lineNumber, "a line reads \"key: value\"; this one has no ':'");
        const std::string key = CsvKey(line.substr(0, colon));
        // The value keeps its case: header names and action words are shown as written.
        const std::string value(TrimBlanks(line.substr(colon + 1)));
        if (value.empty())
            return fail(lineNumber, Quoted(key) + " is given no value");

        // Any of the ten fields is accepted, including those beyond the six a user maps in the
        // preview. A field gets exactly one name here, unlike the built-in layouts with their
        // alternatives.
        if (const TCsvFieldInfo* field = FieldByKey(key)) {
            if (const std::string again = twice(lineNumber, key, columnLine[static_cast<std::size_t>(field->Field)]);
                !again.empty())
                return fail(lineNumber, again);
            mapping.Column(field->Field) = {value};
            continue;
        }
        if (key == "date order") {
            if (const std::string again = twice(lineNumber, key, orderLine); !again.empty())
                return fail(lineNumber, again);
            const auto order = std::find_if(kDateOrderTexts.begin(), kDateOrderTexts.end(),
                                            [&](const auto& o) { return CsvKey(value) == o.second; });
            if (order == kDateOrderTexts.end())
                return fail(lineNumber, "the date order is \"month first\", \"day first\" or "
                                        "\"detect\", not " + Quoted(value));
            mapping.DateOrder = order->first;
            continue;
        }
        if (key == "decimal mark") {
            if (const std::string again = twice(lineNumber, key, markLine); !again.empty())
                return fail(lineNumber, again);
            if (value != "." && value != ",")
                return fail(lineNumber, "the decimal mark is \".\" or \",\", not " + Quoted(value));
            mapping.DecimalMark = value[0];
            continue;
        }
        if (key == "separator") {
            if (const std::string again = twice(lineNumber, key, separatorLine); !again.empty())
                return fail(lineNumber, again);
            // A literal tab would be trimmed away as a blank, so it is written as the word "tab".
            // The size counts bytes: ";" passes, while ";;" or a character outside ASCII is
            // refused. The double quote is refused because it encloses CSV fields.
            const std::string separator = CsvKey(value) == "tab" ? std::string("\t") : value;
            if (separator.size() != 1 || separator[0] == '"')
                return fail(lineNumber, "the separator is one character (or \"tab\"), not " + Quoted(value));
            mapping.Separator = separator[0];
            continue;
        }
        const auto action = std::find_if(kCsvActions.begin(), kCsvActions.end(),
                                         [&key](const TCsvActionInfo& a) { return key == a.Key; });
        if (action == kCsvActions.end()) {
            // The field and action keys come from the tables, so a new entry shows up by itself;
            // the three option names are literal and need adding by hand.
            std::string keys;
            for (const TCsvFieldInfo& field : kCsvFields)
                keys += std::string(field.Key) + ", ";
            keys += "date order, decimal mark, separator";
            for (const TCsvActionInfo& a : kCsvActions)
                keys += std::string(", ") + a.Key;
            return fail(lineNumber, "unknown key " + Quoted(key) + " (the keys are " + keys + ")");
        }
        // One map covers all actions, so the same word under both "buy" and "sell" is refused as
        // well. emplace leaves an existing entry alone, which keeps the earlier line number for
        // the message.
        if (const auto [given, added] = wordLine.emplace(CsvKey(value), lineNumber); !added)
            return fail(lineNumber, "the action word " + Quoted(value) + " is already given on line " +
                                        std::to_string(given->second));
        mapping.Words.push_back({action->Action, value});
    }
    // Something missing belongs to no particular line, so this message names only the file.
    if (const std::string problem = CsvMappingProblem(mapping); !problem.empty()) {
        result.Error = fileName + ": " + problem;
        return result;
    }
    result.Mapping = std::move(mapping);
    return result;
}

// Writes the first name of each column, the date order, the decimal mark, the separator and the
// words. Reading the text back leaves the remaining members, such as CashSigned and Required, at
// their defaults.
std::string WriteCsvMapping(const TCsvMapping& mapping)
{
    std::string out = "# Columns of a CSV statement, named as in its header row\n";
    for (const TCsvFieldInfo& field : kCsvFields)
        if (const std::string name = mapping.ColumnName(field.Field); !name.empty())
            out += std::string(field.Key) + ": " + name + "\n";
    for (const auto& [order, text] : kDateOrderTexts)
        if (order == mapping.DateOrder)
            out += std::string("date order: ") + text + "\n";
    // An unset mark is left out rather than written as a default, since its absence tells the
    // reader that the amounts decide.
    if (mapping.DecimalMark)
        out += std::string("decimal mark: ") + *mapping.DecimalMark + "\n";
    // A comma is what the reader assumes, so only another separator gets a line, with a tab
    // spelled as the word the reader expects.
    if (mapping.Separator != ',')
        out += std::string("separator: ") + (mapping.Separator == '\t' ? std::string("tab") : std::string(1, mapping.Separator)) + "\n";
    out += "# Action words, each for the transaction it stands for\n";
    // One line per word, in the mapping's order. The order has to survive because comparing two
    // mappings compares Words element by element.
    for (const TCsvActionWord& word : mapping.Words)
        out += CsvActionKey(word.Action) + ": " + word.Word + "\n";
    return out;
}

} // namespace sharetide::import
