// Undo and redo of the fund's changes: every command's step puts the file's
// bytes back, Modified follows the saved state, and the steps go with the fund.
#include "app/fundundo.h"
#include "dialogs/fedfund.h"
#include "dialogs/fedtrans.h"
#include "files.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "records.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include <functional>
#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::FileOf;
using sharetide::testing::GridOf;
using sharetide::testing::MenuNamed;
using sharetide::testing::Named;
using sharetide::testing::Record;
using sharetide::testing::Type;

namespace {

// Rows count from 1 here, while selectRow counts from 0. An invalid index has row -1, so a grid
// with no current row gives 0, the value the table below uses for no row asked.
int CurrentRow(TfrmMain& w)
{
    return GridOf(w)->currentIndex().row() + 1;
}

// A fund with two records on one date, so that an undone move must put a
// record back before its twin, not merely into date order.
const std::vector<TTransaction> kFund = {
    Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80),
    Record(ttBuy, 1995, 2, 5, 500, 12.5, 40),
    Record(ttDividend, 1995, 2, 5, 25, 12.5, 2),
    Record(ttSell, 1995, 3, 5, 100, 12.5, 8),
};

} // namespace

// The slots work at two levels. Those that call Start drive the main window through its menu
// actions, keys and editors; the rest call TFundDocument or TFundUndo directly and compare the
// fund's bytes, with no window.
class TestUndo : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<TfrmMain> Start()
    {
        // Keep Adding Mode is switched off so that one Add opens one editor. Left on, a further
        // editor would follow each OK, and tests that prepare a single answer would have none for
        // it. The row that tests the mode switches it on itself.
        return StartMain(WriteFund(QStringLiteral("fund.trx"), kFund), {}, TShow::Active, [](TfrmMain& w) {
            ActionNamed(w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
        });
    }

    void ThenAdd(const QString& date, const QString& amount)
    {
        // This goes before the command is triggered, because the callback works on the editor
        // which that command opens. By then ThenAdd has returned and the caller's temporary
        // strings are gone, so date and amount are captured by value, not by reference.
        ThenInEditor<TfrmEdTrans>([date, amount](TfrmEdTrans* editor) {
            Type(editor, "txtDate", date);
            Type(editor, "txtDollarAmount", amount);
            Type(editor, "txtSharePrice", QStringLiteral("10"));
            Named<QPushButton>(*editor, "OKBtn")->click();
        });
    }

private Q_SLOTS:
    void everyCommandIsUndoneAndRedoneByteForByte()
    {
        // One command and what is expected of it. Change prepares the answers to the dialogs and
        // then triggers the command; Steps is how many undos lead back to the bytes of the opened
        // file.
        struct TRow {
            const char* Name;
            std::function<void(TestUndo&, TfrmMain&)> Change;
            const char* Caption;  // of Undo after the change
            int Steps;
            bool Changes;      // whether the change alters the bytes
            int RowUndone;     // the current row after undoing, 0 for none asked
            int RowRedone;
        };
        const TRow rows[] = {
            {"add a purchase dated before all others",
             [](TestUndo& t, TfrmMain& w) {
                 // December 1994 is before the first record of January 1995, so the purchase
                 // becomes row 1. Undoing it makes the old first record row 1 again, hence 1 both
                 // ways.
                 t.ThenAdd(QStringLiteral("12/01/94"), QStringLiteral("100"));
                 ActionNamed(w, "mnuTransactionAdd")->trigger();
             },
             "&Undo Add Transaction", 1, true, 1, 1},
            {"Keep Adding Mode: one step for each transaction added",
             [](TestUndo& t, TfrmMain& w) {
                 ActionNamed(w, "mnuTransactionAddOptionsKeepAdding")->setChecked(true);
                 // The answers are nested because each OK opens the next editor: every callback
                 // has to prepare the following one before it clicks. The third editor is
                 // cancelled, which ends the run, so two transactions are added and two steps are
                 // expected.
                 t.ThenInEditor<TfrmEdTrans>([&t](TfrmEdTrans* editor) {
                     t.ThenInEditor<TfrmEdTrans>([&t](TfrmEdTrans* second) {
                         t.ThenInEditor<TfrmEdTrans>(
                             [](TfrmEdTrans* third) { Named<QPushButton>(*third, "CancelBtn")->click(); });
                         Type(second, "txtDate", QStringLiteral("04/01/95"));
                         Type(second, "txtDollarAmount", QStringLiteral("70"));
                         Named<QPushButton>(*second, "OKBtn")->click();
                     });
                     // A third record of 02/05/95 goes after the two already there, as row 4, and
                     // the one of 04/01/95 goes last, as row 6. Undoing both ends at row 4, where
                     // the first was taken out; redoing both ends at row 6.
                     Type(editor, "txtDate", QStringLiteral("02/05/95"));
                     Type(editor, "txtDollarAmount", QStringLiteral("60"));
                     Named<QPushButton>(*editor, "OKBtn")->click();
                 });
                 ActionNamed(w, "mnuTransactionAdd")->trigger();
             },
             "&Undo Add Transaction", 2, true, 4, 6},
            {"edit a record past its twin of the same date",
             [](TestUndo& t, TfrmMain& w) {
                 // Index 1 is row 2, the purchase of 02/05/95. Dated 02/20/95 it passes the
                 // dividend of 02/05/95 and becomes row 3. Undo must bring it back to row 2;
                 // placing it by date alone could leave it after the dividend.
                 GridOf(w)->selectRow(1);
                 t.ThenInEditor<TfrmEdTrans>([](TfrmEdTrans* editor) {
                     Type(editor, "txtDate", QStringLiteral("02/20/95"));
                     Named<QPushButton>(*editor, "OKBtn")->click();
                 });
                 ActionNamed(w, "mnuTransactionEdit")->trigger();
             },
             "&Undo Edit Transaction", 1, true, 2, 3},
            {"edit with OK and no change is still a step",
             [](TestUndo& t, TfrmMain& w) {
                 // The bytes stay equal here, so Changes is false, yet Undo must be offered and
                 // the fund must count as modified after the redo. Modified therefore can't be
                 // worked out by comparing bytes.
                 GridOf(w)->selectRow(3);
                 t.ThenInEditor<TfrmEdTrans>(
                     [](TfrmEdTrans* editor) { Named<QPushButton>(*editor, "OKBtn")->click(); });
                 ActionNamed(w, "mnuTransactionEdit")->trigger();
             },
             "&Undo Edit Transaction", 1, false, 4, 4},
            {"delete the first of two records of a date",
             [](TestUndo& t, TfrmMain& w) {
                 // Deleting row 2 moves the dividend of the same date up into its place, so row 2
                 // is current after the redo as well as after the undo, though it holds a
                 // different record each time.
                 GridOf(w)->selectRow(1);
                 t.ExpectDeletePrompt(mbOK);
                 ActionNamed(w, "mnuTransactionDelete")->trigger();
             },
             "&Undo Delete Transaction", 1, true, 2, 2},
            {"fund information",
             [](TestUndo& t, TfrmMain& w) {
                 // Fund information belongs to no record, so the two row checks are skipped by the
                 // zeros.
                 t.ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) {
                     Type(editor, "txtName", QStringLiteral("Growth Fund"));
                     Named<QPushButton>(*editor, "OKBtn")->click();
                 });
                 ActionNamed(w, "mnuEditFund")->trigger();
             },
             "&Undo Fund Information", 1, true, 0, 0},
        };
        for (const TRow& row : rows) {
            // Each row gets a new window on a freshly written file. The step count starts at
            // nothing, so pressing Undo exactly Steps times must use up every step.
            auto w = Start();
            const QByteArray before = FileOf(w->Document().Fund());
            QVERIFY2(!ActionNamed(*w, "mnuEditUndo")->isEnabled(), row.Name);
            row.Change(*this, *w);
            const QByteArray after = FileOf(w->Document().Fund());
            // Comparing with row.Changes also guards the table: a command that silently did
            // nothing would otherwise pass the undo check below without testing it.
            QVERIFY2((after != before) == row.Changes, row.Name);
            QVERIFY2(ActionNamed(*w, "mnuEditUndo")->text() == QString::fromUtf8(row.Caption), row.Name);
            QVERIFY2(!ActionNamed(*w, "mnuEditRedo")->isEnabled(), row.Name);

            // From the keyboard, as a user does.
            // The window has the keyboard back once the editor has gone.
            QVERIFY2(QTest::qWaitForWindowActive(w.get()), row.Name);
            // Too few steps recorded would leave Undo disabled before the last key press, too many
            // would leave it enabled afterwards; the checks that follow catch both a wrong count
            // and wrong bytes.
            for (int i = 0; i < row.Steps; ++i)
                QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(FileOf(w->Document().Fund()) == before, row.Name);
            QVERIFY2(!w->Document().Modified(), row.Name);
            QVERIFY2(!ActionNamed(*w, "mnuEditUndo")->isEnabled(), row.Name);
            // The Redo caption is derived from the Undo one: "&Undo Add Transaction" becomes
            // "&Redo Add Transaction". After the last undo, Redo names the earliest step, which in
            // this table has the same caption as the latest.
            QVERIFY2(ActionNamed(*w, "mnuEditRedo")->text() == QString::fromUtf8(row.Caption).replace(
                         QStringLiteral("&Undo"), QStringLiteral("&Redo")),
                     row.Name);
            if (row.RowUndone)
                QVERIFY2(CurrentRow(*w) == row.RowUndone, row.Name);

            // Redo has two shortcuts; both are used.
            for (int i = 0; i < row.Steps; ++i) {
                // Even turns use Ctrl+Y and odd turns Ctrl+Shift+Z, so a row needs two steps to
                // reach the second shortcut. The Keep Adding row is the one that does.
                if (i % 2 == 0)
                    QTest::keyClick(w.get(), Qt::Key_Y, Qt::ControlModifier);
                else
                    QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            }
            QVERIFY2(FileOf(w->Document().Fund()) == after, row.Name);
            QVERIFY2(w->Document().Modified(), row.Name);
            if (row.RowRedone)
                QVERIFY2(CurrentRow(*w) == row.RowRedone, row.Name);
            // The redone fund is modified, so closing asks whether to save. The answer No has to
            // be prepared before close is called, and lets the window go without writing the file.
            ExpectSavePrompt(mbNo);
            QVERIFY(w->close());
        }
    }

    void modifiedFollowsTheSavedState()
    {
        auto w = Start();
        ThenAdd(QStringLiteral("04/01/95"), QStringLiteral("100"));
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        // The save falls after the first of two additions, so there is a step on either side of
        // the saved state: one undo from the end returns to it, a second goes past it.
        ActionNamed(*w, "mnuFileSave")->trigger();
        const QByteArray saved = FileOf(w->Document().Fund());
        QVERIFY(!w->Document().Modified());
        ThenAdd(QStringLiteral("05/01/95"), QStringLiteral("200"));
        ActionNamed(*w, "mnuTransactionAdd")->trigger();
        QVERIFY(w->Document().Modified());

        ActionNamed(*w, "mnuEditUndo")->trigger();
        QVERIFY2(!w->Document().Modified(), "back to what was saved");
        QCOMPARE(FileOf(w->Document().Fund()), saved);
        // This returns to the fund as it was opened, which now differs from the file on disk.
        // Modified has to be measured from the last save, not from the opening.
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QVERIFY2(w->Document().Modified(), "before what was saved");
        ActionNamed(*w, "mnuEditRedo")->trigger();
        QVERIFY(!w->Document().Modified());
        // Nothing to ask on closing: the fund is as saved.
        QVERIFY(w->close());
    }

    void aNewStepAfterUndoingPastTheSaveNeverComesBackClean()
    {
        auto w = Start();
        GridOf(*w)->selectRow(0);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        // Saved with the deletion made. The undo that follows takes the fund to before the save,
        // so the way back to the saved state is a redo.
        ActionNamed(*w, "mnuFileSave")->trigger();
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QVERIFY(w->Document().Modified());
        // OK with nothing altered still records a step. A new step discards what could be redone,
        // here the deletion, and with it the only route to the saved state.
        ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) { Named<QPushButton>(*editor, "OKBtn")->click(); });
        ActionNamed(*w, "mnuEditFund")->trigger();
        ActionNamed(*w, "mnuEditUndo")->trigger();
        // No steps are left to undo, and the one redo leads to the fund information, not to the
        // saved deletion. Neither may be taken for the saved state.
        QVERIFY2(w->Document().Modified(), "the saved state's step is gone");
        QCOMPARE(ActionNamed(*w, "mnuEditRedo")->text(), QStringLiteral("&Redo Fund Information"));
        ExpectSavePrompt(mbNo);
        QVERIFY(w->close());
    }

    void newOpenAndCloseLeaveNothingToUndo()
    {
        struct TRow {
            const char* Name;
            std::function<void(TestUndo&, TfrmMain&)> Replace;
        };
        const TRow rows[] = {
            {"New",
             [](TestUndo& t, TfrmMain& w) {
                 // The fund has a change at this point, so New asks first. No gives that change up
                 // and lets the replacement go ahead.
                 t.ExpectSavePrompt(mbNo);
                 ActionNamed(w, "mnuFileNew")->trigger();
             }},
            {"Open",
             [](TestUndo& t, TfrmMain& w) {
                 t.ExpectSavePrompt(mbNo);
                 // The same file is opened again, so the steps must go even when the fund read has
                 // the same content as the one it replaces.
                 t.m_prompter->ExpectOpenFile(t.m_dir.filePath(QStringLiteral("fund.trx")));
                 ActionNamed(w, "mnuFileOpen")->trigger();
             }},
            {"Close", [](TestUndo&, TfrmMain& w) { ActionNamed(w, "mnuFileClose")->trigger(); }},
        };
        for (const TRow& row : rows) {
            auto w = Start();
            // A step is made, undone, and another one made, so one step stands ready to be undone
            // when the fund is replaced.
            ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) { Named<QPushButton>(*editor, "OKBtn")->click(); });
            ActionNamed(*w, "mnuEditFund")->trigger();
            ActionNamed(*w, "mnuEditUndo")->trigger();
            ThenInEditor<TfrmEdFund>([](TfrmEdFund* editor) { Named<QPushButton>(*editor, "OKBtn")->click(); });
            ActionNamed(*w, "mnuEditFund")->trigger();
            row.Replace(*this, *w);
            QVERIFY2(!ActionNamed(*w, "mnuEditUndo")->isEnabled(), row.Name);
            QVERIFY2(!ActionNamed(*w, "mnuEditRedo")->isEnabled(), row.Name);
            // With no step to name, the caption falls back to the bare word, so no command of the
            // former fund is still shown.
            QVERIFY2(ActionNamed(*w, "mnuEditUndo")->text() == QStringLiteral("&Undo"), row.Name);
            QVERIFY2(!w->Document().Modified(), row.Name);
        }
    }

    void undoAndRedoLeadTheEditMenuOnEveryPage()
    {
        auto w = Start();
        const QList<QAction*> items = MenuNamed(*w, "mnuEdit")->actions();
        QCOMPARE(items.at(0)->objectName(), QStringLiteral("mnuEditUndo"));
        QCOMPARE(items.at(1)->objectName(), QStringLiteral("mnuEditRedo"));
        QVERIFY(items.at(2)->isSeparator());
        // The order matters as well as the set: Qt treats the first shortcut as the primary one
        // and shows it in the menu, so Ctrl+Y is the one users see.
        QCOMPARE(items.at(1)->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

        // Undone from the Statistics page, a deletion rebuilds the ledger
        // with the restored row current, and the page shown is refreshed.
        GridOf(*w)->selectRow(2);
        // Index 2 is the dividend, row 3 of four. The undo below must bring the count back to 4
        // and make row 3 current, although another page is showing.
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        QVERIFY(ActionNamed(*w, "mnuEditUndo")->isEnabled());
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 4);
        QCOMPARE(CurrentRow(*w), 3);
        QVERIFY(ActionNamed(*w, "mnuEditRedo")->isEnabled());
    }

    // An import just made is one step: undone, every byte of the fund is as
    // `before` and the fund unmodified; redone, as it was after the import.
    static void UndoesAsOneImport(TFundDocument& document, const QByteArray& before)
    {
        // QtTest doesn't run this as a test because it takes arguments. The reference follows the
        // document's fund, so each FileOf sees its state at that moment. The helper ends with the
        // import redone, and callers go on from there. A failed QCOMPARE returns from this
        // function alone, so callers must check currentTestFailed themselves.
        const TFund& fund = document.Fund();
        const QByteArray after = FileOf(fund);
        QCOMPARE(document.Steps().Count(), 1);
        QCOMPARE(document.Steps().UndoCaption(), QStringLiteral("&Undo Import"));
        document.Edits().Undo();
        QCOMPARE(FileOf(fund), before);
        QVERIFY(!document.Modified());
        document.Edits().Redo();
        QCOMPARE(FileOf(fund), after);
    }

    void anImportIsOneStep()
    {
        auto read = std::make_unique<TFund>();
        read->AddTransaction(kFund[0]);
        read->AddTransaction(kFund[3]);
        // Cleared before the document takes the fund over, so that it starts as unmodified, the
        // state the undo is expected to return to.
        read->Modified = false;
        TFundDocument document;
        document.Adopt(std::move(read));
        const TFund& fund = document.Fund();
        const QByteArray before = FileOf(fund);
        const std::vector<TTransaction> statement = {kFund[1], kFund[2], Record(ttBuy, 1994, 6, 1, 10, 1, 10)};
        // The result is the position, from 0, of the first row added. The record of June 1994 is
        // last in the statement but earliest by date, so it lands at 0. Two records and three
        // added make 5.
        QCOMPARE(document.Edits().AddAll(statement, QStringLiteral("Import")), 0);
        QCOMPARE(fund.Count(), 5);
        UndoesAsOneImport(document, before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(document.Modified());

        // A statement the fund cannot take whole leaves the fund as it was
        // and no step.
        TFund full;
        // The fund is filled to one short of its limit, so the first of the statement's three
        // records would fit and the others would not. A partial import would show in the count
        // checked below.
        for (int i = 0; i < TFund::kMaxCount - 1; ++i)
            full.RestoreAt(i, Record(ttBuy, 1990, 1, 1, 1, 1, 1));
        // TFundUndo gets its fund through a function that returns a reference. The explicit TFund&
        // matters: without it the lambda would return a copy, and the steps would change that
        // instead.
        TFundUndo fullUndo([&full]() -> TFund& { return full; });
        QVERIFY_THROWS_EXCEPTION(EListError, fullUndo.AddAll(statement, QStringLiteral("Import")));
        QCOMPARE(full.Count(), TFund::kMaxCount - 1);
        QCOMPARE(fullUndo.Count(), 0);
    }

    // Conflicts that replace their records, one of them moving before two
    // others, with records added among them: one step, and undoing it
    // gives back every byte, also of a fund out of date order.
    void anImportThatReplacesIsOneStep()
    {
        TTransaction movedSale = Record(ttSell, 1995, 1, 20, 100, 12.5, 8);
        TTransaction repriced = Record(ttBuy, 1995, 2, 5, 500, 12, 41.667);
        // Positions are those before the import. The sale at 3 moves ahead of both February
        // records, so afterwards position 1 would be the sale itself; the expected list shows that
        // the purchase first at 1 is the one repriced.
        const std::vector<TRecordReplacement> replaced = {{3, movedSale}, {1, repriced}};
        const std::vector<TTransaction> added = {Record(ttBuy, 1994, 6, 1, 10, 1, 10),
                                                 Record(ttBuy, 1995, 2, 5, 20, 10, 2)};
        auto read = std::make_unique<TFund>(sharetide::testing::FundOf(kFund));
        read->Modified = false;
        TFundDocument document;
        document.Adopt(std::move(read));
        const TFund& fund = document.Fund();
        const QByteArray before = FileOf(fund);
        QCOMPARE(document.Edits().AddAll(added, QStringLiteral("Import"), std::nullopt, replaced), 0);
        // By date: June 1994, 5 January, the sale now on 20 January, then three records of 5
        // February. The repriced purchase stays before the dividend, and the added purchase
        // follows both.
        const std::vector<TTransaction> expected = {added[0], kFund[0], movedSale, repriced, kFund[2], added[1]};
        QCOMPARE(fund.Transactions(), expected);
        UndoesAsOneImport(document, before);
        if (QTest::currentTestFailed())
            return;
        // The helper left the import redone, so this undoes it a second time and shows that a
        // redone step can still be undone exactly.
        document.Edits().Undo();
        QCOMPARE(FileOf(fund), before);

        TFund unordered;
        for (const int day : {5, 3, 9, 1})
            unordered.RestoreAt(unordered.Count(), Record(ttBuy, 1995, 1, day, day, 1, day));
        TFundUndo undo([&unordered]() -> TFund& { return unordered; });
        const QByteArray unorderedBefore = FileOf(unordered);
        // The record of 9 January moves back 7 days to the 2nd, and the one at position 0 moves
        // from the 5th to the 30th. Both may change places in a fund with no date order to guide
        // them back.
        TTransaction earlier = unordered.Item(2);
        earlier.Date -= 7;
        const std::vector<TRecordReplacement> both = {{2, earlier}, {0, Record(ttBuy, 1995, 1, 30, 5, 1, 5)}};
        undo.AddAll(added, QStringLiteral("Import"), std::nullopt, both);
        QVERIFY(FileOf(unordered) != unorderedBefore);
        undo.Undo();
        QCOMPARE(FileOf(unordered), unorderedBefore);
    }

    // A version restored replaces the fund's information and every record,
    // whatever their number, and undoing it gives back every byte.
    void aRestoredVersionIsOneStep()
    {
        auto now = std::make_unique<TFund>(sharetide::testing::FundOf(kFund));
        now->Info.Name.SetText("Now");
        now->Modified = false;
        TFundDocument document;
        document.Adopt(std::move(now));
        std::vector<int> told;
        // The observer notes the position in every change notice. The list is compared right after
        // ReplaceAll, before the undo can add to it, so it also proves that the replacement gave a
        // single notice and not one per record.
        document.Observe([&told](const TFundChange& change) { told.push_back(change.Position); });
        const TFund& fund = document.Fund();
        TFundUndo& undo = document.Edits();
        const QByteArray before = FileOf(fund);
        // One record replaces four, so the step has to cope with a different count as well as
        // different content, and the undo has to bring three records back.
        TFund version = sharetide::testing::FundOf({kFund[0]});
        version.Info.Name.SetText("Then");
        undo.ReplaceAll(version, QStringLiteral("Restore Version"));
        QCOMPARE(FileOf(fund), FileOf(version));
        QVERIFY(document.Modified());
        // Every row may have changed, and is shown again.
        QCOMPARE(told, std::vector<int>{kEveryRecord});
        QCOMPARE(undo.Count(), 1);
        QCOMPARE(undo.UndoCaption(), QStringLiteral("&Undo Restore Version"));
        undo.Undo();
        QCOMPARE(FileOf(fund), before);
        QVERIFY(!document.Modified());
        QCOMPARE(undo.RedoCaption(), QStringLiteral("&Redo Restore Version"));
        undo.Redo();
        QCOMPARE(FileOf(fund), FileOf(version));
    }

    void anImportReturnsTheFirstRowItAdded()
    {
        // The earliest record comes first in the statement, so later ones
        // land after it and the last one added is not the first row.
        TFund fund;
        fund.AddTransaction(kFund[0]);
        fund.AddTransaction(kFund[3]);
        TFundUndo undo([&fund]() -> TFund& { return fund; });
        // The record of 1994 goes to position 0 and the last one to position 3, between the
        // earlier February record and the sale of March. Returning the last position would give 3,
        // not 0.
        const std::vector<TTransaction> statement = {Record(ttBuy, 1994, 6, 1, 10, 1, 10), kFund[1], kFund[2]};
        QCOMPARE(undo.AddAll(statement, QStringLiteral("Import")), 0);
        QCOMPARE(fund.Item(0).Date, statement[0].Date);
    }

    void anImportThatNamesTheFundIsUndoneToTheSameRow()
    {
        const std::vector<TTransaction> statement = {kFund[1], kFund[2], Record(ttBuy, 1994, 6, 1, 10, 1, 10)};
        TFundInfo named;
        named.Name.SetText("Growth Fund");
        // The bool serves as the first index: row 0 holds the results without a name, row 1 those
        // with one.
        int rows[2][2] = {};  // undone and redone, without and with the name
        for (const bool naming : {false, true}) {
            TFund fund;
            fund.AddTransaction(kFund[0]);
            fund.AddTransaction(kFund[3]);
            TFundUndo undo([&fund]() -> TFund& { return fund; });
            // Naming the fund adds a change that has no row to the same step. It must not alter
            // which row Undo and Redo return.
            undo.AddAll(statement, QStringLiteral("Import"), naming ? std::optional(named) : std::nullopt);
            rows[naming][0] = undo.Undo();
            rows[naming][1] = undo.Redo();
        }
        // 1 is where the first record of the statement went in, between the January purchase and
        // the March sale. The redone rows are compared with each other alone, with no fixed number
        // expected.
        QCOMPARE(rows[0][0], 1);
        QCOMPARE(rows[1][0], rows[0][0]);
        QCOMPARE(rows[1][1], rows[0][1]);
    }

    void aFundOutOfDateOrderIsStillRestoredExactly()
    {
        // No file the program accepts holds such a fund; the undo stays exact.
        TFund fund;
        for (const int day : {5, 3, 9, 1})
            fund.RestoreAt(fund.Count(), Record(ttBuy, 1995, 1, day, day, 1, day));
        TFundUndo undo([&fund]() -> TFund& { return fund; });
        const QByteArray before = FileOf(fund);
        // Position 2 holds 9 January, which becomes the 8th. Replace may place the edited record
        // by date, so the undo has to remember position 2 and can't find it again from the dates.
        TTransaction edited = fund.Item(2);
        edited.Date -= 1;
        undo.Replace(2, edited);
        // Without this check, a Replace that did nothing would make the comparison after the undo
        // pass.
        QVERIFY(FileOf(fund) != before);
        undo.Undo();
        QCOMPARE(FileOf(fund), before);
    }
};

// The macro supplies main with the application object that widgets need. The moc output is
// included below it because the Q_OBJECT class is declared in a .cpp file, not in a header.
QTEST_MAIN(TestUndo)
#include "test_undo.moc"
