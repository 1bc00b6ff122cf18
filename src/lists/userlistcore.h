#pragma once
#include "lists/itemdata.h"
#include "lists/listsort.h"

#include <QtGlobal>

#include <atomic>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

// A list's records as they stood when a sort asked for them, shared with the
// list instead of copied (a copy of 100,000 shared pointers touches every
// record): while a snapshot holds them, a change of the list changes a copy
// of the list's own, made at its first change, so the snapshot's records
// stay alive and as they were. release() (or the snapshot's end) lets go of
// them: the list changes them in place again.
//
// Thread: a snapshot may be handed to, read and released on any one thread
// at a time; the list stays on the GUI thread.
class RecordSnapshot final
{
public:
    RecordSnapshot() = default;
    RecordSnapshot(const RecordSnapshot &other);
    RecordSnapshot &operator=(const RecordSnapshot &other);
    RecordSnapshot(RecordSnapshot &&other) noexcept : m_shared(std::exchange(other.m_shared, nullptr)) {}
    RecordSnapshot &operator=(RecordSnapshot &&other) noexcept;
    ~RecordSnapshot() { release(); }

    // The records; empty once released.
    const std::vector<ItemPtr> &records() const;
    void release();

    // The list's side: its records and how many snapshots read them now.
    struct Shared
    {
        std::vector<ItemPtr> records;
        std::atomic_int readers{0};
    };

private:
    friend class UserListCore;
    explicit RecordSnapshot(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

// The state of one user list without any window: its records (`tidata`) in
// display order, the Order By and Display choices, the scroll position
// (`cursor`, the index of the record on the top card), the picture hold-off
// (`loaddelay`) and the fill in progress. The list view draws from it; tests
// drive it directly.
//
// Geometry: a list shows at most kPoolSize cards of kCardHeight pixels, the
// first kCardsTop pixels below the list's top; a card is used only when it
// lies wholly inside the list (its bottom strictly above the list's bottom).
//
// Fills: a loader delivers records in batches, possibly while the user
// scrolls, sorts or removes records. beginFill() empties the list and returns
// a token; appendFill() with an older token is dropped, so batches of an
// overtaken fill never reach the list. Batches that arrive faster than the
// window shows them wait in a queue (queueFill()) and are appended one at a
// time (appendQueued()), so that the window takes a few per turn of its
// event loop instead of all that queued up.
//
// Thread: GUI thread only (one owner; no locks).
class UserListCore final
{
public:
    UserListCore() = default;
    // One list, one owner of its records.
    UserListCore(const UserListCore &) = delete;
    UserListCore &operator=(const UserListCore &) = delete;

    static constexpr int kPoolSize = 15;
    static constexpr int kCardHeight = 85;
    static constexpr int kCardsTop = 34;
    static constexpr int kHoldOffMs = 500;
    static constexpr int kTickMs = 100;

    const std::vector<ItemPtr> &tidata() const { return m_items->records; }
    int count() const { return int(m_items->records.size()); }
    // The record at `index`, or null past either end.
    ItemPtr at(int index) const;
    // The position of a record (by identity), or -1.
    int indexOf(const itemdata *record) const;

    // AddItem: appends one record (no check for a record of the same user).
    void AddItem(ItemPtr record);
    void AddItem(const itemdata::Columns &columns) { AddItem(makeItem(columns)); }
    // Replaces the records (a finished load); cancels a fill in progress.
    void setRecords(std::vector<ItemPtr> records);
    // Removeall: no records, cursor 0; cancels a fill in progress.
    void Removeall();
    // Removeitem: drops the record at `index`; false (nothing changes) past the end.
    bool Removeitem(int index);
    // Drops `record` by identity; false when the list does not hold it.
    bool remove(const itemdata *record);

    // A fill: empties the list and returns the fill's token.
    quint64 beginFill();
    // Appends a batch of the fill `token`; false (dropped) when another fill
    // or an emptying came since. `room` (if any) is an empty array that the
    // list takes for its records when it has to grow for the batch and
    // `room` holds them all: a loader makes it on its own thread, its memory
    // already touched, as the first touch of fresh memory is slow and a
    // list of 100,000 users grows by megabytes.
    bool appendFill(quint64 token, std::vector<ItemPtr> batch, std::vector<ItemPtr> room = {});
    // Queues a batch of the fill `token` for appendQueued(); false (dropped)
    // when another fill or an emptying came since. The records `withdrawn`
    // (of an earlier batch) leave the list when the batch is appended;
    // `room` as for appendFill().
    bool queueFill(quint64 token, std::vector<ItemPtr> batch, std::vector<ItemPtr> withdrawn = {},
                   std::vector<ItemPtr> room = {});
    // Appends the oldest queued batch (and takes its withdrawn records out);
    // false when none waits.
    bool appendQueued();
    bool hasQueued() const { return !m_queued.empty(); }
    // The records of the oldest queued batch (0 when none waits).
    size_t nextQueuedSize() const { return m_queued.empty() ? 0 : m_queued.front().records.size(); }
    // Marks the fill `token` as complete (batches still queued are appended
    // first); false when it was overtaken.
    bool endFill(quint64 token);
    bool filling() const { return m_filling; }

    // The Order By row: choosing one sorts the records at once (None keeps
    // their order); the cursor stays where it is.
    SortOrder order() const { return m_order; }
    void setOrder(SortOrder order);
    // Puts the Order By row back to None without sorting (a loader's reset).
    void resetOrder() { m_order = SortOrder::None; }

    // Sorting a long list off the GUI thread (the view does so above
    // kSortInPlaceLimit records): requestSort() sets the Order By row at once
    // and hands out the order, a snapshot of the records (no copy) and a
    // token; the snapshot is sorted elsewhere (sortPermutation) and released
    // there, and applySort() puts the list in that order. Meanwhile the list shows its old order and may
    // change: records appended since (a fill's batches) stay after the sorted ones; a record removed since
    // makes the sort ask to be run again (Again); a newer sort, setOrder(), setRecords() or an emptying (a
    // new fill too) drops the result (Dropped).
    static constexpr int kSortInPlaceLimit = 5000;
    struct SortRequest
    {
        quint64 token = 0;
        SortOrder order = SortOrder::None;
        RecordSnapshot records;
    };
    SortRequest requestSort(SortOrder order);
    enum class SortResult { Applied, Again, Dropped };
    SortResult applySort(quint64 token, const std::vector<quint32> &permutation);
    // True while a requested sort has not come back.
    bool sorting() const { return m_sortPending; }

    // The records that an emptying or a replacement took out of the list, for
    // the caller to free where it suits it (freeing 100,000 records takes
    // a while); the list forgets them.
    std::vector<ItemPtr> takeDropped() { return std::exchange(m_dropped, {}); }

    // 0 shows each user's last tweet and its date, 1 the description and the join date.
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode) { m_displayMode = mode == 0 ? 0 : 1; }

    // Scrolling.
    int cursor() const { return m_cursor; }
    void setCursor(int cursor) { m_cursor = qMax(0, cursor); }
    // How many cards fit in a list `listHeight` pixels high.
    static int fittingRows(int listHeight);
    // The scroll bar's maximum: records minus fitting cards, at least 0.
    int scrollMaximum(int fitting) const { return qMax(0, count() - fitting); }
    // One wheel step (only the sign of deltaY counts); true when the cursor moved.
    bool wheel(int deltaY, int fitting);
    // The arrow keys: down stops when the top card shows the third user from
    // the end, up at 0; true when the cursor moved.
    bool arrowDown();
    // The furthest the scroll bar, the wheel or the arrow keys move the top
    // card: the down arrow goes past the scroll bar's maximum when more than
    // three cards fit (the cards below the last user are then hidden).
    int furthestCursor(int fitting) const { return qMax(scrollMaximum(fitting), count() - 3); }
    bool arrowUp();
    // The index that card `card` shows, or -1 when it shows nothing.
    int indexForCard(int card, int fitting) const;

    // Picture hold-off in milliseconds: pictures are fetched only at 0.
    int loaddelay() const { return m_loaddelay; }
    void holdOff() { m_loaddelay = kHoldOffMs; }
    // One timer tick: the hold-off falls by kTickMs, down to 0.
    void tick() { m_loaddelay = qMax(0, m_loaddelay - kTickMs); }

private:
    // The records, to change: a copy of the list's own first when a
    // snapshot still reads them.
    std::vector<ItemPtr> &items();
    // Moves every record, and those of queued batches, to m_dropped.
    void dropAll();
    void cancelSort();

    std::shared_ptr<RecordSnapshot::Shared> m_items = std::make_shared<RecordSnapshot::Shared>();
    std::vector<ItemPtr> m_dropped;
    struct Queued
    {
        std::vector<ItemPtr> records;
        std::vector<ItemPtr> withdrawn;
        std::vector<ItemPtr> room;
    };
    std::deque<Queued> m_queued; // batches of the current fill
    quint64 m_sortToken = 0;
    size_t m_sortBase = 0; // records when the pending sort was asked for
    bool m_sortPending = false;
    bool m_removedWhileSorting = false;
    SortOrder m_order = SortOrder::None;
    int m_displayMode = 0;
    int m_cursor = 0;
    int m_loaddelay = 0;
    quint64 m_fillToken = 0;
    bool m_filling = false;
};
