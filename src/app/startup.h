#pragma once

#include <QtGlobal>

class QIcon;
class QPixmap;
class QString;

namespace sharetide {

class TfrmSplash;

// Runs the program: the splash window, the main window with the fund file
// named on the command line, the event loop. Returns the exit code.
int RunSharetide(int argc, char** argv);

// Shows the splash window and paints it at once. It belongs to no window and
// destroys itself when its timer ends; until then the caller may delete it.
TfrmSplash* ShowSplash();

// A picture drawn at build time from its SVG source, for a screen of the
// given density: ":/app/NAME.png", or NAME@2x.png where the screen is dense,
// made to fit a density between the two. Null when there is none.
QPixmap StartPicture(const QString& name, qreal ratio);

// The program's icon as drawn at build time, at single and double size.
QIcon ProgramIcon();

} // namespace sharetide
