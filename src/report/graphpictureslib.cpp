#include "graphpictures.h"
#include "graphpicturesentry.h"

#include <QGuiApplication>

#include <memory>

namespace {

// The writer and the application it needs, which goes with it.
class TPicturesWithApplication : public sharetide::IGraphPictures {
public:
    TPicturesWithApplication(int& argc, char** argv)
    {
        // The tool needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }

    std::string Write(const sharetide::TGraphData& graph, const std::string& svgPath,
                      const std::string& pngPath) override
    {
        return m_pictures.Write(graph, svgPath, pngPath);
    }

private:
    std::unique_ptr<QGuiApplication> m_app;
    sharetide::TGraphPictures m_pictures;
};

} // namespace

// Looked up by name: the one symbol the library shows.
extern "C" __attribute__((visibility("default"))) sharetide::IGraphPictures*
sharetide_open_graph_pictures(int& argc, char** argv)
{
    return new TPicturesWithApplication(argc, argv);
}
