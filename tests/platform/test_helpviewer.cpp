/*
 * Tests the help system from the text format up to the window. Small texts given to
 * THelpFile::Parse pin down the parser, the keyword index and the link finder; the built-in help
 * file is then checked for whole links and for the program messages it quotes. The viewer tests go
 * through THelp, which needs SetHelpFile before it can show a topic or the keyword search, and
 * which keeps one window for later requests. Where they compare keyword and topic lists, the
 * expected values come from a separately loaded copy of the same help file, so most additions to
 * the help text need no change here.
 */
#include "platform/helpfile.h"
#include "platform/helpviewer.h"
#include "windowtest.h"

#include <QtTest>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTextBrowser>

#include <algorithm>

using namespace sharetide;

class TestHelpViewer : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // A file that cannot be loaded gives an empty THelpFile, so the callers fail on their own
    // checks instead of reading an empty optional.
    static THelpFile RealHelpFile()
    {
        const std::optional<THelpFile> file = THelpFile::Load(QStringLiteral(":/help/SHRTIDE.HLP"));
        return file ? *file : THelpFile();
    }

    // Keeps the order of the index, so the result can be compared with the viewer's list without
    // sorting. An empty prefix keeps every keyword.
    static QStringList KeywordsStartingWith(const THelpFile& file, const QString& prefix)
    {
        QStringList keywords;
        for (const QString& k : file.Keywords())
            if (k.startsWith(prefix, Qt::CaseInsensitive))
                keywords << k;
        return keywords;
    }

private Q_SLOTS:
    // Qt Test calls this first and runs none of the tests if it fails, so a build without the help
    // resource stops here with one clear failure.
    void initTestCase()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/help/SHRTIDE.HLP")));
    }

    // ---- the parser

    void parserReadsTopicsAndSkipsWhatItCannotUse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("contexts");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("keywords");  // per topic, joined by '|'
        QTest::addColumn<QStringList>("bodies");
        // The number of complaints the parser makes. A row can have a good topic and still count
        // problems, since bad lines are skipped and do not end the parsing.
        QTest::addColumn<int>("problems");

        QTest::newRow("empty file") << QString() << QList<int>{} << QStringList{} << QStringList{} << QStringList{} << 0;
        QTest::newRow("one topic") << QStringLiteral("@topic 1 Contents\n@keywords fund file; ledger\n<p>Hi</p>\n")
                                   << QList<int>{1} << QStringList{QStringLiteral("Contents")}
                                   << QStringList{QStringLiteral("fund file|ledger")}
                                   << QStringList{QStringLiteral("<p>Hi</p>")} << 0;
        // Blank lines at either end of a body are dropped and those inside stay, with CR LF turned
        // into a plain line feed.
        QTest::newRow("two topics, CR LF, inner blank lines kept")
            << QStringLiteral("@topic 2 Two words\r\n\r\n<p>a</p>\r\n\r\n<p>b</p>\r\n\r\n@topic 7 Seven\r\nx\r\n")
            << QList<int>{2, 7} << QStringList{QStringLiteral("Two words"), QStringLiteral("Seven")}
            << QStringList{QString(), QString()} << QStringList{QStringLiteral("<p>a</p>\n\n<p>b</p>"), QStringLiteral("x")}
            << 0;
        // The first spelling wins: "fund" is dropped after "Fund" and "LEDGER" after "ledger",
        // even though the latter comes from a second @keywords line. The empty entry between two
        // semicolons vanishes without counting as a problem.
        QTest::newRow("keywords repeat, trimmed, duplicates without case dropped")
            << QStringLiteral("@topic 1 T\n@keywords Fund;  fund ; ;ledger  \n@keywords LEDGER; notes\n")
            << QList<int>{1} << QStringList{QStringLiteral("T")} << QStringList{QStringLiteral("Fund|ledger|notes")}
            << QStringList{QString()} << 0;
        QTest::newRow("tabs and runs of blanks in a topic line")
            << QStringLiteral("@topic\t3\t  Tabbed   title \nbody\n") << QList<int>{3}
            << QStringList{QStringLiteral("Tabbed title")} << QStringList{QString()} << QStringList{QStringLiteral("body")}
            << 0;
        // A line starting with a semicolon is left out even within a topic. As a single @ starts a
        // command, a body line doubles it, and one is taken off again: "@@home" becomes "@home".
        QTest::newRow("comments, and @@ for a body line starting with @")
            << QStringLiteral("; header\n@topic 1 T\n; inside\n@@home\nend\n") << QList<int>{1}
            << QStringList{QStringLiteral("T")} << QStringList{QString()} << QStringList{QStringLiteral("@home\nend")} << 0;
        // The two problems are "stray" and the @keywords line, neither of which has a topic to
        // belong to. The blank line between them is not counted.
        QTest::newRow("text and keywords before the first topic")
            << QStringLiteral("stray\n\n@keywords lost\n@topic 1 T\nbody\n") << QList<int>{1}
            << QStringList{QStringLiteral("T")} << QStringList{QString()} << QStringList{QStringLiteral("body")} << 2;
        // "@author nobody" and the lone "@" count one problem each, and neither gets into the
        // body.
        QTest::newRow("unknown @ lines ignored inside a topic")
            << QStringLiteral("@topic 1 T\n@author nobody\nbody\n@\n") << QList<int>{1} << QStringList{QStringLiteral("T")}
            << QStringList{QString()} << QStringList{QStringLiteral("body")} << 2;
        // Lines under a refused topic are counted too and do not fall to the topic before. The six
        // are the topic lines with x, 0, -3 and no number at all, plus "lost" and "@keywords
        // gone".
        QTest::newRow("bad numbers drop the topic with its body and keywords")
            << QStringLiteral("@topic x Bad\nlost\n@topic 0 Zero\n@keywords gone\n@topic -3 Negative\n"
                              "@topic 2 Good\nkept\n@topic\n")
            << QList<int>{2} << QStringList{QStringLiteral("Good")} << QStringList{QString()}
            << QStringList{QStringLiteral("kept")} << 6;
        // The second topic 1 costs three problems, for its topic line, its keywords and its body
        // line. Nothing of it is merged into the first, and reading resumes normally at topic 2.
        QTest::newRow("a repeated number keeps the first topic")
            << QStringLiteral("@topic 1 First\n@keywords a\none\n@topic 1 Second\n@keywords b\ntwo\n@topic 2 After\nthree\n")
            << QList<int>{1, 2} << QStringList{QStringLiteral("First"), QStringLiteral("After")}
            << QStringList{QStringLiteral("a"), QString()} << QStringList{QStringLiteral("one"), QStringLiteral("three")}
            << 3;
        // The missing title is reported, but the topic is kept. The text also ends without a line
        // feed, so the last line must count without one.
        QTest::newRow("a topic without a title is named by its number")
            << QStringLiteral("@topic 4\nbody") << QList<int>{4} << QStringList{QStringLiteral("Topic 4")}
            << QStringList{QString()} << QStringList{QStringLiteral("body")} << 1;
    }

    void parserReadsTopicsAndSkipsWhatItCannotUse()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, contexts);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, keywords);
        QFETCH(QStringList, bodies);
        QFETCH(int, problems);

        const THelpFile file = THelpFile::Parse(text);
        QList<int> gotContexts;
        QStringList gotTitles, gotKeywords, gotBodies;
        // The topics are split into parallel lists so that a mismatch shows which part differs.
        // They are compared in file order, not sorted.
        for (const THelpTopic& t : file.Topics()) {
            gotContexts << t.Context;
            gotTitles << t.Title;
            gotKeywords << t.Keywords.join(QLatin1Char('|'));
            gotBodies << t.Body;
        }
        QCOMPARE(gotContexts, contexts);
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotKeywords, keywords);
        QCOMPARE(gotBodies, bodies);
        QCOMPARE(file.Problems().size(), problems);
        // Each message has to begin with "line ", so that whoever edits the help file is led to
        // the place.
        for (const QString& p : file.Problems())
            QVERIFY2(p.startsWith(QLatin1String("line ")), qPrintable(p));
    }

    void keywordIndexIsSortedAndMatchesWithoutCase()
    {
        const THelpFile file = THelpFile::Parse(QStringLiteral("@topic 1 A\n@keywords ledger; Buy\n"
                                                               "@topic 2 B\n@keywords Ledger; apple\n"
                                                               "@topic 3 C\n@keywords zebra\n"));
        // Sorting ignores case, otherwise "Buy" would come before "apple". "ledger" and "Ledger"
        // are one entry, in the spelling met first.
        QCOMPARE(file.Keywords(), (QStringList{QStringLiteral("apple"), QStringLiteral("Buy"), QStringLiteral("ledger"),
                                               QStringLiteral("zebra")}));
        // A lookup ignores case but needs the whole keyword, so "ledg" finds nothing here;
        // matching by prefix is the search page's work.
        QCOMPARE(file.TopicsWithKeyword(QStringLiteral("LEDGER")), (QList<int>{1, 2}));
        QCOMPARE(file.TopicsWithKeyword(QStringLiteral("ledg")), QList<int>{});
        QVERIFY(file.Topic(3));
        QVERIFY(!file.Topic(4));
    }

    void topicLinksAreFoundInTheirOrder()
    {
        // Case, blanks around the equals sign and the kind of quote do not matter. The web link is
        // left out, but "topic:none" is returned as 0, a number no topic can have, so a mistyped
        // link shows up in the check of the real help file.
        QCOMPARE(TopicLinks(QStringLiteral("<a href=\"topic:3\">x</a> <A HREF = 'topic:12'>y</A>"
                                           "<a href=\"http://example.org/\">z</a><a href=\"topic:none\">w</a>")),
                 (QList<int>{3, 12, 0}));
        QCOMPARE(TopicLinks(QStringLiteral("no links")), QList<int>{});
    }

    void helpFileIsLookedUpBesideTheProgramThenBuiltIn()
    {
        // These lookups come before the local file is written below, because that file would take
        // the place of the built-in one.
        QCOMPARE(ResolveHelpFile(QStringLiteral("SHRTIDE.HLP")), QStringLiteral(":/help/SHRTIDE.HLP"));
        QCOMPARE(ResolveHelpFile(QStringLiteral("NOSUCH.HLP")), QString());
        QVERIFY(!THelpFile::Load(QStringLiteral("/nonexistent/dir/X.HLP")));

        // A file beside the program wins over the built-in one.
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SHRTIDE.HLP"));
        if (QFile::exists(beside))
            QSKIP("a SHRTIDE.HLP lies beside the test program already");
        QFile file(beside);
        if (!file.open(QIODevice::WriteOnly))
            QSKIP("the test program's folder is not writable");
        file.write("@topic 1 Local contents\n<p>local</p>\n");
        file.close();
        // A failed check returns from the function at once, so the removal hangs on the scope and
        // not on the last line. A file left behind would be found before the built-in one in the
        // tests that follow.
        const auto cleanup = qScopeGuard([&beside] { QFile::remove(beside); });
        QCOMPARE(ResolveHelpFile(QStringLiteral("SHRTIDE.HLP")), beside);
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        QVERIFY(help.ShowContext(1));
        // "Local contents" is the topic's title and not part of its body, so this also shows that
        // the page puts the title above the body.
        QVERIFY(help.Window()->TopicView()->toPlainText().startsWith(QLatin1String("Local contents")));
    }

    // ---- the real help file

    void realHelpFileIsWholeAndEveryLinkLeadsToATopic()
    {
        // Sets the rules for anyone editing the help file: no parser problems, keywords and a body
        // for each topic, and no link to a missing topic.
        const THelpFile file = RealHelpFile();
        QVERIFY2(file.Problems().isEmpty(), qPrintable(file.Problems().join(QLatin1Char('\n'))));
        QVERIFY(file.Topics().size() >= 10);
        const THelpTopic* contents = file.Topic(1);
        QVERIFY(contents);
        QCOMPARE(contents->Title, QStringLiteral("Contents"));

        QSet<int> linkedFromContents;
        for (const THelpTopic& topic : file.Topics()) {
            QVERIFY2(!topic.Keywords.isEmpty(), qPrintable(topic.Title));
            QVERIFY2(!topic.Body.isEmpty(), qPrintable(topic.Title));
            // The test for a positive number catches the 0 that TopicLinks gives for a link whose
            // number cannot be read.
            for (int link : TopicLinks(topic.Body))
                QVERIFY2(link > 0 && file.Topic(link), qPrintable(QStringLiteral("%1 -> %2").arg(topic.Title).arg(link)));
        }
        for (int link : TopicLinks(contents->Body))
            linkedFromContents.insert(link);
        // A link from some other page is not enough: a new topic must be linked from topic 1
        // itself.
        for (const THelpTopic& topic : file.Topics())
            if (topic.Context != 1)
                QVERIFY2(linkedFromContents.contains(topic.Context), qPrintable(topic.Title));
    }

    void realHelpFileQuotesTheProgramsMessagesExactly()
    {
        const THelpFile file = RealHelpFile();
        // Folding white space lets a message match where the help text wraps it over two lines,
        // and the blank after each body keeps words of neighbouring topics apart. The markup stays
        // in, so a message with a tag or an entity inside it would not be found.
        QString all;
        for (const THelpTopic& topic : file.Topics())
            all += topic.Body.simplified() + QLatin1Char(' ');
        // Matching is exact, case included. When the program's wording changes, the help text and
        // this list have to change with it.
        for (const char* message :
             {"Cannot open file", "This is not a Fundoscope file!", "This fund file requires a newer version of Fundoscope!",
              "You have sold more shares than you own, please correct!", "sharetide FILE.trx", "sharetide-report ledger FILE",
              "sharetide-report check FILE", "16,368", "mm/dd/yy", "Do you want to save changes to fund data?",
              "Cannot create file", "Cannot write file", "Fund Files (*.trx)", "All Files (*.*)", "SHRTIDE.INI",
              "There are no transaction to process! Please load or enter fund information first.",
              "Delete Transaction?", "Print Graph?", "Dollar amount must be greater than zero!",
              "Share price must not be negative!", "Enter a date greater than last transaction!",
              "Enter a date less than 75 years from first transaction!", "The fund is full",
              "Floating point overflow", "is not a date (mm/dd/yy)", "is not a number", "is too large to store",
              "The fund file cannot hold"})
            QVERIFY2(all.contains(QLatin1String(message)), message);
    }

    // ---- the viewer

    void contentsOpensInAWindowBesideTheProgram()
    {
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        // The window does not exist until something is shown, so callers of Window() must expect
        // null before that.
        QVERIFY(!help.Window());
        QVERIFY(help.ShowContext(1));
        THelpWindow* window = help.Window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QStringLiteral("Sharetide Help"));
        QCOMPARE(window->CurrentContext(), 1);
        QVERIFY(!window->SearchShown());
        QVERIFY(window->TopicView()->toPlainText().startsWith(QLatin1String("Contents")));
        // Looks at the HTML because the link target does not appear in the plain text; the browser
        // must have kept it for the link to work.
        QVERIFY(window->TopicView()->toHtml().contains(QLatin1String("topic:5")));

        // The same window serves the next request.
        QVERIFY(help.ShowContext(5));
        QCOMPARE(help.Window(), window);
        QCOMPARE(window->CurrentContext(), 5);
    }

    void escAndCtrlWCloseTheViewer_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("onSearch");
        // Both keys are tried with the focus in the topic text and in the search field, since the
        // focused widget sees a key first and could use it up.
        QTest::newRow("Esc on a topic") << QKeySequence(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl+W on a topic") << QKeySequence(Qt::CTRL | Qt::Key_W) << false;
        QTest::newRow("Esc in the search") << QKeySequence(Qt::Key_Escape) << true;
        QTest::newRow("Ctrl+W in the search") << QKeySequence(Qt::CTRL | Qt::Key_W) << true;
    }

    void escAndCtrlWCloseTheViewer()
    {
        QFETCH(QKeySequence, key);
        QFETCH(bool, onSearch);
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        // Only the page under test is opened, so in the search rows no topic has been shown yet.
        QVERIFY(onSearch ? help.ShowKeywordSearch(QStringLiteral("fu")) : help.ShowContext(5));
        THelpWindow* window = help.Window();
        // Keys and focus need an active window; without the wait the key press could come too
        // early to have any effect.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The cast gives both branches a common type, as the two widget pointers do not convert to
        // each other.
        QWidget* focus = onSearch ? static_cast<QWidget*>(window->SearchEdit()) : window->TopicView();
        focus->setFocus();
        QTest::keySequence(focus, key);
        QVERIFY(!window->isVisible());
        // Only hidden: the next request finds the way back as it was left.
        QVERIFY(help.ShowContext(6));
        QCOMPARE(help.Window(), window);
        // In the topic rows the history holds 5 and then 6, so Back must give 5 although the
        // window was closed in between. In the search rows there is no topic before 6 to go back
        // to.
        if (!onSearch) {
            window->Back();
            QCOMPARE(window->CurrentContext(), 5);
        }
    }

    // The viewer opens beside the window that owns it, never over it, and
    // inside the screen.
    void viewerOpensBesideItsOwner_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<bool>("right");
        // Places are worked out from the real screen. If the free area began at 0 and were 800
        // wide, the first owner would cover 10 to 159 and leave 640 pixels on its right; the
        // second would cover 639 to 788, with 11 left on the right and 639 on the left.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("room on the right") << QRect(free.left() + 10, free.top() + 40, 150, 200) << true;
        QTest::newRow("room only on the left") << QRect(free.right() - 160, free.top() + 40, 150, 200) << false;
    }

    void viewerOpensBesideItsOwner()
    {
        QFETCH(QRect, owner);
        QFETCH(bool, right);
        QWidget main;
        main.setGeometry(owner);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        // The owner is set before the first request because the checks below concern the place
        // chosen when the viewer first opens.
        help.SetOwner(&main);
        QVERIFY(help.ShowContext(1));
        const QRect viewer = help.Window()->frameGeometry();
        const QRect mainFrame = main.frameGeometry();
        // Overlap is tested on the frames, so title bars and borders count as well. The check
        // against the screen below uses the area inside the frame.
        QVERIFY2(!viewer.intersects(mainFrame), qPrintable(QStringLiteral("%1,%2").arg(viewer.x()).arg(mainFrame.x())));
        QCOMPARE(viewer.left() > mainFrame.left(), right);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(help.Window()->geometry()));
        // Moved by the user, it stays where it was put.
        help.Window()->move(viewer.topLeft() + QPoint(0, 5));
        // Reads the position back instead of computing it, so the comparison uses the place the
        // window really got.
        const QPoint put = help.Window()->pos();
        QVERIFY(help.ShowContext(5));
        QCOMPARE(help.Window()->pos(), put);
    }

    void unknownContextOrMissingFileShowsNothing()
    {
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        QVERIFY(!help.ShowContext(9999));
        // Either result is accepted, no window at all or a hidden one. What matters is that a
        // failed request brings nothing onto the screen.
        QVERIFY(!help.Window() || !help.Window()->isVisible());
        QVERIFY(!help.ShowContext(0));

        THelp missing;
        missing.SetHelpFile(QStringLiteral("NOSUCH.HLP"));
        QVERIFY(!missing.ShowContext(1));
        QVERIFY(!missing.ShowKeywordSearch(QString()));
        QVERIFY(!missing.Window());

        // Without SetHelpFile a request must fail quietly by returning false.
        THelp unnamed;
        QVERIFY(!unnamed.ShowContext(1));
    }

    void linksBackAndContentsFindTheirWay()
    {
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        QVERIFY(help.ShowContext(1));
        THelpWindow* window = help.Window();
        // The buttons are found by object name, so renaming them in the viewer breaks these tests
        // at the check below and not at compile time.
        auto* back = window->findChild<QPushButton*>(QStringLiteral("btnBack"));
        auto* contents = window->findChild<QPushButton*>(QStringLiteral("btnContents"));
        QVERIFY(back && contents);
        QVERIFY(!back->isEnabled());

        // Sending the browser's signal stands in for a mouse click on a link, so the test does not
        // depend on where the link is drawn.
        Q_EMIT window->TopicView()->anchorClicked(QUrl(QStringLiteral("topic:5")));
        QCOMPARE(window->CurrentContext(), 5);
        Q_EMIT window->TopicView()->anchorClicked(QUrl(QStringLiteral("topic:6")));
        QCOMPARE(window->CurrentContext(), 6);
        // A link to nowhere leaves the page as it is.
        Q_EMIT window->TopicView()->anchorClicked(QUrl(QStringLiteral("topic:9999")));
        QCOMPARE(window->CurrentContext(), 6);

        QVERIFY(back->isEnabled());
        // The history is now 1, 5, 6, as the failed link added nothing. Two steps back lead to 5
        // and then 1, where Back has to switch itself off.
        back->click();
        QCOMPARE(window->CurrentContext(), 5);
        back->click();
        QCOMPARE(window->CurrentContext(), 1);
        QVERIFY(!back->isEnabled());

        Q_EMIT window->TopicView()->anchorClicked(QUrl(QStringLiteral("topic:12")));
        // The Contents button is a step like any other and does not clear the history, so Back
        // returns to 12.
        contents->click();
        QCOMPARE(window->CurrentContext(), 1);
        back->click();
        QCOMPARE(window->CurrentContext(), 12);

        // Back from the search page returns to the topic beneath it.
        QVERIFY(help.ShowKeywordSearch(QString()));
        QVERIFY(window->SearchShown());
        QVERIFY(back->isEnabled());
        // Going back only takes the search page away. Were it also to step through the topics, the
        // page shown would no longer be 12.
        back->click();
        QVERIFY(!window->SearchShown());
        QCOMPARE(window->CurrentContext(), 12);
    }

    void searchPageListsEveryKeywordAndNarrowsByPrefix()
    {
        const THelpFile file = RealHelpFile();
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        QVERIFY(help.ShowKeywordSearch(QString()));
        THelpWindow* window = help.Window();
        QVERIFY(window->isVisible());
        QVERIFY(window->SearchShown());
        // With nothing typed the whole index is listed, in the order of the file's own index, and
        // no keyword is chosen, so the topic list stays empty.
        QCOMPARE(window->ListedKeywords(), file.Keywords());
        QVERIFY(window->ListedTopics().isEmpty());

        // Typing narrows the list, without regard to case: "tr" keeps both
        // "Transactions page" and "transaction types".
        QTest::keyClicks(window->SearchEdit(), QStringLiteral("tr"));
        // The expected list is computed from the file, so new keywords do not break the test. The
        // checks below make sure that it is a real selection: both spellings are in it and
        // something is left out.
        const QStringList tr = KeywordsStartingWith(file, QStringLiteral("tr"));
        QCOMPARE(window->ListedKeywords(), tr);
        QVERIFY(tr.contains(QStringLiteral("Transactions page")));
        QVERIFY(tr.contains(QStringLiteral("transaction types")));
        QVERIFY(tr.size() < file.Keywords().size());
        // The first keyword that fits is chosen, with its topics listed.
        QCOMPARE(window->KeywordList()->currentItem()->text(), tr.first());
        QCOMPARE(window->ListedTopics(), file.TopicsWithKeyword(tr.first()));

        // The keys are added to the "tr" already there, giving "trANSACTIONS P". That rules out
        // "transaction types" and leaves one keyword, which is chosen at once.
        QTest::keyClicks(window->SearchEdit(), QStringLiteral("ANSACTIONS P"));
        QCOMPARE(window->ListedKeywords(), QStringList{QStringLiteral("Transactions page")});
        QCOMPARE(window->ListedTopics(), file.TopicsWithKeyword(QStringLiteral("Transactions page")));

        // When no keyword fits, the topics of the last choice have to go too, or the page would
        // offer topics for a keyword no longer listed.
        QTest::keyClicks(window->SearchEdit(), QStringLiteral("zzz"));
        QVERIFY(window->ListedKeywords().isEmpty());
        QVERIFY(window->ListedTopics().isEmpty());

        // Clearing the field in one edit must bring back the full list, not just the last narrowed
        // one.
        window->SearchEdit()->selectAll();
        QTest::keyClick(window->SearchEdit(), Qt::Key_Backspace);
        QCOMPARE(window->ListedKeywords(), file.Keywords());
    }

    void choosingAKeywordAndATopicOpensIt()
    {
        const THelpFile file = RealHelpFile();
        THelp help;
        help.SetHelpFile(QStringLiteral("SHRTIDE.HLP"));
        QVERIFY(help.ShowKeywordSearch(QStringLiteral("help")));
        THelpWindow* window = help.Window();
        // "help" belongs to the contents and to the topic on using help.
        QCOMPARE(window->KeywordList()->currentItem()->text(), QStringLiteral("help"));
        const QList<int> topics = file.TopicsWithKeyword(QStringLiteral("help"));
        // Row 1 is picked below, so the keyword needs at least two topics.
        QVERIFY(topics.size() > 1);
        QCOMPARE(window->ListedTopics(), topics);
        // Takes the second row because the first could be opened by default even if the choice
        // were ignored. Rows follow the order of TopicsWithKeyword, so row 1 stands for
        // topics.at(1).
        window->TopicList()->setCurrentRow(1);
        window->findChild<QPushButton*>(QStringLiteral("btnDisplay"))->click();
        QVERIFY(!window->SearchShown());
        QCOMPARE(window->CurrentContext(), topics.at(1));

        // Enter on a keyword of a single topic goes straight to it.
        QVERIFY(help.ShowKeywordSearch(QStringLiteral("sharetide-rep")));
        // Makes sure of the case being tested: the prefix selects "sharetide-report", which has
        // one topic, so Enter in the search field needs no choice from the topic list.
        QCOMPARE(window->ListedTopics().size(), 1);
        QTest::keyClick(window->SearchEdit(), Qt::Key_Return);
        QVERIFY(!window->SearchShown());
        QCOMPARE(window->CurrentContext(), file.TopicsWithKeyword(QStringLiteral("sharetide-report")).first());
    }
};

// Supplies main() with the application object that the windows and the program's folder lookup
// need. The moc output included below belongs to the class above and must come after it.
QTEST_MAIN(TestHelpViewer)
#include "test_helpviewer.moc"
