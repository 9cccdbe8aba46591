/*
 * Checks how TCommandTable turns rows of plain data into a menu bar and toolbar, and how it keeps
 * them in step with the program's state. Each test declares its own rows, builds a table from them
 * on a fresh window, then looks at the resulting Qt objects or triggers them. Commands reach the
 * test through the runner passed to the table, so a test can watch a trigger without any real
 * command behind it.
 */
#include "app/commandtable.h"
#include "app/fmain.h"

#include <QtTest>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace sharetide;

namespace {

// Any handler will do: the tables here never run one, they hand it to the
// runner they are given.
const TCommandHandler kSomeHandler = [] {};

} // namespace

// QTEST_MAIN below creates the application object that the widgets need and runs the private slots
// one by one.
class TestCommandTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enabledByPageTransactionsAndUndoSteps()
    {
        using TKind = TCommandRow::TKind;
        // The rows differ in what they ask for: nothing, a page, a page and a transaction, an undo
        // step, or a redo step. A row that leaves Pages out is not tied to a page, so btnAny is
        // expected in every case.
        const TCommandRow rows[] = {
            {.Kind = TKind::Button, .Name = "btnAny", .Caption = "new", .Hint = "Any| Anywhere",
             .Handler = kSomeHandler, .Left = 8},
            {.Kind = TKind::Menu, .Name = "mnuMain", .Caption = "&Main"},
            {.Kind = TKind::Item, .Name = "mnuLedgerOnly", .Parent = "mnuMain", .Caption = "Ledger only",
             .Pages = pgTransactions},
            {.Kind = TKind::Item, .Name = "mnuNeedsOne", .Parent = "mnuMain", .Caption = "Needs one",
             .Pages = pgTransactions, .NeedsTransaction = true},
            {.Kind = TKind::Item, .Name = "mnuUndo", .Parent = "mnuMain", .Caption = "Undo", .NeedsUndo = true},
            {.Kind = TKind::Item, .Name = "mnuRedo", .Parent = "mnuMain", .Caption = "Redo", .NeedsRedo = true},
            {.Kind = TKind::Menu, .Name = "mnuSub", .Parent = "mnuMain", .Caption = "Sub", .Pages = pgGraph},
        };
        // The window and toolbar are declared before the table, so they are destroyed after it.
        QMainWindow window;
        QWidget toolbar;
        TCommandTable table({std::begin(rows), std::end(rows)}, window.menuBar(), &toolbar,
                            [](const TCommandHandler&) {});
        // Enabled must list the names in the order the loop below gathers them: the button, the
        // four items, then the submenu. The lists are compared in order, so the same names
        // arranged otherwise would fail.
        struct TCase {
            const char* Name;
            TCommandState State;
            QStringList Enabled;
        };
        // The flags after the page stand for a transaction, an undo step and a redo step.
        // Conditions add up: in the graph case a transaction exists, yet mnuNeedsOne stays off
        // because its row also asks for pgTransactions.
        const TCase cases[] = {
            {"ledger, empty fund", {pgTransactions, false, false, false},
             {QStringLiteral("btnAny"), QStringLiteral("mnuLedgerOnly")}},
            {"ledger, a transaction", {pgTransactions, true, false, false},
             {QStringLiteral("btnAny"), QStringLiteral("mnuLedgerOnly"), QStringLiteral("mnuNeedsOne")}},
            {"graph", {pgGraph, true, false, false}, {QStringLiteral("btnAny"), QStringLiteral("mnuSub")}},
            {"statistics", {pgStatistics, true, false, false}, {QStringLiteral("btnAny")}},
            {"a step to undo", {pgStatistics, true, true, false}, {QStringLiteral("btnAny"), QStringLiteral("mnuUndo")}},
            {"a step to redo", {pgGraph, false, false, true},
             {QStringLiteral("btnAny"), QStringLiteral("mnuRedo"), QStringLiteral("mnuSub")}},
        };
        for (const TCase& c : cases) {
            // One table goes through all the cases, so Apply must switch off as well as on:
            // mnuLedgerOnly is enabled in the first two cases and has to be disabled again by the
            // third.
            table.Apply(c.State);
            QStringList enabled;
            if (table.Button("btnAny")->isEnabled())
                enabled << QStringLiteral("btnAny");
            for (const char* name : {"mnuLedgerOnly", "mnuNeedsOne", "mnuUndo", "mnuRedo"})
                if (table.Action(name)->isEnabled())
                    enabled << QString::fromLatin1(name);
            // A submenu counts as enabled only if both the menu and the action that opens it are.
            if (table.Menu("mnuSub")->isEnabled() && table.Menu("mnuSub")->menuAction()->isEnabled())
                enabled << QStringLiteral("mnuSub");
            QVERIFY2(enabled == c.Enabled, c.Name);
        }
    }

    void madeWithTheirNamesCaptionsAndHints()
    {
        using TKind = TCommandRow::TKind;
        bool ran = false;
        const TCommandRow rows[] = {
            {.Kind = TKind::Menu, .Name = "mnuFile", .Caption = "&File"},
            {.Kind = TKind::Item, .Name = "mnuFileSave", .Parent = "mnuFile", .Caption = "&Save",
             .Shortcut = Qt::CTRL | Qt::Key_S, .Hint = " Saves", .Handler = kSomeHandler},
            {.Kind = TKind::Separator, .Name = "N1", .Parent = "mnuFile"},
            {.Kind = TKind::Item, .Name = "mnuFileMark", .Parent = "mnuFile", .Caption = "Mark",
             .Check = TCommandRow::TCheck::Checked},
        };
        QMainWindow window;
        QWidget toolbar;
        // The runner only notes that it was called and leaves the handler alone, so ran shows that
        // a trigger goes through the runner.
        TCommandTable table({std::begin(rows), std::end(rows)}, window.menuBar(), &toolbar,
                            [&ran](const TCommandHandler&) { ran = true; });
        // Searching from the window rather than asking the table shows that the row's name became
        // the object name and that the action belongs to the window's object tree.
        QAction* save = window.findChild<QAction*>(QStringLiteral("mnuFileSave"));
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("&Save"));
        QCOMPARE(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // The hint's leading space has to survive unchanged.
        QCOMPARE(save->statusTip(), QStringLiteral(" Saves"));
        save->trigger();
        QVERIFY(ran);
        QVERIFY(window.findChild<QAction*>(QStringLiteral("N1"))->isSeparator());
        QVERIFY(table.Action("mnuFileMark")->isChecked());
        QVERIFY(table.Action("mnuFileMark")->shortcut().isEmpty());
        // Only mnuFile stands on the bar itself; the two items and the separator went into it
        // through their Parent.
        QCOMPARE(window.menuBar()->actions().size(), 1);
    }

    void aGroupIsCheckedOneAtATimeAndAnItemMayHaveTwoShortcuts()
    {
        using TKind = TCommandRow::TKind;
        using TCheck = TCommandRow::TCheck;
        const TCommandRow rows[] = {
            {.Kind = TKind::Menu, .Name = "mnuView", .Caption = "&View"},
            {.Kind = TKind::Item, .Name = "mnuOne", .Parent = "mnuView", .Caption = "One", .Check = TCheck::Checked,
             .Group = "grpView"},
            {.Kind = TKind::Item, .Name = "mnuTwo", .Parent = "mnuView", .Caption = "Two",
             .Check = TCheck::Unchecked, .Group = "grpView"},
            {.Kind = TKind::Item, .Name = "mnuAgain", .Parent = "mnuView", .Caption = "Again",
             .Shortcut = Qt::CTRL | Qt::Key_Y, .OtherShortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        };
        QMainWindow window;
        QWidget toolbar;
        TCommandTable table({std::begin(rows), std::end(rows)}, window.menuBar(), &toolbar,
                            [](const TCommandHandler& handler) { handler(); });
        // mnuOne starts checked, so this one trigger must both check mnuTwo and clear mnuOne.
        table.Action("mnuTwo")->trigger();
        QVERIFY(table.Action("mnuTwo")->isChecked());
        QVERIFY(!table.Action("mnuOne")->isChecked());
        table.Action("mnuTwo")->trigger();
        QVERIFY2(table.Action("mnuTwo")->isChecked(), "choosing the checked one keeps it");
        // Exclusion must also hold when the check is set from code, with no trigger involved.
        table.Action("mnuOne")->setChecked(true);
        QVERIFY(!table.Action("mnuTwo")->isChecked());
        // The order matters, as Qt treats the first shortcut in the list as the primary one:
        // Shortcut comes first, then OtherShortcut.
        QCOMPARE(table.Action("mnuAgain")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    }
};

QTEST_MAIN(TestCommandTable)
#include "test_commandtable.moc"
