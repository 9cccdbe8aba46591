#pragma once

#include "model/transaction.h"

#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <span>

namespace sharetide {

class TFund;

// The position a step tells of when it put every record back at once.
inline constexpr int kEveryRecord = -2;

// Every change made to a fund document's fund, as steps of one undo stack.
// Each edit is made on the fund first, so an edit the fund refuses (a full
// fund) leaves no step; undoing a step puts every byte of the fund back as
// it was before it. The fund is reached through `fund` because the document
// replaces it on New, Open and Close, which must then call Clear. Whether
// the fund is modified is the document's to say, from AtCleanState.
class TFundUndo {
public:
    // `made` hears of every edit, undo and redo once it is made, with the
    // position it returns.
    explicit TFundUndo(std::function<TFund&()> fund, std::function<void(int position)> made = {});
    ~TFundUndo();
    TFundUndo(const TFundUndo&) = delete;
    TFundUndo& operator=(const TFundUndo&) = delete;

    // Each makes its edit as one step and returns the position the record
    // now holds (for a deletion, the position it held).
    int AddTransaction(const TTransaction& record);
    int Replace(int position, const TTransaction& record);
    int DeleteTransaction(int position);
    void SetInfo(const TFundInfo& info);
    // Adds every record as one step named `caption` ("Import"), with `info`
    // as the fund's information and the records at the positions of
    // `replaced` (as the fund has them before the step) given their new
    // content in the same step; returns the first position any record
    // added or replaced holds, or -1 when there were none.
    int AddAll(std::span<const TTransaction> records, const QString& caption,
               const std::optional<TFundInfo>& info = std::nullopt,
               std::span<const TRecordReplacement> replaced = {});

    // The whole content of `from` (its information and every record) put
    // into the fund as one step named `caption` ("Restore Version"); it tells
    // of kEveryRecord.
    void ReplaceAll(const TFund& from, const QString& caption);

    bool CanUndo() const { return m_stack.canUndo(); }
    bool CanRedo() const { return m_stack.canRedo(); }
    // "Undo Add Transaction", or "Undo" when there is nothing to undo.
    QString UndoCaption() const;
    QString RedoCaption() const;
    int Count() const { return m_stack.count(); }

    // Undo and Redo return the position of the record the step touched,
    // -1 when it touched none (the fund information).
    int Undo();
    int Redo();

    // A fund just made or read: no steps, and this state is the clean one.
    void Clear() { m_stack.clear(); }
    // The fund as it is now is on disk: this state is the clean one.
    void MarkSaved() { m_stack.setClean(); }
    // Whether the fund is in the clean state, none of its steps away.
    bool AtCleanState() const { return m_stack.isClean(); }

private:
    int Made(int position) const;

    std::function<TFund&()> m_fund;
    std::function<void(int position)> m_made;
    QUndoStack m_stack;
    int m_touched = -1;
};

} // namespace sharetide
