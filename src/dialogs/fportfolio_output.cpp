// The Portfolio's settings, and its table copied, saved as CSV and printed.
#include "fportfolio.h"

#include "calculators/portfoliotext.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTableWidget>
#include <QTextDocument>

namespace sharetide {

namespace {

// Gives PrintedHtml the portfolio's own test of a text column in the form it hands to HtmlTable,
// with the std::size_t column cast to int.
bool TextColumnLeft(std::size_t column)
{
    return IsPortfolioTextColumn(static_cast<int>(column));
}

} // namespace

// The folder is the first of three that is not empty: the kept one, FirstFolder, the home
// directory. With nothing kept, the order and the widths stay as they are.
void TfrmPortfolio::ReadSettings()
{
    const std::optional<TPortfolioSettings> kept =
        m_services.Memory ? m_services.Memory->Recall() : std::optional<TPortfolioSettings>();
    const QString folder = kept ? kept->Folder : QString();
    m_folder = !folder.isEmpty()                  ? folder.toStdString()
               : !m_services.FirstFolder.empty() ? m_services.FirstFolder
                                                  : QDir::homePath().toStdString();
    m_txtFolder->setText(FromUtf8(m_folder));
    {
        // Ticking the box from here would otherwise emit its signals, as if the user had changed
        // the choice.
        const QSignalBlocker quiet(m_chkSubfolders);
        m_chkSubfolders->setChecked(kept && kept->Subfolders != 0);
    }
    if (!kept)
        return;
    const int column = kept->SortColumn;
    // A column outside the table is ignored, and an order other than 1 sorts ascending.
    if (column >= 0 && column < kPortfolioColumns)
        m_tblFunds->sortByColumn(column, kept->SortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QStringList widths = kept->Widths.split(QLatin1Char(','));
    // Each width is judged alone: "80,abc,5000,120" sets columns 0 and 3 and leaves 1 and 2. An
    // empty text splits into one empty part, which is no number and sets nothing.
    for (int c = 0; c < kPortfolioColumns && c < widths.size(); ++c) {
        bool ok = false;
        const int width = widths.at(c).toInt(&ok);
        if (ok && width >= 8 && width <= 4000) {
            m_tblFunds->setColumnWidth(c, width);
            m_widthsKept = true;
        }
    }
}

// Writes what ReadSettings reads back, in the same terms: 1 for descending, and the widths joined
// by commas in column order.
void TfrmPortfolio::WriteSettings() const
{
    if (!m_services.Memory)
        return;
    QStringList widths;
    for (int c = 0; c < kPortfolioColumns; ++c)
        widths << QString::number(m_tblFunds->columnWidth(c));
    const QHeaderView* header = m_tblFunds->horizontalHeader();
    TPortfolioSettings kept;
    kept.Folder = FromUtf8(m_folder);
    kept.Subfolders = m_chkSubfolders->isChecked() ? 1 : 0;
    kept.SortColumn = header->sortIndicatorSection();
    kept.SortOrder = header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0;
    kept.Widths = widths.join(QLatin1Char(','));
    m_services.Memory->Remember(kept);
}

// Takes the texts from the grid, so the rows come in the order it is sorted in now. Each row needs
// an item in each column, as item() gives null where none was set.
TTextTable TfrmPortfolio::Table() const
{
    TTextTable table{PortfolioTitles()};
    for (int row = 0; row < m_tblFunds->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int c = 0; c < kPortfolioColumns; ++c)
            cells.push_back(m_tblFunds->item(row, c)->text().toStdString());
        table.push_back(std::move(cells));
    }
    // The total row is made from m_total, not read from the grid; while there is no total, the
    // table ends with the last fund.
    if (m_total)
        table.push_back(PortfolioTotalCells(*m_total, m_services.Regional));
    return table;
}

void TfrmPortfolio::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(FromUtf8(TabSeparated(Table())));
}

void TfrmPortfolio::btnSaveCsvClick()
{
    SaveReportCsv(*m_services.Prompter, this, FromUtf8(m_folder), [this] { return CommaSeparated(Table()); });
}

// Both values go into one arg() call, so a "%2" in a folder's name is not taken for the date's
// place.
QString TfrmPortfolio::PrintedHtml() const
{
    return QStringLiteral("<h2>Portfolio</h2><p>%1, as of %2</p>")
               .arg(FromUtf8(m_folder).toHtmlEscaped(), FromUtf8(FormatDateLong(m_date, m_services.Regional)))
           + HtmlTable(Table(), TextColumnLeft)
           + QStringLiteral("<p><img src=\"portfolio-chart.png\" width=\"640\" height=\"260\"></p>");
}

void TfrmPortfolio::btnPrintClick()
{
    IPrinter* printer = ReportPrinter(m_services.Printer, *m_services.Prompter, this);
    if (!printer)
        return;
    const bool toFile = printer->HasNoPrinter();
    if (toFile && !ChooseFileToPrintInto(*m_services.Prompter, this, *printer, QStringLiteral("portfolio")))
        return;
    QTextDocument document;
    document.setDefaultFont(font());
    // The name and the size repeat those of the img tag in PrintedHtml and must change with them.
    AddPrintedChart(document, QStringLiteral("portfolio-chart.png"), QSize(640, 260),
                    [this](QPainter& painter, const QRectF& place) { m_chtPortfolio->Paint(painter, place); });
    document.setHtml(PrintedHtml());
    // The file was for this print only; the next one asks again. A printer
    // that did not start is given up, file and all.
    if (PrintDocument(document, *printer, m_services.Printer, *m_services.Prompter, this,
                      QStringLiteral("The portfolio"))
        && toFile)
        printer->SetOutputFileName(QString());
}

} // namespace sharetide
