/*
 * Checks that listsort puts records in each order a table of cases expects, how countKey reads a
 * count, and that a UserListCore set back to None keeps the order its last sort gave. Each case
 * builds records from TestUser values through testItem, sorts them in place and compares their ids
 * with the expected ones.
 */
#include "lists/listsort.h"
#include "lists/userlistcore.h"
#include "listtestdata.h"

#include <gtest/gtest.h>

namespace {

// Gives the records' ids in their current order, so a whole order is checked with one QStringList
// comparison.
QStringList ids(const std::vector<ItemPtr> &items)
{
    QStringList out;
    for (const ItemPtr &i : items)
        out.append(i->id());
    return out;
}

struct SortCase
{
    const char *name;
    SortOrder order;
    std::vector<TestUser> users; // ids "a".."e" in loading order
    QStringList expected;
};

class SortOrders : public ::testing::TestWithParam<SortCase>
{
};

// The records are built in the case's order, so SortOrder::None expects exactly that order back.
TEST_P(SortOrders, GiveTheExpectedOrder)
{
    std::vector<ItemPtr> items;
    for (const TestUser &u : GetParam().users)
        items.push_back(testItem(u));
    listsort(items, GetParam().order);
    EXPECT_EQ(ids(items), GetParam().expected);
}

// For FollowersEmptyAndTextCountZeroAndComeLast, "12abc" counts 12, "5" counts 5, and "many" and
// "" both count 0. The two zeros tie, and ties come out reversed, so the order is d, b, c, a. In
// FollowersBeyond32BitsSaturate, "99999999999" saturates to 2147483647 and ties with b, which
// comes first by the same reversal.
const SortCase kCases[] = {
    {"NoneKeepsLoadingOrder",
     SortOrder::None,
     {{.id = "a", .name = "b"}, {.id = "b", .name = "a"}},
     {"a", "b"}},
    {"NameAscendingEmptyFirstCaseFolded",
     SortOrder::Name,
     {{.id = "a", .name = "bob"},
      {.id = "b", .name = "Alice"},
      {.id = "c", .name = ""},
      {.id = "d", .name = "carl"}},
     {"c", "b", "a", "d"}},
    {"NameTiesKeepTheirOrder",
     SortOrder::Name,
     {{.id = "a", .name = "x"}, {.id = "b", .name = "X"}, {.id = "c", .name = "w"}},
     {"c", "a", "b"}},
    {"ScreenName",
     SortOrder::ScreenName,
     {{.id = "a", .screenname = "zed"}, {.id = "b", .screenname = "amy"}},
     {"b", "a"}},
    {"FollowersAsNumbersMostFirst",
     SortOrder::Followers,
     {{.id = "a", .followers = "30"}, {.id = "b", .followers = "1000"}, {.id = "c", .followers = "200"}},
     {"b", "c", "a"}},
    {"FollowersEmptyAndTextCountZeroAndComeLast",
     SortOrder::Followers,
     {{.id = "a", .followers = ""},
      {.id = "b", .followers = "5"},
      {.id = "c", .followers = "many"},
      {.id = "d", .followers = "12abc"}},
     {"d", "b", "c", "a"}},
    {"FollowersTiesComeOutReversed",
     SortOrder::Followers,
     {{.id = "a", .followers = "7"}, {.id = "b", .followers = "7"}, {.id = "c", .followers = "9"}},
     {"c", "b", "a"}},
    {"FollowersBeyond32BitsSaturate",
     SortOrder::Followers,
     {{.id = "a", .followers = "99999999999"},
      {.id = "b", .followers = "2147483647"},
      {.id = "c", .followers = "-3"}},
     {"b", "a", "c"}},
    {"FriendsLeadingZeros",
     SortOrder::Friends,
     {{.id = "a", .friends = "0009"}, {.id = "b", .friends = "10"}},
     {"b", "a"}},
    {"Updates", SortOrder::Updates, {{.id = "a", .updates = "1"}, {.id = "b", .updates = "2"}}, {"b", "a"}},
    {"LastTweetDateNewestFirstEmptyLast",
     SortOrder::LastTweetDate,
     {{.id = "a", .lasttweetdate = "2013-02-28 10:00:00"},
      {.id = "b", .lasttweetdate = ""},
      {.id = "c", .lasttweetdate = "2014-01-01 00:00:00"}},
     {"c", "a", "b"}},
    {"JoinedNewestFirst",
     SortOrder::Joined,
     {{.id = "a", .joined = "2009-05-01 12:00:00"}, {.id = "b", .joined = "2011-05-01 12:00:00"}},
     {"b", "a"}},
    {"LocationAscending",
     SortOrder::Location,
     {{.id = "a", .location = "Paris"}, {.id = "b", .location = "Berlin"}},
     {"b", "a"}},
    {"OneRecordUnchanged", SortOrder::Followers, {{.id = "a"}}, {"a"}},
    {"EmptyList", SortOrder::Name, {}, {}},
};

// Each instantiated test takes the case's name as its suffix, so a failure names the case, such as
// NameTiesKeepTheirOrder.
INSTANTIATE_TEST_SUITE_P(Lists, SortOrders, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The expectations pin the parsing. A leading space is skipped, reading stops at the first
// non-digit, empty or non-numeric text gives 0, a minus sign is kept, and a value too large for 32
// bits clamps to 2147483647.
TEST(CountKey, ReadsTheLeadingNumber)
{
    EXPECT_EQ(countKey(u"1234"), 1234);
    EXPECT_EQ(countKey(u" 42x"), 42);
    EXPECT_EQ(countKey(u""), 0);
    EXPECT_EQ(countKey(u"abc"), 0);
    EXPECT_EQ(countKey(u"-5"), -5);
    EXPECT_EQ(countKey(u"99999999999999999999999"), 2147483647);
}

// The list ends as b, a, which is the name order and not the loading order a, b. The cursor index
// 1 is not reset by either change of order.
TEST(UserListCoreSort, NoneAfterASortKeepsTheSortedOrderAndTheCursorStays)
{
    UserListCore list;
    list.AddItem(testItem({.id = "a", .name = "b"}));
    list.AddItem(testItem({.id = "b", .name = "a"}));
    list.setCursor(1);
    list.setOrder(SortOrder::Name);
    list.setOrder(SortOrder::None);
    EXPECT_EQ(ids(list.tidata()), (QStringList{"b", "a"}));
    EXPECT_EQ(list.cursor(), 1);
}

} // namespace
