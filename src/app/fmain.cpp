// The main window: its creation, the pages and the refresh chain, hints,
// help, and the guard every command runs through.
#include "fmain.h"

#include "dialogs/fportfolio.h"
#include "dialogs/fsummary.h"
#include "dialogs/ftaxes.h"
#include "dialogs/fvcalc.h"
#include "dialogs/fxirr.h"
#include "fabout.h"
#include "funddocument.h"
#include "fundfilecommands.h"
#include "graphpage.h"
#include "ledgerpage.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "platform/text.h"
#include "recentfunds.h"
#include "startup.h"
#include "statisticspage.h"
#include "views/ledger.h"
#include "windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <filesystem>

namespace sharetide {

TfrmMain::TfrmMain(const TMainServices& services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_document(std::make_unique<TFundDocument>()),
      m_recent(std::make_unique<TRecentFunds>()),
      m_files(std::make_unique<TFundFileCommands>(*m_document, *services.Prompter, this, services.Regional))
{
    m_files->SetBackups(ReadBackupSettings(m_services.ProfilePath, m_services.BackupFolder));
    FormCreate();
}

// Defined here and not in the header, where TFund, TFundUndo and the other owned classes are only
// declared: unique_ptr needs the complete type to delete its object.
TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate()
{
    setWindowTitle(QStringLiteral("Sharetide"));
    setWindowIcon(ProgramIcon());
    setFont(FormFont(11, true));
    move(310, 220);
    resize(688, 474);
    TEnterMovesFocus::Install(this);
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QFrame(central);
    toolbar->setObjectName(QStringLiteral("pnlMain"));
    toolbar->setFrameShape(QFrame::StyledPanel);
    toolbar->setFixedHeight(40);
    layout->addWidget(toolbar);
    m_commands = std::make_unique<TCommandTable>(Commands(), menuBar(), toolbar,
                                                 [this](const TCommandHandler& handler) { Guarded(handler); });

    m_notebook = new QStackedWidget(central);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    m_ledgerPage = new TLedgerPage;
    m_ledgerPage->OnDoubleClick = [this] { GridDblClick(); };
    m_ledgerPage->OnDeleteKey = [this] { TriggerIfEnabled("mnuTransactionDelete"); };
    m_notebook->addWidget(m_ledgerPage);
    m_notebook->addWidget(new QWidget);
    m_notebook->addWidget(new QWidget);
    layout->addWidget(m_notebook, 1);

    m_tabSet = new QTabBar(central);
    m_tabSet->setObjectName(QStringLiteral("TabSet"));
    m_tabSet->setShape(QTabBar::RoundedSouth);
    m_tabSet->setFont(FormFont(13, false));
    m_tabSet->setFixedHeight(24);
    m_tabSet->setDrawBase(true);
    m_tabSet->setExpanding(false);
    SetHint(m_tabSet, QStringLiteral(" Click on tabs to switch views."));
    layout->addWidget(m_tabSet);

    auto* statusPanel = new QFrame(central);
    statusPanel->setFrameShape(QFrame::Panel);
    statusPanel->setFrameShadow(QFrame::Sunken);
    statusPanel->setFixedHeight(25);
    auto* statusLayout = new QHBoxLayout(statusPanel);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    m_statusLine = new QLabel(statusPanel);
    m_statusLine->setObjectName(QStringLiteral("StatusLine"));
    m_statusLine->setFont(FormFont(11, false));
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLayout->addWidget(m_statusLine, 1);
    m_priceAge = new QLabel(statusPanel);
    m_priceAge->setObjectName(QStringLiteral("StatusPriceAge"));
    m_priceAge->setFont(FormFont(11, false));
    m_priceAge->setStyleSheet(QStringLiteral("color: #c80000"));
    statusLayout->addWidget(m_priceAge);
    // Which fund is open, and whether it holds unsaved changes: the title
    // stays the program's name.
    m_fundName = new QLabel(statusPanel);
    m_fundName->setObjectName(QStringLiteral("StatusFundName"));
    m_fundName->setFont(FormFont(11, false));
    m_fundName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusLayout->addWidget(m_fundName);
    layout->addWidget(statusPanel);
    setCentralWidget(central);

    // Naming the pages selects the first, which shows the ledger.
    for (const char* page : {"Transactions", "Graph", "Statistics"})
        m_tabSet->addTab(QString::fromLatin1(page));
    connect(m_tabSet, &QTabBar::currentChanged, this, &TfrmMain::TabSetClick);
    TabSetClick(0);
    // The keys that switch pages elsewhere, while the tabs may be used.
    const auto pageKeys = [this](std::initializer_list<QKeySequence> keys, int step) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, this, [this, step] {
                const int count = m_tabSet->count();
                if (m_tabSet->isEnabled())
                    m_tabSet->setCurrentIndex((m_tabSet->currentIndex() + step + count) % count);
            });
        }
    };
    pageKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    pageKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
             -1);

    ReadProfile();
    ShowRecentFunds();
    m_document->Observe([this](const TFundChange& change) { ShowChange(change); });
    // A fund read is shown as the document tells of it.
    Guarded([this] {
        if (m_services.CommandLineFile.empty())
            RefreshView();
        else
            OpenFundFile(m_services.CommandLineFile);
    });
}

// Clears the oversold flag first, so each guarded run may warn once more. Only exceptions derived
// from std::exception are caught; others pass on to the caller.
void TfrmMain::Guarded(const std::function<void()>& work)
{
    m_warnedOversold = false;
    try {
        work();
    } catch (const std::exception& e) {
        Message(TMsgKind::Error, e.what(), mbOK);
    }
    // Outside the try block, so that it runs after a failure too: the work may have changed the
    // fund before it threw.
    UpdateCommands();
    // A dialog that closed leaves the keyboard to nobody where no window
    // manager hands it back, or to itself, hidden, when it was closed with
    // the mouse while the help had the keyboard.
    const QWidget* active = QApplication::activeWindow();
    if (isVisible() && (!active || !active->isVisible()))
        activateWindow();
}

TMsgButton TfrmMain::Message(TMsgKind kind, const std::string& text, int buttons)
{
    return m_services.Prompter->MessageBox(this, kind, FromUtf8(text), buttons);
}

// Reads the tab bar and not the notebook, because during TabSetClick the tab has already moved
// while the notebook still shows the old page. An index of -1 or 0 counts as the ledger.
TPages TfrmMain::CurrentPage() const
{
    switch (m_tabSet->currentIndex()) {
    case 1:
        return pgGraph;
    case 2:
        return pgStatistics;
    default:
        return pgTransactions;
    }
}

void TfrmMain::UpdateCommands()
{
    m_commands->Apply({.Page = CurrentPage(),
                       .HasTransactions = m_document->Fund().Count() > 0,
                       .CanUndo = m_document->Steps().CanUndo(),
                       .CanRedo = m_document->Steps().CanRedo()});
    Command("mnuEditUndo")->setText(m_document->Steps().UndoCaption());
    Command("mnuEditRedo")->setText(m_document->Steps().RedoCaption());
    ShowFundName();
    ShowPriceAge();
}

// Inserting at index 1 moves the blank there to 2 and the page behind it to 3; removing the blank
// restores the old numbering. removeWidget leaves the widget alive, hence the delete. The current
// index shifts along the way, so a page that was showing is selected again.
void TfrmMain::PutPage(int index, QWidget* page)
{
    QWidget* placeholder = m_notebook->widget(index);
    const bool shown = m_notebook->currentIndex() == index;
    m_notebook->insertWidget(index, page);
    m_notebook->removeWidget(placeholder);
    delete placeholder;
    if (shown)
        m_notebook->setCurrentIndex(index);
}

TGraphPage& TfrmMain::GraphPage()
{
    if (!m_graphPage) {
        m_graphPage = new TGraphPage(*m_document, m_services.Regional);
        m_graphPage->OnPointChosen = [this](int position) { m_ledgerPage->SetCurrentRow(position); };
        PutPage(1, m_graphPage);
    }
    return *m_graphPage;
}

TStatisticsPage& TfrmMain::StatisticsPage()
{
    if (!m_statisticsPage) {
        m_statisticsPage = new TStatisticsPage;
        m_statisticsPage->OnEditFund = [this] { TriggerIfEnabled("mnuEditFund"); };
        PutPage(2, m_statisticsPage);
    }
    return *m_statisticsPage;
}

TGraph TfrmMain::ChosenGraph() const
{
    return Command("mnuGraphSharePrice")->isChecked() ? TGraph::SharePrice : TGraph::FundValue;
}

// Errors are not handled here but pass to the Guarded call around it. The commands are set first,
// so they match the page even if its refresh throws.
void TfrmMain::RefreshView()
{
    UpdateCommands();
    switch (CurrentPage()) {
    case pgTransactions:
        RefreshGrid();
        break;
    case pgGraph:
        if (ChosenGraph() == TGraph::SharePrice)
            RefreshSharePriceGraph();
        else
            RefreshFundValueGraph();
        break;
    default:
        RefreshStatistics();
        break;
    }
}

void TfrmMain::RefreshSharePriceGraph()
{
    GraphPage().Refresh(TGraph::SharePrice);
}

void TfrmMain::RefreshFundValueGraph()
{
    GraphPage().Refresh(TGraph::FundValue);
}

void TfrmMain::RefreshStatistics()
{
    if (const auto error = StatisticsPage().Refresh(m_document->Fund(), m_services.Regional))
        throw std::runtime_error(error->toStdString());
}

void TfrmMain::RefreshGrid()
{
    const TLedgerEntries* rebuilt = nullptr;
    try {
        rebuilt = &m_ledgerPage->Rebuild(m_document->Fund(), m_services.Regional);
    } catch (...) {
        m_tabSet->setEnabled(true);
        throw;
    }
    const TLedgerEntries& ledger = *rebuilt;
    if (!ledger.OversoldRows.empty() && !m_warnedOversold) {
        m_warnedOversold = true;
        Message(TMsgKind::Warning, OversoldWarning(ledger, m_services.Regional), mbOK);
    }
    m_tabSet->setEnabled(ledger.TabsEnabled);
    if (!ledger.TabsEnabled && CurrentPage() != pgTransactions) {
        // Locked tabs must not leave the user away from the ledger, where
        // the fault can be corrected.
        const QSignalBlocker quiet(m_tabSet);
        m_tabSet->setCurrentIndex(0);
        m_notebook->setCurrentIndex(0);
        UpdateCommands();
    }
}

void TfrmMain::ShowChange(const TFundChange& change)
{
    using TWhat = TFundChange::TWhat;
    if (!change.Path.empty()) {
        // Save As writes a copy, but the copy is a fund used lately too.
        m_recent->Use(change.Path);
        ShowRecentFunds();
    }
    if (change.What == TWhat::Saved) {
        ShowFundName();
        return;
    }
    // A record changed, or a fund came, away from the ledger: the ledger is
    // rebuilt too, so that its row can be made current and an oversold fund
    // is warned of.
    const bool rowsChanged = change.Position != -1 || change.What == TWhat::Replaced;
    if (rowsChanged && CurrentPage() != pgTransactions)
        RefreshGrid();
    RefreshView();
    if (change.Position >= 0)
        m_ledgerPage->SetCurrentRow(change.Position);
    if (change.What == TWhat::Replaced && CurrentPage() != pgGraph)
        GraphPage().RefreshWhenIdle(ChosenGraph());
}

// The refresh comes first and the page is raised after it, so the user does not see the old
// contents. If it locked the tabs, index is out of date and the tab bar's own index is used.
void TfrmMain::TabSetClick(int index)
{
    Guarded([this] { RefreshView(); });
    // A refresh that locked the tabs has already shown the ledger.
    m_notebook->setCurrentIndex(m_tabSet->isEnabled() ? index : m_tabSet->currentIndex());
}

void TfrmMain::GridDblClick()
{
    // Double-clicking a row edits its transaction, whenever Edit can.
    TriggerIfEnabled("mnuTransactionEdit");
}

// Goes through the action and not straight to the handler, so the key or click obeys the enabled
// state and runs guarded. An unknown name does nothing.
void TfrmMain::TriggerIfEnabled(const char* name)
{
    if (QAction* command = Command(name); command && command->isEnabled())
        command->trigger();
}

void TfrmMain::mnuEditCopyTransactionsClick()
{
    QApplication::clipboard()->setText(FromUtf8(m_ledgerPage->Text()));
}

bool TfrmMain::HasTransactionsToProcess()
{
    if (m_document->Fund().Count() > 0)
        return true;
    Message(TMsgKind::Information,
            "There are no transaction to process!\nPlease load or enter fund information\nfirst.", mbOK);
    return false;
}

void TfrmMain::ShowInterestWizard()
{
    if (!HasTransactionsToProcess())
        return;
    TfrmXIRR dialog(m_document->Fund(), *m_services.Prompter, m_services.Regional, this);
    dialog.exec();
}

void TfrmMain::btnFutureValueCalculatorClick()
{
    TfrmFutureValueCalculator dialog(m_document->Fund(), *m_services.Prompter, m_services.Regional, this);
    dialog.exec();
}

void TfrmMain::mnuToolsFundSummaryClick()
{
    if (!HasTransactionsToProcess())
        return;
    TSettingsBenchmarks benchmarks(m_services.ProfilePath);
    TfrmFundSummary dialog(m_document->Fund(), *m_services.Prompter, m_services.Regional,
                           {[this]() -> IPrinter& { return Printer(); }, [this] { m_printer.reset(); }}, &benchmarks,
                           this);
    dialog.exec();
}

void TfrmMain::mnuToolsTaxReportClick()
{
    if (!HasTransactionsToProcess())
        return;
    TfrmTaxReport dialog(m_document->Fund(), *m_services.Prompter, m_services.Regional,
                         {[this]() -> IPrinter& { return Printer(); }, [this] { m_printer.reset(); }}, this);
    dialog.exec();
}

void TfrmMain::mnuToolsPortfolioClick()
{
    // One window, kept open beside this one until closed.
    auto* portfolio = findChild<TfrmPortfolio*>();
    if (!portfolio) {
        TPortfolioServices services{m_services.Prompter, m_services.Regional,
                                    std::make_shared<TSettingsPortfolio>(m_services.ProfilePath),
                                    {[this]() -> IPrinter& { return Printer(); }, [this] { m_printer.reset(); }},
                                    [this](const std::string& path) {
                                        Guarded([this, &path] { OpenNamedFund(path); });
                                        activateWindow();
                                    },
                                    m_document->FileName().empty()
                                        ? std::string()
                                        : std::filesystem::path(m_document->FileName()).parent_path().string()};
        portfolio = new TfrmPortfolio(std::move(services), this);
        portfolio->setAttribute(Qt::WA_DeleteOnClose);
    }
    portfolio->show();
    portfolio->raise();
    portfolio->activateWindow();
}

// The two choices are one exclusive group, which has checked the item
// chosen, and cleared the other, before its handler runs.
void TfrmMain::mnuGraphSharePriceClick()
{
    RefreshView();
}

void TfrmMain::mnuGraphFundValueClick()
{
    RefreshView();
}

void TfrmMain::mnuHelpContentsClick()
{
    if (m_services.Help)
        m_services.Help->ShowContext(1);
}

void TfrmMain::mnuHelpTopicSearchClick()
{
    if (m_services.Help)
        m_services.Help->ShowKeywordSearch(QString());
}

void TfrmMain::mnuHelpAboutClick()
{
    // Made when first asked for, and the same box every time after.
    if (!m_services.About) {
        // m_ownAbout owns the box and m_services.About only points to it, so the test above finds
        // it next time. A box supplied by the start-up code is not owned here.
        m_ownAbout = std::make_unique<TfrmAbout>();
        m_services.About = m_ownAbout.get();
    }
    m_services.About->exec();
}

void TfrmMain::AppHint(const QString& hint)
{
    m_statusLine->setText(hint);
}

// Status tips end here, in the window's own label, and are reported as handled; an empty tip
// clears the label. All other events go on to QMainWindow.
bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::FormShow()
{
    if (m_services.Help) {
        m_services.Help->SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        m_services.Help->SetOwner(this);
    }
}

// A spontaneous show comes from the window system, such as a restore after minimising, and does
// not take the focus. FormShow runs either way, so the help has this window as its owner after
// each show.
void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Without a window manager nobody gives the new window the keyboard,
    // and its shortcuts would not work until the user clicked it.
    if (!event->spontaneous()) {
        // Active before its first paint, rather than when the window system
        // answers: the active and inactive colours differ, and the change
        // would paint the whole window (and the splash) a second time.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
        activateWindow();
    }
    FormShow();
}

} // namespace sharetide
