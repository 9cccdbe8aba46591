#pragma once

#include "views/ledger.h"

#include <QWidget>

#include <functional>

class QTableView;

namespace sharetide {

class TFund;
class TLedgerModel;

// The Transactions page: the ledger grid, filling the page.
class TLedgerPage : public QWidget {
    Q_OBJECT

public:
    explicit TLedgerPage(QWidget* parent = nullptr);

    // Rebuilds every row from the fund. A ledger that cannot be built leaves
    // the grid empty, so no row of another fund stays on show, and throws.
    const TLedgerEntries& Rebuild(const TFund& fund, const TRegionalSettings& settings);

    // The current row, the position of its transaction in the fund: 0 for
    // the first, and 0 when there is none.
    int CurrentRow() const;
    // A row beyond either end makes the nearest one current.
    void SetCurrentRow(int row);

    // The whole grid as the clipboard takes it.
    std::string Text() const;

    QFont GridFont() const;
    QColor GridFontColor() const;
    void SetGridFont(const QFont& font, const QColor& color);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Runs on a double click on a row.
    std::function<void()> OnDoubleClick;
    // Runs on the Delete key in the grid.
    std::function<void()> OnDeleteKey;

private:
    QTableView* m_grid = nullptr;
    TLedgerModel* m_model = nullptr;
    QColor m_fontColor = Qt::black;
};

} // namespace sharetide
