// The editing commands of the main window, driven through the real editors.
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "files.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "platform/radiogroup.h"
#include "records.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>

#include <functional>
#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::Cell;
using sharetide::testing::GridOf;
using sharetide::testing::LedgerRows;
using sharetide::testing::Named;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;
using sharetide::testing::TFixedToday;
using sharetide::testing::Type;

namespace {

// Looks the button up by object name and clicks it in code. click() runs the connected slots
// before it returns, and does nothing on a disabled button.
void Press(QWidget* dialog, const char* button)
{
    Named<QPushButton>(*dialog, button)->click();
}

} // namespace

// Each private slot is one test, run on a window of its own. An editor opened by a command holds
// up trigger() until it closes, so a test first queues what to do in the editor with ThenInEditor,
// or which prompt to expect, then triggers the command and checks the document and the grid.
// Queuing after the trigger would be too late. Grid indexes count rows from 0 while Cell counts
// them from 1, hence the "+ 1" in several row checks.
class TestEditCommands : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<TfrmMain> Start(const std::vector<TTransaction>& records = {})
    {
        // Records reach the window through a real file, written and then opened. With no records
        // the name stays empty and no file is written, which gives the tests an empty fund.
        const QString file = records.empty() ? QString() : WriteFund(QStringLiteral("fund.trx"), records);
        return StartMain(file, {}, TShow::Active);
    }

    // An answer that, once done, queues the next one: Keep Adding Mode opens
    // the editor again from inside the command.
    void ThenAdd(const QString& date, const QString& amount, const QString& price,
                 std::function<void()> next = nullptr)
    {
        // Everything is captured by value, because the lambda runs when the editor opens, after
        // ThenAdd has returned and its arguments are gone.
        ThenInEditor<TfrmEdTrans>([date, amount, price, next](TfrmEdTrans* editor) {
            Type(editor, "txtDate", date);
            Type(editor, "txtDollarAmount", amount);
            Type(editor, "txtSharePrice", price);
            // This has to come before OK: pressing OK lets the command open the next editor, and
            // the answer for that one must be queued by then.
            if (next)
                next();
            Press(editor, "OKBtn");
        });
    }

private Q_SLOTS:
    void addOnAnEmptyFundStartsABuyToday()
    {
        // Pins the date the new transaction is expected to start with. Declared before the window,
        // so it is in force while the window is built and outlives it.
        const TFixedToday today(sharetide::testing::Day(1996, 4, 1));
        auto w = Start();
        // With the mode on, OK would bring up a second editor for which no answer is queued.
        ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
        QString date, amount, price, type;
        // Starts as true so that the check below fails if the editor never opened.
        bool reinvestedShown = true;
        // The fields are read before anything is typed, to catch the values the editor opened
        // with. Capturing by reference works because the locals are still alive while trigger()
        // runs.
        ThenInEditor<TfrmEdTrans>([&](TfrmEdTrans* editor) {
            date = Named<QLineEdit>(*editor, "txtDate")->text();
            amount = Named<QLineEdit>(*editor, "txtDollarAmount")->text();
            price = Named<QLineEdit>(*editor, "txtSharePrice")->text();
            reinvestedShown = Named<QCheckBox>(*editor, "chkReinvest")->isVisible();
            Type(editor, "txtDollarAmount", QStringLiteral("1000"));
            Type(editor, "txtSharePrice", QStringLiteral("12.345"));
            Press(editor, "OKBtn");
        });
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        QCOMPARE(date, QStringLiteral("04/01/96"));
        QCOMPARE(amount, QStringLiteral("0.00"));
        QCOMPARE(price, QStringLiteral("0.000"));
        QVERIFY(!reinvestedShown);
        QCOMPARE(w->Document().Fund().Count(), 1);
        QVERIFY(w->Document().Modified());
        // The share count is worked out from the two typed fields: 1000 / 12.345 = 81.0044...,
        // shown to three places.
        QCOMPARE(Cell(*w, 1, 4), QStringLiteral("81.004"));
        QVERIFY(ActionNamed(*w, "mnuTransactionEdit")->isEnabled());
        QVERIFY(ActionNamed(*w, "mnuTransactionDelete")->isEnabled());
    }

    // Keep Adding Mode is left as the window starts with it, so one trigger opens the editor
    // twice: once for the purchase and once to be cancelled.
    void keepAddingPrefillsFromTheLatestAndEndsOnCancel()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        ActionNamed(*w, "mnuTransactionAddOptionsLastSharePrice")->setChecked(true);
        QStringList opened;
        // Joins date, amount and price into one string per pass, so a single comparison covers
        // both what each editor showed and how many were opened.
        const auto seen = [&opened](TfrmEdTrans* editor) {
            opened << Named<QLineEdit>(*editor, "txtDate")->text() + QLatin1Char(' ')
                          + Named<QLineEdit>(*editor, "txtDollarAmount")->text() + QLatin1Char(' ')
                          + Named<QLineEdit>(*editor, "txtSharePrice")->text();
        };
        // Second pass: a purchase dated before all others.
        ThenInEditor<TfrmEdTrans>([this, seen](TfrmEdTrans* editor) {
            seen(editor);
            // Third pass, once this one is added: Cancel ends the loop.
            ThenInEditor<TfrmEdTrans>([seen](TfrmEdTrans* third) {
                seen(third);
                Press(third, "CancelBtn");
            });
            // The price is not typed, so the purchase goes in at the prefilled 12.500.
            Type(editor, "txtDate", QStringLiteral("06/01/95"));
            Type(editor, "txtDollarAmount", QStringLiteral("500"));
            Press(editor, "OKBtn");
        });
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        // The first pass takes its date from the record in the file, the second from the purchase
        // just added. The amount goes back to 0.00 each time, while the last share price is
        // carried over.
        QCOMPARE(opened, (QStringList{QStringLiteral("01/05/95 0.00 12.500"), QStringLiteral("06/01/95 0.00 12.500")}));
        QCOMPARE(w->Document().Fund().Count(), 2);
        // The cancelled pass leaves the latest row current.
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 2);
    }

    void anAddDatedBeforeAllOthersMakesRowOneCurrent()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80), Record(ttBuy, 1995, 2, 5, 1000, 12.5, 80)});
        ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
        // 12/01/94 sorts ahead of both January and February 1995, so the new record goes in at
        // index 0 and the existing ones move down.
        ThenAdd(QStringLiteral("12/01/94"), QStringLiteral("100"), QStringLiteral("10"));
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        QCOMPARE(Cell(*w, 1, 0), QStringLiteral("12/01/94"));
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 1);
    }

    void anEditThatMovesARecordToTheEndKeepsItsRowCurrent()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80), Record(ttBuy, 1995, 2, 5, 1000, 12.5, 80),
                        Record(ttSell, 1995, 3, 5, 100, 12.5, 8)});
        // Keeps the record's address, not a copy. Comparing it after the edit shows that the same
        // object now sits at index 2, rather than another with equal values.
        const TTransaction* first = &w->Document().Fund().Item(0);
        GridOf(*w)->selectRow(0);
        ThenInEditor<TfrmEdTrans>([](TfrmEdTrans* editor) {
            // Moves the date from 01/05/95 past the last record, 03/05/95, so the first of three
            // rows becomes the third and the selection has to follow it.
            Type(editor, "txtDate", QStringLiteral("07/04/95"));
            Press(editor, "OKBtn");
        });
        ActionNamed(*w, "mnuTransactionEdit")->trigger();
        QCOMPARE(&w->Document().Fund().Item(2), first);
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 3);
        QCOMPARE(Cell(*w, 3, 0), QStringLiteral("07/04/95"));
        QVERIFY(w->Document().Modified());
    }

    void editMarksTheFundChangedEvenUnchangedButCancelDoesNot()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        // Cancel is tried first, while the fund is still unmodified. After an OK the flag would be
        // set already and would prove nothing.
        ThenInEditor<TfrmEdTrans>([](TfrmEdTrans* editor) { Press(editor, "CancelBtn"); });
        ActionNamed(*w, "mnuTransactionEdit")->trigger();
        QVERIFY(!w->Document().Modified());
        // A double click on the row edits it too.
        ThenInEditor<TfrmEdTrans>([](TfrmEdTrans* editor) { Press(editor, "OKBtn"); });
        const QRect row = GridOf(*w)->visualRect(GridOf(*w)->model()->index(0, 1));
        // A double click is a click and then a second press, as the mouse gives it.
        QTest::mouseClick(GridOf(*w)->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(GridOf(*w)->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(w->Document().Modified());
    }

    void deletingTheOnlyTransactionDisablesEditAndDelete()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        // The refused prompt comes first and must leave the record in place; the second run then
        // accepts and removes it.
        ExpectDeletePrompt(mbCancel);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 1);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
        QVERIFY(w->Document().Modified());
        // An empty ledger still shows one row, with blank cells, so the row count alone does not
        // tell an empty fund from a fund of one.
        QCOMPARE(LedgerRows(*w), 1);
        QCOMPARE(Cell(*w, 1, 0), QString());
        QVERIFY(!ActionNamed(*w, "mnuTransactionEdit")->isEnabled());
        QVERIFY(!ActionNamed(*w, "mnuTransactionDelete")->isEnabled());
    }

    void deleteOnTheGridAsksAndDeletes()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80), Record(ttBuy, 1995, 1, 6, 500, 12.5, 40)});
        QTableView* grid = GridOf(*w);
        // The Delete key is handled on the grid, so the grid gets the focus before the keys are
        // sent.
        grid->setFocus();
        ExpectDeletePrompt(mbCancel);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(w->Document().Fund().Count(), 2);
        ExpectDeletePrompt(mbOK);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(w->Document().Fund().Count(), 1);
        QCOMPARE(m_prompter->MessagesAsked(), 2);
        // Away from the ledger the command is off, and so is the key.
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(m_prompter->MessagesAsked(), 2);
    }

    void deletingTheLastRowKeepsTheNewLastRowInView()
    {
        std::vector<TTransaction> records;
        // Enough rows that the last one lies far below the first screen; a grid that jumped back
        // to the top after the delete would be caught.
        const int count = 16000;
        records.reserve(count);
        // One price marker a day from January 1, 1950, so the dates are distinct and already in
        // order, and the last index is the latest record.
        for (int i = 0; i < count; ++i)
            records.push_back(testing::MakeTransaction(ttNAVMarker, testing::Day(1950, 1, 1) + i, 0, 10, 0));
        auto w = Start(records);
        QTableView* grid = GridOf(*w);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), count - 1);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QCOMPARE(w->Document().Fund().Count(), count - 1);
        // Index 15999 is deleted, which leaves 15999 rows, the last of them at index 15998. That
        // row must be both current and selected.
        QCOMPARE(grid->currentIndex().row(), count - 2);
        QVERIFY(grid->selectionModel()->isRowSelected(count - 2, QModelIndex()));
        // The new last row is on screen, not the top of the ledger.
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
        QVERIFY(grid->verticalScrollBar()->value() > 0);
    }

    // The red of a row below zero shares shows through the selection.
    void aSelectedOversoldRowStaysRed()
    {
        // Expected before Start, because the warning comes up while the fund is being opened.
        m_prompter->ExpectMessageStartingWith(TMsgKind::Warning,
                                             QStringLiteral("You have sold more shares than you own"), mbOK, mbOK);
        // The share balance runs 80, then 80 - 100 = -20, then -20 + 100 = 80, so only the middle
        // row, index 1, is below zero.
        auto w = Start({Record(ttBuy, 1995, 1, 5, 800, 10, 80), Record(ttSell, 1995, 1, 6, 1000, 10, 100),
                        Record(ttBuy, 1995, 1, 7, 1000, 10, 100)});
        QTableView* grid = GridOf(*w);
        grid->setFocus();
        // Most of the row's width in view, the filler included, is red, and
        // nothing of it is the selection's usual blue.
        const auto reddish = [grid](int row) {
            const QImage image = grid->viewport()->grab().toImage();
            // Spans columns 0 to 7, clipped to what is visible, and drops a pixel on each side to
            // keep the cell borders out of the count.
            const QRect band = grid->visualRect(grid->model()->index(row, 0))
                                   .united(grid->visualRect(grid->model()->index(row, 7)))
                                   .intersected(grid->viewport()->rect())
                                   .adjusted(1, 1, -1, -1);
            int red = 0;
            int blue = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x) {
                    // The grabbed image can have more pixels than the widget has units on a scaled
                    // display, so each point is converted to image coordinates.
                    const QColor c = image.pixelColor(x * image.width() / grid->viewport()->width(),
                                                      y * image.height() / grid->viewport()->height());
                    if (c.red() > 120 && c.green() < 80 && c.blue() < 80)
                        ++red;
                    if (c.blue() > 120 && c.red() < 100)
                        ++blue;
                }
            // Text and smoothing keep the band from being wholly red, so more than half is enough,
            // but a single blue pixel fails it.
            return red * 2 > band.width() * band.height() && blue == 0;
        };
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), 1);
        QVERIFY(reddish(1));
        // Moves the selection to row 2, which holds 80 shares. Neither the oversold row without
        // selection nor the selected row without a deficit may be filled with red.
        QTest::keyClick(grid, Qt::Key_Down);
        QVERIFY(!reddish(1));  // red text only, on white
        QVERIFY(!reddish(2));
    }

    void aFullFundSaysSoAndChangesNothing()
    {
        std::vector<TTransaction> records;
        // Fills the fund to its limit with 365 records to each January 1: indexes 0 to 364 fall in
        // 1950, 365 starts 1951. The dates never go backwards.
        for (int i = 0; i < TFund::kMaxCount; ++i)
            records.push_back(Record(ttBuy, 1950 + i / 365, 1, 1, 10, 1, 10));
        auto w = Start(records);
        QCOMPARE(w->Document().Fund().Count(), TFund::kMaxCount);
        // No answer for an editor is queued: the message is expected in its place, before anything
        // can be typed.
        m_prompter->ExpectMessageStartingWith(TMsgKind::Information, QStringLiteral("The fund is full"), mbOK, mbOK);
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        QCOMPARE(w->Document().Fund().Count(), TFund::kMaxCount);
        QVERIFY(!w->Document().Modified());
    }

    void oneOversoldWarningForEachAdd()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 800, 10, 80)});
        // A mistyped sale early on: the command warns once, however many
        // rows fall below zero and however often Keep Adding Mode rebuilds.
        m_prompter->ExpectMessageStartingWith(TMsgKind::Warning, QStringLiteral("You have sold more shares"), mbOK,
                                             mbOK);
        // Three passes are nested here: the sale, a small purchase a day later, and a Cancel. Each
        // is queued from within the one before it, ahead of its OK.
        ThenInEditor<TfrmEdTrans>([this](TfrmEdTrans* editor) {
            ThenAdd(QStringLiteral("01/07/95"), QStringLiteral("10"), QStringLiteral("10"), [this] {
                ThenInEditor<TfrmEdTrans>([](TfrmEdTrans* last) { Press(last, "CancelBtn"); });
            });
            Named<TRadioGroup>(*editor, "radioTransType")->Item(ttSell)->click();
            Type(editor, "txtDate", QStringLiteral("01/06/95"));
            // Sells 1000 / 10 = 100 shares against the 80 owned, leaving -20. The next pass buys
            // 10 / 10 = 1 share, so its row stands at -19 and two rows are below zero after two
            // rebuilds.
            Type(editor, "txtDollarAmount", QStringLiteral("1000"));
            Type(editor, "txtSharePrice", QStringLiteral("10"));
            Press(editor, "OKBtn");
        });
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 3);
        QCOMPARE(m_prompter->MessagesAsked(), 1);
        // The tab bar is disabled while the fund is oversold.
        QVERIFY(!Named<QTabBar>(*w, "TabSet")->isEnabled());
    }

    void fundInformationReachesTheFileAsItsOwnBytes()
    {
        auto w = Start();
        ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) {
            // Both special characters lie outside ASCII. In Windows-1252 they take one byte each,
            // E9 and 80, where UTF-8 would need two and three.
            Type(editor, "txtName", QStringLiteral("Caf\u00E9 \u20AC Fund"));
            Press(editor, "OKBtn");
        });
        ActionNamed(*w, "mnuEditFund")->trigger();
        QVERIFY(w->Document().Modified());
        QCOMPARE(w->Document().Fund().Info.Name.Text(), std::string("Caf\xE9 \x80 Fund"));
        const QString path = m_dir.filePath(QStringLiteral("named.trx"));
        m_prompter->ExpectSaveFile(path);
        ActionNamed(*w, "mnuFileSaveAs")->trigger();
        const QByteArray bytes = ReadAll(path);
        // The name is stored as a length byte at offset 37 followed by its text, 11 bytes or 0x0B,
        // so 12 bytes are compared. The literal is split because the hex escape would otherwise
        // swallow the letters "Caf" as further digits.
        QCOMPARE(bytes.mid(37, 12), QByteArray("\x0B" "Caf\xE9 \x80 Fund"));

        // Cancel leaves it alone; OK without a change still marks it.
        const TFund& fund = w->Document().Fund();
        // Saving has cleared the flag, which the Cancel check below depends on.
        QVERIFY(!w->Document().Modified());
        ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) {
            Type(editor, "txtName", QStringLiteral("Other"));
            Press(editor, "CancelBtn");
        });
        ActionNamed(*w, "mnuEditFund")->trigger();
        QVERIFY(!w->Document().Modified());
        QCOMPARE(fund.Info.Name.Text(), std::string("Caf\xE9 \x80 Fund"));
        ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) { Press(editor, "OKBtn"); });
        ActionNamed(*w, "mnuEditFund")->trigger();
        QVERIFY(w->Document().Modified());
    }

    void theStatisticsPanelOpensFundInformation()
    {
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) { Press(editor, "CancelBtn"); });
        QWidget* panel = Named<QWidget>(*w, "Panel1");
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
        // A cancelled editor leaves no trace in the document, so the queued answer itself is asked
        // whether it ran, which shows that the click opened the editor.
        QCOMPARE(Answers().size(), std::size_t{1});
        QVERIFY(Answers().front()->Ran());
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_editcommands.moc"
