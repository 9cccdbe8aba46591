#pragma once

#include "calculators/priceage.h"
#include "commandtable.h"
#include "model/formats.h"
#include "platform/printer.h"
#include "platform/prompter.h"

#include <QMainWindow>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace sharetide {

class TFundDocument;
enum class TGraph;
class TGraphPage;
class THelp;
class TLedgerPage;
class TStatisticsPage;
class TfrmEdFund;
class TfrmEdTrans;
class TfrmAbout;
class TRecentFunds;
class TFundFileCommands;
struct TFileOutcome;
struct TFundChange;

// What the main window is given by the start-up code.
struct TMainServices {
    IPrompter* Prompter = nullptr;
    THelp* Help = nullptr;
    TfrmAbout* About = nullptr;  // none: the window makes its own when first asked
    TRegionalSettings Regional;
    std::string CommandLineFile;  // the system's bytes; empty when none was named
    QString ProfilePath;          // the settings file; empty for none
    std::string BackupFolder;     // where earlier fund versions go; empty for none
    QRect Screen;                 // the screen to place the window on; empty for the real ones
};

// The main window: toolbar, menu, the three pages of the loaded fund, the
// tab strip that switches them, and the status line. It puts together the
// fund document, the file commands and the pages, runs the command table's
// commands on them, and shows what the document says changed. Its controls
// and commands carry the program's names as object names.
class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(const TMainServices& services, QWidget* parent = nullptr);
    ~TfrmMain() override;

    TFundDocument& Document() { return *m_document; }

    // Brings the page now shown up to date and sets the enabled commands.
    void RefreshView();
    // Rebuilds the whole ledger grid from the fund.
    void RefreshGrid();
    void RefreshSharePriceGraph();
    void RefreshFundValueGraph();
    void RefreshStatistics();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The command table: its rows are in fmain_commands.cpp.
    std::vector<TCommandRow> Commands();

    void FormCreate();
    void FormShow();
    void FormClose();
    void TabSetClick(int index);
    void GridDblClick();
    void AppHint(const QString& hint);

    // Every command and event that changes what the window shows runs
    // through here: an error out of it (an overflow, a full fund, no memory)
    // is shown once, and the commands are left matching what the window holds.
    void Guarded(const std::function<void()>& work);
    void UpdateCommands();
    TPages CurrentPage() const;
    // The pages not shown at start are made when first needed.
    TGraphPage& GraphPage();
    TStatisticsPage& StatisticsPage();
    // The graph the Graph menu has checked.
    TGraph ChosenGraph() const;
    void PutPage(int index, QWidget* page);
    TMsgButton Message(TMsgKind kind, const std::string& text, int buttons);

    // What the document says changed, shown: the page shown refreshed, the
    // touched record's row current, the recent funds and the fund's name.
    void ShowChange(const TFundChange& change);

    // Files (fmain_files.cpp). The file commands show their own failures;
    // the window notes what the user should still hear of. True when the
    // command ran.
    bool ShowOutcome(const TFileOutcome& outcome);
    bool SavePrompt();
    void OpenFundFile(const std::string& path);
    void mnuFileNewClick();
    void mnuFileOpenClick();
    void mnuFileCloseClick();
    void mnuFileSaveClick();
    void mnuFileSaveAsClick();
    void mnuFileExitClick();
    bool FormCloseQuery();

    // Recent funds and dropped files (fmain_recent.cpp): both open a fund
    // by name after the save prompt.
    void OpenNamedFund(const std::string& path);
    void mnuFileRecentClick(int index);
    void ShowRecentFunds();
    void ShowFundName();
    // The fund's latest price, in the status line, when it is old today.
    void ShowPriceAge();

    // Import (fmain_import.cpp).
    void mnuFileImportClick();
    void mnuFileVersionsClick();
    // Export (fmain_export.cpp).
    void mnuFileExportClick();

    // Settings (fmain_settings.cpp).
    void ReadProfile();
    void WriteProfile();
    void btnSetGridFontClick();

    // Editing (fmain_edit.cpp).
    TfrmEdTrans& TransactionEditor();
    TfrmEdFund& FundEditor();
    void mnuTransactionAddClick();
    void mnuTransactionEditClick();
    void mnuTransactionDeleteClick();
    void mnuEditFundClick();
    void mnuEditUndoClick();
    void mnuEditRedoClick();

    // Graph output (fmain_output.cpp).
    IPrinter& Printer();
    bool BuildGraphFor(const char* output);
    void mnuFilePageSetupGraphClick();
    void mnuFilePrintSetupClick();
    void mnuFilePrintGraphClick();
    void mnuEditCopyGraphBitmapClick();
    void mnuEditCopyGraphMetafileClick();

    // The other commands (fmain.cpp).
    void mnuEditCopyTransactionsClick();
    // False, once the user is told, for a fund with no transaction.
    bool HasTransactionsToProcess();
    void ShowInterestWizard();
    void btnUseInterestWizardClick() { ShowInterestWizard(); }  // the toolbar's
    void btnRateReturnClick() { ShowInterestWizard(); }         // the menu's
    void btnFutureValueCalculatorClick();
    void mnuToolsFundSummaryClick();
    void mnuToolsTaxReportClick();
    void mnuToolsPortfolioClick();
    void mnuGraphSharePriceClick();
    void mnuGraphFundValueClick();
    void mnuHelpContentsClick();
    void mnuHelpTopicSearchClick();
    void mnuHelpAboutClick();

    QAction* Command(const char* name) const { return m_commands->Action(name); }
    // A key or a click on a page that stands for a command does what the
    // command does, when the command can be used.
    void TriggerIfEnabled(const char* name);

    TMainServices m_services;
    std::unique_ptr<TFundDocument> m_document;
    std::unique_ptr<TRecentFunds> m_recent;
    std::unique_ptr<TFundFileCommands> m_files;
    std::unique_ptr<TCommandTable> m_commands;
    QStackedWidget* m_notebook = nullptr;
    QTabBar* m_tabSet = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_fundName = nullptr;  // the status line's right-hand side
    QLabel* m_priceAge = nullptr;  // beside it: an old price's mark
    // The price the mark was found for, kept while the fund and the day
    // stay: every page switch shows the mark, and finding it reads the
    // whole fund.
    struct TPriceAgeFound {
        std::uint64_t Revision = 0;
        int Day = 0;
        std::optional<TPriceAge> Age;
    };
    std::optional<TPriceAgeFound> m_priceAgeFound;
    TLedgerPage* m_ledgerPage = nullptr;
    TGraphPage* m_graphPage = nullptr;
    TStatisticsPage* m_statisticsPage = nullptr;
    TfrmEdTrans* m_edTrans = nullptr;
    TfrmEdFund* m_edFund = nullptr;
    std::unique_ptr<IPrinter> m_printer;
    std::unique_ptr<TfrmAbout> m_ownAbout;  // when none was given
    // One oversold warning for each command, however often it rebuilds.
    bool m_warnedOversold = false;
};

} // namespace sharetide
