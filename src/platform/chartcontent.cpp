/*
 * Converts graph data into the chart's own content, narrowing numbers to float and texts to Qt
 * strings, and picks round axis steps with the decimals their labels need.
 */
#include "chartcontent.h"

#include "model/charset.h"
#include "text.h"
#include "views/graphdata.h"

#include <algorithm>
#include <cmath>

namespace sharetide {

float NiceChartStep(double span, double least)
{
    if (!(span > 0))
        return 1;
    // Aims at about eight steps: a span of 200 gives 25, and of 10, 20 and 50 the first that
    // reaches it is 50, provided least is no larger.
    const double rough = std::max(span / 8, least);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return static_cast<float>(factor * power);
    // Reached only if rounding in the logarithm left the power too small.
    return static_cast<float>(10 * power);
}

int StepDecimals(double step)
{
    // Whole steps need no decimals; 0.05 needs two, as its negated logarithm, about 1.3, is
    // rounded up.
    if (!(step > 0) || step >= 1)
        return 0;
    // A float's 0.1 is a hair above or below a tenth.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-6)), 0, 6);
}

TChartContent GraphChartContent(const TGraphData& graph)
{
    TChartContent content;
    content.Points.reserve(graph.Points.size());
    // The chart holds single-precision values, as the graph is drawn.
    for (const TGraphPoint& p : graph.Points)
        content.Points.push_back(
            {static_cast<float>(p.X), static_cast<float>(p.Y), QColor(p.Color.Red, p.Color.Green, p.Color.Blue)});
    content.XMin = static_cast<float>(graph.XMin);
    content.XMax = static_cast<float>(graph.XMax);
    content.YMin = static_cast<float>(graph.YMin);
    content.YMax = static_cast<float>(graph.YMax);
    content.YStep = static_cast<float>(graph.YLabelStep);
    content.Decimals = graph.Decimals;
    // Only the top title arrives in Windows-1252; the other texts are already UTF-8.
    content.TopTitle = FromUtf8(DecodeWindows1252(graph.TopTitle));
    content.LeftTitle = FromUtf8(graph.LeftTitle);
    content.BottomTitle = FromUtf8(graph.BottomTitle);
    for (const TGraphTick& tick : graph.XTicks)
        content.XTicks.push_back({tick.X, FromUtf8(tick.Text), tick.Major});
    return content;
}

} // namespace sharetide
