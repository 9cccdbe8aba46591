/*
 * Shows one fund's figures, sales, years and returns as of a date and a share price, with a chart
 * and, if wanted, another fund as a benchmark. A new date or price goes through Recalculate, which
 * computes m_summary, fills the figures and tables and then calls ShowReturns. ShowReturns derives
 * m_returns from m_summary and the benchmark, so a change of benchmark needs that second step
 * alone. Copying and printing build their text from the same two results. Whatever changes
 * m_benchmark must be followed by ShowReturns before the returns are shown, copied or printed,
 * since m_returns decides whether the benchmark's name is used.
 */
#include "fsummary.h"

#include "gainchart.h"
#include "reportform.h"

#include "calculators/priceage.h"
#include "calculators/returnstext.h"
#include "calculators/summarytext.h"
#include "model/charset.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/real48.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/printer.h"
#include "platform/settingsmemory.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace sharetide {

namespace {

constexpr QSize kClientSize(920, 800);
constexpr QSize kMinimumSize(720, 480);
// The figures the fields do not show already: all but the date and price.
constexpr int kFieldFigures = 2;

// The figures as a table of two columns, their names and their values.
TTextTable FiguresTable(const TFundSummary& summary, const TRegionalSettings& regional)
{
    TTextTable figures;
    for (const auto& [name, text] : SummaryFigureTexts(summary, regional))
        figures.push_back({name, text});
    return figures;
}

} // namespace

// Builds the widgets first and fills them last, because Recalculate and ShowReturns write straight
// into the labels, tables and chart made here. The fund's transactions are taken once, into
// m_records, and the calculations work on those.
TfrmFundSummary::TfrmFundSummary(const TFund& fund, IPrompter& prompter, const TRegionalSettings& regional,
                                 TPrinterSource printer, IBenchmarkMemory* benchmarks, QWidget* parent)
    : QDialog(parent), m_fund(fund), m_prompter(prompter), m_regional(regional), m_printer(std::move(printer)),
      m_records(fund.Transactions()), m_benchmarks(benchmarks)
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
    m_lblOldPrice = Named(new QLabel(asOf), "lblOldPrice");
    m_lblOldPrice->setStyleSheet(QStringLiteral("color: #c80000"));
    asOfLayout->addWidget(m_lblOldPrice);
    asOfLayout->addStretch();

    auto* figures = Named(new QGroupBox(QStringLiteral("Figures"), this), "grpFigures");
    auto* figuresLayout = new QGridLayout(figures);
    // An empty summary serves here for the names alone. The figures must come in the same number
    // and order for a real summary, because Recalculate matches texts to labels by position.
    const auto names = SummaryFigureTexts(TFundSummary{}, m_regional);
    for (std::size_t i = kFieldFigures; i < names.size(); ++i) {
        // The first figure shown has index 2 and lands in row 0 as lblFigure0, the next has index
        // 3 and lands in row 1.
        const int row = static_cast<int>(i) - kFieldFigures;
        figuresLayout->addWidget(new QLabel(FromUtf8(names[i].first), figures), row, 0);
        auto* value = new QLabel(figures);
        value->setObjectName(QStringLiteral("lblFigure%1").arg(row));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::NoTextInteraction);
        figuresLayout->addWidget(value, row, 1);
        m_figures.push_back(value);
    }
    // With ten names there would be eight rows, 0 to 7: the explanation then goes in row 8 across
    // both columns, and the empty row 9 takes the spare height so that the figures stay together
    // at the top.
    const int figureRows = static_cast<int>(names.size()) - kFieldFigures;
    auto* addUp = Named(new QLabel(QString::fromLatin1(kHowTheFiguresAddUp), figures), "lblHowTheyAddUp");
    addUp->setWordWrap(true);
    figuresLayout->addWidget(addUp, figureRows, 0, 1, 2);
    figuresLayout->setColumnMinimumWidth(1, 120);
    figuresLayout->setRowStretch(figureRows + 1, 1);

    m_tblSales = ReportTable(this, "tblSales", 5);
    m_tblYears = ReportTable(this, "tblYears", 8);
    m_chtGains = new TGainChart(this);

    m_btnCopy = Named(new QPushButton(QStringLiteral("&Copy"), this), "btnCopy");
    SetHint(m_btnCopy, QStringLiteral(" Copies the figures and the tables as tab-separated text"));
    m_btnPrint = Named(new QPushButton(QStringLiteral("P&rint"), this), "btnPrint");
    SetHint(m_btnPrint, QStringLiteral(" Prints the figures, the tables and the chart"));
    m_btnClose = Named(new QPushButton(QStringLiteral("Close"), this), "btnClose");

    // The fund keeps its name in Windows-1252, so it is decoded before FromUtf8 makes a QString of
    // it.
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
    // These two calls also set m_btnBenchmark and m_btnNoBenchmark, which the tab order and
    // ShowReturns need, so they must come before both.
    buttons->addWidget(MakeBenchmarkButton());
    buttons->addWidget(MakeNoBenchmarkButton());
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
    // Creates m_tblReturns and m_lblSameMoney as well as placing them, so it too must run before
    // the tab order is set and the first figures are shown.
    MakeReturnsSection(contentLayout);
    auto* scroll = Named(new QScrollArea(this), "scrSummary");
    scroll->setFrameShape(QFrame::NoFrame);
    // A scroll area takes the focus by default and would add a stop of its own to the Tab key's
    // round.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Lets the content grow with the window; otherwise it would keep its own size and the stretch
    // factors above would have no spare room to share out.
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

    // Each call puts its second widget right after its first, so the chain has to be built from
    // the front to the back.
    setTabOrder(m_txtDate, m_txtSharePrice);
    setTabOrder(m_txtSharePrice, m_tblSales);
    setTabOrder(m_tblSales, m_tblYears);
    setTabOrder(m_tblYears, m_tblReturns);
    setTabOrder(m_tblReturns, m_btnBenchmark);
    setTabOrder(m_btnBenchmark, m_btnNoBenchmark);
    setTabOrder(m_btnNoBenchmark, m_btnCopy);
    setTabOrder(m_btnCopy, m_btnPrint);
    setTabOrder(m_btnPrint, m_btnClose);

    // The order matters: the default price depends on the date, and the benchmark is read before
    // Recalculate so that the first returns shown are already compared with it.
    m_date = DefaultSummaryDate(m_records);
    // Rounded as txtSharePriceExit rounds a typed price, so that the two can be compared there
    // with a plain !=.
    m_sharePrice = Round48(DefaultSummaryPrice(m_records, m_date));
    UseRememberedBenchmark();
    Recalculate();
    ShowFields();
    m_txtDate->setFocus();
}

// Works from the last computed results, not from the widgets: figures, sales, years and returns in
// that order, then the line on the benchmark if there is one to give.
std::string TfrmFundSummary::Text() const
{
    return TabSeparated(FiguresTable(m_summary, m_regional)) + "\r\n" + TabSeparated(SummarySalesTable(m_summary, m_regional)) + "\r\n"
           + TabSeparated(YearsTable()) + "\r\n" + TabSeparated(ReturnsCells())
           + (SameMoneyLine().empty() ? std::string() : SameMoneyLine() + "\r\n");
}

// The screen, the copy and the print all take the years from here, so that a part year is worded
// alike in the three.
TTextTable TfrmFundSummary::YearsTable() const
{
    return SummaryYearsTable(m_summary, m_regional, "part year");
}

// A text that gives no date leaves everything as it was, and ShowFields then puts the current date
// back in the field. The same date typed in another form is only rewritten, with nothing computed
// again.
void TfrmFundSummary::txtDateExit()
{
    const auto date = ReadDate(m_txtDate->text().toStdString(), m_regional, Today(), m_date);
    if (date && *date != m_date) {
        m_date = *date;
        // Until a price is typed it follows the date; after that a new date keeps the typed price
        // and only values the shares on another day.
        if (!m_priceTyped)
            m_sharePrice = Round48(DefaultSummaryPrice(m_records, m_date));
        Recalculate();
    }
    ShowFields();
}

// The price counts as typed only if it differs, once rounded, from the one in use. With 12.5 in
// use, entering 12.50 changes nothing, while 12.6 is taken and from then on outlives changes of
// date.
void TfrmFundSummary::txtSharePriceExit()
{
    if (const auto number = ReadNumber(m_txtSharePrice->text().toStdString(), m_regional)) {
        try {
            // Rounding comes before the assignment, so a number too large for it is reported,
            // m_sharePrice keeps its value and ShowFields shows that again.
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

// Computes the summary and refreshes all that hangs on it. When the calculation throws, the error
// is reported and m_summary keeps its earlier value, which the rest of the method then shows.
void TfrmFundSummary::Recalculate()
{
    try {
        m_summary = ComputeSummary(m_records, m_date, m_sharePrice);
    } catch (const std::exception& error) {
        ReportError(m_prompter, this, error);
    }
    const auto texts = SummaryFigureTexts(m_summary, m_regional);
    // The labels leave out the date and the price, so label 0 takes text 2, label 1 text 3 and so
    // on.
    for (std::size_t i = 0; i < m_figures.size(); ++i)
        m_figures[i]->setText(FromUtf8(texts[i + kFieldFigures].second));
    FillReportTable(m_tblSales, SummarySalesTable(m_summary, m_regional));
    FillReportTable(m_tblYears, YearsTable());
    // Must come after the new m_summary, which the returns are computed from.
    ShowReturns();
    // A price the user typed is the user's own, however old the last one.
    const std::string old = m_priceTyped ? std::string() : OldPriceMark(m_records, m_date, m_regional);
    m_lblOldPrice->setText(FromUtf8(old));
    m_lblOldPrice->setVisible(!old.empty());
}

// Rewrites both fields from the members, which tidies an accepted entry and undoes a refused one.
// The price is shown with three decimals, while m_sharePrice keeps the value the calculations use.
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
    // The window shows the name in a label of its own, outside the figures, so the print adds it
    // as their first row.
    figures.insert(figures.begin(), {"Name", DecodeWindows1252(m_fund.Info.Name.Text())});
    // Each arg() applies only to the literal it is called on, so a percent sign in the name or in
    // a table is not taken for a place to fill.
    return QStringLiteral("<h2>Fund Summary</h2>") + HtmlTable(figures, FirstColumnLeft) + QStringLiteral("<p>")
           + QString::fromLatin1(kHowTheFiguresAddUp).toHtmlEscaped() + QStringLiteral("</p>")
           + QStringLiteral("<h3>Sales</h3>") + HtmlTable(SummarySalesTable(m_summary, m_regional), FirstColumnLeft)
           + QStringLiteral("<h3>Years</h3>") + HtmlTable(YearsTable(), FirstColumnLeft)
           + QStringLiteral("<h3>Returns</h3>") + HtmlTable(ReturnsCells(), FirstColumnLeft)
           + QStringLiteral("<p>%1</p>").arg(FromUtf8(SameMoneyLine()).toHtmlEscaped())
           + QStringLiteral("<h3>%1</h3><img src=\"summary-chart.png\" width=\"640\" height=\"240\">")
                 .arg(m_chtGains->Content().TopTitle.toHtmlEscaped());
}

void TfrmFundSummary::btnPrintClick()
{
    IPrinter* printer = ReportPrinter(m_printer, m_prompter, this);
    if (!printer)
        return;
    // Without a printer the print goes into a file, which has to be chosen first; if none is
    // chosen, nothing is printed.
    const bool toFile = printer->HasNoPrinter();
    if (toFile && !ChooseFileToPrintInto(m_prompter, this, *printer, QStringLiteral("summary")))
        return;
    QTextDocument document;
    document.setDefaultFont(font());
    // The name and the size repeat those of the img tag in PrintedHtml; change them together, or
    // the page will not find its picture or will stretch it.
    AddPrintedChart(document, QStringLiteral("summary-chart.png"), QSize(640, 240),
                    [this](QPainter& painter, const QRectF& place) {
                        // Draws the chart's present content and number of series afresh into the
                        // place on the page, so the print shows the benchmark exactly when the
                        // window does.
                        PaintGainBars(painter, place, m_chtGains->Content(), font(), m_chtGains->Series());
                    });
    document.setHtml(PrintedHtml());
    // The file was for this print only; the next one asks again.
    if (PrintReport(document, *printer, m_printer, m_prompter, this, QStringLiteral("The summary")) && toFile)
        printer->SetOutputFileName(QString());
}

namespace {

// The fund's file name is held as bytes in the system's encoding for file names. Decoding it gives
// the QString under which the benchmark is recalled and remembered; both must use this same form
// or the entry would not be found again.
QString SystemPath(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// What each column measures, and why the two rates differ.
QString ReturnsColumnHint(int column, const std::string& benchmarkName)
{
    // The numbers are positions in the table ReturnsCells makes, so a column added or moved there
    // needs its case moved here. Columns without a case get an empty hint.
    switch (column) {
    case 3:
        return QStringLiteral("What the fund itself returned over the period, each stretch between the days money "
                              "came or went weighed alike, so that, like a fund's published return, it does not "
                              "depend on when the money moved.");
    case 4:
        return QStringLiteral("The time-weighted return as a rate a year, given for periods of a year or more: part "
                              "of a year is never made into a rate a year.");
    case 5:
        return QStringLiteral("The rate a year the account earned on the money as it was in it (the Interest "
                              "Wizard's rate), which differs from the time-weighted return by how well the money's "
                              "coming and going was timed.");
    case 6:
        return QStringLiteral("The time-weighted return of the benchmark %1 over the same days, to set against "
                              "this fund's own.")
            .arg(FromUtf8(benchmarkName));
    default:
        return QString();
    }
}

} // namespace

// The six columns are only a start, as ShowReturns sets the count to fit its cells. The least
// height is the header, seven rows and 4 pixels: with a header of 24 and rows of 30 that is 24 +
// 210 + 4 = 238.
void TfrmFundSummary::MakeReturnsSection(QBoxLayout* layout)
{
    m_tblReturns = ReportTable(this, "tblReturns", 6);
    auto* lblReturns = new QLabel(QStringLiteral("Re&turns"), this);
    lblReturns->setBuddy(m_tblReturns);
    // Every period in sight for a fund of a few years.
    m_tblReturns->setMinimumHeight(m_tblReturns->horizontalHeader()->sizeHint().height()
                                   + 7 * m_tblReturns->verticalHeader()->defaultSectionSize() + 4);
    m_lblSameMoney = Named(new QLabel(this), "lblSameMoney");
    // One line that never widens the window; the whole of it is its hint.
    m_lblSameMoney->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(lblReturns);
    layout->addWidget(m_tblReturns, 2);
    layout->addWidget(m_lblSameMoney);
}

QPushButton* TfrmFundSummary::MakeBenchmarkButton()
{
    m_btnBenchmark = Named(new QPushButton(QStringLiteral("&Benchmark..."), this), "btnBenchmark");
    SetHint(m_btnBenchmark, QStringLiteral(" Picks another fund's file to compare this fund with"));
    connect(m_btnBenchmark, &QPushButton::clicked, this, &TfrmFundSummary::btnBenchmarkClick);
    return m_btnBenchmark;
}

// The button's visibility is left to ShowReturns, which shows it only while there is a benchmark,
// or a problem with one, to clear.
QPushButton* TfrmFundSummary::MakeNoBenchmarkButton()
{
    m_btnNoBenchmark = Named(new QPushButton(QStringLiteral("&No Benchmark"), this), "btnNoBenchmark");
    SetHint(m_btnNoBenchmark, QStringLiteral(" Stops comparing this fund with the benchmark"));
    connect(m_btnNoBenchmark, &QPushButton::clicked, this, &TfrmFundSummary::btnNoBenchmarkClick);
    return m_btnNoBenchmark;
}

void TfrmFundSummary::btnNoBenchmarkClick()
{
    // The focus would otherwise fall on a button about to be hidden.
    m_btnBenchmark->setFocus(Qt::OtherFocusReason);
    m_benchmark.reset();
    // The problem goes too, or SameMoneyLine would still show it and the button would stay in
    // sight.
    m_benchmarkProblem.clear();
    // Comes after the reset, so that an empty path is stored and the next window for this fund
    // starts without a benchmark.
    RememberBenchmark();
    ShowReturns();
}

// Returns nothing on success and the reason on failure. The members are set only once all the
// checks have passed, so a refused file leaves the benchmark in use as it was. m_summary must
// already be computed, as the trial run below measures against it.
std::optional<std::string> TfrmFundSummary::ReadBenchmark(const QString& path)
{
    TFund other;
    const TFileResult read = ReadFundFile(QFile::encodeName(path).toStdString(), other);
    if (!read.Ok())
        return read.Message;
    TBenchmark benchmark{path, DecodeWindows1252(other.Info.Name.Text()), other.Transactions()};
    // A fund without a name is called after its file: world.index.trx becomes "world.index", only
    // the last suffix being dropped.
    if (benchmark.Name.empty())
        benchmark.Name = QFileInfo(path).completeBaseName().toStdString();
    // Refused for this fund whatever the date: its first flow comes first.
    try {
        const TFundReturns tried = ComputeReturns(m_records, m_summary, &benchmark.Records);
        if (const auto refused = BenchmarkRefusalText(path.toStdString(), tried, m_regional))
            return refused;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    m_benchmark = std::move(benchmark);
    m_benchmarkProblem.clear();
    return std::nullopt;
}

// Runs once, from the constructor. Without a memory, or for a fund that has no file name, there is
// nothing to look up. A file that fails here brings no message box; its reason is kept for
// SameMoneyLine to show in the window.
void TfrmFundSummary::UseRememberedBenchmark()
{
    if (!m_benchmarks || m_fund.FileName.empty())
        return;
    const QString path = m_benchmarks->Recall(SystemPath(m_fund.FileName));
    if (path.isEmpty())
        return;
    // The refusal needs the figures the benchmark is measured against.
    try {
        // This summary only serves the check in ReadBenchmark; the constructor calls Recalculate
        // next, which computes it again.
        m_summary = ComputeSummary(m_records, m_date, m_sharePrice, false);
    } catch (const std::exception&) {
        return;  // Recalculate reports it
    }
    if (const auto problem = ReadBenchmark(path))
        m_benchmarkProblem = "No benchmark: " + *problem;
}

// No benchmark is stored as an empty path, which UseRememberedBenchmark takes to mean none.
void TfrmFundSummary::RememberBenchmark() const
{
    if (!m_benchmarks || m_fund.FileName.empty())
        return;
    m_benchmarks->Remember(SystemPath(m_fund.FileName), m_benchmark ? m_benchmark->Path : QString());
}

void TfrmFundSummary::btnBenchmarkClick()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Benchmark");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx");
    request.FilterIndex = 2;
    request.DefaultExt = QStringLiteral("trx");
    request.FileMustExist = true;
    const auto path = m_prompter.OpenFileName(this, request);
    if (!path)
        return;
    // A refused file is neither remembered nor shown, and the benchmark in use stays. The user has
    // just picked it, so the reason comes in a message box here.
    if (const auto problem = ReadBenchmark(*path)) {
        m_prompter.MessageBox(this, TMsgKind::Error, FromUtf8(*problem), mbOK);
        return;
    }
    RememberBenchmark();
    ShowReturns();
}

// Computes the returns from m_summary and refreshes the table, the line below it and the chart. If
// that throws, m_returns is emptied, so that no comparison from an earlier date or benchmark stays
// on show.
void TfrmFundSummary::ShowReturns()
{
    try {
        m_returns = ComputeReturns(m_records, m_summary, m_benchmark ? &m_benchmark->Records : nullptr);
    } catch (const std::exception& error) {
        m_returns = {};
        ReportError(m_prompter, this, error);
    }
    const TTextTable cells = ReturnsCells();
    // The number of columns can change with the benchmark, so it is taken from the title row each
    // time; the table must therefore have at least that row.
    m_tblReturns->setColumnCount(static_cast<int>(cells.front().size()));
    FillReportTable(m_tblReturns, cells);
    // Set after the filling, because horizontalHeaderItem gives null for a column that has no
    // header item yet.
    for (int c = 0; c < m_tblReturns->columnCount(); ++c)
        m_tblReturns->horizontalHeaderItem(c)->setToolTip(
            ReturnsColumnHint(c, m_benchmark ? m_benchmark->Name : std::string()));
    FitColumns(m_tblReturns);
    const std::string line = SameMoneyLine();
    m_lblSameMoney->setText(FromUtf8(line));
    m_lblSameMoney->setToolTip(FromUtf8(line));
    m_lblSameMoney->setVisible(!line.empty());
    // Also for a remembered file that could not be read, so that it can be
    // forgotten.
    m_btnNoBenchmark->setVisible(m_benchmark.has_value() || !m_benchmarkProblem.empty());
    // Asks m_returns and not m_benchmark: a benchmark can be held and yet refused for the present
    // date, and then the chart gets one series and no second name.
    const bool compared = m_returns.Benchmark.has_value();
    m_chtGains->SetContent(ReturnChartContent(m_returns, compared ? FromUtf8(m_benchmark->Name) : QString()),
                           compared ? 2 : 1);
}

// The name is read from m_benchmark only when m_returns holds a comparison, which ShowReturns can
// obtain only by passing in a benchmark's records.
TTextTable TfrmFundSummary::ReturnsCells() const
{
    return ReturnsTable(m_returns, m_regional,
                        m_returns.Benchmark ? std::optional(m_benchmark->Name) : std::nullopt);
}

// Three cases in order: a comparison gives its text, a benchmark held but not compared gives the
// reason it was refused, and otherwise the problem kept from reading a remembered file is given.
// That last one is empty when there was none, and ShowReturns then hides the label.
std::string TfrmFundSummary::SameMoneyLine() const
{
    if (m_returns.Benchmark)
        return SameMoneyText(m_benchmark->Name, *m_returns.Benchmark, m_regional);
    if (m_benchmark) {
        if (const auto refused = BenchmarkRefusalText(m_benchmark->Path.toStdString(), m_returns, m_regional))
            return *refused;
    }
    return m_benchmarkProblem;
}

} // namespace sharetide
