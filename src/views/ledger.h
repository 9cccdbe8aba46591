#pragma once

#include "model/formats.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sharetide {

class TFund;

inline constexpr int kLedgerColumns = 7;
inline constexpr std::array<std::string_view, kLedgerColumns> kLedgerTitles = {
    "Date", "Type", "Amount", "Share Price", "#Shares", "Total #Shares", "Fund Value"};
inline constexpr std::string_view kOversoldMessage = "You have sold more shares than you own, please correct!";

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
    bool EditDeleteEnabled = false;
};

// The whole ledger of the fund, row by row with one running share total that
// is rounded as a six-byte real after every step.
TLedger BuildLedger(const TFund& fund, const TRegionalSettings& settings);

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
