#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sharetide {

// The text of a settings file: "[section]" lines opening sections and
// "key=value" lines inside them, worked on as the bytes the file holds.
//
// The file is 8-bit text (UTF-8, Windows Western or anything else; a UTF-8
// byte-order mark is allowed) or, after its byte-order mark, UTF-16 in either
// byte order. Section names, keys and values go in and come out as bytes of
// UTF-8 (of whatever the file holds, for an 8-bit file). Lines end in LF or
// CR LF. Sections and keys match whatever the case of their ASCII letters;
// blanks around names and values do not count, and a value in a pair of
// quotes loses them. Lines starting with ";" are comments.

// The value of the first line for `key` in any section named `section`;
// nothing when there is none, or when the names are not ones a write takes.
std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key);

// Every key of the sections named `section`, in the file's order, with
// the value ReadProfileValue gives it; a key written twice comes once, with
// its first value. One pass over the file, for a section of many keys.
std::vector<std::pair<std::string, std::string>> ReadProfileSection(std::string_view file,
                                                                    std::string_view section);

// The file with `key` set to `value`: the line that ReadProfileValue finds
// is rewritten after its "=" (keeping the spelling and layout of the key),
// or the key is added after the last line of the first section of that name,
// or the section is added at the end of the file. Every other line keeps its
// bytes and its line end; new lines take the file's line end. Line breaks in
// the value become blanks; a value that starts or ends in a blank, or that
// its own quotes surround, is written in quotes so that it reads back as
// given. A value the file already holds leaves the file unchanged.
//
// Nothing when the names cannot be written: a name empty after its blanks,
// one holding a line break, a key holding "=" or starting with ";" or "[";
// or, in a UTF-16 file, names or a value that are not UTF-8, or a file that
// ends in half a character.
std::optional<std::string> WriteProfileValue(std::string_view file, std::string_view section,
                                             std::string_view key, std::string_view value);

} // namespace sharetide
