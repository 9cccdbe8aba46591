#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace sharetide {

struct TGraphData;

struct TChartPoint {
    float X = 0;
    float Y = 0;
    QColor Color{}; // an invalid colour draws black

    bool operator==(const TChartPoint&) const = default;
};

// An x-axis label at a value of the axis.
struct TChartTick {
    double Value = 0;
    QString Text;
    bool Major = false; // labels shown every so many line up on these

    bool operator==(const TChartTick&) const = default;
};

// Everything a chart shows, as a plain value: the window, the printer and a
// tool that writes pictures without a window all draw from it alike.
struct TChartContent {
    // One series, joined in this order.
    std::vector<TChartPoint> Points;
    // The axes span exactly these bounds; y labels fall every step.
    float XMin = 0, XMax = 1;
    float YMin = 0, YMax = 1, YStep = 0.5f;
    int Decimals = 2; // of the y labels
    QString LeftTitle, TopTitle, BottomTitle;
    // Where x labels may stand, in order; the chart shows as many as fit
    // without crowding. None: evenly spaced numbers.
    std::vector<TChartTick> XTicks;
    // A text shown beside one point, or none when the point is -1.
    int PopupPoint = -1;
    QString PopupText;

    bool IsEmpty() const { return Points.empty(); }
    bool operator==(const TChartContent&) const = default;
};

// A step of 1, 2 or 5 times a power of ten that cuts the span into at most
// about eight parts, and never less than `least`: where the labels of a
// chart made here fall.
float NiceChartStep(double span, double least = 0);

// The decimals the labels on steps of `step` need to tell them apart: none
// for whole steps, one for tenths, two for hundredths, so that a small range
// does not read 0, 0, 0, 0, 0, 1.
int StepDecimals(double step);

// What the chart shows for a graph of the fund: the Graph page, the printer,
// the clipboard and the report tool's pictures all take it from here.
TChartContent GraphChartContent(const TGraphData& graph);

} // namespace sharetide
