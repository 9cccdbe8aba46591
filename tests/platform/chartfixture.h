#pragma once

// The chart of the Graph page with known points at a known size, shared by
// the chart's window tests.
#include "platform/chart.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>
#include <vector>

namespace chartfixture {

using sharetide::TChartFX;

// The Graph page's chart at a fixed size; the plot sits inside the design
// margins of 58 px left, 50 right, 40 top and 45 bottom.
inline constexpr int kWidth = 400;
inline constexpr int kHeight = 300;
inline const QRectF kPlot(58, 40, kWidth - 58 - 50, kHeight - 40 - 45);

inline constexpr float kDay1995 = 728294; // 1 Jan 1995
inline constexpr float kXMin = kDay1995;
inline constexpr float kXMax = 729000;
inline constexpr float kYMin = 9;
inline constexpr float kYMax = 13;

inline const QColor kBuy(0, 0, 255);
inline const QColor kSell(255, 0, 0);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlack(0, 0, 0);
inline const QColor kSilver(192, 192, 192);
inline const QColor kWhite(255, 255, 255);

// A pixel's colour as a test failure shows it: "#rrggbb".
inline QString ColorName(QRgb rgb)
{
    return QColor(rgb).name();
}

struct TPointSpec {
    float X, Y;
    QColor Color;
};

// Corners of the plot, two points inside, and two close neighbours for
// the nearest-point rule.
inline const std::vector<TPointSpec> kPoints = {
    {kXMin, kYMin, kBuy},     // 0: lower-left corner
    {728500, 12, kSell},      // 1
    {728700, 10, kGreen},     // 2
    {kXMax, kYMax, kBlack},   // 3: upper-right corner
    {728800, 11, kBuy},       // 4
    {728815, 11, kSell},      // 5: about 6 px right of 4
};

inline QPointF Position(float x, float y)
{
    return {kPlot.left() + (x - kXMin) / (kXMax - kXMin) * kPlot.width(),
            kPlot.bottom() - (y - kYMin) / (kYMax - kYMin) * kPlot.height()};
}

inline QPointF PositionOf(int point)
{
    return Position(kPoints[point].X, kPoints[point].Y);
}

inline QPoint Pixel(QPointF p)
{
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

// Changes what the chart shows, as a caller would: a whole new content.
template <class TChange>
inline void Edit(TChartFX& chart, TChange change)
{
    sharetide::TChartContent content = chart.Content();
    change(content);
    chart.SetContent(std::move(content));
}

inline void SetPoints(TChartFX& chart, const std::vector<TPointSpec>& points)
{
    Edit(chart, [&](sharetide::TChartContent& content) {
        content.Points.clear();
        for (const TPointSpec& p : points)
            content.Points.push_back({p.X, p.Y, p.Color});
    });
}

inline void SetBounds(TChartFX& chart, float xMin, float xMax, float yMin, float yMax, float yStep)
{
    Edit(chart, [&](sharetide::TChartContent& content) {
        content.XMin = xMin;
        content.XMax = xMax;
        content.YMin = yMin;
        content.YMax = yMax;
        content.YStep = yStep;
    });
}

inline void SetTitles(TChartFX& chart, const QString& top, const QString& left, const QString& bottom)
{
    Edit(chart, [&](sharetide::TChartContent& content) {
        content.TopTitle = top;
        content.LeftTitle = left;
        content.BottomTitle = bottom;
    });
}

// The chart as the program sets it up, with the known points.
inline void SetUpKnownChart(TChartFX& chart)
{
    chart.resize(kWidth, kHeight);
    SetBounds(chart, kXMin, kXMax, kYMin, kYMax, 0.5f);
    Edit(chart, [](sharetide::TChartContent& content) { content.Decimals = 2; });
    SetPoints(chart, kPoints);
}

inline bool IsDark(QRgb rgb)
{
    return qGray(rgb) < 128;
}

} // namespace chartfixture
