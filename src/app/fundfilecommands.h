#pragma once

#include "model/filework.h"
#include "model/formats.h"
#include "model/fundio.h"
#include "platform/prompter.h"

#include <QString>

#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace sharetide {

class TFundDocument;

// What a file command did: a failure's message has been shown, and the
// document has told its observers what changed on the way.
struct TFileOutcome {
    enum class TKind {
        Done,       // the command ran (a dialog the user cancelled counts)
        Cancelled,  // the user stopped it at a question: nothing changed
        Failed,     // Message says why
    };
    TKind Kind = TKind::Done;
    std::string Message;
    int Buttons = mbOK;  // the message box's: Abort for a file that is no fund
    // For the status line: a version that could not be kept, or which fund
    // an opened version is.
    std::string Note;

    bool Done() const { return Kind == TKind::Done; }
};

// The fund file commands below the window, on the fund document: the save
// prompt, New, Open, Close, Save and Save As. They ask their questions (and
// the file names) and show their failures through the prompter; the
// document tells its observers what each did.
//
// A save over a file another program changed or replaced since the document
// read or wrote it asks first.
class TFundFileCommands {
public:
    TFundFileCommands(TFundDocument& document, IPrompter& prompter, QWidget* window, TRegionalSettings regional = {})
        : m_document(document), m_prompter(prompter), m_window(window), m_regional(std::move(regional))
    {
    }

    // Where earlier versions go; an empty folder or a count of 0 keeps none.
    void SetBackups(TBackups backups) { m_backups = std::move(backups); }
    const TBackups& Backups() const { return m_backups; }

    // Done when the fund may be let go: it was saved, or the user said No.
    TFileOutcome SavePrompt();
    TFileOutcome New();
    // Asks for the file; the old fund is gone once a file is chosen.
    TFileOutcome Open();
    // Opens `path` (the system's bytes) after the save prompt, as Open does
    // with the file chosen.
    TFileOutcome OpenNamed(const std::string& path);
    // Opens `path` without asking anything first. A file of the backups
    // folder opens as a new, unnamed fund, so that Save asks where to write
    // it rather than writing into the kept version.
    TFileOutcome OpenFile(const std::string& path);
    // Saves a named fund without asking and starts a new one.
    TFileOutcome Close();
    TFileOutcome Save();
    // Writes a copy: the fund keeps the name of the file it came from.
    TFileOutcome SaveAs();

private:
    TFileOutcome OpenAfterPrompt(const std::string& path);
    TFileOutcome SaveTo(const std::string& path);
    TMsgButton Ask(TMsgKind kind, const std::string& text, int buttons);
    // Shows a failure's message.
    TFileOutcome Reported(TFileOutcome outcome);

    TFundDocument& m_document;
    IPrompter& m_prompter;
    QWidget* m_window;
    TRegionalSettings m_regional;  // for the dates of the notes
    TBackups m_backups{{}, 0};
};

// The one fund file a drag carries, by its exact bytes: a single local
// regular file that starts as every fund file does. None for several files,
// a remote one or anything else.
std::optional<std::string> DroppedFundFile(const QMimeData* data);

// The backups folder in the user's data folder, which follows the
// desktop's rules (XDG_DATA_HOME): ~/.local/share/Sharetide/backups on most
// systems. Empty when the system names no data folder.
std::string DefaultBackupFolder();

// The backup settings in the settings file at `profilePath`, as the report
// tool reads them too (see BackupSettings). Backups go to `folder`.
TBackups ReadBackupSettings(const QString& profilePath, std::string folder);

} // namespace sharetide
