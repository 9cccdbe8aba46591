/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. Each byte value
 * must survive decoding and encoding, while text the set cannot hold yields no result at all.
 */
#include "model/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace sharetide {
namespace {

TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself)
{
    // Counts in an int, since an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = DecodeWindows1252(byte);
        EXPECT_EQ(EncodeWindows1252(text), byte) << "byte " << b;
    }
}

TEST(Windows1252, CharactersOnScreenAndInTheFile)
{
    struct TRow {
        const char* Name;
        std::string Utf8;
        std::string Bytes;
    };
    // Byte 81 has no character in the set; it passes through as U+0081, so it is not lost on the
    // way back.
    const TRow rows[] = {
        {"plain text", "Fund 7-A", "Fund 7-A"},
        {"Latin-1 letter", "Caf\u00E9", "Caf\xE9"},
        {"euro sign", "\u20AC 100", "\x80 100"},
        {"quotes and dashes", "\u201CGo\u201D \u2013 now", "\x93Go\x94 \x96 now"},
        {"y with diaeresis", "\u0178", "\x9F"},
        {"undefined byte", "\u0081", "\x81"},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(DecodeWindows1252(row.Bytes), row.Utf8) << row.Name;
        EXPECT_EQ(EncodeWindows1252(row.Utf8), row.Bytes) << row.Name;
    }
}

// Among the malformed strings, C3 and E2 82 are cut short, C0 AF is overlong and ED A0 80 is a
// surrogate.
TEST(Windows1252, WhatTheSetCannotHoldIsRefusedNotChanged)
{
    // In the last text a single character outside the set refuses the whole string.
    for (const char* text : {"\u0100", "\u4E2D", "\U0001F600", "\u2028", "ok \u0151"})
        EXPECT_FALSE(EncodeWindows1252(text).has_value()) << text;
    // Malformed UTF-8 never reaches the file either.
    for (const std::string& text : {std::string("\xC3"), std::string("\xE2\x82"), std::string("\xC0\xAF"),
                                   std::string("\xED\xA0\x80"), std::string("\xFF")})
        EXPECT_FALSE(EncodeWindows1252(text).has_value());
    EXPECT_TRUE(IsWindows1252(U'\u20AC'));
    EXPECT_FALSE(IsWindows1252(U'\u20AD'));
}

} // namespace
} // namespace sharetide
