// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query. The work and the questions are the file commands'; the
// document tells the window what changed, and the window notes the rest.
#include "dialogs/fversions.h"
#include "fmain.h"
#include "funddocument.h"
#include "fundfilecommands.h"
#include "model/fund.h"
#include "platform/text.h"

#include <QCloseEvent>
#include <QLabel>

namespace sharetide {

bool TfrmMain::ShowOutcome(const TFileOutcome& outcome)
{
    // What the user should still hear of: a version that could not be
    // kept, or which fund an opened version is.
    if (!outcome.Note.empty())
        AppHint(FromUtf8(outcome.Note));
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

void TfrmMain::mnuFileVersionsClick()
{
    TfrmVersions versions(m_files->Backups().Folder, m_document->FileName(), m_services.Regional, this);
    if (versions.exec() != QDialog::Accepted)
        return;
    const std::unique_ptr<TFund> chosen = versions.TakeChosen();
    if (!chosen)
        return;
    // In the window only, as one step: nothing is written until Save.
    m_document->Edits().ReplaceAll(*chosen, QStringLiteral("Restore Version"));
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
