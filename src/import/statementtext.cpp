/*
 * Small text and number helpers that behave the same in every locale: decoding a statement's
 * bytes, folding case, trimming, rounding to cents and strict number parsing. They keep no state.
 */
#include "statementtext.h"

#include "model/charset.h"
#include "model/utf8.h"

#include <cmath>
#include <charconv>
#include <cstdlib>

namespace sharetide::import {

std::string_view WithoutByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return bytes;
}

std::string StatementText(std::string_view bytes)
{
    // The mark goes first, or the Windows-1252 reading would turn it into three stray characters.
    // One invalid sequence switches the whole text to that reading.
    bytes = WithoutByteOrderMark(bytes);
    return IsUtf8(bytes) ? std::string(bytes) : DecodeWindows1252(bytes);
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::int64_t Cents(double amount)
{
    // Halves round away from zero: 0.125 gives 13 and -0.125 gives -13.
    return std::llround(amount * 100.0);
}

double RoundedToCent(double amount)
{
    return static_cast<double>(Cents(amount)) / 100;
}

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    // Bytes outside A to Z stay as they are, so UTF-8 sequences survive.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // A view into the caller's text, which must outlive it.
    return text.substr(first, last - first + 1);
}

std::optional<double> PlainNumber(const std::string& text)
{
    // Keeps out "inf", "nan" and exponents, which from_chars would accept.
    if (text.empty() || text.find_first_not_of("+-0123456789.") != std::string::npos)
        return std::nullopt;
    // Read the statement's own way: the C library's reading follows the
    // locale the program runs in, and a comma-decimal one stops at the point.
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars does not take a leading plus sign.
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The end check refuses partial reads: "1.2.3" stops after 1.2.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace sharetide::import
