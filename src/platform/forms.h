#pragma once

#include <QObject>
#include <QString>

#include "fonts.h"

#include <functional>

class QAction;
class QWidget;

namespace sharetide {

// A hint is " short|long" or just " long": the short part is a control's
// tooltip, the long part (or the whole hint) its status-line text.
QString HintShortPart(const QString& hint);
QString HintLongPart(const QString& hint);
void SetHint(QWidget* widget, const QString& hint);
void SetHint(QAction* action, const QString& hint);

// A short sound that tells the user a key or a text was not taken. Tests
// put their own in its place; the one it replaces comes back.
void Beep();
std::function<void()> SetBeepSound(std::function<void()> sound);

// Puts a window in the middle of the primary screen's free area.
void CentreOnScreen(QWidget* window);

// Makes a window that is not shown yet and, on X, stacks it beneath the
// others, so that showing it leaves them on top. Other window systems stack
// new windows themselves, and warn if asked.
void CreateBeneath(QWidget* window);

// A dialog's hints belong in the status line of the window that opened it:
// the status-line texts of the dialog's controls go to its parent window.
void ForwardHintsToOwner(QWidget* dialog);

// Lets a form see keystrokes before its controls: Enter in any control of
// the form is swallowed and moves the focus on as Tab does. Push buttons keep
// Enter, which presses them.
class TEnterMovesFocus : public QObject {
    Q_OBJECT

public:
    // Watches every control of `form`; owned by the form.
    static TEnterMovesFocus* Install(QWidget* form);

    // The next control in tab order from `from` that can take the focus.
    static QWidget* NextInTabOrder(QWidget* from);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEnterMovesFocus(QWidget* form);
    QWidget* m_form;
};

} // namespace sharetide
