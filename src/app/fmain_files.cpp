// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query. The work and the questions are the file commands'; the
// document tells the window what changed.
#include "fmain.h"
#include "fundfilecommands.h"

#include <QCloseEvent>

namespace sharetide {

bool TfrmMain::SavePrompt()
{
    return m_files->SavePrompt().Done();
}

void TfrmMain::OpenFundFile(const std::string& path)
{
    m_files->OpenFile(path);
}

void TfrmMain::mnuFileNewClick()
{
    m_files->New();
}

void TfrmMain::mnuFileOpenClick()
{
    m_files->Open();
}

void TfrmMain::mnuFileCloseClick()
{
    m_files->Close();
}

void TfrmMain::mnuFileSaveClick()
{
    m_files->Save();
}

void TfrmMain::mnuFileSaveAsClick()
{
    m_files->SaveAs();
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
