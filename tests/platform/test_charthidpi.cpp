// The chart on a HiDPI screen: run with QT_SCALE_FACTOR set (2 when unset).
#include "chartfixture.h"
#include "platform/chart.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QSvgRenderer>

using namespace chartfixture;

namespace {

// The value comes from the environment on each call, so it is right only once main has filled in
// the default. Unset or unreadable text would give 0, which initTestCase turns down.
double Factor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

QSize Pixels(QSize logical)
{
    // Multiplying a QSize by a double rounds each side to the nearest whole pixel: 400 by 300 at a
    // factor of 1.5 gives 600 by 450.
    return logical * Factor();
}

// The plot's inside in device pixels, clear of the axis lines.
QRect InsideOfThePlot()
{
    const double f = Factor();
    // Near edges are rounded up and far edges down, then moved further in, so a fractional factor
    // cannot let a half-covered edge pixel into the rectangle.
    return QRect(QPoint(int(std::ceil(kPlot.left() * f)) + 1, int(std::ceil(kPlot.top() * f)) + 1),
                 QPoint(int(kPlot.right() * f) - 2, int(kPlot.bottom() * f) - 2));
}

// Counts the pixels of exactly the marker's colour on the row through its centre, so blended edge
// pixels are left out. The scan reaches 10 logical pixels to either side, which at a factor of 2
// is 41 pixels; another marker of the same colour within that reach would be counted too.
int MarkerWidth(const QImage& image, int point)
{
    const QPointF at = PositionOf(point) * Factor();
    int width = 0;
    for (int x = int(at.x() - 10 * Factor()); x <= int(at.x() + 10 * Factor()); ++x)
        width += image.pixelColor(x, int(at.y())) == kPoints[std::size_t(point)].Color ? 1 : 0;
    return width;
}

} // namespace

class TestChartHiDpi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // At a factor of 1 logical and device pixels are the same and the tests would prove
        // nothing. A failure here keeps Qt Test from running the other test functions.
        QVERIFY2(Factor() > 1, "run with QT_SCALE_FACTOR above 1");
    }

    void paintsAndCopiesAtTheScreensResolution()
    {
        TChartFX chart;
        SetUpKnownChart(chart);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Shows that Qt took up the factor; the sizes and positions below are worked out from the
        // environment, not from the widget.
        QCOMPARE(chart.devicePixelRatioF(), Factor());
        const QImage screen = chart.grab().toImage();
        const QImage bitmap = chart.ToImage();
        QVERIFY(chart.CopyImageToClipboard());
        const QImage copied = QGuiApplication::clipboard()->image();
        // The same picture by three routes: painted by the widget, drawn into an image, and read
        // back from the clipboard. Each must have the full device pixels.
        for (const QImage* image : {&screen, &bitmap, &copied}) {
            QCOMPARE(image->size(), Pixels(QSize(kWidth, kHeight)));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(image->pixelColor((PositionOf(i) * Factor()).toPoint()), kPoints[std::size_t(i)].Color);
            // A marker 8 logical pixels across is drawn with the screen's
            // pixels, not a low-resolution one blown up.
            const int width = MarkerWidth(*image, 1);
            // At a factor of 2 this accepts 12 to 17 pixels: the lower bound allows for blended
            // edges, the upper for one pixel of rounding.
            QVERIFY2(width >= int(6 * Factor()) && width <= int(8 * Factor()) + 1, qPrintable(QString::number(width)));
        }
        QCOMPARE(bitmap.devicePixelRatio(), Factor());
    }

    void textStaysInsideTheChartAndOffThePlot()
    {
        TChartFX chart;
        SetUpKnownChart(chart);
        SetTitles(chart, QStringLiteral("Harbor Light Fund"), QStringLiteral("Share Price"),
                  QStringLiteral("Transaction Date"));
        // Every point far above the plot and white, so that only text could
        // ink it (such a point is marked at the plot's edge).
        SetPoints(chart, {{kXMin, 50, kWhite}, {kXMax, 60, kWhite}});
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QImage image = chart.grab().toImage();
        const QRect plot = InsideOfThePlot();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The order matters: the plot's inside must be pure white, then the image's
                // outermost ring pure silver, so text running into the plot or cut off at the edge
                // fails. Dark pixels count as text only beyond a 4-pixel band around the plot,
                // which keeps the axis lines out of the count.
                if (plot.contains(x, y))
                    QCOMPARE(c, kWhite);
                else if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                    QCOMPARE(c, kSilver);
                else if (!QRect(plot.adjusted(-4, -4, 4, 4)).contains(x, y) && qGray(c.rgb()) < 128)
                    ++inked;
            }
        }
        // Without this, a chart that drew no text at all would pass the checks above.
        QVERIFY(inked > 200);
    }

    void theVectorPictureIsInLogicalUnits()
    {
        TChartFX chart;
        SetUpKnownChart(chart);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QByteArray svg = chart.ToSvg();
        // The size stays 400 by 300 whatever the factor, though at 2 the bitmap of the same chart
        // is 800 by 600.
        QVERIFY(svg.contains("<svg width=\"400\" height=\"300\""));
        QVERIFY(svg.contains("viewBox=\"0 0 400 300\""));
        QSvgRenderer renderer(svg);
        QCOMPARE(renderer.defaultSize(), QSize(kWidth, kHeight));
    }
};

int main(int argc, char** argv)
{
    // Has to come before the QApplication is made, because Qt reads the factor as it starts. A
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestChartHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_charthidpi.moc"
