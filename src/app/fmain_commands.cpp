// The main window's command table: every menu, menu item, separator and
// toolbar button, in the order they appear, with what each runs and where it
// is enabled. Adding a command is adding a row.
#include "fmain.h"
#include "recentfunds.h"

namespace sharetide {

namespace {

using TKind = TCommandRow::TKind;
using TCheck = TCommandRow::TCheck;
// Builds the table the main window's menus and toolbar are described by, as plain data with a
// callable in each row that runs something. A row's place in the vector is its place on screen,
// and Parent ties it to a menu by that menu's Name. The handlers are methods of the same window,
// so a toolbar button and a menu item can lead to the same code. Names are also the keys other
// methods use with Command() to read check marks or change captions, so a renamed row needs those
// callers changed with it.
constexpr auto kMenu = TKind::Menu;
// An item names the menu it belongs to in Parent and, as a rule, carries a Handler. The four add
// options have none: they are state, not actions. mnuTransactionAddClick reads them with
// isChecked() on each pass of its loop, three before the editor opens and Keep Adding after it
// closes, so a change takes effect without any code here running.
constexpr auto kItem = TKind::Item;
// A separator has no caption or handler but still needs a Name of its own, because code may look
// it up. ShowRecentFunds does so with N13, hiding it when no recent fund is listed, so that N5
// alone stands between Print Graph and Exit instead of two lines together.
constexpr auto kLine = TKind::Separator;
// A button has no Parent; its Left places it on the toolbar. The first three stand 32 apart (8,
// 40, 72) and the later ones 40 apart (112, 152, 192, 232), which leaves 8 more between them. A
// new button in the middle means moving each Left after it by hand. Button hints have two parts, a
// short name and a sentence, split by a bar, while menu hints hold just the sentence after a
// leading space.
constexpr auto kButton = TKind::Button;

} // namespace

// Returns a fresh table on each call, built in three steps: the rows up to N5, one row for each
// recent fund slot, then the rest. The order of the steps is the order of the File menu, so they
// can't be swapped. Each handler captures this as a bare pointer, so neither the table nor a copy
// of a handler may be called after the window is gone. Check gives the starting mark only; the
// live one is on the action that Command() finds.
std::vector<TCommandRow> TfrmMain::Commands()
{
    // Fields are named in the order TCommandRow declares them, which C++ requires, so a new field
    // in a row must go in its declared place and not at the end: Shortcut before Hint, Handler
    // before Pages, Pages before Left. Fields left out take their defaults. A menu row comes
    // before the rows that name it as Parent, here and in submenus further down; keep that order
    // when moving rows. The list stops after N5 because the recent funds that follow come from a
    // loop, which an initializer list can't hold.
    std::vector<TCommandRow> rows = {
        // The toolbar.
        {.Kind = kButton, .Name = "btnNewFile", .Caption = "new", .Hint = "New| Creates a new fund account",
         .Handler = [this] { mnuFileNewClick(); }, .Left = 8},
        {.Kind = kButton, .Name = "btnOpenFile", .Caption = "open", .Hint = "Open| Opens existing fund account",
         .Handler = [this] { mnuFileOpenClick(); }, .Left = 40},
        {.Kind = kButton, .Name = "btnSaveFile", .Caption = "save", .Hint = "Save| Saves the currently loaded fund account",
         .Handler = [this] { mnuFileSaveClick(); }, .Left = 72},
        {.Kind = kButton, .Name = "btnPrintGraph", .Caption = "print",
         .Hint = "Print| Prints the graph at the location specified in page setup",
         .Handler = [this] { mnuFilePrintGraphClick(); }, .Left = 112},
        {.Kind = kButton, .Name = "btnSetGridFont", .Caption = "font",
         .Hint = "Set font| Sets the font used to display all your fund transactions",
         .Handler = [this] { btnSetGridFontClick(); }, .Pages = pgTransactions, .Left = 152},
        {.Kind = kButton, .Name = "btnUseInterestWizard", .Caption = "wizard",
         .Hint = "Interest Wizard| Use the interest wizard to calculate your *true* fund performance",
         .Handler = [this] { btnUseInterestWizardClick(); }, .Left = 192},
        {.Kind = kButton, .Name = "btnFutureValueCalculator", .Caption = "future",
         .Hint = "Future Value Estimator| Use to estimate future account balances",
         .Handler = [this] { btnFutureValueCalculatorClick(); }, .Left = 232},

        {.Kind = kMenu, .Name = "mnuFile", .Caption = "&File"},
        {.Kind = kItem, .Name = "mnuFileNew", .Parent = "mnuFile", .Caption = "&New...", .Shortcut = Qt::CTRL | Qt::Key_N,
         .Hint = " Creates a new fund account", .Handler = [this] { mnuFileNewClick(); }},
        {.Kind = kItem, .Name = "mnuFileOpen", .Parent = "mnuFile", .Caption = "&Open...",
         .Shortcut = Qt::CTRL | Qt::Key_O, .Hint = " Opens an existing fund account",
         .Handler = [this] { mnuFileOpenClick(); }},
        {.Kind = kItem, .Name = "mnuFileClose", .Parent = "mnuFile", .Caption = "&Close",
         .Hint = " Saves and closes currently loaded fund account", .Handler = [this] { mnuFileCloseClick(); }},
        {.Kind = kLine, .Name = "N2", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFileSave", .Parent = "mnuFile", .Caption = "&Save", .Shortcut = Qt::CTRL | Qt::Key_S,
         .Hint = " Saves the currently loaded fund account", .Handler = [this] { mnuFileSaveClick(); }},
        {.Kind = kItem, .Name = "mnuFileSaveAs", .Parent = "mnuFile", .Caption = "Save &As...",
         .Hint = " Saves a copy of the fund account in a separate file", .Handler = [this] { mnuFileSaveAsClick(); }},
        {.Kind = kItem, .Name = "mnuFileImport", .Parent = "mnuFile", .Caption = "&Import Transactions...",
         .Shortcut = Qt::CTRL | Qt::Key_I, .Hint = " Adds the transactions of a statement file (OFX, QFX, QIF or CSV)",
         .Handler = [this] { mnuFileImportClick(); }},
        {.Kind = kItem, .Name = "mnuFileExport", .Parent = "mnuFile", .Caption = "Expor&t...",
         .Hint = " Writes the transactions to a file other programs read (CSV, QIF or OFX)",
         .Handler = [this] { mnuFileExportClick(); }},
        {.Kind = kItem, .Name = "mnuFileVersions", .Parent = "mnuFile", .Caption = "Earlier &Versions...",
         .Hint = " Puts back an earlier version of the fund, kept when it was saved",
         .Handler = [this] { mnuFileVersionsClick(); }},
        {.Kind = kLine, .Name = "N1", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFilePageSetupGraph", .Parent = "mnuFile", .Caption = "Page Set&up for Graph...",
         .Hint = " Changes the graph printing page location", .Handler = [this] { mnuFilePageSetupGraphClick(); }},
        {.Kind = kItem, .Name = "mnuFilePrintSetup", .Parent = "mnuFile", .Caption = "P&rint Setup...",
         .Hint = " Changes the printer information", .Handler = [this] { mnuFilePrintSetupClick(); }},
        {.Kind = kItem, .Name = "mnuFilePrintGraph", .Parent = "mnuFile", .Caption = "&Print Graph",
         .Shortcut = Qt::CTRL | Qt::Key_P, .Hint = " Prints the graph at the location specified in page setup",
         .Handler = [this] { mnuFilePrintGraphClick(); }},
        {.Kind = kLine, .Name = "N5", .Parent = "mnuFile"},
    };
    // The funds used lately, as many as the list holds; their captions are
    // set, and the items shown, as the list changes.
    for (int i = 0; i < TRecentFunds::kMax; ++i)
        rows.push_back({.Kind = kItem, .Name = RecentFundCommand(i), .Parent = "mnuFile", .Caption = RecentFundNumber(i),
                        .Hint = " Opens this fund again", .Handler = [this, i] { mnuFileRecentClick(i); }});
    // These rows go on the end, after the recent fund slots, so N13 and Exit close the File menu
    // and the other menus follow. With two recent funds the menu ends N5, fund, fund, N13, Exit.
    // NeedsUndo, NeedsRedo and NeedsTransaction mark commands that depend on the state of the fund
    // or the selection, and Pages those tied to a page. The two graph items share the group
    // grpGraph and just one starts checked, Share Price; keep it to one if another graph is added,
    // as the items stand for a single choice.
    rows.insert(rows.end(), {
        {.Kind = kLine, .Name = "N13", .Parent = "mnuFile"},
        {.Kind = kItem, .Name = "mnuFileExit", .Parent = "mnuFile", .Caption = "E&xit",
         .Hint = " Quits Sharetide and prompts to save fund information", .Handler = [this] { mnuFileExitClick(); }},

        {.Kind = kMenu, .Name = "mnuEdit", .Caption = "&Edit"},
        // The captions name the step: the window sets them from the undo stack.
        {.Kind = kItem, .Name = "mnuEditUndo", .Parent = "mnuEdit", .Caption = "&Undo", .Shortcut = Qt::CTRL | Qt::Key_Z,
         .Hint = " Undoes the last change to the fund", .Handler = [this] { mnuEditUndoClick(); }, .NeedsUndo = true},
        {.Kind = kItem, .Name = "mnuEditRedo", .Parent = "mnuEdit", .Caption = "&Redo", .Shortcut = Qt::CTRL | Qt::Key_Y,
         .Hint = " Makes the last undone change again", .Handler = [this] { mnuEditRedoClick(); }, .NeedsRedo = true,
         .OtherShortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        {.Kind = kLine, .Name = "N12", .Parent = "mnuEdit"},
        {.Kind = kItem, .Name = "mnuEditFund", .Parent = "mnuEdit", .Caption = "Fund Information...",
         .Shortcut = Qt::CTRL | Qt::Key_F, .Hint = " Changes general information associated with currently loaded fund",
         .Handler = [this] { mnuEditFundClick(); }},
        {.Kind = kLine, .Name = "N3", .Parent = "mnuEdit"},
        {.Kind = kItem, .Name = "mnuEditCopyTransactions", .Parent = "mnuEdit", .Caption = "Copy Transactions",
         .Hint = " Copy all transactions and put on clipboard", .Handler = [this] { mnuEditCopyTransactionsClick(); }},
        {.Kind = kMenu, .Name = "mnuEditCopyGraph", .Parent = "mnuEdit", .Caption = "Copy Graph",
         .Hint = " Copy the graph and put on clipboard"},
        {.Kind = kItem, .Name = "mnuEditCopyGraphBitmap", .Parent = "mnuEditCopyGraph", .Caption = "as Windows Bitmap",
         .Shortcut = Qt::CTRL | Qt::Key_C, .Hint = " Copy graph to clipboard in bitmap format",
         .Handler = [this] { mnuEditCopyGraphBitmapClick(); }},
        {.Kind = kItem, .Name = "mnuEditCopyGraphMetafile", .Parent = "mnuEditCopyGraph",
         .Caption = "as Windows Metafile", .Hint = " Copy graph to clipboard in resizable metafile format",
         .Handler = [this] { mnuEditCopyGraphMetafileClick(); }},
        {.Kind = kLine, .Name = "N4", .Parent = "mnuEdit"},
        {.Kind = kItem, .Name = "mnuEditSetGridFont", .Parent = "mnuEdit", .Caption = "Set Grid Font...",
         .Handler = [this] { btnSetGridFontClick(); }},

        {.Kind = kMenu, .Name = "mnuTransaction", .Caption = "T&ransaction"},
        {.Kind = kItem, .Name = "mnuTransactionAdd", .Parent = "mnuTransaction", .Caption = "&Add Transaction...",
         .Shortcut = Qt::CTRL | Qt::Key_A, .Hint = " Adds a new fund transaction",
         .Handler = [this] { mnuTransactionAddClick(); }, .Pages = pgTransactions},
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
         .Handler = [this] { mnuTransactionEditClick(); }, .Pages = pgTransactions, .NeedsTransaction = true},
        {.Kind = kLine, .Name = "N11", .Parent = "mnuTransaction"},
        {.Kind = kItem, .Name = "mnuTransactionDelete", .Parent = "mnuTransaction", .Caption = "Delete Transaction",
         .Hint = " Deletes the currently selected transaction", .Handler = [this] { mnuTransactionDeleteClick(); },
         .Pages = pgTransactions, .NeedsTransaction = true},

        {.Kind = kMenu, .Name = "mnuGraph", .Caption = "&Graph"},
        {.Kind = kItem, .Name = "mnuGraphSharePrice", .Parent = "mnuGraph", .Caption = "&Share Price",
         .Hint = " Sets the graph to display share price", .Handler = [this] { mnuGraphSharePriceClick(); },
         .Pages = pgGraph, .Check = TCheck::Checked, .Group = "grpGraph"},
        {.Kind = kItem, .Name = "mnuGraphFundValue", .Parent = "mnuGraph", .Caption = "&Fund Value",
         .Hint = " Sets the graph to display fund value", .Handler = [this] { mnuGraphFundValueClick(); },
         .Pages = pgGraph, .Check = TCheck::Unchecked, .Group = "grpGraph"},

        {.Kind = kMenu, .Name = "mnuTools", .Caption = "&Tools"},
        {.Kind = kItem, .Name = "mnuToolsInterestWizard", .Parent = "mnuTools", .Caption = "&Interest Wizard...",
         .Hint = " Use the interest wizard to calculate your *true* fund performance",
         .Handler = [this] { btnRateReturnClick(); }},
        {.Kind = kLine, .Name = "N10", .Parent = "mnuTools"},
        {.Kind = kItem, .Name = "mnuToolsFutureValueEstimator", .Parent = "mnuTools",
         .Caption = "&Future Value Estimator...", .Hint = " Use to estimate future account balances",
         .Handler = [this] { btnFutureValueCalculatorClick(); }},
        {.Kind = kLine, .Name = "NFundSummary", .Parent = "mnuTools"},
        {.Kind = kItem, .Name = "mnuToolsFundSummary", .Parent = "mnuTools", .Caption = "Fund &Summary...",
         .Hint = " Shows what the fund has earned: gains, cost basis and a year-by-year table",
         .Handler = [this] { mnuToolsFundSummaryClick(); }},
        {.Kind = kItem, .Name = "mnuToolsTaxReport", .Parent = "mnuTools", .Caption = "Tax &Report...",
         .Hint = " Shows each sale by holding period and each year's distributions by kind, for the tax forms",
         .Handler = [this] { mnuToolsTaxReportClick(); }},
        {.Kind = kItem, .Name = "mnuToolsPortfolio", .Parent = "mnuTools", .Caption = "&Portfolio...",
         .Hint = " Values every fund file of a folder together", .Handler = [this] { mnuToolsPortfolioClick(); }},

        {.Kind = kMenu, .Name = "mnuHelp", .Caption = "&Help"},
        {.Kind = kItem, .Name = "mnuHelpContents", .Parent = "mnuHelp", .Caption = "Contents", .Shortcut = Qt::Key_F1,
         .Hint = " Displays Help contents", .Handler = [this] { mnuHelpContentsClick(); }},
        {.Kind = kItem, .Name = "mnuHelpTopicSearch", .Parent = "mnuHelp", .Caption = "Topic Search",
         .Hint = " Searches for a Help topic by typing or selecting a keyword",
         .Handler = [this] { mnuHelpTopicSearchClick(); }},
        {.Kind = kLine, .Name = "N8", .Parent = "mnuHelp"},
        {.Kind = kItem, .Name = "mnuHelpAbout", .Parent = "mnuHelp", .Caption = "&About Sharetide...",
         .Hint = " Displays the program information, version number, and the copyright",
         .Handler = [this] { mnuHelpAboutClick(); }},
    });
    // The rows are a starting description, not live state. Later changes, such as the captions and
    // visibility ShowRecentFunds sets, are made on the QAction objects, so calling this again
    // gives the original captions and check marks and not what the window now shows.
    return rows;
}

} // namespace sharetide
