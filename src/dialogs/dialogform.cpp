#include "dialogform.h"

#include "model/formats.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QStatusTipEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QVariant>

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

namespace {

// Where a refused field keeps the tooltip it had before.
constexpr const char* kOwnToolTip = "sharetideOwnToolTip";

} // namespace

void RefuseInField(QWidget* field, const QString& reason)
{
    Beep();
    if (!field->property(kOwnToolTip).isValid())
        field->setProperty(kOwnToolTip, field->toolTip());
    field->setToolTip(reason);
    // Shown once the focus has moved on, which would hide it at once; the
    // next key or click hides it.
    QTimer::singleShot(0, field, [field = QPointer<QWidget>(field), reason] {
        if (field && field->isVisible() && field->toolTip() == reason)
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, field);
    });
    // The dialog passes its hints on to the window that opened it.
    QStatusTipEvent tip(reason);
    QCoreApplication::sendEvent(field->window(), &tip);
}

void FieldTookText(QWidget* field)
{
    const QVariant own = field->property(kOwnToolTip);
    if (!own.isValid())
        return;
    field->setToolTip(own.toString());
    field->setProperty(kOwnToolTip, QVariant());
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

QString NotADateReason(const QString& text, const QString& pattern, const TRegionalSettings& settings)
{
    QString shown = pattern;
    shown.replace(QLatin1Char('/'), FromUtf8(settings.DateSeparator));
    const QString what = text.trimmed().isEmpty() ? QStringLiteral("An empty field") : text.trimmed();
    return QStringLiteral("%1 is not a date (%2)").arg(what, shown);
}

QString NotANumberReason(const QString& text)
{
    const QString what = text.trimmed().isEmpty() ? QStringLiteral("An empty field") : text.trimmed();
    return QStringLiteral("%1 is not a number").arg(what);
}

QString TooLargeReason(const QString& text)
{
    return QStringLiteral("%1 is too large to store").arg(text.trimmed());
}

void OnExit(QWidget* control, std::function<void()> handler)
{
    control->installEventFilter(new TExitWatcher(control, std::move(handler)));
}

} // namespace sharetide
