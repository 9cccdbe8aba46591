#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace sharetide {

struct TChartPoint {
    float X = 0;
    float Y = 0;
    QColor Color{}; // an invalid colour draws black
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
    // A text shown beside one point, or none when the point is -1.
    int PopupPoint = -1;
    QString PopupText;

    bool IsEmpty() const { return Points.empty(); }
};

} // namespace sharetide
