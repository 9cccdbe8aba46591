#include "fonts.h"

#include <QStringList>

namespace sharetide {

void InstallFontSubstitutes()
{
    // Qt tries these in order, so an earlier name wins when several are installed.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                                QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
}

QFont FormFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels doesn't vary with the screen's DPI.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace sharetide
