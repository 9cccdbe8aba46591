#include "graphpictures.h"

#include "model/filework.h"
#include "platform/chartpaint.h"
#include "platform/fonts.h"

#include <vector>

namespace sharetide {

std::string TGraphPictures::Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath)
{
    InstallFontSubstitutes();
    const TChartContent content = GraphChartContent(graph);
    const QSize size(800, 500);
    // The window's chart draws in the form font.
    const QFont font = FormFont(11, true);
    // Both are drawn before either is written, and neither replaces its
    // file unless both can.
    QByteArray svg, png;
    std::vector<TFileWrite> writes;
    const TWriteOptions options{.IntoDevices = true, .Sync = true};
    if (!svgPath.empty()) {
        svg = ChartSvg(content, size, font);
        writes.push_back({svgPath, std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())), options});
    }
    if (!pngPath.empty()) {
        png = ChartPng(content, size, font);
        writes.push_back({pngPath, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), options});
    }
    return WriteFilesTogether(writes).Message;
}

} // namespace sharetide
