#pragma once

#include "model/filework.h"
#include "model/formats.h"
#include "model/fundio.h"
#include "platform/prompter.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace sharetide {

class TFund;

// What a file command did, for the window to show.
struct TFileOutcome {
    enum class TKind {
        Done,       // the command ran (a dialog the user cancelled counts)
        Cancelled,  // the user stopped it at a question: nothing changed
        Failed,     // Message says why
    };
    TKind Kind = TKind::Done;
    std::string Message;
    int Buttons = mbOK;  // the message box's: Abort for a file that is no fund
    // The fund the window shows from now on; none when it keeps its own.
    std::unique_ptr<TFund> NewFund;
    // The files read or written on the way, for the recent list and the
    // undo stack's saved state.
    std::string OpenedPath;
    std::string SavedPath;
    // For the status line: a version that could not be kept, or which fund
    // an opened version is; and the name it shows for a new fund without one.
    std::string Note;
    std::string ShownAs;

    bool Done() const { return Kind == TKind::Done; }
};

// The fund file commands below the window: the save prompt, New, Open,
// Close, Save and Save As. They ask their questions (and the file names)
// through the prompter; the window shows the outcome and refreshes.
//
// A fund opened here is remembered as it was on disk, so that a save over
// a file another program changed or replaced since asks first.
class TFundFileCommands {
public:
    TFundFileCommands(IPrompter& prompter, QWidget* window, TRegionalSettings regional = {})
        : m_prompter(prompter), m_window(window), m_regional(std::move(regional))
    {
    }

    // Where earlier versions go; an empty folder or a count of 0 keeps none.
    void SetBackups(TBackups backups) { m_backups = std::move(backups); }
    const TBackups& Backups() const { return m_backups; }

    // Done when the fund may be let go: it was saved, or the user said No.
    TFileOutcome SavePrompt(TFund& fund);
    TFileOutcome New(TFund& fund);
    // Asks for the file; the old fund is gone once a file is chosen.
    TFileOutcome Open(TFund& fund);
    // Opens `path` (the system's bytes) after the save prompt, as Open does
    // with the file chosen.
    TFileOutcome OpenNamed(TFund& fund, const std::string& path);
    // Opens `path` without asking anything first. A file of the backups
    // folder opens as a new, unnamed fund, so that Save asks where to write
    // it rather than writing into the kept version.
    TFileOutcome OpenFile(const std::string& path);
    // Saves a named fund without asking and starts a new one.
    TFileOutcome Close(TFund& fund);
    TFileOutcome Save(TFund& fund);
    // Writes a copy: the fund keeps the name of the file it came from.
    TFileOutcome SaveAs(TFund& fund);

private:
    TFileOutcome OpenAfter(TFileOutcome prompt, const std::string& path);
    TFileOutcome SaveTo(TFund& fund, const std::string& path);
    TMsgButton Ask(TMsgKind kind, const std::string& text, int buttons);

    IPrompter& m_prompter;
    QWidget* m_window;
    TRegionalSettings m_regional;  // for the dates of the notes
    TBackups m_backups{{}, 0};
    // The fund's file as it was read or last written here.
    std::string m_onDiskPath;
    std::optional<TFileIdentity> m_onDisk;
};

// The backups folder in the user's data folder, which follows the
// desktop's rules (XDG_DATA_HOME): ~/.local/share/Sharetide/backups on most
// systems. Empty when the system names no data folder.
std::string DefaultBackupFolder();

// The backup settings in the settings file at `profilePath`: section
// [Backups], Enabled=0 turns them off, Count= sets how many of each fund
// are kept (10 unless set). Backups go to `folder`.
TBackups ReadBackupSettings(const QString& profilePath, std::string folder);

} // namespace sharetide
