#include "fund.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace sharetide {

namespace {

bool DateLess(const TTransaction* a, const TTransaction* b)
{
    return a->Date < b->Date;
}

} // namespace

std::uint64_t TFund::NextRevision()
{
    // One count for every fund, so that a fund made in another's place never
    // takes up the number the other had.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

TFund::TFund()
{
    Signature.SetText(kSignature);
}

TTransaction& TFund::Item(int position)
{
    if (position < 0 || position >= Count())
        throw EListError();
    Touch();
    return *m_list.Items[static_cast<std::size_t>(position)];
}

const TTransaction& TFund::Item(int position) const
{
    if (position < 0 || position >= Count())
        throw EListError();
    return *m_list.Items[static_cast<std::size_t>(position)];
}

int TFund::IndexOf(const TTransaction* record) const
{
    const auto it = std::find_if(m_list.Items.begin(), m_list.Items.end(),
                                 [record](const TTransaction* item) { return item == record; });
    return it == m_list.Items.end() ? -1 : static_cast<int>(it - m_list.Items.begin());
}

TTransaction* TFund::AddTransaction(const TTransaction& record)
{
    if (Count() >= kMaxCount)
        throw EListError();
    auto owned = std::make_unique<TTransaction>(record);
    TTransaction* stored = owned.get();
    // Exchanging neighbours carries a new last record down past every later
    // date and no further; on a sorted list that is an insertion after the
    // last record of its date, linear in the worst case instead of cubic.
    if (std::is_sorted(m_list.Items.begin(), m_list.Items.end(), DateLess)) {
        m_list.Items.insert(std::upper_bound(m_list.Items.begin(), m_list.Items.end(), stored, DateLess), stored);
        owned.release();
    } else {
        m_list.Items.push_back(stored);
        owned.release();
        std::stable_sort(m_list.Items.begin(), m_list.Items.end(), DateLess);
    }
    Modified = true;
    Touch();
    return stored;
}

void TFund::DeleteTransaction(int position)
{
    if (position < 0 || position >= Count())
        throw EListError();
    TTransaction* removed = m_list.Items[static_cast<std::size_t>(position)];
    m_list.Items.erase(m_list.Items.begin() + position);
    m_list.Release(removed);
    Modified = true;
    Touch();
}

int TFund::Replace(int position, const TTransaction& record)
{
    TTransaction& stored = Item(position);
    stored = record;
    SortByDate();
    Modified = true;
    Touch();
    return IndexOf(&stored);
}

void TFund::SetInfo(const TFundInfo& info)
{
    Info = info;
    Modified = true;
    Touch();
}

bool TFund::InDateOrder() const
{
    // Written as "not later" so that a date that is not a number fails.
    for (std::size_t i = 1; i < m_list.Items.size(); ++i)
        if (!(m_list.Items[i - 1]->Date <= m_list.Items[i]->Date))
            return false;
    return true;
}

void TFund::RestoreAt(int position, const TTransaction& record)
{
    if (position < 0 || position > Count() || Count() >= kMaxCount)
        throw EListError();
    auto owned = std::make_unique<TTransaction>(record);
    m_list.Items.insert(m_list.Items.begin() + position, owned.get());
    owned.release();
    Modified = true;
    Touch();
}

void TFund::RestoreMoved(int from, int to, const TTransaction& record)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        throw EListError();
    TTransaction* moved = m_list.Items[static_cast<std::size_t>(from)];
    *moved = record;
    m_list.Items.erase(m_list.Items.begin() + from);
    m_list.Items.insert(m_list.Items.begin() + to, moved);
    Modified = true;
    Touch();
}

std::vector<TTransaction> TFund::Transactions() const
{
    std::vector<TTransaction> records;
    records.reserve(m_list.Items.size());
    for (const auto& item : m_list.Items)
        records.push_back(*item);
    return records;
}

void TFund::RestoreTransactions(const std::vector<TTransaction>& records)
{
    if (records.size() > static_cast<std::size_t>(kMaxCount))
        throw EListError();
    std::vector<TTransaction> block(records);
    m_list.Clear();
    m_list.AppendBlock(std::move(block));
    Modified = true;
    Touch();
}

void TFund::SortByDate()
{
    // The exchange sort of neighbours is stable and exchanges something
    // exactly when some neighbour pair is out of order.
    if (std::is_sorted(m_list.Items.begin(), m_list.Items.end(), DateLess))
        return;
    std::stable_sort(m_list.Items.begin(), m_list.Items.end(), DateLess);
    Modified = true;
    Touch();
}

Real48 TFund::TotalShares() const
{
    double total = 0;
    for (const auto& item : m_list.Items)
        total = Add48(total, item->ShareChange());
    return Real48::FromValue(total);
}

void TFund::AppendRead(std::vector<TTransaction>&& records)
{
    if (records.empty())
        return;
    // Adding one by one would land each record after every earlier record of
    // its date: the same as one stable sort of the whole list.
    m_list.AppendBlock(std::move(records));
    SortByDate();
    Modified = true;
    Touch();
}

TFund::TRecordList::TRecordList(TRecordList&& other) noexcept
    : Items(std::exchange(other.Items, {})), m_blocks(std::exchange(other.m_blocks, {}))
{
}

TFund::TRecordList& TFund::TRecordList::operator=(TRecordList&& other) noexcept
{
    if (this != &other) {
        Clear();
        Items = std::exchange(other.Items, {});
        m_blocks = std::exchange(other.m_blocks, {});
    }
    return *this;
}

bool TFund::TRecordList::InBlock(const TTransaction* record) const noexcept
{
    const std::less<const TTransaction*> before;
    return std::any_of(m_blocks.begin(), m_blocks.end(), [&](const std::vector<TTransaction>& block) {
        return !before(record, block.data()) && before(record, block.data() + block.size());
    });
}

void TFund::TRecordList::Release(TTransaction* record) noexcept
{
    if (!InBlock(record))
        delete record;
}

void TFund::TRecordList::AppendBlock(std::vector<TTransaction>&& records)
{
    // Moved whole, the block keeps its records where they are.
    Items.reserve(Items.size() + records.size());
    m_blocks.push_back(std::move(records));
    for (TTransaction& record : m_blocks.back())
        Items.push_back(&record);
}

void TFund::TRecordList::Clear() noexcept
{
    for (TTransaction* record : Items)
        Release(record);
    Items.clear();
    m_blocks.clear();
}

} // namespace sharetide
