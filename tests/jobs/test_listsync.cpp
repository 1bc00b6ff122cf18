/*
 * Drives ListSync::loadlists against the fixture's fake service and database. Each test then
 * checks the followers, following and ids tables, the requests sent, the log and status texts and
 * the ListState flags. SetUp replaces the context's clock, sleep and status hooks with recorders,
 * so a test can move the time, count the waits and make a wait report a quit. seed() stores a
 * known starting state. The followers(), following() and ids() helpers flatten each table into
 * ordered text rows, so one comparison covers every column.
 */
#include "support/followfixture.h"

#include "jobs/listsync.h"
#include "platform/cancel.h"

namespace {

// The worker's list flags and counts.
struct ListState
{
    // Atomics the sync writes into through flags(); the tests read them after sync() returns to
    // see which lists the run counted as read and what counts it reported.
    std::atomic_bool followersloaded{false};
    std::atomic_bool followingloaded{false};
    std::atomic_bool listsloaded{false};
    std::atomic<int> followers{0};
    std::atomic<int> following{0};
    // Brace initialisation binds in declaration order, so these five must stay in the order
    // ListSync::ListFlags declares its members.
    ListSync::ListFlags flags()
    {
        return {followersloaded, followingloaded, listsloaded, followers, following};
    }
};

// Fixed clock for every run; the "2024-05-06 12:00:00" dates the tests expect are this value.
const QDateTime kNow(QDate(2024, 5, 6), QTime(12, 0, 0));

class ListSyncTest : public FollowFixture
{
protected:
    void SetUp() override
    {
        // After the base setup, _dataonlogin is set to "false" so a sync makes no profile lookups;
        // the tests that want lookups set it back to "true".
        FollowFixture::SetUp();
        set(QStringLiteral("_dataonlogin"), QStringLiteral("false"));
        // Reads m_clock on every call, so assigning m_clock between runs moves the time the sync
        // sees.
        m_ctx.now = [this] { return m_clock; };
        // Records each wait and returns false once m_quitAfter waits are recorded, which the sync
        // takes as a quit. With m_quitAfter 3 the first two calls return true and the third
        // returns false; a negative value never stops.
        m_ctx.sleepMs = [this](int ms) {
            m_sleeps.push_back(ms);
            return !(m_quitAfter >= 0 && int(m_sleeps.size()) >= m_quitAfter);
        };
        m_ctx.updatestatus = [this](const QString &t) { m_status.append(t); };
        m_ctx.updateoverview = [this](const QString &t) { m_overview.append(t); };
        // Sent as the screen_name query value of the list requests.
        m_hooks.screenName = QStringLiteral("me_too");
    }

    // Every run writes into the same m_state, so a later run starts from what the earlier one
    // left.
    void sync() { ListSync::loadlists(m_ctx, m_state.flags(), m_hooks); }

    QStringList followers()
    {
        // Each row becomes "id|status|dateadded|datelost" with "-" for null, e.g. "2|0|2020-01-01
        // 00:00:00|-".
        return column(m_db,
                      QStringLiteral("select id || '|' || status || '|' || ifnull(dateadded, '-') || '|' || "
                                     "ifnull(datelost, '-') from followers order by id"));
    }
    QStringList following() { return column(m_db, QStringLiteral("select id from following order by id")); }
    QStringList ids()
    {
        // Each row becomes "id|status|followdate|source", with "-" for null.
        return column(m_db,
                      QStringLiteral("select id || '|' || status || '|' || ifnull(followdate, '-') || '|' || "
                                     "ifnull(source, '-') from ids order by id"));
    }
    // The cursor query value of every request sent to path, in the order sent.
    std::vector<std::string> cursors(const std::string &path) const
    {
        std::vector<std::string> out;
        for (const FakeRequest &r : requestsTo(path))
            out.push_back(r.queryValue("cursor"));
        return out;
    }

    // A stored state to compare with: followers in every state, friends, ids.
    void seed()
    {
        // Followers 1 and 2 are current, 3 and 4 were lost in 2021, and 5 has status 0 but no
        // datelost.
        exec(QStringLiteral("insert into followers (id, status, dateadded, datelost) values "
                            "(1, 1, '2020-01-01 00:00:00', null), (2, 1, '2020-01-01 00:00:00', null), "
                            "(3, 0, '2020-01-01 00:00:00', '2021-01-01 00:00:00'), "
                            "(4, 0, '2020-01-01 00:00:00', '2021-01-01 00:00:00'), "
                            "(5, 0, '2020-01-01 00:00:00', null)"));
        // 1 and 70 are followed but have no ids row; 71 is only in ids, with status 1.
        exec(QStringLiteral("insert into following (id) values (1), (70)"));
        exec(QStringLiteral("insert into ids (id, txtid, status, followdate, source) values "
                            "(71, 'x', 1, '2020-02-02 00:00:00', '')"));
    }

    QDateTime m_clock = kNow;
    std::vector<int> m_sleeps;
    int m_quitAfter = -1;
    QStringList m_status;
    QStringList m_overview;
    ListState m_state;
    ListSync::SyncHooks m_hooks;
};

TEST_F(ListSyncTest, FailedLastPageLeavesTheStoredListsExactlyAsBefore)
{
    seed();
    const QStringList before = followers() + following() + ids();
    // Two ids per page; the third followers page and the second friends page fail, so each list
    // fails after earlier pages already arrived.
    FakeListOptions failing;
    failing.pageSize = 2;
    failing.failPage = 2;
    m_lists.setFollowers({1, 4, 6, 7, 8, 9}, failing);
    failing.failPage = 1;
    m_lists.setFriends({70, 71, 72, 73}, failing);

    sync();

    // One request per page up to the failing one, starting at cursor -1, with no retry.
    EXPECT_EQ(cursors("/1.1/followers/ids.json"),
              (std::vector<std::string>{"-1", FakeLists::cursorOf(1), FakeLists::cursorOf(2)}));
    EXPECT_EQ(requestsTo("/1.1/followers/ids.json").at(0).queryValue("screen_name"), "me_too");
    // Pages read before the failure are not written, so all three tables still equal the snapshot.
    EXPECT_EQ(followers() + following() + ids(), before);
    EXPECT_EQ(logLines(), (QStringList{"Loading Followers List", "Loading Followers List Failed",
                                       "Loading Following List", "Loading Following List Failed"}));
    EXPECT_FALSE(m_state.followersloaded);
    EXPECT_FALSE(m_state.followingloaded);
    EXPECT_FALSE(m_state.listsloaded);
    EXPECT_EQ(m_state.followers, 2);
    EXPECT_EQ(m_overview, QStringList{"Idle"});
}

TEST_F(ListSyncTest, WholeListMarksOnlyTheFollowersThatLeftAndOnlyOnce)
{
    seed();
    FakeListOptions pages;
    pages.pageSize = 2;
    m_lists.setFollowers({1, 4, 6, 7, 8}, pages); // 2, 3 and 5 are gone; 6, 7, 8 new; 4 is back
    m_lists.setFriends({70, 71, 72}, pages);

    sync();
    const QString first = QStringLiteral("2024-05-06 12:00:00");
    // Traced against seed(): 1 stays; 2 and 5 become lost at kNow; 3 keeps its 2021 loss; 4
    // returns with status 1 and keeps both old dates; 6, 7 and 8 are added at kNow.
    const QStringList expected = {
        "1|1|2020-01-01 00:00:00|-",
        "2|0|2020-01-01 00:00:00|" + first,
        "3|0|2020-01-01 00:00:00|2021-01-01 00:00:00",
        "4|1|2020-01-01 00:00:00|2021-01-01 00:00:00",
        "5|0|2020-01-01 00:00:00|" + first,
        "6|1|" + first + "|-",
        "7|1|" + first + "|-",
        "8|1|" + first + "|-",
    };
    EXPECT_EQ(followers(), expected);
    // Following is replaced by the friends list, so 1 is gone.
    EXPECT_EQ(following(), (QStringList{"70", "71", "72"}));
    // New friends 70 and 72 get an ids row with status 3, followdate kNow and source "N/A"; 71's
    // existing row is left as it was.
    EXPECT_EQ(ids(),
              (QStringList{"70|3|" + first + "|N/A", "71|1|2020-02-02 00:00:00|", "72|3|" + first + "|N/A"}));
    // Five ids at two per page take three requests.
    EXPECT_EQ(cursors("/1.1/followers/ids.json").size(), 3u);
    EXPECT_TRUE(m_state.followersloaded && m_state.followingloaded && m_state.listsloaded);
    EXPECT_EQ(m_state.followers, 5);
    EXPECT_EQ(m_state.following, 3);
    EXPECT_EQ(logLines(), (QStringList{"Loading Followers List", "Loaded Followers Successfully",
                                       "Loading Following List", "Loaded Following List Successfully"}));
    EXPECT_EQ(m_status, (QStringList{"Loading Followers", "Loaded Followers Successfully",
                                     "Loading Following", "Idle"}));
    EXPECT_EQ(m_overview, QStringList{"Idle"});
    EXPECT_TRUE(m_sleeps.empty());

    // The same list a day later: nobody else left, no date moves.
    m_clock = kNow.addDays(1);
    sync();
    EXPECT_EQ(followers(), expected);
}

TEST_F(ListSyncTest, EmptyListsChangeNothingAndCountAsRead)
{
    seed();
    const QStringList before = followers() + following() + ids();
    m_lists.setFollowers({});
    m_lists.setFriends({});
    set(QStringLiteral("_dataonlogin"), QStringLiteral("true"));

    sync();

    // Empty lists count as read, yet no follower is marked lost and following is not emptied.
    EXPECT_EQ(followers() + following() + ids(), before);
    EXPECT_TRUE(m_state.listsloaded);
    EXPECT_EQ(m_service.requestCount(), 2u); // no profile refresh after an empty list
    EXPECT_EQ(logLines(), (QStringList{"Loading Followers List", "Loaded Followers Successfully",
                                       "Loading Following List", "Loaded Following List Successfully"}));
}

// Pages the list cannot use: each fails the list without touching the tables.
TEST_F(ListSyncTest, UnusablePagesFailTheList)
{
    // Each body answers the first followers page: a next_cursor carrying extra query text, a
    // cursor that is not valid JSON, an id given as a string, an error object, and a page that is
    // not JSON.
    const std::string cases[] = {
        R"({"ids":[1,2],"next_cursor":"5&screen_name=other","next_cursor_str":"5"})",
        R"({"ids":[1,2],"next_cursor":12abc})",
        R"({"ids":[1,"2"],"next_cursor":0})",
        R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})",
        "<html>busy</html>",
    };
    for (const std::string &body : cases) {
        SCOPED_TRACE(body);
        // Clearing per case makes the request count below cover this case only.
        m_service.clearRequests();
        m_service.on("GET", "/1.1/followers/ids.json", FakeReply::json(body));
        m_lists.setFriends({});
        // Log position before this run, so mid(before, 2) checks only this run's first two lines.
        const int before = logLines().size();

        sync();

        // The bad page is not asked for again and no later page is requested.
        EXPECT_EQ(requestsTo("/1.1/followers/ids.json").size(), 1u);
        EXPECT_EQ(logLines().mid(before, 2),
                  (QStringList{"Loading Followers List", "Loading Followers List Failed"}));
        EXPECT_TRUE(followers().isEmpty());
        EXPECT_FALSE(m_state.followersloaded);
    }
}

TEST_F(ListSyncTest, RateLimitWaitsBetweenPagesAndEndsAtOnceOnQuit)
{
    // The fake reports no calls left and a reset 50 seconds after kNow.
    const long long reset = kNow.toSecsSinceEpoch() + 50;
    FakeListOptions limited;
    limited.pageSize = 2;
    limited.rateLimit = [reset](int) { return std::pair{0LL, reset}; };
    // Three ids at two per page make two pages; the wait falls between them, not after the last.
    m_lists.setFollowers({1, 2, 3}, limited);
    m_lists.setFriends({9});

    sync();
    EXPECT_EQ(m_sleeps, std::vector<int>(61, 1000)); // reset - now + 11 seconds, after page 1 only
    EXPECT_EQ(followers().size(), 3);
    EXPECT_TRUE(logLines().contains("Downloading Followers - Waiting for rate limit to reset"));
    EXPECT_TRUE(m_status.contains("Downloading Followers - Rate Limited"));

    // The program quits during the wait: the run ends there, changing nothing.
    m_lists.setFollowers({4, 5, 6}, limited);
    // With m_quitAfter 3 the third wait returns false, so the run stops before its second page and
    // stores none of 4, 5 and 6.
    m_sleeps.clear();
    m_quitAfter = 3;
    m_overview.clear();
    const int linesBefore = logLines().size();
    sync();
    EXPECT_EQ(m_sleeps.size(), 3u);
    EXPECT_EQ(followers().size(), 3);
    EXPECT_EQ(
        logLines().mid(linesBefore),
        (QStringList{"Loading Followers List", "Downloading Followers - Waiting for rate limit to reset"}));
    // A quit also skips the closing "Idle" overview.
    EXPECT_TRUE(m_overview.isEmpty());
}

// The program quits (or the worker is stopped, aborting its transfer) while
// the followers are being asked for: the run ends without a failure line and
// without asking for the friends.
TEST_F(ListSyncTest, AStopDuringARequestWritesNoFailure)
{
    // First pass: quitting reports the stop the handler sets. Second pass: quitting stays false,
    // and the stop reaches the run only through the Cancel::Scope.
    for (const bool byWorkerStop : {false, true}) {
        m_service.clearRequests();
        std::atomic_bool stop{false};
        m_hooks.quitting = [&stop, byWorkerStop] { return !byWorkerStop && stop.load(); };
        // The stop is set before the reply is returned, so it is already in force when the empty
        // 500 arrives.
        m_service.on("GET", "/1.1/followers/ids.json", [&stop](const FakeRequest &) {
            stop = true;
            return FakeReply::json("", 500);
        });
        // Lives until the end of the loop body, covering the whole sync(); it is given nullptr in
        // the first pass.
        const Cancel::Scope scope(byWorkerStop ? &stop : nullptr);
        const int linesBefore = logLines().size();

        sync();

        // Only the opening line; no failure line is written.
        EXPECT_EQ(logLines().mid(linesBefore), QStringList{"Loading Followers List"}) << byWorkerStop;
        EXPECT_TRUE(requestsTo("/1.1/friends/ids.json").empty()) << byWorkerStop;
        EXPECT_FALSE(m_state.followersloaded) << byWorkerStop;
    }
}

TEST_F(ListSyncTest, ProfilesOfBothListsAreRefreshedWhenAsked)
{
    set(QStringLiteral("_dataonlogin"), QStringLiteral("true"));
    m_lists.setFollowers({11, 12});
    m_lists.setFriends({12, 13});

    sync();

    const auto lookups = requestsTo("/1.1/users/lookup.json");
    ASSERT_EQ(lookups.size(), 2u);
    // The followers' lookup comes first and lists 12 before 11.
    EXPECT_EQ(lookups[0].formValue("user_id"), "12,11");
    EXPECT_EQ(lookups[1].formValue("user_id"), "13"); // 12 is fresh by now
    // Users from both lookups are stored, one row each.
    EXPECT_EQ(column(m_db, QStringLiteral("select screenname from userinfo order by id")),
              (QStringList{"user11", "user12", "user13"}));
    EXPECT_TRUE(m_state.listsloaded);
}

} // namespace
