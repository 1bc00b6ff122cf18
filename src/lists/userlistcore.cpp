#include "lists/userlistcore.h"

#include <algorithm>

ItemPtr UserListCore::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)];
}

int UserListCore::indexOf(const itemdata *record) const
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [record](const ItemPtr &p) { return p.get() == record; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void UserListCore::AddItem(ItemPtr record)
{
    if (record)
        m_items.push_back(std::move(record));
}

void UserListCore::setRecords(std::vector<ItemPtr> records)
{
    ++m_fillToken;
    m_filling = false;
    cancelSort();
    std::erase(records, nullptr);
    dropAll();
    m_items = std::move(records);
}

void UserListCore::Removeall()
{
    ++m_fillToken;
    m_filling = false;
    cancelSort();
    dropAll();
    m_cursor = 0;
}

void UserListCore::dropAll()
{
    if (m_dropped.empty())
        m_dropped.swap(m_items);
    else
        m_dropped.insert(m_dropped.end(), std::make_move_iterator(m_items.begin()),
                         std::make_move_iterator(m_items.end()));
    m_items.clear();
    for (Queued &batch : m_queued)
        m_dropped.insert(m_dropped.end(), std::make_move_iterator(batch.records.begin()),
                         std::make_move_iterator(batch.records.end()));
    m_queued.clear();
}

bool UserListCore::Removeitem(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_items.erase(m_items.begin() + index);
    if (m_sortPending)
        m_removedWhileSorting = true;
    return true;
}

bool UserListCore::remove(const itemdata *record)
{
    return Removeitem(indexOf(record));
}

quint64 UserListCore::beginFill()
{
    Removeall();
    m_filling = true;
    return m_fillToken;
}

bool UserListCore::appendFill(quint64 token, std::vector<ItemPtr> batch)
{
    if (!m_filling || token != m_fillToken)
        return false;
    // Room grows by doubling: an exact reserve per batch moved the whole
    // array at every batch of a long fill.
    const size_t needed = m_items.size() + batch.size();
    if (m_items.capacity() < needed)
        m_items.reserve(std::max(needed, 2 * m_items.capacity()));
    for (ItemPtr &item : batch) {
        if (item)
            m_items.push_back(std::move(item));
    }
    return true;
}

bool UserListCore::queueFill(quint64 token, std::vector<ItemPtr> batch, std::vector<ItemPtr> withdrawn)
{
    if (!m_filling || token != m_fillToken)
        return false;
    m_queued.push_back({std::move(batch), std::move(withdrawn)});
    return true;
}

bool UserListCore::appendQueued()
{
    if (m_queued.empty())
        return false;
    Queued batch = std::move(m_queued.front());
    m_queued.pop_front();
    if (!appendFill(m_fillToken, std::move(batch.records)))
        return false;
    for (const ItemPtr &record : batch.withdrawn)
        remove(record.get());
    return true;
}

bool UserListCore::endFill(quint64 token)
{
    if (!m_filling || token != m_fillToken)
        return false;
    while (appendQueued()) {
    }
    m_filling = false;
    return true;
}

void UserListCore::setOrder(SortOrder order)
{
    cancelSort();
    m_order = order;
    listsort(m_items, order);
}

void UserListCore::cancelSort()
{
    ++m_sortToken;
    m_sortPending = false;
}

UserListCore::SortRequest UserListCore::requestSort(SortOrder order)
{
    cancelSort();
    m_order = order;
    m_sortPending = true;
    m_removedWhileSorting = false;
    m_sortBase = m_items.size();
    return {m_sortToken, order, m_items};
}

UserListCore::SortResult UserListCore::applySort(quint64 token, const std::vector<quint32> &permutation)
{
    if (!m_sortPending || token != m_sortToken || permutation.size() != m_sortBase)
        return SortResult::Dropped;
    m_sortPending = false;
    if (m_removedWhileSorting)
        return SortResult::Again;
    std::vector<ItemPtr> sorted;
    sorted.reserve(m_items.size());
    for (const quint32 i : permutation)
        sorted.push_back(std::move(m_items[i]));
    for (size_t i = m_sortBase; i < m_items.size(); ++i)
        sorted.push_back(std::move(m_items[i]));
    m_items = std::move(sorted);
    return SortResult::Applied;
}

int UserListCore::fittingRows(int listHeight)
{
    int fitting = 0;
    while (fitting < kPoolSize && kCardsTop + kCardHeight * (fitting + 1) < listHeight)
        ++fitting;
    return fitting;
}

bool UserListCore::wheel(int deltaY, int fitting)
{
    if (deltaY >= 1 && m_cursor < scrollMaximum(fitting)) {
        ++m_cursor;
        return true;
    }
    if (deltaY < 0 && m_cursor > 0) {
        --m_cursor;
        return true;
    }
    return false;
}

bool UserListCore::arrowDown()
{
    if (m_cursor < count() - 3) {
        ++m_cursor;
        return true;
    }
    return false;
}

bool UserListCore::arrowUp()
{
    if (m_cursor > 0) {
        --m_cursor;
        return true;
    }
    return false;
}

int UserListCore::indexForCard(int card, int fitting) const
{
    if (card < 0 || card >= fitting)
        return -1;
    const int i = m_cursor + card;
    return i < count() ? i : -1;
}
