#include "files.h"
#include "widgets.h"
#include "windowtest.h"
#include "dialogs/fsummary.h"
#include "dialogs/gainchart.h"
#include "model/fund.h"
#include "platform/chartlayout.h"
#include "platform/chartpaint.h"
#include "app/windowsettings.h"
#include "platform/profile.h"
#include "platform/qtprinter.h"
#include "report/report.h"
#include "records.h"
#include "regional.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <sstream>

using namespace sharetide;
using sharetide::testing::Day;
using sharetide::testing::Focused;
using sharetide::testing::Named;
using sharetide::testing::Shown;
using sharetide::testing::Record;
using sharetide::testing::Retype;

namespace {

// The account of the summary's hand-worked figures: buys, a reinvested
// dividend, a cash gain, two partial sales, an empty 2022 and a sale of
// everything in 2023.
TFund Account()
{
    return testing::NamedFund(testing::SummaryAccount(), "Harbour Income");
}

// Four years of a larger account, whose figures run to six digits.
TFund LargeAccount()
{
    TFund fund;
    fund.Info.Name.SetText("Harbor Light Balanced Growth Fund");
    // Shares are amount over price, for instance 25000 / 13.25 = 1886.792. The closing marker
    // gives 1996 a later price without changing the holding.
    for (const TTransaction& record :
         {Record(ttBuy, 1993, 1, 15, 60000, 10, 6000), Record(ttBuy, 1994, 3, 1, 20000, 12.5, 1600),
          Record(ttDividend, 1994, 12, 15, 1467.35, 12.8, 114.637, 0), Record(ttSell, 1995, 8, 21, 25000, 13.25, 1886.792),
          Record(ttBuy, 1996, 2, 1, 3000, 14, 214.286), Record(ttNAVMarker, 1996, 3, 1, 0, 14.84, 0)})
        fund.AddTransaction(record);
    return fund;
}

// The figure shown in the row of that name.
QString Figure(QWidget* dialog, int row)
{
    // The labels are numbered from 0, so row 10 is "lblFigure10". The temporary behind qPrintable
    // lives until the call has returned.
    return Shown(*dialog, qPrintable(QStringLiteral("lblFigure%1").arg(row)));
}

} // namespace

class TestSummaryWindow : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<testing::TFixedToday> m_today;
    std::unique_ptr<TQtPrinter> m_printer;
    int m_printerFailures = 0;
    // One for each window opened, as long as the test runs.
    std::vector<std::unique_ptr<TSettingsBenchmarks>> m_benchmarks;

    std::unique_ptr<TfrmFundSummary> Open(const TFund& fund, const QString& profile = QString())
    {
        TPrinterSource source{[this]() -> IPrinter& { return *m_printer; }, [this] { ++m_printerFailures; }};
        m_benchmarks.push_back(std::make_unique<TSettingsBenchmarks>(profile));
        auto dialog = std::make_unique<TfrmFundSummary>(fund, *m_prompter, testing::UnitedStates(), source,
                                                        m_benchmarks.back().get());
        ShowActive(*dialog);
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // The base class is set up first and torn down last, so the fixed day begins and ends
        // within its lifetime.
        TWindowTest::init();
        m_today = std::make_unique<testing::TFixedToday>(Day(2024, 6, 15));
        m_printer = std::make_unique<TQtPrinter>();
        m_printerFailures = 0;
    }

    void cleanup()
    {
        m_today.reset();
        TWindowTest::cleanup();
    }

    void opensOnTheLastTransaction()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QCOMPARE(w->windowTitle(), QStringLiteral("Fund Summary"));
        QCOMPARE(Shown(*w, "lblName"), QStringLiteral("Harbour Income"));
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("06/01/2023"));
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("15.000"));
        const std::vector<const char*> figures = {"0.000", "$0.00", "$2,100.00", "$2,915.00", "$50.00", "$240.00",
                                                  "$0.00", "$575.00", "$0.00", "$865.00", "28.5%"};
        for (std::size_t i = 0; i < figures.size(); ++i)
            QCOMPARE(Figure(w.get(), static_cast<int>(i)), QString::fromLatin1(figures[i]));
        auto* sales = Named<QTableWidget>(*w, "tblSales");
        QCOMPARE(sales->rowCount(), 3);
        QCOMPARE(sales->item(1, 4)->text(), QStringLiteral("$75.00"));
        auto* years = Named<QTableWidget>(*w, "tblYears");
        QCOMPARE(years->rowCount(), 4);
        QCOMPARE(years->horizontalHeaderItem(7)->text(), QStringLiteral("Rate"));
        QCOMPARE(years->item(1, 6)->text(), QStringLiteral("($110.00)"));
        QCOMPARE(years->item(2, 7)->text(), QStringLiteral("0.0%"));

        // The part years have no rate a year.
        QCOMPARE(years->item(0, 7)->text(), QStringLiteral("part year"));
        QCOMPARE(years->item(3, 7)->text(), QStringLiteral("part year"));

        // One bar a year of its time-weighted return in percent; the losing
        // year red, the others green. 2021: 1,430 at the start, 660 taken
        // out on 1 February when 55 @ $12 were left: (660 + 660) / 1,430 =
        // 0.92308, and the price stays: -7.69 %.
        const auto* chtGains = Named<TGainChart>(*w, "chtGains");
        const TChartContent& chart = chtGains->Content();
        QCOMPARE(chtGains->Series(), 1);
        QCOMPARE(chart.Points.size(), std::size_t{4});
        QCOMPARE(chart.Points[1].X, 2021.0f);
        QVERIFY(std::abs(chart.Points[1].Y - (1320.0f / 1430 - 1) * 100) < 1e-4f);
        QVERIFY(chart.Points[1].Color.red() > chart.Points[1].Color.green());
        QVERIFY(chart.Points[0].Color.green() > chart.Points[0].Color.red());
        QVERIFY(chart.YMin <= chart.Points[1].Y && chart.YMax >= chart.Points[0].Y);
    }

    void anOldPriceIsMarkedBesideThePrice()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        auto* old = Named<QLabel>(*w, "lblOldPrice");
        // On the last transaction's day its price is that day's.
        QVERIFY(!old->isVisible());
        // On 12/31/21 the price is the sale's of 02/01/21, 333 days before
        // (28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 31).
        testing::Retype(w.get(), "txtDate", QStringLiteral("12/31/21"), Qt::Key_Tab, Qt::TabFocusReason);
        QVERIFY(old->isVisible());
        QCOMPARE(old->text(), QStringLiteral("price of 02/01/21, 333 days old"));
        // A price the user types is the user's own.
        testing::Retype(w.get(), "txtSharePrice", QStringLiteral("13"), Qt::Key_Tab, Qt::TabFocusReason);
        QVERIFY(!old->isVisible());
    }

    // The sentence under the figures says how they add up, and it holds on
    // the account worked by hand (figures 7 to 9 and 4, 5: realised,
    // unrealised, total; cash and reinvested distributions):
    //   06/01/23 at 15:  575 +   0 + 50 + 240 = 865
    //   12/31/21 at 12:  335 +  75 + 50 + 240 = 700 (55 shares, basis 585)
    //   12/31/21 at 14:  335 + 185 + 50 + 240 = 810 (value 770 - basis 585)
    void aSentenceUnderTheFiguresSaysHowTheyAddUp()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        auto* sentence = Named<QLabel>(*w, "lblHowTheyAddUp");
        QVERIFY(sentence->isVisible());
        QVERIFY(sentence->text().startsWith(QStringLiteral(
            "Total Return = Realised Gain + Unrealised Gain + Cash Distributions + Reinvested Distributions, give "
            "or take a cent")));
        struct TCase {
            const char* Date;
            const char* Price;
            const char* Realised;
            const char* Unrealised;
            const char* Total;
        };
        const TCase cases[] = {
            {"06/01/23", "15", "$575.00", "$0.00", "$865.00"},
            {"12/31/21", "12", "$335.00", "$75.00", "$700.00"},
            {"12/31/21", "14", "$335.00", "$185.00", "$810.00"},
        };
        for (const TCase& c : cases) {
            Retype(w.get(), "txtDate", QString::fromLatin1(c.Date), Qt::Key_Tab, Qt::TabFocusReason);
            Retype(w.get(), "txtSharePrice", QString::fromLatin1(c.Price), Qt::Key_Tab, Qt::TabFocusReason);
            QCOMPARE(Figure(w.get(), 4), QStringLiteral("$50.00"));
            QCOMPARE(Figure(w.get(), 5), QStringLiteral("$240.00"));
            QCOMPARE(Figure(w.get(), 7), QString::fromLatin1(c.Realised));
            QCOMPARE(Figure(w.get(), 8), QString::fromLatin1(c.Unrealised));
            QCOMPARE(Figure(w.get(), 9), QString::fromLatin1(c.Total));
        }
    }

    // The return axis's labels as the chart lays them out: whole percents
    // for whole steps, the decimals a small range needs. A year's 0.5% cut
    // into about eight parts gives steps of 0.1 (0.5 / 8 = 0.0625, rounded
    // up to a 1-2-5 step); 0.03% and -0.01% would give steps of 0.005, so a
    // hundredth of a percent is the least step; 81% and -11%: 92 / 8 = 11.5,
    // a step of 20.
    void theReturnAxisKeepsTheDecimalsASmallRangeNeeds()
    {
        struct TCase {
            std::vector<double> Returns;  // each year's, as fractions
            QStringList Labels;
        };
        const TCase cases[] = {
            {{0.005}, {QStringLiteral("0.0"), QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3"),
                       QStringLiteral("0.4"), QStringLiteral("0.5")}},
            {{0.0003, -0.0001}, {QStringLiteral("-0.01"), QStringLiteral("0.00"), QStringLiteral("0.01"),
                                 QStringLiteral("0.02"), QStringLiteral("0.03")}},
            {{0.81, -0.11}, {QStringLiteral("-20"), QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("40"),
                             QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("100")}},
        };
        QImage device(600, 400, QImage::Format_RGB32);
        const TFontChartMetrics metrics(QApplication::font(), &device);
        for (const TCase& c : cases) {
            TFundReturns returns;
            for (std::size_t i = 0; i < c.Returns.size(); ++i) {
                TReturnPeriod year;
                year.CalendarYear = true;
                year.From = Day(2020 + static_cast<int>(i), 1, 1);
                year.To = Day(2020 + static_cast<int>(i), 12, 31);
                year.TimeWeighted = c.Returns[i];
                returns.Periods.push_back(year);
            }
            const TChartLayout layout = LayoutChart(ReturnChartContent(returns), QRectF(0, 0, 600, 400), metrics);
            QStringList labels;
            for (const TAxisLabel& label : layout.YLabels)
                labels << label.Text;
            QVERIFY2(labels == c.Labels, qPrintable(labels.join(QLatin1Char(' '))));
        }
    }

    void dateAndPriceAreReadAsTheWizardReadsThem()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        // A two-digit year; the price follows the date to the day's price.
        Retype(w.get(), "txtDate", QStringLiteral("12/31/21"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("12/31/2021"));
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("12.000"));
        QCOMPARE(Figure(w.get(), 0), QStringLiteral("55.000"));
        // 55 shares at 12.000 make 660.00. With the date back in 2021 the table stops there, which
        // leaves the two rows checked next.
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$660.00"));
        QCOMPARE(Named<QTableWidget>(*w, "tblYears")->rowCount(), 2);

        Retype(w.get(), "txtSharePrice", QStringLiteral("14"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));
        // A price the user gave stays when the date changes.
        Retype(w.get(), "txtDate", QStringLiteral("6/30/21"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));
        // The holding is 55 shares on this day too, so 55 x 14 = 770.00 shows that the typed price
        // was used and not the day's own.
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));

        // What does not read leaves the field as it was.
        Retype(w.get(), "txtDate", QStringLiteral("2/30/21"), Qt::Key_Tab, Qt::TabFocusReason);
        // February has no 30th, so the field returns to the last date that could be read.
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("06/30/2021"));
        Retype(w.get(), "txtSharePrice", QStringLiteral("$3"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));

        // A price whose value cannot be held says so and keeps the figures.
        m_prompter->ExpectMessage(TMsgKind::Error, QStringLiteral("Floating point overflow"), mbOK, mbOK);
        // The price alone would fit a single-precision number, but 55 shares at 1e37 come to
        // 5.5e38, past its limit of about 3.4e38.
        Retype(w.get(), "txtSharePrice", QStringLiteral("1e37"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));
    }

    void rateThatCannotBeFoundIsEmpty()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        Retype(w.get(), "txtDate", QStringLiteral("12/31/2021"), Qt::Key_Tab, Qt::TabFocusReason);
        Retype(w.get(), "txtSharePrice", QStringLiteral("1000000"), Qt::Key_Tab, Qt::TabFocusReason);
        // At this price the 55 shares are worth 55,000,000 against some two thousand invested. No
        // rate is found for that, and the row is left blank instead of showing a wrong number or a
        // message.
        QCOMPARE(Figure(w.get(), 10), QString());
    }

    void copyPutsTheTablesOnTheClipboard()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QTest::mouseClick(Named<QPushButton>(*w, "btnCopy"), Qt::LeftButton);
        const QString text = QApplication::clipboard()->text();
        QCOMPARE(text, QString::fromStdString(w->Text()));
        QVERIFY(text.startsWith(QStringLiteral("Date\t06/01/23\r\nShare Price\t$15.00\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nDate\tAmount\tShares\tBasis\tGain\r\n"
                                             "11/02/20\t$1,430.00\t110.000\t$1,170.00\t$260.00\r\n")));
        QVERIFY(text.contains(QStringLiteral(
            "\r\nYear\tStart Value\tInvested\tWithdrawn\tCash Distributions\tEnd Value\tGain\tRate\r\n"
            "2020\t$0.00\t$2,100.00\t$1,430.00\t$50.00\t$1,430.00\t$810.00\tpart year\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nPeriod\tFrom\tTo\tTime-weighted\t\u2026 a year\tMoney-weighted a year\r\n"
                                             "2020\t01/02/20\t12/31/20\t")));
    }

    void printsOnThePrinter()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
        m_printer->Printer().setOutputFormat(QPrinter::PdfFormat);
        m_printer->Printer().setOutputFileName(pdf);
        const TFund fund = Account();
        auto w = Open(fund);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        const QByteArray file = sharetide::testing::ReadAll(pdf);
        QVERIFY(file.startsWith("%PDF-"));
        QVERIFY(file.size() > 2000);
        QCOMPARE(m_printerFailures, 0);
        // The figures print at a size that can be read, not at 11 of the
        // printer's own dots.
        const std::optional<double> height = sharetide::testing::PrintedWordHeight(pdf, QStringLiteral("Harbour"));
        if (!height)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(*height >= 6, qPrintable(QString::number(*height)));
        // And no table is squeezed until its figures break across lines.
        QVERIFY(*sharetide::testing::PrintedWordHeight(pdf, QStringLiteral("$2,100.00")) > 0);
    }

    // As Print Graph does: the box says so first and offers a PDF file.
    void printingWithoutAPrinterSaysSoFirstAndOffersAFile()
    {
        m_printer->Printer().setOutputFormat(QPrinter::PdfFormat);
        m_printer->Printer().setOutputFileName(QString());
        const TFund fund = Account();
        auto w = Open(fund);
        const QString kNoPrinter = QStringLiteral("There is no printer to print the summary on.\n\nPrint the summary "
                                                  "into a PDF file instead?");
        // No leaves it there.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbNo);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        // Yes asks for the file, and the summary prints into it.
        QTemporaryDir dir;
        const QString offered = dir.filePath(QStringLiteral("offered.pdf"));
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbYes);
        m_prompter->ExpectSaveFile(offered);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        const QByteArray file = sharetide::testing::ReadAll(offered);
        QVERIFY(file.startsWith("%PDF-"));
        QVERIFY(file.size() > 2000);
        QCOMPARE(m_printerFailures, 0);
        // The file was for that print only: the next print asks again.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbYes);
        m_prompter->ExpectSaveFile(std::nullopt);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        QVERIFY(m_printer->Printer().outputFileName().isEmpty());
    }

    // Every column of the years table shows whole at the window's opening
    // size, without sideways scrolling, the last taking what is left; ctest
    // runs this again at twice the scale of a 1600 x 1000 screen.
    void theTablesFitTheirColumnsAtTheOpeningSize()
    {
        const TFund fund = LargeAccount();
        auto w = Open(fund);
        QCOMPARE(Named<QTableWidget>(*w, "tblYears")->rowCount(), 4);
        QCOMPARE(Named<QTableWidget>(*w, "tblYears")->item(2, 5)->text(), QStringLiteral("$75,700.01"));
        QCOMPARE(Named<QTableWidget>(*w, "tblReturns")->rowCount(), 7);
        for (const char* name : {"tblSales", "tblYears", "tblReturns"}) {
            auto* table = Named<QTableWidget>(*w, name);
            const QHeaderView* header = table->horizontalHeader();
            QVERIFY2(table->rowCount() > 0, name);
            for (int c = 0; c < table->columnCount(); ++c) {
                const int least =
                    std::max(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
                QVERIFY2(table->columnWidth(c) >= least, qPrintable(QStringLiteral("%1 column %2: %3 of %4")
                                                                        .arg(QString::fromLatin1(name))
                                                                        .arg(c)
                                                                        .arg(table->columnWidth(c))
                                                                        .arg(least)));
            }
            QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
            QCOMPARE(header->length(), table->viewport()->width());
        }
        QCOMPARE(Named<QScrollArea>(*w, "scrSummary")->horizontalScrollBar()->maximum(), 0);
        // The fields beside them keep their text whole too.
        for (const char* name : {"txtDate", "txtSharePrice"}) {
            const auto* field = Named<QLineEdit>(*w, name);
            QVERIFY2(field->width() >= field->minimumSizeHint().width()
                         && field->fontMetrics().horizontalAdvance(field->text()) < field->width() - 8,
                     name);
        }
    }

    // The Returns table and the report tool's Period lines are one table:
    // the same cells row by row, and the table follows the date.
    void returnsTableAgreesWithTheReportTool()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.trx"));
        const TFund fund = Account();
        QVERIFY(testing::WriteAll(path, testing::FileOf(fund)));
        auto w = Open(fund);
        auto* table = Named<QTableWidget>(*w, "tblReturns");
        const QStringList titles = {QStringLiteral("Period"), QStringLiteral("From"), QStringLiteral("To"),
                                    QStringLiteral("Time-weighted"), QStringLiteral("\u2026 a year"),
                                    QStringLiteral("Money-weighted a year")};
        QCOMPARE(table->columnCount(), 6);
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(table->horizontalHeaderItem(c)->text(), titles[c]);
            // One sentence on each figure.
            const QString hint = table->horizontalHeaderItem(c)->toolTip();
            QCOMPARE(c >= 3, !hint.isEmpty());
            QVERIFY(hint.isEmpty() || (hint.endsWith(QLatin1Char('.')) && hint.count(QStringLiteral(". ")) == 0));
        }
        const auto agree = [&](const std::vector<std::string>& options, int rows) {
            std::vector<std::string> args = {"returns", path.toStdString()};
            args.insert(args.end(), options.begin(), options.end());
            std::ostringstream out, err;
            QCOMPARE(RunReport(args, testing::UnitedStates(), out, err), 0);
            std::istringstream lines(out.str());
            int row = 0;
            for (std::string line; std::getline(lines, line);) {
                if (!line.starts_with("Period\t"))
                    continue;
                QStringList cells = QString::fromStdString(line).split(QLatin1Char('\t'));
                cells.removeFirst();
                QVERIFY(row < table->rowCount());
                for (int c = 0; c < table->columnCount(); ++c)
                    QCOMPARE(table->item(row, c)->text(), cells[c]);
                ++row;
            }
            QCOMPARE(row, rows);
            QCOMPARE(table->rowCount(), rows);
        };
        // 2020 to 2023, the last year and the last 3, since the start.
        agree({}, 7);
        QCOMPARE(table->item(0, 4)->text(), QString());
        QCOMPARE(table->item(4, 0)->text(), QStringLiteral("1 year"));
        Retype(w.get(), "txtDate", QStringLiteral("12/31/21"), Qt::Key_Tab, Qt::TabFocusReason);
        agree({"--date", "12/31/21"}, 4);
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("1 year"));
    }

    // The benchmark is picked through the file dialog, remembered for the
    // fund's file, and adds its column, its line and its bars. The figures
    // are those the calculators' tests work out by hand.
    void benchmarkIsPickedRememberedAndCompared()
    {
        QTemporaryDir dir;
        const QString fundPath = dir.filePath(QStringLiteral("growth.trx"));
        const QString indexPath = dir.filePath(QStringLiteral("index.trx"));
        const QString profile = dir.filePath(QStringLiteral("SHRTIDE.INI"));
        TFund fund = testing::FundOf(testing::BenchmarkedAccount());
        fund.Info.Name.SetText("Harbour Growth");
        QVERIFY(testing::WriteAll(fundPath, testing::FileOf(fund)));
        fund.FileName = fundPath.toStdString();
        TFund index = testing::FundOf(testing::ThreePriceBenchmark());
        index.Info.Name.SetText("Index Fund");
        QVERIFY(testing::WriteAll(indexPath, testing::FileOf(index)));
        {
            auto w = Open(fund, profile);
            QVERIFY(Named<QLabel>(*w, "lblSameMoney")->isHidden());
            QVERIFY(Named<QPushButton>(*w, "btnNoBenchmark")->isHidden());
            m_prompter->ExpectOpenFile(indexPath);
            QTest::mouseClick(Named<QPushButton>(*w, "btnBenchmark"), Qt::LeftButton);
            auto* table = Named<QTableWidget>(*w, "tblReturns");
            QCOMPARE(table->columnCount(), 7);
            QCOMPARE(table->horizontalHeaderItem(6)->text(), QStringLiteral("Index Fund"));
            QVERIFY(table->horizontalHeaderItem(6)->toolTip().contains(QStringLiteral("Index Fund")));
            QCOMPARE(table->item(0, 3)->text(), QStringLiteral("0.0%"));
            QCOMPARE(table->item(0, 6)->text(), QStringLiteral("-10.0%"));
            const auto* line = Named<QLabel>(*w, "lblSameMoney");
            QVERIFY(!line->isHidden());
            QVERIFY(line->text().startsWith(
                QStringLiteral("The same money in Index Fund would be worth $450.00, a total return of ($250.00), ")));
            QVERIFY(QString::fromStdString(w->Text()).contains(line->text()));
            // Two bars for 2021, this fund's 0 % and the benchmark's -10 %.
            const auto* chart = Named<TGainChart>(*w, "chtGains");
            QCOMPARE(chart->Series(), 2);
            QCOMPARE(chart->Content().Points.size(), std::size_t{2});
            QVERIFY(std::abs(chart->Content().Points[1].Y + 10) < 1e-4f);
            QVERIFY(chart->Content().Points[0].X < chart->Content().Points[1].X);
            QVERIFY(!Named<QPushButton>(*w, "btnNoBenchmark")->isHidden());
        }
        QCOMPARE(TProfile(profile).ReadString(QStringLiteral("Benchmarks"), fundPath, QString()), indexPath);
        {
            // Opened again the fund keeps it; a benchmark whose prices start
            // after this fund's first purchase is refused, naming the day,
            // and the one before stays, as it does when the dialog is
            // cancelled.
            const QString latePath = dir.filePath(QStringLiteral("late.trx"));
            QVERIFY(testing::WriteAll(latePath, testing::FileOf({Record(ttBuy, 2021, 2, 1, 100, 10, 10)})));
            auto w = Open(fund, profile);
            auto* table = Named<QTableWidget>(*w, "tblReturns");
            QCOMPARE(table->columnCount(), 7);
            m_prompter->ExpectOpenFile(latePath);
            m_prompter->ExpectMessage(TMsgKind::Error,
                                      QStringLiteral("The benchmark %1 cannot value this fund's money on 01/01/21: it "
                                                     "has no share price on or before that day.")
                                          .arg(latePath),
                                      mbOK, mbOK);
            QTest::mouseClick(Named<QPushButton>(*w, "btnBenchmark"), Qt::LeftButton);
            m_prompter->ExpectOpenFile(std::nullopt);
            auto* button = Named<QPushButton>(*w, "btnBenchmark");
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            QCOMPARE(table->horizontalHeaderItem(6)->text(), QStringLiteral("Index Fund"));
        }
        QCOMPARE(TProfile(profile).ReadString(QStringLiteral("Benchmarks"), fundPath, QString()), indexPath);
        {
            // A remembered file that has gone is named under the table, not
            // asked about.
            QVERIFY(QFile::remove(indexPath));
            auto w = Open(fund, profile);
            QCOMPARE(Named<QTableWidget>(*w, "tblReturns")->columnCount(), 6);
            QVERIFY(Named<QLabel>(*w, "lblSameMoney")->text().startsWith(QStringLiteral("No benchmark: ")));
            // No Benchmark forgets it.
            auto* forget = Named<QPushButton>(*w, "btnNoBenchmark");
            QVERIFY(!forget->isHidden());
            forget->setFocus(Qt::TabFocusReason);
            QTest::keyClick(forget, Qt::Key_Space);
            QVERIFY(forget->isHidden());
            QVERIFY(Named<QLabel>(*w, "lblSameMoney")->isHidden());
            QCOMPARE(Focused(), QStringLiteral("btnBenchmark"));
        }
        QCOMPARE(TProfile(profile).ReadString(QStringLiteral("Benchmarks"), fundPath, QStringLiteral("none")), QString());
        {
            // A benchmark in use is forgotten the same way.
            QVERIFY(testing::WriteAll(indexPath, testing::FileOf(index)));
            auto w = Open(fund, profile);
            m_prompter->ExpectOpenFile(indexPath);
            QTest::mouseClick(Named<QPushButton>(*w, "btnBenchmark"), Qt::LeftButton);
            QCOMPARE(Named<QTableWidget>(*w, "tblReturns")->columnCount(), 7);
            QTest::mouseClick(Named<QPushButton>(*w, "btnNoBenchmark"), Qt::LeftButton);
            QCOMPARE(Named<QTableWidget>(*w, "tblReturns")->columnCount(), 6);
            QCOMPARE(Named<TGainChart>(*w, "chtGains")->Series(), 1);
        }
        QCOMPARE(TProfile(profile).ReadString(QStringLiteral("Benchmarks"), fundPath, QStringLiteral("none")), QString());
    }

    void keyboardReachesEveryControlAndEscCloses()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QCOMPARE(Focused(), QStringLiteral("txtDate"));
        for (const char* next : {"txtSharePrice", "tblSales", "tblYears", "tblReturns", "btnBenchmark", "btnCopy",
                                 "btnPrint", "btnClose", "txtDate"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(Focused(), QString::fromLatin1(next));
        }
        // Space on Copy copies.
        QApplication::clipboard()->clear();
        Named<QPushButton>(*w, "btnCopy")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(w->Text()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
};

// The main() made here creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestSummaryWindow)
#include "test_summarywindow.moc"
