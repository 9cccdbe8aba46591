#pragma once

#include "csvmapping.h"
#include "statement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide::import {

// Reads a CSV export whose header row names one of the known layouts, or,
// when a mapping is given, the layout the mapping describes (its columns
// found by name in the header row). The decimal mark, the user's regional
// one, applies to the mapped layout only: the known layouts write '.'.
TReadResult ReadCsv(std::string_view bytes, const std::string& fileName,
                    const std::optional<TCsvMapping>& mapping = std::nullopt,
                    char decimalMark = '.');

// The header row a CSV export holds, for offering a mapping: the known
// layout's name, or "" when the export is of none.
struct TCsvHeader {
    std::string Layout;
    std::size_t Line = 0;
    std::vector<std::string> Columns;
};

// Nothing when the text cannot be split into records or holds no line that
// looks like a header (three or more named columns, none of them a number).
std::optional<TCsvHeader> FindCsvHeader(std::string_view bytes);

} // namespace sharetide::import
