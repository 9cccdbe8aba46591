#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

// UTF-8 as the program reads and writes it: no surrogates, no overlong
// forms, nothing beyond U+10FFFF.

// The character at `i`, moving `i` past it; nothing, with `i` past the lead
// byte only, when the bytes there are no well-formed character.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i);

void AppendUtf8(std::string& out, char32_t c);

bool IsUtf8(std::string_view bytes);

} // namespace sharetide
