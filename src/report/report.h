#pragma once

#include "model/formats.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sharetide {

struct TGraphData;

// Draws a graph into picture files as the window draws it. Painting needs
// Qt, which the tool's own main supplies; without one the graph command
// prints the figures alone.
class IGraphPictures {
public:
    virtual ~IGraphPictures() = default;
    // An empty path writes no file of that kind. Returns an error text, or
    // an empty one when every file was written.
    virtual std::string Write(const TGraphData& graph, const std::string& svgPath, const std::string& pngPath) = 0;
};

// The command-line report tool. Returns the exit code: 0 done, 1 the file
// was refused, could not be read or the figures could not be made, 2 a
// usage error.
int RunReport(const std::vector<std::string>& args, const TRegionalSettings& settings, std::ostream& out,
              std::ostream& err, IGraphPictures* pictures = nullptr);

// The same with the regional settings looked up only by a command that needs
// them: the usage needs none, and check only to say where a ledger fails.
using TRegionalSource = std::function<TRegionalSettings()>;
int RunReport(const std::vector<std::string>& args, const TRegionalSource& settings, std::ostream& out,
              std::ostream& err, IGraphPictures* pictures = nullptr);

} // namespace sharetide
