/*
 * Drives the main window's file commands by menu action, tool button or key, then checks both the
 * fund held in the window and the bytes on disk. Questions, errors and file dialogs are answered
 * by a scripted prompter, so a test queues its answers in the order they will be asked and only
 * then triggers the command. The expected sizes follow from the fund format: 396 bytes for an
 * empty fund and 28 more for each transaction. Later tests cover failed writes, files changed by
 * other programs, and the earlier versions that saving keeps in a backup folder.
 */
#include "app/fabout.h"
#include "app/fundfilecommands.h"
#include "dialogs/fversions.h"
#include "files.h"
#include "modal.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "model/fundio.h"
#include "model/versions.h"
#include "widgets.h"

#include <QtTest>

#include <csignal>

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QToolButton>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::AnswerNextModal;
using sharetide::testing::Shown;
using sharetide::testing::LedgerRows;
using sharetide::testing::Named;
using sharetide::testing::RawFundFile;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;
using sharetide::testing::ToQByteArray;
using sharetide::testing::WriteAll;

// Qt Test runs each private slot as a test, with init before it and cleanup after it, and does so
// again for each row of a test's _data table. No test can therefore lean on what another left in
// the funds.
class TestFileCommands : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    // A path whose file init writes anew for each test. At 396 + 2 * 28 = 452 bytes it is the base
    // the size checks count from: one Change and a save make it 480.
    QString m_fundA;  // a fund of two purchases
    QString m_fundB;  // a fund of one dividend

    // A change the user could have made.
    static void Change(TfrmMain& w)
    {
        // Goes through the document's edits, so the fund becomes modified as it would by hand. The
        // date lies after both purchases of the first fund, and each call adds one record, or 28
        // bytes once saved.
        w.Document().Edits().AddTransaction(Record(ttBuy, 1996, 1, 2, 100, 10, 10));
    }

    // A window that keeps backups in `folder`, with these settings.
    std::unique_ptr<TfrmMain> StartKeepingBackups(const QString& file, const QString& folder,
                                                  const QByteArray& settings = {})
    {
        // With empty settings no file is written and ProfilePath keeps its default, which is how
        // the rows without settings get the built-in behaviour. The settings must be on disk
        // before StartMain, since the window is started with their path.
        TMainServices services;
        services.BackupFolder = QFile::encodeName(folder).toStdString();
        if (!settings.isEmpty()) {
            services.ProfilePath = Path(QStringLiteral("SHRTIDE.INI"));
            WriteAll(services.ProfilePath, settings);
        }
        return StartMain(file, services);
    }

private Q_SLOTS:
    // Calls the base fixture's init itself, because this slot takes the place of the one it
    // inherits. The funds are written after that, and cleanup undoes things in the reverse order.
    void init()
    {
        TMainWindowTest::init();
        m_fundA = WriteFund(QStringLiteral("a.trx"),
                            {Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80), Record(ttBuy, 1995, 2, 5, 500, 12.5, 40)});
        m_fundB = WriteFund(QStringLiteral("b.trx"), {Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0)});
    }

    // QDir::Files lists neither folders nor pipes, so tests that make a backup folder or a pipe
    // remove it themselves. Leftover files would upset the test that counts what is in the folder.
    void cleanup()
    {
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(f));
        TMainWindowTest::cleanup();
    }

    // No answer is queued, since an unmodified fund can be dropped without a question. The emptied
    // ledger still shows one row although the fund holds no transactions.
    void newOnAnUnchangedFundAsksNothing()
    {
        auto w = StartMain(m_fundA);
        ActionNamed(*w, "mnuFileNew")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
        QVERIFY(w->Document().Fund().FileName.empty());
        QCOMPARE(LedgerRows(*w), 1);
    }

    void newOnAChangedFund_data()
    {
        // The answers travel through the table as int and are cast back to TMsgButton where they
        // are used.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("No drops the changes") << int{mbNo} << true;
        QTest::newRow("Cancel changes nothing") << int{mbCancel} << false;
    }

    void newOnAChangedFund()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        auto w = StartMain(m_fundA);
        Change(*w);
        ExpectSavePrompt(static_cast<TMsgButton>(answer));
        Named<QToolButton>(*w, "btnNewFile")->click();
        // Cancel leaves the 2 records of the file and the 1 added, so 3. The file stays at 452
        // bytes in both rows, because neither answer saves.
        QCOMPARE(w->Document().Fund().Count(), replaced ? 0 : 3);
        QCOMPARE(w->Document().Modified(), !replaced);
        QCOMPARE(ReadAll(m_fundA).size(), 396 + 2 * 28);
    }

    // Yes has no file to write to here, so it leads on to Save As, and nullopt stands for
    // cancelling that dialog. The cancel has to stop New as well, or the single unsaved record
    // would be lost.
    void yesOnAnUnnamedFundThenCancellingSaveAsChangesNothing()
    {
        auto w = StartMain();
        Change(*w);
        ExpectSavePrompt(mbYes);
        m_prompter->ExpectSaveFile(std::nullopt);
        ActionNamed(*w, "mnuFileNew")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 1);
        QVERIFY(w->Document().Modified());
    }

    // The save comes before the Open dialog and goes to the old fund's file: the first fund grows
    // to 396 + 3 * 28 = 480 bytes, and only then does the window hold the one record of the
    // second.
    void yesSavesToTheFundsFileThenGoesOn()
    {
        auto w = StartMain(m_fundA);
        Change(*w);
        ExpectSavePrompt(mbYes);
        m_prompter->ExpectOpenFile(m_fundB);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QCOMPARE(ReadAll(m_fundA).size(), 396 + 3 * 28);
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), m_fundB);
        QCOMPARE(w->Document().Fund().Count(), 1);
    }

    // Answering No must not discard anything yet. The changed fund is given up once another file
    // has been chosen, so cancelling the dialog leaves its 3 records, its name and its modified
    // state.
    void openAnsweredNoThenCancelledKeepsTheChangedFund()
    {
        auto w = StartMain(m_fundA);
        Change(*w);
        ExpectSavePrompt(mbNo);
        m_prompter->ExpectOpenFile(std::nullopt);
        Named<QToolButton>(*w, "btnOpenFile")->click();
        QCOMPARE(w->Document().Fund().Count(), 3);
        QVERIFY(w->Document().Modified());
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), m_fundA);
    }

    void openAndSaveDialogsAskForFundFiles()
    {
        auto w = StartMain();
        m_prompter->ExpectOpenFile(std::nullopt);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        // The prompter holds the latest request, so it is read after the command and before the
        // next dialog replaces it.
        TFileDialogRequest open = m_prompter->LastFileRequest();
        QCOMPARE(open.Title, QStringLiteral("Open"));
        QCOMPARE(open.Filter, QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx"));
        // Filters count from 1, so 2 picks the fund files, the second of the two name and pattern
        // pairs.
        QCOMPARE(open.FilterIndex, 2);
        QCOMPARE(open.DefaultExt, QStringLiteral("trx"));
        QVERIFY(open.FileMustExist);
        m_prompter->ExpectSaveFile(std::nullopt);
        ActionNamed(*w, "mnuFileSaveAs")->trigger();
        TFileDialogRequest save = m_prompter->LastFileRequest();
        QCOMPARE(save.Title, QStringLiteral("Save As"));
        QCOMPARE(save.FilterIndex, 2);
        QVERIFY(save.OverwritePrompt);
    }

    // The refused file's name must not stick to the fund. If it did, the Save that follows would
    // write an empty fund over the user's notes instead of asking for a name.
    void aRefusedFileLeavesAnUnnamedFundThatSaveAsksToName()
    {
        const QString text = Path(QStringLiteral("notes.trx"));
        WriteAll(text, "just some notes\n");
        auto w = StartMain();
        m_prompter->ExpectOpenFile(text);
        m_prompter->ExpectMessage(TMsgKind::Error, QStringLiteral("This is not a Fundoscope file!"), mbAbort, mbAbort);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QVERIFY(w->Document().Fund().FileName.empty());
        const QString named = Path(QStringLiteral("named.trx"));
        m_prompter->ExpectSaveFile(named);
        Named<QToolButton>(*w, "btnSaveFile")->click();
        QCOMPARE(ReadAll(text), QByteArray("just some notes\n"));
        // 396 bytes with no records: the fund left after the refusal is empty but can be saved.
        QCOMPARE(ReadAll(named).size(), 396);
    }

    // One record too many is reported but does not empty the window: the fund stays filled to
    // kMaxCount, 16,368 of the 16,369 in the file.
    void aFundOverTheListsCapacitySaysHowFarOver()
    {
        const QString big = Path(QStringLiteral("big.trx"));
        const std::vector<TTransaction> records(TFund::kMaxCount + 1, Record(ttBuy, 1995, 1, 5, 100, 10, 10));
        WriteAll(big, ToQByteArray(RawFundFile(records)));
        auto w = StartMain();
        m_prompter->ExpectOpenFile(big);
        m_prompter->ExpectMessage(
            TMsgKind::Error,
            QStringLiteral("List index out of bounds\n"
                           "The file holds 16,369 transactions; a fund holds at most 16,368."),
            mbOK, mbOK);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QCOMPARE(w->Document().Fund().Count(), TFund::kMaxCount);
    }

    // Save As leaves the fund's own name as it was. After one more change the plain Save brings
    // the first file to 480 bytes, while the copy stays at 452.
    void saveAsWritesACopyAndSaveGoesOnToTheFirstFile()
    {
        auto w = StartMain(m_fundA);
        const QString copy = Path(QStringLiteral("copy.trx"));
        m_prompter->ExpectSaveFile(copy);
        ActionNamed(*w, "mnuFileSaveAs")->trigger();
        QCOMPARE(ReadAll(copy), ReadAll(m_fundA));
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), m_fundA);
        Change(*w);
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());
        QCOMPARE(ReadAll(m_fundA).size(), 396 + 3 * 28);
        QCOMPARE(ReadAll(copy).size(), 396 + 2 * 28);
    }

    // Unlike New, Open and Exit, Close saves a named fund straight away, so no question is queued.
    // Afterwards the window holds an empty fund without a name.
    void closeWritesANamedFundWithoutAsking()
    {
        auto w = StartMain(m_fundA);
        Change(*w);
        ActionNamed(*w, "mnuFileClose")->trigger();
        QCOMPARE(ReadAll(m_fundA).size(), 396 + 3 * 28);
        QCOMPARE(w->Document().Fund().Count(), 0);
        QVERIFY(w->Document().Fund().FileName.empty());
    }

    void closeOnAnUnnamedFundIsNew()
    {
        auto w = StartMain();
        Change(*w);
        ExpectSavePrompt(mbNo);
        ActionNamed(*w, "mnuFileClose")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 0);
    }

    void exitAnsweredNoClosesAndLeavesTheFileAlone()
    {
        const QByteArray before = ReadAll(m_fundA);
        auto w = StartMain(m_fundA);
        // The window is shown first, since isVisible would be false from the start otherwise and
        // the check after Exit would prove nothing.
        w->show();
        Change(*w);
        ExpectSavePrompt(mbNo);
        ActionNamed(*w, "mnuFileExit")->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(ReadAll(m_fundA), before);
    }

    void exitAnsweredCancelStaysOpen()
    {
        auto w = StartMain(m_fundA);
        w->show();
        Change(*w);
        ExpectSavePrompt(mbCancel);
        // Closes the window itself rather than through the menu, so that the question is shown to
        // come up on that way too and Cancel to keep the window open.
        w->close();
        QVERIFY(w->isVisible());
        QVERIFY(w->Document().Modified());
    }

    // A failed save has to count as a refusal to go on, or the only copy of the changes would be
    // lost.
    void aFailedSaveStopsNewOpenAndClosing()
    {
        // The fund's folder is gone, so the save cannot even create its file.
        QTemporaryDir gone;
        const QString lost = gone.filePath(QStringLiteral("lost.trx"));
        WriteAll(lost, ReadAll(m_fundA));
        auto w = StartMain(lost);
        w->show();
        // Removed after the window has read the fund, so that the read works and only the later
        // save fails.
        gone.remove();
        Change(*w);
        const QString cannot = QStringLiteral("Cannot create file %1: No such file or directory").arg(lost);
        // Each command meets the question, answered Yes, and then the error. No file name is
        // queued for Open, because its dialog must not come up after the failure.
        for (QAction* command : {ActionNamed(*w, "mnuFileNew"), ActionNamed(*w, "mnuFileOpen"), ActionNamed(*w, "mnuFileExit")}) {
            ExpectSavePrompt(mbYes);
            m_prompter->ExpectMessage(TMsgKind::Error, cannot, mbOK, mbOK);
            command->trigger();
            QCOMPARE(w->Document().Fund().Count(), 3);
            QVERIFY(w->Document().Modified());
            QVERIFY(w->isVisible());
        }
        // Close keeps the fund loaded when its save fails.
        m_prompter->ExpectMessage(TMsgKind::Error, cannot, mbOK, mbOK);
        // Just the error is queued here, as Close saves a named fund without asking first.
        ActionNamed(*w, "mnuFileClose")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 3);
    }

    void aWriteThatFailsPartWayKeepsThePreviousFile()
    {
        const QByteArray before = ReadAll(m_fundA);
        auto w = StartMain(m_fundA);
        // 202 records take 396 + 202 * 28 = 6052 bytes, well past the limit of 1000, so the write
        // starts and then breaks off.
        for (int i = 0; i < 200; ++i)
            w->Document().Edits().AddTransaction(Record(ttBuy, 1997, 1, 1, 100, 10, 10));
        // The disk takes 1000 bytes of any file, then refuses more (the
        // program ignores the signal that would end it, as start-up does).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        // Lowers the soft limit alone. The hard limit stays, so the earlier value can be set again
        // without special rights.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        m_prompter->ExpectMessageStartingWith(TMsgKind::Error, QStringLiteral("Cannot write file ") + m_fundA, mbOK, mbOK);
        ActionNamed(*w, "mnuFileSave")->trigger();
        // Put back before the checks, because a failing check returns from the test at once and
        // would leave the limit on for the tests after it.
        setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY(w->Document().Modified());
        QCOMPARE(ReadAll(m_fundA), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
    }

    // Opening a pipe for reading normally waits until something writes to it, which would hang the
    // window. It must be refused both when named at start-up and when chosen in the dialog.
    void aPipeIsAnErrorNotAFreeze()
    {
        const QString pipe = Path(QStringLiteral("pipe.trx"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString message = QStringLiteral("Cannot open file %1: not a regular file").arg(pipe);
        // Queued before StartMain, since the error comes up while the window is starting.
        m_prompter->ExpectMessage(TMsgKind::Error, message, mbOK, mbOK);
        auto w = StartMain(pipe);
        QCOMPARE(w->Document().Fund().Count(), 0);
        m_prompter->ExpectOpenFile(pipe);
        m_prompter->ExpectMessage(TMsgKind::Error, message, mbOK, mbOK);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QVERIFY(w->Document().Fund().FileName.empty());
        QFile::remove(pipe);
    }

    void aNameThatIsNotTextOpensAndSavesUnderItsBytes()
    {
        // The bytes ff and fe cannot occur in UTF-8, so this name would not survive a trip through
        // QString. It is passed on as std::string from the command line to the save.
        const QByteArray name = QFile::encodeName(m_dir.path()) + "/bad\xff\xfename.trx";
        QVERIFY(WriteAll(name.toStdString(), ReadAll(m_fundA)));
        TMainServices services;
        services.CommandLineFile = name.toStdString();
        const auto w = StartMain(services);
        QCOMPARE(w->Document().Fund().Count(), 2);
        QCOMPARE(w->Document().Fund().FileName, name.toStdString());
        Change(*w);
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());
        struct stat info {};
        // The file is looked up by its raw bytes for the same reason, and 480 bytes show that the
        // save reached it and not a file with an altered name.
        QCOMPARE(stat(name.constData(), &info), 0);
        QCOMPARE(static_cast<qint64>(info.st_size), qint64{396 + 3 * 28});
        ::unlink(name.constData());
    }

    void aFundChangedOnDiskAsksBeforeItIsReplaced_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("answer");  // mbNone: no question is asked
        QTest::addColumn<bool>("written");
        QTest::newRow("replaced, No keeps the other fund") << QStringLiteral("replace") << int{mbNo} << false;
        QTest::newRow("replaced, Yes writes the fund") << QStringLiteral("replace") << int{mbYes} << true;
        QTest::newRow("written in place, No keeps it") << QStringLiteral("rewrite") << int{mbNo} << false;
        // With the file gone there is nothing of another program's to overwrite, so the save
        // writes it without asking.
        QTest::newRow("deleted: written again") << QStringLiteral("delete") << int{mbNone} << true;
        QTest::newRow("left alone: no question") << QStringLiteral("none") << int{mbNone} << true;
    }

    void aFundChangedOnDiskAsksBeforeItIsReplaced()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, answer);
        QFETCH(bool, written);
        auto w = StartMain(m_fundA);
        Change(*w);
        // Read before the file is touched, because the "replace" case moves the second fund away
        // from its own path.
        const QByteArray other = ReadAll(m_fundB);
        if (meanwhile == QLatin1String("replace")) {
            // A rename puts a different file at the path, while the "rewrite" case keeps the same
            // file and changes its contents. Both have to be noticed.
            QVERIFY(::rename(QFile::encodeName(m_fundB).constData(), QFile::encodeName(m_fundA).constData()) == 0);
        } else if (meanwhile == QLatin1String("rewrite")) {
            QVERIFY(WriteAll(m_fundA, other));
        } else if (meanwhile == QLatin1String("delete")) {
            QVERIFY(QFile::remove(m_fundA));
        }
        if (answer != mbNone) {
            m_prompter->ExpectMessage(TMsgKind::Confirmation,
                                     QStringLiteral("The fund file %1 was changed by another program since it was "
                                                    "opened. Replace it?")
                                         .arg(m_fundA),
                                     mbYes | mbNo | mbDefaultLast, static_cast<TMsgButton>(answer));
        }
        ActionNamed(*w, "mnuFileSave")->trigger();
        QCOMPARE(w->Document().Modified(), !written);
        if (written) {
            QCOMPARE(ReadAll(m_fundA).size(), 396 + 3 * 28);
            // Once written, the file is the fund's own again: no question.
            Change(*w);
            ActionNamed(*w, "mnuFileSave")->trigger();
            // The second save takes the file from 480 to 508 bytes with no question queued, so the
            // first one must have renewed what the document remembers of the file.
            QCOMPARE(ReadAll(m_fundA).size(), 396 + 4 * 28);
        } else {
            QCOMPARE(ReadAll(m_fundA), other);
            // Save As stays the way out.
            const QString copy = Path(QStringLiteral("copy.trx"));
            m_prompter->ExpectSaveFile(copy);
            ActionNamed(*w, "mnuFileSaveAs")->trigger();
            QCOMPARE(ReadAll(copy).size(), 396 + 3 * 28);
        }
    }

    // A fund opened through a link whose file is then deleted is saved
    // behind the link again, and the link stays one.
    void aLinkWhoseFileWasDeletedStaysALink()
    {
        const QString target = Path(QStringLiteral("target.trx"));
        const QString link = Path(QStringLiteral("link.trx"));
        QVERIFY(QFile::copy(m_fundA, target));
        // The link holds a relative name, which is resolved from the link's own folder.
        QVERIFY(::symlink("target.trx", QFile::encodeName(link).constData()) == 0);
        auto w = StartMain(link);
        Change(*w);
        QVERIFY(QFile::remove(target));
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());
        // Saving to the link's path by replacement would turn it into an ordinary file. The save
        // has to follow it to the target, which is made again with 3 records.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(target).size(), 396 + 3 * 28);
    }

    void aFundNobodyMayWriteIsRefusedAndStaysModified()
    {
        QVERIFY(QFile::setPermissions(m_fundA, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = ReadAll(m_fundA);
        // The window is shown active because the save comes from the keyboard, and shortcuts need
        // an active window.
        auto w = StartMain(m_fundA, {}, TShow::Active);
        Change(*w);
        m_prompter->ExpectMessage(TMsgKind::Error, QStringLiteral("Cannot create file %1: Permission denied").arg(m_fundA),
                                 mbOK, mbOK);
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(w->Document().Modified());
        QCOMPARE(ReadAll(m_fundA), before);
        QFile::setPermissions(m_fundA, QFile::ReadOwner | QFile::WriteOwner);
    }

    void savesKeepEarlierVersionsAsTheSettingsSay_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("kept");
        QTest::newRow("no settings: each save keeps one") << QByteArray() << 3 << 3;
        // Eleven saves keep eleven earlier versions, of which the ten newest stay.
        QTest::newRow("no settings: ten are kept") << QByteArray() << 11 << 10;
        QTest::newRow("a count") << QByteArray("[Backups]\nCount=2\n") << 3 << 2;
        QTest::newRow("a count below none keeps none") << QByteArray("[Backups]\nCount=-4\n") << 3 << 0;
        QTest::newRow("a count that is no number is the ten") << QByteArray("[Backups]\nCount=many\n") << 11 << 10;
        // The section in front shows that Enabled is looked up under Backups and not merely in the
        // first section.
        QTest::newRow("turned off") << QByteArray("[Other]\nx=1\n[Backups]\nEnabled=0\n") << 3 << 0;
        QTest::newRow("on for any number but 0") << QByteArray("[Backups]\nEnabled=2\nCount=1\n") << 3 << 1;
    }

    void savesKeepEarlierVersionsAsTheSettingsSay()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, saves);
        QFETCH(int, kept);
        const QString folder = Path(QStringLiteral("backups"));
        QDir(folder).removeRecursively();
        auto w = StartKeepingBackups(m_fundA, folder, settings);
        const QByteArray first = ReadAll(m_fundA);
        for (int save = 0; save < saves; ++save) {
            // A change before each save gives each one something to write. The first version kept
            // is thus the file as opened, with 2 records, the next one has 3, and so on.
            Change(*w);
            ActionNamed(*w, "mnuFileSave")->trigger();
            QVERIFY(!w->Document().Modified());
        }
        const std::vector<TVersion> versions = ListVersions(folder.toStdString(), m_fundA.toStdString());
        QCOMPARE(static_cast<int>(versions.size()), kept);
        for (const TVersion& version : versions) {
            const QString name = QString::fromStdString(NameOf(version.Path));
            // A name looks like a.1995-03-01_10-20-30Z.trx, with an optional -2 or the like after
            // the Z. The number keeps names apart when saves fall within one second, as they
            // easily do in this loop.
            QVERIFY2(QRegularExpression(QStringLiteral("^a\\.\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\dZ(-\\d+)?\\.trx$"))
                         .match(name)
                         .hasMatch(),
                     qPrintable(name));
        }
        // True for the row of three saves without settings, where nothing has been dropped yet. In
        // the rows that drop versions the oldest one left is no longer the file as opened.
        if (kept == 3) {
            // The oldest version holds the file as it was opened, and the
            // Open dialog offers the folder.
            QCOMPARE(ReadAll(QString::fromStdString(versions.back().Path)), first);
            m_prompter->ExpectOpenFile(std::nullopt);
            ActionNamed(*w, "mnuFileOpen")->trigger();
            const TFileDialogRequest open = m_prompter->LastFileRequest();
            QCOMPARE(open.Places.size(), 2);
            QCOMPARE(open.Places.front().Name, QStringLiteral("Backups"));
            QCOMPARE(open.Places.front().Folder, folder);
            QCOMPARE(open.Places.back().Name, QStringLiteral("Versions of a.trx"));
            QCOMPARE(open.Places.back().Folder, QFileInfo(QString::fromStdString(versions.back().Path)).path());
        }
        // The settings file is only read.
        if (!settings.isEmpty())
            QCOMPARE(ReadAll(Path(QStringLiteral("SHRTIDE.INI"))).left(settings.size()), settings);
        QDir(folder).removeRecursively();
    }

    void backupsGoToTheDataFolderTheDesktopNames()
    {
        // A null result means the variable was not set, which differs from set but empty, so the
        // restoring below can tell whether to unset it or give it its value back.
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        const QString name = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
        QCoreApplication::setApplicationName(QStringLiteral("Sharetide"));
        const std::string folder = DefaultBackupFolder();
        // The name and the variable are put back before the comparison, as a failing check would
        // return and leave them changed for later tests.
        QCoreApplication::setApplicationName(name);
        if (previous.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previous);
        QCOMPARE(QString::fromStdString(folder), Path(QStringLiteral("data/Sharetide/backups")));
    }

    // File > Earlier Versions puts a kept version into the window as one
    // step to undo; the file stays as saved until the next Save.
    void earlierVersionsRestoreAsOneStepToUndo()
    {
        const QString folder = Path(QStringLiteral("backups"));
        QDir(folder).removeRecursively();
        auto w = StartKeepingBackups(m_fundA, folder);
        const QByteArray opened = ReadAll(m_fundA);
        // Each save keeps the file it replaces: first the one with 2 records, then the one with 3.
        // The fund itself ends with 4.
        for (int save = 0; save < 2; ++save) {
            Change(*w);
            ActionNamed(*w, "mnuFileSave")->trigger();
        }
        const QByteArray saved = ReadAll(m_fundA);
        QCOMPARE(w->Document().Fund().Count(), 4);

        QStringList counts;
        bool restoreIsDefault = false;
        QString title;
        // Set up before the command, since the dialog is modal and trigger does not return until
        // it is closed. The results are copied into locals because the dialog may be gone by the
        // time they are checked.
        auto answered = AnswerNextModal<TfrmVersions>([&](TfrmVersions* dialog) {
            title = dialog->windowTitle();
            auto* list = Named<QTreeWidget>(*dialog, "lstVersions");
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                counts << list->topLevelItem(row)->text(1);
            restoreIsDefault = Named<QPushButton>(*dialog, "btnRestore")->isDefault();
            // From the keyboard: the oldest, then Enter.
            QTest::keyClick(list, Qt::Key_End);
            QTest::keyClick(list, Qt::Key_Return);
        });
        ActionNamed(*w, "mnuFileVersions")->trigger();
        QVERIFY2(answered->Ok(), answered->Failure());
        QCOMPARE(title, QStringLiteral("Earlier Versions"));
        QVERIFY(restoreIsDefault);
        // The newest version comes first, so End in the list reaches the one with 2 records, the
        // file as opened.
        QCOMPARE(counts, (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        QCOMPARE(sharetide::testing::FileOf(w->Document().Fund()), opened);
        QVERIFY(w->Document().Modified());
        QCOMPARE(ActionNamed(*w, "mnuEditUndo")->text(), QStringLiteral("&Undo Restore Version"));
        QCOMPARE(ReadAll(m_fundA), saved);
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 4);
        // The undo returns to the state last saved, so there is nothing to save again although the
        // fund was changed twice in between.
        QVERIFY(!w->Document().Modified());
    }

    // A version that cannot be kept costs the save nothing, and the status
    // line says so.
    void aVersionThatCannotBeKeptIsNotedAndTheSaveGoesOn()
    {
        // A folder cannot be made beneath an ordinary file, so creating the backup folder fails
        // whatever rights the user has.
        const QString blocked = Path(QStringLiteral("blocked"));
        QVERIFY(WriteAll(blocked, "a file where the folder should be"));
        auto w = StartKeepingBackups(m_fundA, blocked + QStringLiteral("/backups"));
        Change(*w);
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());
        QCOMPARE(ReadAll(m_fundA), sharetide::testing::FileOf(w->Document().Fund()));
        const QString status = Shown(*w, "StatusLine");
        QVERIFY2(status.startsWith(QStringLiteral("No earlier version of a.trx was kept: Cannot create folder ")),
                 qPrintable(status));
    }

    // A file of the backups folder opens as a copy: Save asks where to
    // write it, and the kept version stays as it was.
    void aKeptVersionOpensAsAnUnnamedCopy()
    {
        const QString folder = Path(QStringLiteral("backups"));
        QDir(folder).removeRecursively();
        auto w = StartKeepingBackups(m_fundA, folder);
        Change(*w);
        ActionNamed(*w, "mnuFileSave")->trigger();
        const std::vector<TVersion> versions = ListVersions(folder.toStdString(), m_fundA.toStdString());
        QCOMPARE(versions.size(), std::size_t{1});
        const QString version = QString::fromStdString(versions[0].Path);
        const QByteArray kept = ReadAll(version);

        m_prompter->ExpectOpenFile(version);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QVERIFY(w->Document().Fund().FileName.empty());
        // The version holds the file from before the save, with 2 records, while the window held 3
        // until now.
        QCOMPARE(w->Document().Fund().Count(), 2);
        QVERIFY2(Shown(*w, "StatusLine").startsWith(QStringLiteral("An earlier version of a.trx, written ")),
                 qPrintable(Shown(*w, "StatusLine")));
        QVERIFY(Shown(*w, "StatusLine").endsWith(QStringLiteral(": Save asks where to keep it")));
        QVERIFY2(Shown(*w, "StatusFundName").startsWith(QStringLiteral("Version of a.trx, ")),
                 qPrintable(Shown(*w, "StatusFundName")));
        Change(*w);
        const QString copy = Path(QStringLiteral("restored.trx"));
        // The copy has no name, so plain Save asks for one as Save As would. That keeps it from
        // writing over the version it came from.
        m_prompter->ExpectSaveFile(copy);
        ActionNamed(*w, "mnuFileSave")->trigger();
        QCOMPARE(ReadAll(version), kept);
        QCOMPARE(ReadAll(copy), sharetide::testing::FileOf(w->Document().Fund()));
    }

    // A fund with a second link is written in place. When that fails on a
    // full disk, the file it touched was this window's own doing: the next
    // Save asks nothing about another program.
    void aFailedSaveInPlaceIsTheWindowsOwn()
    {
        const QString disk = Path(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(disk));
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small file system needs the superuser");
        // The destructor unmounts on each way out, including a failed check. It is declared before
        // the window, so the window is destroyed first, and MNT_DETACH lets the unmount succeed
        // even if something still holds a file open.
        const struct TUnmount {
            QByteArray Folder;
            ~TUnmount() { ::umount2(Folder.constData(), MNT_DETACH); }
        } unmount{QFile::encodeName(disk)};
        const QString path = WriteFund(QStringLiteral("disk/fund.trx"), {Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
        const QByteArray other = QFile::encodeName(disk + QStringLiteral("/other.trx"));
        // The second hard link is what calls for writing in place: a new file renamed over the
        // path would leave other.trx pointing at the old contents.
        QCOMPARE(::link(QFile::encodeName(path).constData(), other.constData()), 0);
        const QByteArray before = ReadAll(path);
        auto w = StartMain(path);
        // 396 + 28 * 150 bytes: two pages, where the file has one.
        std::vector<TTransaction> added;
        // Adds 149 records to the 1 already there, so the file needs 4596 bytes and passes the
        // 4096 of one page. The day, 1 + record % 28, runs from 1 to 28 and is valid in January.
        for (int record = 1; record < 150; ++record)
            added.push_back(Record(ttBuy, 1996, 1, 1 + record % 28, 100, 10, 10));
        w->Document().Edits().AddAll(added, QStringLiteral("Import"));
        // Room for the copy of the fund, none to grow it.
        const QString filler = disk + QStringLiteral("/filler");
        {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray page(4096, 'x');
            // The flush matters: QFile buffers what it is given, so a full disk might otherwise go
            // unnoticed until later.
            while (fill.write(page) == page.size() && fill.flush()) {
            }
            fill.close();
            // Gives one page back, and max keeps the new size from going below 0 if nothing was
            // written.
            QVERIFY(fill.resize(std::max<qint64>(0, fill.size() - 4096)));
        }
        m_prompter->ExpectMessage(TMsgKind::Error,
                                  QStringLiteral("Cannot write file %1: No space left on device").arg(path), mbOK, mbOK);
        ActionNamed(*w, "mnuFileSave")->trigger();
        // The write broke off part way, yet the file reads as before, so its old contents were put
        // back.
        QCOMPARE(ReadAll(path), before);
        QVERIFY(w->Document().Modified());
        QVERIFY(QFile::remove(filler));
        // With room again the save goes through. No confirmation is queued, so a question about
        // another program would fail the test.
        ActionNamed(*w, "mnuFileSave")->trigger();
        QVERIFY(!w->Document().Modified());
        QCOMPARE(ReadAll(path), sharetide::testing::FileOf(w->Document().Fund()));
    }

    void longPathsAreUsedWhole()
    {
        // The folder's 95 characters and the 20 of the slash and file name make 115, before the
        // test folder's own path is added. Saving and reopening must both keep all of it.
        const QString folder = Path(QString(95, QLatin1Char('x')));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/long-named-fund.trx");
        auto w = StartMain(m_fundB);
        m_prompter->ExpectSaveFile(path);
        ActionNamed(*w, "mnuFileSaveAs")->trigger();
        QCOMPARE(ReadAll(path), ReadAll(m_fundB));
        m_prompter->ExpectOpenFile(path);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), path);
        QDir(folder).removeRecursively();
    }
};

// Starts a full widget application, which the windows and dialogs need.
QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
