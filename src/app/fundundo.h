#pragma once

#include "model/transaction.h"

#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <span>

namespace sharetide {

class TFund;

// Every change the window makes to the fund, as steps of one undo stack.
// Each edit is made on the fund first, so an edit the fund refuses (a full
// fund) leaves no step; undoing a step puts every byte of the fund back as
// it was before it. The fund is reached through `fund` because the window
// replaces it on New, Open and Close, which must then call Clear.
class TFundUndo {
public:
    explicit TFundUndo(std::function<TFund&()> fund);
    ~TFundUndo();
    TFundUndo(const TFundUndo&) = delete;
    TFundUndo& operator=(const TFundUndo&) = delete;

    // Each makes its edit as one step and returns the position the record
    // now holds (for a deletion, the position it held).
    int Add(const TTransaction& record);
    int Replace(int position, const TTransaction& record);
    int Delete(int position);
    void SetInfo(const TFundInfo& info);
    // Adds every record as one step named `caption` ("Import"), with `info`
    // as the fund's information in the same step when given; returns the
    // first position any of them holds, or -1 when there were none.
    int AddAll(std::span<const TTransaction> records, const QString& caption,
               const std::optional<TFundInfo>& info = std::nullopt);

    // The whole content of `from` (its information and every record) put
    // into the fund as one step named `caption` ("Restore Version").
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
    void Clear();
    // The fund as it is now is on disk.
    void MarkSaved();

private:
    void Push(QUndoCommand* step);
    void FollowClean();

    std::function<TFund&()> m_fund;
    QUndoStack m_stack;
    // What Modified was when the fund was cleared or saved: a fund read only
    // in part stays modified when undone back to how it was read.
    bool m_cleanModified = false;
    int m_touched = -1;
};

} // namespace sharetide
