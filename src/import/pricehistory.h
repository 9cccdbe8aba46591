#pragma once

// A price history: a CSV of dates and closing prices, as quote sites give
// a fund's daily history ("Date,Close" or
// "Date,Open,High,Low,Close,Adj Close,Volume"), read as a statement of price
// markers. Close is taken, not Adj Close: a fund's price is its N.A.V., and
// the adjusted figure folds the distributions the fund records itself.
// Decades of days are more than a fund holds, so the markers may be thinned
// to the last of each week or month.

#include "statement.h"

#include <optional>
#include <string>
#include <string_view>

namespace sharetide::import {

// Whether a line of the file's opening is a header naming a Date and a
// Close column (a title may stand above it).
bool IsPriceHistory(std::string_view bytes);

// The columns a price history is read by: the header names, compared
// without case.
struct TPriceColumns {
    std::string Date = "Date";
    std::string Price = "Close";
};

// Reads the history: a Mark row for each dated price, an ignored row for a
// day with no price ("null", empty). Dates are ISO or regional; Detect takes
// the day first when a date's first number is above 12. The decimal mark
// is '.' or, for a history a spreadsheet wrote in the user's form, theirs.
TReadResult ReadPriceHistory(std::string_view bytes, const std::string& fileName,
                             const TPriceColumns& columns = {}, TDateOrder order = TDateOrder::Detect,
                             char decimalMark = '.');

enum class TPriceThinning { Daily, Weekly, Monthly };

// "daily", "weekly", "monthly": the words --prices takes.
std::string_view PriceThinningWord(TPriceThinning thinning);
std::optional<TPriceThinning> PriceThinningFromWord(std::string_view word);

// Keeps the latest-dated marker of each week (Monday to Sunday) or
// calendar month of each security; the others become ignored rows saying
// why. Other rows stay as they are; Daily changes nothing.
void ThinPrices(TStatement& statement, TPriceThinning thinning);

} // namespace sharetide::import
