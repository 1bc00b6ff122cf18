/*
 * Tests the follow, unfollow, block and follow-back actions against the fake service and test
 * database of FollowFixture. Each test seeds tables such as ids, following, followers,
 * unfollowhist and blacklist, sets canned replies per endpoint and target, and calls an action
 * with the fixture's context. It then checks the requests sent, the rows left behind and the log
 * lines written. A MessageBox callback collects any text an action would show, so tests can tell
 * silent runs from ones that report to the user.
 */
#include "support/followfixture.h"

#include "jobs/followactions.h"

namespace {

using namespace FollowActions;

// Paths the tests set replies on and look up sent requests by.
const std::string kCreate = "/1.1/friendships/create.json";
const std::string kDestroy = "/1.1/friendships/destroy.json";
const std::string kBlock = "/1.1/blocks/create.json";

class FollowActionsTest : public FollowFixture
{
protected:
    void SetUp() override
    {
        // The fixture's setup runs before these users are added; lookups are by screen name or id
        // in any case, so "bob" resolves to id 101 named "Bob".
        FollowFixture::SetUp();
        m_lists.addUser(101, "Bob");
        m_lists.addUser(102, "a_b");
        m_lists.addUser(103, "axb");
        // Records each message the action would show instead of opening a dialog; a new fixture
        // per test starts m_boxes empty.
        m_box = [this](const QString &text) { m_boxes.append(text); };
    }

    QStringList m_boxes;
    MessageBox m_box;
};

TEST_F(FollowActionsTest, FollowRecordsTheUserAndNamesTheReplysScreenName)
{
    // The arguments are the target, the status to store, the silent flag and the parameter name
    // the target is sent as, so the body becomes screen_name=bob.
    EXPECT_TRUE(
        doFollow(m_ctx, QStringLiteral("bob"), QStringLiteral("1"), false, QStringLiteral("screen_name")));

    const FakeRequest r = requestsTo(kCreate).at(0);
    EXPECT_EQ(r.body, "screen_name=bob");
    const QStringList ids = row(QStringLiteral("select id, txtid, status, source from ids")).split(u'|');
    // The row takes its id and screen name from the reply rather than the typed "bob", with status
    // 1 and no source.
    EXPECT_EQ(ids, (QStringList{"101", "Bob", "1", ""}));
    // followdate holds the time of the call, so it is only checked to be a timestamp.
    EXPECT_TRUE(isStamp(row(QStringLiteral("select followdate from ids"))));
    EXPECT_EQ(column(m_db, QStringLiteral("select id from following")), QStringList{"101"});
    EXPECT_EQ(logLines(), QStringList{"Follow user: Bob"});
    EXPECT_FALSE(m_rawReply.isEmpty());
}

TEST_F(FollowActionsTest, FollowBackOfAQueuedUserUpdatesItsRow)
{
    // A queued row with source 'list' keeps its source while name and status are overwritten, and
    // the existing following row is not duplicated.
    exec(QStringLiteral("insert into ids (id, txtid, status, source) values (101, 'bob', 0, 'list')"));
    exec(QStringLiteral("insert into following (id) values (101)")); // already there: ignored

    // Status "2" makes the log line read "Follow Back user" where status "1" gives "Follow user".
    EXPECT_TRUE(
        doFollow(m_ctx, QStringLiteral("bob"), QStringLiteral("2"), false, QStringLiteral("screen_name")));

    EXPECT_EQ(row(QStringLiteral("select id, txtid, status, source from ids")), "101|Bob|2|list");
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following")), 1);
    EXPECT_EQ(logLines(), QStringList{"Follow Back user: Bob"});
}

// A screen name with an underscore is matched as it stands: the LIKE of old
// read "_" as any character and marked the other user's row too.
TEST_F(FollowActionsTest, FailedFollowMarksOnlyTheNamedUserWithoutRegardToCase)
{
    struct Case
    {
        int status;
        std::string body;
        QString line;
    };
    // Both a 404 not-found reply and a 403 already-requested reply set status 4 on a_b alone. The
    // log repeats the target as typed, A_B, with "User Not Found" for the 404 and the reply's own
    // message for the 403.
    const Case cases[] = {
        {404, FakeLists::errorBody(108, "Cannot find specified user."),
         "Follow user: A_B FAILED - User Not Found"},
        {403, FakeLists::errorBody(160, "You've already requested to follow a_b."),
         "Follow user: A_B FAILED - You've already requested to follow a_b."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Rows are reset on each pass so the second case starts from the same two queued users.
        exec(QStringLiteral("delete from ids"));
        exec(QStringLiteral("insert into ids (id, txtid, status) values (102, 'a_b', 0), (103, 'axb', 0)"));
        // The reply is keyed by the target as sent, "A_B".
        m_lists.setActionReply(kCreate, "A_B", FakeReply::json(c.body, c.status));
        // Only the lines this case adds are compared.
        const int before = logLines().size();

        EXPECT_TRUE(doFollow(m_ctx, QStringLiteral("A_B"), QStringLiteral("1"), false,
                             QStringLiteral("screen_name")));

        EXPECT_EQ(column(m_db, QStringLiteral("select txtid || '=' || status from ids order by id")),
                  (QStringList{"a_b=4", "axb=0"}));
        EXPECT_EQ(logLines().mid(before), QStringList{c.line});
        EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following")), 0);
    }
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(FollowActionsTest, FollowLimitShowsTheLineAndStopsUnlessSilent)
{
    // The limit reply is set for both the name and the id, since the second call sends
    // user_id=101.
    m_lists.setActionReply(kCreate, "bob", FakeReply::json(FakeLists::followLimitBody(), 403));
    m_lists.setActionReply(kCreate, "101", FakeReply::json(FakeLists::followLimitBody(), 403));

    // Not silent, so the action returns false and shows one box, and the same text goes to the
    // log.
    EXPECT_FALSE(doFollow(m_ctx, QStringLiteral("bob"), QStringLiteral("1"), false,
                          QStringLiteral("screen_name"), m_box));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(
        m_boxes[0].startsWith("Follow user: bob FAILED - You are unable to follow more people at this time"));
    EXPECT_EQ(logLines(), QStringList{m_boxes[0]});

    // Silent and by id (the follow-back): no box, and the id is recorded as failed.
    EXPECT_TRUE(
        doFollow(m_ctx, QStringLiteral("101"), QStringLiteral("2"), true, QStringLiteral("user_id"), m_box));
    // The silent call returns true without a box and marks id 101 with status 4.
    EXPECT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(row(QStringLiteral("select id, status from ids")), "101|4");
}

TEST_F(FollowActionsTest, NotFoundFollowBackByIdMarksTheFollowerLost)
{
    // Follower 555 starts with status 1.
    exec(QStringLiteral("insert into ids (id, status) values (555, 0)"));
    exec(QStringLiteral("insert into followers (id, status) values (555, 1)"));

    EXPECT_TRUE(doFollow(m_ctx, QStringLiteral("555"), QStringLiteral("2"), true, QStringLiteral("user_id")));

    EXPECT_EQ(requestsTo(kCreate).at(0).body, "user_id=555");
    EXPECT_EQ(row(QStringLiteral("select status from ids where id = 555")), "4");
    // A not-found follow-back by id sets the follower's status to 0 and leaves datelost NULL,
    // which row prints as <null>.
    EXPECT_EQ(row(QStringLiteral("select status, datelost from followers")), "0|<null>");
    EXPECT_EQ(logLines(), QStringList{"Follow Back user: 555 FAILED - User Not Found"});
}

// Replies the actions have no rule for are reported instead of passing silently.
TEST_F(FollowActionsTest, EveryOtherReplyLeavesAFailedLineAndNoChange)
{
    // Codes with no rule of their own, such as 500, 401 and 429, give "FAILED - HTTP <status> -
    // <message>", and a 503 with an empty body gets a fixed over-capacity text.
    m_lists.setActionReply(kCreate, "bob", FakeReply::json(FakeLists::errorBody(131, "Internal error"), 500));
    m_lists.setActionReply(kDestroy, "bob",
                           FakeReply::json(FakeLists::errorBody(89, "Invalid or expired token."), 401));
    m_lists.setActionReply(kBlock, "bob",
                           FakeReply::json(FakeLists::errorBody(88, "Rate limit exceeded"), 429));
    m_lists.setActionReply(kBlock, "busy", FakeReply::json("", 503));
    // This following row shows that the failed unfollow and blocks leave it in place.
    exec(QStringLiteral("insert into following (id) values (101)"));

    // Each action still returns true, and the failures show only in the log.
    EXPECT_TRUE(doFollow(m_ctx, QStringLiteral("bob"), QStringLiteral("1"), false,
                         QStringLiteral("screen_name"), m_box));
    EXPECT_TRUE(doUnFollow(m_ctx, QStringLiteral("bob")));
    EXPECT_TRUE(doBlock(m_ctx, QStringLiteral("bob")));
    EXPECT_TRUE(doBlock(m_ctx, QStringLiteral("busy")));

    EXPECT_EQ(logLines(), (QStringList{"Follow user: bob FAILED - HTTP 500 - Internal error",
                                       "UnFollowed user: bob FAILED - HTTP 401 - Invalid or expired token.",
                                       "Block user: bob FAILED - HTTP 429 - Rate limit exceeded",
                                       "Block user: busy FAILED - Twitter Over Capacity"}));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from ids")), 0);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following")), 1);
}

TEST_F(FollowActionsTest, DroppedConnectionLeavesAFailedLineWithTheTransfersError)
{
    // A listener that drops connections takes the API host's place, so each request fails in
    // transfer rather than with an HTTP reply.
    DroppingListener dropping;
    EndpointSet hosts = Endpoints::get();
    hosts.api = dropping.baseUrl();
    Endpoints::set(hosts);

    EXPECT_TRUE(doFollow(m_ctx, QStringLiteral("bob"), QStringLiteral("1"), false,
                         QStringLiteral("screen_name"), m_box));
    EXPECT_TRUE(doUnFollow(m_ctx, QStringLiteral("bob")));

    // At least two connections show that both actions reached the host, and the follow line must
    // carry error text after its prefix.
    EXPECT_GE(dropping.connections(), 2);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Follow user: bob FAILED - ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("UnFollowed user: bob FAILED - ")) << lines[1].toStdString();
    EXPECT_GT(lines[0].size(), QStringLiteral("Follow user: bob FAILED - ").size());
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from ids")), 0);
}

TEST_F(FollowActionsTest, EmptyTargetSendsNothing)
{
    // An empty target returns true without any request or log line, for each of the three actions.
    EXPECT_TRUE(doFollow(m_ctx, QString(), QStringLiteral("1"), false, QStringLiteral("screen_name")));
    EXPECT_TRUE(doUnFollow(m_ctx, QString()));
    EXPECT_TRUE(doBlock(m_ctx, QString()));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(FollowActionsTest, UnfollowKeepsTheFirstDateAndFixedForbiddenText)
{
    // An earlier unfollow date is already stored for 101; unfollowing "bob" removes 101 from
    // following but keeps that date.
    exec(QStringLiteral("insert into unfollowhist (id, unfollowdate) values (101, '2001-01-01 00:00:00')"));
    exec(QStringLiteral("insert into following (id) values (101), (103)"));

    EXPECT_TRUE(doUnFollow(m_ctx, QStringLiteral("bob")));
    // Any 403 on unfollow, whatever its message, logs the fixed text "Not following this user?".
    m_lists.setActionReply(kDestroy, "axb", FakeReply::json(FakeLists::errorBody(1, "anything at all"), 403));
    EXPECT_TRUE(doUnFollow(m_ctx, QStringLiteral("axb")));

    EXPECT_EQ(requestsTo(kDestroy).at(0).body, "screen_name=bob");
    EXPECT_EQ(row(QStringLiteral("select unfollowdate from unfollowhist")), "2001-01-01 00:00:00");
    EXPECT_EQ(column(m_db, QStringLiteral("select id from following")), QStringList{"103"});
    EXPECT_EQ(logLines(), (QStringList{"UnFollowed user: Bob",
                                       "UnFollowed user: axb FAILED - Not following this user?"}));
}

TEST_F(FollowActionsTest, BlockMarksAFollowerLostAtTheTimeOfTheBlock)
{
    // A follower already lost at a fixed date gets a fresh datelost when blocked, keeps status 0,
    // and loses its following row.
    exec(QStringLiteral(
        "insert into followers (id, status, datelost) values (101, 0, '2001-01-01 00:00:00')"));
    exec(QStringLiteral("insert into following (id) values (101)"));

    EXPECT_TRUE(doBlock(m_ctx, QStringLiteral("bob")));
    // An unknown name logs User Not Found under the block wording.
    EXPECT_TRUE(doBlock(m_ctx, QStringLiteral("nobody")));

    const QStringList follower = row(QStringLiteral("select status, datelost from followers")).split(u'|');
    EXPECT_EQ(follower.value(0), "0");
    EXPECT_NE(follower.value(1), "2001-01-01 00:00:00");
    EXPECT_TRUE(isStamp(follower.value(1)));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following")), 0);
    EXPECT_EQ(logLines(), (QStringList{"Block user: Bob", "Block user: nobody FAILED - User Not Found"}));
}

TEST_F(FollowActionsTest, FollowBackTakesAnOpenFollowerOrSaysThereIsNone)
{
    // Of the followers with status 1, id 1 is already followed, 2 is on the blacklist and 3 is
    // marked 4 in ids. The one request goes to 101, whose status moves from 0 to 2.
    exec(
        QStringLiteral("insert into followers (id, status) values (1, 1), (2, 1), (3, 1), (4, 0), (101, 1)"));
    exec(QStringLiteral("insert into following (id) values (1)"));
    exec(QStringLiteral("insert into blacklist (txtid, id) values ('two', '2')"));
    exec(QStringLiteral("insert into ids (id, status) values (3, 4), (101, 0)"));

    EXPECT_TRUE(doFollowBack(m_ctx, false, m_box));
    EXPECT_EQ(requestsTo(kCreate).at(0).body, "user_id=101");
    EXPECT_EQ(row(QStringLiteral("select status from ids where id = 101")), "2");

    // With none left, silent and non-silent calls both return false and log the skip line, but
    // only the non-silent call shows a box.
    EXPECT_FALSE(doFollowBack(m_ctx, true, m_box));
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_FALSE(doFollowBack(m_ctx, false, m_box));
    EXPECT_EQ(m_boxes, QStringList{"No more IDs to follow back"});
    EXPECT_EQ(logLines(),
              (QStringList{"Follow Back user: Bob", "Follow Back skipped - No more IDs to follow back",
                           "Follow Back skipped - No more IDs to follow back"}));
}

} // namespace
