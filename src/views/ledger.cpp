#include "ledger.h"

#include "model/fund.h"
#include "model/real48.h"

namespace sharetide {

namespace {

// Writes the cells of one row and carries the running total past it.
void FillRow(const TTransaction& t, double& total, TLedgerRow& row, const TRegionalSettings& settings)
{
    auto& cells = row.Cells;
    const bool reinvested = t.Reinvested != 0;

    cells[0] = FormatDateShort(t.Date, settings);
    if (t.TransType <= ttNAVMarker)
        cells[1] = std::string(kLedgerTypeTexts[t.TransType]);
    if (t.TransType == ttNAVMarker) {
        cells[2] = std::string();
        cells[3] = FormatMoney(t.SharePrice.ToDouble(), settings);
        cells[4] = std::string();
    } else {
        cells[2] = FormatMoney(t.DollarAmount.ToDouble(), settings);
        if (t.TransType < ttNAVMarker) {
            cells[3] = reinvested ? FormatMoney(t.SharePrice.ToDouble(), settings) : std::string();
            cells[4] = reinvested ? FormatShares(t.NumberShares.ToDouble(), settings) : std::string();
        }
    }

    total = Round48(static_cast<long double>(total) + t.ShareChange());
    cells[5] = FormatShares(total, settings);

    if (reinvested) {
        const double value = Round48(static_cast<long double>(total) * t.SharePrice.ToDouble());
        cells[6] = FormatMoney(value, settings);
    } else {
        cells[6] = std::string();
    }
}

} // namespace

TLedger BuildLedger(const TFund& fund, const TRegionalSettings& settings)
{
    TLedger ledger;
    const int count = fund.Count();
    if (count == 0) {
        TLedgerRow blank;
        for (auto& cell : blank.Cells)
            cell = std::string();
        ledger.Rows.push_back(std::move(blank));
        return ledger;
    }

    ledger.Rows.resize(static_cast<std::size_t>(count));
    double total = 0;
    for (int p = 0; p < count; ++p) {
        const TTransaction& t = fund.Item(p);
        TLedgerRow& row = ledger.Rows[static_cast<std::size_t>(p)];
        try {
            FillRow(t, total, row, settings);
        } catch (const std::exception& e) {
            throw ELedgerError(std::string(e.what()) + "\n\nThe ledger cannot be shown: transaction "
                               + std::to_string(p + 1) + " of " + std::to_string(count) + ", dated "
                               + FormatDateShort(t.Date, settings)
                               + ", takes the running figures beyond what can be held.");
        }
        // Selling exactly the shares held can leave the six-byte total a hair
        // below zero; only a total that shows as negative is oversold.
        const bool oversold = row.Cells[5]->starts_with('-');
        if (oversold)
            ledger.OversoldRows.push_back(p);
        ledger.TabsEnabled = !oversold;
    }
    return ledger;
}

std::string OversoldWarning(const TLedger& ledger, const TFund& fund, const TRegionalSettings& settings)
{
    if (ledger.OversoldRows.empty())
        return {};
    const int first = ledger.OversoldRows.front();
    const std::size_t n = ledger.OversoldRows.size();
    const std::string where = "row " + std::to_string(first + 1) + ", dated "
                              + FormatDateShort(fund.Item(first).Date, settings);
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

void ApplyLedger(const TLedger& ledger, TLedgerGrid& grid)
{
    grid.Rows.resize(ledger.Rows.size() + 1);
    for (std::size_t r = 0; r < ledger.Rows.size(); ++r) {
        const auto& cells = ledger.Rows[r].Cells;
        auto& texts = grid.Rows[r + 1];
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (cells[c])
                texts[c] = *cells[c];
    }
}

} // namespace sharetide
