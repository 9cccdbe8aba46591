// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query. The work and the questions are the file commands'; the
// document tells the window what changed, and the window shows a failure.
#include "fmain.h"
#include "fundfilecommands.h"

#include <QCloseEvent>

namespace sharetide {

bool TfrmMain::ShowOutcome(const TFileOutcome& outcome)
{
    if (outcome.Kind == TFileOutcome::TKind::Failed)
        Message(TMsgKind::Error, outcome.Message, outcome.Buttons);
    return outcome.Done();
}

bool TfrmMain::SavePrompt()
{
    return ShowOutcome(m_files->SavePrompt());
}

void TfrmMain::OpenFundFile(const std::string& path)
{
    ShowOutcome(m_files->OpenFile(path));
}

void TfrmMain::mnuFileNewClick()
{
    ShowOutcome(m_files->New());
}

void TfrmMain::mnuFileOpenClick()
{
    ShowOutcome(m_files->Open());
}

void TfrmMain::mnuFileCloseClick()
{
    ShowOutcome(m_files->Close());
}

void TfrmMain::mnuFileSaveClick()
{
    ShowOutcome(m_files->Save());
}

void TfrmMain::mnuFileSaveAsClick()
{
    ShowOutcome(m_files->SaveAs());
}

void TfrmMain::mnuFileExitClick()
{
    close();
}

bool TfrmMain::FormCloseQuery()
{
    return SavePrompt();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool allowed = false;
    Guarded([&] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::FormClose()
{
    WriteProfile();
}

} // namespace sharetide
