#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "support/openaccountfixture.h"

#include "account/peoplelists.h"
#include "account/resultfilter.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <tuple>
#include <vector>

namespace {

class PeopleListsTest : public OpenAccountFixture
{
protected:
    // A profile row of `table` ("userinfo" or "tempsearch").
    struct Profile
    {
        qint64 id;
        QString screenname;
        qint64 followers = 10, friends = 10, updates = 10;
        QString imageurl = QStringLiteral("http://pics/me.png");
        QString url;
        QString lang = QStringLiteral("en");
        int protect = 0;
        QString joined = daysAgo(100);
        QString lasttweetdate = daysAgo(1);
        QString lastupdated = daysAgo(0);
    };
    static QString daysAgo(int days)
    {
        return QDateTime::currentDateTime().addDays(-days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    void add(const QString &table, const Profile &p)
    {
        exec(QStringLiteral(
                 "insert into %1 (id, screenname, name, imageurl, joined, url, lang, location, "
                 "description, followers, friends, updates, listed, protect, verified, lasttweet, "
                 "lasttweetdate, lastupdated, txnid) values (?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, 0, "
                 "?, 0, '', ?, ?, '')")
                 .arg(table),
             {p.id, p.screenname, p.screenname, p.imageurl, p.joined, p.url, p.lang, p.followers, p.friends,
              p.updates, p.protect, p.lasttweetdate, p.lastupdated});
    }
    // The ids a reader lists, in its order.
    static QStringList ids(const std::function<DbStatus(const Profiles::ProfileVisitor &)> &read)
    {
        QStringList out;
        const DbStatus st = read([&](Profiles::PackedProfile &&row) {
            out.append(QString::fromUtf8(row.text.left(int(row.ends[0]))));
        });
        EXPECT_TRUE(st.ok()) << st.error().message().toStdString();
        return out;
    }
    QStringList results(const ResultFilter *filter)
    {
        return ids([&](const auto &visit) { return PeopleLists::readSearchResults(m_db, filter, visit); });
    }
};

// --- filters: what each field adds to the statement, and whom it keeps

struct FilterCase
{
    const char *name;
    std::function<void(ResultFilter &)> set;
    const char *clause; // the clause text of the search-results sequence
    QStringList kept;   // ids kept, in the statement's order
};

class FilterTable : public PeopleListsTest, public ::testing::WithParamInterface<FilterCase>
{
protected:
    void SetUp() override
    {
        PeopleListsTest::SetUp();
        // 1: few followers, default picture, no url, tweets often, lately.
        add("tempsearch", {.id = 1,
                           .screenname = "alice",
                           .followers = 50,
                           .friends = 10,
                           .updates = 100,
                           .imageurl = "http://pics/default_profile_1.png",
                           .joined = daysAgo(10),
                           .lasttweetdate = daysAgo(2)});
        // 2: many followers, many friends, own picture, url, German,
        // private, quiet for 40 days.
        add("tempsearch", {.id = 2,
                           .screenname = "bob",
                           .followers = 200,
                           .friends = 300,
                           .updates = 5000,
                           .url = "http://bob.example",
                           .lang = "de",
                           .protect = 1,
                           .joined = daysAgo(100),
                           .lasttweetdate = daysAgo(40)});
        // 3: all zero, a join date that is not a date, no last tweet.
        add("tempsearch", {.id = 3,
                           .screenname = "carol",
                           .followers = 0,
                           .friends = 0,
                           .updates = 0,
                           .url = "http://c.example",
                           .joined = "not a date",
                           .lasttweetdate = ""});
    }
};

TEST_P(FilterTable, AddsItsBoundClauseAndKeepsTheRightUsers)
{
    ResultFilter filter;
    GetParam().set(filter);
    const ResultFilter::Sql sql = filter.sql(ResultFilter::Sequence::SearchResults);
    EXPECT_EQ(sql.text, QString::fromLatin1(GetParam().clause));
    // No value in the text: every one is a bound parameter.
    EXPECT_EQ(sql.params.size(), size_t(sql.text.count(QLatin1Char('?'))));
    EXPECT_EQ(results(&filter), GetParam().kept);
}

using F = ResultFilter;
const QStringList kAll = {"1", "2", "3"};

INSTANTIATE_TEST_SUITE_P(
    PeopleLists, FilterTable,
    ::testing::Values(
        FilterCase{"NothingSet", [](F &) {}, "", kAll},
        FilterCase{"ZeroBoundsSetNothing", [](F &f) { f.followersMin = 0; f.updatesMax = 0; f.perDayMin = 0.0; },
                   "", kAll},
        FilterCase{"FollowersAbove", [](F &f) { f.followersMin = 100; }, " and followers > ?", {"2"}},
        FilterCase{"FollowersBelow", [](F &f) { f.followersMax = 100; }, " and followers < ?", {"1", "3"}},
        FilterCase{"BoundsAreExclusive", [](F &f) { f.followersMin = 50; f.followersMax = 200; },
                   " and followers > ? and followers < ?", {}},
        FilterCase{"FriendsAbove", [](F &f) { f.friendsMin = 5; }, " and friends > ?", {"1", "2"}},
        FilterCase{"FriendsBelow", [](F &f) { f.friendsMax = 100; }, " and friends < ?", {"1", "3"}},
        FilterCase{"TweetsAbove", [](F &f) { f.updatesMin = 99; }, " and updates > ?", {"1", "2"}},
        FilterCase{"TweetsBelow", [](F &f) { f.updatesMax = 1000; }, " and updates < ?", {"1", "3"}},
        FilterCase{"LowerAboveUpperKeepsNobody", [](F &f) { f.updatesMin = 1000; f.updatesMax = 10; },
                   " and updates > ? and updates < ?", {}},
        FilterCase{"DefaultImageYes", [](F &f) { f.defaultImage = F::YesNo::Yes; },
                   " and imageurl like '%default_profile%'", {"1"}},
        FilterCase{"DefaultImageNo", [](F &f) { f.defaultImage = F::YesNo::No; },
                   " and imageurl not like '%default_profile%'", {"2", "3"}},
        FilterCase{"UrlYes", [](F &f) { f.hasUrl = F::YesNo::Yes; }, " and url != ''", {"2", "3"}},
        FilterCase{"UrlNo", [](F &f) { f.hasUrl = F::YesNo::No; }, " and url = ''", {"1"}},
        FilterCase{"MoreFollowersThanFriends", [](F &f) { f.followersVsFriends = F::Compare::Greater; },
                   " and followers > friends", {"1"}},
        FilterCase{"FewerFollowersThanFriends", [](F &f) { f.followersVsFriends = F::Compare::Less; },
                   " and followers < friends", {"2"}},
        FilterCase{"HidePrivate", [](F &f) { f.hidePrivate = true; }, " and protect = 0", {"1", "3"}},
        FilterCase{"Language", [](F &f) { f.lang = "en"; }, " and lang = ?", {"1", "3"}},
        FilterCase{"HostileLanguageIsAValueNotSql", [](F &f) { f.lang = "en' or '1'='1"; }, " and lang = ?", {}},
        FilterCase{"LastTweetMoreDaysAgo", [](F &f) { f.lastTweet = F::Compare::Greater; f.days = 30; },
                   " and date('now', '-' || ? || ' days', 'localtime') > date(lasttweetdate)", {"2"}},
        FilterCase{"LastTweetFewerDaysAgo", [](F &f) { f.lastTweet = F::Compare::Less; f.days = 30; },
                   " and date('now', '-' || ? || ' days', 'localtime') < date(lasttweetdate)", {"1"}},
        FilterCase{"ZeroDaysCounts", [](F &f) { f.lastTweet = F::Compare::Greater; f.days = 0; },
                   " and date('now', '-' || ? || ' days', 'localtime') > date(lasttweetdate)", {"1", "2"}},
        FilterCase{"DaysWithoutComparison", [](F &f) { f.days = 30; }, "", kAll},
        FilterCase{"ComparisonWithoutDays", [](F &f) { f.lastTweet = F::Compare::Less; }, "", kAll},
        FilterCase{"TweetsPerDayAbove", [](F &f) { f.perDayMin = 5.5; },
                   " and updates/(julianday() - julianday(joined)) > ?", {"1", "2"}},
        FilterCase{"TweetsPerDayBelow", [](F &f) { f.perDayMax = 20; },
                   " and updates/(julianday() - julianday(joined)) < ?", {"1"}},
        FilterCase{"OrderByFollowers", [](F &f) { f.order = F::Order::Followers; }, " order by followers desc",
                   {"2", "1", "3"}},
        FilterCase{"OrderAfterClauses", [](F &f) { f.order = F::Order::ScreenName; f.followersMax = 100; },
                   " and followers < ? order by screenname asc", {"1", "3"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The follow-back sequence puts tweets per day right after the tweet counts;
// the users kept are the same.
TEST_F(PeopleListsTest, FollowBackSequencePlacesTweetsPerDayAfterTheCounts)
{
    ResultFilter f;
    f.updatesMin = 1;
    f.perDayMax = 3;
    f.hidePrivate = true;
    EXPECT_EQ(f.sql(ResultFilter::Sequence::FollowBack).text,
              " and updates > ? and updates/(julianday() - julianday(joined)) < ? and protect = 0");
    EXPECT_EQ(f.sql(ResultFilter::Sequence::SearchResults).text,
              " and updates > ? and protect = 0 and updates/(julianday() - julianday(joined)) < ?");
}

// --- followers and friends: whom they list, in the order shown

// Several users share a date (a list sync stamps its whole batch with one
// time), entered in an order other than their ids': equal dates list by id,
// a missing date first.
TEST_F(PeopleListsTest, FollowersAndFriendsListByDateThenId)
{
    const SqlValue none;
    const SqlValue early = QStringLiteral("2020-01-01 10:00:00");
    const SqlValue late = QStringLiteral("2021-06-01 10:00:00");
    // Followers: (id, status, date); 9 has left, 8 has no stored profile.
    const std::vector<std::tuple<int, int, SqlValue>> followers{{6, 1, late},  {3, 1, early}, {9, 0, early},
                                                                {5, 1, late},  {1, 1, late},  {4, 1, early},
                                                                {8, 1, early}, {7, 1, none},  {2, 1, late}};
    for (const auto &[id, status, date] : followers)
        exec("insert into followers (id, status, dateadded) values (?, ?, ?)", {id, status, date});
    // Friends: (id, date) in `ids`; 16 is followed without an `ids` row,
    // 17 has only a follow-later row by name, 0 is no user.
    const std::vector<std::pair<int, SqlValue>> friends{{15, late}, {13, early}, {11, late}, {14, early},
                                                        {12, late}, {10, none},  {0, early}};
    for (const auto &[id, date] : friends) {
        exec("insert into following (id) values (?)", {id});
        exec("insert into ids (id, status, followdate, source) values (?, 1, ?, '')", {id, date});
    }
    exec("insert into following (id) values (16)");
    exec("insert into following (id) values (17)");
    exec("insert into ids (txtid, status, source) values ('u17', 0, '')");
    for (int id = 0; id <= 17; ++id)
        if (id != 8)
            add("userinfo", {.id = id, .screenname = QStringLiteral("u%1").arg(id)});

    const QStringList followerIds{"7", "3", "4", "1", "2", "5", "6"};
    const QStringList friendIds{"10", "13", "14", "11", "12", "15"};
    EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFollowers(m_db, v); }), followerIds);
    EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFriends(m_db, v); }), friendIds);
    // The heads (a first screenful without the sort) give the same first rows.
    for (const int count : {1, 3, 6, 20}) {
        EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFollowersHead(m_db, count, v); }),
                  followerIds.mid(0, count))
            << count;
        EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFriendsHead(m_db, count, v); }),
                  friendIds.mid(0, count))
            << count;
    }
}

// --- follow-back candidates and the hidden count

TEST_F(PeopleListsTest, FollowBackListsCandidatesAndCountsTheHidden)
{
    for (int id = 1; id <= 8; ++id)
        exec("insert into followers (id, status, dateadded) values (?, ?, ?)",
             {id, id == 7 ? 0 : 1, daysAgo(9 - id)});
    exec("insert into following (id) values (2)");                    // followed: neither listed nor counted
    exec("insert into blacklist (txtid, id) values ('c', '3')");      // blacklisted by id: hidden
    exec("insert into blacklist (txtid, id) values ('name4', null)"); // by name only: still a candidate
    exec("insert into ids (id, status) values (5, 0)");               // queued to follow later: a candidate
    exec("insert into ids (id, status) values (6, 1)");               // followed before: hidden
    for (int id : {1, 2, 3, 4, 5, 6, 7})
        add("userinfo", {.id = id,
                         .screenname = QStringLiteral("u%1").arg(id),
                         .lastupdated = daysAgo(id == 4 ? 30 : 0)});
    // 8 follows but has no stored profile: not listed, stale.

    EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFollowBack(m_db, nullptr, v); }),
              (QStringList{"1", "4", "5"}));
    const auto hidden = PeopleLists::hiddenFollowerCount(m_db);
    ASSERT_TRUE(hidden.ok());
    EXPECT_EQ(*hidden, 2);

    const auto stale = PeopleLists::followBackStale(m_db, 7);
    ASSERT_TRUE(stale.ok());
    EXPECT_EQ(QSet<QString>(stale->begin(), stale->end()), (QSet<QString>{"4", "8"}));
    // An age limit that is no number: every candidate is stale.
    const auto all = PeopleLists::followBackStale(m_db, std::nullopt);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(QSet<QString>(all->begin(), all->end()), (QSet<QString>{"1", "4", "5", "8"}));

    ResultFilter f;
    f.order = ResultFilter::Order::ScreenName;
    f.followersMin = 5;
    EXPECT_EQ(ids([&](const auto &v) { return PeopleLists::readFollowBack(m_db, &f, v); }),
              (QStringList{"1", "4", "5"}));
}

TEST_F(PeopleListsTest, AFailedReadIsReportedNotAnEmptyList)
{
    Database closed;
    int rows = 0;
    const auto visit = [&](Profiles::PackedProfile &&) { ++rows; };
    EXPECT_FALSE(PeopleLists::readSearchResults(closed, nullptr, visit).ok());
    EXPECT_FALSE(PeopleLists::readFollowBack(closed, nullptr, visit).ok());
    EXPECT_FALSE(PeopleLists::hiddenFollowerCount(closed).ok());
    EXPECT_EQ(rows, 0);
}

TEST_F(PeopleListsTest, AgeLimitIsAWholeNumberOrNone)
{
    EXPECT_EQ(PeopleLists::ageLimit("7"), 7);
    EXPECT_EQ(PeopleLists::ageLimit(" 0 "), 0);
    EXPECT_EQ(PeopleLists::ageLimit(""), std::nullopt);
    EXPECT_EQ(PeopleLists::ageLimit("7 days'); drop table ids; --"), std::nullopt);
    EXPECT_EQ(PeopleLists::ageLimit("-3"), std::nullopt);
}

// --- the follow-later queue

TEST_F(PeopleListsTest, BackFillMatchesNamesExactlyWithoutRegardToCase)
{
    // "a_b" must not take the id of "axb" (LIKE would: "_" is a wildcard).
    add("userinfo", {.id = 10, .screenname = "axb"});
    add("userinfo", {.id = 11, .screenname = "A_B"});
    // Two stored profiles that differ by case only: the newest wins.
    add("userinfo", {.id = 20, .screenname = "Zed", .lastupdated = daysAgo(5)});
    add("userinfo", {.id = 21, .screenname = "zed", .lastupdated = daysAgo(1)});
    // An id another entry holds already: the entry keeps its gap.
    add("userinfo", {.id = 13, .screenname = "dup"});
    add("userinfo", {.id = 12, .screenname = "Carl"});
    exec("insert into ids (txtid, status) values ('a_b', 0)");
    exec("insert into ids (txtid, status) values ('AXB', 0)");
    exec("insert into ids (txtid, status) values ('ZED', 0)");
    exec("insert into ids (id, txtid, status) values (13, 'dupold', 1)");
    exec("insert into ids (txtid, status) values ('DUP', 0)");
    exec("insert into ids (txtid, status) values ('nobody_known', 0)");
    exec("insert into ids (id, status) values (12, 0)");
    // A queued entry the account follows, by id and by the id of its name.
    add("userinfo", {.id = 14, .screenname = "followed"});
    add("userinfo", {.id = 15, .screenname = "byname"});
    exec("insert into following (id) values (14), (15)");
    exec("insert into ids (id, status) values (14, 0)");
    exec("insert into ids (txtid, status) values ('ByName', 0)");
    // The queue reads as the back-fill and the removal of the users followed
    // will leave it, before they ran (the loader does not wait for them).
    const auto queued = [this] {
        QStringList out = PeopleListsTest::ids(
            [&](const auto &visit) { return PeopleLists::readFollowLater(m_db, visit); });
        out.sort();
        return out;
    };
    const QStringList before = queued();
    EXPECT_EQ(before, (QStringList{"10", "11", "12", "21"}));

    const auto ids = PeopleLists::backFillIds(m_db);
    ASSERT_TRUE(ids.ok()) << ids.error().message().toStdString();
    EXPECT_EQ(*ids, 4);
    const auto names = PeopleLists::backFillScreenNames(m_db);
    ASSERT_TRUE(names.ok()) << names.error().message().toStdString();
    EXPECT_EQ(*names, 2);

    EXPECT_EQ(column(m_db, "select txtid || '=' || ifnull(id, '<null>') from ids order by rowid"),
              (QStringList{"a_b=11", "AXB=10", "ZED=21", "dupold=13", "DUP=<null>", "nobody_known=<null>",
                           "Carl=12", "followed=14", "ByName=15"}));
    ASSERT_TRUE(PeopleLists::markQueuedFollowed(m_db).ok());
    EXPECT_EQ(queued(), before);
}

TEST_F(PeopleListsTest, QueueStepsAndFollowAllLater)
{
    exec("insert into following (id) values (1)");
    exec("insert into ids (id, status) values (1, 0)");
    exec("insert into ids (id, status) values (2, 0)");
    exec("insert into ids (id, status) values (3, 4)");
    ASSERT_TRUE(PeopleLists::markQueuedFollowed(m_db).ok());
    EXPECT_EQ(column(m_db, "select id || ':' || status from ids order by id"),
              (QStringList{"1:1", "2:0", "3:4"}));

    // Users in `ids` already (any status) are left as they are.
    const auto added =
        PeopleLists::followAllLater(m_db, {{"2", "two"}, {"3", "three"}, {"4", "four"}, {"5", "x\"y"}});
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(*added, 2);
    EXPECT_EQ(column(m_db, "select id || ':' || status || ':' || ifnull(txtid, '') from ids order by id"),
              (QStringList{"1:1:", "2:0:", "3:4:", "4:0:four", "5:0:x\"y"}));

    ASSERT_TRUE(PeopleLists::removeAllFollowLater(m_db).ok());
    EXPECT_EQ(column(m_db, "select id from ids order by id"), (QStringList{"1", "3"}));
}

} // namespace
