/*
 * Shows an import plan as a table in which the user ticks the rows to bring in and picks the
 * conflicts that replace. Two numberings run through it: a position in the plan, which indexes
 * m_checks, m_replacing and the cached texts, and a row of the listing, which the view and the
 * callers use. ListRows fills m_shown to lead from a row to its position, and RowOf leads back.
 * SetPlan sizes the vectors to the plan, so it comes before any choice. A check changed by the
 * view, Toggle or SetReplacing goes through setData, which keeps the replacing in step.
 */
#include "importrows.h"

#include "import/listing.h"
#include "platform/text.h"

#include <algorithm>

namespace sharetide {

namespace {

using namespace import;

using TColumn = TImportRowsModel::TColumn;

// Makes a row's texts, each stored under its column's number, so the order of the assignments does
// not matter. A column not assigned stays an empty string.
std::array<std::string, TImportRowsModel::colCount> RowTexts(const TListedRow& listed,
                                                              const TRegionalSettings& settings)
{
    TListingCells cells = ListingCells(listed, settings);
    std::array<std::string, TImportRowsModel::colCount> texts;
    texts[TImportRowsModel::colBucket] = BucketText(listed.Bucket);
    // The statement's own line or record number, as the details name rows.
    texts[TImportRowsModel::colRow] = std::to_string(listed.Row.Source);
    texts[TImportRowsModel::colAccount] = listed.Row.Account;
    // Only a distribution that has a record says how it was paid; for other rows the column stays
    // empty.
    if (listed.Record && IsDistribution(listed.Row.Kind))
        texts[TImportRowsModel::colPaid] = listed.Record->Reinvested != 0 ? "reinvested" : "in cash";
    texts[TImportRowsModel::colDate] = std::move(cells.Date);
    texts[TImportRowsModel::colType] = std::move(cells.Type);
    texts[TImportRowsModel::colAmount] = std::move(cells.Amount);
    texts[TImportRowsModel::colPrice] = std::move(cells.Price);
    texts[TImportRowsModel::colShares] = std::move(cells.Shares);
    texts[TImportRowsModel::colBroker] = std::move(cells.Broker);
    texts[TImportRowsModel::colDetail] = listed.Detail;
    return texts;
}

QColor ConflictColour()
{
    return QColor(255, 222, 173);
}

} // namespace

// Starts over: choices made for an earlier plan are dropped, while the hiding of ignored rows
// stays as it was set. The model keeps the pointer, not a copy, and reads the plan whenever the
// view asks for data.
void TImportRowsModel::SetPlan(const TImportPlan* plan, const TRegionalSettings& regional, const QColor& muted)
{
    beginResetModel();
    m_plan = plan;
    m_regional = regional;
    m_muted = muted;
    // The cache knows its row by position alone: if it were kept, position 0 of the new plan could
    // show the texts of the old plan's first row.
    m_textsRow.reset();
    // Without a plan both vectors are empty, so the loop below does not run and the null plan is
    // not read.
    m_checks.assign(plan ? plan->Rows.size() : 0, TCheck::None);
    m_replacing.assign(m_checks.size(), false);
    for (std::size_t r = 0; r < m_checks.size(); ++r) {
        if (plan->Rows[r].Bucket == TBucket::Add)
            m_checks[r] = TCheck::Checked;
        else if (plan->Rows[r].Bucket == TBucket::Conflict)
            m_checks[r] = TCheck::Unchecked;
    }
    ListRows();
    endResetModel();
}

void TImportRowsModel::SetHideIgnored(bool hide)
{
    if (hide == m_hideIgnored)
        return;
    // Rows left out of the model, not hidden in the view: a view hides a
    // row in time that grows with the rows it has.
    beginResetModel();
    // Checks, replacements and the cached texts go by the plan's position, so they stay right
    // while the listing changes around them.
    m_hideIgnored = hide;
    ListRows();
    endResetModel();
}

// Fills m_shown in ascending order, which the binary search in RowOf depends on. The callers wrap
// it in a model reset, since every row may move.
void TImportRowsModel::ListRows()
{
    m_shown.clear();
    for (std::size_t r = 0; m_plan && r < m_plan->Rows.size(); ++r)
        if (!m_hideIgnored || m_plan->Rows[r].Bucket != TBucket::Ignored)
            m_shown.push_back(r);
}

std::optional<std::size_t> TImportRowsModel::PlanRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return m_shown[static_cast<std::size_t>(row)];
}

int TImportRowsModel::RowOf(std::size_t position) const
{
    // With plan rows 0 to 3 and row 1 hidden, m_shown is {0, 2, 3}: position 2 gives row 1, and so
    // does the hidden position 1. A position after the last one listed gives rowCount(), which is
    // no row, so PlanRow answers nothing for it.
    return static_cast<int>(std::lower_bound(m_shown.begin(), m_shown.end(), position) - m_shown.begin());
}

std::vector<std::size_t> TImportRowsModel::Checked() const
{
    std::vector<std::size_t> checked;
    for (std::size_t r = 0; r < m_checks.size(); ++r)
        if (m_checks[r] == TCheck::Checked)
            checked.push_back(r);
    return checked;
}

void TImportRowsModel::Toggle(int row)
{
    const auto position = PlanRow(row);
    if (!position || m_checks[*position] == TCheck::None)
        return;
    const bool checked = m_checks[*position] == TCheck::Checked;
    // Going through setData drops the replacing of a conflict that is unchecked and tells the
    // view.
    setData(index(row, colBucket), checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool TImportRowsModel::IsConflict(int row) const
{
    const auto position = PlanRow(row);
    return position && m_plan->Rows[*position].Bucket == TBucket::Conflict;
}

bool TImportRowsModel::Replacing(int row) const
{
    const auto position = PlanRow(row);
    return position && m_replacing[*position];
}

void TImportRowsModel::SetReplacing(int row, bool replacing)
{
    // Leaving early when nothing changes spares the view a signal. IsConflict also proves that the
    // row exists, so PlanRow below has a value.
    if (!IsConflict(row) || Replacing(row) == replacing)
        return;
    // Set before the check: checking leaves the flag alone, and only unchecking clears it. Taking
    // the replacing back leaves the row checked, so the conflict is then imported without
    // replacing.
    m_replacing[*PlanRow(row)] = replacing;
    if (replacing)
        setData(index(row, colBucket), Qt::Checked, Qt::CheckStateRole);
    // The bucket's word tells the choice.
    Q_EMIT dataChanged(index(row, colBucket), index(row, colBucket), {Qt::DisplayRole});
}

std::vector<std::size_t> TImportRowsModel::Replacements() const
{
    std::vector<std::size_t> replacing;
    for (std::size_t r = 0; r < m_checks.size(); ++r)
        if (m_checks[r] == TCheck::Checked && m_replacing[r])
            replacing.push_back(r);
    return replacing;
}

int TImportRowsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent has none; columnCount answers the same
    // way.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int TImportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

const std::array<std::string, TImportRowsModel::colCount>& TImportRowsModel::TextsOf(std::size_t position) const
{
    // An empty m_textsRow equals no position, so the first call after SetPlan makes the texts. The
    // reference returned holds the texts of this position only until another one is asked for.
    if (position != m_textsRow) {
        m_texts = RowTexts(m_plan->Rows[position], m_regional);
        m_textsRow = position;
    }
    return m_texts;
}

QVariant TImportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t row = m_shown[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const TBucket bucket = m_plan->Rows[row].Bucket;
    switch (role) {
    case Qt::DisplayRole:
        // The choice is worded here and not in the cached texts, so a change of m_replacing needs
        // no new texts.
        if (column == colBucket && m_replacing[row])
            return QStringLiteral("conflict: replace");
        return FromUtf8(TextsOf(row)[static_cast<std::size_t>(column)]);
    case Qt::ToolTipRole:
        // The detail's whole text, which the column may cut short.
        if (column == colDetail)
            return FromUtf8(m_plan->Rows[row].Detail);
        return {};
    case Qt::TextAlignmentRole:
        // The range takes in Amount, Price, Shares and Broker because TColumn lists them one after
        // another; a column put between them would be aligned right too.
        if (column == colRow || (column >= colAmount && column <= colBroker))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        if (bucket == TBucket::Conflict)
            return ConflictColour();
        return {};
    case Qt::ForegroundRole:
        if (bucket != TBucket::Conflict && bucket != TBucket::Add)
            return m_muted;
        return {};
    case Qt::CheckStateRole:
        if (column == colBucket && m_checks[row] != TCheck::None)
            return m_checks[row] == TCheck::Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != colBucket || index.row() >= rowCount())
        return false;
    // A reference, so the assignment below changes the stored check. Rows without a check refuse
    // here, whatever value is given.
    TCheck& check = m_checks[m_shown[static_cast<std::size_t>(index.row())]];
    if (check == TCheck::None)
        return false;
    const std::size_t position = m_shown[static_cast<std::size_t>(index.row())];
    check = value.value<Qt::CheckState>() == Qt::Checked ? TCheck::Checked : TCheck::Unchecked;
    // A conflict unchecked is not imported at all, so replaces nothing.
    const bool dropped = check == TCheck::Unchecked && m_replacing[position];
    if (dropped)
        m_replacing[position] = false;
    // The bucket's word changes only when a replacing was dropped, so only then is the display
    // role announced as well.
    Q_EMIT dataChanged(index, index,
                       dropped ? QList<int>{Qt::CheckStateRole, Qt::DisplayRole} : QList<int>{Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TImportRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The same condition under which data gives a check state: bucket column, listed row, a check
    // to change.
    if (index.column() == colBucket && index.row() < rowCount()
        && m_checks[m_shown[static_cast<std::size_t>(index.row())]] != TCheck::None)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // In the order of TColumn, which indexes it: a column added or moved there needs its caption
    // moved here.
    static const std::array<const char*, colCount> kCaptions = {
        "Bucket", "Row", "Date", "Type", "Paid", "Amount", "Price", "Shares", "Broker's shares", "Account", "Detail"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kCaptions[static_cast<std::size_t>(section)]);
}

} // namespace sharetide
