// What the chart leaves out where many points share a pixel, and the
// picture it keeps between paints: neither may change what is seen.
#include "chartfixture.h"
#include "platform/chart.h"

#include <QtTest>

#include <QImage>

#include <functional>
#include <vector>

using sharetide::TChartContent;
using sharetide::TChartFX;
using namespace chartfixture;

namespace {

// `colors` one after another on the same spot, each a hair right of the one
// before: all within one pixel.
std::vector<TPointSpec> OnOneSpot(float x, float y, const std::vector<QColor>& colors)
{
    // The list's length serves as the index and is read before the point is added, so the first
    // point lies exactly at `x`.
    std::vector<TPointSpec> points;
    for (const QColor& color : colors)
        points.push_back({x + 0.01f * float(points.size()), y, color});
    return points;
}

using TChange = std::function<void(TChartFX&)>;

} // namespace

// Qt Test keeps the data columns as QVariants, so types it does not know have to be declared. The
// macros specialise a Qt template and therefore stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<QColor>)
Q_DECLARE_METATYPE(TChange)

class TestChartPixels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markersOnOneSpotShowTheLastOnTop_data();
    void markersOnOneSpotShowTheLastOnTop();
    void aLineThroughPointsInOnePixelHasNoGap();
    void theChartOnScreenIsDrawnAfreshWhenWhatItShowsChanges_data();
    void theChartOnScreenIsDrawnAfreshWhenWhatItShowsChanges();
};

// The rows differ in how colours repeat, because points hidden under later ones may be left out of
// the drawing. The colour expected is in each case the last one in the list.
void TestChartPixels::markersOnOneSpotShowTheLastOnTop_data()
{
    QTest::addColumn<std::vector<QColor>>("colors");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("one colour many times") << std::vector<QColor>{kSell, kSell, kSell, kSell} << kSell;
    QTest::newRow("another colour last") << std::vector<QColor>{kSell, kSell, kBuy} << kBuy;
    // Leaving out a point merely because its colour had already been drawn on this pixel would
    // keep kBuy on top here.
    QTest::newRow("the first colour again last") << std::vector<QColor>{kSell, kBuy, kBuy, kSell} << kSell;
    QTest::newRow("three colours, the middle one last")
        << std::vector<QColor>{kGreen, kBuy, kSell, kGreen, kBuy} << kBuy;
}

void TestChartPixels::markersOnOneSpotShowTheLastOnTop()
{
    QFETCH(std::vector<QColor>, colors);
    QFETCH(QColor, expected);

    TChartFX chart;
    SetUpKnownChart(chart);
    SetPoints(chart, OnOneSpot(728500, 11, colors));
    const QImage image = chart.ToImage();
    const QPoint centre = Pixel(Position(728500, 11));
    // Looks 2 pixels away from the centre as well, still within the marker, so that an earlier
    // colour showing through beside the middle is found too.
    for (const QPoint& offset : {QPoint(0, 0), QPoint(2, 0), QPoint(0, -2), QPoint(-2, 2)})
        QCOMPARE(ColorName(image.pixel(centre + offset)), expected.name());
}

// Leaving out markers that share a pixel must not break the line joining them. The first and last
// points lie far from the crowd, so each line has a long stretch that can be followed.
void TestChartPixels::aLineThroughPointsInOnePixelHasNoGap()
{
    // A long way in, forty points in one pixel, a long way out: both lines
    // reach the crowded pixel, whichever of its points they are drawn from.
    std::vector<TPointSpec> points = {{728350, 9.5f, kBuy}};
    // The crowd goes in between the two far points, 42 points in all, since the line follows the
    // order of the list.
    for (const TPointSpec& p : OnOneSpot(728500, 11, std::vector<QColor>(40, kSell)))
        points.push_back(p);
    points.push_back({728900, 12.5f, kGreen});
    TChartFX chart;
    SetUpKnownChart(chart);
    SetPoints(chart, points);
    const QImage image = chart.ToImage();
    const QPointF from = Position(728350, 9.5f), crowd = Position(728500, 11), to = Position(728900, 12.5f);
    // Along both lines, clear of the markers at their ends.
    for (double t = 0.15; t < 0.86; t += 0.05) {
        // `t` is the share of the way along each line: 0 and 1 would fall on the markers, so it
        // runs from 0.15 to about 0.85. The limit of 0.86 keeps the last step in despite rounding.
        const QPoint in = Pixel(from + (crowd - from) * t);
        const QPoint out = Pixel(crowd + (to - crowd) * t);
        // The pixel above or below will do as well, because rounding can put the computed spot one
        // row off a sloping line.
        QVERIFY2(IsDark(image.pixel(in)) || IsDark(image.pixel(in + QPoint(0, 1))) || IsDark(image.pixel(in - QPoint(0, 1))),
                 qPrintable(QStringLiteral("no line into the crowded pixel at %1").arg(t)));
        QVERIFY2(IsDark(image.pixel(out)) || IsDark(image.pixel(out + QPoint(0, 1))) || IsDark(image.pixel(out - QPoint(0, 1))),
                 qPrintable(QStringLiteral("no line out of the crowded pixel at %1").arg(t)));
    }
}

void TestChartPixels::theChartOnScreenIsDrawnAfreshWhenWhatItShowsChanges_data()
{
    // Each row carries a function that makes one change to a chart already on screen, and the test
    // runs it between two grabs. Something new that affects the drawing needs a row of its own
    // here.
    QTest::addColumn<TChange>("change");

    // Setting equal content again must leave the right picture, whether or not the chart draws it
    // anew.
    QTest::newRow("the same content again") << TChange([](TChartFX& chart) { SetPoints(chart, kPoints); });
    QTest::newRow("a point moved") << TChange([](TChartFX& chart) {
        // Works on a copy, so the shared points stay as they are for the other rows and tests.
        std::vector<TPointSpec> points = kPoints;
        points[1].Y = 9.5f;
        SetPoints(chart, points);
    });
    QTest::newRow("a point's colour") << TChange([](TChartFX& chart) {
        std::vector<TPointSpec> points = kPoints;
        points[2].Color = kSell;
        SetPoints(chart, points);
    });
    QTest::newRow("a title") << TChange([](TChartFX& chart) {
        SetTitles(chart, QStringLiteral("Harbor Light Fund"), QStringLiteral("Share Price"), QString());
    });
    QTest::newRow("the x axis's own ticks") << TChange([](TChartFX& chart) {
        Edit(chart, [](TChartContent& content) { content.XTicks = {{kXMin, QStringLiteral("Jan 95"), true}}; });
    });
    QTest::newRow("the font") << TChange([](TChartFX& chart) {
        QFont font = chart.font();
        // A font sized in points reports a pixel size of -1; it is given 18 pixels, while one
        // sized in pixels grows by 4.
        font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 4 : 18);
        chart.setFont(font);
    });
    // Wider by 60 and lower by 40, so a kept picture of the old size cannot match in either
    // direction.
    QTest::newRow("the size") << TChange([](TChartFX& chart) { chart.resize(kWidth + 60, kHeight - 40); });
    QTest::newRow("a pop-up shown") << TChange([](TChartFX& chart) {
        // The pop-up is brought up as a user would do it: the handler supplies the text, and the
        // double-click lands on the middle of point 1's marker.
        chart.OnPointDoubleClicked = [](int) { return QStringLiteral("Sell $10.00 on Feb 10,1995"); };
        QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, Pixel(PositionOf(1)));
    });
}

void TestChartPixels::theChartOnScreenIsDrawnAfreshWhenWhatItShowsChanges()
{
    QFETCH(TChange, change);

    TChartFX chart;
    SetUpKnownChart(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // This grab makes the chart paint itself before the change, so that there is an earlier
    // picture which could wrongly be shown again afterwards.
    const QImage before = chart.grab().toImage();
    // Screen and fresh drawing have to agree before the change as well; otherwise a difference
    // afterwards would say nothing about the change. The grab is converted so that its pixel
    // format plays no part.
    QCOMPARE(before.convertToFormat(QImage::Format_RGB32), chart.ToImage());
    change(chart);
    // Lets waiting events, such as a repaint asked for by the change, be handled before the second
    // grab.
    QCoreApplication::processEvents();
    // What the screen shows is what a fresh drawing of the chart shows.
    QCOMPARE(chart.grab().toImage().convertToFormat(QImage::Format_RGB32), chart.ToImage());
}

QTEST_MAIN(TestChartPixels)
#include "test_chartpixels.moc"
