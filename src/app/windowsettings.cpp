// The settings file's keys: window placement, the add options, the ledger's
// column widths and its font.
#include "windowsettings.h"

#include "platform/profile.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace sharetide {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kOptions = QStringLiteral("Options");
const QString kGrid = QStringLiteral("Grid");
constexpr int kDefaultColumnWidths[7] = {70, 50, 80, 80, 80, 90, 90};

// To the nearest whole number, a half to the even neighbour.
int RoundEven(long double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// The colour as a profile stores it: red in the low byte, then green, blue.
int ColorValue(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor ColorFromValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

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

TWindowSettings ReadWindowSettings(const QString& path, const QList<QRect>& screens, const QFont& gridFont)
{
    const TProfile profile(path);
    const QRect screen = screens.constFirst();
    TWindowSettings s;

    // A size no screen could show is not a size the user chose.
    auto dimension = [](int value, int fallback, int limit) { return value >= 100 && value <= limit ? value : fallback; };
    const int width = dimension(profile.ReadInteger(kGeneral, QStringLiteral("AppWindowWidth"),
                                                    RoundEven(screen.width() * 0.9L)),
                                RoundEven(screen.width() * 0.9L), 4 * screen.width());
    const int height = dimension(profile.ReadInteger(kGeneral, QStringLiteral("AppWindowHeight"),
                                                     RoundEven(screen.height() * 0.9L)),
                                 RoundEven(screen.height() * 0.9L), 4 * screen.height());
    const int centredTop = screen.top() + RoundEven((screen.height() - height) / 2.0L);
    const int centredLeft = screen.left() + RoundEven((screen.width() - width) / 2.0L);
    s.Geometry = QRect(profile.ReadInteger(kGeneral, QStringLiteral("AppWindowLeft"), centredLeft),
                       profile.ReadInteger(kGeneral, QStringLiteral("AppWindowTop"), centredTop), width, height);
    // A place where too little of the window would show on any screen (a
    // screen since removed, a damaged file) brings it back to the centre.
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&s](const QRect& on) {
        const QRect seen = on.intersected(s.Geometry);
        return seen.width() >= 100 && seen.height() >= 50 && s.Geometry.top() >= on.top() - 10;
    });
    if (!reachable)
        s.Geometry.moveTo(centredLeft, centredTop);
    // The window stays whole inside the free area of the screen that shows
    // most of it: a size saved at another scale, or on a larger screen,
    // would leave the tabs and the status line out of reach.
    const QRect* on = &screen;
    long long best = -1;
    for (const QRect& candidate : screens) {
        const QRect seen = candidate.intersected(s.Geometry);
        const long long area = seen.isEmpty() ? 0 : static_cast<long long>(seen.width()) * seen.height();
        if (area > best) {
            best = area;
            on = &candidate;
        }
    }
    s.Geometry.setSize(s.Geometry.size().boundedTo(on->size()));
    s.Geometry.moveLeft(std::clamp(s.Geometry.left(), on->left(), on->left() + on->width() - s.Geometry.width()));
    s.Geometry.moveTop(std::clamp(s.Geometry.top(), on->top(), on->top() + on->height() - s.Geometry.height()));

    const auto option = [&profile](const char* key, int fallback) {
        return profile.ReadInteger(kOptions, QString::fromLatin1(key), fallback) == 1;
    };
    s.KeepOnAdding = option("KeepOnAdding", 1);
    s.UseLastDollarAmount = option("UseLastDollarAmount", 0);
    s.UseLastSharePrice = option("UseLastSharePrice", 0);
    s.UseLastTransType = option("UseLastTransType", 0);

    for (int c = 0; c < 7; ++c) {
        const int w = profile.ReadInteger(kGrid, QStringLiteral("ColWidth%1").arg(c), kDefaultColumnWidths[c]);
        s.ColumnWidths[static_cast<std::size_t>(c)] = w >= 0 && w <= 5000 ? w : kDefaultColumnWidths[c];
    }

    s.GridFontColor = ColorFromValue(profile.ReadInteger(kGrid, QStringLiteral("FontColor"), 0));
    s.GridFont = gridFont;
    const QString face = profile.ReadString(kGrid, QStringLiteral("FontName"), QStringLiteral("MS Sans Serif")).trimmed();
    s.GridFont.setFamily(face.isEmpty() ? QStringLiteral("MS Sans Serif") : face);
    const int size = profile.ReadInteger(kGrid, QStringLiteral("FontSize"), 8);
    s.GridFont.setPointSize(size >= 1 && size <= 400 ? size : 8);
    s.GridFont.setBold(profile.ReadInteger(kGrid, QStringLiteral("FontBold"), 1) == 1);
    s.GridFont.setItalic(profile.ReadInteger(kGrid, QStringLiteral("FontItalic"), 0) == 1);
    return s;
}

void WriteWindowSettings(const QString& path, const TWindowSettings& s)
{
    const TProfile profile(path);
    const auto put = [&profile](const QString& section, const QString& key, const QString& value) {
        profile.WriteString(section, key, value);
    };
    const auto number = [](int value) { return QString::number(value); };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    put(kGeneral, QStringLiteral("AppWindowWidth"), number(s.Geometry.width()));
    put(kGeneral, QStringLiteral("AppWindowHeight"), number(s.Geometry.height()));
    put(kGeneral, QStringLiteral("AppWindowTop"), number(s.Geometry.top()));
    put(kGeneral, QStringLiteral("AppWindowLeft"), number(s.Geometry.left()));
    put(kOptions, QStringLiteral("KeepOnAdding"), flag(s.KeepOnAdding));
    put(kOptions, QStringLiteral("UseLastDollarAmount"), flag(s.UseLastDollarAmount));
    put(kOptions, QStringLiteral("UseLastTransType"), flag(s.UseLastTransType));
    put(kOptions, QStringLiteral("UseLastSharePrice"), flag(s.UseLastSharePrice));
    for (int c = 0; c < 7; ++c)
        put(kGrid, QStringLiteral("ColWidth%1").arg(c), number(s.ColumnWidths[static_cast<std::size_t>(c)]));
    const QFont& font = s.GridFont;
    put(kGrid, QStringLiteral("FontColor"), number(ColorValue(s.GridFontColor)));
    put(kGrid, QStringLiteral("FontName"), font.family());
    put(kGrid, QStringLiteral("FontSize"),
        number(font.pointSize() > 0 ? font.pointSize() : RoundEven(font.pixelSize() * 0.75L)));
    put(kGrid, QStringLiteral("FontBold"), flag(font.bold()));
    put(kGrid, QStringLiteral("FontItalic"), flag(font.italic()));
}

} // namespace sharetide
