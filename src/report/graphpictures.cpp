#include "graphpictures.h"

#include "model/charset.h"
#include "platform/chartpaint.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "views/graphdata.h"

#include <QFile>
#include <QSaveFile>

namespace sharetide {

namespace {

std::string Save(const std::string& path, const QByteArray& bytes)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return "Cannot write file " + path + ": " + file.errorString().toStdString();
    return {};
}

} // namespace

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
    if (!svgPath.empty())
        if (std::string error = Save(svgPath, ChartSvg(content, size, font, legend)); !error.empty())
            return error;
    if (!pngPath.empty())
        return Save(pngPath, ChartPng(content, size, font, legend));
    return {};
}

} // namespace sharetide
