#include "chartlayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sharetide {

namespace {

// Design settings of the Graph page.
constexpr double kMarginLeft = 58;
constexpr double kMarginRight = 50;
constexpr double kMarginTop = 40;
constexpr double kMarginBottom = 45;
constexpr double kHitRadius = 6;

// Small spacings between the plot, its ticks, labels and titles.
constexpr double kTick = 3;
constexpr double kGap = 2;
constexpr double kPad = 2;
constexpr double kLabelSpacing = 4; // least room between two x labels

constexpr int kMinFontPx = 6;
constexpr int kMaxFontPx = 14;
constexpr int kMaxYIntervals = 200;
constexpr int kMaxXIntervals = 7;   // 8 labels at most
constexpr double kXLabelPitch = 70; // plot pixels per x label, roughly

TAxisRange MakeAxis(float min, float max)
{
    TAxisRange axis;
    axis.Min = std::isfinite(min) ? double(min) : 0.0;
    axis.Max = std::isfinite(max) ? double(max) : axis.Min + 1;
    if (axis.Min > axis.Max)
        std::swap(axis.Min, axis.Max);
    axis.Lo = axis.Min;
    axis.Hi = axis.Max;
    if (!(axis.Hi > axis.Lo)) {
        // Equal bounds: centre the value so a flat series still shows.
        const double delta = std::max(1.0, std::abs(axis.Lo) * 1e-3);
        axis.Lo -= delta;
        axis.Hi += delta;
    }
    return axis;
}

QString FormatFixed(double value, int decimals)
{
    // No "-0.00" for values that round to zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals);
}

// Every step from min to max. A step that would crowd the labels is widened
// to a round multiple of itself.
std::vector<double> YAxisValues(const TAxisRange& axis, float stepSetting, int maxIntervals)
{
    const double span = axis.Max - axis.Min;
    if (!(span > 0))
        return {axis.Min};
    double step = stepSetting;
    if (!std::isfinite(step) || !(step > 0))
        step = span;
    double intervals = span / step;
    if (!std::isfinite(intervals)) {
        step = span;
        intervals = 1;
    }
    if (intervals > maxIntervals) {
        const double need = intervals / maxIntervals;
        const double magnitude = std::pow(10.0, std::floor(std::log10(need)));
        double factor = 10 * magnitude;
        for (const double m : {1.0, 2.0, 5.0}) {
            if (m * magnitude >= need) {
                factor = m * magnitude;
                break;
            }
        }
        step *= factor;
        intervals = span / step;
    }
    // Bounds arrive as floats; a last label a hair beyond max still counts.
    const int count = int(std::min(std::floor(intervals + 1e-3), double(maxIntervals)));
    std::vector<double> values;
    values.reserve(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        values.push_back(axis.Min + i * step);
    return values;
}

// Evenly spaced from min to max, whole numbers when they are at least one
// apart (the program's x values are day numbers).
std::vector<TAxisLabel> XAxisValues(const TAxisRange& axis, double plotWidth)
{
    const double span = axis.Max - axis.Min;
    if (!(span > 0))
        return {{axis.Min, FormatFixed(axis.Min, 0)}};
    const int intervals = std::clamp(int(plotWidth / kXLabelPitch), 1, kMaxXIntervals);
    const double step = span / intervals;
    const bool whole = step >= 1;
    const bool canRound = whole && std::max(std::abs(axis.Min), std::abs(axis.Max)) < 1e15;
    int decimals = 0;
    if (!whole)
        decimals = std::clamp(int(std::ceil(-std::log10(step))) + 1, 1, 12);
    std::vector<TAxisLabel> values;
    for (int i = 0; i <= intervals; ++i) {
        double value = i == intervals ? axis.Max : axis.Min + i * step;
        if (canRound)
            value = std::clamp(std::round(value), std::ceil(axis.Min), std::floor(axis.Max));
        QString text = FormatFixed(value, decimals);
        if (decimals > 0) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        values.push_back({value, text});
    }
    return values;
}

// Start of a span of `length` centred on `centre` but kept within [lo, hi].
double PlaceCentred(double centre, double length, double lo, double hi)
{
    const double start = centre - length / 2;
    return std::max(lo, std::min(start, hi - length));
}

QString Fit(const IChartMetrics& metrics, const QString& text, int px, double width, bool bold = false)
{
    if (metrics.Width(text, px, bold) <= width)
        return text;
    return metrics.Elided(text, px, bold, std::max(0.0, width));
}

// How far below the plot the x labels start: past their ticks, and past the
// lower half of the lowest y label, which is centred on the x axis.
double XLabelOffset(double yLabelHeight)
{
    return kTick + std::max(kGap, yLabelHeight / 2 - kTick + 1);
}

// The widget's font, made smaller where the bottom margin is too narrow for
// the ticks, the x labels and the bottom title.
int LabelPixelSize(const TChartContent& content, const IChartMetrics& metrics)
{
    int px = std::clamp(metrics.PixelSize(), kMinFontPx, kMaxFontPx);
    while (px > kMinFontPx) {
        const double h = metrics.Height(px);
        if (XLabelOffset(h) + h + kGap + (content.BottomTitle.isEmpty() ? 0 : h) + kPad <= kMarginBottom)
            break;
        --px;
    }
    return px;
}

// Y labels right-aligned against their ticks, in a font that shrinks until
// the widest fits beside the left title.
void PlaceYLabels(TChartLayout& layout, const TChartContent& content, const IChartMetrics& metrics,
                  const TChartLegend& legend)
{
    const QRectF& plot = layout.Frame.Plot;
    const QRectF& bounds = layout.Bounds;
    const double yLabelRight = plot.left() - kTick - kGap;
    const double leftTitleRoom = content.LeftTitle.isEmpty() ? 0 : metrics.Height(layout.LabelPx) + kGap;
    const double room = std::max(0.0, yLabelRight - bounds.left() - kPad - leftTitleRoom);
    const int maxIntervals
        = std::clamp(int(plot.height() / (metrics.Height(layout.LabelPx) + 1)), 1, kMaxYIntervals);
    for (const double value : YAxisValues(layout.Frame.Y, content.YStep, maxIntervals)) {
        const QString text = FormatFixed(value, content.Decimals);
        layout.YLabels.push_back({value, legend ? legend(TChartAxis::Y, text) : text, layout.Frame.MapY(value)});
    }
    auto widest = [&](int px) {
        double w = 0;
        for (const TAxisLabel& label : layout.YLabels)
            w = std::max(w, metrics.Width(label.Text, px, false));
        return w;
    };
    int px = layout.LabelPx;
    while (px > kMinFontPx && widest(px) > room)
        --px;
    layout.YLabelPx = px;
    const double h = metrics.Height(px);
    for (TAxisLabel& label : layout.YLabels) {
        label.Text = Fit(metrics, label.Text, px, room);
        const double w = metrics.Width(label.Text, px, false);
        const double top = std::clamp(label.Pos - h / 2, bounds.top(), bounds.bottom() - h);
        label.Rect = QRectF(yLabelRight - w, top, w, h);
    }
}

std::size_t NextTickStride(std::size_t every)
{
    static constexpr std::size_t kStrides[] = {1, 2, 3, 4, 6, 12, 24, 36, 60, 120};
    for (const std::size_t stride : kStrides)
        if (stride > every)
            return stride;
    return every * 2;
}

// X labels below their ticks, low enough to clear the lowest y label. Of
// evenly spaced numbers, a label that would run into its neighbour is left
// out and the ends stay; of the content's ticks, every n-th shows, n the
// fewest that keeps them apart.
void PlaceXLabels(TChartLayout& layout, const TChartContent& content, const IChartMetrics& metrics,
                  const TChartLegend& legend)
{
    const QRectF& plot = layout.Frame.Plot;
    const QRectF& bounds = layout.Bounds;
    const int px = layout.LabelPx;
    const double top = plot.bottom() + XLabelOffset(metrics.Height(layout.YLabelPx));
    const bool ticks = !content.XTicks.empty();
    if (ticks) {
        layout.XLabels.clear();
        for (const TChartTick& tick : content.XTicks)
            layout.XLabels.push_back({std::isfinite(tick.Value) ? tick.Value : layout.Frame.X.Lo, tick.Text});
    } else {
        layout.XLabels = XAxisValues(layout.Frame.X, plot.width());
    }
    // Each label gets its share of the axis, or the whole width if alone.
    const std::size_t count = layout.XLabels.size();
    const double room = count > 1 && !ticks ? std::max(40.0, plot.width() / double(count - 1) - kLabelSpacing)
                                            : bounds.width() - 2;
    for (TAxisLabel& label : layout.XLabels) {
        label.Pos = std::clamp(layout.Frame.MapX(label.Value), plot.left(), plot.right());
        const QString text = legend ? legend(TChartAxis::X, label.Text) : label.Text;
        label.Text = Fit(metrics, text, px, std::min(room, bounds.width() - 2));
        const double w = metrics.Width(label.Text, px, false);
        label.Rect = QRectF(PlaceCentred(label.Pos, w, bounds.left() + 1, bounds.right() - 1), top, w, metrics.Height(px));
        label.Shown = false;
    }
    if (count == 0)
        return;
    if (ticks) {
        // Every n-th from the first major tick on, n a round number of
        // months (of the ticks' own steps): 1, 2, 3, 4, 6, 12, 24, 36, 60...
        std::size_t anchor = 0;
        while (anchor < count && !content.XTicks[anchor].Major)
            ++anchor;
        if (anchor == count)
            anchor = 0;
        for (std::size_t every = 1; every < 2 * count; every = NextTickStride(every)) {
            bool apart = true;
            for (std::size_t i = anchor % every + every; i < count && apart; i += every)
                apart = layout.XLabels[i].Rect.left() >= layout.XLabels[i - every].Rect.right() + kLabelSpacing;
            if (!apart)
                continue;
            for (std::size_t i = anchor % every; i < count; i += every)
                layout.XLabels[i].Shown = true;
            return;
        }
        layout.XLabels[anchor].Shown = true;
        return;
    }
    TAxisLabel& last = layout.XLabels.back();
    const TAxisLabel* previous = &layout.XLabels.front();
    layout.XLabels.front().Shown = true;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        TAxisLabel& label = layout.XLabels[i];
        if (label.Rect.left() >= previous->Rect.right() + kLabelSpacing
            && label.Rect.right() + kLabelSpacing <= last.Rect.left()) {
            label.Shown = true;
            previous = &label;
        }
    }
    if (count > 1 && last.Rect.left() >= previous->Rect.right() + kLabelSpacing)
        last.Shown = true;
}

// Titles beside the plot, centred on it where they fit.
void PlaceTitles(TChartLayout& layout, const TChartContent& content, const IChartMetrics& metrics)
{
    const QRectF& plot = layout.Frame.Plot;
    const QRectF& bounds = layout.Bounds;
    const int px = layout.LabelPx;
    const double h = metrics.Height(px);
    const double yLabelHeight = metrics.Height(layout.YLabelPx);
    auto centredAcross = [&](const QString& text, bool bold) {
        const double w = metrics.Width(text, px, bold);
        return PlaceCentred(plot.center().x(), w, bounds.left() + kPad, bounds.right() - kPad);
    };
    if (!content.TopTitle.isEmpty()) {
        const QString text = Fit(metrics, content.TopTitle, px, bounds.width() - 2 * kPad, true);
        const double bandBottom = plot.top() - yLabelHeight / 2;
        const double top = std::max(bounds.top(), PlaceCentred((bounds.top() + bandBottom) / 2, h, bounds.top(), bandBottom));
        layout.Top = {text, QRectF(centredAcross(text, true), top, metrics.Width(text, px, true), h)};
    }
    if (!content.BottomTitle.isEmpty()) {
        const QString text = Fit(metrics, content.BottomTitle, px, bounds.width() - 2 * kPad);
        double xLabelBottom = plot.bottom();
        for (const TAxisLabel& label : layout.XLabels)
            xLabelBottom = std::max(xLabelBottom, label.Rect.bottom());
        const double bandTop = xLabelBottom + kGap;
        const double top = std::min(PlaceCentred((bandTop + bounds.bottom()) / 2, h, bandTop, bounds.bottom()), bounds.bottom() - h);
        layout.Bottom = {text, QRectF(centredAcross(text, false), top, metrics.Width(text, px, false), h)};
    }
    if (!content.LeftTitle.isEmpty()) {
        // Midway between the edge and the y labels, along the plot.
        const QString text = Fit(metrics, content.LeftTitle, px, plot.height());
        const double length = metrics.Width(text, px, false);
        double yLabelsLeft = plot.left() - kTick - kGap;
        for (const TAxisLabel& label : layout.YLabels)
            yLabelsLeft = std::min(yLabelsLeft, label.Rect.left());
        const double bandRight = yLabelsLeft - kGap;
        const double left = PlaceCentred((bounds.left() + bandRight) / 2, h, bounds.left() + kPad, bandRight);
        layout.Left = {text, QRectF(left, plot.center().y() - length / 2, h, length)};
    }
}

// The pop-up label of a point: beside it, turned to whichever side keeps it
// inside the chart.
std::optional<TChartPopup> PlacePopup(const TChartLayout& layout, const TChartContent& content,
                                      const IChartMetrics& metrics)
{
    if (content.PopupPoint < 0 || content.PopupPoint >= int(content.Points.size()) || content.PopupText.isEmpty())
        return std::nullopt;
    const auto at = layout.Frame.Place(content.Points[std::size_t(content.PopupPoint)]);
    if (!at)
        return std::nullopt;
    constexpr double offset = kChartMarkerRadius + 4;
    constexpr double inner = 3;
    const QRectF& bounds = layout.Bounds;
    const double room = std::max(10.0, bounds.width() - 2 - 2 * inner);
    const QSizeF measured = metrics.WrappedSize(content.PopupText, layout.LabelPx, room);
    const double w = std::min(measured.width() + 2 * inner, bounds.width() - 2);
    const double h = std::min(measured.height() + 2 * inner, bounds.height() - 2);
    double x = at->x() + offset;
    if (x + w > bounds.right() - 1)
        x = at->x() - offset - w;
    x = std::max(bounds.left() + 1, std::min(x, bounds.right() - 1 - w));
    double y = at->y() - offset - h;
    if (y < bounds.top() + 1)
        y = at->y() + offset;
    y = std::max(bounds.top() + 1, std::min(y, bounds.bottom() - 1 - h));
    TChartPopup popup;
    popup.Text = content.PopupText;
    popup.Box = QRectF(x, y, w, h);
    popup.TextRect = popup.Box.adjusted(inner, inner, -inner, -inner);
    return popup;
}

} // namespace

std::optional<QPointF> TChartFrame::Map(const TChartPoint& point) const
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return std::nullopt;
    return QPointF(MapX(point.X), MapY(point.Y));
}

std::optional<QPointF> TChartFrame::Place(const TChartPoint& point) const
{
    const auto at = Map(point);
    if (!at || !IsUsable())
        return at;
    return Nearest(*at);
}

QPointF TChartFrame::Nearest(const QPointF& p) const
{
    return QPointF(std::clamp(p.x(), Plot.left(), Plot.right()), std::clamp(p.y(), Plot.top(), Plot.bottom()));
}

bool TChartFrame::Shows(const QPointF& p) const
{
    // Points on the bounds must show, whatever the rounding.
    constexpr double slack = 0.5;
    return p.x() >= Plot.left() - slack && p.x() <= Plot.right() + slack && p.y() >= Plot.top() - slack
           && p.y() <= Plot.bottom() + slack;
}

TChartFrame ChartFrame(const TChartContent& content, const QRectF& bounds)
{
    TChartFrame frame;
    frame.Plot = bounds.adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
    frame.X = MakeAxis(content.XMin, content.XMax);
    frame.Y = MakeAxis(content.YMin, content.YMax);
    return frame;
}

int PointNear(const TChartContent& content, const TChartFrame& frame, const QPointF& position)
{
    if (!frame.IsUsable())
        return -1;
    int nearest = -1;
    double best = kHitRadius * kHitRadius;
    for (std::size_t i = 0; i < content.Points.size(); ++i) {
        const auto p = frame.Place(content.Points[i]);
        if (!p)
            continue;
        const QPointF d = *p - position;
        const double distance = QPointF::dotProduct(d, d);
        if (distance <= best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

TChartLayout LayoutChart(const TChartContent& content, const QRectF& bounds, const IChartMetrics& metrics,
                         const TChartLegend& legend)
{
    TChartLayout layout;
    layout.Bounds = bounds;
    layout.Frame = ChartFrame(content, bounds);
    layout.LabelPx = LabelPixelSize(content, metrics);
    layout.YLabelPx = layout.LabelPx;
    if (!layout.Frame.IsUsable() || content.IsEmpty())
        return layout;
    PlaceYLabels(layout, content, metrics, legend);
    PlaceXLabels(layout, content, metrics, legend);
    PlaceTitles(layout, content, metrics);
    layout.Popup = PlacePopup(layout, content, metrics);
    return layout;
}

} // namespace sharetide
