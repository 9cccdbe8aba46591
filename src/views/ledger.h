#pragma once

#include "model/formats.h"
#include "model/transaction.h"

#include <array>
#include <map>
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

// A ledger that cannot be built: a running figure of a damaged file beyond
// what a six-byte real holds. The message starts with the error's own text
// and names the transaction.
class ELedgerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One ledger row as values: a copy of the record and the running figures
// after it, each rounded as a six-byte real when the ledger is built, so
// that every overflow shows then and none when a cell's text is made.
struct TLedgerEntry {
    TTransaction Record;
    double Total = 0;  // the shares held after the record
    double Value = 0;  // Total at the record's share price; only where Reinvested is not 0
};

// The whole ledger as values, for a grid that makes each text only when it
// is shown.
struct TLedgerEntries {
    std::vector<TLedgerEntry> Rows;  // one per transaction; none for an empty fund
    std::vector<int> OversoldRows;   // fund positions whose running total falls below zero
    bool TabsEnabled = true;         // by the last row alone
};

// The ledger of the fund row by row, with one running share total rounded
// as a six-byte real after every step. Throws ELedgerError.
TLedgerEntries BuildLedgerEntries(const TFund& fund, const TRegionalSettings& settings);

// Throws the ELedgerError BuildLedgerEntries would for the fund
// without keeping a row: whether its ledger can be shown.
void VerifyLedger(const TFund& fund, const TRegionalSettings& settings);

// Whether a refresh leaves a cell of the entry's row as the row showed it:
// the type, price and share count of a record with an unknown type code.
bool LedgerCellKept(const TLedgerEntry& entry, int column);

// The text a refresh writes into a cell of the entry's row (where it is not
// kept): the one formatting of every ledger text.
std::string LedgerCellText(const TLedgerEntry& entry, int column, const TRegionalSettings& settings);

// Where an oversold row is, as the user finds it: "row 2, dated 01/06/95"
// (row 1 being the fund's first record). `position` is one of OversoldRows.
std::string OversoldRowPlace(const TLedgerEntries& ledger, int position, const TRegionalSettings& settings);

// The one warning of a rebuild whose running total falls below zero: the
// warning itself, then how many rows are below zero and the first of them.
// Empty when no row is.
std::string OversoldWarning(const TLedgerEntries& ledger, const TRegionalSettings& settings);

// The texts of the grid: row 0 the titles, then one row per ledger row.
struct TLedgerGrid {
    std::vector<std::array<std::string, kLedgerColumns>> Rows;

    TLedgerGrid();  // the titles and one blank row
};

// What the ledger grid shows, held as values: the entries of the last
// refresh, whose texts are made when asked for. A refresh writes no type,
// price or share count into the row of a record with an unknown type code
// (a damaged file): that row keeps the texts it showed before, and a row
// the grid did not have starts blank.
class TLedgerSheet {
public:
    // Takes a refresh; its texts follow the settings given.
    void Apply(TLedgerEntries entries, const TRegionalSettings& settings);

    // Ledger rows, the first being 0; an empty fund shows one blank row.
    int RowCount() const;
    std::string Text(int row, int column) const;
    bool Oversold(int row) const;
    // The entries of the last refresh.
    const TLedgerEntries& Entries() const { return m_entries; }

    // Every text, the titles first.
    TLedgerGrid Grid() const;

private:
    // The columns LedgerCellKept may keep: type, share price, #shares.
    static constexpr std::array<int, 3> kKeptColumns = {1, 3, 4};
    using TKept = std::array<std::string, kKeptColumns.size()>;

    TLedgerEntries m_entries;
    TRegionalSettings m_settings;
    std::map<int, TKept> m_kept;  // by row, for unknown type codes only
};

} // namespace sharetide
