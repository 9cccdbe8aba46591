#include "dialogform.h"

#include "platform/forms.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>

namespace sharetide {

namespace {

class TExitWatcher : public QObject {
public:
    TExitWatcher(QWidget* control, std::function<void()> handler) : QObject(control), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A focus that leaves for a pop-up (a context menu) comes back to
        // the control; the edit has not been left.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void SetUpDialogForm(QDialog* dialog, const QString& caption, QSize clientSize, bool closeBox)
{
    dialog->setWindowTitle(caption);
    dialog->setFont(FormFont(11, true));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    dialog->setModal(true);
    dialog->setFixedSize(clientSize);
    CentreOnScreen(dialog);
    TEnterMovesFocus::Install(dialog);
    ForwardHintsToOwner(dialog);
}

TFieldExits::~TFieldExits()
{
    m_state->Gone = true;
    if (QWidget* field = m_dialog->focusWidget())
        field->clearFocus();
}

void TFieldExits::Add(QWidget* field, std::function<void()> handler)
{
    OnExit(field, [state = m_state, dialog = m_dialog, handler = std::move(handler)] {
        if (!state->Gone && !state->Quiet && dialog->isActiveWindow())
            handler();
    });
}

void OnExit(QWidget* control, std::function<void()> handler)
{
    control->installEventFilter(new TExitWatcher(control, std::move(handler)));
}

} // namespace sharetide
