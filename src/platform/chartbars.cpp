/*
 * Turns plain values into chart content and paints horizontal bars on the chart's usual ground.
 * ValueBarsContent gives each value a whole-numbered place on the y axis, counted down from the
 * top, and PaintValueBars turns a y label back into an index to find the bar's name, so the two
 * must count alike. The names come in through the legend callback while the layout is made.
 * ValueLineContent builds a series over days and shares the rule that the value axis includes
 * zero.
 */
#include "chartbars.h"

#include "chartlayout.h"
#include "chartpaint.h"
#include "text.h"
#include "views/graphdata.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

QColor BarColor()
{
    return QColor(0, 0, 160);
}

// Axis bounds on steps of the span, zero always inside.
void SpanWithZero(double low, double high, float& min, float& max, float& step)
{
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    step = NiceChartStep(high - low);
    // Both ends are rounded outwards to whole steps: for -30 to 170 with a step of 50, the axis
    // runs from -50 to 200.
    min = static_cast<float>(std::floor(low / step) * step);
    max = static_cast<float>(std::ceil(high / step) * step);
    // When all values are zero both ends are 0, and the axis still needs a width to map onto.
    if (!(max > min))
        max = min + step;
}

} // namespace

TChartLayout PaintBarGround(QPainter& painter, const QRectF& bounds, const TChartContent& content,
                            const TFontChartMetrics& fonts, const TChartLegend& legend)
{
    // The layout is made from the full content and returned, so the caller places its bars on the
    // same frame the ground was painted with.
    const TChartLayout layout = LayoutChart(content, bounds, fonts, legend);
    TChartContent frameOnly = content;
    frameOnly.Points.clear();
    PaintChart(painter, frameOnly, layout, fonts);
    return layout;
}

void PaintBar(QPainter& painter, const QRectF& bar, const QColor& color)
{
    painter.fillRect(bar, color);
    // A pen of width 0 is cosmetic in Qt: one device pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(bar);
}

TChartContent ValueBarsContent(const std::vector<double>& values, const QString& title)
{
    TChartContent content;
    content.TopTitle = title;
    content.Decimals = 0;
    const auto count = static_cast<float>(values.size());
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With three values the places are 3, 2 and 1.
        content.Points.push_back({static_cast<float>(values[i]), count - static_cast<float>(i), BarColor()});
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
    // YStep only receives the step used for rounding the x axis here; it is replaced below.
    SpanWithZero(low, high, content.XMin, content.XMax, content.YStep);
    // The y axis counts the bars: a label for each, none for the ends.
    content.YMin = 0;
    content.YMax = count + 1;
    content.YStep = 1;
    return content;
}

void PaintValueBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QStringList& names,
                    const QFont& font)
{
    const TFontChartMetrics fonts(font, painter.device());
    const int count = static_cast<int>(content.Points.size());
    // Every y label is a bar's name: the label at y names the bar placed there.
    const auto named = [&names, count](TChartAxis axis, const QString& text) {
        if (axis == TChartAxis::X)
            return text;
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        const int place = digits.toInt();
        // With three bars, place 3 gives index 0, the first name. Places 0 and 4, the ends of the
        // axis, give no valid index and stay blank.
        const int index = count - place;
        if (place < 1 || index < 0 || index >= names.size())
            return QString();
        const QString name = names.at(index);
        // A cut name is 21 characters and an ellipsis, 22 in all.
        return name.size() > 22 ? name.left(21) + QChar(0x2026) : name;
    };
    const TChartLayout layout = PaintBarGround(painter, bounds, content, fonts, named);
    const TChartFrame& frame = layout.Frame;
    if (content.IsEmpty() || !frame.IsUsable())
        return;
    painter.save();
    painter.setClipRect(frame.Plot);
    const double zero = frame.MapX(0);
    // Bars fill 70% of the distance between places, 28 of 40 units, and never get thinner than one
    // unit. Device y grows downwards, hence 0 minus 1.
    const double height = std::max(1.0, 0.7 * (frame.MapY(0) - frame.MapY(1)));
    for (const TChartPoint& point : content.Points) {
        const double x = frame.MapX(point.X);
        const double y = frame.MapY(point.Y);
        // Ordering the two x values lets a negative bar run left from zero without a negative
        // width.
        PaintBar(painter, QRectF(QPointF(std::min(x, zero), y - height / 2), QPointF(std::max(x, zero), y + height / 2)),
                 point.Color);
    }
    // Drawn after the bars, so their fill does not cover the zero line.
    painter.drawLine(QPointF(zero, frame.Plot.top()), QPointF(zero, frame.Plot.bottom()));
    painter.restore();
}

TChartContent ValueLineContent(const std::vector<std::pair<double, double>>& points, const QString& title)
{
    TChartContent content;
    content.TopTitle = title;
    content.Decimals = 0;
    if (points.empty())
        return content;
    double low = 0;
    double high = 0;
    for (const auto& [day, value] : points) {
        content.Points.push_back({static_cast<float>(day), static_cast<float>(value), BarColor()});
        low = std::min(low, value);
        high = std::max(high, value);
    }
    content.XMin = static_cast<float>(points.front().first);
    // The first and last points give the range, so the days must be in order. A single day gets a
    // range one day wide.
    content.XMax = static_cast<float>(std::max(points.back().first, points.front().first + 1));
    SpanWithZero(low, high, content.YMin, content.YMax, content.YStep);
    for (const TGraphTick& tick : XAxisTicks(content.XMin, content.XMax))
        content.XTicks.push_back({tick.X, FromUtf8(tick.Text), tick.Major});
    return content;
}

} // namespace sharetide
