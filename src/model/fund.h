#pragma once

#include "filework.h"
#include "transaction.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sharetide {

class IProgressDisplay;
class TInStream;
class TOutStream;

// A position outside the list, or a record beyond the list's capacity.
class EListError : public std::out_of_range {
public:
    EListError() : std::out_of_range("List index out of bounds") {}
};

// The fund document: the fund information and the date-ordered list of the
// account's transactions. A record object keeps its identity while it stays
// in the fund.
class TFund {
public:
    static constexpr int kMaxCount = 16368;
    static constexpr std::string_view kSignature = "Fundoscope";
    static constexpr std::size_t kHeaderSize = 394;  // up to the record count

    TFund();  // an empty fund as the program creates it

    int Count() const { return static_cast<int>(m_list.Items.size()); }
    // Throw EListError for a position outside 0 to Count() - 1.
    TTransaction& Item(int position);
    const TTransaction& Item(int position) const;
    // -1 when the fund does not hold that record object.
    int IndexOf(const TTransaction* record) const;

    // The edits, each keeping the date order, the capacity and Modified.
    // Copies the record in, sorts it into date order (after every record of
    // the same date), marks the fund modified and returns the stored record
    // (IndexOf gives its position). Throws EListError when the fund is full.
    TTransaction* AddTransaction(const TTransaction& record);
    void DeleteTransaction(int position);
    // The same record object takes the new content and is sorted into place,
    // after or before records of its new date as it stood among them before.
    // Marks the fund modified even when nothing changed.
    int Replace(int position, const TTransaction& record);
    // Marks the fund modified even when nothing changed.
    void SetInfo(const TFundInfo& info);

    // Undoing an edit. In a fund in date order (every date a number, none
    // later than the next) an edit moves no record but its own, so each of
    // these puts the list back exactly; each marks the fund modified.
    bool InDateOrder() const;
    // Inserts a copy at exactly that position, without sorting.
    void RestoreAt(int position, const TTransaction& record);
    // The record at `from` takes `record` and goes back to `to`, without sorting.
    void RestoreMoved(int from, int to, const TTransaction& record);
    std::vector<TTransaction> Transactions() const;
    void RestoreTransactions(const std::vector<TTransaction>& records);

    // Stable ascending date order, as exchanging neighbours gives it; marks
    // the fund modified exactly when the order changed.
    void SortByDate();

    // The shares held after all transactions, rounded as a six-byte real
    // after every step; negative when more was sold than bought.
    Real48 TotalShares() const;

    // Whether bytes that begin a file begin it as a fund file does: its
    // signature, as a counted string.
    static bool StartsAsFundFile(std::string_view head);

    // Fills a fund that the constructor has just made.
    // Ok when the fund holds the file; Refused when it is not a fund file or
    // of a newer version (the fund is as new); Failed when the reading broke
    // off (the fund holds what was read).
    [[nodiscard]] TFileResult LoadFromStream(TInStream& stream, IProgressDisplay* progress = nullptr);
    // Writes the whole file. The fund stays marked modified until the caller
    // knows the bytes are safely stored and calls MarkSaved.
    [[nodiscard]] TFileResult SaveToStream(TOutStream& stream, IProgressDisplay* progress = nullptr) const;
    void MarkSaved() { Modified = false; }

    // Changes with every edit of the list or the fund information, on every
    // fund object alike, so that a view can keep what it built from the
    // fund while the number stays the same. Handing out a record to write
    // to counts as an edit.
    std::uint64_t Revision() const { return m_revision; }

    TShortString<30> Signature;
    float Version = 1.0f;
    std::uint16_t ReservedWord = 1;
    TFundInfo Info;
    bool Modified = false;
    std::string FileName;  // the accepted file the fund was read from

private:
    // The records in date order. Each is a heap block of its own, or one of
    // a list read from a file, which stays in one block as long as the fund:
    // one allocation for a whole file rather than one per record, and no
    // bookkeeping of the heap's for each.
    class TRecordList {
    public:
        TRecordList() = default;
        TRecordList(TRecordList&& other) noexcept;
        TRecordList& operator=(TRecordList&& other) noexcept;
        TRecordList(const TRecordList&) = delete;
        TRecordList& operator=(const TRecordList&) = delete;
        ~TRecordList() { Clear(); }

        // Frees a record that has left the list: one of its own at once,
        // one of a block with the list.
        void Release(TTransaction* record) noexcept;
        // Appends the records of one block, in its order.
        void AppendBlock(std::vector<TTransaction>&& records);
        void Clear() noexcept;

        std::vector<TTransaction*> Items;

    private:
        bool InBlock(const TTransaction* record) const noexcept;
        std::vector<std::vector<TTransaction>> m_blocks;
    };

    // Inserts records read from a file, in file order, and sorts them in
    // once.
    void AppendRead(std::vector<TTransaction>&& records);

    void Touch() { m_revision = NextRevision(); }
    static std::uint64_t NextRevision();

    TRecordList m_list;
    std::uint64_t m_revision = NextRevision();
};

} // namespace sharetide
