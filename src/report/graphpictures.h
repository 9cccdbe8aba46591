#pragma once

#include "platform/chartcontent.h"
#include "report.h"

namespace sharetide {

// Writes graphs as the window draws them, 800 x 500, through the chart's
// own painting. Needs a QGuiApplication, on any platform (offscreen is
// enough).
class TGraphPictures : public IGraphPictures {
public:
    std::string Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath) override;
};

} // namespace sharetide
