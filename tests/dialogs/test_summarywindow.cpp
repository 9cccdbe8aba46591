#include "files.h"
#include "widgets.h"
#include "windowtest.h"
#include "dialogs/fsummary.h"
#include "dialogs/gainchart.h"
#include "model/fund.h"
#include "platform/qtprinter.h"
#include "records.h"
#include "regional.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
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
    TFund fund = testing::FundOf(testing::SummaryAccount());
    fund.Info.Name.SetText("Harbour Income");
    return fund;
}

// Four years of a larger account, whose figures run to six digits.
TFund LargeAccount()
{
    TFund fund;
    fund.Info.Name.SetText("Harbor Light Balanced Growth Fund");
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
    return Shown(*dialog, qPrintable(QStringLiteral("lblFigure%1").arg(row)));
}

} // namespace

class TestSummaryWindow : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<testing::TFixedToday> m_today;
    std::unique_ptr<TQtPrinter> m_printer;
    int m_printerFailures = 0;

    std::unique_ptr<TfrmFundSummary> Open(const TFund& fund)
    {
        TPrinterSource source{[this]() -> IPrinter& { return *m_printer; }, [this] { ++m_printerFailures; }};
        auto dialog = std::make_unique<TfrmFundSummary>(fund, *m_prompter, testing::UnitedStates(), source);
        ShowActive(*dialog);
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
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

        // One bar a year; the losing year red, the others green.
        const TChartContent& chart = Named<TGainChart>(*w, "chtGains")->Content();
        QCOMPARE(chart.Points.size(), std::size_t{4});
        QCOMPARE(chart.Points[1].X, 2021.0f);
        QCOMPARE(chart.Points[1].Y, -110.0f);
        QVERIFY(chart.Points[1].Color.red() > chart.Points[1].Color.green());
        QVERIFY(chart.Points[0].Color.green() > chart.Points[0].Color.red());
        QVERIFY(chart.YMin <= -110 && chart.YMax >= 810);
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
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$660.00"));
        QCOMPARE(Named<QTableWidget>(*w, "tblYears")->rowCount(), 2);

        Retype(w.get(), "txtSharePrice", QStringLiteral("14"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));
        // A price the user gave stays when the date changes.
        Retype(w.get(), "txtDate", QStringLiteral("6/30/21"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));

        // What does not read leaves the field as it was.
        Retype(w.get(), "txtDate", QStringLiteral("2/30/21"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtDate"), QStringLiteral("06/30/2021"));
        Retype(w.get(), "txtSharePrice", QStringLiteral("$3"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Shown(*w, "txtSharePrice"), QStringLiteral("14.000"));

        // A price whose value cannot be held says so and keeps the figures.
        m_prompter->ExpectMessage(TMsgKind::Error, QStringLiteral("Floating point overflow"), mbOK, mbOK);
        Retype(w.get(), "txtSharePrice", QStringLiteral("1e37"), Qt::Key_Tab, Qt::TabFocusReason);
        QCOMPARE(Figure(w.get(), 1), QStringLiteral("$770.00"));
    }

    void rateThatCannotBeFoundIsEmpty()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        Retype(w.get(), "txtDate", QStringLiteral("12/31/2021"), Qt::Key_Tab, Qt::TabFocusReason);
        Retype(w.get(), "txtSharePrice", QStringLiteral("1000000"), Qt::Key_Tab, Qt::TabFocusReason);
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
            "2020\t$0.00\t$2,100.00\t$1,430.00\t$50.00\t$1,430.00\t$810.00\t48.3%\r\n")));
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
        QVERIFY2(*height >= 7, qPrintable(QString::number(*height)));
    }

    void printingWithoutAPrinterSaysSo()
    {
        m_printer->Printer().setOutputFormat(QPrinter::PdfFormat);
        m_printer->Printer().setOutputFileName(QString());
        const TFund fund = Account();
        auto w = Open(fund);
        m_prompter->ExpectMessageStartingWith(TMsgKind::Error, QStringLiteral("There is no printer to print the summary on."),
                                             mbOK, mbOK);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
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
        for (const char* name : {"tblSales", "tblYears"}) {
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

    void keyboardReachesEveryControlAndEscCloses()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QCOMPARE(Focused(), QStringLiteral("txtDate"));
        for (const char* next : {"txtSharePrice", "tblSales", "tblYears", "btnCopy", "btnPrint", "btnClose", "txtDate"}) {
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

QTEST_MAIN(TestSummaryWindow)
#include "test_summarywindow.moc"
