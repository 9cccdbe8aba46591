/*
 * Looks up functions in shared libraries, either at a given path or by name, first in the
 * installed folder and then beside the program.
 */
#include "programlibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <stdexcept>

#ifndef SHARETIDE_LIBRARIES_FROM_PROGRAM
// Taken from the program's folder; with "." both places tried are the same.
#define SHARETIDE_LIBRARIES_FROM_PROGRAM "."
#endif

namespace sharetide {

namespace {

// The folder the running program is in, with its trailing slash.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating null, and a result that fills the buffer may have been cut
    // short.
    if (length <= 0 || std::size_t(length) >= sizeof path)
        return {};
    const std::string program(path, std::size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

void* LibraryFunction(const std::string& path, const char* symbol, const std::string& purpose)
{
    // Its symbols stay its own, and a missing one fails here, not on first use.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Without a library dlsym is not called, so dlerror below still gives the reason dlopen
    // failed.
    void* function = library ? dlsym(library, symbol) : nullptr;
    if (!function)
        throw std::runtime_error("Cannot " + purpose + ": " + dlerror());
    return function;
}

void* ProgramLibraryFunction(const char* name, const char* symbol, const std::string& purpose)
{
    const std::string folder = ProgramFolder();
    const std::filesystem::path installed(folder + SHARETIDE_LIBRARIES_FROM_PROGRAM "/" + name);
    std::string firstError;
    for (const std::string& path : {installed.lexically_normal().string(), folder + name}) {
        try {
            return LibraryFunction(path, symbol, purpose);
        } catch (const std::runtime_error& error) {
            if (firstError.empty())
                firstError = error.what();
        }
    }
    // Reached only when both attempts threw, so the message is set.
    throw std::runtime_error(firstError);
}

} // namespace sharetide
