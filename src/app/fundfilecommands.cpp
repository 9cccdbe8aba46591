#include "fundfilecommands.h"

#include "fgauge.h"
#include "funddocument.h"
#include "model/fund.h"
#include "platform/backupsettings.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>

namespace sharetide {

namespace {

// One flag sets both checks: opening requires an existing file, saving asks before overwriting
// one.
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

// The one local file a drag carries; none for several files, a remote one
// or anything else.
std::optional<std::string> DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    // The encoded path keeps bytes that are not valid text.
    const std::string path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8()).toStdString();
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    return path;
}

// A regular file that starts as every fund file does, with its signature.
bool IsFundFile(const std::string& path)
{
    // Nothing else is opened while a drag passes over: opening a pipe or a
    // device can be felt at its other end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return false;
    TFileBytes start;
    return ReadRegularFile(path, 1 + TFund::kSignature.size(), start).Ok() && TFund::StartsAsFundFile(start.Bytes);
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

} // namespace

TMsgButton TFundFileCommands::Ask(TMsgKind kind, const std::string& text, int buttons)
{
    return m_prompter.MessageBox(m_window, kind, FromUtf8(text), buttons);
}

TFileOutcome TFundFileCommands::Reported(TFileOutcome outcome)
{
    Ask(TMsgKind::Error, outcome.Message, outcome.Buttons);
    return outcome;
}

TFileOutcome TFundFileCommands::SavePrompt()
{
    if (!m_document.Modified())
        return {};
    switch (Ask(TMsgKind::Confirmation, "Do you want to save changes to fund data?", mbYes | mbNo | mbCancel)) {
    case mbYes: {
        TFileOutcome saved = Save();
        // Save As cancelled leaves the fund unsaved: nothing may go on.
        if (saved.Done() && m_document.Modified())
            return Cancelled();
        return saved;
    }
    case mbNo:
        return {};
    default:
        return Cancelled();
    }
}

TFileOutcome TFundFileCommands::New()
{
    TFileOutcome prompt = SavePrompt();
    if (prompt.Done())
        m_document.New();
    return prompt;
}

TFileOutcome TFundFileCommands::Open()
{
    TFileOutcome prompt = SavePrompt();
    if (!prompt.Done())
        return prompt;
    TFileDialogRequest request = FundFileDialog(QStringLiteral("Open"), false);
    if (!m_backups.Folder.empty() && m_backups.Keep > 0) {
        // The sidebar shows only folders that exist.
        const QString folder = QFile::decodeName(QByteArray::fromStdString(m_backups.Folder));
        QDir().mkpath(folder);
        request.Places.push_back({QStringLiteral("Backups"), folder});
        // And the open fund's own versions, once it has some.
        const std::string& file = m_document.FileName();
        const std::string own = file.empty() ? std::string() : SeriesFolder(m_backups.Folder, file);
        const QString series = QFile::decodeName(QByteArray::fromStdString(own));
        if (!own.empty() && QDir(series).exists())
            request.Places.push_back({QStringLiteral("Versions of ") + FromUtf8(NameOf(file)), series});
    }
    const auto path = m_prompter.OpenFileName(m_window, request);
    if (!path)
        return prompt;
    return OpenAfterPrompt(SystemPath(*path));
}

TFileOutcome TFundFileCommands::OpenNamed(const std::string& path)
{
    TFileOutcome prompt = SavePrompt();
    if (!prompt.Done())
        return prompt;
    return OpenAfterPrompt(path);
}

TFileOutcome TFundFileCommands::OpenAfterPrompt(const std::string& path)
{
    // No trace of a dialog stays on the screen while the file is read.
    if (m_window)
        m_window->repaint();
    return OpenFile(path);
}

TFileOutcome TFundFileCommands::OpenFile(const std::string& path)
{
    TGaugeProgress gauge;
    TReadFund read = ReadFund(path, &gauge);
    gauge.Close();
    TFileOutcome outcome;
    if (!read.Result.Ok()) {
        const bool refused = read.Result.Status == TFileResult::TStatus::Refused;
        outcome = Reported(Failed(read.Result, refused ? mbAbort : mbOK));
    }
    if (read.Result.Ok() && InBackupsFolder(m_backups.Folder, path)) {
        // A kept version is never the file a save writes, nor one to open again.
        read.Fund->FileName.clear();
        const std::string of = FundNameOfVersion(NameOf(path)).value_or(NameOf(path));
        const std::string written = WrittenText(read.OnDisk.ModifiedSeconds, m_regional);
        outcome.Note = "An earlier version of " + of + ", written " + written + ": Save asks where to keep it";
        read.ShownAs = "Version of " + of + ", " + written;
    }
    // Told once the reading's message is answered: the fund it leaves is
    // shown, and a warning about it comes, after it.
    m_document.Take(std::move(read));
    return outcome;
}

TFileOutcome TFundFileCommands::Close()
{
    if (m_document.FileName().empty())
        return New();
    TFileOutcome saved = SaveTo(m_document.FileName());
    if (saved.Done())
        m_document.New();
    return saved;
}

TFileOutcome TFundFileCommands::Save()
{
    if (m_document.FileName().empty())
        return SaveAs();
    return SaveTo(m_document.FileName());
}

TFileOutcome TFundFileCommands::SaveAs()
{
    const auto path = m_prompter.SaveFileName(m_window, FundFileDialog(QStringLiteral("Save As"), true));
    if (!path)
        return {};
    return SaveTo(SystemPath(*path));
}

TFileOutcome TFundFileCommands::SaveTo(const std::string& path)
{
    if (m_document.ChangedOnDisk(path)
        && Ask(TMsgKind::Confirmation,
               "The fund file " + path + " was changed by another program since it was opened. Replace it?",
               mbYes | mbNo | mbDefaultLast)
               != mbYes)
        return Cancelled();
    TGaugeProgress gauge;
    const TFileResult result = m_document.Write(path, &gauge, &m_backups);
    gauge.Close();
    if (!result.Ok())
        return Reported(Failed(result));
    TFileOutcome saved;
    saved.Note = result.Note;
    return saved;
}

std::optional<std::string> DroppedFundFile(const QMimeData* data)
{
    auto path = DraggedFile(data);
    if (!path || !IsFundFile(*path))
        return std::nullopt;
    return path;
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
