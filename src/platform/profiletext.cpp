/*
 * Reads and edits single values in the text of a settings file, leaving the bytes of untouched
 * lines alone. Each call builds its own TDocument, which finds the encoding from the byte-order
 * mark and splits the file into lines that carry both byte offsets and UTF-8 text. The searches
 * work on the text. A write turns what they find back into byte offsets, encodes the new piece and
 * splices it into a copy of the file. Lines, keys and values are passed around as views into the
 * document or the caller's bytes, so both must outlive them.
 */
#include "profiletext.h"

#include "model/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace sharetide {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr char32_t kReplacement = 0xFFFD;

enum class TEncoding { Bytes, Utf16LE, Utf16BE };

bool IsBlank(char c)
{
    return kBlanks.find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Bytes outside A to Z pass unchanged and no locale is asked, so the bytes of accented letters
// must match exactly.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// The file split into lines, each with its text as UTF-8 for the reading of
// names and values, and its place among the file's bytes for the editing.
class TDocument {
public:
    struct TLine {
        std::size_t Begin = 0;  // its first byte
        std::size_t End = 0;  // just past its text
        std::size_t Next = 0;  // just past its line end; End when it has none
        std::size_t TextAt = 0;
        std::size_t TextSize = 0;

        bool Ended() const { return Next > End; }
    };

    // Keeps only a view of the file, so the caller's bytes must stay in place while the document
    // is used.
    explicit TDocument(std::string_view file) : m_file(file)
    {
        std::size_t start = 0;
        if (file.starts_with("\xEF\xBB\xBF")) {
            start = 3;
        } else if (file.starts_with("\xFF\xFE")) {
            m_encoding = TEncoding::Utf16LE;
            start = 2;
        } else if (file.starts_with("\xFE\xFF")) {
            m_encoding = TEncoding::Utf16BE;
            start = 2;
        }
        const std::size_t unit = UnitSize();
        // Rounds down to full code units: a UTF-16 file of 9 bytes has 7 after its mark, so whole
        // is 2 + 6 = 8 and m_whole becomes false.
        const std::size_t whole = start + (file.size() - start) / unit * unit;
        m_whole = whole == file.size();

        std::size_t begin = start;
        for (std::size_t at = start; at < whole; at += unit) {
            if (UnitAt(at) != u'\n')
                continue;
            // Looking back only when at > begin keeps the test inside this line, and off the bytes
            // before the file's start. For "a\r\n" the feed is at 2, so End is 1 and Next is 3.
            const bool crlf = at > begin && UnitAt(at - unit) == u'\r';
            AddLine(begin, crlf ? at - unit : at, at + unit, whole);
            begin = at + unit;
        }
        // What follows the last line feed is a line with Next equal to End. A file that ends in a
        // line end gets no extra empty line here.
        if (begin < file.size())
            AddLine(begin, file.size(), file.size(), whole);

        // The first line end found decides for the whole file, also where both kinds are mixed;
        // without any it stays LF.
        for (const TLine& line : m_lines) {
            if (line.Ended()) {
                m_lineEnd = line.Next - line.End == unit ? "\n" : "\r\n";
                break;
            }
        }
        // Set only once every line is decoded, because m_decoded may move its storage while it
        // grows.
        m_text = m_encoding == TEncoding::Bytes ? m_file : std::string_view(m_decoded);
    }

    // m_text can point into this object's own m_decoded, so a memberwise copy would view the
    // string of the original.
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    bool IsUtf16() const { return m_encoding != TEncoding::Bytes; }
    // False for a UTF-16 file that ends in half a character.
    bool Whole() const { return m_whole; }
    const std::vector<TLine>& Lines() const { return m_lines; }
    const std::string& LineEnd() const { return m_lineEnd; }

    std::string_view TextOf(const TLine& line) const { return m_text.substr(line.TextAt, line.TextSize); }

    // UTF-8 text as the file's bytes.
    std::string Encode(std::string_view text) const
    {
        if (!IsUtf16())
            return std::string(text);
        std::string out;
        const auto put = [this, &out](char32_t unit) {
            const auto high = static_cast<char>(unit >> 8);
            const auto low = static_cast<char>(unit & 0xFF);
            out += m_encoding == TEncoding::Utf16LE ? low : high;
            out += m_encoding == TEncoding::Utf16LE ? high : low;
        };
        for (std::size_t i = 0; i < text.size();) {
            // The loop has no step of its own and relies on NextUtf8 to move i on.
            const char32_t c = NextUtf8(text, i).value_or(kReplacement);
            // Beyond 16 bits a character takes two units: U+1F600 less 0x10000 is 0xF600, which
            // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            if (c >= 0x10000) {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put(c);
            }
        }
        return out;
    }

private:
    std::size_t UnitSize() const { return IsUtf16() ? 2 : 1; }

    char16_t UnitAt(std::size_t at) const
    {
        // Through an unsigned byte first, as char may be signed and would spread its sign over the
        // upper bits.
        const auto a = static_cast<std::uint8_t>(m_file[at]);
        if (!IsUtf16())
            return a;
        const auto b = static_cast<std::uint8_t>(m_file[at + 1]);
        return static_cast<char16_t>(m_encoding == TEncoding::Utf16LE ? a | (b << 8) : (a << 8) | b);
    }

    // `whole` ends the bytes that hold whole characters.
    void AddLine(std::size_t begin, std::size_t end, std::size_t next, std::size_t whole)
    {
        TLine line{begin, end, next, begin, end - begin};
        if (IsUtf16()) {
            line.TextAt = m_decoded.size();
            // The last line may end one byte past the whole units, and reading a unit there would
            // run off the file.
            const std::size_t stop = std::min(end, whole);
            for (std::size_t at = begin; at < stop; at += 2) {
                char32_t c = UnitAt(at);
                // A high surrogate joins the next unit only if that is a low one in the same line;
                // otherwise it stays alone and becomes the replacement character below.
                if (c >= 0xD800 && c <= 0xDBFF && at + 2 < stop) {
                    const char16_t low = UnitAt(at + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00u);
                        at += 2;
                    }
                }
                AppendUtf8(m_decoded, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
            }
            line.TextSize = m_decoded.size() - line.TextAt;
        }
        m_lines.push_back(line);
    }

    std::string_view m_file;
    TEncoding m_encoding = TEncoding::Bytes;
    bool m_whole = true;
    std::vector<TLine> m_lines;
    std::string m_decoded;
    std::string_view m_text;
    std::string m_lineEnd = "\n";
};

using TLine = TDocument::TLine;

// "[name]" gives the name; any other line is no section line.
std::optional<std::string_view> SectionName(std::string_view text)
{
    // "[]" gives an empty name rather than nothing, so it still ends the section before it.
    const std::string_view t = Trim(text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return Trim(t.substr(1, t.size() - 2));
    return std::nullopt;
}

struct TKeyLine {
    std::string_view Key;
    // What a rewrite keeps of the line: the key and its "=" with the spaces
    // and tabs around them. A carriage return there would join the line end.
    std::size_t Layout = 0;
    std::string_view Value;  // without its blanks, with any quotes
};

// The first "=" divides the line, so a value may hold more of them. "=5" passes with an empty key.
std::optional<TKeyLine> KeyLine(std::string_view text)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || Trim(text).starts_with(';'))
        return std::nullopt;
    // With only blanks after the "=" the search finds nothing, and the minimum makes the layout
    // the whole line. For " Key =  5" the "=" is at 5 and the layout is 8.
    const std::size_t layout = std::min(text.find_first_not_of(" \t", eq + 1), text.size());
    return TKeyLine{Trim(text.substr(0, eq)), layout, Trim(text.substr(eq + 1))};
}

// Takes off one pair only and knows no escapes: ""a"" becomes "a", and a lone quote stays.
std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A section or key, without its blanks, that reads back as itself once
// written; the key cannot be taken for a comment, a section or a value.
bool Writable(std::string_view section, std::string_view key)
{
    // A section may hold "]", since reading takes off only the outermost brackets. The emptiness
    // test has to come before key.front().
    return !section.empty() && !HasLineBreak(section) && !key.empty() && !HasLineBreak(key)
        && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

// Key holds views into the document's text, so a result must not outlive its document.
struct TFound {
    std::size_t Line = 0;
    TKeyLine Key;
};

std::optional<TFound> FindKey(const TDocument& doc, std::string_view section, std::string_view key)
{
    bool inSection = false;
    const auto& lines = doc.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = doc.TextOf(lines[i]);
        // Headers are tested first, so "[x=y]" opens a section and is not read as a key.
        if (const auto name = SectionName(text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto line = KeyLine(text); line && SameName(line->Key, key))
            return TFound{i, *line};
    }
    return std::nullopt;
}

// The last line that is not blank in the first section of that name: its
// header when it has nothing else.
std::optional<std::size_t> EndOfSection(const TDocument& doc, std::string_view section)
{
    std::optional<std::size_t> last;
    const auto& lines = doc.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = doc.TextOf(lines[i]);
        if (const auto name = SectionName(text)) {
            if (last)
                break;
            if (SameName(*name, section))
                last = i;
        } else if (last && !Trim(text).empty()) {
            last = i;
        }
    }
    return last;
}

bool NeedsQuotes(std::string_view value)
{
    // A value already in quotes gets a second pair, because reading strips one.
    return !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || Unquoted(value) != value);
}

} // namespace

std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section, std::string_view key)
{
    section = Trim(section);
    key = Trim(key);
    if (!Writable(section, key))
        return std::nullopt;
    const TDocument doc(file);
    if (const auto found = FindKey(doc, section, key))
        return std::string(Unquoted(found->Key.Value));
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ReadProfileSection(std::string_view file, std::string_view section)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    section = Trim(section);
    // "key" passes the key tests, so only the section is judged.
    if (!Writable(section, "key"))
        return pairs;
    const TDocument doc(file);
    std::unordered_set<std::string> seen;  // the keys as they compare
    bool inSection = false;
    for (const TLine& line : doc.Lines()) {
        const std::string_view text = doc.TextOf(line);
        if (const auto name = SectionName(text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        const auto key = KeyLine(text);
        // Leaves out keys that ReadProfileValue would refuse to look up, such as the empty one of
        // "=5" or the "[a" of "[a=b".
        if (!key || !Writable(section, key->Key))
            continue;
        std::string folded(key->Key);
        std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
        // Only the first insertion of a folded key succeeds, so "KEY" after "Key" adds nothing and
        // the first spelling is returned.
        if (seen.insert(std::move(folded)).second)
            pairs.emplace_back(std::string(key->Key), std::string(Unquoted(key->Value)));
    }
    return pairs;
}

std::optional<std::string> WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                                             std::string_view value)
{
    section = Trim(section);
    key = Trim(key);
    if (!Writable(section, key))
        return std::nullopt;
    // Done before the quoting is decided: a value ending in a line feed now ends in a blank and
    // needs quotes. CR LF becomes two blanks.
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    const TDocument doc(file);
    // Encoding would put replacement characters for malformed bytes, and units added after half a
    // character would be out of step. An 8-bit file takes the bytes as they are.
    if (doc.IsUtf16() && !(doc.Whole() && IsUtf8(section) && IsUtf8(key) && IsUtf8(clean)))
        return std::nullopt;
    const std::string stored = NeedsQuotes(clean) ? '"' + clean + '"' : clean;
    const std::string& lineEnd = doc.LineEnd();

    std::string out(file);
    if (const auto found = FindKey(doc, section, key)) {
        // Compared without quotes, so a value quoted in the file stays quoted when the same value
        // is set.
        if (Unquoted(found->Key.Value) == clean)
            return out;
        const TLine& line = doc.Lines()[found->Line];
        const std::string text = std::string(doc.TextOf(line).substr(0, found->Key.Layout)) + stored;
        // Stops at End, so the line's own line end survives. Setting 7 in "Key = 5" keeps the 6
        // characters of "Key = ".
        out.replace(line.Begin, line.End - line.Begin, doc.Encode(text));
        return out;
    }

    const std::string entry = std::string(key) + '=' + stored;
    if (const auto last = EndOfSection(doc, section)) {
        const TLine& line = doc.Lines()[*last];
        // After an unended last line the line end goes in front of the entry, and the file still
        // ends without one.
        if (line.Ended())
            out.insert(line.Next, doc.Encode(entry + lineEnd));
        else
            out.insert(line.End, doc.Encode(lineEnd + entry));
        return out;
    }

    // A file without a final line end keeps it so.
    const bool open = !doc.Lines().empty() && !doc.Lines().back().Ended();
    // First closes an open last line, then leaves an empty line unless the last one is blank.
    // "x=1" without a line end becomes "x=1\n\n[B]\ny=2"; an empty file becomes "[B]\ny=2\n".
    std::string added = open ? lineEnd : std::string();
    if (!doc.Lines().empty() && !Trim(doc.TextOf(doc.Lines().back())).empty())
        added += lineEnd;
    added += '[' + std::string(section) + ']' + lineEnd + entry;
    if (!open)
        added += lineEnd;
    out += doc.Encode(added);
    return out;
}

} // namespace sharetide
