// The Portfolio window over a folder of hand-made funds: every figure worked
// out by hand and checked against the report tool's portfolio of the same
// files.
#include "files.h"
#include "widgets.h"
#include "windowtest.h"
#include "dialogs/fportfolio.h"
#include "calculators/portfoliotext.h"
#include "model/fund.h"
#include "app/windowsettings.h"
#include "platform/profile.h"
#include "platform/qtprinter.h"
#include "records.h"
#include "regional.h"
#include "report/report.h"

#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <sstream>

using namespace sharetide;
using sharetide::testing::Day;
using sharetide::testing::Named;
using sharetide::testing::NamedFund;
using sharetide::testing::Record;
using sharetide::testing::Shown;
using sharetide::testing::Texts;

namespace {

// The report tool's lines, cut into cells.
std::vector<std::vector<std::string>> Lines(const std::string& text)
{
    // Cells are cut at tabs and lines at line ends, so "Total", a tab and "$1.00" give two cells.
    // A blank line still gives one empty cell, which is why callers may use front() on every line.
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        // What follows the last tab is kept even when empty. A fund's line with nothing in its
        // last cell must still count 13 cells, and the test below indexes that cell.
        cells.push_back(line.substr(start));
        lines.push_back(cells);
    }
    return lines;
}

} // namespace

// Each test works on its own folder, profile and printer, made anew by init(). A test opens the
// window through Open(), looks its controls up by object name and reads what they show. Windows
// are locals of the tests, so they are gone before cleanup() takes the folder away.
class TestPortfolioWindow : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // Fixes today at 07/01/24 for as long as it lives; the ages in days and the last year's return
    // are counted from that date.
    std::unique_ptr<testing::TFixedToday> m_today;
    // Removes the directory from the disk when it is destroyed. The profile and the saved CSV and
    // PDF files lie beside the funds folder, not in it, so they don't turn up among the funds.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The window gets this by reference through a lambda, so it must outlive every window opened
    // on it.
    std::unique_ptr<TQtPrinter> m_printer;
    // The paths the window asked to have opened, in order. Nothing is really opened; a test
    // compares this list instead.
    std::vector<std::string> m_opened;

    QString Folder() const { return m_dir->filePath(QStringLiteral("funds")); }
    std::string FolderPath() const { return Folder().toStdString(); }
    QString Profile() const { return m_dir->filePath(QStringLiteral("SHRTIDE.INI")); }

    // As of 07/01/24 (today):
    //   alpha.trx        100 shares bought at $10.00 on 06/01/23, at the
    //                    marker's $12.00 of 06/28/24 (3 days old): $1,200.00;
    //                    in $1,000.00; return $200.00. Nothing moved in the
    //                    last year: time-weighted 1200 / 1000 - 1 = 20.0%.
    //   sub1/growth.trx  100 shares at the purchase's $5.00 of 03/01/24, 122
    //                    days old (31 + 30 + 31 + 30): $500.00, return $0.00.
    //   sub2/growth.trx  30 shares bought for $300.00, a $15.00 cash dividend,
    //                    10 sold for $100.00 on 06/30/24: 20 x $10.00 = $200.00;
    //                    out $115.00; return 200 + 115 - 300 = $15.00.
    //   damaged.trx      says three records and holds one; notes.trx is text.
    // Total $1,900.00, in $1,800.00, out $115.00, return $215.00; the shares of
    // it 1200 / 1900 = 63.2%, 500 / 1900 = 26.3%, 200 / 1900 = 10.5%. The
    // Growth funds are younger than a year: no time-weighted return.
    void WriteFolder()
    {
        QDir(m_dir->path()).mkpath(QStringLiteral("funds/sub1"));
        QDir(m_dir->path()).mkpath(QStringLiteral("funds/sub2"));
        // A failed QVERIFY returns from the lambda alone: the test is marked as failed, but the
        // files after it are still written.
        const auto write = [this](const char* name, const QByteArray& bytes) {
            QVERIFY(testing::WriteAll(Folder() + QLatin1Char('/') + QString::fromLatin1(name), bytes));
        };
        // The marker carries a price but no money and no shares, so it raises the value from
        // $1,000.00 to $1,200.00 and leaves money in at $1,000.00.
        write("alpha.trx", testing::FileOf(NamedFund({Record(ttBuy, 2023, 6, 1, 1000, 10, 100),
                                                      Record(ttNAVMarker, 2024, 6, 28, 0, 12, 0)},
                                                     "Alpha Income", "ALPIX")));
        write("sub1/growth.trx",
              testing::FileOf(NamedFund({Record(ttBuy, 2024, 3, 1, 500, 5, 100)}, "Growth", "GROWX")));
        // Name and symbol are the same as in sub1, so only the path tells the two funds apart. The
        // sale on 06/30/24 also gives the latest price, one day old, which the window shows as a
        // plain date.
        write("sub2/growth.trx",
              testing::FileOf(NamedFund({Record(ttBuy, 2024, 2, 1, 300, 10, 30),
                                         Record(ttDividend, 2024, 4, 1, 15, 0, 0, 0),
                                         Record(ttSell, 2024, 6, 30, 100, 10, 10)},
                                        "Growth", "GROWX")));
        write("damaged.trx",
              testing::ToQByteArray(testing::RawFundFile({Record(ttBuy, 2024, 1, 2, 1000, 10, 100)}, 3)));
        write("notes.trx", QByteArray("These are not a fund's records.\n"));
        write("readme.txt", QByteArray("Not a fund file by its name.\n"));
    }

    // Opens the window on the test's folder and waits until it has been read. The subfolder choice
    // goes into the profile first, because the window takes its settings from there. Only that
    // entry is overwritten, so a sort order or column width kept by an earlier window in the same
    // test survives.
    std::unique_ptr<TfrmPortfolio> Open(bool subfolders = true)
    {
        (void)TProfile(Profile()).WriteString(QStringLiteral("Portfolio"), QStringLiteral("Subfolders"),
                                              subfolders ? QStringLiteral("1") : QStringLiteral("0"));
        TPortfolioServices services;
        services.Prompter = m_prompter.get();
        services.Regional = testing::UnitedStates();
        services.Memory = std::make_shared<TSettingsPortfolio>(Profile());
        services.Printer = {[this]() -> IPrinter& { return *m_printer; }, [] {}};
        services.OpenFund = [this](const std::string& path) { m_opened.push_back(path); };
        services.FirstFolder = FolderPath();
        auto window = std::make_unique<TfrmPortfolio>(std::move(services));
        ShowActive(*window);
        // The wait runs the event loop, for ten seconds at most. QVERIFY can't stand in a function
        // that returns a value, so a timeout only warns and the caller's own comparisons have to
        // fail.
        if (!QTest::qWaitFor([&window] { return !window->IsReading(); }, 10000))
            qWarning("the folder was still being read");
        return window;
    }

    // The row of the file, by the path the table shows.
    static int RowOf(const TfrmPortfolio& w, const QString& file)
    {
        // Gives -1 when no row shows the path. Rows move when the table is sorted or read again,
        // so look the row up afresh after either instead of keeping the number.
        auto* table = Named<QTableWidget>(w, "tblFunds");
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, pcFile)->text() == file)
                return row;
        return -1;
    }

    static QStringList Column(const TfrmPortfolio& w, int column)
    {
        // The cells come in the order the rows stand in at the moment, so this serves to check
        // sorting as well as content.
        QStringList cells;
        auto* table = Named<QTableWidget>(w, "tblFunds");
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->item(row, column)->text();
        return cells;
    }

private Q_SLOTS:
    void init()
    {
        // The base class goes first, and WriteFolder() last because it needs m_dir. QtTest runs
        // init() before every test function and cleanup() after it, even a failed one.
        TWindowTest::init();
        m_today = std::make_unique<testing::TFixedToday>(Day(2024, 7, 1));
        m_dir = std::make_unique<QTemporaryDir>();
        m_printer = std::make_unique<TQtPrinter>();
        m_opened.clear();
        WriteFolder();
    }

    void cleanup()
    {
        // Lets go of the fixed date, so that it doesn't reach beyond this test; the base class is
        // cleaned up last, the reverse of init().
        m_today.reset();
        m_dir.reset();
        TWindowTest::cleanup();
    }

    // Checks the window twice: against texts worked out by hand, then against what the report tool
    // prints for the same files and date. The first catches an error the two share, the second
    // covers the rates, which are not worked out here.
    void everyFigureIsWorkedOutByHandAndIsThePortfolios()
    {
        auto w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Portfolio"));
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("07/01/2024"));
        auto* table = Named<QTableWidget>(*w, "tblFunds");
        // Five fund files, the text file left out; names sort the rows.
        QCOMPARE(table->rowCount(), 5);
        // The position of a text in its list is its column number, from the name at 0 to the total
        // return at 9. A column put in among these shifts the texts after it.
        const std::map<QString, std::vector<std::string>> expected = {
            {QStringLiteral("alpha.trx"),
             {"Alpha Income", "ALPIX", "100.000", "$12.00", "06/28/24", "$1,200.00", "63.2%", "$1,000.00", "$0.00",
              "$200.00"}},
            {QStringLiteral("sub1/growth.trx"),
             {"Growth", "GROWX", "100.000", "$5.00", "price of 03/01/24, 122 days old", "$500.00", "26.3%", "$500.00",
              "$0.00", "$0.00"}},
            {QStringLiteral("sub2/growth.trx"),
             {"Growth", "GROWX", "20.000", "$10.00", "06/30/24", "$200.00", "10.5%", "$300.00", "$115.00", "$15.00"}},
        };
        for (const auto& [file, cells] : expected) {
            const int row = RowOf(*w, file);
            QVERIFY2(row >= 0, qPrintable(file));
            for (std::size_t c = 0; c < cells.size(); ++c)
                QCOMPARE(table->item(row, static_cast<int>(c))->text().toStdString(), cells[c]);
        }
        QCOMPARE(table->item(RowOf(*w, QStringLiteral("alpha.trx")), pcLastYear)->text(), QStringLiteral("20.0%"));
        QCOMPARE(table->item(RowOf(*w, QStringLiteral("sub1/growth.trx")), pcLastYear)->text(), QString());
        // The old price is marked in red; the others are not.
        QVERIFY(table->item(RowOf(*w, QStringLiteral("sub1/growth.trx")), pcPriceDate)->foreground().color().red() > 150);
        auto* total = Named<QTableWidget>(*w, "tblTotal");
        // By column number again, in the single row of the total's own table. Symbol, shares,
        // price and price date stay empty, as they have no sum over different funds.
        const std::vector<std::string> totals = {"Total", "", "", "", "", "$1,900.00", "100.0%", "$1,800.00",
                                                 "$115.00", "$215.00"};
        for (std::size_t c = 0; c < totals.size(); ++c)
            QCOMPARE(total->item(0, static_cast<int>(c))->text().toStdString(), totals[c]);

        // Every figure, the rates too, is what the report tool's portfolio
        // prints for the same files on the same date; the files it cannot
        // read are greyed with the reason it gives.
        std::vector<std::string> args = {"portfolio"};
        for (const char* file : {"alpha.trx", "damaged.trx", "notes.trx", "sub1/growth.trx", "sub2/growth.trx"})
            args.push_back(FolderPath() + "/" + file);
        args.insert(args.end(), {"--date", "07/01/24"});
        std::ostringstream out, err;
        // The result is 1 because two of the files can't be read; the three good funds are still
        // printed to out, and the reasons go to err.
        QCOMPARE(RunReport(args, testing::UnitedStates(), out, err), 1);
        int funds = 0;
        // There is no line of titles: whatever doesn't begin with "Total" is taken as a fund, and
        // the count of three after the loop holds that to be so.
        for (const auto& line : Lines(out.str())) {
            if (line.front() == "Total") {
                QCOMPARE(line.size(), std::size_t{6});
                // Pairs the window's column with the cell of the report's total line, which has
                // six cells and an order of its own.
                for (const auto& [column, cell] : {std::pair{pcValue, 1}, {pcMoneyIn, 2}, {pcMoneyOut, 3},
                                                   {pcTotalReturn, 4}, {pcRate, 5}})
                    QCOMPARE(total->item(0, column)->text().toStdString(), line[static_cast<std::size_t>(cell)]);
                // Without this, two empty rates would compare as equal and prove nothing.
                QVERIFY(!line[5].empty());
                continue;
            }
            ++funds;
            QCOMPARE(line.size(), std::size_t{13});
            // The report prints the whole path and the window the part below the folder. The 1
            // drops the slash, so "<folder>/sub1/growth.trx" becomes "sub1/growth.trx".
            const QString file = QString::fromStdString(line[1].substr(FolderPath().size() + 1));
            const int row = RowOf(*w, file);
            QVERIFY(row >= 0);
            // The report has the price's date in cell 6 and the remark on an old price in cell 12;
            // the window shows one or the other in a single column. For sub1/growth.trx that is
            // "price of 03/01/24, 122 days old".
            const std::string priceDate = line[12].empty() ? line[6] : line[12];
            for (const auto& [column, cell] :
                 {std::pair{pcName, line[2]}, {pcSymbol, line[3]}, {pcShares, line[4]}, {pcPrice, line[5]},
                  {pcPriceDate, priceDate}, {pcValue, line[7]}, {pcMoneyIn, line[8]}, {pcMoneyOut, line[9]},
                  {pcTotalReturn, line[10]}, {pcRate, line[11]}})
                QCOMPARE(table->item(row, column)->text().toStdString(), cell);
        }
        QCOMPARE(funds, 3);
        // The time-weighted return is the returns command's for the last year.
        std::ostringstream returns, returnsErr;
        QCOMPARE(RunReport({"returns", FolderPath() + "/alpha.trx", "--date", "07/01/24"}, testing::UnitedStates(),
                           returns, returnsErr),
                 0);
        bool lastYear = false;
        // The size is tested first, since shorter lines have no cell 4 to read. The flag makes the
        // test fail if no "1 year" line turns up, where the loop alone would pass without
        // comparing anything.
        for (const auto& line : Lines(returns.str()))
            if (line.size() > 4 && line[0] == "Period" && line[1] == "1 year") {
                lastYear = true;
                QCOMPARE(table->item(RowOf(*w, QStringLiteral("alpha.trx")), pcLastYear)->text().toStdString(), line[4]);
            }
        QVERIFY(lastYear);
        for (const char* file : {"damaged.trx", "notes.trx"}) {
            const int row = RowOf(*w, QString::fromLatin1(file));
            QVERIFY(row >= 0);
            const std::string path = FolderPath() + "/" + file;
            const std::string said = table->item(row, pcName)->text().toStdString();
            // An empty text is found in any string, so the search in err would succeed for a blank
            // cell. The reason stands in the name column.
            QVERIFY(!said.empty());
            QVERIFY2(err.str().find(said) != std::string::npos, said.c_str());
            QCOMPARE(table->item(row, pcValue)->text(), QString());
            QCOMPARE(table->item(row, pcName)->foreground().color(),
                     w->palette().color(QPalette::Disabled, QPalette::Text));
        }
        QVERIFY(Shown(*w, "lblStatus").contains(QStringLiteral("2 not read")));

        // The chart: the largest fund first; the total month by month,
        // Jun 30 2023 to Jan 31 1,000; Feb 29 + 300 = 1,300; Mar 31 + 500 =
        // 1,800 to May; Jun 30 1,200 + 500 + 200 = 1,900, and on the day itself.
        const auto* chart = Named<TPortfolioChart>(*w, "chtPortfolio");
        QCOMPARE(chart->Names(), Texts({"Alpha Income", "Growth", "Growth"}));
        // The bars lie on their side: a fund's value is the X of its point, in the order of the
        // names. On the line X is the day and Y the total.
        std::vector<float> bars, line, days;
        for (const TChartPoint& p : chart->Bars().Points)
            bars.push_back(p.X);
        for (const TChartPoint& p : chart->Line().Points) {
            line.push_back(p.Y);
            days.push_back(p.X);
        }
        QCOMPARE(bars, (std::vector<float>{1200, 500, 200}));
        // Fourteen points: thirteen month ends from June 2023 to June 2024, then 07/01/24. The
        // first eight, to January, hold Alpha alone at its purchase price of $10.00, as the $12.00
        // marker comes only on 06/28/24. Whole amounts of this size are exact in a float, so
        // equality is a fair test.
        QCOMPARE(line, (std::vector<float>{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1300, 1800, 1800, 1800,
                                           1900, 1900}));
        QCOMPARE(days.front(), static_cast<float>(Day(2023, 6, 30)));
        QCOMPARE(days.back(), static_cast<float>(Day(2024, 7, 1)));
    }

    void withoutSubfoldersAndOnAnotherDate()
    {
        auto w = Open(false);
        QCOMPARE(Column(*w, pcFile), Texts({"alpha.trx", "damaged.trx", "notes.trx"}));
        // Ticking the choice reads the subfolders too.
        Named<QCheckBox>(*w, "chkSubfolders")->setChecked(true);
        // The reading ends only after the event loop has run, so the row count must wait for it.
        // The wait passes at once if no reading has begun, so it relies on the tick starting one
        // immediately.
        QTRY_VERIFY(!w->IsReading());
        QCOMPARE(Named<QTableWidget>(*w, "tblFunds")->rowCount(), 5);
        // On 03/31/24 Alpha's price is the purchase's of 06/01/23, 304 days
        // before (30 + 31 + 31 + 30 + 31 + 30 + 31 + 31 + 29 + 30); the second
        // Growth holds its 30 shares.
        testing::Retype(w.get(), "txtDate", QStringLiteral("3/31/24"), Qt::Key_Tab, Qt::TabFocusReason);
        // Leaving the date field with Tab takes the new date and has the folder read again.
        QTRY_VERIFY(!w->IsReading());
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("03/31/2024"));
        auto* table = Named<QTableWidget>(*w, "tblFunds");
        const int alpha = RowOf(*w, QStringLiteral("alpha.trx"));
        QCOMPARE(table->item(alpha, pcPriceDate)->text(), QStringLiteral("price of 06/01/23, 304 days old"));
        // The marker of 06/28/24 lies after the chosen date and must not count: 100 x $10.00.
        QCOMPARE(table->item(alpha, pcValue)->text(), QStringLiteral("$1,000.00"));
        QCOMPARE(table->item(RowOf(*w, QStringLiteral("sub2/growth.trx")), pcValue)->text(), QStringLiteral("$300.00"));
        // $1,000.00 + $500.00 + $300.00. The second Growth still has all 30 shares, since its sale
        // is dated 06/30/24.
        QCOMPARE(Named<QTableWidget>(*w, "tblTotal")->item(0, pcValue)->text(), QStringLiteral("$1,800.00"));
    }

    void enterOrADoubleClickOpensTheFund()
    {
        auto w = Open();
        auto* table = Named<QTableWidget>(*w, "tblFunds");
        table->setFocus();
        table->setCurrentCell(RowOf(*w, QStringLiteral("sub2/growth.trx")), pcValue);
        QTest::keyClick(table, Qt::Key_Return);
        // The whole list is compared, so one press must open the fund once, and by its full path,
        // not the shorter one in the table.
        QCOMPARE(m_opened, std::vector<std::string>{FolderPath() + "/sub2/growth.trx"});
        // A greyed file is not offered to the main window, which would refuse it.
        table->setCurrentCell(RowOf(*w, QStringLiteral("notes.trx")), pcName);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(m_opened.size(), std::size_t{1});
        const int alpha = RowOf(*w, QStringLiteral("alpha.trx"));
        // The rectangle is in the viewport's coordinates, so the clicks must go to the viewport
        // and not to the table, whose headers would shift them.
        const QRect cell = table->visualItemRect(table->item(alpha, pcName));
        // A double click is a click and then a second press, as the mouse gives it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(QString::fromStdString(m_opened.back()), Folder() + QStringLiteral("/alpha.trx"));
        // Opening a fund leaves the portfolio on the screen.
        QVERIFY(w->isVisible());
    }

    void aClickSortsAndTheOrderAndWidthsAreKept()
    {
        {
            // The inner block closes and destroys this window before the second one opens, so what
            // the second shows can only have come through the profile.
            auto w = Open();
            auto* table = Named<QTableWidget>(*w, "tblFunds");
            QHeaderView* header = table->horizontalHeader();
            // Money out is a figure, not a text: $115.00 after $0.00.
            const QPoint title(header->sectionViewportPosition(pcMoneyOut) + 5, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
            // The files without figures sort after the funds, so the three amounts are rows 0 to
            // 2. Backwards those two files take rows 0 and 1, and the amounts begin at row 2.
            QCOMPARE(Column(*w, pcMoneyOut).mid(0, 3), Texts({"$0.00", "$0.00", "$115.00"}));
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
            // Backwards the files without figures come first.
            QCOMPARE(Column(*w, pcMoneyOut).mid(2), Texts({"$115.00", "$0.00", "$0.00"}));
            table->setColumnWidth(pcName, 201);
            w->close();
        }
        auto w = Open();
        auto* table = Named<QTableWidget>(*w, "tblFunds");
        // The braces turn the enumerator into an int, as QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int{pcMoneyOut});
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Column(*w, pcMoneyOut).mid(2), Texts({"$115.00", "$0.00", "$0.00"}));
        QCOMPARE(table->columnWidth(pcName), 201);
        QVERIFY(Named<QCheckBox>(*w, "chkSubfolders")->isChecked());
        QCOMPARE(TProfile(Profile()).ReadString(QStringLiteral("Portfolio"), QStringLiteral("Folder"), QString()),
                 Folder());
    }

    void aFundSavedInTheFolderIsShown()
    {
        auto w = Open();
        QVERIFY(testing::WriteAll(Folder() + QStringLiteral("/sub1/later.trx"),
                                  testing::FileOf(NamedFund({Record(ttBuy, 2024, 6, 3, 250, 10, 25)}, "Later", "LATX"))));
        // Nothing asks the window to read again: it has to notice the new file in the subfolder
        // itself, so the test keeps looking until the sixth row appears.
        QTRY_COMPARE(Named<QTableWidget>(*w, "tblFunds")->rowCount(), 6);
        // $1,900.00 + 25 x $10.00. Waited for separately, so that the test doesn't depend on the
        // rows and the total changing in the same moment.
        QTRY_COMPARE(Named<QTableWidget>(*w, "tblTotal")->item(0, pcValue)->text(), QStringLiteral("$2,150.00"));
    }

    void copyPrintAndSaveAsCsv()
    {
        auto w = Open();
        Named<QPushButton>(*w, "btnCopy")->click();
        const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(copied.front(), QStringLiteral("Name\tSymbol\tShares\tPrice\tPrice Date\tValue\tShare of Total\tMoney "
                                                "In\tMoney Out\tTotal Return\tRate a Year\t1 Year Time-Weighted\tFile"));
        QCOMPARE(copied.size(), 1 + 5 + 1 + 1);  // the titles, the files, the total and the last line end
        QVERIFY(copied.at(6).startsWith(QStringLiteral("Total\t\t\t\t\t$1,900.00\t100.0%\t$1,800.00\t$115.00\t$215.00\t")));

        const QString csv = m_dir->filePath(QStringLiteral("portfolio.csv"));
        // The answer must be laid ready before the click, because the window asks for the file
        // name while the click is being handled.
        m_prompter->ExpectSaveFile(csv);
        Named<QPushButton>(*w, "btnSaveCsv")->click();
        const QStringList saved = QString::fromUtf8(testing::ReadAll(csv)).split(QStringLiteral("\r\n"));
        QCOMPARE(saved.front(), QStringLiteral("Name,Symbol,Shares,Price,Price Date,Value,Share of Total,Money In,Money "
                                               "Out,Total Return,Rate a Year,1 Year Time-Weighted,File"));
        // Amounts of a thousand or more have a comma in them and so stand in quotes; $0.00 and
        // $200.00 do not. The rate is taken from the table, as it has no hand-made figure.
        QVERIFY(saved.contains(QStringLiteral("Alpha Income,ALPIX,100.000,$12.00,06/28/24,\"$1,200.00\",63.2%,"
                                              "\"$1,000.00\",$0.00,$200.00,") + Named<QTableWidget>(*w, "tblFunds")
                                                  ->item(RowOf(*w, QStringLiteral("alpha.trx")), pcRate)->text()
                               + QStringLiteral(",20.0%,alpha.trx")));

        // Without a printer a PDF file is offered, as the graph's printing does.
        const QString kNoPrinter = QStringLiteral("There is no printer to print the portfolio on.\n\nPrint the "
                                                  "portfolio into a PDF file instead?");
        // The last argument is the answer given. After No, no file name is expected; after Yes,
        // further down, the question is followed by the choice of a file, and the two are laid
        // ready in that order.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbNo);
        Named<QPushButton>(*w, "btnPrint")->click();
        const QString pdf = m_dir->filePath(QStringLiteral("portfolio.pdf"));
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbYes);
        m_prompter->ExpectSaveFile(pdf);
        Named<QPushButton>(*w, "btnPrint")->click();
        QVERIFY(testing::ReadAll(pdf).startsWith("%PDF-"));
        // More than the bare signature must have been written.
        QVERIFY(QFile(pdf).size() > 1000);
    }

    void theKeyboardReachesEveryControlAndEscCloses()
    {
        auto w = Open();
        Named<QLineEdit>(*w, "txtFolder")->setFocus();
        QStringList walk;
        // Ten steps for nine controls: the tenth shows that the walk comes round to the folder
        // again. Tab must leave the table in one step, whereas a Qt table by default uses it to go
        // from cell to cell.
        for (int i = 0; i < 10; ++i) {
            walk << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Cancel is passed over while nothing is read.
        QCOMPARE(walk, Texts({"txtFolder", "btnBrowse", "chkSubfolders", "txtDate", "tblFunds", "btnCopy",
                                    "btnPrint", "btnSaveCsv", "btnClose", "txtFolder"}));
        // Browse chooses the folder through the program's dialog.
        m_prompter->ExpectOpenFile(Folder() + QStringLiteral("/sub1"));
        QTest::keyClick(Named<QPushButton>(*w, "btnBrowse"), Qt::Key_Space);
        QTRY_VERIFY(!w->IsReading());
        QCOMPARE(m_prompter->LastFileRequest().ChooseFolder, true);
        // The path is shown from the folder now chosen, so the file that was "sub1/growth.trx" is
        // plain "growth.trx".
        QCOMPARE(Column(*w, pcFile), Texts({"growth.trx"}));
        // The key is sent to the table, so Esc must close the window even when a control inside it
        // has the focus.
        QTest::keyClick(Named<QTableWidget>(*w, "tblFunds"), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
};

// Makes a main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPortfolioWindow)
#include "test_portfoliowindow.moc"
