// The settings file's keys: window placement, the add options, the ledger's
// column widths and its font, and the funds used lately.
#include "windowsettings.h"

#include "calculators/portfoliotext.h"
#include "platform/profile.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sharetide {

namespace {

using S = TWindowSettings;
using P = TPortfolioSettings;

// To the nearest whole number, a half to the even neighbour.
int RoundEven(long double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// What a default or a check may look at: the screen the window opens on
// and the keys read before (a file with only a size still gets the window
// centred for that size).
struct TReading {
    QRect Screen;
    const S& SoFar;
};

int DefaultWidth(const TReading& r)
{
    return RoundEven(r.Screen.width() * 0.9L);
}
int DefaultHeight(const TReading& r)
{
    return RoundEven(r.Screen.height() * 0.9L);
}
int CentredTop(const TReading& r)
{
    return r.Screen.top() + RoundEven((r.Screen.height() - r.SoFar.AppWindowHeight) / 2.0L);
}
int CentredLeft(const TReading& r)
{
    return r.Screen.left() + RoundEven((r.Screen.width() - r.SoFar.AppWindowWidth) / 2.0L);
}

// A size no screen could show is not a size the user chose.
bool FitsWidth(int value, const TReading& r)
{
    return value >= 100 && value <= 4 * r.Screen.width();
}
bool FitsHeight(int value, const TReading& r)
{
    return value >= 100 && value <= 4 * r.Screen.height();
}
bool ColumnWidth(int value, const TReading&)
{
    return value >= 0 && value <= 5000;
}
bool PointSize(int value, const TReading&)
{
    return value >= 1 && value <= 400;
}

// One element of an array member.
template <class T, std::size_t N>
struct TElement {
    std::array<T, N> S::*Array;
    std::size_t Index;
};

using TMember = std::variant<int S::*, bool S::*, QString S::*, TElement<int, S::kColumns>,
                             TElement<QString, S::kRecentFunds>, int P::*, QString P::*>;
using TDefault = std::variant<int, const char*, int (*)(const TReading&)>;

struct TKey {
    const char* Section;
    std::string Key;
    TDefault Default;
    TMember Member;
    // A number outside reads as the default.
    bool (*Accept)(int value, const TReading&) = nullptr;
    // Written only when it has something to keep or to clear, so a file
    // without such keys gains none.
    bool Optional = false;
};

constexpr const char* kGeneral = "General";
constexpr const char* kOptions = "Options";
constexpr const char* kGrid = "Grid";
constexpr const char* kRecent = "Recent Funds";
constexpr const char* kPortfolio = "Portfolio";
constexpr const char* kMappings = "Import Mappings";
constexpr const char* kBenchmarks = "Benchmarks";

// In the order they are written, which is also the order they are read in.
std::vector<TKey> MakeKeys()
{
    std::vector<TKey> keys = {
        {kGeneral, "AppWindowWidth", &DefaultWidth, &S::AppWindowWidth, &FitsWidth},
        {kGeneral, "AppWindowHeight", &DefaultHeight, &S::AppWindowHeight, &FitsHeight},
        {kGeneral, "AppWindowTop", &CentredTop, &S::AppWindowTop},
        {kGeneral, "AppWindowLeft", &CentredLeft, &S::AppWindowLeft},
        {kOptions, "KeepOnAdding", 1, &S::KeepOnAdding},
        {kOptions, "UseLastDollarAmount", 0, &S::UseLastDollarAmount},
        {kOptions, "UseLastTransType", 0, &S::UseLastTransType},
        {kOptions, "UseLastSharePrice", 0, &S::UseLastSharePrice},
        {kGrid, "ColWidth0", 70, TElement<int, S::kColumns>{&S::ColumnWidths, 0}, &ColumnWidth},
        {kGrid, "ColWidth1", 50, TElement<int, S::kColumns>{&S::ColumnWidths, 1}, &ColumnWidth},
        {kGrid, "ColWidth2", 80, TElement<int, S::kColumns>{&S::ColumnWidths, 2}, &ColumnWidth},
        {kGrid, "ColWidth3", 80, TElement<int, S::kColumns>{&S::ColumnWidths, 3}, &ColumnWidth},
        {kGrid, "ColWidth4", 80, TElement<int, S::kColumns>{&S::ColumnWidths, 4}, &ColumnWidth},
        {kGrid, "ColWidth5", 90, TElement<int, S::kColumns>{&S::ColumnWidths, 5}, &ColumnWidth},
        {kGrid, "ColWidth6", 90, TElement<int, S::kColumns>{&S::ColumnWidths, 6}, &ColumnWidth},
        {kGrid, "FontColor", 0, &S::FontColor},
        {kGrid, "FontName", "MS Sans Serif", &S::FontName},
        {kGrid, "FontSize", 8, &S::FontSize, &PointSize},
        {kGrid, "FontBold", 1, &S::FontBold},
        {kGrid, "FontItalic", 0, &S::FontItalic},
        {kPortfolio, "Folder", "", &P::Folder},
        {kPortfolio, "Subfolders", 0, &P::Subfolders},
        {kPortfolio, "SortColumn", pcName, &P::SortColumn},
        {kPortfolio, "SortOrder", 0, &P::SortOrder},
        {kPortfolio, "Widths", "", &P::Widths},
    };
    // As many as the list of recent funds holds.
    for (std::size_t i = 0; i < S::kRecentFunds; ++i)
        keys.push_back({.Section = kRecent,
                        .Key = "Fund" + std::to_string(i + 1),
                        .Default = "",
                        .Member = TElement<QString, S::kRecentFunds>{&S::RecentFunds, i},
                        .Optional = true});
    return keys;
}

const std::vector<TKey>& Keys()
{
    static const std::vector<TKey> keys = MakeKeys();
    return keys;
}

template <class... F>
struct TOverload : F... {
    using F::operator()...;
};

int NumberDefault(const TKey& key, const TReading& reading)
{
    if (const auto* fixed = std::get_if<int>(&key.Default))
        return *fixed;
    return std::get<int (*)(const TReading&)>(key.Default)(reading);
}

QString TextDefault(const TKey& key)
{
    return QString::fromUtf8(std::get<const char*>(key.Default));
}

void ReadKey(const TProfile& profile, const TKey& key, S& s, const TReading& reading)
{
    const QString section = QString::fromLatin1(key.Section);
    const QString name = QString::fromStdString(key.Key);
    const auto number = [&] {
        const int fallback = NumberDefault(key, reading);
        const int value = profile.ReadInteger(section, name, fallback);
        return key.Accept && !key.Accept(value, reading) ? fallback : value;
    };
    std::visit(TOverload{
                   [&](int S::*m) { s.*m = number(); },
                   // A switch is on when it holds exactly 1.
                   [&](bool S::*m) { s.*m = number() == 1; },
                   [&](QString S::*m) { s.*m = profile.ReadString(section, name, TextDefault(key)); },
                   [&](TElement<int, S::kColumns> e) { (s.*e.Array)[e.Index] = number(); },
                   [&](TElement<QString, S::kRecentFunds> e) {
                       (s.*e.Array)[e.Index] = profile.ReadString(section, name, TextDefault(key));
                   },
                   [&](int P::*m) { s.Portfolio.*m = number(); },
                   [&](QString P::*m) { s.Portfolio.*m = profile.ReadString(section, name, TextDefault(key)); },
               },
               key.Member);
}

QString ValueOf(const TKey& key, const S& s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return std::visit(TOverload{
                          [&](int S::*m) { return QString::number(s.*m); },
                          [&](bool S::*m) { return flag(s.*m); },
                          [&](QString S::*m) { return s.*m; },
                          [&](TElement<int, S::kColumns> e) { return QString::number((s.*e.Array)[e.Index]); },
                          [&](TElement<QString, S::kRecentFunds> e) { return (s.*e.Array)[e.Index]; },
                          [&](int P::*m) { return QString::number(s.Portfolio.*m); },
                          [&](QString P::*m) { return s.Portfolio.*m; },
                      },
                      key.Member);
}

// The Portfolio window keeps its keys itself, when it closes.
bool IsPortfolioKey(const TKey& key)
{
    return std::string_view(key.Section) == kPortfolio;
}

void WriteKeys(const QString& path, const S& s, bool portfolio)
{
    const TProfile profile(path);
    for (const TKey& key : Keys()) {
        if (IsPortfolioKey(key) != portfolio)
            continue;
        const QString section = QString::fromLatin1(key.Section);
        const QString name = QString::fromStdString(key.Key);
        const QString value = ValueOf(key, s);
        if (key.Optional && value.isEmpty() && profile.ReadString(section, name, QString()).isEmpty())
            continue;
        profile.WriteString(section, name, value);
    }
}

} // namespace

void TWindowSettings::SetGeometry(const QRect& geometry)
{
    AppWindowWidth = geometry.width();
    AppWindowHeight = geometry.height();
    AppWindowTop = geometry.top();
    AppWindowLeft = geometry.left();
}

QFont TWindowSettings::GridFont(const QFont& base) const
{
    QFont font = base;
    const QString face = FontName.trimmed();
    font.setFamily(face.isEmpty() ? QStringLiteral("MS Sans Serif") : face);
    font.setPointSize(FontSize);
    font.setBold(FontBold);
    font.setItalic(FontItalic);
    return font;
}

// The colour as a profile stores it: red in the low byte, then green, blue.
QColor TWindowSettings::GridFontColor() const
{
    return QColor(FontColor & 0xFF, (FontColor >> 8) & 0xFF, (FontColor >> 16) & 0xFF);
}

void TWindowSettings::SetGridFont(const QFont& font, const QColor& color)
{
    FontColor = color.red() | (color.green() << 8) | (color.blue() << 16);
    FontName = font.family();
    FontSize = font.pointSize() > 0 ? font.pointSize() : RoundEven(font.pixelSize() * 0.75L);
    FontBold = font.bold();
    FontItalic = font.italic();
}

std::optional<import::TCsvMapping> TSettingsCsvMappings::Recall(const import::TCsvHeader& header) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    // Keys match whatever their case, as the file's do.
    std::unordered_map<std::string, std::string> kept;
    for (const auto& [key, value] : TProfile(m_path).ReadSection(QString::fromLatin1(kMappings)))
        kept.emplace(key.toLower().toStdString(), value.toStdString());
    return import::RecallCsvMapping(header, [&kept](const std::string& key) {
        const auto found = kept.find(QString::fromStdString(key).toLower().toStdString());
        return found == kept.end() ? std::string() : found->second;
    });
}

void TSettingsCsvMappings::Remember(const import::TCsvHeader& header, const import::TCsvMapping& mapping)
{
    if (m_path.isEmpty())
        return;
    std::vector<std::pair<QString, QString>> lines;
    import::RememberCsvMapping(header, mapping, [&lines](const std::string& key, const std::string& text) {
        lines.emplace_back(QString::fromStdString(key), QString::fromStdString(text));
    });
    TProfile(m_path).WriteStrings(QString::fromLatin1(kMappings), lines);
}

QList<QRect> WindowScreens(const QRect& given)
{
    if (given.isValid())
        return {given};
    QList<QRect> screens;
    // What panels and docks leave free.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    if (screens.isEmpty())
        screens << QRect(0, 0, 1024, 768);
    return screens;
}

TWindowSettings ReadWindowSettings(const QString& path, const QList<QRect>& screens)
{
    const TProfile profile(path);
    S s;
    const TReading reading{screens.constFirst(), s};
    for (const TKey& key : Keys())
        ReadKey(profile, key, s, reading);

    // A place where too little of the window would show on any screen (a
    // screen since removed, a damaged file) brings it back to the centre.
    const QRect geometry = s.Geometry();
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&geometry](const QRect& on) {
        const QRect seen = on.intersected(geometry);
        return seen.width() >= 100 && seen.height() >= 50 && geometry.top() >= on.top() - 10;
    });
    if (!reachable) {
        s.AppWindowTop = CentredTop(reading);
        s.AppWindowLeft = CentredLeft(reading);
    }
    // The window stays whole inside the free area of the screen that shows
    // most of it: a size saved at another scale, or on a larger screen,
    // would leave the tabs and the status line out of reach.
    QRect placed = s.Geometry();
    const QRect* on = &screens.constFirst();
    long long best = -1;
    for (const QRect& candidate : screens) {
        const QRect seen = candidate.intersected(placed);
        const long long area = seen.isEmpty() ? 0 : static_cast<long long>(seen.width()) * seen.height();
        if (area > best) {
            best = area;
            on = &candidate;
        }
    }
    placed.setSize(placed.size().boundedTo(on->size()));
    placed.moveLeft(std::clamp(placed.left(), on->left(), on->left() + on->width() - placed.width()));
    placed.moveTop(std::clamp(placed.top(), on->top(), on->top() + on->height() - placed.height()));
    s.SetGeometry(placed);
    return s;
}

void WriteWindowSettings(const QString& path, const TWindowSettings& s)
{
    WriteKeys(path, s, false);
}

QString TSettingsBenchmarks::Recall(const QString& fundPath) const
{
    if (m_path.isEmpty())
        return QString();
    return TProfile(m_path).ReadString(QString::fromLatin1(kBenchmarks), fundPath, QString());
}

void TSettingsBenchmarks::Remember(const QString& fundPath, const QString& benchmarkPath)
{
    if (m_path.isEmpty())
        return;
    TProfile(m_path).WriteString(QString::fromLatin1(kBenchmarks), fundPath, benchmarkPath);
}

std::optional<TPortfolioSettings> TSettingsPortfolio::Recall() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    const TProfile profile(m_path);
    S s;
    // None of the Portfolio's defaults looks at the screen.
    const TReading reading{QRect(), s};
    for (const TKey& key : Keys())
        if (IsPortfolioKey(key))
            ReadKey(profile, key, s, reading);
    return s.Portfolio;
}

void TSettingsPortfolio::Remember(const TPortfolioSettings& settings)
{
    if (m_path.isEmpty())
        return;
    S s;
    s.Portfolio = settings;
    WriteKeys(m_path, s, true);
}

} // namespace sharetide
