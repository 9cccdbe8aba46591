#include "fund.h"

#include <algorithm>
#include <atomic>

namespace sharetide {

namespace {

bool DateLess(const std::unique_ptr<TTransaction>& a, const std::unique_ptr<TTransaction>& b)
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
    return *m_items[static_cast<std::size_t>(position)];
}

const TTransaction& TFund::Item(int position) const
{
    if (position < 0 || position >= Count())
        throw EListError();
    return *m_items[static_cast<std::size_t>(position)];
}

int TFund::IndexOf(const TTransaction* record) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [record](const auto& item) { return item.get() == record; });
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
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
    if (std::is_sorted(m_items.begin(), m_items.end(), DateLess)) {
        const auto at = std::upper_bound(m_items.begin(), m_items.end(), owned, DateLess);
        m_items.insert(at, std::move(owned));
    } else {
        m_items.push_back(std::move(owned));
        std::stable_sort(m_items.begin(), m_items.end(), DateLess);
    }
    Modified = true;
    Touch();
    return stored;
}

void TFund::DeleteTransaction(int position)
{
    if (position < 0 || position >= Count())
        throw EListError();
    m_items.erase(m_items.begin() + position);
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
    for (std::size_t i = 1; i < m_items.size(); ++i)
        if (!(m_items[i - 1]->Date <= m_items[i]->Date))
            return false;
    return true;
}

void TFund::RestoreAt(int position, const TTransaction& record)
{
    if (position < 0 || position > Count() || Count() >= kMaxCount)
        throw EListError();
    m_items.insert(m_items.begin() + position, std::make_unique<TTransaction>(record));
    Modified = true;
    Touch();
}

void TFund::RestoreMoved(int from, int to, const TTransaction& record)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        throw EListError();
    auto owned = std::move(m_items[static_cast<std::size_t>(from)]);
    *owned = record;
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(owned));
    Modified = true;
    Touch();
}

std::vector<TTransaction> TFund::Transactions() const
{
    std::vector<TTransaction> records;
    records.reserve(m_items.size());
    for (const auto& item : m_items)
        records.push_back(*item);
    return records;
}

void TFund::RestoreTransactions(const std::vector<TTransaction>& records)
{
    if (records.size() > static_cast<std::size_t>(kMaxCount))
        throw EListError();
    std::vector<std::unique_ptr<TTransaction>> items;
    items.reserve(records.size());
    for (const TTransaction& record : records)
        items.push_back(std::make_unique<TTransaction>(record));
    m_items = std::move(items);
    Modified = true;
    Touch();
}

void TFund::SortByDate()
{
    // The exchange sort of neighbours is stable and exchanges something
    // exactly when some neighbour pair is out of order.
    if (std::is_sorted(m_items.begin(), m_items.end(), DateLess))
        return;
    std::stable_sort(m_items.begin(), m_items.end(), DateLess);
    Modified = true;
    Touch();
}

Real48 TFund::TotalShares() const
{
    double total = 0;
    for (const auto& item : m_items)
        total = Round48(static_cast<long double>(total) + item->ShareChange());
    return Real48::FromValue(total);
}

void TFund::AppendRead(std::vector<std::unique_ptr<TTransaction>>& records)
{
    if (records.empty())
        return;
    // Adding one by one would land each record after every earlier record of
    // its date: the same as one stable sort of the whole list.
    if (m_items.empty()) {
        // The usual case, a fresh fund: the list read becomes the fund's.
        m_items.swap(records);
    } else {
        m_items.reserve(m_items.size() + records.size());
        for (auto& record : records)
            m_items.push_back(std::move(record));
    }
    records.clear();
    SortByDate();
    Modified = true;
    Touch();
}

} // namespace sharetide
