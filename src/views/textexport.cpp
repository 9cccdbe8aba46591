/*
 * Turns the ledger grid into clipboard text by tab-separating its rows.
 */
#include "textexport.h"

#include "model/tabtext.h"

namespace sharetide {

std::string LedgerText(const TLedgerGrid& grid)
{
    return TabSeparated(grid.Rows);
}

} // namespace sharetide
