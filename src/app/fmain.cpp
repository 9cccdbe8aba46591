// The main window's creation: its controls, menus and toolbar.
#include "fmain.h"

#include "ledgermodel.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/forms.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sharetide {

namespace {


QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width = -1, int height = -1,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    label->move(left, top);
    if (width > 0)
        label->resize(width, height > 0 ? height : label->sizeHint().height());
    else
        label->adjustSize();
    return label;
}

} // namespace

TfrmMain::TfrmMain(const TMainServices& services, QWidget* parent)
    : QMainWindow(parent), m_services(services)
{
    FormCreate(services.CommandLineFile);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const QString& commandLineFile)
{
    setWindowTitle(QStringLiteral("Sharetide"));
    setWindowIcon(QIcon(QStringLiteral(":/app/sharetide.svg")));
    setFont(FormFont(11, true));
    move(310, 220);
    resize(688, 474);
    TEnterMovesFocus::Install(this);

    m_fund = std::make_unique<TFund>();

    CreateMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlMain = new QFrame(central);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    static_cast<QFrame*>(pnlMain)->setFrameShape(QFrame::StyledPanel);
    pnlMain->setFixedHeight(40);
    CreateToolbar(pnlMain);
    layout->addWidget(pnlMain);

    Notebook = new QStackedWidget(central);
    Notebook->addWidget(CreateTransactionsPage());
    Notebook->addWidget(CreateGraphPage());
    Notebook->addWidget(CreateStatisticsPage());
    layout->addWidget(Notebook, 1);

    TabSet = new QTabBar(central);
    TabSet->setShape(QTabBar::RoundedSouth);
    TabSet->setFont(FormFont(13, false));
    TabSet->setFixedHeight(24);
    TabSet->setDrawBase(true);
    TabSet->setExpanding(false);
    SetHint(TabSet, QStringLiteral(" Click on tabs to switch views."));
    layout->addWidget(TabSet);

    auto* statusPanel = new QFrame(central);
    statusPanel->setFrameShape(QFrame::Panel);
    statusPanel->setFrameShadow(QFrame::Sunken);
    statusPanel->setFixedHeight(25);
    auto* statusLayout = new QVBoxLayout(statusPanel);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    StatusLine = new QLabel(statusPanel);
    StatusLine->setFont(FormFont(11, false));
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLayout->addWidget(StatusLine);
    layout->addWidget(statusPanel);
    setCentralWidget(central);

    // Naming the pages selects the first, which shows the ledger.
    for (const char* page : {"Transactions", "Graph", "Statistics"})
        TabSet->addTab(QString::fromLatin1(page));
    connect(TabSet, &QTabBar::currentChanged, this, &TfrmMain::TabSetClick);
    TabSetClick(0);

    Chart->SetStartupProperty(149, 16);
    Chart->SetStartupProperty(146, 128);

    ReadProfile();
    if (!commandLineFile.isEmpty())
        OpenFundFile(commandLineFile);
    RefreshView();
}

void TfrmMain::CreateToolbar(QWidget* parent)
{
    struct TButton {
        QToolButton** Button;
        const char* Name;
        int Left;
        const char* Picture;
        const char* Hint;
    };
    const TButton buttons[] = {
        {&btnNewFile, "btnNewFile", 8, "new", "New| Creates a new fund account"},
        {&btnOpenFile, "btnOpenFile", 40, "open", "Open| Opens existing fund account"},
        {&btnSaveFile, "btnSaveFile", 72, "save", "Save| Saves the currently loaded fund account"},
        {&btnPrintGraph, "btnPrintGraph", 112, "print", "Print| Prints the graph at the location specified in page setup"},
        {&btnSetGridFont, "btnSetGridFont", 152, "font", "Set font| Sets the font used to display all your fund transactions"},
        {&btnUseInterestWizard, "btnUseInterestWizard", 192, "wizard",
         "Interest Wizard| Use the interest wizard to calculate your *true* fund performance"},
        {&btnFutureValueCalculator, "btnFutureValueCalculator", 232, "future",
         "Future Value Estimator| Use to estimate future account balances"},
    };
    for (const TButton& b : buttons) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->setGeometry(b.Left, 8, 25, 25);
        button->setIcon(QIcon(QStringLiteral(":/app/%1.svg").arg(QString::fromLatin1(b.Picture))));
        button->setIconSize(QSize(19, 19));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        SetHint(button, QString::fromLatin1(b.Hint));
        // A command that this version does not carry stays disabled.
        button->setProperty("built", false);
        button->setEnabled(false);
        *b.Button = button;
    }
    const std::pair<QToolButton*, void (TfrmMain::*)()> handlers[] = {
        {btnNewFile, &TfrmMain::mnuFileNewClick},
        {btnOpenFile, &TfrmMain::mnuFileOpenClick},
        {btnSaveFile, &TfrmMain::mnuFileSaveClick},
        {btnSetGridFont, &TfrmMain::btnSetGridFontClick},
        {btnUseInterestWizard, &TfrmMain::btnUseInterestWizardClick},
    };
    for (const auto& [button, handler] : handlers) {
        connect(button, &QToolButton::clicked, this, handler);
        button->setProperty("built", true);
        button->setEnabled(true);
    }
}

void TfrmMain::CreateMenus()
{
    // Adds an item; an item without a handler is a command of a later
    // version and stays disabled.
    auto item = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                       const char* hint, void (TfrmMain::*handler)() = nullptr) {
        auto* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        if (hint)
            SetHint(action, QString::fromLatin1(hint));
        action->setProperty("built", handler != nullptr);
        action->setEnabled(handler != nullptr);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto menu = [this](QMenu* parentMenu, const char* name, const char* caption, const char* hint = nullptr) {
        QMenu* m = parentMenu ? parentMenu->addMenu(QString::fromLatin1(caption))
                              : menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        if (hint)
            SetHint(m->menuAction(), QString::fromLatin1(hint));
        return m;
    };
    const QKeySequence none;

    mnuFile = menu(nullptr, "mnuFile", "&File");
    mnuFileNew = item(mnuFile, "mnuFileNew", "&New...", Qt::CTRL | Qt::Key_N, " Creates a new fund account",
                      &TfrmMain::mnuFileNewClick);
    mnuFileOpen = item(mnuFile, "mnuFileOpen", "&Open...", Qt::CTRL | Qt::Key_O, " Opens an existing fund account",
                       &TfrmMain::mnuFileOpenClick);
    mnuFileClose = item(mnuFile, "mnuFileClose", "&Close", none, " Saves and closes currently loaded fund account",
                        &TfrmMain::mnuFileCloseClick);
    mnuFile->addSeparator();
    mnuFileSave = item(mnuFile, "mnuFileSave", "&Save", Qt::CTRL | Qt::Key_S, " Saves the currently loaded fund account",
                       &TfrmMain::mnuFileSaveClick);
    mnuFileSaveAs = item(mnuFile, "mnuFileSaveAs", "Save &As...", none,
                         " Saves a copy of the fund account in a separate file", &TfrmMain::mnuFileSaveAsClick);
    mnuFile->addSeparator();
    mnuFilePageSetupGraph = item(mnuFile, "mnuFilePageSetupGraph", "Page Set&up for Graph...", none,
                                 " Changes the graph printing page location");
    mnuFilePrintSetup = item(mnuFile, "mnuFilePrintSetup", "P&rint Setup...", none, " Changes the printer information");
    mnuFilePrintGraph = item(mnuFile, "mnuFilePrintGraph", "&Print Graph", Qt::CTRL | Qt::Key_P,
                             " Prints the graph at the location specified in page setup");
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, "mnuFileExit", "E&xit", none, " Quits Sharetide and prompts to save fund information",
                       &TfrmMain::mnuFileExitClick);

    mnuEdit = menu(nullptr, "mnuEdit", "&Edit");
    mnuEditFund = item(mnuEdit, "mnuEditFund", "Fund Information...", Qt::CTRL | Qt::Key_F,
                       " Changes general information associated with currently loaded fund");
    mnuEdit->addSeparator();
    mnuEditCopyTransactions = item(mnuEdit, "mnuEditCopyTransactions", "Copy Transactions", none,
                                   " Copy all transactions and put on clipboard", &TfrmMain::mnuEditCopyTransactionsClick);
    mnuEditCopyGraph = menu(mnuEdit, "mnuEditCopyGraph", "Copy Graph", " Copy the graph and put on clipboard");
    mnuEditCopyGraphBitmap = item(mnuEditCopyGraph, "mnuEditCopyGraphBitmap", "as Windows Bitmap", Qt::CTRL | Qt::Key_C,
                                  " Copy graph to clipboard in bitmap format");
    mnuEditCopyGraphMetafile = item(mnuEditCopyGraph, "mnuEditCopyGraphMetafile", "as Windows Metafile", none,
                                    " Copy graph to clipboard in resizable metafile format");
    mnuEdit->addSeparator();
    mnuEditSetGridFont = item(mnuEdit, "mnuEditSetGridFont", "Set Grid Font...", none, nullptr,
                              &TfrmMain::btnSetGridFontClick);

    mnuTransaction = menu(nullptr, "mnuTransaction", "T&ransaction");
    mnuTransactionAdd = item(mnuTransaction, "mnuTransactionAdd", "&Add Transaction...", Qt::CTRL | Qt::Key_A,
                             " Adds a new fund transaction");
    mnuTransactionAddOptions = menu(mnuTransaction, "mnuTransactionAddOptions", "Add Transaction Options",
                                    " Set default options when adding a new transaction");
    mnuTransactionAddOptionsKeepAdding = item(mnuTransactionAddOptions, "mnuTransactionAddOptionsKeepAdding",
                                              "Keep Adding Mode", none,
                                              " Select if you want to add several transactions at one time");
    mnuTransactionAddOptions->addSeparator();
    mnuTransactionAddOptionsLastDollarAmount = item(
        mnuTransactionAddOptions, "mnuTransactionAddOptionsLastDollarAmount", "Use Last Dollar Amount", none,
        " Use the last dollar amount entered as default on add, otherwise zero");
    mnuTransactionAddOptionsLastSharePrice = item(mnuTransactionAddOptions, "mnuTransactionAddOptionsLastSharePrice",
                                                  "Use Last Share Price", none,
                                                  " Use the last share price entered as default on add, otherwise zero");
    mnuTransactionAddOptionsLastTransType = item(mnuTransactionAddOptions, "mnuTransactionAddOptionsLastTransType",
                                                 "Use Last Transaction Type", none, nullptr);
    for (QAction* option : {mnuTransactionAddOptionsKeepAdding, mnuTransactionAddOptionsLastDollarAmount,
                            mnuTransactionAddOptionsLastSharePrice, mnuTransactionAddOptionsLastTransType})
        option->setCheckable(true);
    mnuTransactionAddOptionsKeepAdding->setChecked(true);
    mnuTransactionEdit = item(mnuTransaction, "mnuTransactionEdit", "&Edit Transaction...", Qt::CTRL | Qt::Key_E,
                              " Edits the currently selected fund transaction");
    mnuTransaction->addSeparator();
    mnuTransactionDelete = item(mnuTransaction, "mnuTransactionDelete", "Delete Transaction", none,
                                " Deletes the currently selected transaction");

    mnuGraph = menu(nullptr, "mnuGraph", "&Graph");
    mnuGraphSharePrice = item(mnuGraph, "mnuGraphSharePrice", "&Share Price", none,
                              " Sets the graph to display share price");
    mnuGraphFundValue = item(mnuGraph, "mnuGraphFundValue", "&Fund Value", none, " Sets the graph to display fund value");
    mnuGraphSharePrice->setCheckable(true);
    mnuGraphFundValue->setCheckable(true);
    mnuGraphSharePrice->setChecked(true);

    mnuTools = menu(nullptr, "mnuTools", "&Tools");
    mnuToolsInterestWizard = item(mnuTools, "mnuToolsInterestWizard", "Interest Wizard...", none,
                                  " Use the interest wizard to calculate your *true* fund performance",
                                  &TfrmMain::btnRateReturnClick);
    mnuTools->addSeparator();
    mnuToolsFutureValueEstimator = item(mnuTools, "mnuToolsFutureValueEstimator", "Future Value Estimator...", none,
                                        " Use to estimate future account balances");

    mnuHelp = menu(nullptr, "mnuHelp", "&Help");
    mnuHelpContents = item(mnuHelp, "mnuHelpContents", "Contents", Qt::Key_F1, " Displays Help contents",
                           &TfrmMain::mnuHelpContentsClick);
    mnuHelpTopicSearch = item(mnuHelp, "mnuHelpTopicSearch", "Topic Search", none,
                              " Searches for a Help topic by typing or selecting a keyword",
                              &TfrmMain::mnuHelpTopicSearchClick);
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "&About Sharetide...", none,
                        " Displays the program information, version number, and the copyright",
                        &TfrmMain::mnuHelpAboutClick);
}

QWidget* TfrmMain::CreateTransactionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    GridModel = new TLedgerModel(this);
    Grid = new QTableView(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(GridModel);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, as it does every other control.
    Grid->setTabKeyNavigation(false);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid->horizontalHeader()->setStretchLastSection(false);
    QFont font = FormFont(12, true);
    Grid->setFont(font);
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Text, Qt::black);
    Grid->setPalette(palette);
    SetHint(Grid, QStringLiteral(" Double click on any transaction to edit"));
    connect(Grid, &QTableView::doubleClicked, this, &TfrmMain::GridDblClick);
    layout->addWidget(Grid);
    for (int c = 0; c < kLedgerColumns; ++c)
        Grid->setColumnWidth(c, 70);
    Grid->setColumnWidth(kLedgerColumns, 20000);
    return page;
}

QWidget* TfrmMain::CreateGraphPage()
{
    auto* page = new QWidget;
    // The chart sits in the page's top-left corner and takes the page's
    // whole size whenever the window is resized.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart = new TChartFX(page);
    layout->addWidget(Chart);
    Chart->setObjectName(QStringLiteral("Chart"));
    SetHint(Chart, QStringLiteral(
                       " Double click points! Blue is buy, red is sell, green is reinvested distribution, black is NAV markers"));
    return page;
}

QWidget* TfrmMain::CreateStatisticsPage()
{
    auto* page = new QWidget;
    Panel1 = new QFrame(page);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette yellow = Panel1->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    Panel1->setPalette(yellow);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 0, 20000, 113);
    SetHint(Panel1, QStringLiteral(" Click to edit information"));

    const QFont heading = FormFont(16, true);
    struct TField {
        const char* Caption;
        int Left;
        int Top;
        int Width;
        int FieldWidth;
    };
    const TField fields[] = {
        {"Name:", 24, 8, 93, 551},
        {"Symbol:", 16, 32, 101, 359},
        {"Account #:", 8, 56, 109, 287},
        {"Phone #:", 24, 80, 93, 287},
    };
    for (const TField& f : fields) {
        QLabel* caption = AddLabel(Panel1, QString::fromLatin1(f.Caption), f.Left, f.Top, f.Width, 20,
                                   Qt::AlignRight | Qt::AlignVCenter);
        caption->setFont(heading);
        SetHint(caption, QStringLiteral(" Click to edit information"));
        QLabel* value = AddLabel(Panel1, QString(), 122, f.Top, f.FieldWidth, 25);
        value->setFont(heading);
        QPalette blue = value->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        value->setPalette(blue);
        SetHint(value, QStringLiteral(" Click to edit information"));
    }

    auto* grpTotals = new QGroupBox(QStringLiteral("TOTALS BUYS/SELLS/DISTRIBUTIONS"), page);
    grpTotals->setGeometry(8, 128, 345, 177);
    AddLabel(grpTotals, QStringLiteral("Total Buys:"), 16, 32, 96, -1, Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpTotals, QStringLiteral("Total Sells:"), 16, 48, 96, -1, Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpTotals, QStringLiteral("Reinvested"), 136, 72);
    AddLabel(grpTotals, QStringLiteral("Not Reinvested"), 233, 72);
    AddLabel(grpTotals, QStringLiteral("Dividends:"), 16, 96, 96, -1, Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpTotals, QStringLiteral("Short Term CG:"), 16, 112, 96, -1, Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpTotals, QStringLiteral("Long Term CG:"), 16, 128, 96, -1, Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpTotals, QStringLiteral("Totals:"), 48, 152, 64, -1, Qt::AlignRight | Qt::AlignVCenter);

    auto* grpDollarCostAverage = new QGroupBox(QStringLiteral("SHARE PRICE STATISTICS"), page);
    grpDollarCostAverage->setGeometry(368, 128, 241, 89);
    AddLabel(grpDollarCostAverage, QStringLiteral("Average Share Price:"), 16, 28, 136, 21,
             Qt::AlignRight | Qt::AlignVCenter);
    AddLabel(grpDollarCostAverage, QStringLiteral("Cost per Share:"), 16, 52, 136, 21, Qt::AlignRight | Qt::AlignVCenter);
    return page;
}

void TfrmMain::EnableCommand(QObject* command, bool enabled)
{
    enabled = enabled && command->property("built").toBool();
    if (auto* action = qobject_cast<QAction*>(command))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(command))
        widget->setEnabled(enabled);
}

} // namespace sharetide
