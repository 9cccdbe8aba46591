#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace sharetide {

// Windows that show whole on their screen, frame and all: a size saved on a
// larger screen or at another scale, or a form's own opening size, would
// otherwise leave a status line or the buttons below the screen's edge.

// `outer` (a window with its frame) shrunk to `area`'s size where larger
// and moved inside it.
QRect FitInside(const QRect& outer, const QRect& area);

// The frame the window system puts around `window`: its own once it has
// one, else the last frame a window of the program was seen to have, else
// a guess (a title bar of the form font's height and thin borders). None
// for a window without a frame.
QMargins FrameMargins(const QWidget* window);

// Shrinks and moves a top-level window so that its frame lies inside the
// free area of its screen (what panels and docks leave). A minimum size
// larger than that room gives way to it.
void FitOnScreen(QWidget* window);

// From now on every window the program opens is fitted so: as it is shown,
// and once more when the window system has put its frame around it.
void FitEveryWindowOnScreen();

} // namespace sharetide
