/*
 * Checks that settings written to an INI file by one run are read back by the next, and that
 * missing, damaged or hand-edited ones fall back or survive as they should. Most tests put text in
 * the file, start a main window on it with a screen of a given size, and look at the window's
 * place, its grid and its menu switches. Others go straight to the readers and writers beneath:
 * the window settings, the CSV mappings, the Portfolio's keys, the benchmarks and the profile
 * itself. What the tests share is the file's path, and the file has to be gone before a test
 * starts, since some compare its whole text.
 */
#include "app/windowsettings.h"
#include "calculators/portfoliotext.h"
#include "files.h"
#include "mainwindowtest.h"
#include "platform/profile.h"
#include "widgets.h"

#include <QtTest>

#include <QAction>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::GridOf;
using sharetide::testing::Named;
using sharetide::testing::ReadAll;
using sharetide::testing::WriteAll;

class TestSettings : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    // One directory serves all the tests of the run and is deleted with the test object, so a file
    // left by one test would be there for the next if init() did not remove it.
    QTemporaryDir m_dir;
    QString m_ini;

    // The screen is handed over as a rectangle, so the places and sizes expected below are worked
    // out from that and not from the display the test runs on.
    std::unique_ptr<TfrmMain> Start(QRect screen = QRect(0, 0, 1024, 768))
    {
        TMainServices services;
        services.ProfilePath = m_ini;
        services.Screen = screen;
        return StartMain(services);
    }

    // Reads the seven columns from left to right, so a test can compare them in one go and a
    // failure shows which one differs.
    static QList<int> Widths(TfrmMain& w)
    {
        QList<int> widths;
        for (int c = 0; c < 7; ++c)
            widths << GridOf(w)->columnWidth(c);
        return widths;
    }

    // Gives the object names of the switches that are on, in the order of the list here. Comparing
    // the whole list proves that the others are off as well.
    static QStringList Options(TfrmMain& w)
    {
        QStringList on;
        for (QAction* a : {ActionNamed(w, "mnuTransactionAddOptionsKeepAdding"), ActionNamed(w, "mnuTransactionAddOptionsLastDollarAmount"),
                           ActionNamed(w, "mnuTransactionAddOptionsLastSharePrice"), ActionNamed(w, "mnuTransactionAddOptionsLastTransType")})
            if (a->isChecked())
                on << a->objectName();
        return on;
    }

private Q_SLOTS:
    // Hides the base class's init(), so that one has to be called by hand. Qt Test calls this
    // before each test function and again for each data row, so a row never sees the file of the
    // row before it.
    void init()
    {
        TMainWindowTest::init();
        m_ini = m_dir.filePath(QStringLiteral("SHRTIDE.INI"));
        QFile::remove(m_ini);
    }

    // The default window is 90% of the screen, centred. For 1024 x 768 that is 921.6 by 691.2,
    // rounded to 922 by 691, with (1024 - 922) / 2 = 51 on the left and 77 / 2, cut to 38, at the
    // top.
    void firstRunUsesTheDefaults_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(51, 38, 922, 691);
        QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QRect(32, 24, 576, 432);
    }

    // No settings file exists at this point, so what is compared here is built in. Other tests
    // expect the same values again when a file can't be used.
    void firstRunUsesTheDefaults()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        auto w = Start(screen);
        QCOMPARE(QRect(w->x(), w->y(), w->width(), w->height()), window);
        QCOMPARE(Options(*w), QStringList{QStringLiteral("mnuTransactionAddOptionsKeepAdding")});
        QCOMPARE(Widths(*w), (QList<int>{70, 50, 80, 80, 80, 90, 90}));
        const QFont font = GridOf(*w)->font();
        // QFont::family() gives the name that was asked for, not the font found for it, so this
        // holds on a machine without that font.
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSize(), 8);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
        QCOMPARE(GridOf(*w)->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // Changes everything that is kept, closes the window, looks at the file and then starts a
    // second window on it. The values differ from the defaults, so a setting that was not saved
    // shows up as a default.
    void everythingComesBackAfterARun()
    {
        {
            // The inner block destroys the first window before the file is read and before the
            // second window starts.
            auto w = Start();
            w->move(100, 80);
            w->resize(700, 500);
            ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->setChecked(false);
            ActionNamed(*w, "mnuTransactionAddOptionsLastSharePrice")->setChecked(true);
            // A different width per column, 60 to 66, so that columns saved or read in the wrong
            // order would be noticed.
            for (int c = 0; c < 7; ++c)
                GridOf(*w)->setColumnWidth(c, 60 + c);
            QFont font(QStringLiteral("Liberation Serif"));
            font.setPointSize(11);
            font.setItalic(true);
            font.setBold(false);
            font.setUnderline(true);
            // The answer has to be waiting before the command is triggered, because the command
            // asks for the font while it runs.
            m_prompter->ExpectFont(TFontChoice{font, QColor(0, 0, 255)});
            ActionNamed(*w, "mnuEditSetGridFont")->trigger();
            w->show();
            QVERIFY(w->close());
        }
        const QString text = QString::fromUtf8(ReadAll(m_ini));
        // FontColor has blue in the high byte: QColor(0, 0, 255) is 255 * 65536 = 16711680. Red
        // would be 255.
        for (const char* key : {"[General]", "AppWindowWidth=700", "AppWindowHeight=500", "AppWindowTop=80",
                                "AppWindowLeft=100", "[Options]", "KeepOnAdding=0", "UseLastDollarAmount=0",
                                "UseLastTransType=0", "UseLastSharePrice=1", "[Grid]", "ColWidth0=60", "ColWidth6=66",
                                "FontColor=16711680", "FontName=Liberation Serif", "FontSize=11", "FontBold=0",
                                "FontItalic=1"})
            QVERIFY2(text.contains(QString::fromLatin1(key)), key);
        // Four keys for the window, four for the options, seven column widths and five for the
        // font make 20. A new key changes this count, and underline has none, which is why it is
        // gone in the second run.
        QCOMPARE(text.count(QLatin1Char('=')), 20);

        auto w = Start();
        QCOMPARE(QRect(w->x(), w->y(), w->width(), w->height()), QRect(100, 80, 700, 500));
        QCOMPARE(Options(*w), QStringList{QStringLiteral("mnuTransactionAddOptionsLastSharePrice")});
        QCOMPARE(Widths(*w), (QList<int>{60, 61, 62, 63, 64, 65, 66}));
        QCOMPARE(GridOf(*w)->font().family(), QStringLiteral("Liberation Serif"));
        QVERIFY(GridOf(*w)->font().italic());
        QVERIFY(!GridOf(*w)->font().bold());
        QVERIFY2(!GridOf(*w)->font().underline(), "underline lasts only for the run");
        QCOMPARE(GridOf(*w)->palette().color(QPalette::Text), QColor(0, 0, 255));
    }

    // A value other than 1 reads as off, even for KeepOnAdding, which is on when its key is
    // missing. UseLastSharePrice is left out of the file and stays off. FontBold=0 likewise
    // overrides a default that is on.
    void switchesAreOnOnlyForExactlyOne()
    {
        WriteAll(m_ini, "[Options]\nKeepOnAdding=2\nUseLastDollarAmount=1\nUseLastTransType=yes\n[Grid]\nFontBold=0\n");
        auto w = Start();
        QCOMPARE(Options(*w), QStringList{QStringLiteral("mnuTransactionAddOptionsLastDollarAmount")});
        QVERIFY(!GridOf(*w)->font().bold());
    }

    // With no left or top saved, the saved size is centred: (1024 - 600) / 2 = 212 and (768 - 400)
    // / 2 = 184.
    void aSizeAloneIsCentred()
    {
        WriteAll(m_ini, "[General]\r\nAppWindowWidth=600\r\nAppWindowHeight=400\r\n");
        auto w = Start();
        QCOMPARE(QRect(w->x(), w->y(), w->width(), w->height()), QRect(212, 184, 600, 400));
    }

    // A window is first cut to the screen's size and then moved just far enough to fit. At 200 and
    // 1400 wide it becomes 1024 wide at 0; at 800 and 600 wide it would end at 1400, so it moves
    // to 1024 - 600 = 424. Down the screen, 600 and 400 high gives 768 - 400 = 368.
    void theWindowComesBackInsideTheScreen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("window");
        const auto saved = [](int left, int top, int width, int height) {
            return QStringLiteral("[General]\nAppWindowLeft=%1\nAppWindowTop=%2\nAppWindowWidth=%3\nAppWindowHeight=%4\n")
                .arg(left)
                .arg(top)
                .arg(width)
                .arg(height)
                .toLatin1();
        };
        QTest::newRow("saved at another scale") << saved(0, 0, 2520, 1800) << QRect(0, 0, 1024, 768);
        QTest::newRow("wider than the screen") << saved(200, 100, 1400, 500) << QRect(0, 100, 1024, 500);
        QTest::newRow("past the right edge") << saved(800, 100, 600, 400) << QRect(424, 100, 600, 400);
        QTest::newRow("past the bottom") << saved(100, 600, 600, 400) << QRect(100, 368, 600, 400);
        QTest::newRow("inside stays") << saved(100, 80, 700, 500) << QRect(100, 80, 700, 500);
    }

    void theWindowComesBackInsideTheScreen()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRect, window);
        WriteAll(m_ini, file);
        auto w = Start();
        QCOMPARE(QRect(w->x(), w->y(), w->width(), w->height()), window);
    }

    // Of two screens, the one that shows most of the window keeps it.
    void aSecondScreenKeepsItsWindow()
    {
        // The window spans 1900 to 2800 across and 700 to 1300 down, so it shows only on the
        // second screen, which ends at 2304 and 1000. Moved inside, it starts at 2304 - 900 = 1404
        // and 1000 - 600 = 400.
        WriteAll(m_ini, "[General]\nAppWindowLeft=1900\nAppWindowTop=700\nAppWindowWidth=900\nAppWindowHeight=600\n");
        const TWindowSettings s = ReadWindowSettings(m_ini, {QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1000)});
        QCOMPARE(s.Geometry(), QRect(1404, 400, 900, 600));
    }

    // A size below the smallest is no size the user chose: it reads as the
    // default, 90% of the 1024 by 768 screen, 922 by 691.
    void theSmallestSizeIsAHundredBothWays_data()
    {
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QSize>("read");
        QTest::newRow("the smallest stays") << QSize(100, 100) << QSize(100, 100);
        // Width and height are judged apart: 99 gives way to the default 922 while the height of
        // 100 beside it is kept.
        QTest::newRow("one narrower is the default width") << QSize(99, 100) << QSize(922, 100);
        QTest::newRow("one lower is the default height") << QSize(100, 99) << QSize(100, 691);
    }

    void theSmallestSizeIsAHundredBothWays()
    {
        QFETCH(QSize, saved);
        QFETCH(QSize, read);
        WriteAll(m_ini, QStringLiteral("[General]\nAppWindowLeft=0\nAppWindowTop=0\nAppWindowWidth=%1\nAppWindowHeight=%2\n")
                            .arg(saved.width())
                            .arg(saved.height())
                            .toLatin1());
        // Read without a main window, so the size compared is the one the settings give and not
        // one a window's layout has had a say in.
        QCOMPARE(ReadWindowSettings(m_ini, {QRect(0, 0, 1024, 768)}).Geometry().size(), read);
    }

    // Each row must end in the same state as a first run, so one bad value may not spoil the
    // settings around it or stop the window from starting.
    void damagedSettingsFallBackToDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Not a number, a number in exponent form, negative numbers and one too large for a 32-bit
        // integer: each of them counts as no value.
        QTest::newRow("garbage numbers") << QByteArray("[General]\nAppWindowWidth=wide\nAppWindowHeight=1e9\n"
                                                       "[Grid]\nColWidth0=-5\nColWidth1=99999999999\nFontSize=-3\n");
        QTest::newRow("lines without equals and no sections") << QByteArray("AppWindowWidth\n[General\n=\n==3\n");
        static const char junk[] = "\x00\xff\xfe[\x01]\r\r\n\x7f=\x80";
        // The length is passed because the data starts with a zero byte, at which a plain C string
        // would end. The 1 taken off is the terminating zero the compiler adds.
        QTest::newRow("binary junk") << QByteArray(junk, sizeof junk - 1);
        // Neither of the last two rows saves a size, so the default size applies, and the position
        // is dropped for the centred one instead of being moved to the nearest edge.
        QTest::newRow("off every screen") << QByteArray("[General]\nAppWindowLeft=-30000\nAppWindowTop=50000\n");
        QTest::newRow("title bar above the screen") << QByteArray("[General]\nAppWindowTop=-300\n");
    }

    void damagedSettingsFallBackToDefaults()
    {
        QFETCH(QByteArray, file);
        WriteAll(m_ini, file);
        auto w = Start();
        QCOMPARE(QRect(w->x(), w->y(), w->width(), w->height()), QRect(51, 38, 922, 691));
        QCOMPARE(Widths(*w), (QList<int>{70, 50, 80, 80, 80, 90, 90}));
        QCOMPARE(GridOf(*w)->font().pointSize(), 8);
        QCOMPARE(Options(*w), QStringList{QStringLiteral("mnuTransactionAddOptionsKeepAdding")});
    }

    // The run adds the keys that are missing from [General] and the sections that are missing from
    // the file, so this shows that a write edits the text in place instead of writing the file
    // anew.
    void commentsAndUnknownKeysSurviveAWrite()
    {
        WriteAll(m_ini, "; kept by hand\r\n[General]\r\nTheme=dark\r\nAppWindowWidth=700\r\n\r\n[Other]\r\nKey=1\r\n");
        {
            auto w = Start();
            w->show();
            QVERIFY(w->close());
        }
        const QString text = QString::fromUtf8(ReadAll(m_ini));
        // The saved width equals the one in the file, so these lines must come out unchanged, and
        // new keys of the section can only follow them.
        QVERIFY(text.startsWith(QStringLiteral("; kept by hand\r\n[General]\r\nTheme=dark\r\nAppWindowWidth=700\r\n")));
        QVERIFY(text.contains(QStringLiteral("[Other]\r\nKey=1\r\n")));
        QVERIFY2(!text.contains(QLatin1String("\n\n")) || text.contains(QLatin1String("\r\n\r\n")), "line ends stay CR LF");
        // The missing keys join the section that is there; a second [General] is not started for
        // them.
        QCOMPARE(text.count(QStringLiteral("[General]")), 1);
    }

    // A family name with line breaks, written as it is, would put a second [Options] section with
    // its own KeepOnAdding into the file. The name has to stay on its one line.
    void aFontNameCannotAddLines()
    {
        {
            auto w = Start();
            QFont font = GridOf(*w)->font();
            font.setFamily(QStringLiteral("Evil\r\n[Options]\r\nKeepOnAdding=0"));
            m_prompter->ExpectFont(TFontChoice{font, QColor(Qt::black)});
            ActionNamed(*w, "mnuEditSetGridFont")->trigger();
            w->show();
            QVERIFY(w->close());
        }
        auto w = Start();
        QVERIFY(ActionNamed(*w, "mnuTransactionAddOptionsKeepAdding")->isChecked());
        // Lines are compared whole or by their start, so the same text inside the FontName line
        // does not count.
        const QStringList lines = QString::fromUtf8(ReadAll(m_ini)).split(QLatin1Char('\n'));
        QCOMPARE(lines.count(QStringLiteral("[Options]")), 1);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QString& line) { return line.startsWith(QLatin1String("KeepOnAdding=")); }),
                 1);
    }

    // The font can be set from the tool button and from the menu; both ask through the same
    // prompter. Strike-out takes effect at once although the settings file has no key for it.
    void setGridFontTakesTheChosenFont()
    {
        auto w = Start();
        QFont chosen(QStringLiteral("Liberation Mono"));
        chosen.setPointSize(14);
        chosen.setStrikeOut(true);
        m_prompter->ExpectFont(TFontChoice{chosen, QColor(128, 0, 0)});
        Named<QToolButton>(*w, "btnSetGridFont")->click();
        // The question starts from the font the grid has now, here still the default.
        QCOMPARE(m_prompter->LastFontOffered().Font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(GridOf(*w)->font().family(), QStringLiteral("Liberation Mono"));
        QVERIFY(GridOf(*w)->font().strikeOut());
        QCOMPARE(GridOf(*w)->palette().color(QPalette::Text), QColor(128, 0, 0));
        QCOMPARE(GridOf(*w)->palette().color(QPalette::Text), QColor(128, 0, 0));

        // No font chosen, as when the user cancels, leaves the grid with the font it had.
        m_prompter->ExpectFont(std::nullopt);
        ActionNamed(*w, "mnuEditSetGridFont")->trigger();
        QCOMPARE(GridOf(*w)->font().family(), QStringLiteral("Liberation Mono"));
    }

    // Remembered CSV mappings live in [Import Mappings], a key per line of
    // the mapping under a name that stands for the header's columns.
    void rememberedMappingsComeBackForTheirHeaderOnly()
    {
        // The section is there but holds only a comment, so the first Recall() must find nothing,
        // and the keys written later must land between that comment and [Other].
        WriteAll(m_ini, "[General]\nTheme=dark\n\n[Import Mappings]\n; by hand\n[Other]\nKey=1\n");
        const import::TCsvHeader header = *import::FindCsvHeader("When,What,Money,Units,Fund\n1/2/2024,Buy,10,1,X\n");
        // As many columns as the first header and the same row of data, but other names for three
        // of the columns, which is enough to make it a different header.
        const import::TCsvHeader other = *import::FindCsvHeader("Day,Kind,Value,Units,Fund\n1/2/2024,Buy,10,1,X\n");
        import::TCsvMapping mapping;
        mapping.Column(import::TCsvField::Date) = {"When"};
        mapping.Column(import::TCsvField::Action) = {"What"};
        mapping.Column(import::TCsvField::Amount) = {"Money"};
        mapping.Column(import::TCsvField::Shares) = {"Units"};
        mapping.DateOrder = import::TDateOrder::DayFirst;
        mapping.DecimalMark = ',';
        // An action may have several words, so the list holds Buy twice and both must come back.
        mapping.Words = {{import::TCsvAction::Buy, "Purchase"}, {import::TCsvAction::Buy, "Switch in"},
                         {import::TCsvAction::Sell, "Redemption"}};
        TSettingsCsvMappings mappings(m_ini);
        QVERIFY(!mappings.Recall(header));
        mappings.Remember(header, mapping);
        // A new object, so the mapping can only come from the file and not from anything the first
        // one holds.
        const auto recalled = TSettingsCsvMappings(m_ini).Recall(header);
        QVERIFY(recalled);
        // Compared as the text the mappings are written in, which covers columns, date order,
        // decimal mark and words together.
        QCOMPARE(import::WriteCsvMapping(*recalled), import::WriteCsvMapping(mapping));
        QVERIFY(!mappings.Recall(other));
        const QString text = QString::fromUtf8(ReadAll(m_ini));
        QVERIFY(text.startsWith(QStringLiteral("[General]\nTheme=dark\n\n[Import Mappings]\n; by hand\n")));
        QVERIFY(text.endsWith(QStringLiteral("\n[Other]\nKey=1\n")));

        // A shorter mapping later for the same header leaves nothing of the
        // longer one; keys typed in another case are the same keys.
        mapping.Words = {{import::TCsvAction::Buy, "Purchase"}};
        mappings.Remember(header, mapping);
        QCOMPARE(import::WriteCsvMapping(*mappings.Recall(header)), import::WriteCsvMapping(mapping));
        // Upper case changes the section, the keys and the values alike. The mapping is still
        // found, and its column now reads MONEY, which shows that values are taken as they stand
        // while names are matched without regard to case.
        WriteAll(m_ini, ReadAll(m_ini).toUpper());
        const auto upper = mappings.Recall(header);
        QVERIFY(upper);
        QCOMPARE(upper->ColumnName(import::TCsvField::Amount), std::string("MONEY"));

        // Without a settings file nothing is kept.
        TSettingsCsvMappings none{QString()};
        none.Remember(other, mapping);
        QVERIFY(!none.Recall(other));
    }

    // The Portfolio's keys and the benchmarks live in their own sections,
    // written as the windows write them, and a run of the main window,
    // which writes its own keys, leaves them as they are.
    void portfolioKeysAndBenchmarksComeBack()
    {
        WriteAll(m_ini, "[Other]\nKey=1\n");
        TSettingsPortfolio portfolio(m_ini);
        // A file without the section gives the defaults, not nothing; an empty result is kept for
        // having no settings file at all, as the end of this test shows.
        const auto nothingYet = portfolio.Recall();
        QVERIFY(nothingYet);
        QCOMPARE(nothingYet->Folder, QString());
        QCOMPARE(nothingYet->Subfolders, 0);
        QCOMPARE(nothingYet->SortColumn, int(pcName));
        QCOMPARE(nothingYet->SortOrder, 0);
        QCOMPARE(nothingYet->Widths, QString());

        TPortfolioSettings kept;
        kept.Folder = QStringLiteral("/home/me/Fonds \u00e9t\u00e9");
        kept.Subfolders = 1;
        kept.SortColumn = 3;
        kept.SortOrder = 1;
        kept.Widths = QStringLiteral("120,80,90");
        portfolio.Remember(kept);
        TSettingsBenchmarks benchmarks(m_ini);
        QCOMPARE(benchmarks.Recall(QStringLiteral("/funds/a.trx")), QString());
        benchmarks.Remember(QStringLiteral("/funds/a.trx"), QStringLiteral("/funds/index.trx"));
        // The whole text is compared: new sections go at the end, each after a blank line, with
        // keys in the order they were written. The folder's accents are stored as UTF-8, and a
        // benchmark's key is the path of its fund.
        QCOMPARE(QString::fromUtf8(ReadAll(m_ini)),
                 QStringLiteral("[Other]\nKey=1\n\n[Portfolio]\nFolder=/home/me/Fonds \u00e9t\u00e9\nSubfolders=1\n"
                                "SortColumn=3\nSortOrder=1\nWidths=120,80,90\n\n[Benchmarks]\n"
                                "/funds/a.trx=/funds/index.trx\n"));

        // The window lives only until the end of this statement, so its keys are in the file
        // before the next line reads it.
        Start()->close();
        QVERIFY(ReadAll(m_ini).contains("[General]\nAppWindowWidth="));
        const auto recalled = TSettingsPortfolio(m_ini).Recall();
        QVERIFY(recalled);
        QCOMPARE(recalled->Folder, kept.Folder);
        QCOMPARE(recalled->Subfolders, 1);
        QCOMPARE(recalled->SortColumn, 3);
        QCOMPARE(recalled->SortOrder, 1);
        QCOMPARE(recalled->Widths, kept.Widths);
        QCOMPARE(TSettingsBenchmarks(m_ini).Recall(QStringLiteral("/funds/a.trx")), QStringLiteral("/funds/index.trx"));
        QCOMPARE(TSettingsBenchmarks(m_ini).Recall(QStringLiteral("/funds/b.trx")), QString());

        // Forgetting a benchmark keeps the key, empty, as the window always has.
        benchmarks.Remember(QStringLiteral("/funds/a.trx"), QString());
        // The default "none" tells an empty key from a missing one: a missing key would give
        // "none". Recall() alone could not show this, as it gives an empty string for both.
        QCOMPARE(TProfile(m_ini).ReadString(QStringLiteral("Benchmarks"), QStringLiteral("/funds/a.trx"),
                                            QStringLiteral("none")),
                 QString());

        // Without a settings file nothing is kept.
        TSettingsPortfolio nowhere{QString()};
        nowhere.Remember(kept);
        QVERIFY(!nowhere.Recall());
        TSettingsBenchmarks noBenchmarks{QString()};
        noBenchmarks.Remember(QStringLiteral("/funds/a.trx"), QStringLiteral("/funds/index.trx"));
        QCOMPARE(noBenchmarks.Recall(QStringLiteral("/funds/a.trx")), QString());
    }

    void profileServices()
    {
        // The object can be const though it writes, since what it changes is the file. It sees the
        // texts that WriteAll() puts there later without being made anew.
        const TProfile profile(m_ini);
        // The file does not exist yet, so both reads give the default passed in.
        QCOMPARE(profile.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7), 7);
        QCOMPARE(profile.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(profile.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
        QVERIFY(profile.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("two words")));
        // Section and key are matched without regard to case, so this replaces the 1 under [A] and
        // keeps the spelling already in the file: k=-42, not a new K.
        QVERIFY(profile.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("-42")));
        QVERIFY(profile.WriteString(QStringLiteral("A"), QStringLiteral("other"), QStringLiteral("3")));
        QCOMPARE(ReadAll(m_ini), QByteArray("[A]\nk=-42\nother=3\n\n[B]\nx=two words\n"));
        QCOMPARE(profile.ReadInteger(QStringLiteral("a"), QStringLiteral("K"), 0), -42);
        QCOMPARE(profile.ReadString(QStringLiteral("B"), QStringLiteral("x"), QString()), QStringLiteral("two words"));
        QVERIFY(profile.WriteString(QStringLiteral("B"), QStringLiteral("long"), QString(300, QLatin1Char('z'))));
        // Writing takes the 300 characters without complaint, but a read gives back at most 254,
        // so longer values come back cut.
        QCOMPARE(profile.ReadString(QStringLiteral("B"), QStringLiteral("long"), QString()).size(), 254);

        // A section whole, read once: its keys in order, a key written
        // twice as its first value, the section's other part included.
        WriteAll(m_ini, "[S]\nb=2\na=\" one \"\n[T]\nc=3\n[s]\nB=9\nd=4\n; c=5\n");
        using TPairs = std::vector<std::pair<QString, QString>>;
        // The second [s] adds d but not its B=9, since b already has 2. The quotes are taken off
        // and keep the spaces inside them, and the commented c=5 is no key.
        QCOMPARE(profile.ReadSection(QStringLiteral("s")),
                 (TPairs{{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral(" one ")},
                         {QStringLiteral("d"), QStringLiteral("4")}}));
        QVERIFY(profile.ReadSection(QStringLiteral("none")).empty());
        // Several keys in one write; a key that cannot be written fails the
        // write of it alone.
        QVERIFY(!profile.WriteStrings(QStringLiteral("T"), {{QStringLiteral("c"), QStringLiteral("30")},
                                                            {QStringLiteral("x=y"), QStringLiteral("1")},
                                                            {QStringLiteral("e"), QStringLiteral("5")}}));
        // The key with an equals sign in its name is left out and makes the result false, yet c is
        // replaced and e added at the end of [T]. The rest, the split section and the quotes
        // included, stays as it was.
        QCOMPARE(ReadAll(m_ini), QByteArray("[S]\nb=2\na=\" one \"\n[T]\nc=30\ne=5\n[s]\nB=9\nd=4\n; c=5\n"));
    }
};

// The class is declared in this source file and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
