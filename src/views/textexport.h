#pragma once

#include "ledger.h"

#include <string>

namespace sharetide {

// The ledger as plain text for the clipboard: one line per grid row, the
// titles first, the seven cells of a row separated by tabs, every line ended
// by CR LF. No quoting of any kind.
std::string LedgerText(const TLedgerGrid& grid);

} // namespace sharetide
