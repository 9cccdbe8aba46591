// Any input taken as an OFX statement keeps the import's promises.
#include "importcheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sharetide::fuzzing::CheckStatement(std::string_view(reinterpret_cast<const char*>(data), size),
                                       sharetide::import::TFormat::Ofx);
    return 0;
}
