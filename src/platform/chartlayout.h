#pragma once

#include "chartcontent.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sharetide {

// Radius of a point's marker, in the same units as the bounds.
inline constexpr double kChartMarkerRadius = 4;

enum class TChartAxis { X, Y };

// The text an axis label shows, given the text the chart made for it: the
// bar charts laid out on the chart's frame write their own. Without one
// the chart shows its own texts.
using TChartLegend = std::function<QString(TChartAxis axis, const QString& text)>;

// The sizes of text in the chart's font at a pixel size: a real font on a
// device, or fixed figures in a test.
class IChartMetrics {
public:
    virtual ~IChartMetrics() = default;
    virtual int PixelSize() const = 0; // of the font as it is given
    virtual double Height(int px) const = 0;
    virtual double Width(const QString& text, int px, bool bold) const = 0;
    // The text cut short with an ellipsis to at most `width`.
    virtual QString Elided(const QString& text, int px, bool bold, double width) const = 0;
    // The room of the text wrapped at word breaks to at most `width`.
    virtual QSizeF WrappedSize(const QString& text, int px, double width) const = 0;
};

// One axis as drawn. The bounds are kept apart from the drawn range because
// equal bounds still need some range to place points on.
struct TAxisRange {
    double Min = 0, Max = 1; // as set, made finite and ordered
    double Lo = 0, Hi = 1;   // what the plot spans; Hi > Lo always
};

// Where points go: the plot rectangle and what its edges stand for. It needs
// no fonts, so that finding the point under the mouse stays cheap.
struct TChartFrame {
    QRectF Plot;
    TAxisRange X, Y;

    bool IsUsable() const { return Plot.width() >= 1 && Plot.height() >= 1; }
    double MapX(double x) const { return Plot.left() + (x - X.Lo) / (X.Hi - X.Lo) * Plot.width(); }
    double MapY(double y) const { return Plot.bottom() - (y - Y.Lo) / (Y.Hi - Y.Lo) * Plot.height(); }
    // None for a point with an infinite or undefined coordinate.
    std::optional<QPointF> Map(const TChartPoint& point) const;
    // Where a point is drawn: where it maps, or, for a point beyond the
    // axes' bounds, on the plot's edge nearest to it.
    std::optional<QPointF> Place(const TChartPoint& point) const;
    // The point of the plot, its edges included, nearest to `p`.
    QPointF Nearest(const QPointF& p) const;
    // Whether a mapped point lies on the plot, its edges included.
    bool Shows(const QPointF& p) const;
};

TChartFrame ChartFrame(const TChartContent& content, const QRectF& bounds);

// The point whose marker is nearest to `position` within a few pixels, or -1.
int PointNear(const TChartContent& content, const TChartFrame& frame, const QPointF& position);

struct TAxisLabel {
    double Value = 0;
    QString Text;
    double Pos = 0; // where its tick meets the axis: y for a y label, x for an x label
    QRectF Rect{};  // the text's place
    bool Shown = true;
};

struct TChartText {
    QString Text; // empty: not drawn
    QRectF Rect;  // for the left title the upright box its turned text fills
};

struct TChartPopup {
    QString Text;
    QRectF Box, TextRect;
};

// Where everything of a chart stands, in the units of the bounds.
struct TChartLayout {
    QRectF Bounds;
    TChartFrame Frame;
    int LabelPx = 0;  // x labels, titles and the pop-up
    int YLabelPx = 0; // smaller where wide y labels need it
    std::vector<TAxisLabel> YLabels;
    // Every x label worked out; those that would run into a neighbour are
    // not Shown. Labels of the content's ticks show every so many, evenly.
    std::vector<TAxisLabel> XLabels;
    TChartText Top, Bottom, Left;
    std::optional<TChartPopup> Popup;

    // A chart with no points has no axis values and no titles.
    bool HasFigures() const { return !YLabels.empty(); }
};

// Lays the chart out in `bounds`. The legend is asked once for every axis
// label, before anything is measured.
TChartLayout LayoutChart(const TChartContent& content, const QRectF& bounds, const IChartMetrics& metrics,
                         const TChartLegend& legend = {});

} // namespace sharetide
