#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

namespace sharetide {

// The preferences the settings file keeps from one run to the next, as the
// main window applies them.
struct TWindowSettings {
    QRect Geometry;  // the window's size and place
    bool KeepOnAdding = true;
    bool UseLastDollarAmount = false;
    bool UseLastSharePrice = false;
    bool UseLastTransType = false;
    std::array<int, 7> ColumnWidths{70, 50, 80, 80, 80, 90, 90};
    QFont GridFont;
    QColor GridFontColor = Qt::black;
};

// Reads every key of the file at `path`, a missing or unreadable one as its
// default. `screens` are the free areas of the screens the window may stand
// on, the primary first; the window comes back whole inside one of them.
// `gridFont` is the grid's font before, whose other parts the file leaves as
// they are.
TWindowSettings ReadWindowSettings(const QString& path, const QList<QRect>& screens, const QFont& gridFont);

// Writes every key, in its section; the other lines of the file stay.
void WriteWindowSettings(const QString& path, const TWindowSettings& settings);

// The free areas of the system's screens, the primary one first; `given`
// alone when valid.
QList<QRect> WindowScreens(const QRect& given);

} // namespace sharetide
