#include "fundfilecommands.h"

#include "fgauge.h"
#include "model/fund.h"
#include "platform/backupsettings.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QWidget>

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

TFileOutcome Failed(TFileResult result, int buttons = mbOK)
{
    TFileOutcome outcome;
    outcome.Kind = TFileOutcome::TKind::Failed;
    outcome.Message = std::move(result.Message);
    outcome.Buttons = buttons;
    return outcome;
}

TFileOutcome Cancelled()
{
    TFileOutcome outcome;
    outcome.Kind = TFileOutcome::TKind::Cancelled;
    return outcome;
}

TFileOutcome WithNewFund(TFileOutcome outcome, std::unique_ptr<TFund> fund)
{
    outcome.NewFund = std::move(fund);
    return outcome;
}

} // namespace

TMsgButton TFundFileCommands::Ask(TMsgKind kind, const std::string& text, int buttons)
{
    return m_prompter.MessageBox(m_window, kind, FromUtf8(text), buttons);
}

TFileOutcome TFundFileCommands::SavePrompt(TFund& fund)
{
    if (!fund.Modified)
        return {};
    switch (Ask(TMsgKind::Confirmation, "Do you want to save changes to fund data?", mbYes | mbNo | mbCancel)) {
    case mbYes: {
        TFileOutcome saved = Save(fund);
        // Save As cancelled leaves the fund unsaved: nothing may go on.
        if (saved.Done() && fund.Modified)
            return Cancelled();
        return saved;
    }
    case mbNo:
        return {};
    default:
        return Cancelled();
    }
}

TFileOutcome TFundFileCommands::New(TFund& fund)
{
    TFileOutcome prompt = SavePrompt(fund);
    if (!prompt.Done())
        return prompt;
    m_onDisk.reset();
    return WithNewFund(std::move(prompt), std::make_unique<TFund>());
}

TFileOutcome TFundFileCommands::Open(TFund& fund)
{
    TFileOutcome prompt = SavePrompt(fund);
    if (!prompt.Done())
        return prompt;
    TFileDialogRequest request = FundFileDialog(QStringLiteral("Open"), false);
    if (!m_backups.Folder.empty() && m_backups.Keep > 0) {
        // The sidebar shows only folders that exist.
        const QString folder = QFile::decodeName(QByteArray::fromStdString(m_backups.Folder));
        QDir().mkpath(folder);
        request.Places.push_back({QStringLiteral("Backups"), folder});
        // And the open fund's own versions, once it has some.
        const std::string own = fund.FileName.empty() ? std::string() : SeriesFolder(m_backups.Folder, fund.FileName);
        const QString series = QFile::decodeName(QByteArray::fromStdString(own));
        if (!own.empty() && QDir(series).exists())
            request.Places.push_back({QStringLiteral("Versions of ") + FromUtf8(NameOf(fund.FileName)), series});
    }
    const auto path = m_prompter.OpenFileName(m_window, request);
    if (!path)
        return prompt;
    return OpenAfter(std::move(prompt), SystemPath(*path));
}

TFileOutcome TFundFileCommands::OpenNamed(TFund& fund, const std::string& path)
{
    TFileOutcome prompt = SavePrompt(fund);
    if (!prompt.Done())
        return prompt;
    return OpenAfter(std::move(prompt), path);
}

// `prompt` is the save prompt's outcome, whose save the window shows too.
TFileOutcome TFundFileCommands::OpenAfter(TFileOutcome prompt, const std::string& path)
{
    // No trace of a dialog stays on the screen while the file is read.
    if (m_window)
        m_window->repaint();
    TFileOutcome opened = OpenFile(path);
    opened.SavedPath = std::move(prompt.SavedPath);
    return opened;
}

TFileOutcome TFundFileCommands::OpenFile(const std::string& path)
{
    auto fund = std::make_unique<TFund>();
    TFileIdentity identity;
    TGaugeProgress gauge;
    const TFileResult result = ReadFundFile(path, *fund, &gauge, &identity);
    gauge.Close();
    m_onDisk.reset();
    if (!result.Ok()) {
        const bool refused = result.Status == TFileResult::TStatus::Refused;
        // The old fund is gone; the new one holds what was read before the
        // damage (nothing for a refused file).
        return WithNewFund(Failed(result, refused ? mbAbort : mbOK), std::move(fund));
    }
    TFileOutcome opened;
    if (InBackupsFolder(m_backups.Folder, path)) {
        // A kept version is never the file a save writes, nor one to open again.
        fund->FileName.clear();
        const std::string of = FundNameOfVersion(NameOf(path)).value_or(NameOf(path));
        const std::string written = WrittenText(identity.ModifiedSeconds, m_regional);
        opened.Note = "An earlier version of " + of + ", written " + written + ": Save asks where to keep it";
        opened.ShownAs = "Version of " + of + ", " + written;
        return WithNewFund(std::move(opened), std::move(fund));
    }
    m_onDiskPath = path;
    m_onDisk = identity;
    opened.OpenedPath = path;
    return WithNewFund(std::move(opened), std::move(fund));
}

TFileOutcome TFundFileCommands::Close(TFund& fund)
{
    if (fund.FileName.empty())
        return New(fund);
    TFileOutcome saved = SaveTo(fund, fund.FileName);
    if (!saved.Done())
        return saved;
    m_onDisk.reset();
    return WithNewFund(std::move(saved), std::make_unique<TFund>());
}

TFileOutcome TFundFileCommands::Save(TFund& fund)
{
    if (fund.FileName.empty())
        return SaveAs(fund);
    return SaveTo(fund, fund.FileName);
}

TFileOutcome TFundFileCommands::SaveAs(TFund& fund)
{
    const auto path = m_prompter.SaveFileName(m_window, FundFileDialog(QStringLiteral("Save As"), true));
    if (!path)
        return {};
    return SaveTo(fund, SystemPath(*path));
}

TFileOutcome TFundFileCommands::SaveTo(TFund& fund, const std::string& path)
{
    const bool ownFile = !fund.FileName.empty() && path == fund.FileName && m_onDiskPath == path;
    if (ownFile && m_onDisk) {
        // A file deleted meanwhile is simply written again.
        const auto now = IdentityOf(path);
        if (now && *now != *m_onDisk
            && Ask(TMsgKind::Confirmation,
                   "The fund file " + path + " was changed by another program since it was opened. Replace it?",
                   mbYes | mbNo | mbDefaultLast)
                != mbYes)
            return Cancelled();
    }
    TGaugeProgress gauge;
    const TFileResult result = WriteFundFile(fund, path, &gauge, &m_backups);
    gauge.Close();
    if (!result.Ok()) {
        // A failed write may have touched the file: that was this window,
        // not another program, and the next Save need not ask about it.
        if (ownFile && m_onDisk)
            m_onDisk = IdentityOf(path);
        return Failed(result);
    }
    // Save As over the fund's own file also changes what is on disk.
    if (!fund.FileName.empty()) {
        const auto written = IdentityOf(path);
        if (written && (path == fund.FileName || written == IdentityOf(fund.FileName))) {
            m_onDiskPath = fund.FileName;
            m_onDisk = written;
        }
    }
    TFileOutcome saved;
    saved.SavedPath = path;
    saved.Note = result.Note;
    return saved;
}

std::string DefaultBackupFolder()
{
    return DefaultBackupsFolder();
}

TBackups ReadBackupSettings(const QString& profilePath, std::string folder)
{
    return ReadBackupSettingsFile(profilePath.isEmpty() ? std::string() : SystemPath(profilePath), std::move(folder));
}

} // namespace sharetide
