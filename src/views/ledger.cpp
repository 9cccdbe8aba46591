/*
 * Turns a fund's transactions into ledger rows, cell texts and an oversold warning, and keeps what
 * a grid shows between refreshes. One walk over the fund carries a running share total, and both
 * building and verifying go through it, so they fail on the same record. Rows hold rounded
 * numbers; cell texts are made later from a row and the regional settings. The sheet takes a built
 * ledger in Apply and answers Text, Oversold and Grid from it until the next Apply. A row's index
 * equals its transaction's position in the fund throughout.
 */
#include "ledger.h"

#include "model/fund.h"
#include "model/real48.h"

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

// Carries the running total past one record and rounds what its row shows.
TLedgerEntry EntryOf(const TTransaction& t, double& total)
{
    TLedgerEntry entry;
    entry.Record = t;
    // The total moves first, so the value below prices the shares held after this record. It is
    // passed by reference, which carries it to the next row.
    total = Add48(total, t.ShareChange());
    entry.Total = total;
    // A record that was not reinvested leaves Value at 0, and LedgerCellText shows that cell blank
    // rather than as zero money.
    if (t.Reinvested != 0)
        entry.Value = Round48(static_cast<long double>(total) * t.SharePrice.ToDouble());
    return entry;
}

// Walks the fund's rows with one running total, handing each entry to `take`
// with its position; gives the oversold rows and the tabs' state. Throws
// ELedgerError naming the record that overflows.
template <class TTake>
void WalkLedger(const TFund& fund, const TRegionalSettings& settings, std::vector<int>& oversoldRows,
                bool& tabsEnabled, TTake take)
{
    const int count = fund.Count();
    double total = 0;
    for (int p = 0; p < count; ++p) {
        const TTransaction& t = fund.Item(p);
        try {
            // Computing the row and handing it over share one try block, so an error from either
            // is reported with this record's 1-based number and date.
            take(p, EntryOf(t, total));
        } catch (const std::exception& e) {
            throw ELedgerError(std::string(e.what()) + "\n\nThe ledger cannot be shown: transaction "
                               + std::to_string(p + 1) + " of " + std::to_string(count) + ", dated "
                               + FormatDateShort(t.Date, settings)
                               + ", takes the running figures beyond what can be held.");
        }
        // Selling exactly the shares held can leave the six-byte total a hair
        // below zero; only a total that shows as negative is oversold.
        const bool oversold = std::signbit(total) && FormatShares(total, settings).starts_with('-');
        // Positions are added in ascending order, which the binary search in
        // TLedgerSheet::Oversold relies on.
        if (oversold)
            oversoldRows.push_back(p);
        // Overwritten on each pass, so a dip below zero that a later row makes good stays in
        // oversoldRows but leaves the tabs enabled. An empty fund keeps the caller's initial
        // value.
        tabsEnabled = !oversold;
    }
}

} // namespace

TLedgerEntries BuildLedgerEntries(const TFund& fund, const TRegionalSettings& settings)
{
    TLedgerEntries ledger;
    ledger.Rows.reserve(static_cast<std::size_t>(fund.Count()));
    WalkLedger(fund, settings, ledger.OversoldRows, ledger.TabsEnabled,
               [&ledger](int, TLedgerEntry&& entry) { ledger.Rows.push_back(std::move(entry)); });
    return ledger;
}

void VerifyLedger(const TFund& fund, const TRegionalSettings& settings)
{
    std::vector<int> oversoldRows;
    bool tabsEnabled = true;
    WalkLedger(fund, settings, oversoldRows, tabsEnabled, [](int, TLedgerEntry&&) {});
}

bool LedgerCellKept(const TLedgerEntry& entry, int column)
{
    return entry.Record.TransType > ttNAVMarker && (column == 1 || column == 3 || column == 4);
}

std::string LedgerCellText(const TLedgerEntry& entry, int column, const TRegionalSettings& settings)
{
    const TTransaction& t = entry.Record;
    const bool reinvested = t.Reinvested != 0;
    const bool marker = t.TransType == ttNAVMarker;
    switch (column) {
    case 0:
        return FormatDateShort(t.Date, settings);
    case 1:
        // The bound keeps an unknown type code from indexing past the table of type names.
        return t.TransType <= ttNAVMarker ? std::string(kTransTypeTexts[t.TransType]) : std::string();
    case 2:
        return marker ? std::string() : FormatMoney(t.DollarAmount.ToDouble(), settings);
    case 3:
        // A marker shows its price but neither amount nor share count; a record that is neither
        // marker nor reinvested shows its amount but no price.
        return marker || reinvested ? FormatMoney(t.SharePrice.ToDouble(), settings) : std::string();
    case 4:
        return !marker && reinvested ? FormatShares(t.NumberShares.ToDouble(), settings) : std::string();
    case 5:
        return FormatShares(entry.Total, settings);
    case 6:
        return reinvested ? FormatMoney(entry.Value, settings) : std::string();
    default:
        return {};
    }
}

std::string OversoldRowPlace(const TLedgerEntries& ledger, int position, const TRegionalSettings& settings)
{
    // `at` throws for a position outside the ledger, so callers pass one taken from OversoldRows.
    return "row " + std::to_string(position + 1) + ", dated "
           + FormatDateShort(ledger.Rows.at(static_cast<std::size_t>(position)).Record.Date, settings);
}

std::string OversoldWarning(const TLedgerEntries& ledger, const TRegionalSettings& settings)
{
    if (ledger.OversoldRows.empty())
        return {};
    // With OversoldRows {1, 4} the text says 2 rows fall below zero and names row 2 as the first.
    const std::size_t n = ledger.OversoldRows.size();
    const std::string where = OversoldRowPlace(ledger, ledger.OversoldRows.front(), settings);
    return std::string(kOversoldMessage) + "\n\n"
           + (n == 1 ? "1 row falls below zero shares: " + where + "."
                     : std::to_string(n) + " rows fall below zero shares; the first is " + where + ".");
}

TLedgerGrid::TLedgerGrid()
{
    Rows.resize(2);
    for (int c = 0; c < kLedgerColumns; ++c)
        Rows[0][static_cast<std::size_t>(c)] = std::string(kLedgerTitles[static_cast<std::size_t>(c)]);
}

void TLedgerSheet::Apply(TLedgerEntries entries, const TRegionalSettings& settings)
{
    // The texts the damaged rows keep are those shown now, so they are
    // taken before anything changes; a row the grid did not have is blank.
    std::map<int, TKept> kept;
    const int shown = RowCount();
    for (std::size_t r = 0; r < entries.Rows.size(); ++r) {
        // Testing the first kept column is enough, because LedgerCellKept gives the same answer
        // for all three.
        if (!LedgerCellKept(entries.Rows[r], kKeptColumns[0]))
            continue;
        const int row = static_cast<int>(r);
        // Indexing creates the entry even for a row not shown before; without it the lookup in
        // Text would throw for that row.
        TKept& texts = kept[row];
        if (row < shown)
            for (std::size_t k = 0; k < kKeptColumns.size(); ++k)
                texts[k] = Text(row, kKeptColumns[k]);
    }
    // Text reads all three members, so they are replaced only once the loop is done. Kept texts
    // are finished strings: new settings do not reformat them, and a row that stays unknown passes
    // them on from refresh to refresh.
    m_entries = std::move(entries);
    m_settings = settings;
    m_kept = std::move(kept);
}

int TLedgerSheet::RowCount() const
{
    return std::max(1, static_cast<int>(m_entries.Rows.size()));
}

std::string TLedgerSheet::Text(int row, int column) const
{
    // This also serves the one blank row RowCount reports for an empty fund.
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.Rows.size())
        return {};
    const TLedgerEntry& entry = m_entries.Rows[static_cast<std::size_t>(row)];
    if (!LedgerCellKept(entry, column))
        return LedgerCellText(entry, column, m_settings);
    // The search cannot miss, as only columns 1, 3 and 4 get here; column 4, for example, gives
    // index 2.
    const auto k = std::find(kKeptColumns.begin(), kKeptColumns.end(), column) - kKeptColumns.begin();
    return m_kept.at(row)[static_cast<std::size_t>(k)];
}

bool TLedgerSheet::Oversold(int row) const
{
    return std::binary_search(m_entries.OversoldRows.begin(), m_entries.OversoldRows.end(), row);
}

TLedgerGrid TLedgerSheet::Grid() const
{
    TLedgerGrid grid;
    // RowCount is at least 1, so the grid never shrinks below two rows and the titles set by its
    // constructor survive.
    grid.Rows.resize(static_cast<std::size_t>(RowCount()) + 1);
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < kLedgerColumns; ++c)
            grid.Rows[static_cast<std::size_t>(r) + 1][static_cast<std::size_t>(c)] = Text(r, c);
    return grid;
}

} // namespace sharetide
