/*
 * Keeps a list's records in a shared block that sort snapshots can read, with copy-on-write
 * through items() whenever a snapshot still counts as a reader. Fills and sorts each carry a
 * token: emptying, replacing or a newer request bumps it, so stale batches and sort results are
 * refused. Queued fill batches are appended one per call. A sort result is applied in place by
 * following the permutation's cycles. The scroll helpers map the cursor and card slots to record
 * indices.
 */
#include "lists/userlistcore.h"

#include <algorithm>

RecordSnapshot::RecordSnapshot(std::shared_ptr<Shared> shared) : m_shared(std::move(shared))
{
    // Relaxed is enough here: snapshots are made on the list's own thread, which is also the
    // thread that checks the count.
    m_shared->readers.fetch_add(1, std::memory_order_relaxed);
}

RecordSnapshot::RecordSnapshot(const RecordSnapshot &other) : m_shared(other.m_shared)
{
    if (m_shared)
        m_shared->readers.fetch_add(1, std::memory_order_relaxed);
}

RecordSnapshot &RecordSnapshot::operator=(const RecordSnapshot &other)
{
    // Copy then move: the temporary takes a new reader count, and the move-assign releases this
    // snapshot's old one.
    if (this != &other)
        *this = RecordSnapshot(other);
    return *this;
}

RecordSnapshot &RecordSnapshot::operator=(RecordSnapshot &&other) noexcept
{
    if (this != &other) {
        release();
        // This snapshot's own reader is released first; the moved-in one keeps its count
        // unchanged.
        m_shared = std::exchange(other.m_shared, nullptr);
    }
    return *this;
}

const std::vector<ItemPtr> &RecordSnapshot::records() const
{
    // A released snapshot reads this static empty vector.
    static const std::vector<ItemPtr> none;
    return m_shared ? m_shared->records : none;
}

void RecordSnapshot::release()
{
    if (!m_shared)
        return;
    // Every read of the records comes before this: the list that sees no
    // reader left may change them.
    m_shared->readers.fetch_sub(1, std::memory_order_release);
    m_shared.reset();
}

std::vector<ItemPtr> &UserListCore::items()
{
    // Example: a sort snapshot is held and AddItem runs. The pointers are copied into a new block
    // with no readers, and the snapshot keeps the old block. Later changes go straight to the new
    // block.
    if (m_items->readers.load(std::memory_order_acquire) > 0) {
        auto own = std::make_shared<RecordSnapshot::Shared>();
        own->records = m_items->records;
        m_items = std::move(own);
    }
    return m_items->records;
}

ItemPtr UserListCore::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items->records[size_t(index)];
}

int UserListCore::indexOf(const itemdata *record) const
{
    const std::vector<ItemPtr> &records = m_items->records;
    const auto it = std::find_if(records.begin(), records.end(),
                                 [record](const ItemPtr &p) { return p.get() == record; });
    // Comparison is by identity, so two records of the same user are told apart.
    return it == records.end() ? -1 : int(it - records.begin());
}

void UserListCore::AddItem(ItemPtr record)
{
    if (record)
        items().push_back(std::move(record));
}

void UserListCore::setRecords(std::vector<ItemPtr> records)
{
    // Bumping the token makes loaders' in-flight batches fail their token check, and the records
    // are replaced without changing the cursor.
    ++m_fillToken;
    m_filling = false;
    cancelSort();
    std::erase(records, nullptr);
    dropAll();
    items() = std::move(records);
}

void UserListCore::Removeall()
{
    ++m_fillToken;
    m_filling = false;
    cancelSort();
    dropAll();
    // Only Removeall resets the cursor; setRecords keeps it.
    m_cursor = 0;
}

void UserListCore::dropAll()
{
    std::vector<ItemPtr> &records = items();
    // When m_dropped is empty, a swap hands over the whole array without moving each pointer.
    if (m_dropped.empty())
        m_dropped.swap(records);
    else
        m_dropped.insert(m_dropped.end(), std::make_move_iterator(records.begin()),
                         std::make_move_iterator(records.end()));
    records.clear();
    for (Queued &batch : m_queued)
        m_dropped.insert(m_dropped.end(), std::make_move_iterator(batch.records.begin()),
                         std::make_move_iterator(batch.records.end()));
    m_queued.clear();
}

bool UserListCore::Removeitem(int index)
{
    if (index < 0 || index >= count())
        return false;
    std::vector<ItemPtr> &records = items();
    records.erase(records.begin() + index);
    // The permutation indexes the old positions, so any removal makes the pending result ask for a
    // rerun.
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
    // Removeall bumps the token, so the value returned belongs to this fill alone.
    Removeall();
    m_filling = true;
    return m_fillToken;
}

bool UserListCore::appendFill(quint64 token, std::vector<ItemPtr> batch, std::vector<ItemPtr> room)
{
    if (!m_filling || token != m_fillToken)
        return false;
    // Room grows by doubling: an exact reserve per batch moved the whole
    // array at every batch of a long fill.
    std::vector<ItemPtr> &records = items();
    const size_t needed = records.size() + batch.size();
    // Example: 1000 records with capacity 1024 and a batch of 100 give needed = 1100. An empty
    // `room` with capacity at least 1100 takes the records; otherwise the list reserves max(1100,
    // 2048) = 2048.
    if (records.capacity() < needed && room.empty() && room.capacity() >= needed) {
        room.insert(room.end(), std::make_move_iterator(records.begin()),
                    std::make_move_iterator(records.end()));
        records.swap(room);
    }
    if (records.capacity() < needed)
        records.reserve(std::max(needed, 2 * records.capacity()));
    for (ItemPtr &item : batch) {
        // Null records in a batch are skipped.
        if (item)
            records.push_back(std::move(item));
    }
    return true;
}

bool UserListCore::queueFill(quint64 token, std::vector<ItemPtr> batch, std::vector<ItemPtr> withdrawn,
                             std::vector<ItemPtr> room)
{
    if (!m_filling || token != m_fillToken)
        return false;
    m_queued.push_back({std::move(batch), std::move(withdrawn), std::move(room)});
    return true;
}

bool UserListCore::appendQueued()
{
    if (m_queued.empty())
        return false;
    Queued batch = std::move(m_queued.front());
    m_queued.pop_front();
    if (!appendFill(m_fillToken, std::move(batch.records), std::move(batch.room)))
        return false;
    // Withdrawn records leave only after their batch is in; any the list no longer holds are
    // ignored by remove().
    for (const ItemPtr &record : batch.withdrawn)
        remove(record.get());
    return true;
}

bool UserListCore::endFill(quint64 token)
{
    if (!m_filling || token != m_fillToken)
        return false;
    // Drains every queued batch before the fill counts as finished.
    while (appendQueued()) {
    }
    m_filling = false;
    return true;
}

void UserListCore::setOrder(SortOrder order)
{
    cancelSort();
    m_order = order;
    // Sorts at once on this thread and drops any pending sort result.
    listsort(items(), order);
}

void UserListCore::cancelSort()
{
    // Bumping the token makes any sort result still in flight return Dropped.
    ++m_sortToken;
    m_sortPending = false;
}

UserListCore::SortRequest UserListCore::requestSort(SortOrder order)
{
    cancelSort();
    m_order = order;
    m_sortPending = true;
    m_removedWhileSorting = false;
    // Records at index m_sortBase and after were appended later and are left where they are.
    m_sortBase = m_items->records.size();
    // The snapshot shares m_items, raising its reader count so the list's next change makes a
    // copy.
    return {m_sortToken, order, RecordSnapshot(m_items)};
}

UserListCore::SortResult UserListCore::applySort(quint64 token, const std::vector<quint32> &permutation)
{
    if (!m_sortPending || token != m_sortToken || permutation.size() != m_sortBase)
        return SortResult::Dropped;
    m_sortPending = false;
    // On Again the list is left in its old order.
    if (m_removedWhileSorting)
        return SortResult::Again;
    // The records move to their places within the array, cycle by cycle: no
    // record is touched (a copy of the shared pointers would write to each
    // one's count), and no new array of megabytes is made (the first touch
    // of fresh memory is slow). Records appended since stay where they are.
    std::vector<ItemPtr> &records = items();
    // permutation[to] is the old index of the record that goes to `to`. Example {2,0,1}: r0 is
    // held, slot 0 gets r2, slot 2 gets r1, and slot 1 gets r0, giving r2 r0 r1.
    std::vector<bool> placed(m_sortBase);
    for (size_t start = 0; start < m_sortBase; ++start) {
        if (placed[start])
            continue;
        ItemPtr held = std::move(records[start]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = permutation[to];
            // (`from` is never placed before its cycle closes: the check only
            // keeps a malformed permutation from running on.)
            if (from == start || from >= m_sortBase || placed[from]) {
                records[to] = std::move(held);
                break;
            }
            records[to] = std::move(records[from]);
            to = from;
        }
    }
    return SortResult::Applied;
}

int UserListCore::fittingRows(int listHeight)
{
    int fitting = 0;
    // Example: height 300 gives 34+85=119, 204 and 289, all below 300, then 374, which is not; so
    // 3 cards fit.
    while (fitting < kPoolSize && kCardsTop + kCardHeight * (fitting + 1) < listHeight)
        ++fitting;
    return fitting;
}

bool UserListCore::wheel(int deltaY, int fitting)
{
    // A deltaY of 0 moves nothing.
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
    // Example: with 10 records the cursor stops at 7; with fewer than 4 records it never moves
    // down.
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
    // Example: cursor 7 and 10 records put card 3 on index 10, which is past the end, so it gives
    // -1.
    return i < count() ? i : -1;
}
