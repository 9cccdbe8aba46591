#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sharetide {

// The fund file's texts are single bytes of the Windows Western character
// set (code page 1252). On screen they are Unicode, in UTF-8 here.
//
// The five bytes the set leaves undefined (81, 8D, 8F, 90, 9D) decode to the
// control characters of the same number and encode back to the same byte, so
// a text read from a file writes back unchanged whatever it holds.

// Every byte decodes; the result is UTF-8.
std::string DecodeWindows1252(std::string_view bytes);

// Nothing when the text holds a character the set cannot hold, or is not
// valid UTF-8: nothing is silently changed on its way to the file.
std::optional<std::string> EncodeWindows1252(std::string_view utf8);

// Whether a character has a byte in the set.
bool IsWindows1252(char32_t c);

} // namespace sharetide
