// The Graph page in the window: when the graph is rebuilt, what a
// double-click selects, and printing and copying the graph.
#include "files.h"
#include "mainwindowtest.h"
#include "model/fund.h"
#include "platform/chart.h"
#include "platform/chartlayout.h"
#include "platform/chartpaint.h"
#include "records.h"
#include "views/graphdata.h"
#include "widgets.h"

#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QTabBar>
#include <QToolButton>

#include <memory>

using namespace sharetide;
using sharetide::testing::ActionNamed;
using sharetide::testing::GridOf;
using sharetide::testing::Named;
using sharetide::testing::ReadAll;
using sharetide::testing::Record;

class TestGraphCommands : public sharetide::testing::TMainWindowTest {
    Q_OBJECT

private:
    std::unique_ptr<TfrmMain> Start(const std::vector<TTransaction>& records)
    {
        return StartMain(WriteFund(QStringLiteral("fund.trx"), records), {}, TShow::Exposed,
                         [](TfrmMain& w) { w.resize(800, 600); });
    }

    static TChartFX* ShowGraph(TfrmMain& w)
    {
        Named<QTabBar>(w, "TabSet")->setCurrentIndex(1);
        QCoreApplication::processEvents();
        return Named<TChartFX>(w, "Chart");
    }

    // Double-clicks the chart where point `point` is drawn; returns the
    // point the chart finds there (neighbours may share the place).
    static int DoubleClickPoint(TChartFX& chart, int point)
    {
        const TChartContent& content = chart.Content();
        const TChartFrame frame = ChartFrame(content, QRectF(chart.rect()));
        const QPoint at = frame.Place(content.Points[static_cast<std::size_t>(point)])->toPoint();
        const int found = PointNear(content, frame, at);
        QTest::mouseDClick(&chart, Qt::LeftButton, {}, at);
        return found;
    }

    // File > Print Setup, where the user picks printing into that PDF file.
    void ChoosePdfPrinter(TfrmMain& w, const QString& pdf)
    {
        m_prompter->ExpectPrinterSetup([pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        ActionNamed(w, "mnuFilePrintSetup")->trigger();
    }

    static std::vector<TTransaction> Sample()
    {
        return {Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttDividend, 1995, 3, 31, 25, 0, 0, 0),
                Record(ttNAVMarker, 1995, 6, 30, 0, 11, 0), Record(ttSell, 1995, 9, 1, 240, 12, 20),
                Record(ttDividend, 1995, 12, 18, 26, 13, 2)};
    }

private Q_SLOTS:
    void showingTheGraphPageAndChoosingAGraphRebuildIt()
    {
        auto w = Start(Sample());
        TChartFX* chart = ShowGraph(*w);
        // The cash dividend is no point; every other transaction is.
        QCOMPARE(chart->PointCount(), 4);
        QCOMPARE(chart->Content().LeftTitle, QStringLiteral("Share Price"));
        QCOMPARE(chart->Content().BottomTitle, QStringLiteral("Transaction Date"));
        QCOMPARE(chart->Content().Points[3].Color, QColor(0, 255, 0));
        ActionNamed(*w, "mnuGraphFundValue")->trigger();
        QVERIFY(ActionNamed(*w, "mnuGraphFundValue")->isChecked());
        QVERIFY(!ActionNamed(*w, "mnuGraphSharePrice")->isChecked());
        QCOMPARE(chart->Content().LeftTitle, QStringLiteral("Fund Value"));
        QCOMPARE(chart->Content().Points[0].Y, 1000.0f);

        // A command that changes the fund while the page is shown rebuilds it.
        ExpectSavePrompt(mbNo);
        w->Document().Edits().SetInfo(w->Document().Fund().Info);  // a change not saved
        ActionNamed(*w, "mnuFileNew")->trigger();
        QCOMPARE(chart->PointCount(), 0);
    }

    void aChangeOnAnotherPageAndItsUndoShowOnTheGraph()
    {
        auto w = Start(Sample());
        TChartFX* chart = ShowGraph(*w);
        const TChartContent shown = chart->Content();
        QCOMPARE(chart->PointCount(), 4);
        const auto showLedger = [&w] {
            Named<QTabBar>(*w, "TabSet")->setCurrentIndex(0);
            QCoreApplication::processEvents();
        };

        // The marker goes on the ledger: the graph loses its second point.
        showLedger();
        GridOf(*w)->selectRow(2);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QCOMPARE(w->Document().Fund().Count(), 4);
        QCOMPARE(ShowGraph(*w)->PointCount(), 3);
        QCOMPARE(chart->Content().Points[1].Color, QColor(255, 0, 0));

        // Undone on the ledger, it is back on the graph as it was.
        showLedger();
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QVERIFY(ShowGraph(*w)->Content() == shown);

        // Redone on the Graph page itself, and undone again.
        ActionNamed(*w, "mnuEditRedo")->trigger();
        QCOMPARE(chart->PointCount(), 3);
        ActionNamed(*w, "mnuEditUndo")->trigger();
        QVERIFY(chart->Content() == shown);

        // The other graph and back again; leaving the page keeps the choice.
        ActionNamed(*w, "mnuGraphFundValue")->trigger();
        QCOMPARE(chart->Content().LeftTitle, QStringLiteral("Fund Value"));
        showLedger();
        QCOMPARE(ShowGraph(*w)->Content().LeftTitle, QStringLiteral("Fund Value"));
        ActionNamed(*w, "mnuGraphSharePrice")->trigger();
        QVERIFY(chart->Content() == shown);

        // A double-click's text is closed by coming back to the page, as a
        // rebuilt graph closes it.
        DoubleClickPoint(*chart, 0);
        QVERIFY(!chart->Content().PopupText.isEmpty());
        showLedger();
        QVERIFY(ShowGraph(*w)->Content().PopupText.isEmpty());
        QVERIFY(chart->Content() == shown);
    }

    // Idle on the ledger after a read, the window builds the graph and draws
    // its picture ahead; what the page then shows is always the fund as it
    // is, drawn from the content shown.
    void aGraphBuiltAheadIsShownOnlyForTheFundAsItIs()
    {
        auto w = Start(Sample());
        TChartFX* chart = Named<TChartFX>(*w, "Chart");
        const auto showLedger = [&w] {
            Named<QTabBar>(*w, "TabSet")->setCurrentIndex(0);
            QCoreApplication::processEvents();
        };
        const auto drawnAsShown = [chart] {
            return chart->grab().toImage().convertToFormat(QImage::Format_RGB32)
                   == chart->ToImage().convertToFormat(QImage::Format_RGB32);
        };
        QTRY_COMPARE(chart->PointCount(), 4);
        QVERIFY(!chart->isVisible());
        // The picture is drawn ahead at the notebook's size: the page must
        // fill it, and the chart the page.
        QVERIFY(ShowGraph(*w) == chart);
        QCOMPARE(chart->size(), Named<QWidget>(*w, "Notebook")->contentsRect().size());
        QVERIFY(drawnAsShown());

        // An edit after the graph was built ahead builds it again.
        showLedger();
        GridOf(*w)->selectRow(2);
        ExpectDeletePrompt(mbOK);
        ActionNamed(*w, "mnuTransactionDelete")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(ShowGraph(*w)->PointCount(), 3);
        QVERIFY(drawnAsShown());

        // A fund read away from the page is built ahead as the graph chosen;
        // one shown before the window is idle is built then.
        ActionNamed(*w, "mnuGraphFundValue")->trigger();
        showLedger();
        const QString other = WriteFund(QStringLiteral("other.trx"), {Record(ttBuy, 1996, 2, 1, 500, 5, 100),
                                                                      Record(ttBuy, 1996, 3, 1, 600, 6, 100)});
        ExpectSavePrompt(mbNo);
        m_prompter->ExpectOpenFile(other);
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QTRY_COMPARE(chart->PointCount(), 2);
        QCOMPARE(chart->Content().LeftTitle, QStringLiteral("Fund Value"));
        // 100 shares at 6, then 200: 600 and 1,200.
        QCOMPARE(chart->Content().Points[1].Y, 1200.0f);
        m_prompter->ExpectOpenFile(Path("fund.trx"));
        ActionNamed(*w, "mnuFileOpen")->trigger();
        QCOMPARE(ShowGraph(*w)->PointCount(), 4);
        QVERIFY(drawnAsShown());
    }

    void theAxesLabelsAreTheGraphsOwn()
    {
        // Prices from 10 to 95.5: 43 steps of 2 would crowd the axis.
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttNAVMarker, 1995, 1, 6, 0, 50, 0),
                        Record(ttNAVMarker, 1995, 1, 7, 0, 95.5, 0)});
        TChartFX* chart = ShowGraph(*w);
        const TChartLayout layout = LayoutChart(chart->Content(), QRectF(chart->rect()),
                                                TFontChartMetrics(chart->font(), chart));
        // The y labels fall on the step the report tool prints.
        const double step = BuildGraphData(w->Document().Fund(), TGraph::SharePrice)->YLabelStep;
        QCOMPARE(step, 10.0);
        QVERIFY(layout.YLabels.size() >= 2);
        for (std::size_t i = 1; i < layout.YLabels.size(); ++i)
            QCOMPARE(layout.YLabels[i].Value - layout.YLabels[i - 1].Value, step);
        // Three days of one month name it once.
        QStringList shown;
        for (const TAxisLabel& label : layout.XLabels)
            if (label.Shown)
                shown << label.Text;
        QCOMPARE(shown, QStringList{QStringLiteral("Jan 95")});
    }

    void aDoubleClickNamesThePointAndSelectsItsRow()
    {
        auto w = Start(Sample());
        TChartFX* chart = ShowGraph(*w);
        const int found = DoubleClickPoint(*chart, 0);
        QCOMPARE(found, 0);
        QCOMPARE(chart->Content().PopupText, QStringLiteral("Buy $1,000.00 on Jan 5,1995"));
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 1);
        DoubleClickPoint(*chart, 1);
        QCOMPARE(chart->Content().PopupText, QStringLiteral("NAV Marker"));
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 3);
    }

    void aPointAboveTheShareAxisCanBeDoubleClicked()
    {
        // The axis ends at 12, below the marker's 12.40.
        auto w = Start({Record(ttBuy, 1995, 1, 5, 1000, 10, 100), Record(ttNAVMarker, 1995, 2, 6, 0, 12.4, 0)});
        TChartFX* chart = ShowGraph(*w);
        QCOMPARE(chart->Content().YMax, 12.f);
        QCOMPARE(DoubleClickPoint(*chart, 1), 1);
        QCOMPARE(chart->Content().PopupText, QStringLiteral("NAV Marker"));
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, 2);
    }

    void aPointBeyondThreeThousandInALargeFund()
    {
        std::vector<TTransaction> records;
        for (int i = 0; i < 5000; ++i)
            records.push_back(Record(ttBuy, 1960 + i / 200, 1 + i % 200 / 17, 1 + i % 17, 10, 10 + i % 50, 1));
        auto w = Start(records);
        TChartFX* chart = ShowGraph(*w);
        QCOMPARE(chart->PointCount(), 5000);
        const int found = DoubleClickPoint(*chart, 4321);
        QVERIFY(found >= 0);
        // Every point is a transaction here, so point g is row g + 1.
        QCOMPARE(GridOf(*w)->currentIndex().row() + 1, found + 1);
        QVERIFY(chart->Content().PopupText.startsWith(QStringLiteral("Buy $10.00 on ")));
    }

    void printAsksFirstAndPrintsAtThePageSetupPlace()
    {
        auto w = Start(Sample());
        ShowGraph(*w);
        const QString pdf = m_dir.filePath(QStringLiteral("graph.pdf"));
        ChoosePdfPrinter(*w, pdf);
        m_prompter->ExpectGraphPageSetup(QRectF(0.25, 0.3, 0.5, 0.4));
        ActionNamed(*w, "mnuFilePageSetupGraph")->trigger();
        QCOMPARE(Named<TChartFX>(*w, "Chart")->PrintArea(), QRectF(0.25, 0.3, 0.5, 0.4));

        m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Print Graph?"), mbOK | mbCancel, mbCancel);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        QVERIFY(!QFile::exists(pdf));

        // From another page the graph last built is printed.
        Named<QTabBar>(*w, "TabSet")->setCurrentIndex(0);
        m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Print Graph?"), mbOK | mbCancel, mbOK);
        Named<QToolButton>(*w, "btnPrintGraph")->click();
        const QByteArray written = ReadAll(pdf);
        QVERIFY(written.startsWith("%PDF-"));
        QVERIFY(written.size() > 1000);
    }

    void printingWithoutAPrinterSaysSoFirstAndOffersAFile()
    {
        auto w = Start(Sample());
        ShowGraph(*w);
        const QString kNoPrinter = QStringLiteral("There is no printer to print the graph on.\n\nPrint the graph into "
                                                  "a PDF file instead?");
        // Said before anything is asked; No leaves it there.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbNo);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        // Yes asks for the file, and the graph prints into it.
        const QString offered = m_dir.filePath(QStringLiteral("offered.pdf"));
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbYes);
        m_prompter->ExpectSaveFile(offered);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        QVERIFY(QFile(offered).size() > 1000);
        // The file was for that print only.
        m_prompter->ExpectMessage(TMsgKind::Confirmation, kNoPrinter, mbYes | mbNo, mbYes);
        m_prompter->ExpectSaveFile(std::nullopt);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();

        // A file that cannot be written fails to print, and a later setup
        // still works.
        m_prompter->ExpectPrinterSetup([this](QPrinter& printer) {
            printer.setOutputFileName(m_dir.filePath(QStringLiteral("no/such/folder/graph.pdf")));
            return true;
        });
        ActionNamed(*w, "mnuFilePrintSetup")->trigger();
        m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Print Graph?"), mbOK | mbCancel, mbOK);
        m_prompter->ExpectMessageStartingWith(TMsgKind::Error, QStringLiteral("The graph could not be printed"), mbOK,
                                             mbOK);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        const QString pdf = m_dir.filePath(QStringLiteral("after.pdf"));
        ChoosePdfPrinter(*w, pdf);
        m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Print Graph?"), mbOK | mbCancel, mbOK);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        QVERIFY(QFile(pdf).size() > 1000);
    }

    void printAndCopyFirstBuildTheGraphOfTheLoadedFund()
    {
        // Never on the Graph page: the chart was never built nor laid out.
        auto w = Start(Sample());
        const QString pdf = m_dir.filePath(QStringLiteral("first.pdf"));
        ChoosePdfPrinter(*w, pdf);
        m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Print Graph?"), mbOK | mbCancel, mbOK);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        QVERIFY(QFile(pdf).size() > 1000);
        TChartFX* chart = Named<TChartFX>(*w, "Chart");
        QCOMPARE(chart->PointCount(), 4);
        QCOMPARE(chart->Content().LeftTitle, QStringLiteral("Share Price"));

        // Ctrl+C on the Transactions page copies that graph, at the size the
        // Graph page has.
        QCOMPARE(Named<QTabBar>(*w, "TabSet")->currentIndex(), 0);
        QApplication::clipboard()->clear();
        QTest::keyClick(GridOf(*w), Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(copied.width() > 400 && copied.height() > 300);
        int dark = 0;
        for (int y = 0; y < copied.height(); y += 2)
            for (int x = 0; x < copied.width(); x += 2)
                dark += qGray(copied.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY(dark > 200);
        QCOMPARE(copied.size(), chart->size() * chart->devicePixelRatioF());

        // After New the fund has no graph: nothing of the previous one is
        // printed or copied.
        ActionNamed(*w, "mnuFileNew")->trigger();
        m_prompter->ExpectMessage(TMsgKind::Information,
                                 QStringLiteral("There is no graph to print: a graph needs at least two transactions."),
                                 mbOK, mbOK);
        QFile::remove(pdf);
        ActionNamed(*w, "mnuFilePrintGraph")->trigger();
        QVERIFY(!QFile::exists(pdf));
        for (const char* copy : {"mnuEditCopyGraphBitmap", "mnuEditCopyGraphMetafile"}) {
            QApplication::clipboard()->clear();
            m_prompter->ExpectMessage(TMsgKind::Information,
                                     QStringLiteral("There is no graph to copy: a graph needs at least two transactions."),
                                     mbOK, mbOK);
            ActionNamed(*w, copy)->trigger();
            QVERIFY(QApplication::clipboard()->image().isNull());
            const QMimeData* data = QApplication::clipboard()->mimeData();
            QVERIFY(!data || !data->hasFormat(QStringLiteral("image/svg+xml")));
        }
        QCOMPARE(chart->PointCount(), 0);
    }

    void copyGraphAsABitmapAndAsAVectorPicture()
    {
        auto w = Start(Sample());
        TChartFX* chart = ShowGraph(*w);
        QApplication::clipboard()->clear();
        ActionNamed(*w, "mnuEditCopyGraphBitmap")->trigger();
        const QImage bitmap = QApplication::clipboard()->image();
        QCOMPARE(bitmap.size(), chart->size() * chart->devicePixelRatioF());

        ActionNamed(*w, "mnuEditCopyGraphMetafile")->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));
        QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
        QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    }
};

QTEST_MAIN(TestGraphCommands)
#include "test_graphcommands.moc"
