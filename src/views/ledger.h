#pragma once

#include "model/formats.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {

class TFund;

inline constexpr int kLedgerColumns = 7;
inline constexpr std::array<std::string_view, kLedgerColumns> kLedgerTitles = {
    "Date", "Type", "Amount", "Share Price", "#Shares", "Total #Shares", "Fund Value"};
inline constexpr std::string_view kOversoldMessage = "You have sold more shares than you own, please correct!";
// The type column's texts, by type code.
inline constexpr std::array<std::string_view, 6> kLedgerTypeTexts = {"BUY", "SELL", "DIV", "STCG", "LTCG", "MARK"};

// A ledger that cannot be built: a running figure of a damaged file beyond
// what a six-byte real holds. The message starts with the error's own text
// and names the transaction.
class ELedgerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cells one refresh writes into a ledger row. A cell without a value is
// left as the row held it: a record with an unknown type code (a damaged
// file) writes no type, price or share count.
struct TLedgerRow {
    std::array<std::optional<std::string>, kLedgerColumns> Cells;
};

struct TLedger {
    std::vector<TLedgerRow> Rows;   // grid rows 1 on; a blank row for an empty fund
    std::vector<int> OversoldRows;  // fund positions whose running total falls below zero
    bool TabsEnabled = true;        // by the last row alone
};

// The whole ledger of the fund, row by row with one running share total that
// is rounded as a six-byte real after every step. Throws ELedgerError.
TLedger BuildLedger(const TFund& fund, const TRegionalSettings& settings);

// The one warning of a rebuild whose running total falls below zero: the
// warning itself, then how many rows are below zero and the first of them.
// Empty when no row is.
std::string OversoldWarning(const TLedger& ledger, const TFund& fund, const TRegionalSettings& settings);

// The texts of the grid: row 0 the titles, then one row per ledger row.
struct TLedgerGrid {
    std::vector<std::array<std::string, kLedgerColumns>> Rows;

    TLedgerGrid();  // the titles and one blank row
};

// Writes a refresh into the grid: the grid takes the ledger's row count,
// rows that stay keep the texts of cells the refresh leaves alone, and new
// rows start blank.
void ApplyLedger(const TLedger& ledger, TLedgerGrid& grid);

} // namespace sharetide
