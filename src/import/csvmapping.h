#pragma once

// Which columns of a CSV export hold what, and which action words mean
// which transaction: each built-in layout is one such mapping, and a user
// describes any other export with a mapping file of the same content.
//
// The file is lines of "key: value"; '#' starts a comment line, blank lines
// are skipped, keys are case-insensitive:
//
//   date: Run Date          the columns, named as in the header row
//   action: Action
//   amount: Amount
//   symbol: Symbol          (symbol, price and shares may be left out)
//   price: Price
//   shares: Quantity
//   date order: month first (or "day first"; "detect" decides from the file)
//   decimal mark: .         (or ","; left out, the amounts' own numbers decide)
//   separator: ;            (a character; "," when left out)
//   buy: YOU BOUGHT         one line per action word, as many as needed
//   sell: YOU SOLD
//   dividend: DIVIDEND RECEIVED
//   reinvestment: REINVESTMENT
//
// The action words are those of kCsvActions: a distribution (reinvested
// when a reinvestment row of the same amount joins it), the reinvestment
// (the purchase made with a distribution), buy, sell, a reinvested
// distribution in one row, and words of rows that are no transaction of a
// fund. An action matches a word when it is the word or starts with it
// ("YOU BOUGHT TOTAL BOND ... (Cash)").

#include "statement.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::import {

// What a column holds. The first six are those a user maps.
enum class TCsvField { Date, Action, Amount, Price, Shares, Symbol, Name, NetAmount, Value, Account };
inline constexpr std::size_t kCsvFieldCount = 10;
inline constexpr std::size_t kMappedFieldCount = 6;

struct TCsvFieldInfo {
    TCsvField Field;
    const char* Key;    // in the mapping file
    const char* Label;  // in the preview
    const char* Hint;   // a word a header of that column often holds
};

// In the order of TCsvField.
inline constexpr std::array<TCsvFieldInfo, kCsvFieldCount> kCsvFields = {{
    {TCsvField::Date, "date", "&Date:", "date"},
    {TCsvField::Action, "action", "A&ction:", "action"},
    {TCsvField::Amount, "amount", "A&mount:", "amount"},
    {TCsvField::Price, "price", "P&rice:", "price"},
    {TCsvField::Shares, "shares", "S&hares:", "quantity"},
    {TCsvField::Symbol, "symbol", "S&ymbol:", "symbol"},
    {TCsvField::Name, "name", "&Name:", "description"},
    {TCsvField::NetAmount, "net amount", "N&et amount:", "net amount"},
    {TCsvField::Value, "value", "&Value:", "value"},
    {TCsvField::Account, "account", "Acc&ount:", "account"},
}};

enum class TCsvAction {
    Buy,
    Sell,
    Dividend,
    ShortTermCG,
    LongTermCG,
    Reinvestment,
    ReinvestedDividend,
    ReinvestedShortTermCG,
    ReinvestedLongTermCG,
    NotImportable,
};

struct TCsvActionInfo {
    TCsvAction Action;
    const char* Key;    // in the mapping file
    const char* Label;  // in the preview
    TRowKind Kind;
    TPairRole Pair;
    bool Reinvested;
};

// In the order of TCsvAction.
inline constexpr std::array<TCsvActionInfo, 10> kCsvActions = {{
    {TCsvAction::Buy, "buy", "Buy:", TRowKind::Buy, TPairRole::None, false},
    {TCsvAction::Sell, "sell", "Sell:", TRowKind::Sell, TPairRole::None, false},
    {TCsvAction::Dividend, "dividend", "Dividend:", TRowKind::Dividend, TPairRole::Distribution, false},
    {TCsvAction::ShortTermCG, "short-term gain", "Short-term gain:", TRowKind::ShortTermCG,
     TPairRole::Distribution, false},
    {TCsvAction::LongTermCG, "long-term gain", "Long-term gain:", TRowKind::LongTermCG, TPairRole::Distribution,
     false},
    // A reinvestment's purchase.
    {TCsvAction::Reinvestment, "reinvestment", "Reinvestment:", TRowKind::Buy, TPairRole::Purchase, false},
    {TCsvAction::ReinvestedDividend, "reinvested dividend", "Reinvested dividend:", TRowKind::Dividend,
     TPairRole::None, true},
    {TCsvAction::ReinvestedShortTermCG, "reinvested short-term gain", "Reinvested short-term gain:",
     TRowKind::ShortTermCG, TPairRole::None, true},
    {TCsvAction::ReinvestedLongTermCG, "reinvested long-term gain", "Reinvested long-term gain:",
     TRowKind::LongTermCG, TPairRole::None, true},
    {TCsvAction::NotImportable, "not importable", "Not importable:", TRowKind::NotImportable, TPairRole::None,
     false},
}};

const TCsvActionInfo& CsvActionInfo(TCsvAction action);

struct TCsvActionWord {
    TCsvAction Action = TCsvAction::Buy;
    std::string Word;
    bool operator==(const TCsvActionWord&) const = default;
};

struct TCsvMapping {
    std::string Name = "mapping file";  // the layout's name, as the listing shows it
    // The header names each column may go by, the first found taken; none
    // when the export has no such column. Indexed by TCsvField.
    std::array<std::vector<std::string>, kCsvFieldCount> Columns;
    // Columns a header must have to be of this layout; a mapping needs every
    // column it names.
    std::vector<TCsvField> Required;
    TDateOrder DateOrder = TDateOrder::MonthFirst;
    std::optional<char> DecimalMark;  // nothing: the amounts' own numbers decide
    char Separator = ',';
    // Amounts are the cash's movement: purchases negative, sales and
    // distributions positive. Otherwise amounts are read without sign,
    // but for a distribution's.
    bool CashSigned = false;
    bool LeadingWords = true;  // actions are sentences that start with the word
    bool Holdings = false;     // a section of positions, not of transactions
    std::vector<TCsvActionWord> Words;

    std::vector<std::string>& Column(TCsvField field) { return Columns[static_cast<std::size_t>(field)]; }
    const std::vector<std::string>& Column(TCsvField field) const
    {
        return Columns[static_cast<std::size_t>(field)];
    }
    // The column's first name, or "".
    std::string ColumnName(TCsvField field) const;
    bool operator==(const TCsvMapping&) const = default;
};

// The layouts the reader knows by their header rows, holdings first.
const std::vector<TCsvMapping>& BuiltInCsvLayouts();

struct TCsvMappingResult {
    std::optional<TCsvMapping> Mapping;
    std::string Error;  // "mapping.txt, line 4: ..."
    bool Ok() const { return Mapping.has_value(); }
};

TCsvMappingResult ReadCsvMapping(std::string_view text, const std::string& fileName);

// The file text that reads back as the same mapping.
std::string WriteCsvMapping(const TCsvMapping& mapping);

// What is missing for a mapping to read rows, or "" when it is complete.
std::string CsvMappingProblem(const TCsvMapping& mapping);

// The key an action word has in the file ("short-term gain").
std::string CsvActionKey(TCsvAction action);

} // namespace sharetide::import
