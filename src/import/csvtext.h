#pragma once

// The text layer of CSV statements: text to records
// (RFC 4180), and the number and date forms statements write.

#include "statement.h"
#include "statementtext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::import {

struct TCsvRecord {
    std::size_t Line = 0;  // where the record starts, from 1
    std::vector<std::string> Fields;  // trimmed of blanks
    bool Blank() const;  // no field holds anything
};

struct TCsvRecords {
    std::vector<TCsvRecord> Records;
    std::string Error;  // a quoted field left open: names the line it opened on
};

// Quotes, doubled quotes, separators and line breaks inside quotes; lines
// end in LF, CR LF or CR.
TCsvRecords SplitCsv(std::string_view text, const std::string& fileName, char separator = ',');

// "$64.95", "-$12.34", "(12.34)", "1,000.00"; with ',' as the decimal
// mark "1.000,00" and "1 000,00". The sign is kept; a thousands group of
// other than three digits is no number.
std::optional<double> ParseCsvNumber(std::string_view text, char decimalMark);

// The decimal mark a column of numbers is written with: ',' when its
// numbers show a comma before other than three digits and none shows a
// point so; '.' otherwise.
char DecideDecimalMark(const std::vector<std::string>& numbers);

// "04/17/2023", "2023-04-17", "17.04.2023" (day first), and "04/17/2023 as
// of 04/15/2023", which is the later date's: the trade's. A year of four
// digits first is always year, month, day. Gives the day number.
std::optional<int> ParseCsvDate(std::string_view text, TDateOrder order);

// The first two numbers of a date, for deciding the order of a whole file.
std::optional<std::pair<int, int>> CsvDateLeadingNumbers(std::string_view text);

// Lower case, blanks trimmed and runs of blanks made one: how headers and
// action words compare.
std::string CsvKey(std::string_view text);

} // namespace sharetide::import
