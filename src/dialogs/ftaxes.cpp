/*
 * Shows one tax year of a fund at a time and hands that year out as text, print or CSV. The
 * constructor works out the whole fund's report once into m_report; each choice of year then cuts
 * m_year out of it and refills the tables and labels. Copy, Print and Save read m_year and not the
 * widgets, so they give the year on screen, and cboYearChange must have run before them. Screen,
 * clipboard and paper share the same table builders, which keeps their rows and number formats
 * alike.
 */
#include "ftaxes.h"

#include "dialogform.h"

#include "calculators/taxestext.h"
#include "model/charset.h"
#include "model/fund.h"
#include "model/tabtext.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>


namespace sharetide {

namespace {

constexpr QSize kClientSize(820, 600);
constexpr QSize kMinimumSize(640, 440);
constexpr int kHelpTopic = 66;
// The date sold, the term and the date acquired read as text.
bool SalesTextColumn(std::size_t column)
{
    // Columns count from zero. The same test goes to the table on screen and to the printed one,
    // so both treat the same columns as text.
    return column == 0 || column == 1 || column == 3;
}

} // namespace

// The order matters: the controls are made first, then the report is computed, the years are
// listed, the signals connected and the first year shown. The fund is held by reference and its
// name is read again when printing or saving, so it must outlive the dialog.
TfrmTaxReport::TfrmTaxReport(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional,
                             TPrinterSource printer, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("frmTaxReport"));
    SetUpReportForm(this, QStringLiteral("Tax Report"), kClientSize, kMinimumSize, kHelpTopic);

    // The fund keeps its name in Windows-1252, so it is decoded to UTF-8 before Qt gets it;
    // accented letters would come out wrong otherwise.
    auto* lblName = Named(new QLabel(FromUtf8(DecodeWindows1252(fund.Info.Name.Text())), this), "lblName");
    lblName->setFont(FormFont(14, true));
    auto* lblYear = Named(new QLabel(QStringLiteral("&Year"), this), "lblYear");
    m_cboYear = Named(new QComboBox(this), "cboYear");
    lblYear->setBuddy(m_cboYear);
    SetHint(m_cboYear, QStringLiteral(" The tax year: the years with a sale or a distribution"));

    m_tblSales = ReportTable(this, "tblSales", 7);
    auto* lblSales = Named(new QLabel(QStringLiteral("Sal&es"), this), "lblSales");
    lblSales->setBuddy(m_tblSales);
    m_tblTotals = ReportTable(this, "tblTotals", 5);
    auto* lblTotals = Named(new QLabel(QStringLiteral("&Totals by Term"), this), "lblTotals");
    lblTotals->setBuddy(m_tblTotals);

    auto* distributions = Named(new QGroupBox(QStringLiteral("Distributions"), this), "grpDistributions");
    auto* distributionsLayout = new QGridLayout(distributions);
    m_lblOrdinary = Named(new QLabel(distributions), "lblOrdinaryDividends");
    m_lblCapitalGain = Named(new QLabel(distributions), "lblCapitalGainDistributions");
    int row = 0;
    // The row moves on only when the value is placed, so a title and its amount share a row: 0 for
    // ordinary dividends, 1 for capital gains.
    for (auto [title, value] : {std::pair{"Ordinary Dividends", m_lblOrdinary},
                                std::pair{"Capital Gain Distributions", m_lblCapitalGain}}) {
        distributionsLayout->addWidget(new QLabel(QString::fromLatin1(title), distributions), row, 0);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        distributionsLayout->addWidget(value, row++, 1);
    }
    distributionsLayout->setColumnMinimumWidth(1, 120);
    // The empty third column takes the spare width, which keeps the amounts close to their names
    // in a wide window.
    distributionsLayout->setColumnStretch(2, 1);

    m_btnCopy = Named(new QPushButton(QStringLiteral("&Copy"), this), "btnCopy");
    SetHint(m_btnCopy, QStringLiteral(" Copies the year's sales, totals and distributions as tab-separated text"));
    m_btnPrint = Named(new QPushButton(QStringLiteral("P&rint"), this), "btnPrint");
    SetHint(m_btnPrint, QStringLiteral(" Prints the year's sales, totals and distributions"));
    m_btnSaveCsv = Named(new QPushButton(QStringLiteral("&Save as CSV..."), this), "btnSaveCsv");
    SetHint(m_btnSaveCsv, QStringLiteral(" Saves the year's sales as a CSV file in the columns of the tax form"));
    m_btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");

    auto* yearLine = new QHBoxLayout;
    yearLine->addWidget(lblYear);
    yearLine->addWidget(m_cboYear);
    yearLine->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_btnCopy, m_btnPrint, m_btnSaveCsv, m_btnClose})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addLayout(yearLine);
    layout->addWidget(lblSales);
    // Spare height is shared three to one between the sales and the totals, as a year may have
    // many sales but few terms.
    layout->addWidget(m_tblSales, 3);
    layout->addWidget(lblTotals);
    layout->addWidget(m_tblTotals, 1);
    layout->addWidget(distributions);
    layout->addLayout(buttons);
    // The totals table holds two rows: it needs no more room than they do.
    m_tblTotals->setMinimumHeight(m_tblTotals->horizontalHeader()->sizeHint().height()
                                  + 2 * m_tblTotals->verticalHeader()->defaultSectionSize() + 2 * m_tblTotals->frameWidth());

    // Each call puts its second control right after its first, so the chain has to be built from
    // the front to the back.
    setTabOrder(m_cboYear, m_tblSales);
    setTabOrder(m_tblSales, m_tblTotals);
    setTabOrder(m_tblTotals, m_btnCopy);
    setTabOrder(m_btnCopy, m_btnPrint);
    setTabOrder(m_btnPrint, m_btnSaveCsv);
    setTabOrder(m_btnSaveCsv, m_btnClose);

    // When the computation throws, the assignment never happens: the error is reported, m_report
    // stays as constructed and the dialog still opens.
    try {
        m_report = ComputeTaxes(fund.Transactions());
    } catch (const std::exception& error) {
        ReportError(m_prompter, this, error);
    }
    // The year goes in as item data too, so cboYearChange reads a number back and need not parse
    // the text. Adding the first item already changes the current index, which is why the signal
    // is connected only after this loop.
    for (const int year : TaxYears(m_report))
        m_cboYear->addItem(FromUtf8(YearText(year)), year);
    // A fund with nothing to report has no year to copy, print or save.
    for (QWidget* control : std::initializer_list<QWidget*>{m_cboYear, m_btnCopy, m_btnPrint, m_btnSaveCsv})
        control->setEnabled(m_cboYear->count() > 0);
    connect(m_cboYear, &QComboBox::currentIndexChanged, this, &TfrmTaxReport::cboYearChange);
    connect(m_btnCopy, &QPushButton::clicked, this, &TfrmTaxReport::btnCopyClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmTaxReport::btnPrintClick);
    connect(m_btnSaveCsv, &QPushButton::clicked, this, &TfrmTaxReport::btnSaveCsvClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The signal was not connected while the list was filled, so the first year is shown by hand.
    // With no years this still fills the tables and labels.
    cboYearChange();
    (m_cboYear->isEnabled() ? static_cast<QWidget*>(m_cboYear) : m_btnClose)->setFocus();
}

void TfrmTaxReport::cboYearChange()
{
    // An empty list has the current index -1, which gives year 0.
    m_shownYear = m_cboYear->currentIndex() >= 0 ? m_cboYear->currentData().toInt() : 0;
    // m_year has to be replaced before the lines below, since the tables and DistributionsFigures
    // are made from it.
    m_year = TaxReportOfYear(m_report, m_shownYear);
    FillReportTable(m_tblSales, TaxSalesTable(m_year, m_regional), SalesTextColumn);
    FillReportTable(m_tblTotals, TaxTotalsTable(m_year, m_regional));
    const TTextTable figures = DistributionsFigures();
    // Row 0 of the figures is the heading, so rows 1 and 2 hold the amounts, in column 1. A change
    // to the order of rows in DistributionsFigures must be followed here.
    m_lblOrdinary->setText(FromUtf8(figures[1][1]));
    m_lblCapitalGain->setText(FromUtf8(figures[2][1]));
}

// The year's distributions by kind as a table of names and amounts, none
// counting as nothing paid.
TTextTable TfrmTaxReport::DistributionsFigures() const
{
    const TTaxDistributions paid = m_year.Distributions.empty() ? TTaxDistributions{} : m_year.Distributions.front();
    return {{"Distributions", "Amount"},
            {"Ordinary Dividends", FormatMoney(paid.Ordinary, m_regional)},
            {"Capital Gain Distributions", FormatMoney(paid.CapitalGain, m_regional)}};
}

// Made from m_year afresh at each call, with amounts in the regional format as on screen.
std::string TfrmTaxReport::Text() const
{
    return TabSeparated(TaxSalesTable(m_year, m_regional)) + "\r\n" + TabSeparated(TaxTotalsTable(m_year, m_regional))
           + "\r\n" + TabSeparated(DistributionsFigures());
}

void TfrmTaxReport::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(FromUtf8(Text()));
}

QString TfrmTaxReport::PrintedHtml() const
{
    // The name is put into HTML, where an unescaped & or < would be read as markup.
    const QString name = FromUtf8(DecodeWindows1252(m_fund.Info.Name.Text())).toHtmlEscaped();
    // One arg() call fills both places in a single pass, so a fund name that itself holds
    // something like %1 is printed as it stands.
    return QStringLiteral("<h2>Tax Report %1</h2><p>%2</p><h3>Sales</h3>").arg(FromUtf8(YearText(m_shownYear)), name)
           + HtmlTable(TaxSalesTable(m_year, m_regional), SalesTextColumn) + QStringLiteral("<h3>Totals by Term</h3>")
           + HtmlTable(TaxTotalsTable(m_year, m_regional), FirstColumnLeft) + QStringLiteral("<h3>Distributions</h3>")
           + HtmlTable(DistributionsFigures(), FirstColumnLeft);
}

void TfrmTaxReport::btnPrintClick()
{
    IPrinter* printer = ReportPrinter(m_printer, m_prompter, this);
    if (!printer)
        return;
    const bool toFile = printer->HasNoPrinter();
    // With no printer the output needs a file first; if none is chosen, nothing is laid out or
    // printed.
    if (toFile && !ChooseFileToPrintInto(m_prompter, this, *printer, QStringLiteral("tax report")))
        return;
    // The keyboard comes back from the file dialog before the print holds
    // up the events: with no window manager to hand it back, it would stay
    // with no window.
    activateWindow();
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(PrintedHtml());
    // The file was for this print only; the next one asks again.
    if (PrintReport(document, *printer, m_printer, m_prompter, this, QStringLiteral("The tax report")) && toFile)
        printer->SetOutputFileName(QString());
}

void TfrmTaxReport::btnSaveCsvClick()
{
    // The CSV text is passed as a function, so it is built when SaveReportCsv calls for it, from
    // the year shown at that moment.
    SaveReportCsv(m_prompter, this, QString(), [this] { return TaxCsv(m_year, TaxSecurityName(m_fund.Info), false); });
}

} // namespace sharetide
