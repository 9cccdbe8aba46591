#include "ledgermodel.h"

#include <QColor>

namespace sharetide {

TLedgerModel::TLedgerModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLedgerModel::Apply(const TLedger& ledger)
{
    beginResetModel();
    ApplyLedger(ledger, m_grid);
    m_oversold.assign(ledger.Rows.size(), false);
    for (const int p : ledger.OversoldRows)
        m_oversold[static_cast<std::size_t>(p)] = true;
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
    if (!index.isValid() || index.column() >= kLedgerColumns)
        return {};
    const auto row = static_cast<std::size_t>(index.row()) + 1;
    if (row >= m_grid.Rows.size())
        return {};
    if (role == Qt::ForegroundRole && m_oversold[row - 1])
        return QColor(Qt::red);
    if (role != Qt::DisplayRole)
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
