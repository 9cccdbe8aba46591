/*
 * Checks the chart widget mostly through its pictures: a test sets up the known chart, edits its
 * content, renders it with `ToImage` and reads pixels at places worked out from the fixture's plot
 * rectangle. Label texts and values come from a separate layout call on the same content, since
 * they can't be read back from pixels. Mouse tests show the window first, then send clicks and
 * compare the reported point, the handler's calls or the picture before and after. The tests build
 * their own chart each time, so no state passes from one to the next.
 */
#include "chartcontents.h"
#include "chartfixture.h"
#include "files.h"
#include "platform/chart.h"
#include "platform/chartlayout.h"
#include "platform/chartpaint.h"

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

using sharetide::TChartFX;
using sharetide::TChartContent;
using namespace chartfixture;
using chartcontents::Texts;

namespace {

// Lines are antialiased, so look at the pixel and its neighbours.
bool IsDarkNear(const QImage& image, QPoint p)
{
    // Looks at the nine pixels around `p`. Neighbours outside the image are skipped, so `p` may
    // lie on its border.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && IsDark(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

int CountDark(const QImage& image, const QRect& area)
{
    // `QRect::bottom` and `right` name the last row and column inside the rectangle, hence `<=`.
    // The area must lie within the image, as pixels are read without a bounds check; an empty area
    // counts 0.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

enum class TAxis { X, Y };

// Every label the chart lays out on one axis, shown or left out, as its
// picture lays them out.
std::vector<sharetide::TAxisLabel> LabelsOf(const TChartFX& chart, TAxis axis)
{
    // The layout is worked out afresh from the chart's present size, font and content, so call
    // this after the last edit. The image serves as the device to measure text on and has to
    // outlive the layout call.
    const QImage device(chart.size(), QImage::Format_RGB32);
    sharetide::TChartLayout layout = sharetide::LayoutChart(
        chart.Content(), QRectF(QPointF(0, 0), QSizeF(chart.size())), sharetide::TFontChartMetrics(chart.font(), &device));
    return axis == TAxis::X ? layout.XLabels : layout.YLabels;
}

QStringList TextsOf(const TChartFX& chart, TAxis axis)
{
    QStringList texts;
    for (const sharetide::TAxisLabel& label : LabelsOf(chart, axis))
        texts << label.Text;
    return texts;
}

// The graph's own ticks on the x axis, each with `text`, a year apart.
void SetXTickTexts(TChartFX& chart, const QString& text)
{
    // With the fixture's bounds this gives two ticks, at 728294 and 728659; the next, 729024, lies
    // past `kXMax`.
    Edit(chart, [&text](TChartContent& content) {
        content.XTicks.clear();
        for (double day = kXMin; day <= kXMax; day += 365)
            content.XTicks.push_back({day, text, true});
    });
}

// The smallest rectangle holding every pixel that differs between two
// pictures of the same size.
QRect Difference(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, which `|=` replaces with the first differing pixel and then
    // widens. Equal pictures therefore return an empty rectangle.
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in `_data` fills a table for
// the slot of the same name. That test then runs once per row, and `QFETCH` reads the columns by
// name and type, so both must agree between the pair.
class TestChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pointsAreDrawnInTheirColoursAtTheirPlace_data();
    void pointsAreDrawnInTheirColoursAtTheirPlace();
    void linesJoinConsecutivePointsOnly();
    void pointsBeyondTheAxisSitOnItsEdgeAndCanBeChosen();
    void noPointsLeaveThePlotEmpty_data();
    void noPointsLeaveThePlotEmpty();
    void xLabelsWithoutTicksAreDayNumbers();
    void yLabelsFollowStepAndDecimals_data();
    void yLabelsFollowStepAndDecimals();
    void doubleClickReportsThePointUnderTheMouse_data();
    void doubleClickReportsThePointUnderTheMouse();
    void doubleClickTextShowsBesideThePointUntilDismissed();
    void copiesAndPrintsShowTheSameChart();
    void degenerateAxesStillPaint_data();
    void degenerateAxesStillPaint();
    void textStaysInsideTheWidget_data();
    void textStaysInsideTheWidget();
};

void TestChart::pointsAreDrawnInTheirColoursAtTheirPlace_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");

    // Points 0 and 3 lie on corners of the plot, at (58, 255) and (350, 40), so their markers must
    // show over the axis and beyond the plot's edge.
    QTest::newRow("buy at x min, y min") << Pixel(PositionOf(0)) << kBuy;
    QTest::newRow("sell") << Pixel(PositionOf(1)) << kSell;
    QTest::newRow("green") << Pixel(PositionOf(2)) << kGreen;
    QTest::newRow("black at x max, y max") << Pixel(PositionOf(3)) << kBlack;
    QTest::newRow("silver around the plot") << QPoint(5, 5) << kSilver;
    // The plot ends at x = 350, so x = 380 falls in the right margin.
    QTest::newRow("silver right of the plot") << QPoint(kWidth - 20, kHeight / 2) << kSilver;
    // This pixel is 12 px right of the plot's left edge and 10 px below its top. The line from
    // point 0 to point 1 is near y = 232 there, well clear of it.
    QTest::newRow("white plot") << QPoint(70, 50) << kWhite;
}

void TestChart::pointsAreDrawnInTheirColoursAtTheirPlace()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);

    TChartFX chart;
    SetUpKnownChart(chart);
    const QImage image = chart.ToImage();
    QCOMPARE(image.size(), QSize(kWidth, kHeight));
    // The match is exact, so the pixel has to lie inside the marker, where antialiasing doesn't
    // mix in the background.
    QCOMPARE(ColorName(image.pixel(pixel)), expected.name());
}

void TestChart::linesJoinConsecutivePointsOnly()
{
    TChartFX chart;
    SetUpKnownChart(chart);
    const QImage image = chart.ToImage();
    // The midpoint of 0 and 2 is about (142, 228), while the drawn line from 0 to 1 is near y = 96
    // at that x. The midpoint of 0 and the last point is about (166, 201), where the line from 1
    // to 2 is near y = 123. A dark pixel at either place would thus mean an extra line.
    auto midpoint = [](int a, int b) { return Pixel((PositionOf(a) + PositionOf(b)) / 2); };

    QVERIFY(IsDarkNear(image, midpoint(0, 1)));
    QVERIFY(IsDarkNear(image, midpoint(1, 2)));
    QVERIFY(IsDarkNear(image, midpoint(2, 3)));
    // Neither 0 and 2 nor the last and the first are neighbours in point
    // order.
    QVERIFY(!IsDarkNear(image, midpoint(0, 2)));
    QVERIFY(!IsDarkNear(image, midpoint(0, int(kPoints.size()) - 1)));
}

void TestChart::pointsBeyondTheAxisSitOnItsEdgeAndCanBeChosen()
{
    TChartFX chart;
    SetUpKnownChart(chart);
    // Above the top of the axis, below its bottom, and one inside.
    SetPoints(chart, {{728400, kYMax + 2, kSell}, {728600, kYMin - 3, kBuy}, {728800, 11, kGreen}});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QImage image = chart.ToImage();
    // Only the height is moved to the edge; x keeps the point's own day. Day 728400 gives x = 58 +
    // 106 / 706 * 292, about 101.8, so `above` is (101, 40), and `below` comes out as (184, 255).
    const QPoint above = Pixel(QPointF(Position(728400, kYMax).x(), kPlot.top()));
    const QPoint below = Pixel(QPointF(Position(728600, kYMin).x(), kPlot.bottom()));
    // A triangle on the edge, its tip outward, in the point's colour: it
    // narrows where a disc would still be wide.
    QCOMPARE(ColorName(image.pixel(above + QPoint(0, -2))), kSell.name());
    // Two pixels outside the edge the triangle must already be narrower than 3 px to each side.
    QVERIFY(ColorName(image.pixel(above + QPoint(3, -2))) != kSell.name());
    // Ten pixels out the marker has ended and the margin shows again.
    QCOMPARE(ColorName(image.pixel(above + QPoint(0, -10))), kSilver.name());
    QCOMPARE(ColorName(image.pixel(below + QPoint(0, 2))), kBuy.name());
    QVERIFY(ColorName(image.pixel(below + QPoint(-3, 2))) != kBuy.name());
    // A point inside stays where it is.
    QCOMPARE(ColorName(image.pixel(Pixel(Position(728800, 11)))), kGreen.name());

    // `SetPoints` replaced the fixture's six points, so these indices count within the three given
    // above.
    QCOMPARE(chart.PointAt(above), 0);
    QCOMPARE(chart.PointAt(below), 1);
    // Neither a point's index nor the -1 that stands for no point, so a handler that isn't called
    // can be told from one called with either.
    int chosen = -2;
    chart.OnPointDoubleClicked = [&](int point) {
        chosen = point;
        return QStringLiteral("Sell $10.00 on Feb 10,1995");
    };
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, above);
    QCOMPARE(chosen, 0);
    // The handler returned text, so the content now records which point the text belongs to.
    QCOMPARE(chart.Content().PopupPoint, 0);
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(chosen, 1);
}

void TestChart::noPointsLeaveThePlotEmpty_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("points cleared") << true;
    QTest::newRow("no points given") << false;
}

void TestChart::noPointsLeaveThePlotEmpty()
{
    QFETCH(bool, clear);

    TChartFX chart;
    SetUpKnownChart(chart);
    // Titles are set while the chart still has points, so that the empty chart has something to
    // leave out.
    SetTitles(chart, QStringLiteral("Harbor Light Fund"), QStringLiteral("Share Price"),
              QStringLiteral("Transaction Date"));
    if (clear)
        Edit(chart, [](TChartContent& content) { content.Points.clear(); });
    else
        SetPoints(chart, {});
    QCOMPARE(chart.PointCount(), 0);
    // An empty plot between its two axes, and nothing else: no axis values
    // to make up, and no titles that may belong to an earlier graph.
    const QImage image = chart.ToImage();
    // The bounds and step still describe 9 to 13 by 0.5; the labels must go because there are no
    // points, not because the axis is unusable.
    QVERIFY(TextsOf(chart, TAxis::X).isEmpty() && TextsOf(chart, TAxis::Y).isEmpty());
    // One pixel is taken off each side so the check of pure white stays clear of the plot's
    // border.
    const QRect inside = kPlot.toRect().adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            QCOMPARE(ColorName(image.pixel(x, y)), kWhite.name());
    // The plot covers columns 58 to 349 and rows 40 to 254. Widening it by one to the left and one
    // below takes in the y axis in column 57 and the x axis in row 255, so any other dark pixel
    // counts as stray text or lines.
    const QRect axes = kPlot.toRect().adjusted(-1, 0, 0, 1);
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!axes.contains(x, y) && IsDark(image.pixel(x, y)))
                ++outside;
    QCOMPARE(outside, 0);
    // Without these two checks a chart that drew no axes at all would pass.
    QVERIFY(IsDark(image.pixel(int(kPlot.left()) - 1, int(kPlot.center().y()))));
    QVERIFY(IsDark(image.pixel(int(kPlot.center().x()), int(kPlot.bottom()))));
    // The titles are kept for the next graph.
    QCOMPARE(chart.Content().TopTitle, QStringLiteral("Harbor Light Fund"));
}

void TestChart::xLabelsWithoutTicksAreDayNumbers()
{
    TChartFX chart;
    SetUpKnownChart(chart);

    const QStringList texts = TextsOf(chart, TAxis::X);
    // Besides limiting the labels, this keeps the division by `days.size() - 1` below from being
    // by zero.
    QVERIFY2(texts.size() >= 5 && texts.size() <= 8, qPrintable(texts.join(QLatin1Char(' '))));
    QCOMPARE(texts.first(), QStringLiteral("728294"));
    QCOMPARE(texts.last(), QStringLiteral("729000"));
    std::vector<int> days;
    for (const QString& text : texts) {
        bool ok = false;
        days.push_back(text.toInt(&ok));
        QVERIFY2(ok, qPrintable(text));
    }
    // Labels are whole days, so the gaps can't all be equal. Eight labels over 706 days would be
    // 100.86 apart, giving gaps of 100 or 101; rounding both ends moves a gap by at most one day.
    const double spacing = double(days.back() - days.front()) / double(days.size() - 1);
    for (std::size_t i = 1; i < days.size(); ++i)
        QVERIFY(std::abs(days[i] - days[i - 1] - spacing) <= 1);
}

void TestChart::yLabelsFollowStepAndDecimals_data()
{
    QTest::addColumn<float>("yMin");
    QTest::addColumn<float>("yMax");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("half steps, 2 decimals")
        << 9.f << 12.f << 0.5f << 2
        << Texts({"9.00", "9.50", "10.00", "10.50", "11.00", "11.50", "12.00"});
    QTest::newRow("whole numbers") << 0.f << 100.f << 25.f << 0 << Texts({"0", "25", "50", "75", "100"});
    // The next label would be 1.2, past the axis, so the last one stays at 0.9 and the upper bound
    // gets none of its own.
    QTest::newRow("step not dividing the range") << 0.f << 1.f << 0.3f << 1 << Texts({"0.0", "0.3", "0.6", "0.9"});
    // 9.1 and 0.1 are not exact as floats; 9.50 must not be lost.
    QTest::newRow("inexact float bounds")
        << 9.1f << 9.5f << 0.1f << 2 << Texts({"9.10", "9.20", "9.30", "9.40", "9.50"});
    // Exactly zero must read "0.0", without a minus sign.
    QTest::newRow("through zero") << -1.f << 1.f << 0.5f << 1 << Texts({"-1.0", "-0.5", "0.0", "0.5", "1.0"});
    QTest::newRow("zero step: the bounds") << 9.f << 12.f << 0.f << 2 << Texts({"9.00", "12.00"});
    QTest::newRow("negative step: the bounds") << 9.f << 12.f << -1.f << 2 << Texts({"9.00", "12.00"});
    // The lower and upper bound are the same value here, and it must not be listed twice.
    QTest::newRow("equal bounds: one label") << 10.f << 10.f << 1.f << 2 << Texts({"10.00"});
}

void TestChart::yLabelsFollowStepAndDecimals()
{
    QFETCH(float, yMin);
    QFETCH(float, yMax);
    QFETCH(float, step);
    QFETCH(int, decimals);
    QFETCH(QStringList, expected);

    TChartFX chart;
    SetUpKnownChart(chart);
    // The points keep their prices from 9 to 13 while the bounds change, so in several rows some
    // of them lie off the axis. The labels must follow the bounds and not the points.
    SetBounds(chart, kXMin, kXMax, yMin, yMax, step);
    Edit(chart, [&](TChartContent& content) { content.Decimals = decimals; });
    const QImage image = chart.ToImage();
    QCOMPARE(TextsOf(chart, TAxis::Y), expected);

    // Each label has its tick on the y axis at its value.
    if (yMax > yMin) {
        for (const QString& text : expected) {
            // The same mapping as the fixture's `Position`, but with this row's bounds. On an axis
            // from 9 to 12, "10.50" is halfway and gives 255 - 0.5 * 215 = 147.5. Equal bounds are
            // kept out by the condition above, as the range would be zero.
            const double y = kPlot.bottom() - (text.toDouble() - yMin) / (yMax - yMin) * kPlot.height();
            QVERIFY2(IsDarkNear(image, QPoint(int(kPlot.left()) - 2, int(std::floor(y)))), qPrintable(text));
        }
    }
}

void TestChart::doubleClickReportsThePointUnderTheMouse_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("point");

    QTest::newRow("on a point") << Pixel(PositionOf(1)) << 1;
    // 4 px across and 3 px up is 5 px from the centre, which must still count as a hit.
    QTest::newRow("a few pixels off its marker") << Pixel(PositionOf(2) + QPointF(4, -3)) << 2;
    QTest::newRow("on the corner point") << Pixel(PositionOf(0)) << 0;
    // Points 4 and 5 are about 6.2 px apart, so both are within reach of the mouse. This position
    // is 2 px from point 4 and 4.2 px from point 5, and in the next row it is 1 px from 5 and 5.2
    // px from 4. Taking the first point in reach would fail one of the two rows.
    QTest::newRow("nearest of two close points") << Pixel(PositionOf(4) + QPointF(2, 0)) << 4;
    QTest::newRow("nearest of two close points, other side") << Pixel(PositionOf(5) - QPointF(1, 0)) << 5;
    QTest::newRow("empty plot") << QPoint(300, 240) << -1;
    QTest::newRow("outside the plot") << QPoint(5, 5) << -1;
}

void TestChart::doubleClickReportsThePointUnderTheMouse()
{
    QFETCH(QPoint, position);
    QFETCH(int, point);

    TChartFX chart;
    SetUpKnownChart(chart);
    chart.show();
    // Simulated mouse events need the window on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    struct {
        int Calls = 0, Point = 0;
    } seen;
    chart.OnPointDoubleClicked = [&](int nPoint) {
        ++seen.Calls;
        seen.Point = nPoint;
        return QString();
    };
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, position);

    // A double click is made of several mouse events, yet the handler must run once. It runs for
    // empty space too, with -1.
    QCOMPARE(seen.Calls, 1);
    QCOMPARE(seen.Point, point);
    QCOMPARE(chart.PointAt(position), point);
}

void TestChart::doubleClickTextShowsBesideThePointUntilDismissed()
{
    TChartFX chart;
    SetUpKnownChart(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The reference picture without any text; the later steps compare against it pixel by pixel.
    const QImage plain = chart.ToImage();
    QString answer;
    // `answer` is captured by reference, so assigning to it later changes what the handler returns
    // without setting a new one.
    chart.OnPointDoubleClicked = [&](int) { return answer; };

    // A handler that gives no text shows nothing.
    const QPoint corner = Pixel(PositionOf(3));
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, corner);
    QCOMPARE(chart.ToImage(), plain);

    // At the upper-right corner of the plot, the label must turn inwards
    // rather than run off the widget.
    answer = QStringLiteral("Sold 120.500 shares at 13.00");
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, corner);
    const QImage shown = chart.ToImage();
    // Nothing but the label should differ between the two pictures, so the changed area stands for
    // the label's place and size.
    const QRect label = Difference(plain, shown);
    QVERIFY(!label.isEmpty());
    // The allowed area leaves out the outermost pixel on each side, so a label touching the
    // widget's edge fails as well.
    QVERIFY2(QRect(1, 1, kWidth - 2, kHeight - 2).contains(label), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                  .arg(label.x())
                                                                                  .arg(label.y())
                                                                                  .arg(label.width())
                                                                                  .arg(label.height())));
    QVERIFY(label.width() > 60); // the text, not just a marker redrawn
    QVERIFY(CountDark(shown, label) > 20);

    // Text for empty space is not shown.
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 240));
    QCOMPARE(chart.ToImage(), plain);

    // A click elsewhere hides it.
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, corner);
    QCOMPARE(chart.ToImage(), shown);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(300, 240));
    QCOMPARE(chart.ToImage(), plain);

    // So does new data.
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, corner);
    QCOMPARE(chart.ToImage(), shown);
    // The points are the same as before, so a picture that differs from `plain` could come only
    // from a label left standing.
    SetPoints(chart, kPoints);
    QCOMPARE(chart.ToImage(), plain);
}

void TestChart::copiesAndPrintsShowTheSameChart()
{
    TChartFX chart;
    SetUpKnownChart(chart);
    SetTitles(chart, QStringLiteral("Harbor Light Fund"), QStringLiteral("Share Price"),
              QStringLiteral("Transaction Date"));
    SetXTickTexts(chart, QStringLiteral("Jan 95"));

    // The vector picture: an SVG document that renders to the same points.
    const QByteArray svg = chart.ToSvg();
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("Harbor Light Fund"));
    QVERIFY(svg.contains("Jan 95"));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage rendered(kWidth, kHeight, QImage::Format_ARGB32);
    // A new `QImage` has undefined pixels, so it is cleared before the SVG is drawn over it.
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    renderer.render(&painter, QRectF(0, 0, kWidth, kHeight));
    // Painting is finished before the pixels are read.
    painter.end();
    for (int i = 0; i < 4; ++i) {
        const QColor got = rendered.pixelColor(Pixel(PositionOf(i)));
        const QColor want = kPoints[i].Color;
        // The differences of the three channels are added up and may reach 12, since a colour that
        // went through the SVG renderer need not match to the last digit.
        QVERIFY2(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                         + std::abs(got.blue() - want.blue())
                     <= 12,
                 qPrintable(got.name()));
    }

    // The folder and the PDF in it are deleted when `dir` goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(chart.Print(printer));
    const QByteArray pdf = sharetide::testing::ReadAll(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    // A size check on top of the signature, so that a file with little more than a header doesn't
    // pass.
    QVERIFY(pdf.size() > 1000);
}

void TestChart::degenerateAxesStillPaint_data()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();

    QTest::addColumn<float>("xMin");
    QTest::addColumn<float>("xMax");
    QTest::addColumn<float>("yMin");
    QTest::addColumn<float>("yMax");
    QTest::addColumn<float>("step");
    QTest::addColumn<bool>("labelsSpanY"); // from y min to within a step of y max

    QTest::newRow("equal y bounds") << kXMin << kXMax << 10.f << 10.f << 0.5f << false;
    QTest::newRow("equal x bounds") << kXMin << kXMin << kYMin << kYMax << 0.5f << true;
    QTest::newRow("all bounds zero") << 0.f << 0.f << 0.f << 0.f << 0.f << false;
    // Both axes run backwards; the labels are still expected in ascending order from the lower
    // bound.
    QTest::newRow("reversed bounds") << kXMax << kXMin << kYMax << kYMin << 0.5f << true;
    // A range of 4 with this step would mean some 40 million labels, so they can't be built first
    // and thinned afterwards without great cost.
    QTest::newRow("step far too small") << kXMin << kXMax << kYMin << kYMax << 1e-7f << true;
    QTest::newRow("smallest step") << kXMin << kXMax << kYMin << kYMax << std::numeric_limits<float>::denorm_min()
                                   << true;
    // The distance between these bounds is twice the largest float, so it overflows to infinity
    // unless it is computed in double.
    QTest::newRow("huge ranges") << -big << big << -big << big << 1.f << true;
    QTest::newRow("tiny ranges") << 0.f << 1e-30f << 0.f << 1e-30f << 1e-32f << false;
    QTest::newRow("infinite and NaN") << -inf << nan << nan << inf << nan << false;
}

void TestChart::degenerateAxesStillPaint()
{
    QFETCH(float, xMin);
    QFETCH(float, xMax);
    QFETCH(float, yMin);
    QFETCH(float, yMax);
    QFETCH(float, step);
    QFETCH(bool, labelsSpanY);

    TChartFX chart;
    SetUpKnownChart(chart);
    SetBounds(chart, xMin, xMax, yMin, yMax, step);
    const QImage image = chart.ToImage();
    QCOMPARE(image.size(), QSize(kWidth, kHeight));
    QCOMPARE(ColorName(image.pixel(5, 5)), kSilver.name());
    const std::vector<sharetide::TAxisLabel> y = LabelsOf(chart, TAxis::Y);
    const std::vector<sharetide::TAxisLabel> x = LabelsOf(chart, TAxis::X);
    // The plot is 215 px high, which allows at most 215 / 8 = 26 labels, and even unusable bounds
    // must give at least one.
    QVERIFY(!y.empty() && int(y.size()) <= int(kPlot.height()) / 8);
    QVERIFY(!x.empty() && x.size() <= 8);
    if (labelsSpanY) {
        // Too many labels are thinned out, not cut short.
        const double lo = std::min(yMin, yMax);
        const double hi = std::max(yMin, yMax);
        QVERIFY(y.size() >= 2);
        // The real distance between shown labels, which is larger than the requested step once
        // labels are thinned. The last label must be less than one such distance below the top;
        // the factors 1.001 and 0.001 leave room for rounding.
        const double spacing = y[1].Value - y[0].Value;
        QCOMPARE(y.front().Value, lo);
        QVERIFY2(y.back().Value > hi - spacing * 1.001 && y.back().Value <= hi + spacing * 0.001,
                 qPrintable(TextsOf(chart, TAxis::Y).join(QLatin1Char(' '))));
    }
    QVERIFY(chart.ToSvg().contains("<svg"));
    // The result doesn't matter; the call just has to return with these bounds.
    chart.PointAt(QPoint(100, 100));

    // Ever smaller, down to nothing.
    for (const QSize size : {QSize(120, 90), QSize(60, 50), QSize(1, 1), QSize(0, 0)}) {
        // The margins take 108 px across and 85 px down. At 120 by 90 a plot of 12 by 5 px is
        // left, and at 60 by 50 and below there is no room for one. The row's bounds stay in
        // place, so bad sizes and bad bounds are tried together.
        chart.resize(size);
        QCOMPARE(chart.ToImage().size(), size);
        chart.ToSvg();
        QCOMPARE(chart.PointAt(QPoint(0, 0)), -1);
    }
}

void TestChart::textStaysInsideTheWidget_data()
{
    QTest::addColumn<float>("yMax");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("xLabel");

    const QString longText = QStringLiteral("A title far too long for the chart it stands beside, and longer still");
    // As a float this is 100000000, and the step is a quarter of it. The labels start at 9 and
    // reach "75000009.00", which has to fit into a margin of 58 px.
    QTest::newRow("wide y labels") << 99999999.f << QString() << QString();
    QTest::newRow("wide y labels beside a left title") << 99999999.f << QStringLiteral("Share Price") << QString();
    QTest::newRow("long titles") << kYMax << longText << QString();
    QTest::newRow("long x labels") << kYMax << QString() << longText;
}

void TestChart::textStaysInsideTheWidget()
{
    QFETCH(float, yMax);
    QFETCH(QString, title);
    QFETCH(QString, xLabel);

    TChartFX chart;
    SetUpKnownChart(chart);
    SetBounds(chart, kXMin, kXMax, kYMin, yMax, yMax / 4);
    // One text serves as all three titles, so a long one is tried along the top, left and bottom
    // at once.
    SetTitles(chart, title, title, title);
    // Without a text the chart keeps its own day numbers on the x axis.
    if (!xLabel.isEmpty())
        SetXTickTexts(chart, xLabel);
    const QImage image = chart.ToImage();
    // Text cut by an edge would leave ink in the outermost pixels.
    for (int x = 0; x < kWidth; ++x) {
        // The comparison is exact, so even a faint antialiased trace of a letter in the border row
        // fails.
        QCOMPARE(ColorName(image.pixel(x, 0)), kSilver.name());
        QCOMPARE(ColorName(image.pixel(x, kHeight - 1)), kSilver.name());
    }
    for (int y = 0; y < kHeight; ++y) {
        QCOMPARE(ColorName(image.pixel(0, y)), kSilver.name());
        QCOMPARE(ColorName(image.pixel(kWidth - 1, y)), kSilver.name());
    }
    // And no label runs into the plot.
    const QRect inside = kPlot.toRect().adjusted(1, 1, -1, -1);
    // Columns 59 to 88 and rows 41 to 60, the upper-left corner inside the plot, where a y label
    // that is too wide would come in. The chart's own lines stay far below this corner in each row
    // of the table.
    QCOMPARE(CountDark(image, QRect(inside.left(), inside.top(), 30, 20)), 0);
}

// Supplies `main` with the application object that widgets need and runs the slots. The class is
// declared in a source file, so its moc output has to be included here, after the declaration.
QTEST_MAIN(TestChart)
#include "test_chart.moc"
