// The settings profile: window placement, the add options, the ledger's
// column widths and font, read once at start and written once at the end.
#include "fmain.h"
#include "ledgerpage.h"
#include "platform/profile.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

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

// The screens the window may stand on, the primary one first.
QList<QRect> Screens(const QRect& given)
{
    if (given.isValid())
        return {given};
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->geometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->geometry();
    if (screens.isEmpty())
        screens << QRect(0, 0, 1024, 768);
    return screens;
}

const char* const kOptionKeys[][2] = {
    {"mnuTransactionAddOptionsKeepAdding", "KeepOnAdding"},
    {"mnuTransactionAddOptionsLastDollarAmount", "UseLastDollarAmount"},
    {"mnuTransactionAddOptionsLastSharePrice", "UseLastSharePrice"},
    {"mnuTransactionAddOptionsLastTransType", "UseLastTransType"},
};

} // namespace

void TfrmMain::ReadProfile()
{
    if (m_services.ProfilePath.isEmpty())
        return;
    const TProfile profile(m_services.ProfilePath);
    const QList<QRect> screens = Screens(m_services.Screen);
    const QRect screen = screens.constFirst();

    // A size no screen could show is not a size the user chose.
    auto dimension = [](int value, int fallback, int limit) { return value >= 100 && value <= limit ? value : fallback; };
    const int width = dimension(profile.ReadInteger(kGeneral, QStringLiteral("AppWindowWidth"),
                                                    RoundEven(screen.width() * 0.9L)),
                                RoundEven(screen.width() * 0.9L), 4 * screen.width());
    const int height = dimension(profile.ReadInteger(kGeneral, QStringLiteral("AppWindowHeight"),
                                                     RoundEven(screen.height() * 0.9L)),
                                 RoundEven(screen.height() * 0.9L), 4 * screen.height());
    resize(width, height);
    const int centredTop = screen.top() + RoundEven((screen.height() - height) / 2.0L);
    const int centredLeft = screen.left() + RoundEven((screen.width() - width) / 2.0L);
    int top = profile.ReadInteger(kGeneral, QStringLiteral("AppWindowTop"), centredTop);
    int left = profile.ReadInteger(kGeneral, QStringLiteral("AppWindowLeft"), centredLeft);
    // A place where too little of the window would show on any screen (a
    // screen since removed, a damaged file) brings it back to the centre.
    const QRect placed(left, top, width, height);
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&placed](const QRect& s) {
        const QRect seen = s.intersected(placed);
        return seen.width() >= 100 && seen.height() >= 50 && placed.top() >= s.top() - 10;
    });
    if (!reachable) {
        top = centredTop;
        left = centredLeft;
    }
    move(left, top);

    // Keep Adding Mode is on unless the file says otherwise.
    bool keepAdding = true;
    for (const auto& [name, key] : kOptionKeys) {
        Command(name)->setChecked(profile.ReadInteger(kOptions, QString::fromLatin1(key), keepAdding ? 1 : 0) == 1);
        keepAdding = false;
    }

    for (int c = 0; c < 7; ++c) {
        const int w = profile.ReadInteger(kGrid, QStringLiteral("ColWidth%1").arg(c), kDefaultColumnWidths[c]);
        m_ledgerPage->SetColumnWidth(c, w >= 0 && w <= 5000 ? w : kDefaultColumnWidths[c]);
    }

    const QColor color = ColorFromValue(profile.ReadInteger(kGrid, QStringLiteral("FontColor"), 0));
    QFont font = m_ledgerPage->GridFont();
    QString face = profile.ReadString(kGrid, QStringLiteral("FontName"), QStringLiteral("MS Sans Serif")).trimmed();
    font.setFamily(face.isEmpty() ? QStringLiteral("MS Sans Serif") : face);
    const int size = profile.ReadInteger(kGrid, QStringLiteral("FontSize"), 8);
    font.setPointSize(size >= 1 && size <= 400 ? size : 8);
    font.setBold(profile.ReadInteger(kGrid, QStringLiteral("FontBold"), 1) == 1);
    font.setItalic(profile.ReadInteger(kGrid, QStringLiteral("FontItalic"), 0) == 1);
    m_ledgerPage->SetGridFont(font, color);
}

void TfrmMain::WriteProfile()
{
    if (m_services.ProfilePath.isEmpty())
        return;
    const TProfile profile(m_services.ProfilePath);
    const auto put = [&profile](const QString& section, const char* key, const QString& value) {
        profile.WriteString(section, QString::fromLatin1(key), value);
    };
    const auto number = [](int value) { return QString::number(value); };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };

    put(kGeneral, "AppWindowWidth", number(width()));
    put(kGeneral, "AppWindowHeight", number(height()));
    put(kGeneral, "AppWindowTop", number(y()));
    put(kGeneral, "AppWindowLeft", number(x()));
    const auto option = [this, &flag](const char* name) { return flag(Command(name)->isChecked()); };
    put(kOptions, "KeepOnAdding", option("mnuTransactionAddOptionsKeepAdding"));
    put(kOptions, "UseLastDollarAmount", option("mnuTransactionAddOptionsLastDollarAmount"));
    put(kOptions, "UseLastTransType", option("mnuTransactionAddOptionsLastTransType"));
    put(kOptions, "UseLastSharePrice", option("mnuTransactionAddOptionsLastSharePrice"));
    for (int c = 0; c < 7; ++c)
        profile.WriteString(kGrid, QStringLiteral("ColWidth%1").arg(c), number(m_ledgerPage->ColumnWidth(c)));
    const QFont font = m_ledgerPage->GridFont();
    put(kGrid, "FontColor", number(ColorValue(m_ledgerPage->GridFontColor())));
    put(kGrid, "FontName", font.family());
    put(kGrid, "FontSize", number(font.pointSize() > 0 ? font.pointSize() : RoundEven(font.pixelSize() * 0.75L)));
    put(kGrid, "FontBold", flag(font.bold()));
    put(kGrid, "FontItalic", flag(font.italic()));
}

void TfrmMain::btnSetGridFontClick()
{
    if (const auto choice = m_services.Dialogs->ChooseFont(
            this, TFontChoice{m_ledgerPage->GridFont(), m_ledgerPage->GridFontColor()}))
        m_ledgerPage->SetGridFont(choice->Font, choice->Color);
}

} // namespace sharetide
