#include "recentfunds.h"

#include "model/utf8.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QByteArray>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace sharetide {

namespace {

constexpr qsizetype kLongestCaption = 70;

// How many bytes from `at` make one printable character of valid UTF-8;
// 0 when the bytes there start none. U+FEFF, which text tools may strip
// as a byte order mark, is written as bytes too.
std::size_t PrintableAt(const std::string& bytes, std::size_t at)
{
    std::size_t next = at;
    const std::optional<char32_t> c = NextUtf8(bytes, next);
    // A plain "%" counts as unprintable so that decoding gives the same path back: "50%.trx" is
    // written as "50%25.trx".
    if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0) || *c == '%' || *c == 0xFEFF)
        return 0;
    return next - at;
}

bool Usable(const std::string& path)
{
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

} // namespace

void TRecentFunds::Use(const std::string& given)
{
    // A fund named on the command line by a relative path is found from
    // the folder the program started in; the list must find it from any.
    std::string path = given;
    if (!path.empty() && path.front() != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
        if (error)
            return;
        // "./" is left out; ".." is kept, as through a linked folder it
        // need not lead where the name suggests.
        std::filesystem::path cleaned;
        for (const std::filesystem::path& part : absolute)
            if (part != ".")
                cleaned /= part;
        path = cleaned.string();
    }
    Forget(path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<std::size_t>(kMax))
        m_paths.resize(kMax);
}

void TRecentFunds::Forget(const std::string& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

void TRecentFunds::SetFromSettings(const std::array<QString, kMax>& texts)
{
    m_paths.clear();
    for (const QString& text : texts) {
        const std::string path = RecentFundPath(text);
        // Tested after decoding, since "%00" becomes a zero byte only then.
        if (Usable(path) && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

std::array<QString, TRecentFunds::kMax> TRecentFunds::ForSettings() const
{
    std::array<QString, kMax> texts;
    std::size_t next = 0;
    for (const std::string& path : m_paths) {
        const QString text = RecentFundText(path);
        // Only a stored text advances `next`, so a skipped one leaves no gap.
        if (text.size() <= TProfile::kMaxValueLength)
            texts[next++] = text;
    }
    return texts;
}

namespace {

struct TRecentCommand {
    std::string Name;
    std::string Number;
};

const TRecentCommand& RecentCommand(int index)
{
    static const std::array<TRecentCommand, TRecentFunds::kMax> commands = [] {
        std::array<TRecentCommand, TRecentFunds::kMax> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = {"mnuFileRecent" + std::to_string(i + 1), "&" + std::to_string(i + 1)};
        return made;
    }();
    return commands.at(static_cast<std::size_t>(index));
}

} // namespace

bool IsGoneFromDisk(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(std::filesystem::path(path), error).type()
           == std::filesystem::file_type::not_found;
}

const char* RecentFundCommand(int index)
{
    return RecentCommand(index).Name.c_str();
}

const char* RecentFundNumber(int index)
{
    return RecentCommand(index).Number.c_str();
}

QString RecentFundCaption(int index, const std::string& path)
{
    QString name = FromUtf8(path);
    if (name.size() > kLongestCaption) {
        // Keeps 34 characters from each end, 69 with the ellipsis.
        const qsizetype keep = kLongestCaption / 2 - 1;
        name = name.left(keep) + QStringLiteral("\u2026") + name.right(keep);
    }
    // Doubled after the shortening, which could otherwise cut a pair in half.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

QString RecentFundText(const std::string& path)
{
    std::string text;
    for (std::size_t at = 0; at < path.size();) {
        if (const std::size_t length = PrintableAt(path, at)) {
            text.append(path, at, length);
            at += length;
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        // Unsigned, so that the shift gives an index from 0 to 15: byte 0xE9 becomes "%E9".
        const auto byte = static_cast<unsigned char>(path[at++]);
        text += '%';
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return QString::fromStdString(text);
}

std::string RecentFundPath(const QString& text)
{
    return QByteArray::fromPercentEncoding(text.toUtf8()).toStdString();
}

} // namespace sharetide
