#pragma once

#include "views/ledger.h"

#include <QAbstractTableModel>

namespace sharetide {

// The ledger grid's cells: the titles as the header, then one row per
// transaction. It keeps each row's values and makes a cell's text only when
// the view asks for it, so that the largest fund costs what is on the
// screen. Rows below zero shares are drawn in red, so the user sees where
// to correct.
class TLedgerModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumns = kLedgerColumns + 1;  // and the filler

    explicit TLedgerModel(QObject* parent = nullptr);

    void Apply(TLedgerEntries entries, const TRegionalSettings& settings);
    // Every text, as the clipboard takes them.
    TLedgerGrid Grid() const { return m_sheet.Grid(); }
    const TLedgerEntries& Entries() const { return m_sheet.Entries(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TLedgerSheet m_sheet;
};

} // namespace sharetide
