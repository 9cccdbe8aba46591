/*
 * Holds the current fund and routes its changes to the observers. New, Adopt and Take differ in
 * what they record about the disk file, then all go through Replace, which swaps the fund, drops
 * the old steps and tells the observers. Edits reach Tell through the callback given to the undo
 * stack. Write saves the fund and refreshes the recorded file identity, which ChangedOnDisk later
 * compares with the disk.
 */
#include "funddocument.h"

#include "model/fund.h"
#include "model/fundio.h"
#include "model/progress.h"

#include <utility>

namespace sharetide {

TTransaction TransactionToAdd(const TFund& fund, const TAddOptions& options, double today)
{
    TTransaction record;
    record.TransType = ttBuy;
    record.Date = today;
    record.Reinvested = 1;
    if (fund.Count() == 0)
        return record;
    // The last record serves as the latest: with three records this is Item(2), and its date
    // replaces `today`.
    const TTransaction& last = fund.Item(fund.Count() - 1);
    record.Date = last.Date;
    if (options.LastDollarAmount)
        record.DollarAmount = last.DollarAmount;
    if (options.LastSharePrice)
        record.SharePrice = last.SharePrice;
    if (options.LastTransType)
        record.TransType = last.TransType;
    return record;
}

// The undo stack asks for the fund through a lambda at each use, so it follows m_fund when Replace
// puts another object there.
TFundDocument::TFundDocument()
    : m_fund(std::make_unique<TFund>()),
      m_undo([this]() -> TFund& { return *m_fund; },
             [this](int position) { Tell({TFundChange::TWhat::Edited, position, {}}); })
{
}

TFundDocument::~TFundDocument() = default;

const std::string& TFundDocument::FileName() const
{
    return m_fund->FileName;
}

std::uint64_t TFundDocument::Revision() const
{
    return m_fund->Revision();
}

bool TFundDocument::Modified() const
{
    return m_undo.AtCleanState() ? m_modifiedWhenClean : true;
}

void TFundDocument::Observe(TObserver observer)
{
    m_observers.push_back(std::move(observer));
}

void TFundDocument::Tell(const TFundChange& change)
{
    for (const TObserver& observer : m_observers)
        observer(change);
}

void TFundDocument::Replace(std::unique_ptr<TFund> fund, const std::string& readFrom, std::string shownAs)
{
    m_fund = std::move(fund);
    m_shownAs = std::move(shownAs);
    // The old steps hold positions and records of the previous fund, and undoing one would apply
    // them to the new fund.
    m_undo.Clear();
    m_modifiedWhenClean = m_fund->Modified;
    Tell({TFundChange::TWhat::Replaced, -1, readFrom});
}

void TFundDocument::New()
{
    m_onDisk.reset();
    Replace(std::make_unique<TFund>(), {});
}

void TFundDocument::Adopt(std::unique_ptr<TFund> fund)
{
    m_onDisk.reset();
    Replace(std::move(fund), {});
}

TReadFund ReadFund(const std::string& path, IProgressDisplay* progress)
{
    TReadFund read{std::make_unique<TFund>(), {}, path, {}, {}};
    read.Result = ReadFundFile(path, *read.Fund, progress, &read.OnDisk);
    return read;
}

void TFundDocument::Take(TReadFund read)
{
    // Worked out before the moves below, which leave read.Fund null. When false, no disk identity
    // is kept, so ChangedOnDisk answers false.
    const bool own = read.Result.Ok() && !read.Fund->FileName.empty();
    m_onDisk.reset();
    if (own) {
        m_onDiskPath = read.Path;
        m_onDisk = read.OnDisk;
    }
    Replace(std::move(read.Fund), own ? read.Path : std::string(), std::move(read.ShownAs));
}

TFileResult TFundDocument::Write(const std::string& path, IProgressDisplay* progress, const TBackups* backups)
{
    const std::string& own = m_fund->FileName;
    TFileResult result = WriteFundFile(*m_fund, path, progress, backups);
    if (!result.Ok()) {
        // A failed write may have touched the file: that was this window,
        // not another program, and the next Save need not ask about it.
        if (!own.empty() && path == own && m_onDiskPath == path && m_onDisk)
            m_onDisk = IdentityOf(path);
        return result;
    }
    // Save As over the fund's own file also changes what is on disk.
    if (!own.empty()) {
        const auto written = IdentityOf(path);
        // The identity comparison catches another path to the same file, such as a link. The
        // identity is then stored under the fund's own name, the one ChangedOnDisk checks.
        if (written && (path == own || written == IdentityOf(own))) {
            m_onDiskPath = own;
            m_onDisk = written;
        }
    }
    // Both are settled before Tell, so an observer that calls Modified gets false.
    m_undo.MarkSaved();
    m_modifiedWhenClean = false;
    Tell({TFundChange::TWhat::Saved, -1, path});
    return result;
}

bool TFundDocument::ChangedOnDisk(const std::string& path) const
{
    const std::string& own = m_fund->FileName;
    if (own.empty() || path != own || m_onDiskPath != path || !m_onDisk)
        return false;
    const auto now = IdentityOf(path);
    return now && *now != *m_onDisk;
}

} // namespace sharetide
