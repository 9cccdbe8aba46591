/*
 * Hands the ledger sheet's contents to Qt's views. Apply swaps in a complete new set of entries,
 * and the views then pull text and colour cell by cell through data. Every answer comes from the
 * one sheet.
 */
#include "ledgermodel.h"

#include "platform/text.h"

#include <QColor>

namespace sharetide {

TLedgerModel::TLedgerModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLedgerModel::Apply(TLedgerEntries entries, const TRegionalSettings& settings)
{
    // The sheet changes only between these two calls: views drop their indexes at the reset and
    // ask for the row count afresh.
    beginResetModel();
    m_sheet.Apply(std::move(entries), settings);
    endResetModel();
}

int TLedgerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet.RowCount();
}

int TLedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TLedgerModel::data(const QModelIndex& index, int role) const
{
    // The filler column is a valid index to Qt but has no cell in the sheet, so it stops here.
    if (!index.isValid() || index.column() >= kLedgerColumns || index.row() >= m_sheet.RowCount())
        return {};
    if (role == Qt::ForegroundRole && m_sheet.Oversold(index.row()))
        return QColor(Qt::red);
    if (role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(m_sheet.Text(index.row(), index.column()));
}

QVariant TLedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kLedgerColumns)
        return {};
    return FromUtf8(kLedgerTitles[static_cast<std::size_t>(section)]);
}

} // namespace sharetide
