/*
 * Decodes, encodes and checks UTF-8 one character at a time; IsUtf8 accepts a text exactly when
 * NextUtf8 can walk it from start to end, so an empty text passes.
 */
#include "utf8.h"

#include <cstdint>

namespace sharetide {

std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i)
{
    // The caller must keep i below s.size(), as this byte is read without a check.
    const auto lead = static_cast<std::uint8_t>(s[i++]);
    if (lead < 0x80)
        return lead;
    // C0 and C1 could only start overlong forms; above F4 lies beyond Unicode.
    const int extra = lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
    if (extra < 0 || s.size() - i < static_cast<std::size_t>(extra))
        return std::nullopt;
    // Keeps the lead's payload bits: five, four or three of them for one, two or three following
    // bytes.
    char32_t c = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<std::uint8_t>(s[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3Fu);
        ++i;
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr std::uint8_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
    // U+20AC has extra 2: E0 | 2 gives E2, then the loop adds 82 and AC.
    out += static_cast<char>(kLead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();)
        if (!NextUtf8(bytes, i))
            return false;
    return true;
}

} // namespace sharetide
