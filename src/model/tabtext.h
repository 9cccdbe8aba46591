#pragma once

#include <cstddef>
#include <string>

namespace sharetide {

// Rows of cells as plain text for the clipboard: the cells of a row
// separated by tabs, every row ended by CR LF, no quoting of any kind.
// Any range of rows of strings: the ledger's grid and the summary's tables.
template <class TRows>
std::string TabSeparated(const TRows& rows)
{
    // Measured first, so that a whole ledger is one allocation.
    std::size_t size = 0;
    for (const auto& row : rows) {
        for (const auto& cell : row)
            size += cell.size() + 1;  // and its tab, or the CR
        size += 1;  // the LF
    }
    std::string text;
    text.reserve(size);
    for (const auto& row : rows) {
        bool first = true;
        for (const auto& cell : row) {
            if (!first)
                text += '\t';
            text += cell;
            first = false;
        }
        text += "\r\n";
    }
    return text;
}

} // namespace sharetide
