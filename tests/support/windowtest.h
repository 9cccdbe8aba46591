#pragma once

#include "modal.h"
#include "scriptedprompter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace sharetide::testing {

// What every window test does around each of its tests: fresh scripted
// answers for the program's questions, a check that every one was used and
// every modal answer ran, and that no top-level window outlives the test.
// A test class derives from it; its own init() calls this init() first and
// its own cleanup() calls this cleanup() last, once its windows are gone.
class TWindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TScriptedPrompter> m_prompter;

    // The next modal window of kind W is answered by `answer`; the answer is
    // checked when the test ends.
    template <class W>
    void ThenInModal(std::function<void(W*)> answer)
    {
        m_answers.push_back(AnswerNextModal<W>(std::move(answer)));
    }

    // The same once the window has the keyboard: typing reaches a field, and
    // leaving it reads it, only then, and the offscreen platform leaves the
    // keyboard with the main window until asked.
    template <class W>
    void ThenInEditor(std::function<void(W*)> answer)
    {
        ThenInModal<W>([answer = std::move(answer)](W* editor) {
            if (TakeKeyboard(editor))
                answer(editor);
        });
    }

    const std::vector<std::shared_ptr<TModalAnswer>>& Answers() const { return m_answers; }

    // Shows a window of its own as the user would see it: up and holding
    // the keyboard; says whether it is. A window that stays inactive is
    // said, not fatal: the test's own checks say what that broke.
    static bool ShowActive(QWidget& window);

protected Q_SLOTS:
    void init();
    void cleanup();

private:
    // Activates the window and waits until it has the keyboard; a failure
    // is recorded for the test.
    static bool TakeKeyboard(QWidget* window);

    std::vector<std::shared_ptr<TModalAnswer>> m_answers;
    QList<QPointer<QWidget>> m_windowsBefore;
};

} // namespace sharetide::testing
