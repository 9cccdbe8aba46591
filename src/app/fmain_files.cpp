// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query, with the one prompt for unsaved changes.
#include "fgauge.h"
#include "fmain.h"
#include "model/fund.h"
#include "model/fundio.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>

namespace sharetide {

namespace {

TFileDialogRequest FundFileDialog(const QString& title, bool forSaving)
{
    TFileDialogRequest request;
    request.Title = title;
    request.Filter = QStringLiteral("All Files (*.*)|*.*|Fund Files (*.trx)|*.trx");
    request.FilterIndex = 2;
    request.DefaultExt = QStringLiteral("trx");
    request.FileMustExist = !forSaving;
    request.OverwritePrompt = forSaving;
    return request;
}

// A path as the system names the file.
std::string SystemPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

bool TfrmMain::SavePrompt()
{
    if (!m_fund->Modified)
        return true;
    switch (Message(TMsgKind::Confirmation, "Do you want to save changes to fund data?", mbYes | mbNo | mbCancel)) {
    case mbYes:
        mnuFileSaveClick();
        return !m_fund->Modified;
    case mbNo:
        return true;
    default:
        return false;
    }
}

void TfrmMain::OpenFundFile(const std::string& path)
{
    // The old fund is gone whatever happens next.
    m_fund = std::make_unique<TFund>();
    TGaugeProgress gauge;
    const TFileResult result = ReadFundFile(path, *m_fund, &gauge);
    gauge.Close();
    FundReplaced();
    if (result.Ok())
        FundOpened(path);
    else
        Message(TMsgKind::Error, result.Message, result.Status == TFileResult::TStatus::Refused ? mbAbort : mbOK);
}

bool TfrmMain::SaveFundFile(const std::string& path)
{
    TGaugeProgress gauge;
    const TFileResult result = WriteFundFile(*m_fund, path, &gauge);
    gauge.Close();
    if (result.Ok())
        FundSaved(path);
    else
        Message(TMsgKind::Error, result.Message, mbOK);
    return result.Ok();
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
    if (!SavePrompt())
        return;
    m_fund = std::make_unique<TFund>();
    FundReplaced();
    ShowNewFund();
}

void TfrmMain::mnuFileOpenClick()
{
    if (!SavePrompt())
        return;
    if (const auto path = m_services.Dialogs->OpenFileName(this, FundFileDialog(QStringLiteral("Open"), false))) {
        // No trace of the dialog stays on the screen while the file is read.
        repaint();
        OpenFundFile(SystemPath(*path));
    }
    ShowNewFund();
}

void TfrmMain::mnuFileCloseClick()
{
    if (m_fund->FileName.empty())
        return mnuFileNewClick();
    if (!SaveFundFile(m_fund->FileName))
        return;
    m_fund = std::make_unique<TFund>();
    FundReplaced();
    RefreshView();
}

void TfrmMain::mnuFileSaveClick()
{
    if (m_fund->FileName.empty())
        return mnuFileSaveAsClick();
    SaveFundFile(m_fund->FileName);
}

void TfrmMain::mnuFileSaveAsClick()
{
    // The fund keeps the name of the file it came from: Save As writes a copy.
    if (const auto path = m_services.Dialogs->SaveFileName(this, FundFileDialog(QStringLiteral("Save As"), true)))
        SaveFundFile(SystemPath(*path));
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
