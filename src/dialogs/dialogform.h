#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace sharetide {

// What every modal dialog of the program shares: its caption, the bold
// 11-pixel form font, a fixed client area, a place in the middle of the
// screen, Enter moving the focus on as Tab does, and hints that show in the
// status line of the window that opened it. `closeBox` keeps the title bar's
// system menu and close box; without it the dialog can only be closed by its
// own buttons (and Esc, which presses Cancel).
void SetUpDialogForm(QDialog* dialog, const QString& caption, QSize clientSize, bool closeBox);

// Runs `handler` every time `control` loses the focus, to another control or
// to a button that is being pressed, before that button acts: the moment an
// edit's text is read and the edit rewritten from what was stored.
void OnExit(QWidget* control, std::function<void()> handler);

} // namespace sharetide
