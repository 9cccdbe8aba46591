#include "graphpictures.h"

#include "model/charset.h"
#include "model/filework.h"
#include "platform/chartpaint.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "views/graphdata.h"

#include <vector>

namespace sharetide {

TChartContent GraphContent(const TGraphData& graph)
{
    TChartContent content;
    for (const TGraphPoint& p : graph.Points)
        content.Points.push_back(
            {static_cast<float>(p.X), static_cast<float>(p.Y), QColor(p.Color.Red, p.Color.Green, p.Color.Blue)});
    content.XMin = static_cast<float>(graph.XMin);
    content.XMax = static_cast<float>(graph.XMax);
    content.YMin = static_cast<float>(graph.YMin);
    content.YMax = static_cast<float>(graph.YMax);
    content.YStep = static_cast<float>(graph.YStep);
    content.Decimals = graph.Decimals;
    content.TopTitle = FromUtf8(DecodeWindows1252(graph.TopTitle));
    content.LeftTitle = FromUtf8(graph.LeftTitle);
    content.BottomTitle = FromUtf8(graph.BottomTitle);
    return content;
}

std::string TGraphPictures::Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath)
{
    InstallFontSubstitutes();
    const TChartContent content = GraphContent(graph);
    const QSize size(800, 500);
    // The window's chart draws in the form font, its x labels as dates.
    const QFont font = FormFont(11, true);
    const TChartLegend legend = [](TChartAxis axis, const QString& text) {
        return axis == TChartAxis::X ? FromUtf8(XAxisLabel(text.toStdString())) : text;
    };
    // Both are drawn before either is written, and neither replaces its
    // file unless both can.
    QByteArray svg, png;
    std::vector<TFileWrite> writes;
    const TWriteOptions options{.IntoDevices = true, .Sync = true};
    if (!svgPath.empty()) {
        svg = ChartSvg(content, size, font, legend);
        writes.push_back({svgPath, std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())), options});
    }
    if (!pngPath.empty()) {
        png = ChartPng(content, size, font, legend);
        writes.push_back({pngPath, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), options});
    }
    return WriteFilesTogether(writes).Message;
}

} // namespace sharetide
