#pragma once

// The chart of the Graph page with known points at a known size, shared by
// the chart's window tests.
#include "platform/chart.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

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

inline void SetPoints(TChartFX& chart, const std::vector<TPointSpec>& points)
{
    chart.OpenData(1, int(points.size()));
    chart.ThisSerie(0);
    for (int i = 0; i < int(points.size()); ++i) {
        chart.SetValue(i, points[i].Y);
        chart.SetXValue(i, points[i].X);
        chart.SetColor(i, points[i].Color);
    }
    chart.CloseData();
}

inline void SetBounds(TChartFX& chart, float xMin, float xMax, float yMin, float yMax, float yStep)
{
    chart.Adm(TChartFX::admXMin, xMin);
    chart.Adm(TChartFX::admXMax, xMax);
    chart.Adm(TChartFX::admYMin, yMin);
    chart.Adm(TChartFX::admYMax, yMax);
    chart.Adm(TChartFX::admYStep, yStep);
}

// The chart as the program sets it up, with the known points.
inline void SetUpKnownChart(TChartFX& chart)
{
    chart.resize(kWidth, kHeight);
    chart.SetStartupProperty(149, 16);
    chart.SetStartupProperty(146, 128);
    SetBounds(chart, kXMin, kXMax, kYMin, kYMax, 0.5f);
    chart.SetDecimals(2);
    SetPoints(chart, kPoints);
}

inline bool IsDark(QRgb rgb)
{
    return qGray(rgb) < 128;
}

} // namespace chartfixture
