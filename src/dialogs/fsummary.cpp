#include "fsummary.h"

#include "gainchart.h"
#include "reportform.h"

#include "calculators/summarytext.h"
#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/real48.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/printer.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sharetide {

namespace {

constexpr QSize kClientSize(900, 640);
constexpr QSize kMinimumSize(720, 480);
// The figures the fields do not show already: all but the date and price.
constexpr int kFieldFigures = 2;

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The figures as a table of two columns, their names and their values.
TTextTable FiguresTable(const TFundSummary& summary, const TRegionalSettings& regional)
{
    TTextTable figures;
    for (const auto& [name, text] : SummaryFigureTexts(summary, regional))
        figures.push_back({name, text});
    return figures;
}

} // namespace

TfrmFundSummary::TfrmFundSummary(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional,
                                 TPrinterSource printer, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional), m_printer(std::move(printer)),
      m_records(fund.Transactions())
{
    setObjectName(QStringLiteral("frmFundSummary"));
    // Unlike the calculators the summary has tables that grow with the fund.
    SetUpReportForm(this, QStringLiteral("Fund Summary"), kClientSize, kMinimumSize, 60);

    auto* asOf = Named(new QGroupBox(QStringLiteral("As Of"), this), "grpAsOf");
    auto* asOfLayout = new QHBoxLayout(asOf);
    auto* lblDate = Named(new QLabel(QStringLiteral("&Date"), asOf), "lblDate");
    m_txtDate = Named(new QLineEdit(asOf), "txtDate");
    lblDate->setBuddy(m_txtDate);
    auto* lblSharePrice = Named(new QLabel(QStringLiteral("Share &Price"), asOf), "lblSharePrice");
    m_txtSharePrice = Named(new QLineEdit(asOf), "txtSharePrice");
    lblSharePrice->setBuddy(m_txtSharePrice);
    SetHint(m_txtDate, QStringLiteral(" The date the figures are worked out on"));
    SetHint(m_txtSharePrice, QStringLiteral(" The share price that values the shares held"));
    asOfLayout->addWidget(lblDate);
    asOfLayout->addWidget(m_txtDate);
    asOfLayout->addSpacing(16);
    asOfLayout->addWidget(lblSharePrice);
    asOfLayout->addWidget(m_txtSharePrice);
    asOfLayout->addStretch();

    auto* figures = Named(new QGroupBox(QStringLiteral("Figures"), this), "grpFigures");
    auto* figuresLayout = new QGridLayout(figures);
    const auto names = SummaryFigureTexts(TFundSummary{}, m_regional);
    for (std::size_t i = kFieldFigures; i < names.size(); ++i) {
        const int row = static_cast<int>(i) - kFieldFigures;
        figuresLayout->addWidget(new QLabel(FromUtf8(names[i].first), figures), row, 0);
        auto* value = new QLabel(figures);
        value->setObjectName(QStringLiteral("lblFigure%1").arg(row));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::NoTextInteraction);
        figuresLayout->addWidget(value, row, 1);
        m_figures.push_back(value);
    }
    figuresLayout->setColumnMinimumWidth(1, 120);
    figuresLayout->setRowStretch(static_cast<int>(names.size()) - kFieldFigures, 1);

    m_tblSales = ReportTable(this, "tblSales", 5);
    m_tblYears = ReportTable(this, "tblYears", 8);
    m_chtGains = new TGainChart(this);

    m_btnCopy = Named(new QPushButton(QStringLiteral("&Copy"), this), "btnCopy");
    SetHint(m_btnCopy, QStringLiteral(" Copies the figures and the tables as tab-separated text"));
    m_btnPrint = Named(new QPushButton(QStringLiteral("P&rint"), this), "btnPrint");
    SetHint(m_btnPrint, QStringLiteral(" Prints the figures, the tables and the chart"));
    m_btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");

    auto* lblName = Named(new QLabel(FromUtf8(DecodeWindows1252(fund.Info.Name.Text())), this), "lblName");
    lblName->setFont(FormFont(14, true));
    auto* left = new QVBoxLayout;
    left->addWidget(lblName);
    left->addWidget(asOf);
    left->addWidget(figures, 1);
    auto* right = new QVBoxLayout;
    auto* lblSales = new QLabel(QStringLiteral("&Sales"), this);
    lblSales->setBuddy(m_tblSales);
    auto* lblYears = new QLabel(QStringLiteral("&Years"), this);
    lblYears->setBuddy(m_tblYears);
    right->addWidget(m_chtGains, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 0);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCopy);
    buttons->addWidget(m_btnPrint);
    buttons->addWidget(m_btnClose);
    // The figures, tables and chart scroll where the screen is too small for
    // them (a large scale on a small screen), so that no row is squeezed and
    // the buttons stay in reach.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(top, 3);
    // The sales and the years have columns enough to want the window's
    // whole width.
    contentLayout->addWidget(lblSales);
    contentLayout->addWidget(m_tblSales, 1);
    contentLayout->addWidget(lblYears);
    contentLayout->addWidget(m_tblYears, 2);
    auto* scroll = Named(new QScrollArea(this), "scrSummary");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    m_exits.Add(m_txtDate, [this] { txtDateExit(); });
    m_exits.Add(m_txtSharePrice, [this] { txtSharePriceExit(); });
    connect(m_btnCopy, &QPushButton::clicked, this, &TfrmFundSummary::btnCopyClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmFundSummary::btnPrintClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(m_txtDate, m_txtSharePrice);
    setTabOrder(m_txtSharePrice, m_tblSales);
    setTabOrder(m_tblSales, m_tblYears);
    setTabOrder(m_tblYears, m_btnCopy);
    setTabOrder(m_btnCopy, m_btnPrint);
    setTabOrder(m_btnPrint, m_btnClose);

    m_date = DefaultSummaryDate(m_records);
    m_sharePrice = Round48(DefaultSummaryPrice(m_records, m_date));
    Recalculate();
    ShowFields();
    m_txtDate->setFocus();
}

std::string TfrmFundSummary::Text() const
{
    return TabSeparated(FiguresTable(m_summary, m_regional)) + "\r\n" + TabSeparated(SummarySalesTable(m_summary, m_regional)) + "\r\n"
           + TabSeparated(SummaryYearsTable(m_summary, m_regional));
}

void TfrmFundSummary::txtDateExit()
{
    const auto date = ReadDate(m_txtDate->text().toStdString(), m_regional, Today(), m_date);
    if (date && *date != m_date) {
        m_date = *date;
        if (!m_priceTyped)
            m_sharePrice = Round48(DefaultSummaryPrice(m_records, m_date));
        Recalculate();
    }
    ShowFields();
}

void TfrmFundSummary::txtSharePriceExit()
{
    if (const auto number = ReadNumber(m_txtSharePrice->text().toStdString(), m_regional)) {
        try {
            const double price = Round48(*number);
            if (price != m_sharePrice) {
                m_sharePrice = price;
                m_priceTyped = true;
                Recalculate();
            }
        } catch (const EOverflow& error) {
            ReportError(m_prompter, this, error);
        }
    }
    ShowFields();
}

void TfrmFundSummary::Recalculate()
{
    try {
        m_summary = ComputeSummary(m_records, m_date, m_sharePrice);
    } catch (const std::exception& error) {
        ReportError(m_prompter, this, error);
    }
    const auto texts = SummaryFigureTexts(m_summary, m_regional);
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        m_figures[i]->setText(FromUtf8(texts[i + kFieldFigures].second));
    FillReportTable(m_tblSales, SummarySalesTable(m_summary, m_regional));
    FillReportTable(m_tblYears, SummaryYearsTable(m_summary, m_regional));
    m_chtGains->SetContent(GainChartContent(m_summary.Years));
}

void TfrmFundSummary::ShowFields()
{
    m_txtDate->setText(FromUtf8(FormatDateLong(m_date, m_regional)));
    m_txtSharePrice->setText(FromUtf8(FormatFixed(m_sharePrice, 3, m_regional)));
}

void TfrmFundSummary::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(FromUtf8(Text()));
}

QString TfrmFundSummary::PrintedHtml() const
{
    TTextTable figures = FiguresTable(m_summary, m_regional);
    figures.insert(figures.begin(), {"Name", DecodeWindows1252(m_fund.Info.Name.Text())});
    return QStringLiteral("<h2>Fund Summary</h2>") + HtmlTable(figures) + QStringLiteral("<h3>Sales</h3>")
           + HtmlTable(SummarySalesTable(m_summary, m_regional)) + QStringLiteral("<h3>Years</h3>")
           + HtmlTable(SummaryYearsTable(m_summary, m_regional))
           + QStringLiteral("<h3>Gain by Year</h3><img src=\"summary-chart.png\" width=\"640\" height=\"240\">");
}

void TfrmFundSummary::btnPrintClick()
{
    IPrinter* printer = ReportPrinter(m_printer, m_prompter, this);
    if (!printer)
        return;
    if (printer->HasNoPrinter()) {
        m_prompter.MessageBox(this, TMsgKind::Error,
                             QStringLiteral("There is no printer to print the summary on. Choose a printer, or a "
                                            "file to print into, with File, Print Setup."),
                             mbOK);
        return;
    }
    QTextDocument document;
    document.setDefaultFont(font());
    QImage chart(QSize(640, 240) * 3, QImage::Format_RGB32);
    chart.setDevicePixelRatio(3);
    {
        QPainter painter(&chart);
        PaintGainBars(painter, QRectF(0, 0, 640, 240), m_chtGains->Content(), font());
    }
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("summary-chart.png")), chart);
    document.setHtml(PrintedHtml());
    PrintReport(document, *printer, m_printer, m_prompter, this, QStringLiteral("The summary"));
}

} // namespace sharetide
