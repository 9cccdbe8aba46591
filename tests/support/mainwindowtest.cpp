#include "mainwindowtest.h"

#include <QTest>

namespace sharetide::testing {

std::unique_ptr<TfrmMain> TMainWindowTest::StartMain(TMainServices services, TShow show,
                                                     const std::function<void(TfrmMain&)>& beforeShowing)
{
    services.Prompter = m_prompter.get();
    auto window = std::make_unique<TfrmMain>(services);
    if (beforeShowing)
        beforeShowing(*window);
    if (show == TShow::No)
        return window;
    window->show();
    // A window that never shows would fail every later step for no reason
    // the test could name.
    if (show == TShow::Exposed && !QTest::qWaitForWindowExposed(window.get()))
        qFatal("the main window never showed");
    // The editors must get the keyboard from an active main window, not have
    // the window's late activation take it back.
    if (show == TShow::Active && !QTest::qWaitForWindowActive(window.get()))
        qFatal("the main window never became active");
    return window;
}

} // namespace sharetide::testing
