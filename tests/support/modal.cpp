/*
 * Answers a modal window from a zero-delay timer, which fires in the window's own event loop while
 * the call that opened it is still blocked. The answer must therefore be scheduled before that
 * call. Run then records the outcome in the shared state, which the test reads once the call
 * returns.
 */
#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace sharetide::testing {

const char* TModalAnswer::Failure() const
{
    // The bytes are kept in a member so that the returned pointer stays valid until the next call.
    m_failureText = m_ran ? m_failure.toUtf8() : QByteArrayLiteral("the event loop never ran to answer a modal window");
    return m_failureText.constData();
}

void TModalAnswer::Run(const std::function<QWidget*(QWidget*)>& match, const std::function<void(QWidget*)>& answer)
{
    m_ran = true;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* window = modal ? match(modal) : nullptr;
    if (!window) {
        m_failure = modal ? QStringLiteral("the modal window up is a %1, not the one expected")
                                .arg(QString::fromLatin1(modal->metaObject()->className()))
                          : QStringLiteral("no modal window came up");
        CloseModal(modal);
        return;
    }
    m_window = window;
    answer(window);
    // The answer may delete the window; the QPointer is then null and nothing is closed.
    if (m_window && m_window->isVisible()) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("the modal window was left open by the answer");
        CloseModal(m_window);
    }
}

void CloseModal(QWidget* window)
{
    if (!window)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void ScheduleModalAnswer(const std::shared_ptr<TModalAnswer>& state, std::function<void()> run)
{
    // The state outlives the timer even when the test drops its pointer.
    QTimer::singleShot(0, qApp, [state, run = std::move(run)] { run(); });
}

} // namespace sharetide::testing
