/*
 * Checks the import of a statement into a fund, from the menu command to the records the fund ends
 * up with. Some tests drive the main window: they script the prompter, trigger the command, work
 * the modal preview in a callback, then look at the document. Others build the preview themselves,
 * call Load with a statement and a fund, and read the table, the labels and the plan that Chosen()
 * returns. Both kinds find widgets by object name and compare the table through Marks, which turns
 * the first column into short strings. Expected counts and texts depend on the fixture files, so a
 * changed fixture needs changed numbers here.
 */
#include "dialogs/fimport.h"
#include "files.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <memory>

#include <sys/stat.h>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::Cell;
using sharetide::testing::FileOf;
using sharetide::testing::GridOf;
using sharetide::testing::Named;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;
using sharetide::testing::WriteAll;

namespace {

// SHARETIDE_CSV_FIXTURES must expand to a string literal, because QStringLiteral works on
// literals. filePath only joins folder and name; a missing file shows up later, when the preview
// loads it.
QString Fixture(const char* name)
{
    return QDir(QStringLiteral(SHARETIDE_CSV_FIXTURES)).filePath(QString::fromLatin1(name));
}

// The table is found by its object name, so renaming it in the dialog means changing this one
// place.
QTableWidget* RowsOf(const QWidget& preview)
{
    return Named<QTableWidget>(preview, "tblRows");
}

// Each table row as "bucket" with "+" when checked, "-" when it may be checked.
QStringList Marks(const QWidget& preview)
{
    // A conflict that is not chosen gives "conflict -", while a row that can never be chosen gives
    // just its bucket, such as "ignored".
    QStringList marks;
    const QTableWidget* table = RowsOf(preview);
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = table->item(r, 0);
        QString mark = item->text();
        // The flag has to be asked first: an item without a check box also reports Qt::Unchecked,
        // and would wrongly get the " -".
        if (item->flags() & Qt::ItemIsUserCheckable)
            mark += item->checkState() == Qt::Checked ? QStringLiteral(" +") : QStringLiteral(" -");
        marks << mark;
    }
    return marks;
}

// The run-date export of one fund: a purchase, a dividend reinvested as two
// rows, a sale, two gains, and rows that are not the fund's.
const QStringList kRunDateMarks = {
    QStringLiteral("ignored"), QStringLiteral("add +"),  QStringLiteral("add +"),
    QStringLiteral("merged"),  QStringLiteral("add +"),  QStringLiteral("add +"),
    QStringLiteral("add +"),   QStringLiteral("ignored"), QStringLiteral("not importable"),
    QStringLiteral("ignored"), QStringLiteral("ignored"),
};

} // namespace

// The base class supplies the scripted prompter, the main window and paths for test files.
// Expectations go to m_prompter before the action that raises the question, because the action
// does not return until the question is answered.
class TestImport : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:

    // Runs File > Import on the statement and lets `answer` work the preview.
    void Import(TfrmMain& w, const QString& statement, const std::function<void(TfrmImport*)>& answer)
    {
        // The command asks for the path first and then opens the preview, so the file answer and
        // the preview's callback must both be in place before trigger().
        m_prompter->ExpectOpenFile(statement);
        auto answered = AnswerNextModal<TfrmImport>(answer);
        ActionNamed(w, "mnuFileImport")->trigger();
        // A failure here returns from Import, not from the test that called it, so the caller goes
        // on to its own checks.
        QVERIFY2(answered->Ok(), answered->Failure());
    }

private Q_SLOTS:
    void theCommandSitsAfterSaveAsAndAsksForAStatement()
    {
        // Started without a path, the window holds a new fund with no transactions, which the last
        // check of this test relies on.
        auto w = StartMain();
        QAction* import = ActionNamed(*w, "mnuFileImport");
        QCOMPARE(import->text(), QStringLiteral("&Import Transactions..."));
        QCOMPARE(import->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        const QList<QAction*> file = sharetide::testing::MenuNamed(*w, "mnuFile")->actions();
        const qsizetype saveAs = file.indexOf(ActionNamed(*w, "mnuFileSaveAs"));
        // The place is compared with that of Save As instead of a fixed index, so entries added
        // above the pair do not break the test.
        QCOMPARE(file.indexOf(import), saveAs + 1);

        // No file name stands for a cancelled dialog. The command must then end without a preview,
        // and the request it made can still be read from the prompter.
        m_prompter->ExpectOpenFile(std::nullopt);
        import->trigger();
        const TFileDialogRequest request = m_prompter->LastFileRequest();
        QCOMPARE(request.Title, QStringLiteral("Import Statement"));
        // The first filter joins the patterns of the three that follow, so a user sees statements
        // of each format without choosing one.
        QCOMPARE(NameFilters(request.Filter),
                 (QStringList{QStringLiteral("Statements (*.ofx *.qfx *.qif *.csv)"),
                              QStringLiteral("OFX Statements (*.ofx *.qfx)"), QStringLiteral("QIF Files (*.qif)"),
                              QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*.*)")}));
        QVERIFY(request.FileMustExist);
        // The cancelled dialog must leave the fund as it was.
        QCOMPARE(w->Document().Fund().Count(), 0);
    }

    void aNewFundFillsAndASecondImportFindsEveryRowPresent()
    {
        // The first part imports into a new fund and saves it; the second opens the saved file and
        // imports the same statement again. The duplicate check thus works on records that have
        // been through the file format.
        auto w = StartMain();
        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            QCOMPARE(Marks(*preview), kRunDateMarks);
            QCOMPARE(Named<QLabel>(*preview, "lblFormat")->text(), QStringLiteral("CSV"));
            QCOMPARE(Named<QLabel>(*preview, "lblLayout")->text(), QStringLiteral("brokerage, by run date"));
            QCOMPARE(Named<QLabel>(*preview, "lblRowsRead")->text(), QStringLiteral("11"));
            // The buckets cover every row read: 5 + 0 + 0 + 1 + 1 + 4 = 11. The rows checked at
            // first are the 5 to add.
            QCOMPARE(Named<QLabel>(*preview, "lblCounts")->text(),
                     QStringLiteral("11 rows read: add 5, present 0, conflict 0, merged 1, not importable 1, "
                                    "ignored 4. 5 checked to add."));
            // A row of another fund names it: the choice shows, the statement's first fund chosen.
            QCOMPARE(Named<QComboBox>(*preview, "cboSecurity")->currentText(),
                     QStringLiteral("TMIX - TOTAL MARKET INDEX FUND"));
            // The layout was recognised, so the user is not asked to map columns.
            QVERIFY(!Named<QGroupBox>(*preview, "grpMapping")->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(preview));
            // The table has the focus on opening, so the keyboard works at once, and Enter reaches
            // the default button from there.
            QCOMPARE(QApplication::focusWidget(), RowsOf(*preview));
            QTest::keyClick(RowsOf(*preview), Qt::Key_Return);
        });
        // Five records come from six rows of the statement, since the merged row went into the
        // dividend before it.
        QCOMPARE(w->Document().Fund().Count(), 5);
        QVERIFY(w->Document().Modified());
        // Importing changes the document but gives it no file name, so a later save still has to
        // ask for one.
        QVERIFY(w->Document().Fund().FileName.empty());
        // The pair is one reinvested dividend on the purchase's day.
        QCOMPARE(Cell(*w, 2, 1), QStringLiteral("DIV"));
        // After the import the ledger's current row is the first one.
        QCOMPARE(GridOf(*w)->currentIndex().row(), 0);

        const QString saved = Path("imported.trx");
        // The fund has no file name yet, so Save asks for one and the answer must be waiting.
        m_prompter->ExpectSaveFile(saved);
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());

        auto again = StartMain(saved);
        Import(*again, Fixture("run-date.csv"), [](TfrmImport* preview) {
            QStringList present = kRunDateMarks;
            // The replacement takes the " +" away together with the word: a row already present
            // has no check box, so Marks adds no sign to it.
            present.replaceInStrings(QStringLiteral("add +"), QStringLiteral("present"));
            QCOMPARE(Marks(*preview), present);
            // With the five rows present and the rest not addable, no row is checked and Import is
            // disabled. Cancel is the way out.
            QVERIFY(!Named<QPushButton>(*preview, "btnImport")->isEnabled());
            Named<QPushButton>(*preview, "btnCancel")->click();
        });
        QCOMPARE(again->Document().Fund().Count(), 5);
        QVERIFY(!again->Document().Modified());
    }

    // A fund the import begins takes the security's symbol and name in the
    // same step to undo; a fund read from a file keeps its own.
    void aNewFundIsNamedAfterItsSecurity()
    {
        // Joins symbol and name with a bar, so one comparison covers both. A fund with neither
        // gives "|".
        const auto info = [](TfrmMain& w) {
            return QString::fromStdString(w.Document().Fund().Info.Symbol.Text()) + QLatin1Char('|') +
                   QString::fromStdString(w.Document().Fund().Info.Name.Text());
        };
        const auto importAll = [](TfrmImport* preview) { Named<QPushButton>(*preview, "btnImport")->click(); };
        auto w = StartMain();
        Import(*w, Fixture("run-date.csv"), importAll);
        QCOMPARE(w->Document().Fund().Count(), 5);
        QCOMPARE(info(*w), QStringLiteral("TMIX|TOTAL MARKET INDEX FUND"));
        // One undo must take back both the rows and the two names. If they were separate steps,
        // the count or the names would still be there.
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
        QCOMPARE(info(*w), QStringLiteral("|"));
        QVERIFY(!w->Document().Modified());
        ActionNamed(*w, "mnuEditRedo")->trigger();
        // Redo brings the names back with the rows, for the same reason.
        QCOMPARE(info(*w), QStringLiteral("TMIX|TOTAL MARKET INDEX FUND"));

        const QString fund = Path("own.trx");
        // This fund has one record and neither symbol nor name. It shows that being read from a
        // file is what keeps the names untouched, not their being filled in.
        WriteAll(fund, FileOf({Record(ttBuy, 2023, 1, 2, 100, 10, 10)}));
        auto own = StartMain(fund);
        Import(*own, Fixture("run-date.csv"), importAll);
        // The fund's own record and the five added make 6.
        QCOMPARE(own->Document().Fund().Count(), 6);
        QCOMPARE(info(*own), QStringLiteral("|"));
    }

    // The whole import is one step: undo takes every added row back at once.
    void anImportIsOneStepToUndo()
    {
        auto w = StartMain();
        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            Named<QPushButton>(*preview, "btnImport")->click();
        });
        QCOMPARE(w->Document().Fund().Count(), 5);
        QAction* undo = ActionNamed(*w, "mnuEditUndo");
        // The menu names the step that would be undone, which also shows that the import is the
        // latest step.
        QCOMPARE(undo->text(), QStringLiteral("&Undo Import"));
        undo->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
        // Undoing back to the starting state clears the modified flag as well; redo sets it again
        // below.
        QVERIFY(!w->Document().Modified());
        ActionNamed(*w, "mnuEditRedo")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 5);
        QVERIFY(w->Document().Modified());
    }

    void cancelChangesNothing()
    {
        const QString fund = Path("fund.trx");
        WriteAll(fund, FileOf({Record(ttBuy, 2023, 1, 2, 100, 10, 10)}));
        auto w = StartMain(fund);
        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            // Escape is sent to the table, where the focus is on opening, so the table must let
            // the key through to the dialog.
            QTest::keyClick(RowsOf(*preview), Qt::Key_Escape);
        });
        QCOMPARE(w->Document().Fund().Count(), 1);
        QVERIFY(!w->Document().Modified());
    }

    void aConflictIsUncheckedAndSpaceChecksIt()
    {
        // The fund holds the purchase at another price: the user decides.
        const QString fund = Path("conflict.trx");
        // The statement has 1050 at 100 for 10.5 shares on this day. Here it is 1050 at 101, and
        // 1050 / 101 = 10.396 shares: same day and amount, but another price.
        WriteAll(fund, FileOf({Record(ttBuy, 2023, 2, 3, 1050, 101, 10.396)}));
        auto w = StartMain(fund);
        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            QTableWidget* table = RowsOf(*preview);
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("conflict -"));
            // The conflict is marked by its background too. Row 2, an ordinary row to add, serves
            // for comparison.
            QVERIFY(table->item(1, 0)->background().color() != table->item(2, 0)->background().color());
            // Space on a row that cannot be checked does nothing; on the conflict it checks it.
            table->setCurrentCell(0, 3);
            // The current cell is in column 3 while the check box is in column 0, so Space must
            // act on the row from any cell in it.
            QTest::keyClick(table, Qt::Key_Space);
            QCOMPARE(Marks(*preview).at(0), QStringLiteral("ignored"));
            table->setCurrentCell(1, 3);
            QTest::keyClick(table, Qt::Key_Space);
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("conflict +"));
            // The four rows to add and the conflict now checked make 5.
            QVERIFY(Named<QLabel>(*preview, "lblCounts")->text().endsWith(QStringLiteral("5 checked to add.")));
            // And unchecking an added row leaves it out.
            table->setCurrentCell(6, 0);
            QTest::keyClick(table, Qt::Key_Space);
            QCOMPARE(Marks(*preview).at(6), QStringLiteral("add -"));
            Named<QPushButton>(*preview, "btnImport")->click();
        });
        // The fund's one record, plus the conflict and the three rows to add that are still
        // checked: 1 + 4 = 5.
        QCOMPARE(w->Document().Fund().Count(), 1 + 4);
        // Checking a conflict adds the statement's record beside the fund's and replaces nothing,
        // so that day now has two purchases.
        int buysOnTheDay = 0;
        for (int i = 0; i < w->Document().Fund().Count(); ++i)
            buysOnTheDay += w->Document().Fund().Item(i).TransType == ttBuy &&
                            w->Document().Fund().Item(i).Date == sharetide::testing::Day(2023, 2, 3);
        QCOMPARE(buysOnTheDay, 2);
    }

    // The fund's purchase of 02/06, 1050 at 101, is the statement's of
    // 02/03, 1050 at 100 (10.5 shares). Replaced, it moves before the
    // fund's 02/04 purchase; the fund never holds both, undo gives every
    // byte back, and a second import finds the row present.
    void aConflictChosenWithTheKeyboardReplacesTheFundsRecord()
    {
        const QString path = Path("replace.trx");
        const TTransaction held = Record(ttBuy, 2023, 2, 6, 1050, 101, 10.396);
        const TTransaction other = Record(ttBuy, 2023, 2, 4, 200, 100, 2);
        // The records are written in date order, 02/04 and then 02/06, so the replacement dated
        // 02/03 has to move to the front.
        WriteAll(path, FileOf({other, held}));
        auto w = StartMain(path);
        // The bytes are taken from the fund as loaded, not from the file, so the comparison after
        // the undo uses the same writer on both sides.
        const QByteArray before = FileOf(w->Document().Fund());
        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            QTableWidget* table = RowsOf(*preview);
            auto* replace = Named<QCheckBox>(*preview, "chkReplace");
            table->setFocus();
            // The preview opens with the first row current, so one Down reaches the conflict in
            // row 1.
            QTest::keyClick(table, Qt::Key_Down);
            QCOMPARE(table->currentRow(), 1);
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("conflict -"));
            QVERIFY(replace->isEnabled());
            QVERIFY(!replace->isChecked());
            // R chooses to replace, and checks the row; Space leaves it out
            // again, replacing nothing; R again.
            QTest::keyClick(table, Qt::Key_R);
            // Choosing to replace changes the text of the row as well as its check, so the user
            // can tell replacing from adding.
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("conflict: replace +"));
            QVERIFY(replace->isChecked());
            // The row to replace has a count of its own and is not among the 4 to add.
            QVERIFY(Named<QLabel>(*preview, "lblCounts")->text().endsWith(QStringLiteral("4 checked to add, 1 to replace.")));
            QTest::keyClick(table, Qt::Key_Space);
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("conflict -"));
            // Space clears the choice to replace along with the check. Were it kept, checking the
            // row again could replace a record unasked.
            QVERIFY(!replace->isChecked());
            QTest::keyClick(table, Qt::Key_R);
            // The plan keeps the two apart: a replacement is in ToReplace and does not appear in
            // ToAdd as well.
            QCOMPARE(preview->Chosen().ToReplace.size(), 1u);
            QCOMPARE(preview->Chosen().ToAdd.size(), 4u);
            // Only a conflict has the choice.
            QTest::keyClick(table, Qt::Key_Down);
            QVERIFY(!replace->isEnabled());
            // On a row to add, R must do nothing; the mark stays "add +" and does not become a
            // replacement.
            QTest::keyClick(table, Qt::Key_R);
            QCOMPARE(Marks(*preview).at(2), QStringLiteral("add +"));
            QTest::keyClick(table, Qt::Key_Return);
        });
        // This reference is read again after the undo near the end, where it must show the fund as
        // restored.
        const TFund& fund = w->Document().Fund();
        // The replacement swaps one record for another and leaves the count alone, so the fund
        // grows by the four added rows: 2 + 4 = 6.
        QCOMPARE(fund.Count(), 2 + 4);
        const TTransaction broker = Record(ttBuy, 2023, 2, 3, 1050, 100, 10.5);
        // The statement's 02/03 purchase, 1050 / 100 = 10.5 shares, must equal the first record in
        // every field that the comparison covers.
        QCOMPARE(fund.Item(0), broker);
        QCOMPARE(fund.Item(1), other);
        for (int i = 0; i < fund.Count(); ++i)
            QVERIFY(!(fund.Item(i) == held));
        // The ledger shows the record replaced.
        QCOMPARE(GridOf(*w)->currentIndex().row(), 0);

        Import(*w, Fixture("run-date.csv"), [](TfrmImport* preview) {
            // Once replaced, the record matches the statement, so the same row is no longer a
            // conflict.
            QCOMPARE(Marks(*preview).at(1), QStringLiteral("present"));
            QVERIFY(!Named<QPushButton>(*preview, "btnImport")->isEnabled());
            Named<QPushButton>(*preview, "btnCancel")->click();
        });
        // The second import was cancelled and left no step, so this undo takes back the first one.
        QAction* undo = ActionNamed(*w, "mnuEditUndo");
        QCOMPARE(undo->text(), QStringLiteral("&Undo Import"));
        // One undo must put the replaced record back and remove the four added ones.
        undo->trigger();
        QCOMPARE(FileOf(fund), before);
        QVERIFY(!w->Document().Modified());
    }

    // Import stays the default button, but takes nothing while no row is
    // checked: neither a click nor Enter closes the preview then.
    void importIsEnabledOnlyWhileARowIsChecked()
    {
        // The fund holds the purchase at another price: a conflict.
        TFund held;
        held.AddTransaction(Record(ttBuy, 2023, 2, 3, 1050, 101, 10.396));
        // The preview is built without a main window here, and show() does not block, so the test
        // can work it line by line and read it after it has closed.
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(Fixture("run-date.csv"), held));
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        auto* import = Named<QPushButton>(preview, "btnImport");
        QTableWidget* table = RowsOf(preview);
        QVERIFY(import->isEnabled());
        // The marks are copied before the loop, because each Space changes the table. The rows to
        // clear are thus settled in advance.
        QStringList marks = Marks(preview);
        for (int r = 0; r < marks.size(); ++r) {
            if (!marks.at(r).endsWith(QStringLiteral(" +")))
                continue;
            table->setCurrentCell(r, 0);
            // Space toggles, so it is sent only to rows that were checked. On the conflict, which
            // starts unchecked, it would do the opposite.
            QTest::keyClick(table, Qt::Key_Space);
        }
        QVERIFY(!Marks(preview).join(QLatin1Char(',')).contains(QLatin1Char('+')));
        QVERIFY(!import->isEnabled());
        // The button stays the default while disabled. Otherwise Enter could fall to another
        // button, such as Cancel.
        QVERIFY(import->isDefault());
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        // Visibility is the check that tells here: result() is Rejected for a dialog that has not
        // been closed yet, too.
        QVERIFY(preview.isVisible());
        QCOMPARE(preview.result(), int(QDialog::Rejected));

        // The conflict alone is enough.
        QCOMPARE(Marks(preview).at(1), QStringLiteral("conflict -"));
        table->setCurrentCell(1, 0);
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(import->isEnabled());
        QVERIFY(import->isDefault());
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(!preview.isVisible());
        QCOMPARE(preview.result(), int(QDialog::Accepted));
        // The checked conflict counts as a row to add, since replacing was not chosen.
        QCOMPARE(preview.Chosen().ToAdd.size(), 1u);
    }

    void aStatementThatCannotBeReadShowsTheReadersMessage()
    {
        const QString broken = Path("broken.csv");
        WriteAll(broken, "Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\n"
                         "01/03/2023,\"Buy,A,X,1,1,,-1\n");
        auto w = StartMain();
        // No answer for a preview is set up: Load's failure must end the command after the one
        // error message.
        m_prompter->ExpectOpenFile(broken);
        m_prompter->ExpectMessage(TMsgKind::Error,
                                 QStringLiteral("broken.csv, line 2: a quoted field is not closed (tried OFX/QFX, QIF, CSV)"),
                                 mbOK, mbOK);
        ActionNamed(*w, "mnuFileImport")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
        // No modal window may be left open, neither the preview nor the message.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A pipe would hold the window up for ever, and a device is read
    // without end: both are refused by what they are, before the preview.
    void aStatementThatIsNoFileIsRefusedAtOnce()
    {
        const QString pipe = Path("pipe.ofx");
        // mkfifo is a POSIX call and takes the name as bytes, hence encodeName. It returns 0 when
        // the pipe was made; without a pipe the test would prove nothing.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
            // Each path gets a fresh window, so the first refusal cannot affect the second.
            auto w = StartMain();
            m_prompter->ExpectOpenFile(path);
            m_prompter->ExpectMessage(TMsgKind::Error,
                                     QStringLiteral("Cannot open file %1: not a regular file").arg(path), mbOK, mbOK);
            ActionNamed(*w, "mnuFileImport")->trigger();
            QCOMPARE(w->Document().Fund().Count(), 0);
            QVERIFY(QApplication::activeModalWidget() == nullptr);
        }
    }

    void aFundThatWouldBeTooFullTakesNothing()
    {
        std::vector<TTransaction> records;
        // The fund starts two short of full: 16,368 - 2 = 16,366 records. Price markers will do,
        // since only the number of records matters.
        for (int i = 0; i < TFund::kMaxCount - 2; ++i)
            records.push_back(Record(ttNAVMarker, 1990, 1, 1, 0, 10, 0));
        const QString fund = Path("full.trx");
        WriteAll(fund, FileOf(records));
        auto w = StartMain(fund);
        m_prompter->ExpectOpenFile(Fixture("run-date.csv"));
        // 16,366 + 5 = 16,371, which is 3 over the limit, so 2 of the 5 would fit. The import adds
        // all the checked rows or none, never the part that fits.
        m_prompter->ExpectMessage(TMsgKind::Information,
                                 QStringLiteral("The fund would hold 16,371 transactions, more than the 16,368 a fund "
                                                "can hold: 2 of the 5 rows to add would fit; nothing was added."),
                                 mbOK, mbOK);
        auto answered = AnswerNextModal<TfrmImport>(
            [](TfrmImport* preview) { Named<QPushButton>(*preview, "btnImport")->click(); });
        ActionNamed(*w, "mnuFileImport")->trigger();
        QVERIFY2(answered->Ok(), answered->Failure());
        // The count is unchanged and the fund unmodified, so the refusal comes before any record
        // is added.
        QCOMPARE(w->Document().Fund().Count(), TFund::kMaxCount - 2);
        QVERIFY(!w->Document().Modified());
    }

    void severalSecuritiesOfferAChoicePreselectedByTheFundsSymbol()
    {
        TFund fund;
        // The fund's symbol matches one of the two securities in the statement, so the preview
        // opens with that one chosen.
        fund.Info.Symbol.SetText("INCX");
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(Fixture("newest-first.csv"), fund));
        preview.show();
        auto* security = Named<QComboBox>(preview, "cboSecurity");
        QVERIFY(security->isVisible());
        QCOMPARE(security->count(), 2);
        QCOMPARE(security->currentText(), QStringLiteral("INCX - INCOME FUND"));
        // The plan covers the chosen security alone: one row to add for INCX, against seven for
        // the other one below.
        QCOMPARE(preview.Chosen().ToAdd.size(), 1u);
        // Changing the choice plans the statement again. The new buckets account for all its rows:
        // 7 + 0 + 0 + 2 + 1 + 3 = 13.
        security->setCurrentIndex(0);
        QCOMPARE(Named<QLabel>(preview, "lblCounts")->text(),
                 QStringLiteral("13 rows read: add 7, present 0, conflict 0, merged 2, not importable 1, "
                                "ignored 3. 7 checked to add."));
        // Tab goes from the table to the choice, then to the buttons.
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        RowsOf(preview)->setFocus();
        // Each Tab goes to whichever widget has the focus at that moment, so the three steps test
        // the real chain and not three separate widgets.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), security);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Named<QPushButton>(preview, "btnImport"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Named<QPushButton>(preview, "btnCancel"));
    }

    // A Symbol that names none of the statement's securities chooses none:
    // nothing is listed to add until the user picks one.
    void aSymbolOfNoSecurityInTheStatementChoosesNone()
    {
        for (const char* symbol : {"BND", ""}) {
            TFund fund;
            fund.Info.Symbol.SetText(symbol);
            TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
            QVERIFY(preview.Load(Fixture("newest-first.csv"), fund));
            preview.show();
            auto* security = Named<QComboBox>(preview, "cboSecurity");
            QVERIFY(security->isVisible());
            // Index -1 is Qt's value for no choice. Falling back to the first security could bring
            // another fund's rows into this one.
            QCOMPARE(security->currentIndex(), -1);
            QCOMPARE(RowsOf(preview)->rowCount(), 0);
            QVERIFY(!Named<QPushButton>(preview, "btnImport")->isEnabled());
            const QString problem = Named<QLabel>(preview, "lblProblem")->text();
            // The message lists the securities the statement has, so the user can see what there
            // is to choose from.
            QVERIFY2(problem.contains(QStringLiteral("(GRWX, INCX)")), qPrintable(problem));
            // The text that names the fund's symbol is looked for only when there is a symbol to
            // name.
            if (*symbol != '\0')
                QVERIFY2(problem.contains(QStringLiteral("none of them is BND")), qPrintable(problem));
            security->setCurrentIndex(1);
            QCOMPARE(Named<QLabel>(preview, "lblSecurity")->text(), QStringLiteral("INCX - INCOME FUND"));
            // Picking a security clears the message, fills the plan and enables Import, with no
            // second Load.
            QVERIFY(!Named<QLabel>(preview, "lblProblem")->isVisible());
            QCOMPARE(preview.Chosen().ToAdd.size(), 1u);
            QVERIFY(Named<QPushButton>(preview, "btnImport")->isEnabled());
        }
    }

    // A statement of the last months lacks 150 shares before its first row
    // (it sells 30, buys 10, holds 130): offered as one purchase at the
    // first price, 150 x 20.00 = 3,000.00, or at the cost typed.
    void anOpeningBalanceIsOfferedForSharesTheStatementShowsBefore()
    {
        TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(QStringLiteral(SHARETIDE_BROKER_FIXTURES "/partial_statement.ofx"), fund));
        preview.show();
        QVERIFY(Named<QWidget>(preview, "grpOpening")->isVisible());
        auto* opening = Named<QCheckBox>(preview, "chkOpening");
        // The opening purchase is a guess, so it starts unchecked and the plan holds only the
        // statement's three rows.
        QVERIFY(!opening->isChecked());
        QVERIFY2(opening->text().contains(QStringLiteral("150.000 shares bought 09/30/24")), qPrintable(opening->text()));
        QCOMPARE(Named<QLineEdit>(preview, "txtOpeningCost")->text(), QStringLiteral("3000.00"));
        QCOMPARE(preview.Chosen().ToAdd.size(), 3u);
        opening->setChecked(true);
        const import::TImportPlan chosen = preview.Chosen();
        QCOMPARE(chosen.ToAdd.size(), 4u);
        // The opening purchase is first in the plan. It has to come before the sale of 30, or the
        // fund would sell shares it does not hold yet.
        QCOMPARE(chosen.ToAdd.front().DollarAmount.ToDouble(), 3000.0);
        QCOMPARE(chosen.ToAdd.front().NumberShares.ToDouble(), 150.0);
        // With the opening purchase the position works out: 150 - 30 + 10 = 130, the number the
        // statement holds.
        QVERIFY(Named<QLabel>(preview, "lblPosition")->text().contains(QStringLiteral("difference 0.000")));
        auto* cost = Named<QLineEdit>(preview, "txtOpeningCost");
        cost->setText(QStringLiteral("2500"));
        // QLineEdit::setText does not send editingFinished, so the test sends the signal a user
        // causes by leaving the field.
        Q_EMIT cost->editingFinished();
        QVERIFY(opening->isChecked());
        const import::TImportPlan typed = preview.Chosen();
        QCOMPARE(typed.ToAdd.front().DollarAmount.ToDouble(), 2500.0);
        // A typed cost changes the amount and leaves the 150 shares alone, since the number comes
        // from the statement.
        QCOMPARE(typed.ToAdd.front().NumberShares.ToDouble(), 150.0);
    }

    // Each row shows the statement's row number that details name, how a
    // distribution is paid, and its detail whole under the table; ignored
    // rows can be hidden.
    void theRowsNameTheirLinesAndTheirDetailsWhole()
    {
        TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(QStringLiteral(SHARETIDE_BROKER_FIXTURES "/newest_first_words.csv"), fund));
        preview.show();
        QTableWidget* table = RowsOf(preview);
        // Column 1 holds the statement's row number and column 4 the way a distribution is paid.
        // Both lists are indexed by table row, not by the number shown.
        QStringList rows, paid;
        for (int r = 0; r < table->rowCount(); ++r) {
            rows << table->item(r, 1)->text();
            paid << table->item(r, 4)->text();
        }
        // Row 2 of the statement has no table row, so the two numberings differ from the second
        // row on: index 1 shows row 3.
        QCOMPARE(rows.join(QLatin1Char(' ')), QStringLiteral("1 3 4 5 6 7 8 9 10 11"));
        QCOMPARE(paid.at(1), QStringLiteral("reinvested"));
        QCOMPARE(paid.at(5), QStringLiteral("in cash"));
        QCOMPARE(paid.at(9), QString());
        table->setCurrentCell(2, 0);
        // Table index 2 is the statement's row 4. The label uses the statement's numbers, so it
        // can be matched with the table and the file.
        QCOMPARE(Named<QLabel>(preview, "lblDetail")->text(), QStringLiteral("Row 4: paired with row 3"));
        Named<QCheckBox>(preview, "chkHideIgnored")->setChecked(true);
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            if (!table->isRowHidden(r))
                shown << table->item(r, 1)->text();
        // Rows 1, 5, 6 and 11 are the ignored ones and disappear. The others stay, also those that
        // cannot be imported, because the user should see them.
        QCOMPARE(shown.join(QLatin1Char(' ')), QStringLiteral("3 4 7 8 9 10"));
        // Hiding changes nothing to add.
        QCOMPARE(preview.Chosen().ToAdd.size(), 3u);
    }

    // The preview's rows checked at first are the import command's rows to
    // add, for every statement of brokers' patterns: one path.
    void thePreviewAddsWhatTheImportCommandAdds()
    {
        const QDir folder(QStringLiteral(SHARETIDE_BROKER_FIXTURES));
        // Counts the files actually compared, so that an empty folder, or one where everything is
        // skipped, cannot pass.
        int compared = 0;
        for (const QString& name : folder.entryList({QStringLiteral("*.ofx"), QStringLiteral("*.qif"),
                                                     QStringLiteral("*.csv")},
                                                    QDir::Files)) {
            if (name.startsWith(QStringLiteral("cut_short")))
                continue;  // refused, as the command refuses it
            TFund fund;
            TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
            QVERIFY2(preview.Load(folder.filePath(name), fund), qPrintable(name));
            auto* security = Named<QComboBox>(preview, "cboSecurity");
            auto* account = Named<QComboBox>(preview, "cboAccount");
            std::string bytes;
            // The second half of the comparison calls the reader and the planner directly, without
            // the dialog, on the same file.
            QVERIFY(import::ReadStatementFile(folder.filePath(name).toStdString(), bytes).Ok());
            const import::TReadResult read = import::ReadStatement(bytes, name.toStdString(), {});
            if (!read.Ok())
                continue;  // a mapped layout: the mapping's test reads it
            import::TImportOptions options;
            // The preview is never shown here, so isVisible() would be false for all its widgets.
            // isVisibleTo() tells whether the choice would show if the preview did.
            if (security->isVisibleTo(&preview) && security->currentIndex() < 0) {
                security->setCurrentIndex(0);
                // The statement's first security is chosen on both sides, by index in the preview
                // and by symbol in the options. Without this the preview would have nothing to
                // add.
                options.Symbol = import::SecuritySymbol(read.Statement->Securities.front());
            }
            // The same for several accounts: the preview's first one is chosen and its text handed
            // to the planner.
            if (account->isVisibleTo(&preview) && account->currentIndex() < 0) {
                account->setCurrentIndex(0);
                options.Account = account->currentText().toStdString();
            }
            const import::TPlanResult planned = import::PlanImport(*read.Statement, fund, options);
            QVERIFY2(planned.Ok(), qPrintable(name));
            const std::vector<TTransaction> previewed = preview.Chosen().ToAdd;
            QVERIFY2(previewed.size() == planned.Plan->ToAdd.size(), qPrintable(name));
            // The records are compared in order, so a plan with the same rows arranged otherwise
            // fails too. The sizes are checked first, which keeps the index in range.
            for (std::size_t i = 0; i < previewed.size(); ++i)
                QVERIFY2(previewed[i] == planned.Plan->ToAdd[i], qPrintable(name));
            ++compared;
        }
        // A floor instead of an exact number lets fixtures be added without touching the test.
        QVERIFY(compared >= 8);
    }

    // Two accounts: each row shows its own; the fund's Account # chooses
    // one, the other's rows ignored.
    void severalAccountsShowEachRowsAndTheFundsAccountChooses()
    {
        TFund fund;
        // The fund's account number matches the second account in the statement, so the choice
        // cannot be right merely because the first entry is the default.
        fund.Info.AccountNumber.SetText("222000222");
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(QStringLiteral(SHARETIDE_BROKER_FIXTURES "/two_accounts.ofx"), fund));
        preview.show();
        auto* account = Named<QComboBox>(preview, "cboAccount");
        QVERIFY(account->isVisible());
        QCOMPARE(account->currentText(), QStringLiteral("222000222"));
        QTableWidget* table = RowsOf(preview);
        // Column 9 holds the account. With two accounts it must be visible, or the rows could not
        // be told apart.
        QVERIFY(!table->isColumnHidden(9));
        QCOMPARE(table->item(0, 9)->text(), QStringLiteral("111000111"));
        QCOMPARE(Marks(preview), (QStringList{QStringLiteral("ignored"), QStringLiteral("ignored"),
                                              QStringLiteral("add +"), QStringLiteral("add +")}));
        // Choosing the other account turns the marks round: its two rows are now to be added and
        // the first choice's rows are ignored.
        account->setCurrentIndex(0);
        QCOMPARE(Marks(preview), (QStringList{QStringLiteral("add +"), QStringLiteral("add +"),
                                              QStringLiteral("ignored"), QStringLiteral("ignored")}));
    }

    // A file split by semicolons is mapped like any other: its columns are
    // the header's between semicolons, its decimal comma preset from its sums.
    void aSemicolonFileIsMappedWithItsOwnSeparatorAndMark()
    {
        TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(QStringLiteral(SHARETIDE_BROKER_FIXTURES "/semicolon.csv"), fund));
        preview.show();
        QVERIFY(Named<QGroupBox>(preview, "grpMapping")->isVisible());
        auto* date = Named<QComboBox>(preview, "cboColumn0");
        // Had the heading been split at another character, the list would not hold six columns.
        QCOMPARE(date->count(), 7);  // "(none)" and the six columns
        // setCurrentText picks the entry with that text. In a list that cannot be edited, a name
        // that is missing changes nothing.
        date->setCurrentText(QStringLiteral("Booked"));
        Named<QComboBox>(preview, "cboColumn1")->setCurrentText(QStringLiteral("Kind"));
        Named<QComboBox>(preview, "cboColumn2")->setCurrentText(QStringLiteral("Sum"));
        // Checked after the sums' column is chosen, because the preset is worked out from the
        // numbers in that column.
        QCOMPARE(Named<QComboBox>(preview, "cboDecimalMark")->currentIndex(), 1);
        Named<QComboBox>(preview, "cboColumn3")->setCurrentText(QStringLiteral("Unit price"));
        Named<QComboBox>(preview, "cboColumn5")->setCurrentText(QStringLiteral("Fund"));
        Named<QComboBox>(preview, "cboDateOrder")->setCurrentIndex(1);
        auto* buy = Named<QLineEdit>(preview, "txtWords0");
        buy->setText(QStringLiteral("Purchase"));
        // setText alone does not send editingFinished, so it is sent by hand to make the preview
        // take the new words.
        Q_EMIT buy->editingFinished();
        auto* dividend = Named<QLineEdit>(preview, "txtWords2");
        dividend->setText(QStringLiteral("Payout"));
        Q_EMIT dividend->editingFinished();
        QCOMPARE(Marks(preview), (QStringList{QStringLiteral("add +"), QStringLiteral("add +")}));
        const import::TImportPlan chosen = preview.Chosen();
        QCOMPARE(chosen.ToAdd.size(), 2u);
        // A sum read with the wrong mark would be off by a power of ten or not be a number at all;
        // 12.5 in the second record shows that the comma was taken as the decimal mark.
        QCOMPARE(chosen.ToAdd[0].DollarAmount.ToDouble(), 1000.0);
        QCOMPARE(chosen.ToAdd[1].DollarAmount.ToDouble(), 12.5);
    }

    void thePositionCheckFollowsTheCheckedRows()
    {
        TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, QString());
        QVERIFY(preview.Load(Fixture("fund-company.csv"), fund));
        preview.show();
        // Choose the fund of the holdings' first line.
        auto* security = Named<QComboBox>(preview, "cboSecurity");
        // The choice decides which holding the position is checked against, so it is set before
        // the label is read.
        security->setCurrentIndex(0);
        auto* position = Named<QLabel>(preview, "lblPosition");
        QVERIFY(position->isVisible());
        // The difference is the fund's shares less the statement's: 39.289 - 1234.567 = -1195.278.
        // It is not zero, so it is shown in colour.
        QCOMPARE(position->text(),
                 QStringLiteral("Position of HGFX: the statement's 1234.567 shares, the fund's after the import "
                                "39.289, difference <span style=\"color:#d00000\">-1195.278</span>"));
        // Without the first purchase the fund holds its 46.620 shares fewer.
        RowsOf(preview)->setCurrentCell(1, 0);
        // Unchecking the purchase updates the label at once: 39.289 - 46.620 = -7.331. The fund
        // would then have sold more shares than it bought.
        QTest::keyClick(RowsOf(preview), Qt::Key_Space);
        QVERIFY(position->text().contains(QStringLiteral("import -7.331, difference")));
        // The label carries its state in a property as well, so the warning can be tested without
        // reading its colour.
        QVERIFY(position->property("warning").toBool());
    }

    // 1600 x 1000 at twice the scale leaves 800 x 500: the preview with its
    // mapping fits it, and opens with its buttons on the screen.
    void theMappingPreviewFitsASmallScreen()
    {
        const QString profile = Path("fit.ini");
        WriteAll(profile, "[General]\n");
        TFund fund;
        TfrmImport preview(*m_prompter, TRegionalSettings{}, profile);
        QVERIFY(preview.Load(Fixture("decimal-comma.csv"), fund));
        // The layout's least size is what counts: a window cannot be made smaller than this,
        // however small the screen.
        const QSize least = preview.minimumSizeHint();
        QVERIFY2(least.width() <= 800 && least.height() <= 500,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        preview.show();
        const QRect screen = preview.screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, so the window's frame must fit as well
        // as its contents.
        QVERIFY(screen.contains(preview.frameGeometry()));
        // rect() is in the button's own coordinates. Moving it by the button's global origin makes
        // it comparable with the screen.
        QVERIFY(screen.contains(Named<QPushButton>(preview, "btnImport")->rect().translated(
            Named<QPushButton>(preview, "btnImport")->mapToGlobal(QPoint(0, 0)))));
    }

    void anUnknownLayoutIsMappedAndTheMappingRemembered()
    {
        const QString profile = Path("settings.ini");
        WriteAll(profile, "[General]\n");
        TFund fund;
        // The amounts' own numbers preset the decimal mark, whatever the
        // regional one is.
        TRegionalSettings european;
        // The regional settings use a comma for decimals and a point for thousands, the same marks
        // as the file's.
        european.DecimalSeparator = ",";
        european.ThousandSeparator = ".";
        {
            // The inner block destroys the first preview before the profile is read, so the second
            // one can get the mapping only from the file.
            TfrmImport preview(*m_prompter, european, profile);
            QVERIFY(preview.Load(Fixture("decimal-comma.csv"), fund));
            preview.show();
            QVERIFY(Named<QGroupBox>(preview, "grpMapping")->isVisible());
            // The columns are guessed from their names; the words are the user's.
            QCOMPARE(Named<QComboBox>(preview, "cboColumn0")->currentText(), QStringLiteral("Booking date"));
            // Until the mapping can read the statement, no rows are listed and the problem label
            // is shown.
            QCOMPARE(RowsOf(preview)->rowCount(), 0);
            QVERIFY(Named<QLabel>(preview, "lblProblem")->isVisible());
            QCOMPARE(Named<QLabel>(preview, "lblFormat")->text(), QStringLiteral("CSV"));
            Named<QComboBox>(preview, "cboColumn1")->setCurrentText(QStringLiteral("Kind"));
            Named<QComboBox>(preview, "cboColumn2")->setCurrentText(QStringLiteral("Value"));
            // As with the semicolon file, the mark is looked at after the amounts' column has been
            // chosen.
            QCOMPARE(Named<QComboBox>(preview, "cboDecimalMark")->currentIndex(), 1);
            Named<QComboBox>(preview, "cboColumn3")->setCurrentText(QStringLiteral("Unit price"));
            Named<QComboBox>(preview, "cboColumn4")->setCurrentText(QStringLiteral("Units"));
            Named<QComboBox>(preview, "cboColumn5")->setCurrentText(QStringLiteral("Fund"));
            Named<QComboBox>(preview, "cboDateOrder")->setCurrentIndex(1);
            auto* buy = Named<QLineEdit>(preview, "txtWords0");
            buy->setFocus();
            // A semicolon separates the words in one field, so two kinds of row in this statement
            // both count as purchases.
            QTest::keyClicks(buy, QStringLiteral("Purchase; Reinvested distribution"));
            // Enter in the words lists the rows again; it does not import.
            QTest::keyClick(buy, Qt::Key_Return);
            QVERIFY(preview.isVisible());
            QVERIFY(!Named<QLabel>(preview, "lblProblem")->isVisible());
            QCOMPARE(RowsOf(preview)->rowCount(), 5);
            // The two rows whose kind is among the words can be added. The other three are still
            // listed, so the user sees which words are not mapped yet.
            QCOMPARE(Marks(preview), (QStringList{QStringLiteral("add +"), QStringLiteral("not importable"),
                                                  QStringLiteral("add +"), QStringLiteral("not importable"),
                                                  QStringLiteral("not importable")}));
            // The click on Import is what saves the mapping, as the profile must have its section
            // afterwards.
            Named<QPushButton>(preview, "btnImport")->click();
        }
        QVERIFY(ReadAll(profile).contains("[Import Mappings]"));
        TfrmImport again(*m_prompter, european, profile);
        QVERIFY(again.Load(Fixture("decimal-comma.csv"), fund));
        // Load alone restores the mapping: this preview is never shown or touched, yet it has the
        // column, the words and all five rows.
        QCOMPARE(Named<QComboBox>(again, "cboColumn5")->currentText(), QStringLiteral("Fund"));
        QCOMPARE(Named<QLineEdit>(again, "txtWords0")->text(), QStringLiteral("Purchase; Reinvested distribution"));
        QCOMPARE(RowsOf(again)->rowCount(), 5);
    }

    // Statements others wrote, when their folder is there: each opens a
    // preview of one table row per row read, or says why it cannot.
    void othersStatementsOpenOrSayWhy()
    {
        const QDir folder(QStringLiteral(SHARETIDE_STATEMENTS));
        // The folder is optional, so its absence skips the test instead of failing it.
        if (!folder.exists())
            QSKIP("no statements folder");
        // The messages for these files are not known in advance, so this prompter records them
        // instead of comparing them with a script. The other questions are answered as if
        // cancelled.
        struct TAnswers : IPrompter {
            QStringList Messages;
            TMsgButton MessageBox(QWidget*, TMsgKind, const QString& text, int) override
            {
                Messages << text;
                return mbOK;
            }
            std::optional<QString> OpenFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
            std::optional<QString> SaveFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
            std::optional<TFontChoice> ChooseFont(QWidget*, const TFontChoice&) override { return {}; }
            bool PrinterSetup(QWidget*, IPrinter&) override { return false; }
            std::optional<QRectF> GraphPageSetup(QWidget*, const QRectF&, const QSizeF&) override { return {}; }
        };
        int opened = 0;
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (name.endsWith(QStringLiteral(".md")))
                continue;
            TAnswers answers;
            TFund fund;
            TfrmImport preview(answers, TRegionalSettings{}, QString());
            const bool ok = preview.Load(folder.filePath(name), fund);
            if (!ok) {
                // A refused statement must give exactly one message, and that must contain the
                // file's name.
                QVERIFY2(answers.Messages.size() == 1, qPrintable(name));
                QVERIFY2(answers.Messages.first().contains(name), qPrintable(answers.Messages.first()));
                continue;
            }
            // A statement that loads must do so without any message.
            QVERIFY2(answers.Messages.isEmpty(), qPrintable(name));
            // A layout that needs mapping has no rows to count yet, so it is passed over and not
            // counted as opened.
            if (Named<QGroupBox>(preview, "grpMapping")->isVisibleTo(&preview))
                continue;
            ++opened;
            // A new fund takes no security of several until the user picks one.
            auto* security = Named<QComboBox>(preview, "cboSecurity");
            // isVisibleTo is needed because the preview is not shown. Until a security is chosen,
            // Import must be disabled.
            if (security->isVisibleTo(&preview) && security->currentIndex() < 0) {
                QVERIFY2(!Named<QPushButton>(preview, "btnImport")->isEnabled(), qPrintable(name));
                security->setCurrentIndex(0);
            }
            // The label counts the rows read and the table has one row for each, so no row of a
            // statement is dropped unseen.
            QCOMPARE(QString::number(RowsOf(preview)->rowCount()), Named<QLabel>(preview, "lblRowsRead")->text());
        }
        // Guards against a run in which nearly every file is refused or passed over and the loop
        // proves little.
        QVERIFY(opened >= 15);
    }
};

// Creates the application object and runs the private slots as tests. The .moc file included below
// has to come after the class it describes.
QTEST_MAIN(TestImport)
#include "test_import.moc"
