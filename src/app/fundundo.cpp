#include "fundundo.h"

#include "model/fund.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sharetide {

namespace {

// Where an undone or redone step leaves the fund's current row: the record
// it touched, or the nearest row where that record was.
int Clamped(const TFund& fund, int position)
{
    return fund.Count() == 0 ? -1 : std::min(position, fund.Count() - 1);
}

using TFundOf = std::function<TFund&()>;

// A step is made after its edit has been made on the fund, so the first
// redo, which the stack runs on pushing, does nothing. Steps live in the
// stack of the TFundUndo whose fund and touched row they refer to.
class TStep : public QUndoCommand {
public:
    TStep(const QString& caption, const TFundOf& fund, int& touched, QUndoCommand* parent = nullptr)
        : QUndoCommand(caption, parent), m_fund(fund), m_touched(touched)
    {
    }

    void redo() final
    {
        if (m_made)
            Redo(m_fund());
        m_made = true;
        QUndoCommand::redo();
    }
    void undo() final
    {
        QUndoCommand::undo();
        Undo(m_fund());
    }

protected:
    virtual void Redo(TFund& fund) = 0;
    virtual void Undo(TFund& fund) = 0;
    void Touch(int position) { m_touched = position; }

private:
    const TFundOf& m_fund;
    int& m_touched;
    bool m_made = false;
};

// Adding a record and deleting one are each other's undoing.
class TInsertOrRemoveStep : public TStep {
public:
    TInsertOrRemoveStep(const QString& caption, const TFundOf& fund, int& touched, bool inserts, int position,
                        const TTransaction& record, QUndoCommand* parent = nullptr)
        : TStep(caption, fund, touched, parent), m_inserts(inserts), m_position(position), m_record(record)
    {
    }

private:
    void Redo(TFund& fund) override { Make(fund, m_inserts); }
    void Undo(TFund& fund) override { Make(fund, !m_inserts); }
    void Make(TFund& fund, bool insert)
    {
        if (insert) {
            fund.RestoreAt(m_position, m_record);
            Touch(m_position);
        } else {
            fund.DeleteTransaction(m_position);
            Touch(Clamped(fund, m_position));
        }
    }

    bool m_inserts;
    int m_position;
    TTransaction m_record;
};

class TReplaceStep : public TStep {
public:
    TReplaceStep(const QString& caption, const TFundOf& fund, int& touched, int from, int to,
                 const TTransaction& before, const TTransaction& after,
                 std::optional<std::vector<TTransaction>> everyRecord, QUndoCommand* parent = nullptr)
        : TStep(caption, fund, touched, parent), m_from(from), m_to(to),
          m_before(before), m_after(after), m_everyRecord(std::move(everyRecord))
    {
    }

private:
    void Redo(TFund& fund) override { Touch(fund.Replace(m_from, m_after)); }
    void Undo(TFund& fund) override
    {
        // Only a fund out of date order, which no file the program accepts
        // holds, can have had other records moved by the edit's sort.
        if (m_everyRecord)
            fund.RestoreTransactions(*m_everyRecord);
        else
            fund.RestoreMoved(m_to, m_from, m_before);
        Touch(m_from);
    }

public:
    int To() const { return m_to; }

private:
    int m_from;
    int m_to;
    TTransaction m_before;
    TTransaction m_after;
    std::optional<std::vector<TTransaction>> m_everyRecord;
};

class TInfoStep : public TStep {
public:
    TInfoStep(const TFundOf& fund, int& touched, const TFundInfo& before, const TFundInfo& after,
              QUndoCommand* parent = nullptr)
        : TStep(QStringLiteral("Fund Information"), fund, touched, parent), m_before(before), m_after(after)
    {
    }

private:
    // No row is touched: alone, the step leaves none current; in an import,
    // the rows its additions touch stay current.
    void Redo(TFund& fund) override { fund.SetInfo(m_after); }
    void Undo(TFund& fund) override { fund.SetInfo(m_before); }

    TFundInfo m_before;
    TFundInfo m_after;
};

// The fund's whole content for another's: a version restored.
class TContentStep : public TStep {
public:
    struct TContent {
        TFundInfo Info;
        std::vector<TTransaction> Records;
    };
    TContentStep(const QString& caption, const TFundOf& fund, int& touched, TContent before, TContent after)
        : TStep(caption, fund, touched), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    static TContent Of(const TFund& fund) { return {fund.Info, fund.Transactions()}; }
    static void Put(TFund& fund, const TContent& content)
    {
        fund.RestoreTransactions(content.Records);
        fund.SetInfo(content.Info);
    }

private:
    void Redo(TFund& fund) override { Put(fund, m_after); }
    void Undo(TFund& fund) override { Put(fund, m_before); }

    TContent m_before;
    TContent m_after;
};

} // namespace

TFundUndo::TFundUndo(std::function<TFund&()> fund, std::function<void(int position)> made)
    : m_fund(std::move(fund)), m_made(std::move(made))
{
}

int TFundUndo::Made(int position) const
{
    if (m_made)
        m_made(position);
    return position;
}

TFundUndo::~TFundUndo() = default;

int TFundUndo::AddTransaction(const TTransaction& record)
{
    const int position = m_fund().IndexOf(m_fund().AddTransaction(record));
    m_stack.push(new TInsertOrRemoveStep(QStringLiteral("Add Transaction"), m_fund, m_touched, true, position,
                                 std::as_const(m_fund()).Item(position)));
    return Made(position);
}

namespace {

// Makes the replacement on the fund and gives its step, owned by `parent`
// when given.
TReplaceStep* ReplaceStep(const QString& caption, const TFundOf& fundOf, int& touched, int position,
                                          const TTransaction& record, QUndoCommand* parent = nullptr)
{
    TFund& fund = fundOf();
    const TTransaction before = std::as_const(fund).Item(position);
    std::optional<std::vector<TTransaction>> everyRecord;
    if (!fund.InDateOrder())
        everyRecord = fund.Transactions();
    const int to = fund.Replace(position, record);
    return new TReplaceStep(caption, fundOf, touched, position, to, before, std::as_const(fund).Item(to),
                            std::move(everyRecord), parent);
}

} // namespace

int TFundUndo::Replace(int position, const TTransaction& record)
{
    TReplaceStep* const step = ReplaceStep(QStringLiteral("Edit Transaction"), m_fund, m_touched, position, record);
    const int to = step->To();
    m_stack.push(step);
    return Made(to);
}

int TFundUndo::DeleteTransaction(int position)
{
    TFund& fund = m_fund();
    const TTransaction record = std::as_const(fund).Item(position);
    fund.DeleteTransaction(position);
    m_stack.push(new TInsertOrRemoveStep(QStringLiteral("Delete Transaction"), m_fund, m_touched, false, position, record));
    return Made(position);
}

void TFundUndo::SetInfo(const TFundInfo& info)
{
    TFund& fund = m_fund();
    const TFundInfo before = fund.Info;
    fund.SetInfo(info);
    m_stack.push(new TInfoStep(m_fund, m_touched, before, info));
    Made(-1);
}

int TFundUndo::AddAll(std::span<const TTransaction> records, const QString& caption,
                      const std::optional<TFundInfo>& info, std::span<const TRecordReplacement> replaced)
{
    if (records.empty() && replaced.empty())
        return -1;
    // Several edits undone and redone together: its children do the work,
    // undone in the reverse of the order they were made.
    auto group = std::make_unique<QUndoCommand>(caption);
    int first = -1;
    try {
        if (info) {
            const TFundInfo before = m_fund().Info;
            m_fund().SetInfo(*info);
            new TInfoStep(m_fund, m_touched, before, *info, group.get());
        }
        // A replacement may move its record and others: each is found again
        // by identity, and the first row is looked for once all are made.
        std::vector<const TTransaction*> touched;
        for (const TRecordReplacement& r : replaced)
            touched.push_back(&std::as_const(m_fund()).Item(r.Position));
        for (std::size_t i = 0; i < replaced.size(); ++i)
            ReplaceStep(caption, m_fund, m_touched, m_fund().IndexOf(touched[i]), replaced[i].Record, group.get());
        for (const TTransaction& record : records) {
            const TTransaction* added = m_fund().AddTransaction(record);
            const int position = m_fund().IndexOf(added);
            new TInsertOrRemoveStep(caption, m_fund, m_touched, true, position,
                                    std::as_const(m_fund()).Item(position), group.get());
            touched.push_back(added);
        }
        for (const TTransaction* t : touched) {
            const int position = m_fund().IndexOf(t);
            first = first < 0 ? position : std::min(first, position);
        }
    } catch (...) {
        // What was added before the fund refused one is taken back, so the
        // fund is as it was and no step is left half made.
        group->undo();
        throw;
    }
    // Pushing runs each child's first redo, which does nothing.
    m_stack.push(group.release());
    return Made(first);
}

void TFundUndo::ReplaceAll(const TFund& from, const QString& caption)
{
    TFund& fund = m_fund();
    TContentStep::TContent before = TContentStep::Of(fund);
    TContentStep::TContent after = TContentStep::Of(from);
    TContentStep::Put(fund, after);
    m_stack.push(new TContentStep(caption, m_fund, m_touched, std::move(before), std::move(after)));
    Made(kEveryRecord);
}

QString TFundUndo::UndoCaption() const
{
    const QString step = m_stack.undoText();
    return step.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + step;
}

QString TFundUndo::RedoCaption() const
{
    const QString step = m_stack.redoText();
    return step.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + step;
}

int TFundUndo::Undo()
{
    m_touched = -1;
    m_stack.undo();
    return Made(m_touched);
}

int TFundUndo::Redo()
{
    m_touched = -1;
    m_stack.redo();
    return Made(m_touched);
}

} // namespace sharetide
