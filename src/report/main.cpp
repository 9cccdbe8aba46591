/*
 * Starts the report tool: main hands the arguments, standard streams and two library-backed
 * helpers to RunReport and returns its result as the exit code. Regional settings and the picture
 * writer come from functions looked up by name in separate libraries. An exception while opening
 * the picture library becomes the error text that Write returns, while one leaving RunReport is
 * printed to standard error and gives exit code 1.
 */
#include "graphpicturesentry.h"
#include "platform/programlibrary.h"
#include "report.h"

#include <csignal>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

sharetide::TRegionalSettings SystemSettings()
{
    const auto read = reinterpret_cast<sharetide::TReadSystemSettings>(
        sharetide::ProgramLibraryFunction(sharetide::kSystemSettingsLibrary, sharetide::kReadSystemSettingsSymbol,
                                          "read the regional settings"));
    sharetide::TRegionalSettings settings;
    read(settings);
    return settings;
}

// The picture writer, opened the first time a picture is asked for.
class TLazyPictures : public sharetide::IGraphPictures {
public:
    // Keeps main's own argc by reference, because QGuiApplication needs argc and argv to stay
    // valid for its whole life.
    TLazyPictures(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

    std::string Write(const sharetide::TGraphData& graph, const std::string& svgPath,
                      const std::string& pngPath) override
    {
        // A failed Open leaves m_pictures null, so the next Write tries again.
        if (!m_pictures)
            if (std::string error = Open(); !error.empty())
                return error;
        return m_pictures->Write(graph, svgPath, pngPath);
    }

private:
    std::string Open()
    {
        try {
            const auto open = reinterpret_cast<sharetide::TOpenGraphPictures>(sharetide::ProgramLibraryFunction(
                sharetide::kGraphPicturesLibrary, sharetide::kOpenGraphPicturesSymbol, "draw pictures"));
            m_pictures.reset(open(m_argc, m_argv));
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    int& m_argc;
    char** m_argv;
    std::unique_ptr<sharetide::IGraphPictures> m_pictures;
};

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // A picture beyond the file-size limit is an error to report, not the
    // end of the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // Copied before any QGuiApplication exists, since that removes the options it recognises from
    // argc and argv.
    const std::vector<std::string> args(argv + 1, argv + argc);
    TLazyPictures pictures(argc, argv);
    try {
        return sharetide::RunReport(args, sharetide::TRegionalSource(SystemSettings), std::cout, std::cerr, &pictures);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
