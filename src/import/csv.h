#pragma once

#include "statement.h"

#include <string>
#include <string_view>

namespace sharetide::import {

// Reads a CSV export whose header row names one of the known layouts.
TReadResult ReadCsv(std::string_view bytes, const std::string& fileName);

} // namespace sharetide::import
