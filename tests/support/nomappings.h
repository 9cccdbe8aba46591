#pragma once

#include "import/csv.h"

namespace sharetide::testing {

// For a preview that neither recalls nor keeps a CSV mapping.
inline import::ICsvMappingMemory& NoMappings()
{
    struct TNone final : import::ICsvMappingMemory {
        std::optional<import::TCsvMapping> Recall(const import::TCsvHeader&) const override { return std::nullopt; }
        void Remember(const import::TCsvHeader&, const import::TCsvMapping&) override {}
    };
    static TNone none;
    return none;
}

} // namespace sharetide::testing
