#pragma once

#include <QFont>

namespace sharetide {

// The program asks for "MS Sans Serif" throughout; where it is missing, the
// nearest fonts of like width stand in, so that text keeps the room it was
// laid out for.
void InstallFontSubstitutes();

// The forms' font: "MS Sans Serif" (or its stand-in) at a pixel height.
QFont FormFont(int pixels, bool bold);

} // namespace sharetide
