// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query. The work and the questions are the file commands'; the
// window shows what happened.
#include "dialogs/fversions.h"
#include "fmain.h"
#include "fundfilecommands.h"
#include "fundundo.h"
#include "model/fund.h"
#include "platform/text.h"

#include <QCloseEvent>
#include <QLabel>

namespace sharetide {

bool TfrmMain::ShowOutcome(TFileOutcome outcome)
{
    // The save of the old fund comes first: it marks the old undo stack.
    if (!outcome.SavedPath.empty())
        FundSaved(outcome.SavedPath);
    if (outcome.NewFund) {
        m_shownAs = FromUtf8(outcome.ShownAs);
        m_fund = std::move(outcome.NewFund);
        FundReplaced();
    }
    if (!outcome.OpenedPath.empty())
        FundOpened(outcome.OpenedPath);
    // What the user should still hear of: a version that could not be
    // kept, or which fund an opened version is.
    if (!outcome.Note.empty())
        AppHint(FromUtf8(outcome.Note));
    if (outcome.Kind == TFileOutcome::TKind::Failed)
        Message(TMsgKind::Error, outcome.Message, outcome.Buttons);
    return outcome.Done();
}

bool TfrmMain::SavePrompt()
{
    return ShowOutcome(m_files->SavePrompt(*m_fund));
}

void TfrmMain::OpenFundFile(const std::string& path)
{
    ShowOutcome(m_files->OpenFile(path));
}

void TfrmMain::ShowNewFund()
{
    // The refresh of the page shown rebuilds the ledger when it is the page.
    if (CurrentPage() != pgTransactions)
        RefreshGrid();
    RefreshView();
}

void TfrmMain::mnuFileNewClick()
{
    if (ShowOutcome(m_files->New(*m_fund)))
        ShowNewFund();
}

void TfrmMain::ShowOpened(TFileOutcome outcome)
{
    // A file that could not be read still leaves a new fund to show.
    const bool shown = outcome.Done() || outcome.NewFund;
    ShowOutcome(std::move(outcome));
    if (shown)
        ShowNewFund();
}

void TfrmMain::mnuFileOpenClick()
{
    ShowOpened(m_files->Open(*m_fund));
}

void TfrmMain::mnuFileCloseClick()
{
    const bool named = !m_fund->FileName.empty();
    if (!ShowOutcome(m_files->Close(*m_fund)))
        return;
    if (named)
        RefreshView();
    else
        ShowNewFund();
}

void TfrmMain::mnuFileSaveClick()
{
    ShowOutcome(m_files->Save(*m_fund));
}

void TfrmMain::mnuFileSaveAsClick()
{
    ShowOutcome(m_files->SaveAs(*m_fund));
}

void TfrmMain::mnuFileVersionsClick()
{
    TfrmVersions versions(m_files->Backups().Folder, m_fund->FileName, m_services.Regional, this);
    if (versions.exec() != QDialog::Accepted)
        return;
    const std::unique_ptr<TFund> chosen = versions.TakeChosen();
    if (!chosen)
        return;
    // In the window only, as one step: nothing is written until Save.
    m_undo->ReplaceAll(*chosen, QStringLiteral("Restore Version"));
    ShowNewFund();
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
