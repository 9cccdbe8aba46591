#include "statementtext.h"

#include "model/charset.h"
#include "model/utf8.h"

#include <charconv>
#include <cmath>

namespace sharetide::import {

std::string_view WithoutByteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return bytes;
}

std::string StatementText(std::string_view bytes)
{
    bytes = WithoutByteOrderMark(bytes);
    return IsUtf8(bytes) ? std::string(bytes) : DecodeWindows1252(bytes);
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

double RoundedToCent(double amount)
{
    return static_cast<double>(std::llround(amount * 100.0)) / 100;
}

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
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
    return text.substr(first, last - first + 1);
}

std::optional<double> PlainNumber(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("+-0123456789.") != std::string::npos)
        return std::nullopt;
    // Not strtod: the windows run in the user's locale, whose decimal mark
    // may be a comma, and a statement's is a point.
    if (text.starts_with("+-") || text.starts_with("++"))
        return std::nullopt;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace sharetide::import
