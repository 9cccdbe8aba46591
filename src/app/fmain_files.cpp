// The fund file commands: New, Open, Close, Save, Save As, Exit and the
// close query, with the one prompt for unsaved changes.
#include "fgauge.h"
#include "fmain.h"
#include "model/fund.h"
#include "platform/dialogs.h"
#include "model/streams.h"

#include <QCloseEvent>
#include <QSaveFile>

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

} // namespace

bool TfrmMain::SavePrompt()
{
    if (!m_fund->Modified)
        return true;
    switch (m_services.Dialogs->MessageBox(this, TMsgKind::Confirmation,
                                           QStringLiteral("Do you want to save changes to fund data?"),
                                           mbYes | mbNo | mbCancel)) {
    case mbYes:
        mnuFileSaveClick();
        return !m_fund->Modified;
    case mbNo:
        return true;
    default:
        return false;
    }
}

void TfrmMain::mnuFileNewClick()
{
    if (!SavePrompt())
        return;
    m_fund = std::make_unique<TFund>();
    RefreshGrid();
    RefreshView();
}

void TfrmMain::mnuFileOpenClick()
{
    if (!SavePrompt())
        return;
    if (const auto path = m_services.Dialogs->OpenFileName(this, FundFileDialog(QStringLiteral("Open"), false))) {
        // No trace of the dialog stays on the screen while the file is read.
        repaint();
        OpenFundFile(*path);
    }
    RefreshGrid();
    RefreshView();
}

void TfrmMain::mnuFileCloseClick()
{
    if (m_fund->FileName.empty())
        return mnuFileNewClick();
    if (!SaveFundFile(QString::fromStdString(m_fund->FileName)))
        return;
    m_fund = std::make_unique<TFund>();
    RefreshView();
}

void TfrmMain::mnuFileSaveClick()
{
    if (m_fund->FileName.empty())
        return mnuFileSaveAsClick();
    SaveFundFile(QString::fromStdString(m_fund->FileName));
}

void TfrmMain::mnuFileSaveAsClick()
{
    // The fund keeps the name of the file it came from: Save As writes a copy.
    if (const auto path = m_services.Dialogs->SaveFileName(this, FundFileDialog(QStringLiteral("Save As"), true)))
        SaveFundFile(*path);
}

bool TfrmMain::SaveFundFile(const QString& path)
{
    const bool wasModified = m_fund->Modified;
    TMemoryOutStream bytes;
    TGaugeProgress gauge;
    m_fund->SaveToStream(bytes, &gauge);
    gauge.Close();

    // The new file replaces the old one only once every byte is on disk, so
    // a write that fails half-way never costs the user the previous file.
    // Unbuffered, because a buffered flush can lose a short write unseen.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_fund->Modified = wasModified;
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QStringLiteral("Cannot create file %1").arg(path), mbOK);
        return false;
    }
    const auto& content = bytes.Data();
    const auto size = static_cast<qint64>(content.size());
    if (file.write(reinterpret_cast<const char*>(content.data()), size) != size || !file.commit()) {
        const QString error = file.errorString();
        file.cancelWriting();
        m_fund->Modified = wasModified;
        m_services.Dialogs->MessageBox(this, TMsgKind::Error, QStringLiteral("Cannot write file %1: %2").arg(path, error),
                                       mbOK);
        return false;
    }
    return true;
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
    if (!FormCloseQuery()) {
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
