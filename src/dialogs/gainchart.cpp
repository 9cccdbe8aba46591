#include "gainchart.h"

#include "platform/chartlayout.h"
#include "platform/chartpaint.h"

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

constexpr double kCent = 0.01;

// A step of 1, 2 or 5 times a power of ten that cuts the span into at most
// about eight parts, and never less than a cent.
float NiceStep(double span)
{
    if (!(span > 0))
        return 1;
    const double rough = std::max(span / 8, kCent);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return static_cast<float>(factor * power);
    return static_cast<float>(10 * power);
}

} // namespace

TChartContent GainChartContent(const std::vector<TSummaryYear>& years)
{
    TChartContent content;
    content.TopTitle = QStringLiteral("Gain by Year");
    content.Decimals = 0;
    if (years.empty())
        return content;
    double low = 0;
    double high = 0;
    for (const TSummaryYear& y : years) {
        content.Points.push_back({static_cast<float>(y.Year), static_cast<float>(y.Gain),
                                  y.Gain < 0 ? LossColor() : GainColor()});
        low = std::min(low, y.Gain);
        high = std::max(high, y.Gain);
    }
    content.XMin = static_cast<float>(years.front().Year) - 0.5f;
    content.XMax = static_cast<float>(years.back().Year) + 0.5f;
    content.YStep = NiceStep(high - low);
    // Whole dollars where the steps are; cents where a step is less than a
    // dollar, or a gain of $0.50 would read 0, 0, 0, 0, 0, 1.
    content.Decimals = content.YStep < 1 ? 2 : 0;
    // A gain that is a whole number of steps (in cents, not exactly so in
    // binary) ends the axis on its own step, not one beyond.
    const double step = content.YStep;
    content.YMin = static_cast<float>(std::floor(low / step + 1e-6) * step);
    content.YMax = static_cast<float>(std::ceil(high / step - 1e-6) * step);
    if (!(content.YMax > content.YMin))
        content.YMax = content.YMin + content.YStep;
    return content;
}

void PaintGainBars(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font)
{
    const TFontChartMetrics fonts(font, painter.device());
    // The years are written under their bars here, not at the chart's own
    // even steps, which fall between years.
    const auto noXLabels = [](TChartAxis axis, const QString& text) {
        return axis == TChartAxis::X ? QString() : text;
    };
    const TChartLayout layout = LayoutChart(content, bounds, fonts, noXLabels);
    // The chart paints its ground, axes and texts; the bars take the place
    // of its joined series.
    TChartContent frameOnly = content;
    frameOnly.Points.clear();
    PaintChart(painter, frameOnly, layout, fonts);
    const TChartFrame& frame = layout.Frame;
    if (content.IsEmpty() || !frame.IsUsable())
        return;
    painter.save();
    painter.setClipRect(frame.Plot);
    const double zero = frame.MapY(0);
    const double width = std::max(1.0, 0.7 * (frame.MapX(1) - frame.MapX(0)));
    for (const TChartPoint& point : content.Points) {
        const double x = frame.MapX(point.X);
        const double y = frame.MapY(point.Y);
        const QRectF bar(QPointF(x - width / 2, std::min(y, zero)), QPointF(x + width / 2, std::max(y, zero)));
        painter.fillRect(bar, point.Color.isValid() ? point.Color : QColor(Qt::black));
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(bar);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(frame.Plot.left(), zero), QPointF(frame.Plot.right(), zero));
    painter.restore();

    // Every year whose label has room, the first always.
    const int px = layout.LabelPx;
    const double pitch = frame.MapX(1) - frame.MapX(0);
    const double labelWidth = fonts.Width(QStringLiteral("0000"), px, false) + 8;
    const int every = std::max(1, static_cast<int>(std::ceil(labelWidth / std::max(pitch, 1.0))));
    painter.save();
    painter.setFont(fonts.Font(px, false));
    painter.setPen(Qt::black);
    const double top = frame.Plot.bottom() + 4;
    const double height = fonts.Height(px);
    for (std::size_t i = 0; i < content.Points.size(); i += static_cast<std::size_t>(every)) {
        const double x = frame.MapX(content.Points[i].X);
        const QString year = QString::number(static_cast<int>(content.Points[i].X)).rightJustified(4, QLatin1Char('0'));
        painter.drawText(QRectF(x - labelWidth / 2, top, labelWidth, height), Qt::AlignCenter, year);
    }
    painter.restore();
}

TGainChart::TGainChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtGains"));
    setMinimumSize(200, 160);
}

void TGainChart::SetContent(TChartContent content)
{
    m_content = std::move(content);
    update();
}

void TGainChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintGainBars(painter, QRectF(rect()), m_content, font());
}

} // namespace sharetide
