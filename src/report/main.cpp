#include "graphpicturesentry.h"
#include "report.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#ifndef SHARETIDE_LIBRARIES_FROM_PROGRAM
#define SHARETIDE_LIBRARIES_FROM_PROGRAM "."
#endif

namespace {

// The folder the running program is in, with its trailing slash.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || std::size_t(length) >= sizeof path)
        return {};
    const std::string program(path, std::size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

// One of the tool's libraries, the installed one or in a build the one
// beside the program; null with `error` set when neither opens. Never
// closed: Qt's libraries are not made to be unloaded.
void* OpenToolLibrary(const char* name, std::string& error)
{
    const std::string folder = ProgramFolder();
    error.clear();
    for (const std::string& path : {folder + SHARETIDE_LIBRARIES_FROM_PROGRAM "/" + name, folder + name}) {
        if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return library;
        if (error.empty())
            if (const char* why = dlerror())
                error = why;
    }
    return nullptr;
}

// The function `symbol` of the library `name`; throws naming what failed.
void* ToolFunction(const char* name, const char* symbol, const std::string& purpose)
{
    std::string error;
    void* library = OpenToolLibrary(name, error);
    if (!library)
        throw std::runtime_error("Cannot " + purpose + ": " + error);
    void* function = dlsym(library, symbol);
    if (!function)
        throw std::runtime_error("Cannot " + purpose + ": " + dlerror());
    return function;
}

sharetide::TRegionalSettings SystemSettings()
{
    const auto read = reinterpret_cast<sharetide::TReadSystemSettings>(
        ToolFunction(sharetide::kSystemSettingsLibrary, sharetide::kReadSystemSettingsSymbol,
                     "read the regional settings"));
    sharetide::TRegionalSettings settings;
    read(settings);
    return settings;
}

// The picture writer, opened the first time a picture is asked for.
class TLazyPictures : public sharetide::IGraphPictures {
public:
    TLazyPictures(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

    std::string Write(const sharetide::TGraphData& graph, const std::string& svgPath,
                      const std::string& pngPath) override
    {
        if (!m_pictures)
            if (std::string error = Open(); !error.empty())
                return error;
        return m_pictures->Write(graph, svgPath, pngPath);
    }

private:
    std::string Open()
    {
        try {
            const auto open = reinterpret_cast<sharetide::TOpenGraphPictures>(ToolFunction(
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
    const std::vector<std::string> args(argv + 1, argv + argc);
    TLazyPictures pictures(argc, argv);
    try {
        return sharetide::RunReport(args, sharetide::TRegionalSource(SystemSettings), std::cout, std::cerr, &pictures);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
