#include "graphpictures.h"

#include "platform/chartpaint.h"
#include "platform/fonts.h"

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

std::string TGraphPictures::Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath)
{
    InstallFontSubstitutes();
    const TChartContent content = GraphChartContent(graph);
    const QSize size(800, 500);
    // The window's chart draws in the form font.
    const QFont font = FormFont(11, true);
    if (!svgPath.empty())
        if (std::string error = Save(svgPath, ChartSvg(content, size, font)); !error.empty())
            return error;
    if (!pngPath.empty())
        return Save(pngPath, ChartPng(content, size, font));
    return {};
}

} // namespace sharetide
