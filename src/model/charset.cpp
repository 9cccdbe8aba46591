/*
 * Converts between single bytes and UTF-8 through CharOf and ByteOf, which are exact inverses over
 * the 256 byte values; both read the same table, so a changed entry changes both directions.
 */
#include "charset.h"

#include "utf8.h"

#include <array>
#include <cstdint>

namespace sharetide {

namespace {

// Bytes 80 to 9F; the rest of the set is Latin-1, byte for character.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char32_t CharOf(std::uint8_t byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte};
}

// U+0080 to U+009F stay out of the direct range because most of those bytes mean other characters.
// U+2019 is entry 18 and so byte 92 (hex), while U+0085 has no entry and gives nothing.
std::optional<std::uint8_t> ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::string DecodeWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // The cast to unsigned comes first, since a signed char would make bytes from 80 up negative.
    for (const char b : bytes)
        AppendUtf8(out, CharOf(static_cast<std::uint8_t>(b)));
    return out;
}

std::optional<std::string> EncodeWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // NextUtf8 moves i, so the loop has no step of its own.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = NextUtf8(utf8, i);
        if (!c)
            return std::nullopt;
        const auto byte = ByteOf(*c);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

bool IsWindows1252(char32_t c)
{
    return ByteOf(c).has_value();
}

} // namespace sharetide
