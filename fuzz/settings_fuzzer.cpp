// The settings file is the user's to edit by hand, and anything may have
// been saved over it. Every input is taken as a settings file: keys are read
// from it and written into it, and the promises of the settings text are
// checked; a broken promise aborts, so that the fuzzer keeps the input as a
// reproducer.
#include "model/utf8.h"
#include "platform/profiletext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace sharetide;

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "settings_fuzzer: broken: %s\n", what);
        std::abort();
    }
}

struct TName {
    std::string Section;
    std::string Key;
};

// What the file holds, told apart only as far as the checks need: its
// byte-order mark, the size of its characters and the order of their bytes.
struct TLayout {
    std::size_t Mark = 0;
    std::size_t Unit = 1;
    bool LittleEndian = true;

    explicit TLayout(std::string_view file)
    {
        if (file.starts_with("\xEF\xBB\xBF")) {
            Mark = 3;
        } else if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) {
            Mark = 2;
            Unit = 2;
            LittleEndian = file[0] == '\xFF';
        }
    }

    std::string Char(char c) const
    {
        if (Unit == 1)
            return std::string(1, c);
        return LittleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }

    // The lines after the mark, each with its line end: a line ends after
    // every line feed.
    std::vector<std::string_view> Lines(std::string_view file) const
    {
        std::vector<std::string_view> lines;
        const std::string lf = Char('\n');
        std::size_t begin = Mark;
        for (std::size_t at = Mark; at + Unit <= file.size(); at += Unit) {
            if (file.substr(at, Unit) == lf) {
                lines.push_back(file.substr(begin, at + Unit - begin));
                begin = at + Unit;
            }
        }
        if (begin < file.size())
            lines.push_back(file.substr(begin));
        return lines;
    }

    // The ASCII characters of the file, enough to pick names from it.
    std::string Ascii(std::string_view file) const
    {
        std::string text;
        for (std::size_t at = Mark; at + Unit <= file.size(); at += Unit) {
            const char c = Unit == 1 ? file[at] : LittleEndian ? file[at] : file[at + 1];
            const char other = Unit == 1 ? '\0' : LittleEndian ? file[at + 1] : file[at];
            text += other == '\0' ? c : '?';
        }
        return text;
    }
};

std::string_view Trimmed(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\v\f";
    const std::size_t first = s.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trimmed(a);
    b = Trimmed(b);
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&fold](char x, char y) {
               return fold(x) == fold(y);
           });
}

// Names of letters, digits, blanks inside, dots, dashes and underscores are
// always written.
bool Plain(std::string_view name)
{
    name = Trimmed(name);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.'
            || c == '-' || c == '_';
    });
}

// The program's own keys, one of them in another case, a section it never
// has, and the first keys the file holds under the section above them.
std::vector<TName> Names(std::string_view file, const TLayout& layout)
{
    std::vector<TName> names = {
        {"General", "AppWindowWidth"}, {"grid", "FONTNAME"}, {"Options", "KeepOnAdding"}, {"New Section", "Key"}};
    const std::string text = layout.Ascii(file);
    std::string section;
    std::size_t begin = 0;
    while (begin < text.size() && names.size() < 8) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + begin, end - begin);
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        const std::size_t eq = line.find('=');
        if (open != std::string_view::npos && close != std::string_view::npos && open < close && eq == std::string_view::npos)
            section = std::string(line.substr(open + 1, close - open - 1));
        else if (eq != std::string_view::npos && !section.empty())
            names.push_back({section, std::string(line.substr(0, eq))});
        begin = end + 1;
    }
    return names;
}

std::vector<std::string> Values(std::string_view file, const TLayout& layout)
{
    const std::vector<std::string_view> lines = layout.Lines(file);
    const std::string_view first = lines.empty() ? std::string_view() : lines.front().substr(0, 64);
    return {"1", "", " padded ", "\"quoted\"", "two\r\nlines", std::string(300, 'v'), "Sch\xC3\xB6n", std::string(first)};
}

// The new file differs from the old one by one line of the key's, or by
// new lines at one place, the old last line perhaps gaining its line end.
void CheckOtherLinesKept(std::string_view before, std::string_view after, const TLayout& layout, bool existed)
{
    Check(after.substr(0, layout.Mark) == before.substr(0, layout.Mark), "the byte-order mark changed");
    const std::vector<std::string_view> old = layout.Lines(before);
    const std::vector<std::string_view> now = layout.Lines(after);
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head
           && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const std::size_t removed = old.size() - head - tail;
    const std::size_t added = now.size() - head - tail;

    const std::string lf = layout.Char('\n');
    const auto lineEnd = [&lf, &layout](std::string_view line) {
        if (!line.ends_with(lf))
            return std::string_view();
        const std::string crlf = layout.Char('\r') + lf;
        return line.ends_with(crlf) ? line.substr(line.size() - crlf.size()) : line.substr(line.size() - lf.size());
    };

    if (existed) {
        Check(removed == 1 && added == 1, "a write to a key the file holds changed more than its line");
        Check(lineEnd(old[head]) == lineEnd(now[head]), "the key's line lost its line end");
        return;
    }
    if (removed == 0) {
        Check(added >= 1 && added <= 3, "a new key added no line or too many");
        return;
    }
    Check(removed == 1 && head + 1 == old.size() && lineEnd(old[head]).empty(),
          "a new key changed a line other than an unfinished last one");
    Check(added >= 2 && added <= 4, "a new key after an unfinished last line added no line or too many");
    // Its own bytes stay; a carriage return it ended in may now belong to
    // its line end.
    const std::string_view extended = now[head];
    const std::string_view gained = extended.substr(std::min(old[head].size(), extended.size()));
    Check(extended.starts_with(old[head]) && (gained == lf || gained == layout.Char('\r') + lf),
          "the unfinished last line changed other than by gaining a line end");
}

// `held` has what the file gives for each of `names` before the write.
void CheckWrite(std::string_view file, const TLayout& layout, const TName& name, const std::string& value,
                const std::vector<TName>& names, const std::vector<std::optional<std::string>>& held)
{
    const std::optional<std::string> written = WriteProfileValue(file, name.Section, name.Key, value);
    const bool utf16 = layout.Unit == 2;
    if (!written) {
        const bool refusable = !Plain(name.Section) || !Plain(name.Key)
            || (utf16 && ((file.size() - layout.Mark) % 2 != 0 || !IsUtf8(value)));
        Check(refusable, "a plain key was not written");
        return;
    }

    std::string expected = value;
    std::replace(expected.begin(), expected.end(), '\r', ' ');
    std::replace(expected.begin(), expected.end(), '\n', ' ');
    const std::optional<std::string>& was = held[static_cast<std::size_t>(&name - names.data())];
    Check(ReadProfileValue(*written, name.Section, name.Key) == expected, "a written value does not read back");
    if (was == expected)
        Check(*written == file, "writing the value the file holds changed the file");
    else
        CheckOtherLinesKept(file, *written, layout, was.has_value());
    Check(WriteProfileValue(*written, name.Section, name.Key, value) == *written,
          "writing the same value twice changed the file");

    for (std::size_t i = 0; i < names.size(); ++i) {
        const TName& other = names[i];
        if (SameName(other.Section, name.Section) && SameName(other.Key, name.Key))
            continue;
        Check(ReadProfileValue(*written, other.Section, other.Key) == held[i], "a write changed the value of another key");
    }
}

// A section read whole gives each key once, with the value a read of that
// key alone gives, and misses no key such a read finds.
void CheckSection(std::string_view file, const std::vector<TName>& names, const std::vector<std::optional<std::string>>& held)
{
    for (const TName& name : names) {
        const auto pairs = ReadProfileSection(file, name.Section);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Check(ReadProfileValue(file, name.Section, pairs[i].first) == pairs[i].second,
                  "a section's value is not the key's");
            for (std::size_t j = 0; j < i; ++j)
                Check(!SameName(pairs[i].first, pairs[j].first), "a section gave a key twice");
        }
        if (held[static_cast<std::size_t>(&name - names.data())])
            Check(std::any_of(pairs.begin(), pairs.end(),
                              [&name](const auto& pair) { return SameName(pair.first, name.Key); }),
                  "a section missed a key the file holds");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const TLayout layout(file);
    const std::vector<TName> names = Names(file, layout);
    const std::vector<std::string> values = Values(file, layout);
    std::vector<std::optional<std::string>> held;
    for (const TName& name : names)
        held.push_back(ReadProfileValue(file, name.Section, name.Key));
    CheckSection(file, names, held);
    for (std::size_t i = 0; i < names.size(); ++i)
        CheckWrite(file, layout, names[i], values[(i + size) % values.size()], names, held);
    return 0;
}
