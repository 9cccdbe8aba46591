#include "graphpicturesentry.h"
#include "model/fundio.h"
#include "platform/regionalsettings.h"
#include "report.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>
#include <memory>
#include <string>

#ifndef SHARETIDE_PICTURES_FROM_PROGRAM
#define SHARETIDE_PICTURES_FROM_PROGRAM "."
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

// The picture writer, opened from its library the first time a picture is
// asked for: the installed one, or in a build the one beside the program.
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
        const std::string folder = ProgramFolder();
        std::string error;
        // Never closed: Qt's libraries are not made to be unloaded.
        void* library = nullptr;
        for (const std::string& path :
             {folder + SHARETIDE_PICTURES_FROM_PROGRAM "/" + sharetide::kGraphPicturesLibrary,
              folder + sharetide::kGraphPicturesLibrary}) {
            library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library)
                break;
            if (error.empty())
                if (const char* why = dlerror())
                    error = why;
        }
        if (!library)
            return "Cannot draw pictures: " + error;
        const auto open =
            reinterpret_cast<sharetide::TOpenGraphPictures>(dlsym(library, sharetide::kOpenGraphPicturesSymbol));
        if (!open)
            return "Cannot draw pictures: " + std::string(dlerror());
        m_pictures.reset(open(m_argc, m_argv));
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
    sharetide::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    TLazyPictures pictures(argc, argv);
    return sharetide::RunReport(args, sharetide::SystemRegionalSettings(), std::cout, std::cerr, &pictures);
}
