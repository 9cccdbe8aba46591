#pragma once

// Which columns of a CSV export hold what, and which action words mean
// which transaction: the built-in layouts are tables of this, and a user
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
//   buy: YOU BOUGHT         one line per action word, as many as needed
//   sell: YOU SOLD
//   dividend: DIVIDEND RECEIVED
//   reinvestment: REINVESTMENT
//
// The action words are dividend, short-term gain and long-term gain (a
// distribution, reinvested when a reinvestment row of the same amount joins
// it), reinvestment (the purchase made with a distribution), buy, sell, and
// reinvested dividend / reinvested short-term gain / reinvested long-term
// gain (one row that is the whole reinvestment). An action matches a word
// when it is the word or starts with it ("YOU BOUGHT TOTAL BOND ... (Cash)").

#include "statement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::import {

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
};

struct TCsvActionWord {
    TCsvAction Action = TCsvAction::Buy;
    std::string Word;
    bool operator==(const TCsvActionWord&) const = default;
};

struct TCsvMapping {
    // Header names; empty when the export has no such column.
    std::string Date;
    std::string Action;
    std::string Symbol;
    std::string Amount;
    std::string Price;
    std::string Shares;
    TDateOrder DateOrder = TDateOrder::MonthFirst;
    std::vector<TCsvActionWord> Words;
    bool operator==(const TCsvMapping&) const = default;
};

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
