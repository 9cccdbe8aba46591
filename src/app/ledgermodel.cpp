#include "ledgermodel.h"

namespace sharetide {

TLedgerModel::TLedgerModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLedgerModel::Apply(const TLedger& ledger)
{
    beginResetModel();
    ApplyLedger(ledger, m_grid);
    endResetModel();
}

int TLedgerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_grid.Rows.size()) - 1;
}

int TLedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TLedgerModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= kLedgerColumns)
        return {};
    const auto row = static_cast<std::size_t>(index.row()) + 1;
    if (row >= m_grid.Rows.size())
        return {};
    return QString::fromStdString(m_grid.Rows[row][static_cast<std::size_t>(index.column())]);
}

QVariant TLedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kLedgerColumns)
        return {};
    return QString::fromStdString(m_grid.Rows[0][static_cast<std::size_t>(section)]);
}

} // namespace sharetide
