/*
 * Turns a fund's yearly returns into bars and paints them, with a benchmark's bars beside them
 * when one is named. ReturnChartContent makes the points and axes, the widget keeps them, and
 * PaintGainBars draws them on whatever painter it is given. The series count passed along with the
 * content must equal the number of points per year, one or two, because bar widths and year labels
 * are worked out from it.
 */
#include "gainchart.h"

#include "platform/chartbars.h"
#include "platform/chartlayout.h"
#include "platform/chartpaint.h"

#include "model/daynumber.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

QColor GainColor()
{
    return QColor(0, 160, 0);
}

QColor LossColor()
{
    return QColor(200, 0, 0);
}

QColor BenchmarkColor()
{
    return QColor(40, 90, 200);
}

} // namespace

TChartContent ReturnChartContent(const TFundReturns& returns, const QString& benchmarkName)
{
    TChartContent content;
    const bool compared = !benchmarkName.isEmpty();
    content.TopTitle = QStringLiteral("Time-weighted Return by Year (%)");
    if (compared)
        content.BottomTitle = QStringLiteral("Left: this fund   Right: %1").arg(benchmarkName);
    content.Decimals = 0;
    // Both limits start at zero, so the axis takes in zero even when every return has the same
    // sign.
    double low = 0;
    double high = 0;
    std::vector<int> years;
    const auto add = [&](float x, double fraction, QColor color) {
        const double percent = fraction * 100;
        content.Points.push_back({x, static_cast<float>(percent), color});
        low = std::min(low, percent);
        high = std::max(high, percent);
    };
    for (const TReturnPeriod& p : returns.Periods) {
        if (!p.CalendarYear)
            continue;
        const auto year = DecodeDayNumber(p.From)->Year;
        years.push_back(year);
        // A lone bar stands on its year; a compared pair stands 0.2 to either side, so 2020 gives
        // 2019.8 and 2020.2.
        const float x = static_cast<float>(year) - (compared ? 0.2f : 0.0f);
        add(x, p.TimeWeighted, p.TimeWeighted < 0 ? LossColor() : GainColor());
        // A year without a benchmark figure still gets a point, of no height. Leaving it out would
        // break the fixed number of points per year that the labels count on.
        if (compared)
            add(static_cast<float>(year) + 0.2f, p.Benchmark.value_or(0), BenchmarkColor());
    }
    // Without a calendar year there is no first or last year to read below, so the content goes
    // back with titles but no points.
    if (years.empty())
        return content;
    // Half a year either side, and zero always in sight.
    content.XMin = static_cast<float>(years.front()) - 0.5f;
    content.XMax = static_cast<float>(years.back()) + 0.5f;
    // Steps of a hundredth of a percent at the least, labelled with the
    // decimals they need: a year's 0.5% reads 0.0 to 0.5, not 0, 0, 0, 0, 0, 1.
    content.YStep = NiceChartStep(high - low, 0.01);
    content.Decimals = StepDecimals(content.YStep);
    // A return that is a whole number of steps (not exactly so in binary)
    // ends the axis on its own step, not one beyond.
    const double step = content.YStep;
    // With a step of 0.5, a high of 1.5000001 is 3.0000002 steps; less the margin it rounds up to
    // 3, so the axis ends at 1.5 and not 2. A low of -0.7 rounds down to -1.
    content.YMin = static_cast<float>(std::floor(low / step + 1e-6) * step);
    content.YMax = static_cast<float>(std::ceil(high / step - 1e-6) * step);
    // When every return is zero both ends are 0; one step is added so that the axis has a height.
    if (!(content.YMax > content.YMin))
        content.YMax = content.YMin + content.YStep;
    return content;
}

void PaintGainBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font,
                   int series)
{
    // The count divides the bar width and sets the stride of the label loop, which would never end
    // at zero.
    series = std::max(series, 1);
    const TFontChartMetrics fonts(font, painter.device());
    // The years are written under their bars here, not at the chart's own
    // even steps, which fall between years.
    const auto noXLabels = [](TChartAxis axis, const QString& text) {
        return axis == TChartAxis::X ? QString() : text;
    };
    const TChartLayout layout = PaintBarGround(painter, bounds, content, fonts, noXLabels);
    const TChartFrame& frame = layout.Frame;
    if (content.IsEmpty() || !frame.IsUsable())
        return;
    painter.save();
    painter.setClipRect(frame.Plot);
    const double zero = frame.MapY(0);
    // The bars of a year share 0.7 of its width: 0.7 for one, 0.35 each for two. A pair for 2020
    // then spans 2019.625 to 2019.975 and 2020.025 to 2020.375, leaving a gap. A bar is at least
    // one pixel wide.
    const double width = std::max(1.0, 0.7 / series * (frame.MapX(1) - frame.MapX(0)));
    for (const TChartPoint& point : content.Points) {
        const double x = frame.MapX(point.X);
        const double y = frame.MapY(point.Y);
        // Painter y grows downwards, so a gain lies above the zero line with the smaller y; min
        // and max keep the rectangle upright for losses too.
        PaintBar(painter, QRectF(QPointF(x - width / 2, std::min(y, zero)), QPointF(x + width / 2, std::max(y, zero))),
                 point.Color.isValid() ? point.Color : QColor(Qt::black));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(frame.Plot.left(), zero), QPointF(frame.Plot.right(), zero));
    // Ends the clipping to the plot, which would cut off the year labels written below it.
    painter.restore();

    // Every year whose label has room, the first always.
    const int px = layout.LabelPx;
    const double pitch = frame.MapX(1) - frame.MapX(0);
    const double labelWidth = fonts.Width(QStringLiteral("0000"), px, false) + 8;
    // Labels 40 wide on years 15 apart give 40 / 15 rounded up, so every third year is labelled.
    const int every = std::max(1, static_cast<int>(std::ceil(labelWidth / std::max(pitch, 1.0))));
    painter.save();
    painter.setFont(fonts.Font(px, false));
    painter.setPen(Qt::black);
    const double top = frame.Plot.bottom() + 4;
    const double height = fonts.Height(px);
    // The stride counts points, not years: every third year with two series means points 0, 6, 12.
    for (std::size_t i = 0; i < content.Points.size(); i += static_cast<std::size_t>(every * series)) {
        // Rounding undoes the 0.2 shift of a pair, so 2019.8 puts the label 2020 midway between
        // its two bars.
        const float at = std::round(content.Points[i].X);
        const double x = frame.MapX(at);
        const QString year = QString::number(static_cast<int>(at)).rightJustified(4, QLatin1Char('0'));
        painter.drawText(QRectF(x - labelWidth / 2, top, labelWidth, height), Qt::AlignCenter, year);
    }
    painter.restore();
}

TGainChart::TGainChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtGains"));
    setMinimumSize(200, 160);
}

// Only schedules a repaint; the bars are drawn later from the copies kept here.
void TGainChart::SetContent(TChartContent content, int series)
{
    m_content = std::move(content);
    m_series = series;
    update();
}

void TGainChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintGainBars(painter, QRectF(rect()), m_content, font(), m_series);
}

} // namespace sharetide
