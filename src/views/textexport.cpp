#include "textexport.h"

namespace sharetide {

std::string LedgerText(const TLedgerGrid& grid)
{
    std::size_t size = 0;
    for (const auto& row : grid.Rows) {
        for (const auto& cell : row)
            size += cell.size();
        size += kLedgerColumns - 1 + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& row : grid.Rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            text += c + 1 < row.size() ? "\t" : "\r\n";
        }
    }
    return text;
}

} // namespace sharetide
