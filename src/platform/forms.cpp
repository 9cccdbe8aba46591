/*
 * Gives forms their common behaviour: hints, a replaceable beep, window placement and two event
 * filters. A hint is one string, "short|long": SetHint makes the tooltip and the status tip of it,
 * and THintForwarder passes status tips from a dialog on to its owner's window. TEnterMovesFocus
 * watches key presses across the application but acts only on those for its own form's focused
 * control.
 */
#include "forms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace sharetide {

QString HintShortPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

// Only the first bar splits, so later bars stay in the long part. Without a bar, the whole hint
// serves as both parts.
QString HintLongPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(HintShortPart(hint).trimmed());
    widget->setStatusTip(HintLongPart(hint));
}

void SetHint(QAction* action, const QString& hint)
{
    action->setToolTip(HintShortPart(hint).trimmed());
    action->setStatusTip(HintLongPart(hint));
}

namespace {

std::function<void()>& BeepSound()
{
    static std::function<void()> sound = [] { QApplication::beep(); };
    return sound;
}

} // namespace

void Beep()
{
    if (BeepSound())
        BeepSound()();
}

// Hands back the former sound, so that a caller can restore it later. An empty function silences
// Beep.
std::function<void()> SetBeepSound(std::function<void()> sound)
{
    return std::exchange(BeepSound(), std::move(sound));
}

void CentreOnScreen(QWidget* window)
{
    // rect() starts at the window's own corner, so its centre is the offset to take off: 960,540
    // less 200,150 moves the window to 760,390.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void CreateBeneath(QWidget* window)
{
    // Asking for the id creates the native window, without which windowHandle() may be null.
    window->winId();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        window->windowHandle()->lower();
}

namespace {

// The dialog is its parent and deletes it, so m_dialog stays valid while events arrive.
class THintForwarder : public QObject {
public:
    explicit THintForwarder(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::StatusTip)
            return false;
        QWidget* owner = m_dialog->parentWidget();
        if (!owner)
            return false;
        QStatusTipEvent copy(static_cast<QStatusTipEvent*>(event)->tip());
        QCoreApplication::sendEvent(owner->window(), &copy);
        return true;
    }

private:
    QWidget* m_dialog;
};

} // namespace

void ForwardHintsToOwner(QWidget* dialog)
{
    // Status tips travel up to the dialog's own window and stop there.
    dialog->installEventFilter(new THintForwarder(dialog));
}

TEnterMovesFocus::TEnterMovesFocus(QWidget* form) : QObject(form), m_form(form) {}

TEnterMovesFocus* TEnterMovesFocus::Install(QWidget* form)
{
    auto* filter = new TEnterMovesFocus(form);
    // The application sees every key before the focused control does.
    qApp->installEventFilter(filter);
    return filter;
}

// The focus chain is a ring, so the walk ends on coming back to `from`; nullptr means no other
// control can take the focus.
QWidget* TEnterMovesFocus::NextInTabOrder(QWidget* from)
{
    QWidget* window = from->window();
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

bool TEnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter on the keypad carries KeypadModifier, which is ignored here; with Shift, Ctrl or Alt
    // held, the key passes through.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_form || widget != QApplication::focusWidget())
        return false;
    // A push button keeps Enter, which presses it; a check box or a radio
    // button is left like an edit.
    if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QCheckBox*>(widget)
        && !qobject_cast<QRadioButton*>(widget))
        return false;
    if (QWidget* next = NextInTabOrder(widget))
        next->setFocus(Qt::TabFocusReason);
    // The key is consumed even when there was nowhere to move.
    return true;
}

} // namespace sharetide
