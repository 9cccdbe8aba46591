/*
 * Gives report windows their common parts: window set-up, read-only tables, printing and saving as
 * CSV. A table comes from ReportTable, is filled by FillReportTable and keeps its columns fitted
 * through an event filter of its own. For printing, ReportPrinter gets the printer,
 * AddPrintedChart puts the images into the document, and PrintReport sets the text's size before
 * PrintDocument prints. Failures are told to the user through the prompter.
 */
#include "reportform.h"

#include "dialogform.h"

#include "model/filework.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sharetide {

namespace {

constexpr qreal kPrintedPointSize = 8;

// Fits the columns again whenever the table's visible width changes.
class TColumnFitter : public QObject {
public:
    // The table is the parent, so the filter is deleted with it. It watches the viewport, as that
    // is the width the columns share.
    explicit TColumnFitter(QTableWidget* table) : QObject(table), m_table(table)
    {
        table->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            FitColumns(m_table);
        // False lets the viewport handle the resize itself as well.
        return false;
    }

private:
    QTableWidget* m_table;
};

} // namespace

IPrinter* ReportPrinter(const TPrinterSource& source, IPrompter& prompter, QWidget* dialog)
{
    try {
        // Only a runtime_error is told to the user here; other exceptions pass on to the caller.
        return &source.Printer();
    } catch (const std::runtime_error& error) {
        ReportError(prompter, dialog, error);
        return nullptr;
    }
}

bool PrintReport(QTextDocument& document, IPrinter& printer, const TPrinterSource& source, IPrompter& prompter,
                 QWidget* dialog, const QString& what)
{
    // The windows' fonts are sized in pixels, which a printer's resolution
    // shrinks to specks: on paper the text takes a size in points, one at
    // which a table of eight columns of figures still fits a page's width.
    if (QFont font = document.defaultFont(); font.pixelSize() > 0) {
        font.setPointSizeF(kPrintedPointSize);
        document.setDefaultFont(font);
    }
    return PrintDocument(document, printer, source, prompter, dialog, what);
}

bool PrintDocument(QTextDocument& document, IPrinter& printer, const TPrinterSource& source, IPrompter& prompter,
                   QWidget* dialog, const QString& what)
{
    document.print(&printer.Device());
    // Whether the printer started is known only after printing was tried. On failure source.Failed
    // runs before the message, and the caller must not use its printer reference again.
    if (!printer.Failed())
        return true;
    // The printer is gone with this: it is not touched again.
    if (source.Failed)
        source.Failed();
    prompter.MessageBox(dialog, TMsgKind::Error,
                        QStringLiteral("%1 could not be printed: the printer did not start. Choose another printer "
                                       "with File, Print Setup.")
                            .arg(what),
                        mbOK);
    return false;
}

void AddPrintedChart(QTextDocument& document, const QString& name, QSize size,
                     const std::function<void(QPainter&, const QRectF&)>& paint)
{
    // A size of 200 by 100 gives 600 by 300 pixels, and the ratio of 3 lets `paint` still work in
    // 200 by 100. A new QImage has undefined pixels, so `paint` has to cover the whole rectangle.
    QImage chart(size * 3, QImage::Format_RGB32);
    chart.setDevicePixelRatio(3);
    {
        // The block ends the painter before the image is handed to the document.
        QPainter painter(&chart);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    document.addResource(QTextDocument::ImageResource, QUrl(name), chart);
}

void SaveReportCsv(IPrompter& prompter, QWidget* dialog, const QString& startFolder,
                   const std::function<std::string()>& csv)
{
    TFileDialogRequest request =
        SaveFileRequest(QStringLiteral("Save as CSV"), QStringLiteral("CSV Files (*.csv)|*.csv"), QStringLiteral("csv"));
    request.StartFolder = startFolder;
    const auto path = prompter.SaveFileName(dialog, request);
    if (!path)
        return;
    // The text is made only now, once a file is chosen, so cancelling costs nothing.
    const TFileResult written = WriteFileSafely(QFile::encodeName(*path).toStdString(), csv());
    if (!written.Ok())
        prompter.MessageBox(dialog, TMsgKind::Error, FromUtf8(written.Message), mbOK);
}

void SetUpReportForm(QDialog* dialog, const QString& caption, QSize clientSize, QSize minimumSize, int helpTopic)
{
    SetUpDialogForm(dialog, caption, clientSize, true);
    SetHelpTopic(dialog, helpTopic);
    // The fixed-size hint must go and the maximum size be lifted, or the window could not be
    // enlarged.
    dialog->setWindowFlags((dialog->windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) | Qt::WindowMaximizeButtonHint);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SizeToScreen(dialog, clientSize, minimumSize);
}

QTableWidget* ReportTable(QWidget* parent, const char* name, int columns)
{
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    // Not kept in a variable: the table owns it.
    new TColumnFitter(table);
    return table;
}

bool FirstColumnLeft(std::size_t column)
{
    return column == 0;
}

void FillReportTable(QTableWidget* table, const TTextTable& cells, const std::function<bool(std::size_t)>& left)
{
    // The first row of the cells holds the titles, so there must be at least that one row; row r
    // of the cells becomes row r - 1 of the table.
    QStringList titles;
    for (const std::string& title : cells.front())
        titles << FromUtf8(title);
    table->setHorizontalHeaderLabels(titles);
    table->setRowCount(static_cast<int>(cells.size()) - 1);
    for (std::size_t r = 1; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            auto* item = new QTableWidgetItem(FromUtf8(cells[r][c]));
            item->setTextAlignment(left(c) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
        }
    FitColumns(table);
}

void FitColumns(QTableWidget* table)
{
    QHeaderView* header = table->horizontalHeader();
    const int columns = table->columnCount();
    if (columns == 0)
        return;
    std::vector<int> widths(static_cast<std::size_t>(columns));
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        // QTableView makes this function protected, while the base class has it public, hence the
        // cast.
        const int cells = static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c);
        widths[static_cast<std::size_t>(c)] = std::max(header->sectionSizeHint(c), cells);
        total += widths[static_cast<std::size_t>(c)];
    }
    // Columns needing 100, 80 and 60 in a viewport of 400 leave 160 to share: 53 each, and the 1
    // left over goes to the last, giving 153, 133 and 114. Columns that need more than the
    // viewport has keep their widths.
    const int spare = std::max(0, table->viewport()->width() - total);
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, widths[static_cast<std::size_t>(c)] + spare / columns
                                     + (c == columns - 1 ? spare % columns : 0));
}

} // namespace sharetide
