#pragma once

#include "fundundo.h"
#include "model/filework.h"
#include "model/transaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sharetide {

class IProgressDisplay;
class TFund;
struct TBackups;

// What a new transaction starts as: a reinvested purchase dated `today`,
// or dated as the fund's latest transaction and taking from it what the
// add options carry over.
struct TAddOptions {
    bool LastDollarAmount = false;
    bool LastSharePrice = false;
    bool LastTransType = false;
};
TTransaction TransactionToAdd(const TFund& fund, const TAddOptions& options, double today);

// A fund file as read, before a document takes it: what the reading says
// could be shown before the fund is.
struct TReadFund {
    std::unique_ptr<TFund> Fund;
    TFileResult Result;
    std::string Path;
    TFileIdentity OnDisk;  // the file as it was read
    // What a fund whose file name is cleared (a kept version) is shown as.
    std::string ShownAs;
};
// Reads the fund file at `path`, the system's bytes.
TReadFund ReadFund(const std::string& path, IProgressDisplay* progress);

// What changed in a fund document, for those who show it.
struct TFundChange {
    enum class TWhat {
        Edited,    // the content: an edit, an import, an undo or a redo
        Replaced,  // another fund took its place: New, Open, Close
        Saved,     // the fund as held is on disk
    };
    TWhat What = TWhat::Edited;
    // The record the change touched, counted from 0; -1 for none (the fund
    // information alone, a save, a new fund); kEveryRecord when every record
    // was put back at once (a restored version).
    int Position = -1;
    // Saved: the file written. Replaced: the file read, empty for a fund
    // that was not read whole.
    std::string Path;
};

// The fund the window shows, below the window: the fund, its steps to
// undo, the file it came from as it was on disk, and whether it holds
// changes not saved. Every change to it is made here, each edit as one
// step to undo, and is told to every observer once it is made.
class TFundDocument {
public:
    using TObserver = std::function<void(const TFundChange&)>;

    TFundDocument();
    ~TFundDocument();
    TFundDocument(const TFundDocument&) = delete;
    TFundDocument& operator=(const TFundDocument&) = delete;

    const TFund& Fund() const { return *m_fund; }
    // The file the fund was read from; empty for a new fund.
    const std::string& FileName() const;
    // What a fund without a file name is shown as: which version it is, or
    // empty for a new fund.
    const std::string& ShownAs() const { return m_shownAs; }
    // Changes with every change of the content (see TFund::Revision).
    std::uint64_t Revision() const;
    // Whether the fund holds changes that are not saved: any step away from
    // the state it was read or saved in, or a fund read only in part.
    bool Modified() const;

    // Observers are told in the order they came.
    void Observe(TObserver observer);

    // The edits and their undoing: each is one step of the undo stack,
    // told to the observers once made, at the row it touched.
    TFundUndo& Edits() { return m_undo; }
    const TFundUndo& Steps() const { return m_undo; }

    // A new, empty fund with no file, no steps and nothing to save.
    void New();
    // Takes `fund`, made elsewhere, in place of the one held: no file, no
    // steps, modified as `fund` says.
    void Adopt(std::unique_ptr<TFund> fund);
    // Takes a fund read from a file in place of the one held, whatever the
    // reading's result: the old fund is gone even when it failed, and the
    // new one holds what was read before the damage (nothing for a refused
    // file), with no file name. A fund read whole is the file's own unless
    // its file name was cleared.
    void Take(TReadFund read);
    // Writes the fund to `path`, its own file or a copy: either way the fund
    // as held is then on disk, and nothing is left to save.
    [[nodiscard]] TFileResult Write(const std::string& path, IProgressDisplay* progress, const TBackups* backups);
    // Whether `path` is the fund's own file and another program changed or
    // replaced it since it was read or last written here. A file deleted
    // meanwhile has not changed: it is simply written again.
    bool ChangedOnDisk(const std::string& path) const;

private:
    void Replace(std::unique_ptr<TFund> fund, const std::string& readFrom, std::string shownAs = {});
    void Tell(const TFundChange& change);

    std::unique_ptr<TFund> m_fund;
    TFundUndo m_undo;
    // What Modified is in the state the fund was read or saved in: a fund
    // read only in part stays modified when undone back to how it was read.
    bool m_modifiedWhenClean = false;
    // The fund's file as it was read or last written here.
    std::string m_onDiskPath;
    std::optional<TFileIdentity> m_onDisk;
    std::string m_shownAs;
    std::vector<TObserver> m_observers;
};

} // namespace sharetide
