// What the chart control holds, and the ways the graph leaves it: the
// clipboard, the printer and the page setup.
#include "chartfixture.h"
#include "platform/chart.h"
#include "views/graphdata.h"
#include "scriptedprompter.h"

#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace chartfixture;
using sharetide::TChartContent;
using sharetide::testing::TScriptedPrompter;

namespace {

// Adds up the differences of the three channels: 4 off in each makes 12 and passes, 5 off in each
// makes 15 and fails. Alpha is not compared.
bool NearColour(const QColor& got, const QColor& want, int tolerance = 12)
{
    return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue())
           <= tolerance;
}

// The smallest rectangle of pixels near `colour`.
QRect ExtentOf(const QImage& image, const QColor& colour)
{
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel itself. If no
    // pixel matches, the result stays null.
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (NearColour(image.pixelColor(x, y), colour, 6))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

QString Describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// `scale` is image pixels per logical pixel. A failing QVERIFY2 returns from this helper only: the
// test is marked as failed, but its caller carries on with the next line.
void ExpectPointsIn(const QImage& image, double scale)
{
    for (int i = 0; i < 4; ++i) {
        const QColor got = image.pixelColor((PositionOf(i) * scale).toPoint());
        QVERIFY2(NearColour(got, kPoints[std::size_t(i)].Color), qPrintable(got.name()));
    }
}

} // namespace

class TestChartOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void graphContentIsWhatTheChartShows()
    {
        sharetide::TGraphData graph;
        // The graph's point holds the value first and the day second, while the chart's point
        // names them Y and X; the checks below would catch a swap.
        graph.Points = {{12.5, kDay1995 + 4, sharetide::kBuyColor, 0}, {13.25, kDay1995 + 180, sharetide::kMarkerColor, 2}};
        graph.XMin = kDay1995 + 4;
        graph.XMax = kDay1995 + 240;
        graph.YMin = 12;
        graph.YMax = 14;
        graph.YStep = 0.5;
        graph.YLabelStep = 1; // the labels' step is what the chart draws
        graph.Decimals = 2;
        graph.TopTitle = "Caf\xE9 Fund"; // the file's own Windows Western bytes
        graph.LeftTitle = "Share Price";
        graph.BottomTitle = "Transaction Date";
        graph.XTicks = {{kDay1995 + 31, "Feb 95"}, {kDay1995 + 59, "Mar 95"}};
        const TChartContent content = sharetide::GraphChartContent(graph);
        QCOMPARE(int(content.Points.size()), 2);
        QCOMPARE(content.Points[1].X, kDay1995 + 180);
        QCOMPARE(content.Points[1].Y, 13.25f);
        QCOMPARE(content.Points[0].Color, kBuy);
        QCOMPARE(content.Points[1].Color, kBlack);
        // Both limits must be carried over as given. XMax lies 60 days after the last point, so
        // limits worked out from the points would fail.
        QCOMPARE(content.XMin, kDay1995 + 4);
        QCOMPARE(content.XMax, kDay1995 + 240);
        QCOMPARE(content.YMin, 12.f);
        QCOMPARE(content.YMax, 14.f);
        QCOMPARE(content.YStep, 1.f);
        QCOMPARE(content.Decimals, 2);
        // The single byte E9 has to come out as U+00E9, which needs decoding as Windows Western;
        // read as UTF-8 it would not be a valid character.
        QCOMPARE(content.TopTitle, QStringLiteral("Caf\u00E9 Fund"));
        QCOMPARE(content.LeftTitle, QStringLiteral("Share Price"));
        QCOMPARE(content.BottomTitle, QStringLiteral("Transaction Date"));
        QCOMPARE(int(content.XTicks.size()), 2);
        QCOMPARE(content.XTicks[1].Value, double(kDay1995 + 59));
        QCOMPARE(content.XTicks[1].Text, QStringLiteral("Mar 95"));

        // New content takes the place of the old, pop-up and all.
        TChartFX chart;
        TChartContent shown = content;
        // Point 1 exists, so the -1 expected below shows that SetContent drops the pop-up even
        // when its index is in range.
        shown.PopupPoint = 1;
        shown.PopupText = QStringLiteral("NAV Marker");
        // A negative number of decimals is raised to 0 by SetContent.
        shown.Decimals = -3;
        chart.SetContent(shown);
        QCOMPARE(chart.PointCount(), 2);
        QCOMPARE(chart.Content().PopupPoint, -1);
        QCOMPARE(chart.Content().Decimals, 0);
    }

    void copiesABitmapAndAVectorPicture()
    {
        TChartFX chart;
        SetUpKnownChart(chart);
        Edit(chart, [](TChartContent& content) { content.TopTitle = QStringLiteral("Harbor Light Fund"); });
        Edit(chart, [](TChartContent& content) { content.XTicks = {{kXMin, QStringLiteral("Jan 95"), true}}; });
        QClipboard* clipboard = QGuiApplication::clipboard();

        QVERIFY(chart.CopyImageToClipboard());
        // Fetched before the vector copy replaces what the clipboard holds; it is compared with
        // the PNG further down.
        const QImage bitmap = clipboard->image();
        QCOMPARE(bitmap.size(), QSize(kWidth, kHeight));
        ExpectPointsIn(bitmap, 1);

        QVERIFY(chart.CopyVectorToClipboard());
        // The clipboard owns this object and the pointer holds only until the contents change, so
        // everything read from it has to come before the setText below.
        const QMimeData* mime = clipboard->mimeData();
        QVERIFY(mime);
        const QByteArray svg = mime->data(QStringLiteral("image/svg+xml"));
        QVERIFY(svg.contains("Harbor Light Fund") && svg.contains("Jan 95"));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(kWidth, kHeight));
        // Resizable: drawn at three times the size, still the same chart.
        QImage large(kWidth * 3, kHeight * 3, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the ground is laid before the SVG is drawn over
        // it.
        large.fill(Qt::white);
        QPainter painter(&large);
        renderer.render(&painter, QRectF(0, 0, kWidth * 3, kHeight * 3));
        // Ends the painting before the pixels are read.
        painter.end();
        ExpectPointsIn(large, 3);
        // For programs that take no SVG, a PNG of the same chart beside it.
        const QImage png = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(png.size(), QSize(kWidth, kHeight));
        // Both are brought to one format, so that only the pixels are compared and not how each
        // image happens to be stored.
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), bitmap.convertToFormat(QImage::Format_RGB32));
        QVERIFY(mime->hasImage());

        // A chart with no room to be drawn in leaves the clipboard as it was.
        clipboard->setText(QStringLiteral("kept"));
        // With a size of 0 by 0 both copies must return false. The text put on the clipboard
        // beforehand shows that neither of them cleared or replaced it.
        TChartFX empty;
        empty.resize(0, 0);
        QVERIFY(!empty.CopyImageToClipboard());
        QVERIFY(!empty.CopyVectorToClipboard());
        QCOMPARE(clipboard->text(), QStringLiteral("kept"));
    }

    void printsAtThePageSetupPlace_data()
    {
        // Each place is left, top, width and height as fractions of the printable area: the
        // default starts a tenth in from the left and top, and is eight tenths wide and half as
        // high as the area.
        QTest::addColumn<QRectF>("place");
        QTest::newRow("the default place") << QRectF(0.1, 0.1, 0.8, 0.5);
        QTest::newRow("the right half, low") << QRectF(0.5, 0.25, 0.5, 0.75);
        QTest::newRow("small, left of the middle") << QRectF(0.2, 0.6, 0.3, 0.15);
        QTest::newRow("the whole printable area") << QRectF(0, 0, 1, 1);
    }

    // The printed PDF is turned into pixels at one pixel to the point, and
    // the chart's silver ground must fill its place on the page.
    void printsAtThePageSetupPlace()
    {
        QFETCH(QRectF, place);
        // Without the tool there are no pixels to measure, so the row is skipped and not failed.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");

        TChartFX chart;
        SetUpKnownChart(chart);
        QCOMPARE(chart.PrintArea(), QRectF(0.1, 0.1, 0.8, 0.5));
        chart.SetPrintArea(place);
        // The folder is deleted with its contents when `dir` goes out of scope, so the PDF and its
        // picture are both read within this function.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));
        // Fixed so that the size is known: 8.5 by 11 inches at 72 points to the inch is the 612 by
        // 792 checked below.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QVERIFY(chart.Print(printer));

        QProcess raster;
        // At a resolution of 72 one pixel is one point, so pixel positions compare directly with
        // the printer's points. The single-file option leaves the page number out of the name,
        // which makes it page.png.
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("graph.pdf")),
                                dir.filePath(QStringLiteral("page"))});
        QVERIFY(raster.waitForFinished(30000));
        QCOMPARE(raster.exitCode(), 0);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QCOMPARE(page.size(), QSize(612, 792));

        // The fractions apply to the printable part of the page, not to the paper: a place
        // starting at 0.5 begins at the left margin plus half the printable width.
        const QRectF area = printer.pageRect(QPrinter::Point);
        const QRectF expected(area.x() + area.width() * place.x(), area.y() + area.height() * place.y(),
                              area.width() * place.width(), area.height() * place.height());
        const QRect got = ExtentOf(page, kSilver);
        // The 1 is added because QRect's right and bottom are the last pixel inside, while
        // QRectF's are the edge itself: pixels 10 to 19 give a right of 19 against an edge of 20.
        // The 1.5 allows for rounding to whole pixels.
        QVERIFY2(std::abs(got.left() - expected.left()) <= 1.5 && std::abs(got.top() - expected.top()) <= 1.5
                     && std::abs(got.right() + 1 - expected.right()) <= 1.5
                     && std::abs(got.bottom() + 1 - expected.bottom()) <= 1.5,
                 qPrintable(Describe(got) + QStringLiteral(" instead of ") + Describe(expected)));
        // The points are printed too: blue, red, green and black ink.
        for (const QColor& colour : {kBuy, kSell, kGreen})
            QVERIFY2(expected.contains(ExtentOf(page, colour)), qPrintable(colour.name()));
    }

    void aPrinterThatCannotStartIsReported()
    {
        TChartFX chart;
        SetUpKnownChart(chart);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the PDF cannot be opened for writing, and Print has to say
        // so by returning false.
        printer.setOutputFileName(QStringLiteral("/no/such/folder/graph.pdf"));
        QVERIFY(!chart.Print(printer));
    }

    void pageSetupAsksThroughThePrompter()
    {
        TChartFX chart;
        TScriptedPrompter prompter;
        QPrinter printer;
        // The answer is scripted before PageSetup is called, since the prompter replies from it in
        // place of a user.
        prompter.ExpectGraphPageSetup(QRectF(0.2, 0.3, 0.5, 0.4));
        QVERIFY(chart.PageSetup(prompter, printer.pageLayout()));
        // The place offered is the one in force before the question, here the default; the answer
        // then becomes the print area.
        QCOMPARE(prompter.LastPlaceOffered(), QRectF(0.1, 0.1, 0.8, 0.5));
        QCOMPARE(chart.PrintArea(), QRectF(0.2, 0.3, 0.5, 0.4));

        // Cancelled: the place stays.
        prompter.ExpectGraphPageSetup(std::nullopt);
        // An answer of nullopt stands for Cancel: PageSetup returns false. The place offered this
        // time is the one set in the first round, which shows that it was kept.
        QVERIFY(!chart.PageSetup(prompter, printer.pageLayout()));
        QCOMPARE(prompter.LastPlaceOffered(), QRectF(0.2, 0.3, 0.5, 0.4));
        QCOMPARE(chart.PrintArea(), QRectF(0.2, 0.3, 0.5, 0.4));
        // Asked last so that it covers both rounds; the prompter's own complaints become the
        // failure message.
        QVERIFY2(prompter.Problems().isEmpty(), qPrintable(prompter.Problems().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestChartOutput)
#include "test_chartoutput.moc"
