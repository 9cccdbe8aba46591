#pragma once

#include "model/formats.h"

#include <QColor>
#include <QMainWindow>
#include <QRect>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;

namespace sharetide {

class IDialogs;
class TChartFX;
class TFund;
class THelp;
class TLedgerModel;
class TfrmAbout;

// What the main window is given by the start-up code.
struct TMainServices {
    IDialogs* Dialogs = nullptr;
    THelp* Help = nullptr;
    TfrmAbout* About = nullptr;
    TRegionalSettings Regional;
    QString CommandLineFile;  // empty when none was named
    QString ProfilePath;      // the settings file; empty for none
    QRect Screen;             // the screen to place the window on; empty for the real ones
};

// The main window: toolbar, menu, the three pages of the loaded fund, the
// tab strip that switches them, and the status line. It owns the fund.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(const TMainServices& services, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TFund& Fund() { return *m_fund; }

    // Brings the page now shown up to date and sets the page-dependent
    // commands.
    void RefreshView();
    // Rebuilds the whole ledger grid from the fund.
    void RefreshGrid();
    // Reads a fund file into a new fund, reporting every failure.
    void OpenFundFile(const QString& path);

    // The current grid row: 1 for the first transaction.
    int GridRow() const;
    void SetGridRow(int row);

    // The page tabs; index 0 "Transactions", 1 "Graph", 2 "Statistics".
    void TabSetClick(int index);
    void GridDblClick();

    // Writes the fund to a file; false, after saying why, when it could not.
    bool SaveFundFile(const QString& path);

    // Handlers of the commands.
    void mnuFileNewClick();
    void mnuFileOpenClick();
    void mnuFileCloseClick();
    void mnuFileSaveClick();
    void mnuFileSaveAsClick();
    void mnuFileExitClick();
    void btnSetGridFontClick();
    void mnuEditCopyTransactionsClick();
    void ShowInterestWizard();
    void btnUseInterestWizardClick() { ShowInterestWizard(); }  // the toolbar's
    void btnRateReturnClick() { ShowInterestWizard(); }         // the menu's
    void mnuHelpContentsClick();
    void mnuHelpTopicSearchClick();
    void mnuHelpAboutClick();
    void AppHint(const QString& hint);

    // Whether the window may close: asks to save a changed fund.
    bool FormCloseQuery();
    void ReadProfile();
    void WriteProfile();

    QColor GridFontColor() const { return m_gridFontColor; }
    void SetGridFont(const QFont& font, const QColor& color);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QString& commandLineFile);
    void FormShow();
    void FormClose();
    // The save prompt: false when the command must stop.
    bool SavePrompt();
    QList<QRect> Screens() const;
    void CreateToolbar(QWidget* parent);
    void CreateMenus();
    QWidget* CreateTransactionsPage();
    QWidget* CreateGraphPage();
    QWidget* CreateStatisticsPage();
    // Commands of a later version stay disabled whatever the page.
    void EnableCommand(QObject* command, bool enabled);

    TMainServices m_services;
    std::unique_ptr<TFund> m_fund;
    QColor m_gridFontColor = Qt::black;

public:
    // The window's controls and commands, by the names the program uses.
    QWidget* pnlMain = nullptr;
    QToolButton* btnNewFile = nullptr;
    QToolButton* btnOpenFile = nullptr;
    QToolButton* btnSaveFile = nullptr;
    QToolButton* btnPrintGraph = nullptr;
    QToolButton* btnSetGridFont = nullptr;
    QToolButton* btnUseInterestWizard = nullptr;
    QToolButton* btnFutureValueCalculator = nullptr;
    QStackedWidget* Notebook = nullptr;
    QTabBar* TabSet = nullptr;
    QLabel* StatusLine = nullptr;
    QTableView* Grid = nullptr;
    TLedgerModel* GridModel = nullptr;
    TChartFX* Chart = nullptr;
    QFrame* Panel1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFilePageSetupGraph = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuFilePrintGraph = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditFund = nullptr;
    QAction* mnuEditCopyTransactions = nullptr;
    QMenu* mnuEditCopyGraph = nullptr;
    QAction* mnuEditCopyGraphBitmap = nullptr;
    QAction* mnuEditCopyGraphMetafile = nullptr;
    QAction* mnuEditSetGridFont = nullptr;
    QMenu* mnuTransaction = nullptr;
    QAction* mnuTransactionAdd = nullptr;
    QMenu* mnuTransactionAddOptions = nullptr;
    QAction* mnuTransactionAddOptionsKeepAdding = nullptr;
    QAction* mnuTransactionAddOptionsLastDollarAmount = nullptr;
    QAction* mnuTransactionAddOptionsLastSharePrice = nullptr;
    QAction* mnuTransactionAddOptionsLastTransType = nullptr;
    QAction* mnuTransactionEdit = nullptr;
    QAction* mnuTransactionDelete = nullptr;
    QMenu* mnuGraph = nullptr;
    QAction* mnuGraphSharePrice = nullptr;
    QAction* mnuGraphFundValue = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuToolsInterestWizard = nullptr;
    QAction* mnuToolsFutureValueEstimator = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpTopicSearch = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

} // namespace sharetide
