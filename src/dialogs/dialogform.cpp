/*
 * Common plumbing for the dialogs: window set-up, an HTML table builder, and the handling of a
 * field's text when the focus leaves it. An event filter on the control calls the exit handler,
 * and TFieldExits wraps that handler in checks of a state shared by the dialog's fields. A handler
 * reads its field through ReadDateField or ReadNumberField, which end in either FieldTookText or
 * RefuseInField. Those two keep the field's tooltip in step through a dynamic property on the
 * field itself.
 */
#include "dialogform.h"

#include "model/daynumber.h"
#include "model/formats.h"
#include "model/real48.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDialog>
#include <QScreen>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QVariant>

namespace sharetide {

namespace {

// The control is the watcher's parent, so the watcher and the handler it holds live exactly as
// long as the control.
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
        // Returning false lets the control still process its own focus loss; the handler has run
        // before that.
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
    // CustomizeWindowHint turns off the default title bar buttons, so the close box appears only
    // when its flags are added below.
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

void SizeToScreen(QWidget* window, QSize size, QSize minimum)
{
    if (const QScreen* shown = window->screen()) {
        const QSize room = shown->availableGeometry().size();
        // The minimum gives way to the screen too. With size 800x600, minimum 640x480 and room
        // 1024x560, the minimum stays 640x480 and the window opens at 800x560.
        window->setMinimumSize(minimum.boundedTo(room));
        window->resize(size.boundedTo(room).expandedTo(window->minimumSize()));
    } else {
        window->setMinimumSize(minimum);
    }
    CentreOnScreen(window);
}

QString HtmlTable(const std::vector<std::vector<std::string>>& cells, const std::function<bool(std::size_t)>& left)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (std::size_t r = 0; r < cells.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
            const QString align = left(c) ? QString() : QStringLiteral(" align=\"right\"");
            // All three values go in by one arg call, so a cell text that itself contains "%1" is
            // not taken for a placeholder.
            html += QStringLiteral("<%1%2>%3</%1>").arg(tag, align, QString::fromStdString(cells[r][c]).toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

TFieldExits::~TFieldExits()
{
    // Set before clearFocus, whose focus-out event would otherwise run the field's handler on a
    // dialog being destroyed.
    m_state->Gone = true;
    if (QWidget* field = m_dialog->focusWidget())
        field->clearFocus();
}

void TFieldExits::Add(QWidget* field, std::function<void()> handler)
{
    // The handler holds its own share of the state, because the fields are the dialog's children
    // and can outlive this member. Gone is tested first, so the dialog pointer is not used after
    // that.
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
    // Saved at the first refusal only: a second one in a row would store the previous reason as
    // the field's own tooltip.
    if (!field->property(kOwnToolTip).isValid())
        field->setProperty(kOwnToolTip, field->toolTip());
    field->setToolTip(reason);
    // Shown once the focus has moved on, which would hide it at once; the
    // next key or click hides it.
    QTimer::singleShot(0, field, [field = QPointer<QWidget>(field), reason] {
        // By now the field may be hidden, or a later refusal or an accepted text may have changed
        // its tooltip; then this reason is stale and is not shown.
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
    // No saved tooltip means no refusal is outstanding, so calling this for a field that was never
    // refused changes nothing.
    if (!own.isValid())
        return;
    field->setToolTip(own.toString());
    // Setting an invalid variant removes the property, so the next refusal saves the tooltip
    // afresh.
    field->setProperty(kOwnToolTip, QVariant());
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

namespace {

// A refused text as a reason names it.
QString Refused(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("An empty field") : text.trimmed();
}

} // namespace

QString NotADateReason(const QString& text, const QString& pattern, const TRegionalSettings& settings)
{
    QString shown = pattern;
    // With "-" as the separator, "mm/dd/yy" is shown as "mm-dd-yy".
    shown.replace(QLatin1Char('/'), FromUtf8(settings.DateSeparator));
    return QStringLiteral("%1 is not a date (%2)").arg(Refused(text), shown);
}

QString NotANumberReason(const QString& text)
{
    return QStringLiteral("%1 is not a number").arg(Refused(text));
}

QString NotYearsReason(const QString& text)
{
    return QStringLiteral("%1 is not a whole number of years from -32768 to 32767").arg(Refused(text));
}

QString TooLargeReason(const QString& text)
{
    return QStringLiteral("%1 is too large to store").arg(text.trimmed());
}

// Neither stores the day nor rewrites the edit; the caller does both, and on an empty result keeps
// the date it had.
std::optional<int> ReadDateField(QLineEdit* field, const QString& pattern, double reference,
                                 const TRegionalSettings& settings)
{
    const QString typed = field->text();
    const std::optional<int> day = ReadDate(typed.toStdString(), settings, Today(), reference);
    if (day)
        FieldTookText(field);
    else
        RefuseInField(field, NotADateReason(typed, pattern, settings));
    return day;
}

void ReadNumberField(QLineEdit* field, const TRegionalSettings& settings, const std::function<void(double)>& take)
{
    const QString typed = field->text();
    const std::optional<double> number = ReadNumber(typed.toStdString(), settings);
    if (!number) {
        RefuseInField(field, NotANumberReason(typed));
        return;
    }
    try {
        take(*number);
        // Reached only if take returned normally; an EOverflow skips it and goes to the refusal,
        // while other exceptions pass to the caller.
        FieldTookText(field);
    } catch (const EOverflow&) {
        RefuseInField(field, TooLargeReason(typed));
    }
}

void RefuseWithBox(IPrompter& prompter, QWidget* dialog, TMsgKind kind, const QString& text, QLineEdit* field)
{
    prompter.MessageBox(dialog, kind, text, mbOK);
    // Done after the box has closed, so the focus ends on this field and not where it was before
    // the box.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void ReportError(IPrompter& prompter, QWidget* dialog, const std::exception& error)
{
    prompter.MessageBox(dialog, TMsgKind::Error, QString::fromUtf8(error.what()), mbOK);
}

void OnExit(QWidget* control, std::function<void()> handler)
{
    // Each call adds another watcher, so a second handler for the same control joins the first
    // instead of replacing it.
    control->installEventFilter(new TExitWatcher(control, std::move(handler)));
}

} // namespace sharetide
