#include "graphpictures.h"
#include "platform/regionalsettings.h"
#include "report.h"

#include <QGuiApplication>

#include <csignal>
#include <iostream>
#include <memory>

namespace {

// Qt's painting, made only when a picture is asked for, on the offscreen
// platform unless another is named: the tool needs no display.
class TLazyPictures : public sharetide::IGraphPictures {
public:
    TLazyPictures(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

    std::string Write(const sharetide::TGraphData& graph, const std::string& svgPath,
                      const std::string& pngPath) override
    {
        if (!m_app) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
        return m_pictures.Write(graph, svgPath, pngPath);
    }

private:
    int& m_argc;
    char** m_argv;
    std::unique_ptr<QGuiApplication> m_app;
    sharetide::TGraphPictures m_pictures;
};

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // A picture beyond the file-size limit is an error to report, not the
    // end of the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    TLazyPictures pictures(argc, argv);
    return sharetide::RunReport(args, sharetide::SystemRegionalSettings(), std::cout, std::cerr, &pictures);
}
