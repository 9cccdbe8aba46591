#include "ledgerpage.h"

#include "ledgermodel.h"
#include "model/fund.h"
#include "platform/forms.h"
#include "views/textexport.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace sharetide {

namespace {

// The grid would copy its current cell on Ctrl+C whenever the menu's
// command did not take the key; in this window the key is the menu's Copy
// Graph and nothing else.
class TGridView : public QTableView {
public:
    using QTableView::QTableView;

    std::function<void()> OnDeleteKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && OnDeleteKey) {
            OnDeleteKey();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// A row below zero shares is drawn in red; selected, the selection itself
// turns red, as red text on the selection's colour would hardly show.
class TOversoldDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        // The filler column takes the colour of its row.
        const QVariant foreground = index.siblingAtColumn(0).data(Qt::ForegroundRole);
        if (!foreground.isValid() || foreground.value<QColor>() != QColor(Qt::red))
            return;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Highlight, QColor(176, 0, 0));
            option->palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
    }
};

// The filler column is 20,000 pixels wide, so that it fills any window. The
// styles draw a header section through an image of the section's size;
// only the part in view, and a little beyond each side so that no edge of
// the section's own shows at the border, is drawn.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table view's own header.
        setSectionsClickable(true);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const int margin = 2;
        const QRect inView = viewport()->rect().adjusted(-margin, 0, margin, 0);
        QHeaderView::paintSection(painter, rect.intersected(inView), logicalIndex);
    }
};

} // namespace

TLedgerPage::TLedgerPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_model = new TLedgerModel(this);
    // The grid's headers measure their sections as they are made, in the
    // font around them: the grid's own, rather than the application's,
    // which the program shows nowhere and would load for that alone.
    setFont(FormFont(12, true));
    auto* grid = new TGridView(this);
    grid->OnDeleteKey = [this] {
        if (OnDeleteKey)
            OnDeleteKey();
    };
    m_grid = grid;
    m_grid->setItemDelegate(new TOversoldDelegate(m_grid));
    m_grid->setHorizontalHeader(new TGridHeader(m_grid));
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, as it does every other control.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    SetGridFont(FormFont(12, true), Qt::black);
    SetHint(m_grid, QStringLiteral(" Double click on any transaction to edit"));
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (OnDoubleClick)
            OnDoubleClick();
    });
    layout->addWidget(m_grid);
    for (int c = 0; c < kLedgerColumns; ++c)
        m_grid->setColumnWidth(c, 70);
    m_grid->setColumnWidth(kLedgerColumns, 20000);
}

const TLedgerEntries& TLedgerPage::Rebuild(const TFund& fund, const TRegionalSettings& settings)
{
    const int current = CurrentRow();
    try {
        m_model->Apply(BuildLedgerEntries(fund, settings), settings);
        SetCurrentRow(current);
        return m_model->Entries();
    } catch (...) {
        m_model->Apply(TLedgerEntries(), settings);
        throw;
    }
}

int TLedgerPage::CurrentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : 0;
}

void TLedgerPage::SetCurrentRow(int row)
{
    // A row beyond the end (the last one deleted) leaves the new last row
    // current, where the user was, rather than the top of a long ledger.
    row = std::max(0, std::min(row, m_model->rowCount() - 1));
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->selectRow(row);
}

std::string TLedgerPage::Text() const
{
    return LedgerText(m_model->Grid());
}

QFont TLedgerPage::GridFont() const
{
    return m_grid->font();
}

QColor TLedgerPage::GridFontColor() const
{
    return m_fontColor;
}

void TLedgerPage::SetGridFont(const QFont& font, const QColor& color)
{
    m_fontColor = color;
    m_grid->setFont(font);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Text, color);
    m_grid->setPalette(palette);
    m_grid->viewport()->update();
}

int TLedgerPage::ColumnWidth(int column) const
{
    return m_grid->columnWidth(column);
}

void TLedgerPage::SetColumnWidth(int column, int width)
{
    m_grid->setColumnWidth(column, width);
}

} // namespace sharetide
