#include "chartpaint.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sharetide {

namespace {

QColor BackgroundColor() { return QColor(192, 192, 192); }
QColor PopupColor() { return QColor(255, 255, 225); }

constexpr int kTextFlags = Qt::TextDontClip;

QPen BlackPen()
{
    QPen pen(Qt::black);
    pen.setWidthF(1);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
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

// The silver ground, the white plot and the axes along its left and bottom
// edges, with a tick for every label.
void PaintAxes(QPainter& painter, const TChartLayout& layout)
{
    const QRectF& plot = layout.Frame.Plot;
    painter.fillRect(plot, Qt::white);
    painter.setPen(BlackPen());
    painter.drawLine(QLineF(plot.left() - 0.5, plot.top(), plot.left() - 0.5, plot.bottom() + 1));
    painter.drawLine(QLineF(plot.left() - 1, plot.bottom() + 0.5, plot.right(), plot.bottom() + 0.5));
    for (const TAxisLabel& label : layout.YLabels)
        painter.drawLine(QLineF(plot.left() - 3, label.Pos, plot.left(), label.Pos));
    for (const TAxisLabel& label : layout.XLabels)
        if (label.Shown)
            painter.drawLine(QLineF(label.Pos, plot.bottom(), label.Pos, plot.bottom() + 3));
}

void PaintTexts(QPainter& painter, const TChartLayout& layout, const TFontChartMetrics& fonts)
{
    painter.setPen(BlackPen());
    painter.setFont(fonts.Font(layout.YLabelPx, false));
    for (const TAxisLabel& label : layout.YLabels)
        painter.drawText(label.Rect, Qt::AlignRight | Qt::AlignVCenter | kTextFlags, label.Text);
    painter.setFont(fonts.Font(layout.LabelPx, false));
    for (const TAxisLabel& label : layout.XLabels)
        if (label.Shown)
            painter.drawText(label.Rect, Qt::AlignCenter | kTextFlags, label.Text);
    if (!layout.Bottom.Text.isEmpty())
        painter.drawText(layout.Bottom.Rect, Qt::AlignCenter | kTextFlags, layout.Bottom.Text);
    if (!layout.Left.Text.isEmpty()) {
        // Turned to run upwards along the plot.
        const QRectF& r = layout.Left.Rect;
        painter.save();
        painter.translate(r.center());
        painter.rotate(-90);
        painter.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()), Qt::AlignCenter | kTextFlags,
                         layout.Left.Text);
        painter.restore();
    }
    if (!layout.Top.Text.isEmpty()) {
        painter.setFont(fonts.Font(layout.LabelPx, true));
        painter.drawText(layout.Top.Rect, Qt::AlignCenter | kTextFlags, layout.Top.Text);
    }
}

// Markers drawn once per colour and stamped: thousands of antialiased
// ellipses are the slowest part of a large graph. Only for a device of
// pixels seen without turning or scaling; a vector picture or a printer
// gets true ellipses.
class TMarkerStamps {
public:
    static bool Suit(const QPainter& painter)
    {
        return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
               && painter.transform().type() <= QTransform::TxTranslate;
    }

    explicit TMarkerStamps(qreal ratio) : m_ratio(ratio) {}

    void Stamp(QPainter& painter, const QPointF& at, const QColor& color)
    {
        const QImage& stamp = For(color);
        // On whole device pixels, so that the stamp is copied rather than
        // resampled.
        const QPointF corner = at - QPointF(kHalf, kHalf);
        painter.drawImage(QPointF(std::round(corner.x() * m_ratio) / m_ratio, std::round(corner.y() * m_ratio) / m_ratio),
                          stamp);
    }

private:
    static constexpr double kHalf = kChartMarkerRadius + 1;

    const QImage& For(const QColor& color)
    {
        for (const auto& [rgb, stamp] : m_stamps)
            if (rgb == color.rgba())
                return stamp;
        const int side = int(std::ceil(2 * kHalf * m_ratio));
        QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
        stamp.setDevicePixelRatio(m_ratio);
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(kHalf, kHalf), kChartMarkerRadius, kChartMarkerRadius);
        painter.end();
        m_stamps.emplace_back(color.rgba(), std::move(stamp));
        return m_stamps.back().second;
    }

    qreal m_ratio;
    std::vector<std::pair<QRgb, QImage>> m_stamps;
};

// A small triangle at `at` on the plot's edge, its tip toward `truePlace`.
QPolygonF BeyondMark(const QPointF& at, const QPointF& truePlace)
{
    constexpr double r = kChartMarkerRadius + 1;
    QPointF way = truePlace - at;
    const double length = std::hypot(way.x(), way.y());
    way = length > 0 ? way / length : QPointF(0, -1);
    const QPointF across(-way.y(), way.x());
    return QPolygonF({at + way * r, at - way * (r * 0.6) + across * r, at - way * (r * 0.6) - across * r});
}

// Black lines in point order under the coloured markers.
void PaintSeries(QPainter& painter, const TChartContent& content, const TChartFrame& frame)
{
    std::vector<std::optional<QPointF>> mapped;
    mapped.reserve(content.Points.size());
    for (const TChartPoint& point : content.Points)
        mapped.push_back(frame.Map(point));
    std::vector<QLineF> lines;
    lines.reserve(mapped.size());
    for (std::size_t i = 1; i < mapped.size(); ++i) {
        if (!mapped[i - 1] || !mapped[i])
            continue;
        if (const auto line = ClipToRect(*mapped[i - 1], *mapped[i], frame.Plot))
            lines.push_back(*line);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(BlackPen());
    if (!lines.empty())
        painter.drawLines(lines.data(), int(lines.size()));
    painter.setPen(Qt::NoPen);
    std::optional<TMarkerStamps> stamps;
    if (TMarkerStamps::Suit(painter))
        stamps.emplace(painter.device()->devicePixelRatioF());
    QColor brush;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        bool beyond = false;
        const auto at = frame.Place(content.Points[i], &beyond);
        if (!at)
            continue;
        const QColor& color = content.Points[i].Color.isValid() ? content.Points[i].Color : QColor(Qt::black);
        if (beyond) {
            // A point past the axis's bound sits on the plot's edge as a
            // triangle pointing the way it lies.
            painter.setBrush(color);
            brush = color;
            painter.drawPolygon(BeyondMark(*at, *mapped[i]));
            continue;
        }
        if (stamps) {
            stamps->Stamp(painter, *mapped[i], color);
            continue;
        }
        if (color != brush) {
            brush = color;
            painter.setBrush(brush);
        }
        painter.drawEllipse(*mapped[i], kChartMarkerRadius, kChartMarkerRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void PaintPopup(QPainter& painter, const TChartPopup& popup, const QFont& font)
{
    painter.setPen(BlackPen());
    painter.setBrush(PopupColor());
    painter.drawRect(popup.Box);
    painter.setFont(font);
    painter.drawText(popup.TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | kTextFlags, popup.Text);
}

} // namespace

TFontChartMetrics::TFontChartMetrics(const QFont& font, const QPaintDevice* device)
    : m_font(font)
    , m_device(device)
{
    m_font.setFamily(QFontInfo(font).family());
}

QFont TFontChartMetrics::Font(int px, bool bold) const
{
    QFont font = m_font;
    font.setPixelSize(px);
    if (bold)
        font.setBold(true);
    return font;
}

int TFontChartMetrics::PixelSize() const
{
    return QFontInfo(m_font).pixelSize();
}

double TFontChartMetrics::Height(int px) const
{
    return QFontMetricsF(Font(px, false), m_device).height();
}

double TFontChartMetrics::Width(const QString& text, int px, bool bold) const
{
    return QFontMetricsF(Font(px, bold), m_device).horizontalAdvance(text);
}

QString TFontChartMetrics::Elided(const QString& text, int px, bool bold, double width) const
{
    return QFontMetricsF(Font(px, bold), m_device).elidedText(text, Qt::ElideRight, width);
}

QSizeF TFontChartMetrics::WrappedSize(const QString& text, int px, double width) const
{
    return QFontMetricsF(Font(px, false), m_device)
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text)
        .size();
}

void PaintChart(QPainter& painter, const TChartContent& content, const TChartLayout& layout,
                const TFontChartMetrics& fonts)
{
    const QRectF& bounds = layout.Bounds;
    if (!painter.isActive() || !(bounds.width() > 0) || !(bounds.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(bounds, BackgroundColor());
    if (layout.Frame.IsUsable()) {
        PaintAxes(painter, layout);
        PaintTexts(painter, layout, fonts);
        PaintSeries(painter, content, layout.Frame);
        if (layout.Popup)
            PaintPopup(painter, *layout.Popup, fonts.Font(layout.LabelPx, false));
    }
    painter.restore();
}

void DrawChart(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font,
               const TChartLegend& legend)
{
    const TFontChartMetrics fonts(font, painter.device());
    PaintChart(painter, content, LayoutChart(content, bounds, fonts, legend), fonts);
}

QImage ChartImage(const TChartContent& content, QSize size, qreal devicePixelRatio, const QFont& font,
                  const TChartLegend& legend)
{
    if (size.isEmpty())
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(size * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // The ground colour, also under the last row a fractional ratio leaves.
    image.fill(BackgroundColor());
    QPainter painter(&image);
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, font, legend);
    painter.end();
    return image;
}

QByteArray ChartPng(const TChartContent& content, QSize size, const QFont& font, const TChartLegend& legend)
{
    return PngBytes(ChartImage(content, size, 1, font, legend));
}

QByteArray PngBytes(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartSvg(const TChartContent& content, QSize size, const QFont& font, const TChartLegend& legend)
{
    if (size.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(content.TopTitle);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, font, legend);
    painter.end();
    // The generator gives the size in millimetres at its resolution, which
    // viewers read at resolutions of their own; in pixels it is the size
    // the chart was laid out at, wherever it is opened.
    static const QRegularExpression physical(QStringLiteral("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    const QString header = QString::fromUtf8(bytes.left(300));
    const QRegularExpressionMatch match = physical.match(header);
    if (match.hasMatch())
        bytes.replace(match.capturedStart(), match.capturedLength(),
                      QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()).toUtf8());
    return bytes;
}

QRectF PlaceOnPage(const QRectF& page, const QRectF& place)
{
    const QRectF fractions = QRectF(0, 0, 1, 1).intersected(place);
    if (fractions.isEmpty())
        return {};
    return QRectF(page.x() + page.width() * fractions.x(), page.y() + page.height() * fractions.y(),
                  page.width() * fractions.width(), page.height() * fractions.height());
}

void DrawChartOnPage(QPainter& painter, const QRectF& page, const QRectF& place, double logicalWidth,
                     const TChartContent& content, const QFont& font, const TChartLegend& legend)
{
    const QRectF target = PlaceOnPage(page, place);
    if (target.isEmpty() || !(logicalWidth > 0))
        return;
    const double scale = target.width() / logicalWidth;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    DrawChart(painter, QRectF(0, 0, logicalWidth, target.height() / scale), content, font, legend);
    painter.restore();
}

} // namespace sharetide
