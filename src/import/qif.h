#pragma once

#include "statement.h"

#include <string>
#include <string_view>

namespace sharetide::import {

// Reads the investment accounts and prices of a QIF file.
TReadResult ReadQif(std::string_view bytes, const std::string& fileName, TDateOrder order);

} // namespace sharetide::import
