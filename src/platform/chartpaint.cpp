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

// std::floor is a library call on the baseline instruction set, and this is
// done for every point of a graph. Far off the device is all one place.
int Floor(double v)
{
    constexpr double kFar = 1e9;
    if (!(v > -kFar))
        return -int(kFar);
    if (!(v < kFar))
        return int(kFar);
    const int i = int(v);
    return i - (v < i);
}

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

// Markers drawn once per colour and size and stamped: thousands of
// antialiased ellipses are the slowest part of a large graph. The stamps
// are kept from paint to paint. Only for a device of pixels seen without
// turning or scaling; a vector picture or a printer gets true ellipses.
class TMarkerStamps {
public:
    static bool Suit(const QPainter& painter)
    {
        return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
               && painter.transform().type() <= QTransform::TxTranslate;
    }

    explicit TMarkerStamps(qreal ratio) : m_ratio(ratio) {}

    // Where the stamp for a marker at `at` goes, in whole device pixels, so
    // that it is copied rather than resampled.
    QPoint Corner(const QPointF& at) const
    {
        const QPointF corner = (at - QPointF(kHalf, kHalf)) * m_ratio;
        return QPoint(Floor(corner.x() + 0.5), Floor(corner.y() + 0.5));
    }

    void Stamp(QPainter& painter, const QPoint& corner, QRgb color) const
    {
        painter.drawImage(QPointF(corner) / m_ratio, For(color));
    }

private:
    static constexpr double kHalf = kChartMarkerRadius + 1;

    struct TStamp {
        QRgb Color;
        qreal Ratio;
        QImage Image;
    };

    const QImage& For(QRgb color) const
    {
        // A graph has a handful of colours; the bound only keeps a caller
        // with endless new ones from growing the cache.
        static std::vector<TStamp> stamps;
        for (const TStamp& stamp : stamps)
            if (stamp.Color == color && stamp.Ratio == m_ratio)
                return stamp.Image;
        if (stamps.size() >= 64)
            stamps.clear();
        const int side = int(std::ceil(2 * kHalf * m_ratio));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(m_ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(color));
        painter.drawEllipse(QPointF(kHalf, kHalf), kChartMarkerRadius, kChartMarkerRadius);
        painter.end();
        stamps.push_back({color, m_ratio, std::move(image)});
        return stamps.back().Image;
    }

    qreal m_ratio;
};

// Stamps markers, each run of consecutive markers on the same spot drawn
// with one stamp per colour: a large fund has many points to a pixel, and
// the same stamp drawn again on itself cannot be seen. The colour drawn
// last in a run is drawn last, so the one on top stays on top.
class TMarkerRuns {
public:
    TMarkerRuns(QPainter& painter, const TMarkerStamps& stamps) : m_painter(painter), m_stamps(stamps) {}
    ~TMarkerRuns() { Flush(); }

    void Add(const QPointF& at, QRgb color)
    {
        const QPoint corner = m_stamps.Corner(at);
        if (!m_run.empty() && corner != m_corner)
            Flush();
        m_corner = corner;
        m_run.push_back(color);
    }

    // Draws the run; before anything else is drawn over it.
    void Flush()
    {
        for (std::size_t i = 0; i < m_run.size(); ++i)
            if (std::find(m_run.begin() + std::ptrdiff_t(i) + 1, m_run.end(), m_run[i]) == m_run.end())
                m_stamps.Stamp(m_painter, m_corner, m_run[i]);
        m_run.clear();
    }

private:
    QPainter& m_painter;
    const TMarkerStamps& m_stamps;
    QPoint m_corner;
    std::vector<QRgb> m_run;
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

// The device pixel a point falls in, where the painter draws on pixels
// without turning: consecutive points in one pixel need no line between
// them.
class TDevicePixels {
public:
    explicit TDevicePixels(const QPainter& painter)
        : m_toDevice(painter.deviceTransform())
        , m_on(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
               && m_toDevice.type() <= QTransform::TxScale)
    {
    }

    bool SamePixel(const QPointF& a, const QPointF& b) const
    {
        return m_on && Pixel(a) == Pixel(b);
    }

private:
    QPoint Pixel(const QPointF& p) const
    {
        return {Floor(m_toDevice.m11() * p.x() + m_toDevice.dx()), Floor(m_toDevice.m22() * p.y() + m_toDevice.dy())};
    }

    QTransform m_toDevice;
    bool m_on;
};

// Black lines in point order under the coloured markers.
void PaintSeries(QPainter& painter, const TChartContent& content, const TChartFrame& frame)
{
    std::vector<std::optional<QPointF>> mapped;
    mapped.reserve(content.Points.size());
    for (const TChartPoint& point : content.Points)
        mapped.push_back(frame.Map(point));
    const TDevicePixels pixels(painter);
    std::vector<QLineF> lines;
    lines.reserve(mapped.size());
    // A line leaving a pixel starts where the line into it ended, so that
    // the points skipped inside the pixel leave no gap.
    QPointF from;
    bool drawing = false;
    for (std::size_t i = 1; i < mapped.size(); ++i) {
        if (!mapped[i - 1] || !mapped[i]) {
            drawing = false;
            continue;
        }
        if (!drawing)
            from = *mapped[i - 1];
        drawing = true;
        if (pixels.SamePixel(from, *mapped[i]))
            continue;
        if (const auto line = ClipToRect(from, *mapped[i], frame.Plot))
            lines.push_back(*line);
        from = *mapped[i];
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(BlackPen());
    if (!lines.empty())
        painter.drawLines(lines.data(), int(lines.size()));
    painter.setPen(Qt::NoPen);
    std::optional<TMarkerStamps> stamps;
    std::optional<TMarkerRuns> runs;
    if (TMarkerStamps::Suit(painter)) {
        stamps.emplace(painter.device()->devicePixelRatioF());
        runs.emplace(painter, *stamps);
    }
    QColor brush;
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (!mapped[i])
            continue;
        const QColor& color = content.Points[i].Color.isValid() ? content.Points[i].Color : QColor(Qt::black);
        if (!frame.Shows(*mapped[i])) {
            // A point past the axis's bound sits on the plot's edge as a
            // triangle pointing the way it lies.
            if (runs)
                runs->Flush();
            painter.setBrush(color);
            brush = color;
            painter.drawPolygon(BeyondMark(frame.Nearest(*mapped[i]), *mapped[i]));
            continue;
        }
        if (runs) {
            runs->Add(*mapped[i], color.rgba());
            continue;
        }
        if (color != brush) {
            brush = color;
            painter.setBrush(brush);
        }
        painter.drawEllipse(*mapped[i], kChartMarkerRadius, kChartMarkerRadius);
    }
    runs.reset();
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

TFontChartMetrics::TSized& TFontChartMetrics::Sized(int px, bool bold) const
{
    for (TSized& sized : m_sized)
        if (sized.Px == px && sized.Bold == bold)
            return sized;
    return m_sized.emplace_back(TSized{px, bold, QFontMetricsF(Font(px, bold), m_device), {}});
}

int TFontChartMetrics::PixelSize() const
{
    return QFontInfo(m_font).pixelSize();
}

double TFontChartMetrics::Height(int px) const
{
    return Sized(px, false).Metrics.height();
}

double TFontChartMetrics::Width(const QString& text, int px, bool bold) const
{
    TSized& sized = Sized(px, bold);
    const auto known = sized.Widths.constFind(text);
    if (known != sized.Widths.constEnd())
        return *known;
    const double width = sized.Metrics.horizontalAdvance(text);
    sized.Widths.insert(text, width);
    return width;
}

QString TFontChartMetrics::Elided(const QString& text, int px, bool bold, double width) const
{
    return Sized(px, bold).Metrics.elidedText(text, Qt::ElideRight, width);
}

QSizeF TFontChartMetrics::WrappedSize(const QString& text, int px, double width) const
{
    return Sized(px, false)
        .Metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text)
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

void DrawChart(QPainter& painter, const QRectF& bounds, const TChartContent& content, const QFont& font)
{
    const TFontChartMetrics fonts(font, painter.device());
    PaintChart(painter, content, LayoutChart(content, bounds, fonts), fonts);
}

namespace {

// An image of `size` logical pixels in the ground colour, also under the
// last row a fractional ratio leaves; null when the size is empty.
QImage GroundImage(QSize size, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(size * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(BackgroundColor());
    return image;
}

} // namespace

QImage ChartImage(const TChartContent& content, QSize size, qreal devicePixelRatio, const QFont& font)
{
    QImage image = GroundImage(size, devicePixelRatio);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, font);
    painter.end();
    return image;
}

QImage ChartImage(const TChartContent& content, const TChartLayout& layout, const TFontChartMetrics& fonts,
                  QSize size, qreal devicePixelRatio)
{
    QImage image = GroundImage(size, devicePixelRatio);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PaintChart(painter, content, layout, fonts);
    painter.end();
    return image;
}

QByteArray ChartPng(const TChartContent& content, QSize size, const QFont& font)
{
    return PngBytes(ChartImage(content, size, 1, font));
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

QByteArray ChartSvg(const TChartContent& content, QSize size, const QFont& font)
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
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), content, font);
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
                     const TChartContent& content, const QFont& font)
{
    const QRectF target = PlaceOnPage(page, place);
    if (target.isEmpty() || !(logicalWidth > 0))
        return;
    const double scale = target.width() / logicalWidth;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    DrawChart(painter, QRectF(0, 0, logicalWidth, target.height() / scale), content, font);
    painter.restore();
}

} // namespace sharetide
