#pragma once

#include "views/ledger.h"

#include <QAbstractTableModel>

namespace sharetide {

// The texts of the ledger grid: the titles as the header, then one row per
// transaction. It holds the texts themselves, so that a refresh that leaves
// a cell alone keeps what the cell showed before. Rows below zero shares are
// drawn in red, so the user sees where to correct.
class TLedgerModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumns = kLedgerColumns + 1;  // and the filler

    explicit TLedgerModel(QObject* parent = nullptr);

    void Apply(const TLedger& ledger);
    const TLedgerGrid& Grid() const { return m_grid; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TLedgerGrid m_grid;
    std::vector<bool> m_oversold;  // by row, where the running total is below zero
};

} // namespace sharetide
