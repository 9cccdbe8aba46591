#include "windowtest.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>

namespace sharetide::testing {

void TWindowTest::init()
{
    m_prompter = std::make_unique<TScriptedPrompter>();
    m_answers.clear();
    m_windowsBefore.clear();
    for (QWidget* window : QApplication::topLevelWidgets())
        m_windowsBefore << window;
}

void TWindowTest::cleanup()
{
    // An answer still waiting runs now and fails here, not in the next test.
    QCoreApplication::processEvents();
    QStringList problems = m_prompter->Problems();
    for (const auto& answer : m_answers)
        if (!answer->Ok())
            problems << QString::fromUtf8(answer->Failure());
    m_answers.clear();
    m_prompter.reset();

    // Windows closed with deleteLater go now; a tooltip is Qt's own window,
    // kept for the next tip.
    QToolTip::hideText();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A menu or other popup of a window goes with it: the window is named.
        if (m_windowsBefore.contains(window) || window->parentWidget() || window->inherits("QTipLabel"))
            continue;
        problems << QStringLiteral("a %1 named \"%2\" was left behind")
                        .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
    }
    m_windowsBefore.clear();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

bool TWindowTest::ShowActive(QWidget& window)
{
    window.show();
    const bool active = QTest::qWaitForWindowActive(&window);
    if (!active)
        qWarning("the %s did not become active", window.metaObject()->className());
    return active;
}

bool TWindowTest::TakeKeyboard(QWidget* window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        QTest::qFail("the window never became active", __FILE__, __LINE__);
        return false;
    }
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; })) {
        QTest::qFail("the window never took the keyboard", __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace sharetide::testing
