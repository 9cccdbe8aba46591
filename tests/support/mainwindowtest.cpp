#include "mainwindowtest.h"

#include "files.h"

#include <QFile>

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

std::unique_ptr<TfrmMain> TMainWindowTest::StartMain(const QString& file, TMainServices services, TShow show,
                                                     const std::function<void(TfrmMain&)>& beforeShowing)
{
    services.CommandLineFile = QFile::encodeName(file).toStdString();
    return StartMain(std::move(services), show, beforeShowing);
}

void TMainWindowTest::ExpectSavePrompt(TMsgButton answer)
{
    m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Do you want to save changes to fund data?"),
                              mbYes | mbNo | mbCancel, answer);
}

void TMainWindowTest::ExpectDeletePrompt(TMsgButton answer)
{
    m_prompter->ExpectMessage(TMsgKind::Confirmation, QStringLiteral("Delete Transaction?"), mbOK | mbCancel, answer);
}

QString TMainWindowTest::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = Path(name);
    WriteAll(path, bytes);
    return path;
}

QString TMainWindowTest::WriteFund(const QString& name, const std::vector<TTransaction>& records)
{
    return Write(name, FileOf(records));
}

} // namespace sharetide::testing
