#include "lists/userlistcore.h"
#include "listtestdata.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::vector<ItemPtr> batch(int from, int count)
{
    std::vector<ItemPtr> out;
    for (int n = from; n < from + count; ++n)
        out.push_back(numberedItem(n));
    return out;
}

// A fill's batch may bring an empty array made elsewhere: the list takes it
// for its records when it must grow and the array holds them all, and keeps
// its own array otherwise.
TEST(UserListCore, AFillTakesTheRoomItsLoaderMade)
{
    UserListCore list;
    const quint64 token = list.beginFill();
    std::vector<ItemPtr> room;
    room.reserve(10);
    const ItemPtr *made = room.data();
    ASSERT_TRUE(list.appendFill(token, batch(0, 4), std::move(room)));
    EXPECT_EQ(list.tidata().data(), made);
    std::vector<ItemPtr> small;
    small.reserve(12);
    ASSERT_TRUE(list.appendFill(token, batch(4, 4), std::move(small))); // room enough already
    EXPECT_EQ(list.tidata().data(), made);
    std::vector<ItemPtr> tooSmall;
    tooSmall.reserve(12);
    const ItemPtr *refused = tooSmall.data();
    ASSERT_TRUE(list.appendFill(token, batch(8, 5), std::move(tooSmall)));
    EXPECT_NE(list.tidata().data(), refused);
    EXPECT_EQ(list.count(), 13);
    EXPECT_EQ(list.at(12)->id(), u"1012");
}

TEST(UserListCore, RemovesByIdentityWhileAFillRuns)
{
    UserListCore list;
    const quint64 token = list.beginFill();
    std::vector<ItemPtr> first = batch(0, 5);
    const ItemPtr pressed = first[2];
    const ItemPtr twin = numberedItem(2); // same user, another record
    ASSERT_TRUE(list.appendFill(token, first));
    list.AddItem(twin);

    // A card's record goes by identity: its twin and its old index stay.
    EXPECT_TRUE(list.remove(pressed.get()));
    EXPECT_FALSE(list.remove(pressed.get()));
    ASSERT_TRUE(list.appendFill(token, batch(5, 3)));
    EXPECT_EQ(list.count(), 8);
    EXPECT_EQ(list.indexOf(pressed.get()), -1);
    EXPECT_EQ(list.indexOf(twin.get()), 4);
    EXPECT_EQ(list.at(2)->id(), u"1003");

    // A sort in the middle of a fill keeps every key with its record; later
    // batches are appended after the sorted ones.
    list.setOrder(SortOrder::ScreenName);
    ASSERT_TRUE(list.appendFill(token, batch(8, 1)));
    EXPECT_EQ(list.at(list.count() - 1)->screenname(), u"user_8");
    EXPECT_TRUE(list.endFill(token));
    EXPECT_FALSE(list.filling());
}

// A long fill moves its array only now and then (the room doubles), not at
// every batch.
TEST(UserListCore, ALongFillRarelyMovesItsArray)
{
    UserListCore list;
    const quint64 token = list.beginFill();
    const std::vector<ItemPtr> shared = batch(0, 2000); // one set of records, appended again and again
    int moves = 0;
    for (int n = 0; n < 50; ++n) {
        const ItemPtr *before = list.tidata().data();
        ASSERT_TRUE(list.appendFill(token, shared));
        if (list.tidata().data() != before)
            ++moves;
    }
    EXPECT_EQ(list.count(), 100000);
    EXPECT_LE(moves, 8);
}

// Queued batches are appended one at a time in their order; the end of the
// fill appends what still waits; a new fill or an emptying drops them.
TEST(UserListCore, QueuedBatchesAreAppendedOneAtATime)
{
    UserListCore list;
    quint64 token = list.beginFill();
    ASSERT_TRUE(list.queueFill(token, batch(0, 2)));
    ASSERT_TRUE(list.queueFill(token, batch(2, 3)));
    ASSERT_TRUE(list.queueFill(token, batch(5, 1)));
    EXPECT_EQ(list.count(), 0);
    ASSERT_TRUE(list.appendQueued());
    EXPECT_EQ(list.count(), 2);
    ASSERT_TRUE(list.appendQueued());
    EXPECT_EQ(list.count(), 5);
    EXPECT_TRUE(list.hasQueued());
    EXPECT_TRUE(list.endFill(token));
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.at(5)->id(), numberedItem(5)->id());
    EXPECT_FALSE(list.hasQueued());
    EXPECT_FALSE(list.appendQueued());

    token = list.beginFill();
    ASSERT_TRUE(list.queueFill(token, batch(0, 4)));
    const quint64 fresh = list.beginFill();
    EXPECT_FALSE(list.hasQueued());
    EXPECT_FALSE(list.queueFill(token, batch(4, 1)));
    ASSERT_TRUE(list.queueFill(fresh, batch(9, 2)));
    list.Removeall();
    EXPECT_FALSE(list.appendQueued());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.takeDropped().size(), 12u); // the six shown and six queued, freed where the view chooses
}

TEST(UserListCore, BatchesOfAnOvertakenFillAreDropped)
{
    UserListCore list;
    const quint64 old = list.beginFill();
    ASSERT_TRUE(list.appendFill(old, batch(0, 3)));
    const quint64 fresh = list.beginFill();
    EXPECT_FALSE(list.appendFill(old, batch(3, 3)));
    EXPECT_FALSE(list.endFill(old));
    EXPECT_EQ(list.count(), 0);
    ASSERT_TRUE(list.appendFill(fresh, batch(10, 2)));
    list.Removeall();
    EXPECT_FALSE(list.appendFill(fresh, batch(12, 2)));
    EXPECT_EQ(list.count(), 0);
}

TEST(UserListCore, RemoveitemPastTheEndChangesNothing)
{
    UserListCore list;
    list.setRecords(batch(0, 5));
    EXPECT_FALSE(list.Removeitem(5));
    EXPECT_TRUE(list.Removeitem(0));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.at(0)->id(), u"1001");
}

TEST(UserListCore, FittingRowsFollowTheListHeight)
{
    EXPECT_EQ(UserListCore::fittingRows(339), 3);
    EXPECT_EQ(UserListCore::fittingRows(436), 4);
    EXPECT_EQ(UserListCore::fittingRows(468), 5);
    EXPECT_EQ(UserListCore::fittingRows(568), 6);
    EXPECT_EQ(UserListCore::fittingRows(34 + 85 * 5), 4); // a bottom edge on the list's edge is not used
    EXPECT_EQ(UserListCore::fittingRows(5000), 15);
}

TEST(UserListCore, WheelStopsAtTheScrollMaximumArrowsAtThreeFromTheEnd)
{
    UserListCore list;
    list.setRecords(batch(0, 12));
    const int fitting = 5;
    EXPECT_EQ(list.scrollMaximum(fitting), 7);
    while (list.wheel(5, fitting)) {
    }
    EXPECT_EQ(list.cursor(), 7);
    EXPECT_FALSE(list.wheel(0, fitting));
    while (list.arrowDown()) {
    }
    EXPECT_EQ(list.cursor(), 9);
    EXPECT_EQ(list.indexForCard(2, fitting), 11);
    EXPECT_EQ(list.indexForCard(3, fitting), -1);
    while (list.arrowUp()) {
    }
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_FALSE(list.wheel(-1, fitting));
}

TEST(UserListCore, HoldOffFallsToZeroInFiveTicks)
{
    UserListCore list;
    list.holdOff();
    list.tick();
    EXPECT_EQ(list.loaddelay(), 400);
    for (int i = 0; i < 10; ++i)
        list.tick();
    EXPECT_EQ(list.loaddelay(), 0);
}

} // namespace

namespace {

QStringList screenNames(const UserListCore &list)
{
    QStringList out;
    for (const ItemPtr &item : list.tidata())
        out.append(item->screenname());
    return out;
}

// A sort off the GUI thread: the list keeps its order until the result comes
// back; records appended meanwhile stay after the sorted ones; a removal
// meanwhile asks for the sort again; a newer sort, a chosen order or an
// emptying drops the result.
TEST(UserListCoreSort, ASortFromElsewhereKeepsTheListWholeWhateverCameMeanwhile)
{
    UserListCore list;
    const quint64 token = list.beginFill();
    ASSERT_TRUE(list.appendFill(token, {testItem({.id = "1", .screenname = "c"}),
                                        testItem({.id = "2", .screenname = "a"}),
                                        testItem({.id = "3", .screenname = "b"})}));
    UserListCore::SortRequest request = list.requestSort(SortOrder::ScreenName);
    EXPECT_EQ(list.order(), SortOrder::ScreenName);
    EXPECT_TRUE(list.sorting());
    ASSERT_TRUE(list.appendFill(token, {testItem({.id = "4", .screenname = "0"})}));
    EXPECT_EQ(screenNames(list), (QStringList{"c", "a", "b", "0"}));
    EXPECT_EQ(list.applySort(request.token, sortPermutation(request.records.records(), request.order)),
              UserListCore::SortResult::Applied);
    EXPECT_EQ(screenNames(list), (QStringList{"a", "b", "c", "0"}));
    EXPECT_FALSE(list.sorting());
    // The same result twice is dropped.
    EXPECT_EQ(list.applySort(request.token, sortPermutation(request.records.records(), request.order)),
              UserListCore::SortResult::Dropped);

    request = list.requestSort(SortOrder::Followers);
    ASSERT_TRUE(list.Removeitem(0));
    EXPECT_EQ(list.applySort(request.token, sortPermutation(request.records.records(), request.order)),
              UserListCore::SortResult::Again);
    EXPECT_EQ(screenNames(list), (QStringList{"b", "c", "0"}));

    for (const auto &meanwhile : std::vector<std::function<void()>>{
             [&] { list.setOrder(SortOrder::Name); }, [&] { (void)list.requestSort(SortOrder::Location); },
             [&] { list.Removeall(); }}) {
        request = list.requestSort(SortOrder::ScreenName);
        meanwhile();
        const QStringList before = screenNames(list);
        EXPECT_EQ(list.applySort(request.token, sortPermutation(request.records.records(), request.order)),
                  UserListCore::SortResult::Dropped);
        EXPECT_EQ(screenNames(list), before);
    }
    // The emptying handed its records over to be freed elsewhere.
    EXPECT_EQ(list.takeDropped().size(), 3u);
    EXPECT_TRUE(list.takeDropped().empty());
}

// A long shuffled list sorted elsewhere ends in the same order as one sorted
// at once, every record in its place once.
TEST(UserListCoreSort, ASortFromElsewherePutsEveryRecordInItsPlace)
{
    std::vector<ItemPtr> records;
    for (int n = 0; n < 3000; ++n)
        records.push_back(numberedItem((n * 7919) % 3000));
    UserListCore elsewhere, atOnce;
    elsewhere.setRecords(records);
    atOnce.setRecords(records);
    atOnce.setOrder(SortOrder::ScreenName);
    UserListCore::SortRequest request = elsewhere.requestSort(SortOrder::ScreenName);
    const std::vector<quint32> permutation = sortPermutation(request.records.records(), request.order);
    request.records.release();
    ASSERT_EQ(elsewhere.applySort(request.token, permutation), UserListCore::SortResult::Applied);
    EXPECT_EQ(elsewhere.tidata(), atOnce.tidata());
}

// A sort is handed the list's records without a copy: while it holds them, a
// change of the list (an append, a removal, an emptying) leaves them as they
// were, alive; once it let go of them, the list is put in order in place.
TEST(UserListCoreSort, TheSortedRecordsStayAsTheyWereWhileTheListChanges)
{
    UserListCore list;
    list.setRecords({testItem({.id = "1", .screenname = "c"}), testItem({.id = "2", .screenname = "a"}),
                     testItem({.id = "3", .screenname = "b"})});
    const auto names = [](const std::vector<ItemPtr> &records) {
        QStringList out;
        for (const ItemPtr &r : records)
            out.append(r->screenname());
        return out;
    };
    UserListCore::SortRequest request = list.requestSort(SortOrder::ScreenName);
    EXPECT_EQ(&request.records.records(), &list.tidata());
    list.AddItem(testItem({.id = "4", .screenname = "d"}));
    ASSERT_TRUE(list.Removeitem(0));
    EXPECT_EQ(names(list.tidata()), (QStringList{"a", "b", "d"}));
    list.Removeall();
    (void)list.takeDropped();
    EXPECT_EQ(names(request.records.records()), (QStringList{"c", "a", "b"}));
    request.records.release();
    EXPECT_TRUE(request.records.records().empty());

    list.setRecords({testItem({.id = "1", .screenname = "c"}), testItem({.id = "2", .screenname = "a"})});
    const std::vector<ItemPtr> *shared = &list.tidata();
    request = list.requestSort(SortOrder::ScreenName);
    const std::vector<quint32> permutation = sortPermutation(request.records.records(), request.order);
    request.records.release();
    EXPECT_EQ(list.applySort(request.token, permutation), UserListCore::SortResult::Applied);
    EXPECT_EQ(&list.tidata(), shared);
    EXPECT_EQ(names(list.tidata()), (QStringList{"a", "c"}));
}

} // namespace
