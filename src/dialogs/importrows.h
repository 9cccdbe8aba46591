#pragma once

#include "import/engine.h"
#include "model/formats.h"

#include <QAbstractTableModel>
#include <QColor>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sharetide {

// The preview's table: one row per statement row of a plan, its texts made
// when the view shows them, so that a statement as large as may be read
// costs the view no more than the rows it shows. The rows to add start
// checked, conflicts may be checked; other rows have no check. Ignored rows
// may be left out of the listing; a row of the listing is then not the row
// of the plan at that position (PlanRow).
class TImportRowsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        colBucket,
        colRow,
        colDate,
        colType,
        colPaid,
        colAmount,
        colPrice,
        colShares,
        colBroker,
        colAccount,
        colDetail,
        colCount
    };

    explicit TImportRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The plan's rows (none for no plan), which must outlive their listing.
    // `muted` is the text colour of the rows that are neither added nor in
    // conflict.
    void SetPlan(const import::TImportPlan* plan, const TRegionalSettings& regional, const QColor& muted);

    // Leaves the ignored rows out of the listing, or lists them again.
    void SetHideIgnored(bool hide);
    // The plan's position of a row of the listing; nothing for none.
    std::optional<std::size_t> PlanRow(int row) const;
    // The row of the listing that shows the plan's row at `position`, or
    // the first one after it.
    int RowOf(std::size_t position) const;

    // The checked rows' positions in the plan, in order, hidden or not.
    std::vector<std::size_t> Checked() const;
    // Checks or unchecks a row of the listing that has a check.
    void Toggle(int row);

    // Whether a row of the listing is a conflict, and whether it is chosen
    // to replace the fund's record it conflicts with.
    bool IsConflict(int row) const;
    bool Replacing(int row) const;
    // Chooses whether a conflict replaces; a replacement is imported, so its
    // row is checked. Unchecking a row drops its replacing.
    void SetReplacing(int row, bool replacing);
    // The positions of the checked rows chosen to replace, in order.
    std::vector<std::size_t> Replacements() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    enum class TCheck : unsigned char { None, Unchecked, Checked };

    const std::array<std::string, colCount>& TextsOf(std::size_t position) const;
    void ListRows();

    const import::TImportPlan* m_plan = nullptr;
    TRegionalSettings m_regional;
    QColor m_muted;
    bool m_hideIgnored = false;
    std::vector<TCheck> m_checks;      // by the plan's position
    std::vector<bool> m_replacing;     // by the plan's position: a conflict chosen to replace
    std::vector<std::size_t> m_shown;  // the plan's position of each row listed
    // The last row's texts: a view asks for a row's cells one after another.
    mutable std::optional<std::size_t> m_textsRow;
    mutable std::array<std::string, colCount> m_texts;
};

} // namespace sharetide
