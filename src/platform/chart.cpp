#include "chart.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace sharetide {

namespace {

// Design settings of the Graph page.
constexpr double kMarginLeft = 58;
constexpr double kMarginRight = 50;
constexpr double kMarginTop = 40;
constexpr double kMarginBottom = 45;
constexpr double kMarkerRadius = 4;
constexpr double kHitRadius = 6;

// Small spacings between the plot, its ticks, labels and titles.
constexpr double kTick = 3;
constexpr double kGap = 2;
constexpr double kPad = 2;
constexpr double kLabelSpacing = 4; // least room between two x labels

constexpr int kMinFontPx = 6;
constexpr int kMaxFontPx = 14;
constexpr int kMaxYIntervals = 200;
constexpr int kMaxXIntervals = 7; // 8 labels at most
constexpr double kXLabelPitch = 70; // plot pixels per x label, roughly

QColor BackgroundColor() { return QColor(192, 192, 192); }
QColor PopupColor() { return QColor(255, 255, 225); }

// One axis as drawn. Requested bounds are kept apart from the drawn range
// because equal bounds still need some range to place points on.
struct TAxis {
    double Min = 0, Max = 1; // as set, made finite and ordered
    double Lo = 0, Hi = 1;   // what the plot spans; Hi > Lo always
};

TAxis MakeAxis(float min, float max)
{
    TAxis axis;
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

struct TLayout {
    QRectF Plot;
    TAxis X, Y;

    bool IsUsable() const { return Plot.width() >= 1 && Plot.height() >= 1; }
    double MapX(double x) const { return Plot.left() + (x - X.Lo) / (X.Hi - X.Lo) * Plot.width(); }
    double MapY(double y) const { return Plot.bottom() - (y - Y.Lo) / (Y.Hi - Y.Lo) * Plot.height(); }
    // Points on the bounds must show, whatever the rounding.
    bool Shows(const QPointF& p) const
    {
        constexpr double slack = 0.5;
        return p.x() >= Plot.left() - slack && p.x() <= Plot.right() + slack && p.y() >= Plot.top() - slack
               && p.y() <= Plot.bottom() + slack;
    }
};

TLayout MakeLayout(const QRectF& bounds, float xMin, float xMax, float yMin, float yMax)
{
    TLayout layout;
    layout.Plot = bounds.adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
    layout.X = MakeAxis(xMin, xMax);
    layout.Y = MakeAxis(yMin, yMax);
    return layout;
}

std::optional<QPointF> MapPoint(const TLayout& layout, float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(layout.MapX(x), layout.MapY(y));
}

// Liang-Barsky: points far outside the bounds map to huge coordinates that
// the painter should never see, so the segment is cut to the plot here.
std::optional<QLineF> ClipToRect(QPointF a, QPointF b, const QRectF& r)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

QString FormatFixed(double value, int decimals)
{
    // No "-0.00" for values that round to zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals);
}

// Values of the y labels: every step from min to max. A step that would
// crowd the labels is widened to a round multiple of itself.
std::vector<double> YLabelValues(const TAxis& axis, float stepSetting, int maxIntervals)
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
    values.reserve(count + 1);
    for (int i = 0; i <= count; ++i)
        values.push_back(axis.Min + i * step);
    return values;
}

// Values of the x labels: evenly spaced from min to max, whole numbers when
// they are at least one apart (the program's x values are day numbers).
std::vector<std::pair<double, QString>> XLabelValues(const TAxis& axis, double plotWidth)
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
    std::vector<std::pair<double, QString>> values;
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
        values.emplace_back(value, text);
    }
    return values;
}

QFont WithPixelSize(QFont font, int px)
{
    font.setPixelSize(px);
    return font;
}

// Start of a span of `length` centred on `centre` but kept within [lo, hi].
double PlaceCentred(double centre, double length, double lo, double hi)
{
    const double start = centre - length / 2;
    return std::max(lo, std::min(start, hi - length));
}

QString Fit(const QFontMetricsF& metrics, const QString& text, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

constexpr int kTextFlags = Qt::TextDontClip;

// How far below the plot the x labels start: past their ticks, and past the
// lower half of the lowest y label, which is centred on the x axis.
double XLabelOffset(double yLabelHeight)
{
    return kTick + std::max(kGap, yLabelHeight / 2 - kTick + 1);
}

// The pop-up label of a point: beside it, turned to whichever side keeps it
// inside the chart.
struct TPopup {
    QRectF Box, Text;
};

TPopup PlacePopup(const QRectF& bounds, const QPointF& at, const QFontMetricsF& metrics, const QString& text)
{
    constexpr double offset = kMarkerRadius + 4;
    constexpr double inner = 3;
    const double room = std::max(10.0, bounds.width() - 2 - 2 * inner);
    const QRectF measured
        = metrics.boundingRect(QRectF(0, 0, room, bounds.height()), Qt::AlignLeft | Qt::TextWordWrap, text);
    const double w = std::min(measured.width() + 2 * inner, bounds.width() - 2);
    const double h = std::min(measured.height() + 2 * inner, bounds.height() - 2);
    double x = at.x() + offset;
    if (x + w > bounds.right() - 1)
        x = at.x() - offset - w;
    x = std::max(bounds.left() + 1, std::min(x, bounds.right() - 1 - w));
    double y = at.y() - offset - h;
    if (y < bounds.top() + 1)
        y = at.y() + offset;
    y = std::max(bounds.top() + 1, std::min(y, bounds.bottom() - 1 - h));
    TPopup popup;
    popup.Box = QRectF(x, y, w, h);
    popup.Text = popup.Box.adjusted(inner, inner, -inner, -inner);
    return popup;
}

struct TLabel {
    double Pos = 0;
    QString Text;
    QRectF Rect;
};

} // namespace

TChartFX::TChartFX(QWidget* parent)
    : QWidget(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartFX::OpenData(int series, int points)
{
    Q_UNUSED(series); // the Graph page has a single series
    m_points.assign(std::max(0, points), TPoint{});
    m_series = 0;
    m_dataOpen = true;
    hidePopup();
}

void TChartFX::ThisSerie(int series)
{
    m_series = series;
}

void TChartFX::SetValue(int point, float y)
{
    if (m_series == 0 && point >= 0 && point < PointCount())
        m_points[point].Y = y;
    if (!m_dataOpen)
        update();
}

void TChartFX::SetXValue(int point, float x)
{
    if (m_series == 0 && point >= 0 && point < PointCount())
        m_points[point].X = x;
    if (!m_dataOpen)
        update();
}

void TChartFX::SetColor(int point, QColor color)
{
    if (m_series == 0 && point >= 0 && point < PointCount())
        m_points[point].Color = color;
    if (!m_dataOpen)
        update();
}

void TChartFX::CloseData()
{
    m_dataOpen = false;
    hidePopup();
    update();
}

void TChartFX::Adm(int code, float value)
{
    switch (code) {
    case admYMin:
        m_yMin = value;
        break;
    case admYMax:
        m_yMax = value;
        break;
    case admYStep:
        m_yStep = value;
        break;
    case admXMin:
        m_xMin = value;
        break;
    case admXMax:
        m_xMax = value;
        break;
    default:
        return;
    }
    update();
}

void TChartFX::SetDecimals(int decimals)
{
    m_decimals = std::clamp(decimals, 0, 10);
    update();
}

void TChartFX::SetTitle(int code, const QString& text)
{
    switch (code) {
    case titleLeft:
        m_leftTitle = text;
        break;
    case titleTop:
        m_topTitle = text;
        break;
    case titleBottom:
        m_bottomTitle = text;
        break;
    default:
        return;
    }
    update();
}

void TChartFX::ClearData()
{
    m_points.clear();
    m_dataOpen = false;
    hidePopup();
    update();
}

void TChartFX::Repaint()
{
    repaint();
}

void TChartFX::SetStartupProperty(int number, int value)
{
    Q_UNUSED(number);
    Q_UNUSED(value);
}

int TChartFX::PointCount() const
{
    return int(m_points.size());
}

void TChartFX::hidePopup()
{
    if (m_popupPoint == -1 && m_popupText.isEmpty())
        return;
    m_popupPoint = -1;
    m_popupText.clear();
    update();
}

QString TChartFX::legendText(bool yAxis, const QString& defaultText) const
{
    m_exchangeText = defaultText;
    if (!OnGetLegend)
        return defaultText;
    int bYLegend = yAxis ? 1 : 0;
    int nRes = 0;
    OnGetLegend(bYLegend, nRes);
    return nRes == 1 ? m_exchangeText : defaultText;
}

void TChartFX::Paint(QPainter& painter, const QRectF& bounds)
{
    render(painter, bounds);
}

void TChartFX::render(QPainter& painter, const QRectF& bounds) const
{
    if (!painter.isActive() || !(bounds.width() > 0) || !(bounds.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(bounds, BackgroundColor());

    const TLayout layout = MakeLayout(bounds, m_xMin, m_xMax, m_yMin, m_yMax);
    if (!layout.IsUsable()) {
        painter.restore();
        return;
    }
    const QRectF& plot = layout.Plot;
    painter.fillRect(plot, Qt::white);

    // Fonts: the widget's own, made smaller where the margins are too
    // narrow for it. Pixel sizes keep text in step with the rest of the
    // drawing on any device.
    QPaintDevice* device = painter.device();
    // The family actually in use, so that a vector picture names a font
    // its viewer can find.
    QFont base = font();
    base.setFamily(QFontInfo(base).family());
    int px = std::clamp(QFontInfo(base).pixelSize(), kMinFontPx, kMaxFontPx);
    auto heightAt = [&](int size) { return QFontMetricsF(WithPixelSize(base, size), device).height(); };
    // The bottom margin holds the ticks, the x labels and the bottom title.
    while (px > kMinFontPx) {
        const double h = heightAt(px);
        if (XLabelOffset(h) + h + kGap + (m_bottomTitle.isEmpty() ? 0 : h) + kPad <= kMarginBottom)
            break;
        --px;
    }
    const QFont labelFont = WithPixelSize(base, px);
    const QFont titleFont = labelFont;
    QFont topFont = labelFont;
    topFont.setBold(true);
    const QFontMetricsF titleMetrics(titleFont, device);
    const double titleHeight = titleMetrics.height();

    QPen blackPen(Qt::black);
    blackPen.setWidthF(1);
    blackPen.setCapStyle(Qt::FlatCap);

    // Axes along the left and bottom edges of the plot.
    painter.setPen(blackPen);
    painter.drawLine(QLineF(plot.left() - 0.5, plot.top(), plot.left() - 0.5, plot.bottom() + 1));
    painter.drawLine(QLineF(plot.left() - 1, plot.bottom() + 0.5, plot.right(), plot.bottom() + 0.5));

    // Y labels, right-aligned against their ticks; the font shrinks until
    // the widest fits beside the left title.
    const double yLabelRight = plot.left() - kTick - kGap;
    const double leftTitleRoom = m_leftTitle.isEmpty() ? 0 : titleHeight + kGap;
    const double yLabelRoom = std::max(0.0, yLabelRight - bounds.left() - kPad - leftTitleRoom);
    const double labelHeight = QFontMetricsF(labelFont, device).height();
    const int maxYIntervals = std::clamp(int(plot.height() / (labelHeight + 1)), 1, kMaxYIntervals);
    std::vector<TLabel> yLabels;
    for (const double value : YLabelValues(layout.Y, m_yStep, maxYIntervals)) {
        TLabel label;
        label.Pos = layout.MapY(value);
        label.Text = legendText(true, FormatFixed(value, m_decimals));
        yLabels.push_back(std::move(label));
    }
    QFont yFont = labelFont;
    auto widestY = [&](const QFontMetricsF& metrics) {
        double widest = 0;
        for (const TLabel& label : yLabels)
            widest = std::max(widest, metrics.horizontalAdvance(label.Text));
        return widest;
    };
    for (int size = px; size > kMinFontPx && widestY(QFontMetricsF(yFont, device)) > yLabelRoom; --size)
        yFont = WithPixelSize(base, size - 1);
    const QFontMetricsF yMetrics(yFont, device);
    const double yLabelHeight = yMetrics.height();
    double yLabelsWidth = 0;
    painter.setFont(yFont);
    for (TLabel& label : yLabels) {
        label.Text = Fit(yMetrics, label.Text, yLabelRoom);
        const double w = yMetrics.horizontalAdvance(label.Text);
        yLabelsWidth = std::max(yLabelsWidth, w);
        const double top = std::clamp(label.Pos - yLabelHeight / 2, bounds.top(), bounds.bottom() - yLabelHeight);
        painter.drawLine(QLineF(plot.left() - kTick, label.Pos, plot.left(), label.Pos));
        painter.drawText(QRectF(yLabelRight - w, top, w, yLabelHeight), Qt::AlignRight | Qt::AlignVCenter | kTextFlags,
                         label.Text);
    }

    // X labels below their ticks, low enough to clear the lowest y label.
    // A label that would run into its neighbour is left out; the ends stay.
    const QFontMetricsF xMetrics(labelFont, device);
    const double xLabelTop = plot.bottom() + XLabelOffset(yLabelHeight);
    std::vector<TLabel> xLabels;
    const auto xValues = XLabelValues(layout.X, plot.width());
    // Each label gets its share of the axis, or the whole width if alone.
    const double xLabelRoom = xValues.size() > 1
                                  ? std::max(40.0, plot.width() / double(xValues.size() - 1) - kLabelSpacing)
                                  : bounds.width() - 2;
    for (const auto& [value, text] : xValues) {
        TLabel label;
        label.Pos = layout.MapX(value);
        label.Text = Fit(xMetrics, legendText(false, text), std::min(xLabelRoom, bounds.width() - 2));
        const double w = xMetrics.horizontalAdvance(label.Text);
        const double left = PlaceCentred(label.Pos, w, bounds.left() + 1, bounds.right() - 1);
        label.Rect = QRectF(left, xLabelTop, w, xMetrics.height());
        xLabels.push_back(std::move(label));
    }
    std::vector<const TLabel*> shownX;
    if (!xLabels.empty()) {
        const TLabel& last = xLabels.back();
        shownX.push_back(&xLabels.front());
        for (std::size_t i = 1; i + 1 < xLabels.size(); ++i) {
            const QRectF& r = xLabels[i].Rect;
            if (r.left() >= shownX.back()->Rect.right() + kLabelSpacing
                && r.right() + kLabelSpacing <= last.Rect.left())
                shownX.push_back(&xLabels[i]);
        }
        if (xLabels.size() > 1 && last.Rect.left() >= shownX.back()->Rect.right() + kLabelSpacing)
            shownX.push_back(&last);
    }
    painter.setFont(labelFont);
    for (const TLabel* label : shownX) {
        painter.drawLine(QLineF(label->Pos, plot.bottom(), label->Pos, plot.bottom() + kTick));
        painter.drawText(label->Rect, Qt::AlignCenter | kTextFlags, label->Text);
    }
    const double xLabelBottom = xLabelTop + xMetrics.height();

    // Titles beside the plot, centred on it where they fit.
    if (!m_topTitle.isEmpty()) {
        painter.setFont(topFont);
        const QFontMetricsF metrics(topFont, device);
        const QString text = Fit(metrics, m_topTitle, bounds.width() - 2 * kPad);
        const double w = metrics.horizontalAdvance(text);
        const double h = metrics.height();
        const double left = PlaceCentred(plot.center().x(), w, bounds.left() + kPad, bounds.right() - kPad);
        const double bandBottom = plot.top() - yLabelHeight / 2;
        const double top = std::max(bounds.top(), PlaceCentred((bounds.top() + bandBottom) / 2, h, bounds.top(), bandBottom));
        painter.drawText(QRectF(left, top, w, h), Qt::AlignCenter | kTextFlags, text);
    }
    painter.setFont(titleFont);
    if (!m_bottomTitle.isEmpty()) {
        const QString text = Fit(titleMetrics, m_bottomTitle, bounds.width() - 2 * kPad);
        const double w = titleMetrics.horizontalAdvance(text);
        const double left = PlaceCentred(plot.center().x(), w, bounds.left() + kPad, bounds.right() - kPad);
        const double bandTop = xLabelBottom + kGap;
        const double top = std::min(PlaceCentred((bandTop + bounds.bottom()) / 2, titleHeight, bandTop, bounds.bottom()),
                                    bounds.bottom() - titleHeight);
        painter.drawText(QRectF(left, top, w, titleHeight), Qt::AlignCenter | kTextFlags, text);
    }
    if (!m_leftTitle.isEmpty()) {
        // Kept beside the plot, clear of the top title and the x labels.
        const QString text = Fit(titleMetrics, m_leftTitle, plot.height());
        const double length = titleMetrics.horizontalAdvance(text);
        // Midway between the widget's edge and the y labels.
        const double bandRight = yLabelRight - yLabelsWidth - kGap;
        const double x = PlaceCentred((bounds.left() + bandRight) / 2, titleHeight, bounds.left() + kPad,
                                      bandRight)
                         + titleHeight / 2;
        const double y = plot.center().y();
        painter.save();
        painter.translate(x, y);
        painter.rotate(-90);
        painter.drawText(QRectF(-length / 2, -titleHeight / 2, length, titleHeight), Qt::AlignCenter | kTextFlags,
                         text);
        painter.restore();
    }

    // The series: black lines in point order under the coloured markers.
    std::vector<std::optional<QPointF>> mapped;
    mapped.reserve(m_points.size());
    for (const TPoint& point : m_points)
        mapped.push_back(MapPoint(layout, point.X, point.Y));
    painter.setRenderHint(QPainter::Antialiasing, true);
    std::vector<QLineF> lines;
    for (std::size_t i = 1; i < mapped.size(); ++i) {
        if (!mapped[i - 1] || !mapped[i])
            continue;
        if (const auto line = ClipToRect(*mapped[i - 1], *mapped[i], plot))
            lines.push_back(*line);
    }
    painter.setPen(blackPen);
    if (!lines.empty())
        painter.drawLines(lines.data(), int(lines.size()));
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (!mapped[i] || !layout.Shows(*mapped[i]))
            continue;
        const QColor& color = m_points[i].Color;
        painter.setBrush(color.isValid() ? color : QColor(Qt::black));
        painter.drawEllipse(*mapped[i], kMarkerRadius, kMarkerRadius);
    }

    // The pop-up label of a double-clicked point, on top of everything.
    if (m_popupPoint >= 0 && m_popupPoint < int(mapped.size()) && !m_popupText.isEmpty() && mapped[m_popupPoint]
        && layout.Shows(*mapped[m_popupPoint])) {
        const TPopup popup = PlacePopup(bounds, *mapped[m_popupPoint], xMetrics, m_popupText);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(blackPen);
        painter.setBrush(PopupColor());
        painter.drawRect(popup.Box);
        painter.setFont(labelFont);
        painter.drawText(popup.Text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | kTextFlags, m_popupText);
    }
    painter.restore();
}

int TChartFX::PointAt(const QPoint& position) const
{
    const TLayout layout = MakeLayout(QRectF(rect()), m_xMin, m_xMax, m_yMin, m_yMax);
    if (!layout.IsUsable())
        return -1;
    int nearest = -1;
    double best = kHitRadius * kHitRadius;
    for (int i = 0; i < PointCount(); ++i) {
        const auto p = MapPoint(layout, m_points[i].X, m_points[i].Y);
        if (!p || !layout.Shows(*p))
            continue;
        const double dx = p->x() - position.x();
        const double dy = p->y() - position.y();
        const double d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

void TChartFX::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    render(painter, QRectF(rect()));
}

void TChartFX::mousePressEvent(QMouseEvent* event)
{
    if (m_popupPoint != -1 && PointAt(event->position().toPoint()) != m_popupPoint)
        hidePopup();
    QWidget::mousePressEvent(event);
}

void TChartFX::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    const int point = PointAt(position);
    m_exchangeText.clear();
    int nRes = 0;
    if (OnLButtonDblClk)
        OnLButtonDblClk(position.x(), position.y(), point == -1 ? -1 : 0, point, nRes);
    // The handler may have changed the data; only a point that is still
    // there gets the text.
    if (point != -1 && point < PointCount() && !m_exchangeText.isEmpty()) {
        m_popupPoint = point;
        m_popupText = m_exchangeText;
        update();
    } else {
        hidePopup();
    }
    event->accept();
}

void TChartFX::Print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The painter's origin is the top left of the page rect.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF area = QRectF(0, 0, 1, 1).intersected(m_printArea);
    const QRectF target(page.width() * area.x(), page.height() * area.y(), page.width() * area.width(),
                        page.height() * area.height());
    if (target.width() > 0 && target.height() > 0) {
        // Laid out at the on-screen width and scaled up, so the printed
        // chart has the screen's proportions of text to plot.
        const double logicalWidth = std::max(width(), 300);
        const double scale = target.width() / logicalWidth;
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        render(painter, QRectF(0, 0, logicalWidth, target.height() / scale));
    }
    painter.end();
}

QImage TChartFX::ToImage() const
{
    QImage image(size(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render(painter, QRectF(rect()));
    painter.end();
    return image;
}

QByteArray TChartFX::ToSvg() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle(m_topTitle);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    render(painter, QRectF(rect()));
    painter.end();
    return buffer.data();
}

} // namespace sharetide
