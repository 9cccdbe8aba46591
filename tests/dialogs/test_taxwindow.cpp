/*
 * Drives the tax report dialog through its own widgets and compares what it shows, copies, prints
 * and saves with hand-worked figures and with the report tool's text. Each test builds a fund,
 * opens the dialog on it through Open, finds the controls by object name and sends them key or
 * mouse events. The printer and its failure count are renewed before each test, while the prompter
 * that stands in for message and file dialogs comes from the base class. What the prompter is to
 * answer is queued before the click or key that raises the question.
 */
#include "files.h"
#include "widgets.h"
#include "windowtest.h"
#include "calculators/taxestext.h"
#include "dialogs/ftaxes.h"
#include "model/fund.h"
#include "platform/qtprinter.h"
#include "records.h"
#include "regional.h"
#include "report/report.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <sstream>

using namespace sharetide;
using sharetide::testing::Focused;
using sharetide::testing::Named;
using sharetide::testing::Record;
using sharetide::testing::RowTexts;
using sharetide::testing::Shown;
using sharetide::testing::Texts;
using sharetide::testing::TitleTexts;

namespace {

// The account of the tax report's hand-worked figures (records.h): 2009 the
// publication example's sale across both terms and distributions, 2010
// distributions alone, 2011 a sale whose long-term shares come from two lots.
TFund Account()
{
    // The name is what lblName shows; the symbol goes into the description column of the CSV file.
    return testing::NamedFund(testing::TaxAccount(), "Quartz Growth", "QZTGX");
}


QString ReportOut(const std::vector<std::string>& args)
{
    // Only the text sent to out is returned. What goes to err is left behind, so a run that
    // reports an error shows in the caller as text that does not match.
    std::ostringstream out, err;
    RunReport(args, testing::UnitedStates(), out, err);
    return QString::fromStdString(out.str());
}

} // namespace

class TestTaxWindow : public sharetide::testing::TWindowTest {
    Q_OBJECT

private:
    // The dialog's printer source hands out a reference to this object, so it has to outlive the
    // dialog. It does, as each dialog is local to a test and init replaces the printer between
    // tests.
    std::unique_ptr<TQtPrinter> m_printer;
    // Counts the calls of the printer source's second callback; a print that works leaves it at 0.
    int m_printerFailures = 0;

    // The callers keep the fund in a local declared before the dialog, so the fund is destroyed
    // after it.
    std::unique_ptr<TfrmTaxReport> Open(const TFund& fund)
    {
        // Both callbacks capture the test object and look at its members when called, so settings
        // made on m_printer before the Print click are the ones used.
        TPrinterSource source{[this]() -> IPrinter& { return *m_printer; }, [this] { ++m_printerFailures; }};
        auto dialog = std::make_unique<TfrmTaxReport>(fund, *m_prompter, testing::UnitedStates(), source);
        ShowActive(*dialog);
        return dialog;
    }

    // Picks a year with keys alone: Home goes to the first entry, then Down steps through the
    // list. For 2009 that is 2011, 2010, 2009. The test on the index ends the loop at the last
    // entry when the year is not listed, and the comparison then fails.
    static void ChooseYear(QWidget& w, const QString& year)
    {
        auto* years = Named<QComboBox>(w, "cboYear");
        years->setFocus(Qt::TabFocusReason);
        QTest::keyClick(years, Qt::Key_Home);
        while (years->currentText() != year && years->currentIndex() < years->count() - 1)
            QTest::keyClick(years, Qt::Key_Down);
        QCOMPARE(years->currentText(), year);
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs this slot before each test function. It takes the place of the base class's
        // init, which therefore has to be called here.
        TWindowTest::init();
        m_printer = std::make_unique<TQtPrinter>();
        m_printerFailures = 0;
    }

    void opensOnTheLatestYear()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tax Report"));
        QCOMPARE(Shown(*w, "lblName"), QStringLiteral("Quartz Growth"));
        auto* years = Named<QComboBox>(*w, "cboYear");
        QStringList listed;
        for (int i = 0; i < years->count(); ++i)
            listed << years->itemText(i);
        QCOMPARE(listed, QStringList({QStringLiteral("2011"), QStringLiteral("2010"), QStringLiteral("2009")}));
        QCOMPARE(years->currentText(), QStringLiteral("2011"));

        // Both rows are one sale at $20.00 a share with a basis of $11.50 a share: 110 shares give
        // $2,200.00 - $1,265.00 = $935.00, and 5 shares give $100.00 - $57.50 = $42.50. The long
        // row has VARIOUS for a date because its shares come from more than one lot.
        auto* sales = Named<QTableWidget>(*w, "tblSales");
        QCOMPARE(TitleTexts(sales), Texts({"Date Sold", "Term", "Shares", "Acquired", "Proceeds", "Basis", "Gain"}));
        QCOMPARE(sales->rowCount(), 2);
        QCOMPARE(RowTexts(sales, 0),
                 Texts({"03/01/11", "long", "110.000", "VARIOUS", "$2,200.00", "$1,265.00", "$935.00"}));
        QCOMPARE(RowTexts(sales, 1), Texts({"03/01/11", "short", "5.000", "06/01/10", "$100.00", "$57.50", "$42.50"}));
        // The totals put short above long, the reverse of the sales rows above.
        auto* totals = Named<QTableWidget>(*w, "tblTotals");
        QCOMPARE(TitleTexts(totals), Texts({"Term", "Shares", "Proceeds", "Basis", "Gain"}));
        QCOMPARE(RowTexts(totals, 0), Texts({"short", "5.000", "$100.00", "$57.50", "$42.50"}));
        QCOMPARE(RowTexts(totals, 1), Texts({"long", "110.000", "$2,200.00", "$1,265.00", "$935.00"}));
        // No distributions in 2011.
        QCOMPARE(Shown(*w, "lblOrdinaryDividends"), QStringLiteral("$0.00"));
        QCOMPARE(Shown(*w, "lblCapitalGainDistributions"), QStringLiteral("$0.00"));
    }

    void eachYearShowsItsOwnFigures()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        ChooseYear(*w, QStringLiteral("2009"));
        // 300 shares sold at $15.00 with a basis of $11.00 each. The 200 bought on 05/15/08 were
        // held for over a year and are long; the 100 bought on 05/14/09 were held for about six
        // months and are short.
        auto* sales = Named<QTableWidget>(*w, "tblSales");
        QCOMPARE(sales->rowCount(), 2);
        QCOMPARE(RowTexts(sales, 0),
                 Texts({"11/10/09", "long", "200.000", "05/15/08", "$3,000.00", "$2,200.00", "$800.00"}));
        QCOMPARE(RowTexts(sales, 1),
                 Texts({"11/10/09", "short", "100.000", "05/14/09", "$1,500.00", "$1,100.00", "$400.00"}));
        QCOMPARE(Shown(*w, "lblOrdinaryDividends"), QStringLiteral("$150.00"));
        QCOMPARE(Shown(*w, "lblCapitalGainDistributions"), QStringLiteral("$40.00"));

        ChooseYear(*w, QStringLiteral("2010"));
        // The table pointer found under 2009 still serves here, as a change of year refills the
        // same widget. Without sales the sales table is empty, but the totals keep their rows and
        // show zeros.
        QCOMPARE(sales->rowCount(), 0);
        QCOMPARE(RowTexts(Named<QTableWidget>(*w, "tblTotals"), 0), Texts({"short", "0.000", "$0.00", "$0.00", "$0.00"}));
        QCOMPARE(Shown(*w, "lblOrdinaryDividends"), QStringLiteral("$130.00"));
    }

    // Year by year, the window's lines are the report tool's.
    void theWindowShowsTheReportToolsFigures()
    {
        // The report tool reads a fund from a path, so the fund in memory is first written to a
        // file that both sides can be compared on.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.trx"));
        const TFund fund = Account();
        QVERIFY(sharetide::testing::WriteAll(path, sharetide::testing::FileOf(fund)));
        auto w = Open(fund);
        auto* years = Named<QComboBox>(*w, "cboYear");
        for (int i = 0; i < years->count(); ++i) {
            years->setCurrentIndex(i);
            const std::string year = years->currentText().toStdString();
            QString lines;
            auto* sales = Named<QTableWidget>(*w, "tblSales");
            // Rebuilds the tool's Sale lines from the table's cells, joined by tabs in column
            // order. A year without sales, such as 2010, gives an empty text, which matches any
            // start.
            for (int r = 0; r < sales->rowCount(); ++r)
                lines += QStringLiteral("Sale\t") + RowTexts(sales, r).join(QLatin1Char('\t')) + QLatin1Char('\n');
            const QString tool = ReportOut({"taxes", path.toStdString(), "--year", year});
            QVERIFY2(tool.startsWith(lines), qPrintable(tool));
            const QString paid = QStringLiteral("Distributions\t%1\t%2\t%3\n")
                                     .arg(years->currentText(), Shown(*w, "lblOrdinaryDividends"),
                                          Shown(*w, "lblCapitalGainDistributions"));
            // If the tool prints a Distributions line, the window's line must be found in it; if
            // it prints none, both sides are false and agree.
            QCOMPARE(tool.contains(QStringLiteral("Distributions\t")), tool.contains(paid));
            auto* totals = Named<QTableWidget>(*w, "tblTotals");
            // Column 4 of the totals is the gain, with short in row 0 and long in row 1. For 2009
            // the line holds $400.00, $800.00, $150.00 and $40.00 after the year, and it has to be
            // the last one printed.
            const QString yearLine = QStringLiteral("Year\t%1\t%2\t%3\t%4\t%5\n")
                                         .arg(years->currentText(), totals->item(0, 4)->text(),
                                              totals->item(1, 4)->text(), Shown(*w, "lblOrdinaryDividends"),
                                              Shown(*w, "lblCapitalGainDistributions"));
            QVERIFY2(tool.endsWith(yearLine), qPrintable(tool + yearLine));
        }
    }

    void copyPutsTheYearOnTheClipboard()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        // No year is chosen first, so the copy is of 2011, the year the window opens on.
        QTest::mouseClick(Named<QPushButton>(*w, "btnCopy"), Qt::LeftButton);
        // Three blocks with a blank line between them, cells parted by tabs and lines ended by CR
        // LF. The distributions, which are labels in the window, become a small table with a
        // heading of its own.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Date Sold\tTerm\tShares\tAcquired\tProceeds\tBasis\tGain\r\n"
                                "03/01/11\tlong\t110.000\tVARIOUS\t$2,200.00\t$1,265.00\t$935.00\r\n"
                                "03/01/11\tshort\t5.000\t06/01/10\t$100.00\t$57.50\t$42.50\r\n"
                                "\r\n"
                                "Term\tShares\tProceeds\tBasis\tGain\r\n"
                                "short\t5.000\t$100.00\t$57.50\t$42.50\r\n"
                                "long\t110.000\t$2,200.00\t$1,265.00\t$935.00\r\n"
                                "\r\n"
                                "Distributions\tAmount\r\n"
                                "Ordinary Dividends\t$0.00\r\n"
                                "Capital Gain Distributions\t$0.00\r\n"));
    }

    void printsOnThePrinter()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("taxes.pdf"));
        // With the PDF format and a file name set before the click, the print goes into a file
        // that can be read back, and no real printer is needed.
        m_printer->Printer().setOutputFormat(QPrinter::PdfFormat);
        m_printer->Printer().setOutputFileName(pdf);
        const TFund fund = Account();
        auto w = Open(fund);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        QVERIFY(sharetide::testing::ReadAll(pdf).startsWith("%PDF-"));
        QCOMPARE(m_printer->Printer().outputFileName(), pdf);
        QCOMPARE(m_printerFailures, 0);
        // The window's pixel-sized font prints at a size that can be read,
        // not at 11 of the printer's own dots.
        const std::optional<double> height = sharetide::testing::PrintedWordHeight(pdf, QStringLiteral("VARIOUS"));
        // The skip ends the test, so it stands after the checks that need no outside tool.
        if (!height)
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(*height >= 6, qPrintable(QString::number(*height)));
    }

    // As Print Graph does: a PDF file is offered, used for this print only;
    // declined, nothing prints.
    void withoutAPrinterAPdfFileIsOffered()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("taxes.pdf"));
        // A PDF format without a file name leaves the printer with nowhere to print to, which is
        // what brings up the offer.
        m_printer->Printer().setOutputFormat(QPrinter::PdfFormat);
        m_printer->Printer().setOutputFileName(QString());
        const TFund fund = Account();
        auto w = Open(fund);
        const QString offer =
            QStringLiteral("There is no printer to print the tax report on.\n\nPrint the tax report into a PDF file instead?");
        // The last argument is the answer given, the one before it the buttons offered.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, offer, mbYes | mbNo, mbNo);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        // This has to be checked before the second click, which creates the file.
        QVERIFY(!QFile::exists(pdf));

        m_prompter->ExpectMessage(TMsgKind::Confirmation, offer, mbYes | mbNo, mbYes);
        // Queued after the message because the dialog asks for the file only once the offer is
        // accepted.
        m_prompter->ExpectSaveFile(pdf);
        QTest::mouseClick(Named<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
        QCOMPARE(m_prompter->LastFileRequest().Filter, QStringLiteral("PDF Files (*.pdf)|*.pdf"));
        QVERIFY(sharetide::testing::ReadAll(pdf).startsWith("%PDF-"));
        // The printer's file name is empty again, so the path chosen for this print does not carry
        // over to the next.
        QCOMPARE(m_printer->Printer().outputFileName(), QString());
    }

    void saveAsCsvWritesTheYearsSales()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("2009.csv"));
        const TFund fund = Account();
        auto w = Open(fund);
        ChooseYear(*w, QStringLiteral("2009"));
        m_prompter->ExpectSaveFile(csv);
        QTest::mouseClick(Named<QPushButton>(*w, "btnSaveCsv"), Qt::LeftButton);
        QCOMPARE(m_prompter->LastFileRequest().DefaultExt, QStringLiteral("csv"));
        QVERIFY(m_prompter->LastFileRequest().OverwritePrompt);
        // The file puts short before long, unlike the window, and writes years with four digits.
        // Amounts have no dollar sign or thousands comma, so $1,500.00 becomes 1500.00 and stays
        // one field. The term headings carry five commas to fill the six columns.
        QCOMPARE(sharetide::testing::ReadAll(csv),
                 QByteArray("Description,Date Acquired,Date Sold,Proceeds,Cost Basis,Gain or Loss\r\n"
                            "Short-term,,,,,\r\n"
                            "100.000 sh QZTGX,05/14/2009,11/10/2009,1500.00,1100.00,400.00\r\n"
                            "Long-term,,,,,\r\n"
                            "200.000 sh QZTGX,05/15/2008,11/10/2009,3000.00,2200.00,800.00\r\n"));

        // Cancelled, nothing is written; a file that cannot be written says why.
        m_prompter->ExpectSaveFile(std::nullopt);
        QTest::mouseClick(Named<QPushButton>(*w, "btnSaveCsv"), Qt::LeftButton);
        // The folder does not exist, so the file cannot be created. Only the start of the message
        // is compared, up to the path; the reason after it is left open.
        const QString nowhere = dir.filePath(QStringLiteral("no such folder/2009.csv"));
        m_prompter->ExpectSaveFile(nowhere);
        m_prompter->ExpectMessageStartingWith(TMsgKind::Error, QStringLiteral("Cannot create file ") + nowhere, mbOK,
                                             mbOK);
        QTest::mouseClick(Named<QPushButton>(*w, "btnSaveCsv"), Qt::LeftButton);
        // The folder still holds the first save and nothing else.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("2009.csv")}));
    }

    void aFundWithNothingToReportShowsNoYear()
    {
        // A single purchase, with no sale and no distribution, gives no year to report.
        const TFund fund = testing::FundOf({Record(ttBuy, 2020, 1, 2, 1000, 10, 100)});
        auto w = Open(fund);
        QCOMPARE(Named<QComboBox>(*w, "cboYear")->count(), 0);
        QVERIFY(!Named<QComboBox>(*w, "cboYear")->isEnabled());
        for (const char* button : {"btnCopy", "btnPrint", "btnSaveCsv"})
            QVERIFY2(!Named<QPushButton>(*w, button)->isEnabled(), button);
        QCOMPARE(Named<QTableWidget>(*w, "tblSales")->rowCount(), 0);
        // The year box takes the focus at opening when it is enabled; here it is disabled and the
        // focus is on Close.
        QCOMPARE(Focused(), QStringLiteral("btnClose"));
    }

    void keyboardReachesEveryControlAndEscCloses()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        QCOMPARE(Focused(), QStringLiteral("cboYear"));
        // One Tab leaves each table instead of walking through its cells. The round ends on
        // cboYear, where the Down key below needs the focus to be.
        for (const char* next : {"tblSales", "tblTotals", "btnCopy", "btnPrint", "btnSaveCsv", "btnClose", "cboYear"}) {
            // QTest sends a key to the widget it is given, so the focused one is looked up again
            // for each press.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(Focused(), QString::fromLatin1(next));
        }
        // The arrow keys choose the year; the labels' letters reach the tables.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(*w, "cboYear")->currentText(), QStringLiteral("2010"));
        QTest::keyClick(w.get(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(Focused(), QStringLiteral("tblSales"));
        QTest::keyClick(w.get(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(Focused(), QStringLiteral("tblTotals"));
        QTest::keyClick(w.get(), Qt::Key_Y, Qt::AltModifier);
        QCOMPARE(Focused(), QStringLiteral("cboYear"));
        // Alt+S saves, once the button has shown itself pressed.
        m_prompter->ExpectSaveFile(std::nullopt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The click follows the key with a delay, so events are run until the queued file request
        // has been met. An Escape sent at once could close the window before the save is asked
        // for.
        QTRY_VERIFY(m_prompter->Problems().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // The sales table's columns show whole at the opening size; ctest runs
    // this again at twice the scale of a 1600 x 1000 screen.
    void theTablesFitTheirColumnsAtTheOpeningSize()
    {
        const TFund fund = Account();
        auto w = Open(fund);
        for (const char* name : {"tblSales", "tblTotals"}) {
            auto* table = Named<QTableWidget>(*w, name);
            for (int c = 0; c < table->columnCount(); ++c) {
                // A column needs the wider of its heading and its widest cell. QTableView makes
                // sizeHintForColumn protected, while the base class has it public; the call is
                // virtual, so the table's own version still runs.
                const int least = std::max(table->horizontalHeader()->sectionSizeHint(c),
                                           static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
                QVERIFY2(table->columnWidth(c) >= least, name);
            }
            // A scroll bar whose maximum is 0 has nothing to scroll to. The check is retried
            // because the layout may settle only after the window is shown.
            QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
            QTRY_COMPARE(table->verticalScrollBar()->maximum(), 0);
        }
    }
};

QTEST_MAIN(TestTaxWindow)
#include "test_taxwindow.moc"
