#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sharetide::testing {

// A whole file's bytes; empty when it cannot be read.
inline std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace sharetide::testing
