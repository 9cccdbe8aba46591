// The main window's command table: every menu, menu item, separator and
// toolbar button, in the order they appear, with what each runs and where it
// is enabled. Adding a command is adding a row.
#include "fmain.h"

namespace sharetide {

namespace {

using TKind = TCommandRow::TKind;
using TCheck = TCommandRow::TCheck;
constexpr auto kMenu = TKind::Menu;
constexpr auto kItem = TKind::Item;
constexpr auto kLine = TKind::Separator;
constexpr auto kButton = TKind::Button;

} // namespace

std::span<const TCommandRow> TfrmMain::Commands()
{
    static const TCommandRow rows[] = {
        // The toolbar.
        {.Kind = kButton, .Name = "btnNewFile", .Caption = "new", .Hint = "New| Creates a new fund account",
         .Handler = &TfrmMain::mnuFileNewClick, .Left = 8},
        {.Kind = kButton, .Name = "btnOpenFile", .Caption = "open", .Hint = "Open| Opens existing fund account",
         .Handler = &TfrmMain::mnuFileOpenClick, .Left = 40},
        {.Kind = kButton, .Name = "btnSaveFile", .Caption = "save", .Hint = "Save| Saves the currently loaded fund account",
         .Handler = &TfrmMain::mnuFileSaveClick, .Left = 72},
        {.Kind = kButton, .Name = "btnPrintGraph", .Caption = "print",
         .Hint = "Print| Prints the graph at the location specified in page setup",
         .Handler = &TfrmMain::mnuFilePrintGraphClick, .Left = 112},
        {.Kind = kButton, .Name = "btnSetGridFont", .Caption = "font",
         .Hint = "Set font| Sets the font used to display all your fund transactions",
         .Handler = &TfrmMain::btnSetGridFontClick, .Pages = pgTransactions, .Left = 152},
        {.Kind = kButton, .Name = "btnUseInterestWizard", .Caption = "wizard",
         .Hint = "Interest Wizard| Use the interest wizard to calculate your *true* fund performance",
         .Handler = &TfrmMain::btnUseInterestWizardClick, .Left = 192},
        {.Kind = kButton, .Name = "btnFutureValueCalculator", .Caption = "future",
         .Hint = "Future Value Estimator| Use to estimate future account balances",
         .Handler = &TfrmMain::btnFutureValueCalculatorClick, .Left = 232},

        {.Kind = kMenu, .Name = "mnuFile", .Caption = "&File"},
        {.Kind = kItem, .Name = "mnuFileNew", .Parent = "mnuFile", .Caption = "&New...", .Shortcut = Qt::CTRL | Qt::Key_N,
         .Hint = " Creates a new fund account", .Handler = &TfrmMain::mnuFileNewClick},
        {.Kind = kItem, .Name = "mnuFileOpen", .Parent = "mnuFile", .Caption = "&Open...",
         .Shortcut = Qt::CTRL | Qt::Key_O, .Hint = " Opens an existing fund account",
         .Handler = &TfrmMain::mnuFileOpenClick},
        {.Kind = kItem, .Name = "mnuFileClose", .Parent = "mnuFile", .Caption = "&Close",
         .Hint = " Saves and closes currently loaded fund account", .Handler = &TfrmMain::mnuFileCloseClick},
        {.Kind = kLine, .Name = "N2", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFileSave", .Parent = "mnuFile", .Caption = "&Save", .Shortcut = Qt::CTRL | Qt::Key_S,
         .Hint = " Saves the currently loaded fund account", .Handler = &TfrmMain::mnuFileSaveClick},
        {.Kind = kItem, .Name = "mnuFileSaveAs", .Parent = "mnuFile", .Caption = "Save &As...",
         .Hint = " Saves a copy of the fund account in a separate file", .Handler = &TfrmMain::mnuFileSaveAsClick},
        {.Kind = kItem, .Name = "mnuFileImport", .Parent = "mnuFile", .Caption = "&Import Transactions...",
         .Shortcut = Qt::CTRL | Qt::Key_I, .Hint = " Adds the transactions of a statement file (OFX, QFX, QIF or CSV)",
         .Handler = &TfrmMain::mnuFileImportClick},
        {.Kind = kLine, .Name = "N1", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFilePageSetupGraph", .Parent = "mnuFile", .Caption = "Page Set&up for Graph...",
         .Hint = " Changes the graph printing page location", .Handler = &TfrmMain::mnuFilePageSetupGraphClick},
        {.Kind = kItem, .Name = "mnuFilePrintSetup", .Parent = "mnuFile", .Caption = "P&rint Setup...",
         .Hint = " Changes the printer information", .Handler = &TfrmMain::mnuFilePrintSetupClick},
        {.Kind = kItem, .Name = "mnuFilePrintGraph", .Parent = "mnuFile", .Caption = "&Print Graph",
         .Shortcut = Qt::CTRL | Qt::Key_P, .Hint = " Prints the graph at the location specified in page setup",
         .Handler = &TfrmMain::mnuFilePrintGraphClick},
        {.Kind = kLine, .Name = "N5", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFileExit", .Parent = "mnuFile", .Caption = "E&xit",
         .Hint = " Quits Sharetide and prompts to save fund information", .Handler = &TfrmMain::mnuFileExitClick},

        {.Kind = kMenu, .Name = "mnuEdit", .Caption = "&Edit"},
        {.Kind = kItem, .Name = "mnuEditFund", .Parent = "mnuEdit", .Caption = "Fund Information...",
         .Shortcut = Qt::CTRL | Qt::Key_F, .Hint = " Changes general information associated with currently loaded fund",
         .Handler = &TfrmMain::mnuEditFundClick},
        {.Kind = kLine, .Name = "N3", .Parent = "mnuEdit"},
        {.Kind = kItem, .Name = "mnuEditCopyTransactions", .Parent = "mnuEdit", .Caption = "Copy Transactions",
         .Hint = " Copy all transactions and put on clipboard", .Handler = &TfrmMain::mnuEditCopyTransactionsClick},
        {.Kind = kMenu, .Name = "mnuEditCopyGraph", .Parent = "mnuEdit", .Caption = "Copy Graph",
         .Hint = " Copy the graph and put on clipboard"},
        {.Kind = kItem, .Name = "mnuEditCopyGraphBitmap", .Parent = "mnuEditCopyGraph", .Caption = "as Windows Bitmap",
         .Shortcut = Qt::CTRL | Qt::Key_C, .Hint = " Copy graph to clipboard in bitmap format",
         .Handler = &TfrmMain::mnuEditCopyGraphBitmapClick},
        {.Kind = kItem, .Name = "mnuEditCopyGraphMetafile", .Parent = "mnuEditCopyGraph",
         .Caption = "as Windows Metafile", .Hint = " Copy graph to clipboard in resizable metafile format",
         .Handler = &TfrmMain::mnuEditCopyGraphMetafileClick},
        {.Kind = kLine, .Name = "N4", .Parent = "mnuEdit"},
        {.Kind = kItem, .Name = "mnuEditSetGridFont", .Parent = "mnuEdit", .Caption = "Set Grid Font...",
         .Handler = &TfrmMain::btnSetGridFontClick},

        {.Kind = kMenu, .Name = "mnuTransaction", .Caption = "T&ransaction"},
        {.Kind = kItem, .Name = "mnuTransactionAdd", .Parent = "mnuTransaction", .Caption = "&Add Transaction...",
         .Shortcut = Qt::CTRL | Qt::Key_A, .Hint = " Adds a new fund transaction",
         .Handler = &TfrmMain::mnuTransactionAddClick, .Pages = pgTransactions},
        {.Kind = kMenu, .Name = "mnuTransactionAddOptions", .Parent = "mnuTransaction",
         .Caption = "Add Transaction Options", .Hint = " Set default options when adding a new transaction",
         .Pages = pgTransactions},
        // The add options only carry their check marks, which Qt turns over.
        {.Kind = kItem, .Name = "mnuTransactionAddOptionsKeepAdding", .Parent = "mnuTransactionAddOptions",
         .Caption = "Keep Adding Mode", .Hint = " Select if you want to add several transactions at one time",
         .Check = TCheck::Checked},
        {.Kind = kLine, .Name = "N6", .Parent = "mnuTransactionAddOptions"},
        {.Kind = kItem, .Name = "mnuTransactionAddOptionsLastDollarAmount", .Parent = "mnuTransactionAddOptions",
         .Caption = "Use Last Dollar Amount",
         .Hint = " Use the last dollar amount entered as default on add, otherwise zero", .Check = TCheck::Unchecked},
        {.Kind = kItem, .Name = "mnuTransactionAddOptionsLastSharePrice", .Parent = "mnuTransactionAddOptions",
         .Caption = "Use Last Share Price",
         .Hint = " Use the last share price entered as default on add, otherwise zero", .Check = TCheck::Unchecked},
        {.Kind = kItem, .Name = "mnuTransactionAddOptionsLastTransType", .Parent = "mnuTransactionAddOptions",
         .Caption = "Use Last Transaction Type", .Check = TCheck::Unchecked},
        {.Kind = kItem, .Name = "mnuTransactionEdit", .Parent = "mnuTransaction", .Caption = "&Edit Transaction...",
         .Shortcut = Qt::CTRL | Qt::Key_E, .Hint = " Edits the currently selected fund transaction",
         .Handler = &TfrmMain::mnuTransactionEditClick, .Pages = pgTransactions, .NeedsTransaction = true},
        {.Kind = kLine, .Name = "N11", .Parent = "mnuTransaction"},
        {.Kind = kItem, .Name = "mnuTransactionDelete", .Parent = "mnuTransaction", .Caption = "Delete Transaction",
         .Hint = " Deletes the currently selected transaction", .Handler = &TfrmMain::mnuTransactionDeleteClick,
         .Pages = pgTransactions, .NeedsTransaction = true},

        {.Kind = kMenu, .Name = "mnuGraph", .Caption = "&Graph"},
        {.Kind = kItem, .Name = "mnuGraphSharePrice", .Parent = "mnuGraph", .Caption = "&Share Price",
         .Hint = " Sets the graph to display share price", .Handler = &TfrmMain::mnuGraphSharePriceClick,
         .Pages = pgGraph, .Check = TCheck::Checked},
        {.Kind = kItem, .Name = "mnuGraphFundValue", .Parent = "mnuGraph", .Caption = "&Fund Value",
         .Hint = " Sets the graph to display fund value", .Handler = &TfrmMain::mnuGraphFundValueClick,
         .Pages = pgGraph, .Check = TCheck::Unchecked},

        {.Kind = kMenu, .Name = "mnuTools", .Caption = "&Tools"},
        {.Kind = kItem, .Name = "mnuToolsInterestWizard", .Parent = "mnuTools", .Caption = "Interest Wizard...",
         .Hint = " Use the interest wizard to calculate your *true* fund performance",
         .Handler = &TfrmMain::btnRateReturnClick},
        {.Kind = kLine, .Name = "N10", .Parent = "mnuTools"},
        {.Kind = kItem, .Name = "mnuToolsFutureValueEstimator", .Parent = "mnuTools",
         .Caption = "Future Value Estimator...", .Hint = " Use to estimate future account balances",
         .Handler = &TfrmMain::btnFutureValueCalculatorClick},

        {.Kind = kMenu, .Name = "mnuHelp", .Caption = "&Help"},
        {.Kind = kItem, .Name = "mnuHelpContents", .Parent = "mnuHelp", .Caption = "Contents", .Shortcut = Qt::Key_F1,
         .Hint = " Displays Help contents", .Handler = &TfrmMain::mnuHelpContentsClick},
        {.Kind = kItem, .Name = "mnuHelpTopicSearch", .Parent = "mnuHelp", .Caption = "Topic Search",
         .Hint = " Searches for a Help topic by typing or selecting a keyword",
         .Handler = &TfrmMain::mnuHelpTopicSearchClick},
        {.Kind = kLine, .Name = "N8", .Parent = "mnuHelp"},
        {.Kind = kItem, .Name = "mnuHelpAbout", .Parent = "mnuHelp", .Caption = "&About Sharetide...",
         .Hint = " Displays the program information, version number, and the copyright",
         .Handler = &TfrmMain::mnuHelpAboutClick},
    };
    return rows;
}

} // namespace sharetide
