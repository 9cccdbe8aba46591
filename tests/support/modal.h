#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace sharetide::testing {

// Answers the next modal window from inside its own event loop. When the
// event loop next runs and no modal window of the expected kind is up, or
// the window is still open once `answer` has run, the answer fails and the
// modal window that is up is closed, so a fault fails the test instead of
// hanging it until its time limit.
//
//   auto answer = AnswerNextModal<QMessageBox>([](QMessageBox* box) { ... });
//   command();                       // opens the box
//   QVERIFY2(answer->Ok(), answer->Failure());
class TModalAnswer {
public:
    bool Ok() const { return m_ran && m_failure.isEmpty(); }
    // Why it failed, for QVERIFY2.
    const char* Failure() const;
    bool Ran() const { return m_ran; }
    // The window that was answered; null when none was.
    QWidget* Window() const { return m_window; }

    // Answers the modal window up now; AnswerNextModal schedules it.
    void Run(const std::function<QWidget*(QWidget*)>& match, const std::function<void(QWidget*)>& answer);

private:
    bool m_ran = false;
    QString m_failure;
    mutable QByteArray m_failureText;
    QPointer<QWidget> m_window;
};

// Closes a modal window whatever it is: a dialog is rejected, any other
// window closed.
void CloseModal(QWidget* window);

// Schedules the answer on the next turn of the event loop; see TModalAnswer.
void ScheduleModalAnswer(const std::shared_ptr<TModalAnswer>& state, std::function<void()> run);

template <class W>
std::shared_ptr<TModalAnswer> AnswerNextModal(std::function<void(W*)> answer)
{
    auto state = std::make_shared<TModalAnswer>();
    ScheduleModalAnswer(state, [raw = state.get(), answer] {
        raw->Run([](QWidget* modal) -> QWidget* { return qobject_cast<W*>(modal); },
                 [answer](QWidget* w) { answer(static_cast<W*>(w)); });
    });
    return state;
}

} // namespace sharetide::testing
