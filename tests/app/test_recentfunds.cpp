// The File menu's recent funds across runs, a fund dropped on the window,
// and the fund's name in the status line.
#include "app/recentfunds.h"
#include "calculators/portfoliotext.h"
#include "dialogs/fportfolio.h"
#include "files.h"
#include "mainwindowtest.h"
#include "model/daynumber.h"
#include "model/fund.h"
#include "records.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTableWidget>
#include <QUrl>

#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::FileOf;
using sharetide::testing::MenuNamed;
using sharetide::testing::Named;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;
using sharetide::testing::WriteAll;

namespace {

// The recent entries the File menu shows, in order.
QStringList RecentShown(TfrmMain& w)
{
    // The menu's own action order gives the order of the result. Hidden entries are skipped, so
    // the list's length is the number of recent funds on offer, and the menu need not be open for
    // this to work.
    QStringList shown;
    for (QAction* item : MenuNamed(w, "mnuFile")->actions())
        if (item->objectName().startsWith(QLatin1String("mnuFileRecent")) && item->isVisible())
            shown << item->text();
    return shown;
}

} // namespace

// Each test plays out one or more runs of the program: a second Start() within a test reads the
// settings the first window left in m_ini. Answers to dialogs are queued before the action that
// raises them.
class TestRecentFunds : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    // Shared by the starts within one test, which is how the recent list passes from one window to
    // the next.
    QString m_ini;

    // The caller owns the window, so a test ends a run by letting the pointer go out of scope. An
    // empty commandLine starts without naming a fund. The window is shown because isVisible() on a
    // label is false while its window is hidden.
    std::unique_ptr<TfrmMain> Start(const std::string& commandLine = {})
    {
        TMainServices services;
        services.ProfilePath = m_ini;
        services.Screen = QRect(0, 0, 1024, 768);
        services.CommandLineFile = commandLine;
        auto w = StartMain(services);
        w->show();
        return w;
    }

    // Writes a fund with a single purchase on 01/05/95. Tests rely on both facts: Count() is 1
    // after loading, and that day's price is the only one.
    QString Fund(const char* name)
    {
        return WriteFund(QString::fromUtf8(name), {Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)});
    }

    // Command line paths are file name bytes rather than text, so a QString path is encoded the
    // way Qt encodes names for the file system.
    static std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // The file name is queued first because trigger() runs the action at once, and the open dialog
    // asks for its answer within that call.
    void Open(TfrmMain& w, const QString& path)
    {
        m_prompter->ExpectOpenFile(path);
        ActionNamed(w, "mnuFileOpen")->trigger();
    }

private Q_SLOTS:
    // QtTest calls this slot before each test function. It takes the place of the base class's
    // init(), which therefore has to be called by hand.
    void init()
    {
        TMainWindowTest::init();
        m_ini = m_dir.filePath(QStringLiteral("SHRTIDE.INI"));
        // Funds remembered by an earlier test would otherwise appear in this one's menu. A file
        // that isn't there is fine, as the result is ignored.
        QFile::remove(m_ini);
    }

    void theLatestOpenedOrSavedComeBackAfterARestart()
    {
        const QString a = Fund("a.trx"), b = Fund("b.trx"), c = Fund("c.trx"), d = Fund("d.trx"), e = Fund("e.trx");
        const QString copy = m_dir.filePath(QStringLiteral("copy.trx"));
        {
            // A fund named on the command line counts as opened, so it is the first entry before
            // anything is chosen from the menu.
            auto w = Start(Bytes(a));
            QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + a});
            for (const QString& path : {b, c, d, e})
                Open(*w, path);
            // The list goes from e, d, c, b to c, e, d, b. Saving as copy.trx then puts the copy
            // on top and pushes b out, which leaves copy, c, e, d.
            Open(*w, c);  // again: it moves to the top, once
            m_prompter->ExpectSaveFile(copy);
            ActionNamed(*w, "mnuFileSaveAs")->trigger();
            QVERIFY(w->close());
        }
        // As many as the list holds (four), newest first.
        const QStringList newestFirst = {copy, c, e, d, b, a};
        QStringList latest;
        // The expected captions follow kMax, so i = 0 gives "&1 " and the copy's path. newestFirst
        // has six paths, so kMax may not go above six here.
        for (int i = 0; i < TRecentFunds::kMax; ++i)
            latest << QStringLiteral("&%1 ").arg(i + 1) + newestFirst.at(i);
        auto w = Start();
        QCOMPARE(RecentShown(*w), latest);
        // The list sits before Exit, set off by a line.
        const QList<QAction*> items = MenuNamed(*w, "mnuFile")->actions();
        QCOMPARE(items.at(items.size() - 2)->objectName(), QStringLiteral("N13"));
        QCOMPARE(items.last()->objectName(), QStringLiteral("mnuFileExit"));

        // Entry names count from 1, so this is c, second after the copy. Opening it from the menu
        // moves it to the top just as the open dialog does.
        ActionNamed(*w, "mnuFileRecent2")->trigger();
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), c);
        QCOMPARE(RecentShown(*w).first(), QStringLiteral("&1 ") + c);
    }

    // "sharetide fund.trx" in the fund's folder: the list keeps where the
    // fund is, and the next start, from another folder, still offers it.
    void aFundNamedByARelativePathIsKeptByItsAbsolutePath()
    {
        const QString a = Fund("a.trx");
        QDir(m_dir.path()).mkdir(QStringLiteral("sub"));
        const QString before = QDir::currentPath();
        // The first two forms come out as the plain absolute path, but "sub/.." stays in the
        // third. Folding ".." away by text alone could name another file if sub were a link.
        for (const char* given : {"a.trx", "./a.trx", "sub/../a.trx"}) {
            // A relative name is resolved against the current folder, so this has to be set before
            // the window starts.
            QVERIFY(QDir::setCurrent(m_dir.path()));
            const QString expected = QString::fromLatin1(given) == QLatin1String("sub/../a.trx")
                                         ? m_dir.filePath(QStringLiteral("sub/../a.trx"))
                                         : a;
            {
                auto w = Start(given);
                QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + expected});
                QVERIFY(w->close());
            }
            // From the root folder a stored relative name would no longer lead to the fund, so the
            // entry below works only if the absolute path was kept.
            QVERIFY(QDir::setCurrent(QDir::rootPath()));
            auto w = Start();
            QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + expected});
            ActionNamed(*w, "mnuFileRecent1")->trigger();
            // One transaction shows that the file was really read, not just that its name was
            // listed.
            QCOMPARE(w->Document().Fund().Count(), 1);
            QVERIFY(w->close());
            // Each round needs an empty list: the entry from "./a.trx" would otherwise still be
            // there beside the differently spelled "sub/../a.trx".
            QFile::remove(m_ini);
        }
        // The current folder belongs to the whole process, so later tests would inherit the
        // change.
        QVERIFY(QDir::setCurrent(before));
    }

    void anAmpersandInANameIsShownAsItself()
    {
        const QString b = Fund("b & c.trx");
        auto w = Start(Bytes(b));
        // A single & in menu text marks the shortcut letter and is not drawn, while && draws one.
        // "b & c.trx" is thus expected as "b && c.trx", after the real shortcut mark in "&1 ".
        QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + QString(b).replace(QLatin1Char('&'), QStringLiteral("&&"))});
    }

    void aDamagedSectionKeepsWhatItCanAndEveryOtherLine()
    {
        const QString a = Fund("a.trx"), b = Fund("b.trx");
        const QByteArray others = "; by hand\r\n[Other]\r\nTheme=dark\r\n\r\n";
        // Of these lines only Fund2 yields an entry: Fund1 is not absolute, Fund3 repeats Fund2,
        // Fund4 has a broken escape and a stray byte, and Fund9 is numbered past the four the list
        // holds.
        WriteAll(m_ini, others + "[Recent Funds]\r\nFund1=relative.trx\r\nnot a key\r\nFund2=" + a.toUtf8()
                            + "\r\nFund3=" + a.toUtf8() + "\r\nFund4=%ZZ\xff\r\nFund9=" + b.toUtf8() + "\r\n");
        {
            auto w = Start();
            // The entry is numbered by its place among those kept, so the path read from Fund2
            // shows as "&1 ".
            QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + a});
            Open(*w, b);
            QVERIFY(w->close());
        }
        const QByteArray file = ReadAll(m_ini);
        // Saving rewrites the section in place: the comment, the other section and the CRLF line
        // ends before it must come through byte for byte.
        QVERIFY(file.startsWith(others + "[Recent Funds]\r\n"));
        QVERIFY(file.contains("Fund1=" + b.toUtf8() + "\r\n"));
        QVERIFY(file.contains("Fund2=" + a.toUtf8() + "\r\n"));
        QVERIFY(file.contains("not a key\r\n"));
        auto w = Start();
        QCOMPARE(RecentShown(*w), (QStringList{QStringLiteral("&1 ") + b, QStringLiteral("&2 ") + a}));
    }

    void noSectionIsAddedWithoutARecentFund()
    {
        {
            auto w = Start();
            QVERIFY(RecentShown(*w).isEmpty());
            // The separator is hidden along with the entries, so an empty list does not leave a
            // stray line above Exit.
            QVERIFY(!ActionNamed(*w, "N13")->isVisible());
            QVERIFY(w->close());
        }
        QVERIFY(!ReadAll(m_ini).contains("Recent"));
    }

    void aGoneFundSaysSoAndLeavesTheList()
    {
        const QString a = Fund("a.trx"), gone = Fund("gone.trx");
        auto w = Start(Bytes(gone));
        Open(*w, a);
        // The file goes only after both funds have been opened, when the list reads a, gone. That
        // makes the missing fund entry 2.
        QVERIFY(QFile::remove(gone));
        m_prompter->ExpectMessage(TMsgKind::Error,
                                 QStringLiteral("The fund ") + gone
                                     + QStringLiteral(" is no longer there: it was moved, renamed or deleted. It is "
                                                      "taken off the list of recent funds."),
                                 mbOK, mbOK);
        ActionNamed(*w, "mnuFileRecent2")->trigger();
        // The failed choice leaves the open fund alone, and only the missing entry is dropped.
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), a);
        QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + a});
    }

    void aLinkToNothingIsGoneToo()
    {
        const QString link = m_dir.filePath(QStringLiteral("link.trx"));
        // QFile::link() does not replace an existing file, so a leftover link would make the next
        // check fail.
        QFile::remove(link);
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nothing.trx")), link));
        WriteAll(m_ini, "[Recent Funds]\nFund1=" + link.toUtf8() + "\n");
        auto w = Start();
        // The entry is still offered after the start although its target does not exist. It is
        // reported and dropped only when chosen.
        m_prompter->ExpectMessageStartingWith(TMsgKind::Error, QStringLiteral("The fund ") + link, mbOK, mbOK);
        ActionNamed(*w, "mnuFileRecent1")->trigger();
        QVERIFY(RecentShown(*w).isEmpty());
        QVERIFY(!ActionNamed(*w, "N13")->isVisible());
    }

    void choosingOneAsksToSaveFirst()
    {
        const QString a = Fund("a.trx"), b = Fund("b.trx");
        auto w = Start(Bytes(a));
        Open(*w, b);
        // Setting the info to its present value still counts as an edit, which is enough to bring
        // up the save prompt.
        w->Document().Edits().SetInfo(w->Document().Fund().Info);  // a change not saved
        // Cancel must leave b open with its change intact and the list in its old order, since
        // entry 2 is used again below and must still be a.
        ExpectSavePrompt(mbCancel);
        ActionNamed(*w, "mnuFileRecent2")->trigger();
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), b);
        QVERIFY(w->Document().Modified());
        ExpectSavePrompt(mbNo);
        ActionNamed(*w, "mnuFileRecent2")->trigger();
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), a);
    }

    void aNameThatIsNotTextIsShownReadableAndOpenedByItsBytes()
    {
        const std::string folder = Bytes(m_dir.path());
        // The byte E9 followed by a space is not valid UTF-8, so this name has no exact text form.
        // The space also ends the hex escape, which would otherwise take in following hex digits.
        const std::string name = folder + "/caf\xE9 100%.trx";
        QVERIFY(WriteAll(name, FileOf({Record(ttBuy, 1995, 1, 5, 1000, 12.5, 80)})));
        {
            auto w = Start(name);
            QCOMPARE(w->Document().Fund().FileName, name);
            QVERIFY(w->close());
        }
        // The stray byte is written as %E9, and the name's own percent sign as %25 so that it
        // can't be read back as the start of an escape.
        QVERIFY(ReadAll(m_ini).contains("caf%E9 100%25.trx"));
        auto w = Start();
        QCOMPARE(RecentShown(*w), QStringList{QStringLiteral("&1 ") + QString::fromStdString(folder)
                                              + QStringLiteral("/caf\uFFFD 100%.trx")});
        ActionNamed(*w, "mnuFileRecent1")->trigger();
        // The menu text holds U+FFFD where the byte was, so the path can't be recovered from the
        // caption. The match shows that the stored bytes were used.
        QCOMPARE(w->Document().Fund().FileName, name);
        QCOMPARE(w->Document().Fund().Count(), 1);
        std::remove(name.c_str());
    }

    void theStatusLineNamesTheFundAndMarksChanges()
    {
        const QString a = Fund("a.trx");
        auto w = Start(Bytes(a));
        auto* name = Named<QLabel>(*w, "StatusFundName");
        QCOMPARE(name->text(), QStringLiteral("a.trx"));
        ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        // The star follows the document's modified state, so undoing the only change takes it away
        // again.
        QCOMPARE(name->text(), QStringLiteral("a.trx *"));
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QCOMPARE(name->text(), QStringLiteral("a.trx"));
        // No save prompt is queued here, because the undo has left nothing unsaved.
        ActionNamed(*w, "mnuFileNew")->trigger();
        QCOMPARE(name->text(), QStringLiteral("New fund"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sharetide"));
    }

    void theStatusLineMarksAnOldPriceAgainstToday()
    {
        // The fund's only price is its purchase's of 01/05/95.
        const QString a = Fund("a.trx");
        {
            // A week later it is still recent.
            const testing::TFixedToday today(testing::Day(1995, 1, 12));
            auto w = Start(Bytes(a));
            // 01/05 to 01/12 is 7 days, which is not yet old. One day more, in the next block,
            // brings the label up.
            QVERIFY(!Named<QLabel>(*w, "StatusPriceAge")->isVisible());
        }
        const testing::TFixedToday today(testing::Day(1995, 1, 13));
        auto w = Start(Bytes(a));
        auto* age = Named<QLabel>(*w, "StatusPriceAge");
        QVERIFY(age->isVisible());
        QCOMPARE(age->text(), QStringLiteral("price of 01/05/95, 8 days old"));
        // A price of today's makes it recent; undone, the old one is marked
        // again.
        w->Document().Edits().AddTransaction(Record(ttNAVMarker, 1995, 1, 13, 0, 11, 0));
        QVERIFY(!age->isVisible());
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QCOMPARE(age->text(), QStringLiteral("price of 01/05/95, 8 days old"));
        // A day later, the fund as it was, the next page shown counts the
        // day: 01/05 to 01/14 is 9 days.
        SetTodaySource([] { return static_cast<int>(testing::Day(1995, 1, 14)); });
        // The label is worked out again when a page is shown, so the switch of tabs is what brings
        // in the new date.
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(2);
        QCOMPARE(age->text(), QStringLiteral("price of 01/05/95, 9 days old"));
        // A new fund has no price to be old.
        ActionNamed(*w, "mnuFileNew")->trigger();
        QVERIFY(!age->isVisible());
    }

    void aFundOpensFromThePortfolioAfterTheSavePrompt()
    {
        const QString a = Fund("a.trx"), b = Fund("b.trx");
        auto w = Start(Bytes(a));
        ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QVERIFY(w->Document().Modified());
        // The Portfolio opens on the open fund's folder, one window however
        // often it is asked for.
        ActionNamed(*w, "mnuToolsPortfolio")->trigger();
        ActionNamed(*w, "mnuToolsPortfolio")->trigger();
        const auto windows = w->findChildren<TfrmPortfolio*>();
        QCOMPARE(windows.size(), 1);
        TfrmPortfolio* portfolio = windows.front();
        QCOMPARE(portfolio->windowTitle(), QStringLiteral("Portfolio"));
        // The window reads the folder's funds while events are processed, so the test keeps the
        // event loop running until the table is complete.
        QTRY_VERIFY(!portfolio->IsReading());
        auto* table = Named<QTableWidget>(*portfolio, "tblFunds");
        int row = 0;
        // The row is looked up by file name, so the test does not depend on how the table is
        // sorted. If b.trx is missing, the loop stops at rowCount() and the check below fails.
        while (row < table->rowCount() && table->item(row, pcFile)->text() != QStringLiteral("b.trx"))
            ++row;
        QVERIFY(row < table->rowCount());
        // Return acts on the current row, so the row must be set before the key is sent.
        table->setCurrentCell(row, pcName);
        // Cancel at the save prompt keeps the fund open now; No opens b.
        ExpectSavePrompt(mbCancel);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), a);
        ExpectSavePrompt(mbNo);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), b);
        QVERIFY(!w->Document().Modified());
        QCOMPARE(Named<QLabel>(*w, "StatusFundName")->text(), QStringLiteral("b.trx"));
        portfolio->close();
    }

    void aDroppedFundOpensAndAnythingElseIsRefused()
    {
        const QString a = Fund("a.trx"), b = Fund("b.trx");
        const QString text = m_dir.filePath(QStringLiteral("notes.trx"));
        WriteAll(text, "not a fund at all");
        auto w = Start(Bytes(a));
        QWidget* target = Named<QWidget>(*w, "Grid");
        // Sends the enter and drop events straight to the main window, with data outliving both.
        // Returns true only if both are accepted; a refused enter ends the attempt, as in a real
        // drag, where no drop would follow.
        const auto drop = [&](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &dropped);
            QCoreApplication::processEvents();
            return dropped.isAccepted();
        };
        // Refused without a word: the scripted answers expect no question.
        QVERIFY(!drop({QUrl::fromLocalFile(text)}));
        // Each of these would be accepted alone, but two at once are refused. The .trx ending is
        // not enough either, as the text file above shows.
        QVERIFY(!drop({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/b.trx"))}));
        QVERIFY(!drop({QUrl::fromLocalFile(m_dir.path())}));
        QCOMPARE(QString::fromStdString(w->Document().Fund().FileName), a);

        w->Document().Edits().SetInfo(w->Document().Fund().Info);  // a change not saved
        ExpectSavePrompt(mbNo);
        QVERIFY(drop({QUrl::fromLocalFile(b)}));
        // The fund may be opened after the drop event has returned, so the name is polled for
        // rather than compared once.
        QTRY_COMPARE(QString::fromStdString(w->Document().Fund().FileName), b);
        QCOMPARE(RecentShown(*w).first(), QStringLiteral("&1 ") + b);
    }

    void captionsAndSettingsText()
    {
        struct TRow {
            const char* Name;
            std::string Path;
            QString Text;
        };
        // Valid UTF-8 stays as it is. Bytes that don't decode are escaped one by one, so C0 AF
        // becomes %C0%AF. A line break becomes %0A, since it would otherwise end the line in the
        // settings file.
        const TRow rows[] = {
            {"plain", "/home/ann/fund.trx", QStringLiteral("/home/ann/fund.trx")},
            {"UTF-8 stays", "/home/ann/caf\xC3\xA9.trx", QStringLiteral("/home/ann/caf\u00E9.trx")},
            {"a stray byte", "/tmp/\xE9.trx", QStringLiteral("/tmp/%E9.trx")},
            {"percent and a line break", "/tmp/50%\n.trx", QStringLiteral("/tmp/50%25%0A.trx")},
            {"an overlong form", "/tmp/\xC0\xAF.trx", QStringLiteral("/tmp/%C0%AF.trx")},
        };
        for (const TRow& row : rows) {
            // Checked in both directions, since a path must come back from the settings with
            // exactly the bytes it went in with.
            QVERIFY2(RecentFundText(row.Path) == row.Text, row.Name);
            QVERIFY2(RecentFundPath(row.Text) == row.Path, row.Name);
        }
        const std::string longPath = "/home/" + std::string(200, 'x') + "/fund.trx";
        // Index 2 gives "&3 ", as captions count from 1. The path is 215 characters long, so the
        // caption has to drop its middle to stay under 80 while keeping the start and the file
        // name.
        const QString caption = RecentFundCaption(2, longPath);
        QVERIFY(caption.startsWith(QStringLiteral("&3 /home/x")));
        QVERIFY(caption.endsWith(QStringLiteral("/fund.trx")));
        QVERIFY(caption.size() < 80);

        // A name too long for a settings value is left out, never cut into
        // the name of another file.
        TRecentFunds recent;
        recent.Use("/tmp/old.trx");
        recent.Use("/tmp/" + std::string(300, 'y') + ".trx");
        const auto texts = recent.ForSettings();
        // The 309-character path is the newest, yet the older one takes the first slot: a path
        // left out leaves no gap. It stays in Paths(), so it is still on offer for the rest of the
        // run.
        QCOMPARE(texts[0], QStringLiteral("/tmp/old.trx"));
        QVERIFY(texts[1].isEmpty());
        QCOMPARE(recent.Paths().size(), std::size_t{2});
    }
};

// Builds a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestRecentFunds)
#include "test_recentfunds.moc"
