#pragma once

#include "csvmapping.h"
#include "statement.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::import {

// Reads a CSV export whose header row names one of the built-in layouts,
// or, when a mapping is given, the layout the mapping describes (its
// columns found by name in the header row). Numbers are read with the
// layout's decimal mark, or one the amounts' own numbers show, never the
// locale's.
TReadResult ReadCsv(std::string_view bytes, const std::string& fileName,
                    const std::optional<TCsvMapping>& mapping = std::nullopt);

// The header row a CSV export holds, for offering a mapping: the known
// layout's name, or "" when the export is of none.
struct TCsvHeader {
    std::string Layout;
    std::size_t Line = 0;
    std::vector<std::string> Columns;
    char Separator = ',';  // what splits its columns
};

// Nothing when the text cannot be split into records or holds no line that
// looks like a header (three or more named columns, none of them a number).
std::optional<TCsvHeader> FindCsvHeader(std::string_view bytes);

// A first guess at a header's mapping, for the user to correct: a column
// named so exactly before one that holds the word, and the decimal mark
// the amounts' own numbers show.
TCsvMapping GuessCsvMapping(const TCsvHeader& header, std::string_view bytes);

// The decimal mark the numbers of a header's column show.
char CsvColumnDecimalMark(const TCsvHeader& header, const std::string& column, std::string_view bytes);

// Mappings are remembered per header: as the lines of their mapping file,
// each under "KEY N" where KEY stands for the header's columns. `read`
// gives the text kept under a name ("" for none), `write` keeps one.
std::optional<TCsvMapping> RecallCsvMapping(const TCsvHeader& header,
                                            const std::function<std::string(const std::string&)>& read);
void RememberCsvMapping(const TCsvHeader& header, const TCsvMapping& mapping,
                        const std::function<void(const std::string&, const std::string&)>& write);

// Where the mappings a user chose are kept from one import to the next,
// per header (the window keeps them in its settings file).
class ICsvMappingMemory {
public:
    virtual ~ICsvMappingMemory() = default;
    virtual std::optional<TCsvMapping> Recall(const TCsvHeader& header) const = 0;
    virtual void Remember(const TCsvHeader& header, const TCsvMapping& mapping) = 0;
};

} // namespace sharetide::import
