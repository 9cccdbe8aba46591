#pragma once

// A folder no other test, test program or build's run can share: tests that
// run side by side under ctest each make their own, so that one test's
// clean-up never removes what another is writing.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sharetide::testing {

inline std::filesystem::path NewTempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("Cannot make a folder like " + pattern);
    return pattern;
}

} // namespace sharetide::testing
