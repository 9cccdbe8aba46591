#pragma once

#include "statement.h"

#include <string>
#include <string_view>

namespace sharetide::import {

// Reads an OFX or QFX investment statement, SGML (1.x) or XML (2.x).
TReadResult ReadOfx(std::string_view bytes, const std::string& fileName);

} // namespace sharetide::import
