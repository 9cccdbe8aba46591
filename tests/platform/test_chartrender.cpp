// The chart drawn offscreen, as a tool without windows draws it: only QtGui
// and QtSvg, no widgets and no display.
#include "chartcontents.h"
#include "platform/chartpaint.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>
#include <string>
#include <vector>

namespace sharetide {
namespace {

const QSize kSize(800, 500);
const QRectF kPlot(58, 40, 800 - 58 - 50, 500 - 40 - 45);

TChartContent PricesOf1995()
{
    TChartContent content = chartcontents::PricesOf1995();
    content.TopTitle = QStringLiteral("Harbor Light Fund");
    content.LeftTitle = QStringLiteral("Share Price");
    content.BottomTitle = QStringLiteral("Transaction Date");
    return content;
}

QPointF Position(const TChartPoint& p)
{
    return {kPlot.left() + (p.X - 728294.0) / 706.0 * kPlot.width(), kPlot.bottom() - (p.Y - 9.0) / 4.0 * kPlot.height()};
}

// The graph's own tick at the start of 1995, labelled as the program labels it.
TChartContent PricesOf1995WithTheirMonth()
{
    TChartContent content = PricesOf1995();
    content.XTicks = {{728294, QStringLiteral("Jan 95"), true}};
    return content;
}

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

bool IsDark(const QColor& c)
{
    return qGray(c.rgb()) < 128;
}

// The smallest rectangle holding every pixel unlike `ground`.
QRect Extent(const QImage& image, const QColor& ground)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != ground)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

TEST(ChartRender, PngAtItsSize)
{
    const TChartContent content = PricesOf1995WithTheirMonth();
    const QImage image = QImage::fromData(ChartPng(content, kSize, QFont()), "PNG");
    ASSERT_EQ(image.size(), kSize);
    for (const TChartPoint& point : content.Points)
        EXPECT_EQ(image.pixelColor(Position(point).toPoint()), point.Color) << point.X;
    EXPECT_EQ(image.pixelColor(2, 2), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(400, 100), QColor(Qt::white));
}

TEST(ChartRender, SvgInLogicalUnits)
{
    const TChartContent content = PricesOf1995WithTheirMonth();
    const QByteArray svg = ChartSvg(content, kSize, QFont());
    EXPECT_TRUE(svg.contains("<svg width=\"800\" height=\"500\"")) << svg.left(300).toStdString();
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 800 500\""));
    EXPECT_TRUE(svg.contains("Harbor Light Fund"));
    EXPECT_TRUE(svg.contains("Jan 95"));
    EXPECT_FALSE(svg.contains("<image")) << "every mark drawn as a shape";
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), kSize);
    // Drawn at twice the size, a vector picture puts the points at twice
    // their places.
    QImage image(kSize * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kSize * 2)));
    painter.end();
    for (const TChartPoint& point : content.Points)
        EXPECT_LE(Distance(image.pixelColor((Position(point) * 2).toPoint()), point.Color), 12) << point.X;
}

TEST(ChartRender, ImagesAtPixelRatiosAreSharpAndKeepTextOffThePlot)
{
    // Every point beyond the bounds and white, so that its mark at the
    // plot's edge leaves no ink: the plot must stay white, whatever the
    // ratio, while the labels and titles ink the margins.
    TChartContent content = PricesOf1995();
    for (TChartPoint& point : content.Points) {
        point.Y += 10;
        point.Color = Qt::white;
    }
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = ChartImage(content, kSize, ratio, QFont());
        EXPECT_EQ(image.size(), kSize * ratio);
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ratio);
        const QRect plot(int(std::ceil(kPlot.left() * ratio)), int(std::ceil(kPlot.top() * ratio)),
                         int(kPlot.width() * ratio) - 1, int(kPlot.height() * ratio) - 1);
        EXPECT_EQ(Extent(image.copy(plot), Qt::white), QRect());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < plot.left() - int(4 * ratio); ++x)
                inked += IsDark(image.pixelColor(x, y)) ? 1 : 0;
        EXPECT_GT(inked, 100);
    }
    // At twice the pixels the same point covers twice the width.
    const TChartContent plain = PricesOf1995();
    const QImage one = ChartImage(plain, kSize, 1, QFont());
    const QImage two = ChartImage(plain, kSize, 2, QFont());
    const QPointF at = Position(plain.Points[1]);
    auto markerWidth = [&](const QImage& image, double ratio) {
        int width = 0;
        const int y = int(at.y() * ratio);
        for (int x = int((at.x() - 8) * ratio); x <= int((at.x() + 8) * ratio); ++x)
            width += image.pixelColor(x, y) == plain.Points[1].Color ? 1 : 0;
        return width;
    };
    EXPECT_GE(markerWidth(two, 2), 2 * markerWidth(one, 1));
    EXPECT_LE(markerWidth(two, 2), 16);
}

// A point far beyond the bounds maps to coordinates no painter should see;
// the lines to it are cut at the plot.
TEST(ChartRender, PointsBeyondTheBoundsAreCutAtThePlot)
{
    TChartContent content = PricesOf1995();
    content.Points.insert(content.Points.begin() + 2, {{728510, 1e30f, Qt::red}, {-3e38f, -1e30f, Qt::red}});
    const QByteArray svg = ChartSvg(content, kSize, QFont());
    // Every figure in the drawing's markup, the texts and the document's
    // own header left aside.
    static const QRegularExpression tag(QStringLiteral("<[^s?][^>]*>"));
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?"));
    double largest = 0;
    for (const QRegularExpressionMatch& markup : tag.globalMatch(QString::fromUtf8(svg)))
        for (const QRegularExpressionMatch& match : number.globalMatch(markup.captured()))
            largest = std::max(largest, std::abs(match.captured().toDouble()));
    EXPECT_LE(largest, 800);
    // The line still runs from the point before straight up to the edge.
    const QImage image = ChartImage(content, kSize, 1, QFont());
    const QPointF before = Position(content.Points[1]);
    for (int y = int(kPlot.top()) + 2; y < int(before.y()) - 6; ++y) {
        bool dark = false;
        for (int dx = -1; dx <= 1; ++dx)
            dark = dark || IsDark(image.pixelColor(int(before.x()) + dx, y));
        EXPECT_TRUE(dark) << y;
    }
}

TEST(ChartRender, NothingForAnEmptySize)
{
    EXPECT_TRUE(ChartPng(PricesOf1995(), QSize(0, 0), QFont()).isEmpty());
    EXPECT_TRUE(ChartSvg(PricesOf1995(), QSize(800, 0), QFont()).isEmpty());
    EXPECT_TRUE(ChartImage(PricesOf1995(), QSize(-1, 5), 2, QFont()).isNull());
}

TEST(ChartRender, PlaceOnThePage)
{
    struct TRow {
        const char* Name;
        QRectF Place;
        QRectF Expected;
    };
    const QRectF page(0, 0, 600, 800);
    const std::vector<TRow> rows = {
        {"the default place", QRectF(0.1, 0.1, 0.8, 0.5), QRectF(60, 80, 480, 400)},
        {"the whole page", QRectF(0, 0, 1, 1), page},
        {"the lower right quarter", QRectF(0.5, 0.5, 0.5, 0.5), QRectF(300, 400, 300, 400)},
        {"cut at the page's edges", QRectF(-0.25, 0.75, 0.5, 0.5), QRectF(0, 600, 150, 200)},
        {"off the page", QRectF(1.5, 0, 0.5, 0.5), QRectF()},
        {"no size", QRectF(0.5, 0.5, 0, 0.5), QRectF()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(PlaceOnPage(page, row.Place), row.Expected);
    }
    EXPECT_EQ(PlaceOnPage(QRectF(10, 20, 600, 800), QRectF(0.5, 0.5, 0.5, 0.5)), QRectF(310, 420, 300, 400));
}

TEST(ChartRender, OnAPageTheChartFillsItsPlace)
{
    // A page at 100 pixels to the inch, the chart laid out 400 wide.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    DrawChartOnPage(painter, QRectF(0, 0, 850, 1100), QRectF(0.5, 0.25, 0.4, 0.3), 400, PricesOf1995(), QFont());
    painter.end();
    EXPECT_EQ(Extent(page, Qt::white), QRect(425, 275, 340, 330));
}

} // namespace
} // namespace sharetide

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
