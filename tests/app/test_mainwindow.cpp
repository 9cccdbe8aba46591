/*
 * Drives the main window through its actions, tabs, menus, keys and toolbar, and checks what the
 * user would then see in the ledger, the status line, the clipboard and the dialogs. The fixture
 * makes a help service and an about box for each test, and Start() hands both to the new window,
 * which the test owns as a local. Fund files are written into the test's folder and read either at
 * start or through File > Open. A message or file prompt must be queued on m_prompter before the
 * step that raises it, which for a file named at start means before Start(). Modal dialogs are
 * likewise answered by a handler armed before the command that opens them.
 */
#include "app/fabout.h"
#include "app/ledgermodel.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "model/streams.h"
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/helpviewer.h"
#include "files.h"
#include "mainwindowtest.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::Cell;
using sharetide::testing::GridOf;
using sharetide::testing::LedgerRows;
using sharetide::testing::MenuNamed;
using sharetide::testing::Named;
using sharetide::testing::FileOf;
using sharetide::testing::Record;

namespace {

// The first sentence of the oversold warning. Tests that don't care which rows are named match it
// as a prefix; oversoldRowsWarnAndLockTheTabs() appends the row count and date and compares the
// whole text.
const QString kOversold = QStringLiteral("You have sold more shares than you own, please correct!");

} // namespace

// Adds a help service and an about box to the shared window fixture, which supplies the prompter,
// the folder and the file writers. QtTest runs the private slots as tests and feeds each row of a
// _data slot to the slot of the same name without that suffix.
class TestMainWindow : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    // Owned here and lent to the window as a plain pointer, so it has to outlive each window a
    // test starts.
    std::unique_ptr<THelp> m_help;
    // Lent to the window in the same way. aboutBoxIsTheSameEachTime() compares the box that opens
    // with this very object.
    std::unique_ptr<TfrmAbout> m_about;

    // Builds the window with the fixture's services. With no file it comes up on an empty fund.
    // With the default TShow::No a test that needs a visible window calls show() itself; tests
    // that send keys to the window or walk its menus ask for TShow::Active, since those need an
    // active window.
    std::unique_ptr<TfrmMain> Start(const QString& file = QString(), TShow show = TShow::No)
    {
        TMainServices services;
        services.Help = m_help.get();
        services.About = m_about.get();
        return StartMain(file, services, show);
    }


private Q_SLOTS:
    // QtTest calls this before each test and again before each data row, so no help window or
    // about box carries over from one row to the next.
    void init()
    {
        // This slot stands in for the base's init(), so the base's has to be called by name. It
        // goes first, and cleanup() undoes the steps in the reverse order.
        TMainWindowTest::init();
        m_help = std::make_unique<THelp>();
        m_help->SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        m_about = std::make_unique<TfrmAbout>();
    }

    // Runs after each test or data row, also after one that failed. By then the test's local
    // window is gone, so nothing still holds the pointers that are released here.
    void cleanup()
    {
        m_about.reset();
        m_help.reset();
        TMainWindowTest::cleanup();
    }

    // An empty fund still shows one ledger row, with all seven of its cells blank. Later tests
    // rely on this: a row count of 1 can mean no transactions at all, so they look at the fund's
    // Count() or at a cell where the difference matters.
    void startsOnAnEmptyLedger()
    {
        auto w = Start();
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Sharetide"));
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 0);
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->currentIndex(), 0);
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->count(), 3);
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->tabText(2), QStringLiteral("Statistics"));
        QVERIFY(Named<QTabBar>(*w, "TabSet")->isEnabled());
        QCOMPARE(LedgerRows(*w), 1);
        // Cell() counts rows from 1 and columns from 0, so this covers Date through Fund Value in
        // the blank row. The model's own index() used elsewhere counts both from 0.
        for (int c = 0; c < 7; ++c)
            QCOMPARE(Cell(*w, 1, c), QString());
        QCOMPARE(GridOf(*w)->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Total #Shares"));
        QCOMPARE(GridOf(*w)->columnWidth(0), 70);
        QCOMPARE(GridOf(*w)->columnWidth(7), 20000);
        QCOMPARE(GridOf(*w)->verticalHeader()->defaultSectionSize(), 24);
        // Edit and Delete need a transaction to act on, and the blank row is none.
        QVERIFY(!ActionNamed(*w, "mnuTransactionEdit")->isEnabled());
        QVERIFY(!ActionNamed(*w, "mnuTransactionDelete")->isEnabled());
        QCOMPARE(Named<QLabel>(*w, "StatusLine")->text(), QString());
        QVERIFY(ActionNamed(*w, "mnuEditCopyTransactions")->isEnabled());
        QVERIFY(ActionNamed(*w, "mnuGraphSharePrice")->isChecked());
        QVERIFY(ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->isChecked());
    }

    // Opens the menus from the bar down to the item with the mouse, as the
    // user does, and leaves the pointer on it.
    static void Highlight(TfrmMain& w, QAction* action)
    {
        QMenuBar* bar = w.menuBar();
        // The bar's own entries are where the search starts, so the first menu in the path is the
        // one to click on the bar and the last is the one that holds the item.
        const QList<QMenu*> path = MenuPathTo(bar->actions(), action);
        // A failed check returns from this helper but not from the test that called it. Callers
        // therefore have to ask QTest::currentTestFailed() afterwards and stop.
        QVERIFY2(!path.isEmpty(), qPrintable(action->objectName() + QStringLiteral(" is in no menu of the bar")));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.first()->menuAction()).center());
        // Opening a menu may take a few turns of the event loop, so this polls. Moving the mouse
        // before the menu is up would highlight nothing.
        QTRY_VERIFY(path.first()->isVisible());
        for (qsizetype level = 0; level < path.size(); ++level) {
            QMenu* menu = path.at(level);
            // In each menu but the last the pointer goes to the entry that opens the next one; in
            // the last it goes to the item itself. With a path of two menus, level 0 aims at the
            // second menu's entry and waits for it to open, and level 1 aims at the item.
            QAction* target = level + 1 < path.size() ? path.at(level + 1)->menuAction() : action;
            QTest::mouseMove(menu, menu->actionGeometry(target).center());
            if (target != action)
                QTRY_VERIFY(path.at(level + 1)->isVisible());
        }
        // Confirms that the pointer ended on the wanted item, so that a hint read afterwards
        // belongs to it and not to a neighbour.
        QCOMPARE(path.last()->activeAction(), action);
    }

    // Closes the innermost open popup again and again until none is left. A menu left open would
    // take the mouse clicks meant for the next item.
    static void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The menus to open, from the bar down, to reach the item.
    static QList<QMenu*> MenuPathTo(const QList<QAction*>& items, QAction* item)
    {
        // Searches depth first. Entries without a menu are skipped, and the entries passed in are
        // not themselves compared with the item, so an item that sits directly on the bar yields
        // an empty path.
        for (QAction* entry : items) {
            QMenu* menu = entry->menu();
            if (!menu)
                continue;
            // The menu that holds the item ends the search and starts the path.
            if (menu->actions().contains(item))
                return {menu};
            QList<QMenu*> below = MenuPathTo(menu->actions(), item);
            if (!below.isEmpty()) {
                // Each level puts its own menu in front on the way back up, which leaves the path
                // ordered from the bar downwards.
                below.prepend(menu);
                return below;
            }
        }
        // Empty means not found below these entries. The caller one level up then goes on with its
        // next entry, and Highlight() reports it as a failure.
        return {};
    }

    // Each row names an action and gives its caption, key and hint. The hints start with a blank
    // because the status line is compared with the text exactly as it stands. An empty
    // QKeySequence states that the item has no key, which is checked as strictly as a key would
    // be.
    void menuCaptionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "mnuFileNew" << "&New..." << QKeySequence(Qt::CTRL | Qt::Key_N)
                             << " Creates a new fund account";
        QTest::newRow("print graph") << "mnuFilePrintGraph" << "&Print Graph" << QKeySequence(Qt::CTRL | Qt::Key_P)
                                     << " Prints the graph at the location specified in page setup";
        QTest::newRow("exit") << "mnuFileExit" << "E&xit" << QKeySequence()
                              << " Quits Sharetide and prompts to save fund information";
        QTest::newRow("fund information") << "mnuEditFund" << "Fund Information..."
                                          << QKeySequence(Qt::CTRL | Qt::Key_F)
                                          << " Changes general information associated with currently loaded fund";
        QTest::newRow("copy bitmap") << "mnuEditCopyGraphBitmap" << "as Windows Bitmap"
                                     << QKeySequence(Qt::CTRL | Qt::Key_C) << " Copy graph to clipboard in bitmap format";
        QTest::newRow("add") << "mnuTransactionAdd" << "&Add Transaction..." << QKeySequence(Qt::CTRL | Qt::Key_A)
                             << " Adds a new fund transaction";
        QTest::newRow("edit") << "mnuTransactionEdit" << "&Edit Transaction..." << QKeySequence(Qt::CTRL | Qt::Key_E)
                              << " Edits the currently selected fund transaction";
        QTest::newRow("contents") << "mnuHelpContents" << "Contents" << QKeySequence(Qt::Key_F1)
                                  << " Displays Help contents";
        QTest::newRow("about") << "mnuHelpAbout" << "&About Sharetide..." << QKeySequence()
                               << " Displays the program information, version number, and the copyright";
        QTest::newRow("interest wizard") << "mnuToolsInterestWizard" << "&Interest Wizard..." << QKeySequence()
                                         << " Use the interest wizard to calculate your *true* fund performance";
        QTest::newRow("future value estimator") << "mnuToolsFutureValueEstimator" << "&Future Value Estimator..."
                                                << QKeySequence() << " Use to estimate future account balances";
        // Close saves without asking: no key may do it by accident.
        QTest::newRow("close") << "mnuFileClose" << "&Close" << QKeySequence()
                               << " Saves and closes currently loaded fund account";
    }

    void menuCaptionsAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, hint);
        // A fund of one transaction, so that every item here can be
        // highlighted: a disabled one shows no hint.
        const QString one = WriteFund(QStringLiteral("one.trx"), {Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        auto w = Start(one, TShow::Active);
        auto* action = w->findChild<QAction*>(name);
        QVERIFY(action);
        // The shortcut is a property of the action and can be checked with the menus closed; the
        // caption and hint are checked once the item is highlighted.
        QCOMPARE(action->shortcut(), shortcut);

        Highlight(*w, action);
        if (QTest::currentTestFailed())
            return;
        // What the user reads: the item's text in its menu, its hint on the
        // status line while it is highlighted.
        QCOMPARE(action->text(), caption);
        // The hint may arrive some events after the highlight, so this waits for it instead of
        // comparing at once.
        QTRY_COMPARE(Named<QLabel>(*w, "StatusLine")->text(), hint);
        CloseMenus();
    }

    // Walks the real menus, so an item added later is covered without a new data row. The expected
    // text is the item's own status tip; menuCaptionsAndShortcuts() is where the wording of chosen
    // hints is fixed.
    void everyMenuItemShowsItsHintWhileHighlighted()
    {
        auto w = Start(QStringLiteral(SHARETIDE_SAMPLE), TShow::Active);
        QList<QAction*> items;
        // A std::function because the lambda calls itself for submenus, which a lambda held in
        // auto could not do by its own name.
        std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& entries) {
            for (QAction* entry : entries) {
                // Skipping happens before the descent, so the items below a disabled or hidden
                // submenu are left out too; the mouse could not reach them.
                if (entry->isSeparator() || !entry->isVisible() || !entry->isEnabled())
                    continue;
                if (entry->menu())
                    collect(entry->menu()->actions());
                // A submenu's entry is itself collected, after its contents. The menus on the bar
                // are not, since MenuPathTo() finds no menu that contains them and Highlight()
                // would fail.
                if (!w->menuBar()->actions().contains(entry))
                    items << entry;
            }
        };
        collect(w->menuBar()->actions());
        // Guards against a walk that finds little or nothing, in which case the loop below would
        // pass without checking anything.
        QVERIFY(items.size() > 30);
        for (QAction* item : std::as_const(items)) {
            // Another item's hint first, so that a hint that never arrives
            // cannot pass for this one's.
            Named<QLabel>(*w, "StatusLine")->setText(QStringLiteral("-"));
            Highlight(*w, item);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE(Named<QLabel>(*w, "StatusLine")->text(), item->statusTip());
            CloseMenus();
        }
    }

    void menuBarOrder()
    {
        auto w = Start();
        QStringList titles;
        for (QMenu* menu : {MenuNamed(*w, "mnuFile"), MenuNamed(*w, "mnuEdit"), MenuNamed(*w, "mnuTransaction"), MenuNamed(*w, "mnuGraph"), MenuNamed(*w, "mnuTools"), MenuNamed(*w, "mnuHelp")})
            titles << menu->title();
        QCOMPARE(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("T&ransaction"),
                                      QStringLiteral("&Graph"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    }

    // A file given at start is read before the window is handed back, and reading it doesn't mark
    // the fund as modified. The first row adds up: 80 shares at $12.50 make the $1,000.00 shown as
    // Fund Value. The dividend, recorded with a price of 0, shows an empty price cell instead of
    // $0.00.
    void readsAFileNamedOnTheCommandLine()
    {
        const QString path = Write(QStringLiteral("two.trx"),
                                   FileOf({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80),
                                           Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0)}));
        auto w = Start(path);
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), path);
        QVERIFY(!w->Document().Modified());
        QCOMPARE(LedgerRows(*w), 2);
        const QStringList first = {QStringLiteral("01/05/95"), QStringLiteral("BUY"), QStringLiteral("$1,000.00"),
                                   QStringLiteral("$12.50"), QStringLiteral("80.000"), QStringLiteral("80.000"),
                                   QStringLiteral("$1,000.00")};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(Cell(*w, 1, c), first.at(c));
        QCOMPARE(Cell(*w, 2, 1), QStringLiteral("DIV"));
        QCOMPARE(Cell(*w, 2, 3), QString());
    }

    // Each row gives the bytes of a file, the error they raise, the one button it offers and the
    // ledger rows left afterwards. The enum values are turned into int because QtTest demands that
    // a value has exactly the type its column was declared with.
    void filesThatCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("rows");
        QTest::newRow("text file") << QByteArray("Date,Amount\r\n1/5/95,1000\r\n")
                                   << "This is not a Fundoscope file!" << int{mbAbort} << 1;
        // Starts from the valid file of an empty fund and alters a single byte, so the version is
        // the sole reason to refuse it.
        QByteArray newer = FileOf(TFund());
        newer[34] = 0x40;  // version 2.0
        QTest::newRow("newer version") << newer << "This fund file requires a newer version of Fundoscope!"
                                       << int{mbAbort} << 1;
        QByteArray cut = FileOf({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80), Record(ttBuy, 1995, 2, 5, 1000, 12.5, 80)});
        // Three bytes off the end leave the first transaction whole and break the second, hence
        // "transaction 2 of 2". The one row left is that first transaction, whereas in the two
        // cases above it is the blank row.
        cut.chop(3);
        QTest::newRow("cut short") << cut << "The fund file is damaged: it ends inside transaction 2 of 2."
                                   << int{mbOK} << 1;
    }

    void filesThatCannotBeRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, buttons);
        QFETCH(int, rows);
        const QString path = Write(QStringLiteral("bad.trx"), bytes);
        // The same number serves as the set of buttons shown and as the one pressed. That works
        // because each data row offers a single button; a row with two would need a column for the
        // answer.
        m_prompter->ExpectMessage(TMsgKind::Error, message, buttons, static_cast<TMsgButton>(buttons));
        auto w = Start(path);
        // The fund takes no file name from a file that failed to read, not even from one whose
        // first transactions were kept.
        QVERIFY(w->Document().Fund().FileName.empty());
        QCOMPARE(LedgerRows(*w), rows);
    }

    // With no file there is nothing to keep: the fund has no transactions and no name, and the
    // single ledger row is the blank one.
    void missingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("nowhere.trx"));
        m_prompter->ExpectMessage(TMsgKind::Error, QStringLiteral("Cannot open file %1: No such file or directory").arg(path),
                                 mbOK, mbOK);
        auto w = Start(path);
        QCOMPARE(w->Document().Fund().Count(), 0);
        QVERIFY(w->Document().Fund().FileName.empty());
        QCOMPARE(LedgerRows(*w), 1);
    }

    // The folder's name alone has 90 characters, and "/fund.trx" adds 9 more on top of the
    // temporary folder's path. The stored name must equal the full path, so a cut anywhere along
    // it fails the comparison.
    void longPathsAreKeptWhole()
    {
        QString folder = m_dir.filePath(QString(90, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/fund.trx");
        QFile::copy(Write(QStringLiteral("short.trx"), FileOf({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)})), path);
        auto w = Start(path);
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), path);
        QCOMPARE(LedgerRows(*w), 1);
        QCOMPARE(Cell(*w, 1, 1), QStringLiteral("BUY"));
    }

    // The reading's fault is told first, then what the fund it leaves shows:
    // an oversold row among those read.
    void aFileReadInPartIsToldOfBeforeItsOversoldRows()
    {
        QByteArray cut = FileOf({Record(ttBuy, 1995, 1, 5, 800, 10, 80), Record(ttSell, 1995, 1, 6, 1000, 10, 100),
                                 Record(ttBuy, 1995, 1, 7, 800, 10, 80)});
        // Breaks the third transaction and leaves the first two whole. Those two are already
        // oversold, 80 bought less 100 sold being -20, so a single file raises both messages.
        cut.chop(3);
        const QString path = Write(QStringLiteral("oversold-cut.trx"), cut);
        const QString damaged = QStringLiteral("The fund file is damaged: it ends inside transaction 3 of 3.");
        // The same file is read once at start and once through File > Open, since both ways have
        // to tell the two messages in the same order.
        for (const bool fromTheMenu : {false, true}) {
            std::unique_ptr<TfrmMain> w;
            if (fromTheMenu) {
                w = Start();
                m_prompter->ExpectOpenFile(path);
            }
            // Both messages are queued before either way of reading begins, the damage first and
            // the oversold rows second.
            m_prompter->ExpectMessage(TMsgKind::Error, damaged, mbOK, mbOK);
            m_prompter->ExpectMessageStartingWith(TMsgKind::Warning, kOversold, mbOK, mbOK);
            if (fromTheMenu)
                ActionNamed(*w, "mnuFileOpen")->trigger();
            else
                w = Start(path);
            QCOMPARE(w->Document().Fund().Count(), 2);
            // Looked at after each pass, so that a message missing or out of turn in the first
            // pass isn't put down to the second.
            QVERIFY(m_prompter->Problems().isEmpty());
        }
    }

    // The running total goes 80, then 80 - 100 = -20, then -20 - 1 = -21. Two rows are below zero
    // and the first of them is row 2, which is what the warning says.
    void oversoldRowsWarnAndLockTheTabs()
    {
        const QString path = Write(QStringLiteral("oversold.trx"),
                                   FileOf({Record(ttBuy, 1995, 1, 5, 800, 10, 80),
                                           Record(ttSell, 1995, 1, 6, 1000, 10, 100),
                                           Record(ttSell, 1995, 1, 7, 10, 10, 1)}));
        // One warning however many rows are below zero, saying where.
        m_prompter->ExpectMessage(TMsgKind::Warning,
                                 kOversold + QStringLiteral("\n\n2 rows fall below zero shares; the first is row 2, "
                                                            "dated 01/06/95."),
                                 mbOK, mbOK);
        auto w = Start(path);
        QCOMPARE(m_prompter->MessagesAsked(), 1);
        QVERIFY(!Named<QTabBar>(*w, "TabSet")->isEnabled());
        QCOMPARE(Cell(*w, 3, 5), QStringLiteral("-21.000"));
        // The rows to correct stand out.
        const QAbstractItemModel* model = GridOf(*w)->model();
        // An invalid QVariant means that the model sets no colour, so the good row is drawn in the
        // grid's usual one.
        QCOMPARE(model->index(0, 5).data(Qt::ForegroundRole), QVariant());
        for (int row : {1, 2})
            QCOMPARE(model->index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    }

    // The page numbers are tab positions: 1 is the graph and 2 the statistics. Starting from page
    // 0 would show nothing, as the ledger would be up already.
    void lockedTabsBringTheLedgerBack_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("from the graph") << 1;
        QTest::newRow("from the statistics") << 2;
    }

    // The window starts empty, so its tabs are free and the page can be changed before the
    // oversold file comes in. With the tabs then locked the user could not get back to the row to
    // correct, so the window has to return to the ledger by itself.
    void lockedTabsBringTheLedgerBack()
    {
        QFETCH(int, page);
        const QString path = Write(QStringLiteral("oversold.trx"), FileOf({Record(ttBuy, 1995, 1, 5, 800, 10, 80),
                                                                         Record(ttSell, 1995, 1, 6, 1000, 10, 100)}));
        auto w = Start();
        w->show();
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(page);
        m_prompter->ExpectOpenFile(path);
        m_prompter->ExpectMessageStartingWith(TMsgKind::Warning, kOversold, mbOK, mbOK);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QVERIFY(!Named<QTabBar>(*w, "TabSet")->isEnabled());
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->currentIndex(), 0);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 0);
        // The commands must follow the page as well as the tabs: setting the grid's font belongs
        // to the ledger, choosing a graph does not.
        QVERIFY(ActionNamed(*w, "mnuEditSetGridFont")->isEnabled());
        QVERIFY(Named<QToolButton>(*w, "btnSetGridFont")->isEnabled());
        QVERIFY(!ActionNamed(*w, "mnuGraphSharePrice")->isEnabled());
    }

    void aLedgerThatCannotBeBuiltShowsNoRowsOfAnotherFund()
    {
        auto w = Start(QStringLiteral(SHARETIDE_SAMPLE));
        // Makes sure that there were several rows to begin with; otherwise the single row expected
        // at the end would prove nothing about the old fund's rows having gone.
        QVERIFY(LedgerRows(*w) > 1);
        // Two purchases kept in cash of 1e38 shares each: a total too large
        // for any figure of the file.
        const QString path = Write(QStringLiteral("overflow.trx"),
                                   FileOf({Record(ttBuy, 1999, 1, 4, 100, 10, 1e38, 0),
                                           Record(ttBuy, 1999, 1, 5, 100, 10, 1e38, 0)}));
        m_prompter->ExpectOpenFile(path);
        m_prompter->ExpectMessage(TMsgKind::Error,
                                 QStringLiteral("Floating point overflow\n\nThe ledger cannot be shown: transaction 2 of "
                                                "2, dated 01/05/99, takes the running figures beyond what can be held."),
                                 mbOK, mbOK);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        // One message for the whole read: the failed ledger isn't reported a second time when the
        // window refreshes.
        QCOMPARE(m_prompter->MessagesAsked(), 1);
        // The fund holds both transactions although the ledger can't show them. The blank row is
        // there because the figures can't be worked out, not because the read failed.
        QCOMPARE(w->Document().Fund().Count(), 2);
        QCOMPARE(LedgerRows(*w), 1);
        QCOMPARE(Cell(*w, 1, 0), QString());
        // Copying goes through the ledger as well and gives the headings and one blank row, six
        // tabs between seven empty cells, with nothing left of the sample fund.
        ActionNamed(*w, "mnuEditCopyTransactions")->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Date\tType\tAmount\tShare Price\t#Shares\tTotal #Shares\tFund Value\r\n"
                                "\t\t\t\t\t\t\r\n"));
        // Unlike an oversold fund this one leaves the tabs free, and it can still be saved.
        QVERIFY(ActionNamed(*w, "mnuFileSave")->isEnabled());
        QVERIFY(Named<QTabBar>(*w, "TabSet")->isEnabled());
    }

    // Changing the tab has to change the page in the notebook and the set of enabled commands
    // together. Adding a transaction and setting the grid's font belong to the ledger, while
    // copying the transactions and the help stay available on the graph. Coming back to the ledger
    // enables its commands again.
    void tabsSwitchPagesAndCommands()
    {
        auto w = Start();
        w->show();
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(1);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 1);
        QVERIFY(!ActionNamed(*w, "mnuTransactionAdd")->isEnabled());
        QVERIFY(!MenuNamed(*w, "mnuTransactionAddOptions")->isEnabled());
        QVERIFY(!Named<QToolButton>(*w, "btnSetGridFont")->isEnabled());
        QVERIFY(ActionNamed(*w, "mnuEditCopyTransactions")->isEnabled());
        QVERIFY(ActionNamed(*w, "mnuHelpContents")->isEnabled());
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 2);
        QVERIFY(!MenuNamed(*w, "mnuTransactionAddOptions")->isEnabled());
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(0);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 0);
        QVERIFY(MenuNamed(*w, "mnuTransactionAddOptions")->isEnabled());
    }

    // With three tabs the keys go round at both ends: forward from 2 leads to 0, and back from 0
    // leads to 2.
    void keysSwitchPagesWhileTheTabsAreFree_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Ctrl+Tab") << QKeySequence(Qt::CTRL | Qt::Key_Tab) << 0 << 1;
        QTest::newRow("Ctrl+Tab round to the first") << QKeySequence(Qt::CTRL | Qt::Key_Tab) << 2 << 0;
        // Qt reports Tab pressed with Shift as Key_Backtab, so the sequence has to be written with
        // that key to match what a keyboard sends.
        QTest::newRow("Ctrl+Shift+Tab") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << 1 << 0;
        QTest::newRow("Ctrl+Shift+Tab round to the last") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << 0
                                                          << 2;
        QTest::newRow("Ctrl+PgDn") << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << 1 << 2;
        QTest::newRow("Ctrl+PgUp") << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << 2 << 1;
    }

    void keysSwitchPagesWhileTheTabsAreFree()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, from);
        QFETCH(int, to);
        auto w = Start(QStringLiteral(SHARETIDE_SAMPLE), TShow::Active);
        auto* tabs = Named<QTabBar>(*w, "TabSet");
        tabs->setCurrentIndex(from);
        GridOf(*w)->setFocus();
        QTest::keySequence(w.get(), key);
        QCOMPARE(tabs->currentIndex(), to);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), to);
    }

    // The sale of 100 against 80 shares leaves -20 and locks the tabs. The keys must respect that
    // lock just as a click on a disabled tab bar does.
    void keysLeaveLockedTabsAlone()
    {
        const QString path = Write(QStringLiteral("oversold.trx"), FileOf({Record(ttBuy, 1995, 1, 5, 800, 10, 80),
                                                                         Record(ttSell, 1995, 1, 6, 1000, 10, 100)}));
        m_prompter->ExpectMessageStartingWith(TMsgKind::Warning, kOversold, mbOK, mbOK);
        auto w = Start(path, TShow::Active);
        GridOf(*w)->setFocus();
        for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
            QTest::keySequence(w.get(), key);
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->currentIndex(), 0);
        QCOMPARE(Named<QStackedWidget>(*w, "Notebook")->currentIndex(), 0);
    }

    void chartFillsTheGraphPage()
    {
        auto w = Start();
        w->show();
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(1);
        // The second size is smaller than the first, so the chart must shrink with the page as
        // well as grow with it.
        for (const QSize size : {QSize(800, 600), QSize(640, 480)}) {
            w->resize(size);
            // Lets the pending layout work run; until then the chart may still have its former
            // size.
            QCoreApplication::processEvents();
            QCOMPARE(Named<TChartFX>(*w, "Chart")->pos(), QPoint(0, 0));
            QCOMPARE(Named<TChartFX>(*w, "Chart")->size(), Named<QStackedWidget>(*w, "Notebook")->size());
        }
    }

    void ctrlCIsTheMenusCopyGraphOnEveryPage()
    {
        // A fund with a graph to copy.
        const QString two = WriteFund(QStringLiteral("two.trx"), {Record(ttBuy, 1995, 1, 5, 800, 10, 80),
                                                                  Record(ttBuy, 1995, 2, 6, 1000, 10, 100)});
        auto w = Start(two, TShow::Active);
        QAction* copy = ActionNamed(*w, "mnuEditCopyGraphBitmap");
        int copied = 0;
        // Counts the runs of the menu's own action, which shows that the key reached the menu and
        // not some handler of the grid.
        connect(copy, &QAction::triggered, this, [&copied] { ++copied; });
        GridOf(*w)->setFocus();
        // The key is the menu's whether or not its command can run now; the
        // grid never copies its current cell with it.
        for (const bool enabled : {false, true}) {
            // The disabled pass has to come first: the counter is never reset, so it must read 0
            // after that pass and 1 after the enabled one.
            copy->setEnabled(enabled);
            // A known text tells the outcomes apart. It survives when nothing is copied, is empty
            // once a picture has replaced it, and would be a cell's text if the grid had answered
            // the key.
            QApplication::clipboard()->setText(QStringLiteral("before"));
            QTest::keyClick(GridOf(*w), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(copied, enabled ? 1 : 0);
            // The graph's picture, never the grid's current cell.
            QCOMPARE(QApplication::clipboard()->text(), enabled ? QString() : QStringLiteral("before"));
            QCOMPARE(!QApplication::clipboard()->image().isNull(), enabled);
        }
    }

    void enterInTheGridMovesTheFocusOn()
    {
        auto w = Start(QString(), TShow::Active);
        GridOf(*w)->setFocus();
        QCOMPARE(QApplication::focusWidget(), GridOf(*w));
        // Worked out before the key is pressed, while the grid still has the focus. The check that
        // follows rules out a window where the grid is its own successor, in which case the last
        // comparison would pass without any move.
        QWidget* next = TEnterMovesFocus::NextInTabOrder(GridOf(*w));
        QVERIFY(next && next != GridOf(*w));
        QTest::keyClick(GridOf(*w), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    void hintsShowInTheStatusLineAndAsTooltips()
    {
        auto w = Start();
        w->show();
        QCOMPARE(Named<QToolButton>(*w, "btnOpenFile")->toolTip(), QStringLiteral("Open"));
        // The event is sent straight to the button, so the test doesn't depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(Named<QToolButton>(*w, "btnOpenFile"), &enter);
        QCOMPARE(Named<QLabel>(*w, "StatusLine")->text(), QStringLiteral(" Opens existing fund account"));
        // Highlighting a menu item shows its hint too.
        w->menuBar()->setActiveAction(MenuNamed(*w, "mnuFile")->menuAction());
        MenuNamed(*w, "mnuFile")->setActiveAction(ActionNamed(*w, "mnuFileSave"));
        QCOMPARE(Named<QLabel>(*w, "StatusLine")->text(), QStringLiteral(" Saves the currently loaded fund account"));
        // The menu was opened above by making it active on the bar, and is closed here so that no
        // popup outlives the test.
        MenuNamed(*w, "mnuFile")->close();
    }

    // The toolbar button stays usable on an empty fund and answers with a message instead of a
    // dialog. Without the queued answer the test would have no reply to that message.
    void interestWizardOnAnEmptyFundExplains()
    {
        auto w = Start();
        m_prompter->ExpectMessage(TMsgKind::Information,
                                 QStringLiteral("There are no transaction to process!\nPlease load or enter fund "
                                                "information\nfirst."),
                                 mbOK, mbOK);
        Named<QToolButton>(*w, "btnUseInterestWizard")->click();
        QCOMPARE(m_prompter->MessagesAsked(), 1);
    }

    void fundSummaryFollowsTheCalculatorsAndNeedsATransaction()
    {
        auto w = Start();
        QStringList tools;
        // Separators are written as "-" so that the comparison fixes their places too, not just
        // the order of the commands.
        for (const QAction* action : MenuNamed(*w, "mnuTools")->actions())
            tools << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(tools, QStringList({QStringLiteral("&Interest Wizard..."), QStringLiteral("-"),
                                     QStringLiteral("&Future Value Estimator..."), QStringLiteral("-"),
                                     QStringLiteral("Fund &Summary..."), QStringLiteral("Tax &Report..."),
                                     QStringLiteral("&Portfolio...")}));
        // The tax report, after the summary, needs a transaction as it does.
        for (const char* command : {"mnuToolsFundSummary", "mnuToolsTaxReport"}) {
            m_prompter->ExpectMessage(TMsgKind::Information,
                                     QStringLiteral("There are no transaction to process!\nPlease load or enter fund "
                                                    "information\nfirst."),
                                     mbOK, mbOK);
            ActionNamed(*w, command)->trigger();
        }
        // One message for each of the two commands: neither asks twice, and neither opens its
        // dialog after the message.
        QCOMPARE(m_prompter->MessagesAsked(), 2);
    }

    void taxReportOpensOnTheLoadedFund()
    {
        const QString path = Write(QStringLiteral("sold.trx"), FileOf({Record(ttBuy, 2020, 1, 2, 1000, 10, 100),
                                                                       Record(ttSell, 2021, 1, 4, 600, 12, 50)}));
        auto w = Start(path);
        QString sold;
        // Armed before the command is run, because a modal dialog keeps trigger() from returning
        // until it is closed; the handler reads the table and closes it from inside that call.
        const auto answered = sharetide::testing::AnswerNextModal<QDialog>([&](QDialog* dialog) {
            auto* sales = dialog->findChild<QTableWidget*>(QStringLiteral("tblSales"));
            // A missing table, or one that doesn't have exactly one sale, gives an empty text. The
            // comparison at the end then fails plainly instead of reading a cell that isn't there.
            sold = sales && sales->rowCount() == 1 ? sales->item(0, 1)->text() : QString();
            dialog->reject();
        });
        ActionNamed(*w, "mnuToolsTaxReport")->trigger();
        QVERIFY2(answered->Ok(), answered->Failure());
        // Held from 01/02/20 past 01/02/21.
        QCOMPARE(sold, QStringLiteral("long"));
    }

    // Pairs a command with one field of its dialog and the text it should open with. 12.500 is the
    // price of the fund's one purchase at 12.5. Names starting with btn are toolbar buttons and
    // the others are menu actions, which is how the test decides how to run them.
    void eachCalculatorOpensFresh_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("fresh");
        QTest::newRow("Interest Wizard, menu") << "mnuToolsInterestWizard" << "txtCurrentSharePrice" << "12.500";
        QTest::newRow("Interest Wizard, toolbar") << "btnUseInterestWizard" << "txtCurrentSharePrice" << "12.500";
        QTest::newRow("Future Value Estimator, menu") << "mnuToolsFutureValueEstimator" << "txtEffectiveInterestRate"
                                                      << "0.0";
        QTest::newRow("Future Value Estimator, toolbar") << "btnFutureValueCalculator" << "txtEffectiveInterestRate"
                                                         << "0.0";
        QTest::newRow("Fund Summary, menu") << "mnuToolsFundSummary" << "txtSharePrice" << "12.500";
    }

    void eachCalculatorOpensFresh()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, fresh);
        const QString path = Write(QStringLiteral("one.trx"), FileOf({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)}));
        auto w = Start(path);
        // Kept in a local because constData() points into it; the lambda uses that pointer each
        // time it runs.
        const QByteArray name = command.toLatin1();
        const auto run = [&] {
            if (command.startsWith(QLatin1String("btn")))
                Named<QToolButton>(*w, name.constData())->click();
            else
                ActionNamed(*w, name.constData())->trigger();
        };
        // Each use gets a dialog of its own, gone once it closes, that
        // starts from the fund.
        for (int opening = 0; opening < 2; ++opening) {
            QString shown;
            // A QPointer turns null once its dialog is destroyed, so it can be asked after the
            // dialog has closed, where a plain pointer could not.
            QPointer<QDialog> used;
            const auto answered = sharetide::testing::AnswerNextModal<QDialog>([&](QDialog* dialog) {
                used = dialog;
                auto* edit = dialog->findChild<QLineEdit*>(field);
                shown = edit ? edit->text() : QString();
                dialog->reject();
            });
            run();
            // Has to be checked before the two lines below it: had no dialog opened, the QPointer
            // would be null as well and would look like a dialog properly destroyed.
            QVERIFY2(answered->Ok(), answered->Failure());
            QCOMPARE(shown, fresh);
            QVERIFY2(!used, "the dialog outlived its use");
        }
    }

    // Lines end in CR LF and cells are parted by tabs, with a row of headings on top. The copied
    // figures carry the same formatting as the grid's cells.
    void copyTransactionsPutsTheLedgerOnTheClipboard()
    {
        const QString path = Write(QStringLiteral("one.trx"), FileOf({Record(ttBuy, 1995, 1, 5, 1000, 10, 100)}));
        auto w = Start(path);
        // Copies from the Statistics page, to show that the command takes the ledger's rows
        // whichever page is up.
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        ActionNamed(*w, "mnuEditCopyTransactions")->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Date\tType\tAmount\tShare Price\t#Shares\tTotal #Shares\tFund Value\r\n"
                                "01/05/95\tBUY\t$1,000.00\t$10.00\t100.000\t100.000\t$1,000.00\r\n"));
    }

    void helpOpensAtTheContentsAndTheKeywordSearch()
    {
        auto w = Start();
        w->show();
        ActionNamed(*w, "mnuHelpContents")->trigger();
        // Fetched once, after the first help command. The search is then checked on this same
        // pointer, so it must open in the window already shown and not in a second one.
        THelpWindow* viewer = m_help->Window();
        QVERIFY(viewer);
        QVERIFY(static_cast<QWidget*>(viewer)->isVisible());
        QCOMPARE(viewer->CurrentContext(), 1);
        QVERIFY(!viewer->SearchShown());
        ActionNamed(*w, "mnuHelpTopicSearch")->trigger();
        // The search opens with an empty key: every keyword is listed.
        QVERIFY(viewer->SearchShown());
        QCOMPARE(viewer->SearchEdit()->text(), QString());
        QCOMPARE(viewer->ListedKeywords(), viewer->HelpFile().Keywords());
    }

    // The opposite of the calculators: the box belongs to the fixture and is shown again, not made
    // anew. Two rounds are needed to see that closing it with Return leaves it fit for another
    // use.
    void aboutBoxIsTheSameEachTime()
    {
        auto w = Start();
        for (int i = 0; i < 2; ++i) {
            const auto answered = sharetide::testing::AnswerNextModal<QDialog>(
                [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
            ActionNamed(*w, "mnuHelpAbout")->trigger();
            QVERIFY2(answered->Ok(), answered->Failure());
            QCOMPARE(answered->Window(), static_cast<QWidget*>(m_about.get()));
        }
    }

    // Nothing in the empty fund was changed, so the test queues no answer to a save prompt; Exit
    // has to close the window directly.
    void exitClosesTheWindow()
    {
        auto w = Start();
        w->show();
        ActionNamed(*w, "mnuFileExit")->trigger();
        QVERIFY(!w->isVisible());
    }
};

// Supplies main() with a QApplication, which widgets, the clipboard and key events need. The moc
// file is included after it because the class is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
