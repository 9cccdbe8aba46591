#pragma once

// Text helpers the statement readers and the engine share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sharetide::import {

std::string_view WithoutByteOrderMark(std::string_view bytes);

// UTF-8 without its byte-order mark. Bytes that are not UTF-8 are read as
// Windows Western: statements that declare another set are mostly ASCII,
// and the rest come from programs (spreadsheets among them) that write
// that set.
std::string StatementText(std::string_view bytes);

// In double quotes, as messages name a field, key or word.
std::string Quoted(std::string_view text);

// ASCII case folding: tags, actions and symbols compare without case.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Without the blanks, tabs and line ends around it.
std::string_view TrimBlanks(std::string_view text);

// An amount as it is typed and stored: to the cent, whatever the
// statement's decimals; in whole cents, as amounts compare.
std::int64_t Cents(double amount);
double RoundedToCent(double amount);

// A number of digits, signs and a point only, read whole; nothing for an
// empty text, any other character, or a value beyond a double.
std::optional<double> PlainNumber(const std::string& text);

} // namespace sharetide::import
