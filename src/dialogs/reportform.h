#pragma once

#include "calculators/summarytext.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>

class QDialog;
class QPainter;
class QRectF;
class QTableWidget;
class QTextDocument;
class QWidget;

namespace sharetide {

class IPrinter;
class IPrompter;

// What the windows that report on the fund share: the Fund Summary and the
// Tax Report.

// Where a report prints: the program's printer, and what to do when it
// would not start (Qt keeps a failed printer busy, so the program makes a
// fresh one).
struct TPrinterSource {
    std::function<IPrinter&()> Printer;
    std::function<void()> Failed;
};

// The printer a report prints on; none, once the user is told why, when the
// printing library cannot be opened.
IPrinter* ReportPrinter(const TPrinterSource& source, IPrompter& prompter, QWidget* dialog);

// Prints the document on the printer as it is set; false, once the printer
// is given up and the user told, when it did not start. `what` names what
// was printed ("The summary").
bool PrintDocument(QTextDocument& document, IPrinter& printer, const TPrinterSource& source, IPrompter& prompter,
                   QWidget* dialog, const QString& what);

// PrintDocument with the document's text at a size in points.
bool PrintReport(QTextDocument& document, IPrinter& printer, const TPrinterSource& source, IPrompter& prompter,
                 QWidget* dialog, const QString& what);

// Adds a chart to the printed document as the image `name` its HTML shows
// at `size`, painted by `paint` at three times the pixels, sharp on paper.
void AddPrintedChart(QTextDocument& document, const QString& name, QSize size,
                     const std::function<void(QPainter&, const QRectF&)>& paint);

// Save as CSV: asks for the file (starting in `startFolder` when it is
// given) and writes what `csv` makes into it, telling the user when the
// writing fails.
void SaveReportCsv(IPrompter& prompter, QWidget* dialog, const QString& startFolder,
                   const std::function<std::string()>& csv);

// A report's window: a dialog form whose tables grow with the fund, so it
// is sizeable, and opens at `clientSize` but no larger than the screen.
void SetUpReportForm(QDialog* dialog, const QString& caption, QSize clientSize, QSize minimumSize, int helpTopic);

// A read-only table the keyboard passes through: Tab leaves it, the arrows
// scroll it. Its columns fit its width whenever that changes (FitColumns).
QTableWidget* ReportTable(QWidget* parent, const char* name, int columns);

// The tables' usual alignment: the first column left, the figures right.
bool FirstColumnLeft(std::size_t column);

// Shows the cells, the titles first, and fits the columns; the columns
// `left` says are text, aligned left, the others figures, aligned right.
void FillReportTable(QTableWidget* table, const TTextTable& cells,
                     const std::function<bool(std::size_t)>& left = FirstColumnLeft);

// Each column as wide as its title and cells need, and what the table has
// beyond that shared among them, so that the table fills its width.
void FitColumns(QTableWidget* table);

} // namespace sharetide
