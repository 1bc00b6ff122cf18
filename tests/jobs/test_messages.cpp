/*
 * Calls Posting's message jobs directly: doDM for one message, doThanks for new followers and
 * doDMs for the ordered run. Each test checks the fake's received messages, the log lines and the
 * history tables. The tests cover the daily cap counted from today's sentmessages rows, the log
 * line written for each kind of reply, and which followers the thanks and DM runs pick and record
 * so they are not picked twice. DmReplyTest repeats one check over a table of reply cases.
 */
#include "support/postingfixture.h"

#include "jobs/messages.h"
#include "store/timehelpers.h"

namespace {

class MessagesTest : public PostingFixture
{
protected:
    // Stores n rows dated date, all to user 1 with text "m", so the cap count can be set to any
    // value.
    void sentRows(int n, const QString &date)
    {
        for (int i = 0; i < n; ++i)
            exec(QStringLiteral("insert into sentmessages (user,message,datesent) values ('1','m',?)"),
                 {date});
    }
    void follower(qint64 id, int status, const QString &dateadded)
    {
        exec(QStringLiteral("insert into followers (id,status,dateadded) values (?,?,?)"),
             {id, status, dateadded});
    }
    QString hoursAgo(int hours) const
    {
        // Local time the given number of hours ago, in the format the database stores dates.
        return Module1::sqlDateTime(QDateTime::currentDateTime().addSecs(-3600 * hours));
    }
    // User ids of the messages the fake received, in the order sent.
    std::vector<std::string> recipients() const
    {
        std::vector<std::string> out;
        for (const auto &m : m_fake.messages())
            out.push_back(m.userId);
        return out;
    }
};

TEST_F(MessagesTest, CapRefusesThe251stMessageOfTheDay)
{
    // Today's 249 rows plus the first doDM make 250, so the next message is refused.
    sentRows(249, today("00:00:01"));
    sentRows(300, yesterday()); // less than a day ago, but not today
    // Gives the log line its @friend name.
    m_fake.setScreenName("42", "friend");

    EXPECT_TRUE(Posting::doDM(m_ctx, QStringLiteral("Hi \"you\""), QStringLiteral("42")));
    EXPECT_FALSE(Posting::doDM(m_ctx, QStringLiteral("again"), QStringLiteral("42")));

    ASSERT_EQ(m_fake.messages().size(), 1u);
    EXPECT_EQ(m_fake.messages()[0].text, "Hi \"you\"");
    EXPECT_EQ(logLines(), (QStringList{"Direct Message: @friend Hi \"you\"",
                                       "Direct Message: @42 SKIPPED - API Limit Reached"}));
    // The refused message is not stored; only the sent one sits beside the 'm' rows.
    EXPECT_EQ(
        column(m_db, QStringLiteral("select user || '|' || message from sentmessages where message != 'm'")),
        QStringList{"42|Hi \"you\""});
    // 249 stored rows plus the one sent.
    EXPECT_EQ(*Posting::messagesSentToday(m_ctx), 250);
}

TEST_F(MessagesTest, FailedCountSendsNothingAndSaysWhy)
{
    // Without the table the count fails, and each job refuses before any request.
    exec(QStringLiteral("drop table sentmessages"));
    EXPECT_FALSE(Posting::doDM(m_ctx, QStringLiteral("hi"), QStringLiteral("42")));
    EXPECT_EQ(m_service.requestCount(), 0u);
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(
        logLines()[0].startsWith("Direct Message: @42 SKIPPED - today's messages could not be counted: "));
    // The reason carries the database error, which names the table.
    EXPECT_TRUE(logLines()[0].contains("sentmessages")) << logLines()[0].toStdString();

    follower(7, 1, hoursAgo(1));
    exec(QStringLiteral("insert into thankyoumessages (message) values ('thanks')"));
    exec(QStringLiteral("insert into messagestosend (message) values ('hello')"));
    // doThanks and doDMs report the same failure in their own words.
    EXPECT_FALSE(Posting::doThanks(m_ctx));
    EXPECT_FALSE(Posting::doDMs(m_ctx));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(logLines().value(1).startsWith(
        "Thank You DM was skipped because today's messages could not be counted"));
    EXPECT_TRUE(
        logLines().value(2).startsWith("DM was skipped because today's messages could not be counted"));
}

struct DmReplyCase
{
    // Becomes the test name suffix.
    const char *name;
    // HTTP status of the fake's reply.
    int status;
    std::string body;
    // What doDM should return; true also means one sentmessages row.
    bool result;
    // The only log line expected.
    const char *line;
};

class DmReplyTest : public MessagesTest, public ::testing::WithParamInterface<DmReplyCase>
{
};

TEST_P(DmReplyTest, ReplyGivesItsLine)
{
    const DmReplyCase &c = GetParam();
    m_service.on("POST", "/1.1/direct_messages/new.json", FakeReply::json(c.body, c.status));
    EXPECT_EQ(Posting::doDM(m_ctx, QStringLiteral("hey"), QStringLiteral("9")), c.result);
    EXPECT_EQ(logLines(), QStringList{QString::fromUtf8(c.line)});
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from sentmessages")), c.result ? 1 : 0);
}

// Names must be unique valid identifiers, because each becomes a test name. A refusal without a
// message logs "none", an accepted reply without screen_name logs "@none", and a 200 reply that is
// not JSON still counts as sent.
INSTANTIATE_TEST_SUITE_P(
    Codes, DmReplyTest,
    ::testing::Values(
        DmReplyCase{"OverCapacity", 503, "", false, "Direct Message: @9 hey FAILED - Twitter Over Capacity"},
        DmReplyCase{
            "Refused", 403,
            R"({"errors":[{"code":150,"message":"You cannot send messages to users who are not following you."}]})",
            false,
            "Direct Message: @9 hey FAILED - You cannot send messages to users who are not following you."},
        DmReplyCase{"RefusedWithoutMessage", 403, "", false, "Direct Message: @9 hey FAILED - none"},
        DmReplyCase{"NotFound", 404,
                    R"({"errors":[{"code":34,"message":"Sorry, that page does not exist."}]})", false,
                    "Direct Message: @9 hey FAILED - Sorry, that page does not exist."},
        DmReplyCase{"AcceptedWithoutName", 200, R"({"id_str":"1","text":"hey"})", true,
                    "Direct Message: @none hey"},
        DmReplyCase{"AcceptedNotJson", 200, "OK", true, "Direct Message: @none hey"}),
    [](const ::testing::TestParamInfo<DmReplyCase> &info) { return std::string(info.param.name); });

TEST_F(MessagesTest, EmptyArgumentSendsAndLogsNothing)
{
    // An empty text or an empty user id makes doDM return false at once.
    EXPECT_FALSE(Posting::doDM(m_ctx, QString(), QStringLiteral("9")));
    EXPECT_FALSE(Posting::doDM(m_ctx, QStringLiteral("x"), QString()));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MessagesTest, ThanksGoToNewFollowersOnce)
{
    // Only follower 1 qualifies: 2 joined over a day ago and 3 has status 0.
    follower(1, 1, hoursAgo(1));
    follower(2, 1, hoursAgo(25)); // older than a day
    follower(3, 0, hoursAgo(1));  // lost again
    exec(QStringLiteral(
        "insert into blacklist (txtid, id) values ('one', '1')")); // thanks ignore the blacklist
    exec(QStringLiteral("insert into thankyoumessages (message) values ('Thank you!')"));

    EXPECT_TRUE(Posting::doThanks(m_ctx));
    // The second call finds 1 in thankyouhist and nobody else.
    EXPECT_FALSE(Posting::doThanks(m_ctx));
    EXPECT_EQ(recipients(), std::vector<std::string>{"1"});
    EXPECT_EQ(logLines().value(1), QStringLiteral("Thank You DM skipped because you have no new followers."));
    EXPECT_EQ(column(m_db, QStringLiteral("select user from thankyouhist")), QStringList{"1"});
}

TEST_F(MessagesTest, ThanksWithoutTextsStillUseUpTheFollower)
{
    follower(1, 1, hoursAgo(1));
    follower(2, 1, hoursAgo(2));
    // Without texts the call fails, but it still records one of the two followers in thankyouhist.
    EXPECT_FALSE(Posting::doThanks(m_ctx));
    EXPECT_EQ(logLines(),
              QStringList{"Thank You DM was skipped because you have not entered any messages to send."});
    const QStringList usedUp = column(m_db, QStringLiteral("select user from thankyouhist"));
    ASSERT_EQ(usedUp.size(), 1);

    exec(QStringLiteral("insert into thankyoumessages (message) values ('Thanks')"));
    // The next call messages the other follower, leaving two history rows.
    EXPECT_TRUE(Posting::doThanks(m_ctx));
    ASSERT_EQ(m_fake.messages().size(), 1u);
    EXPECT_NE(m_fake.messages()[0].userId, usedUp[0].toStdString());
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from thankyouhist")), 2);
}

TEST_F(MessagesTest, ThanksCatchEveryFailure)
{
    follower(1, 1, hoursAgo(1));
    // A missing table ends doThanks with its general error line and false.
    exec(QStringLiteral("drop table thankyoumessages"));
    EXPECT_FALSE(Posting::doThanks(m_ctx));
    EXPECT_EQ(logLines(), QStringList{"An error occurred while attempting to send a thank you DM"});
}

TEST_F(MessagesTest, DmRunFollowsTheOrderAndSkipsBlacklistAndHistory)
{
    follower(10, 1, today("01:00:00"));
    follower(11, 1, today("02:00:00"));
    follower(12, 1, today("03:00:00"));
    follower(13, 0, today("04:00:00"));
    // Of followers 10 to 13, 12 is blacklisted and 13 is lost, leaving 10 and 11.
    exec(QStringLiteral("insert into blacklist (txtid, id) values ('twelve', '12')"));
    exec(QStringLiteral("insert into messagestosend (message) values ('hello')"));

    set(QStringLiteral("_dmorder"), QStringLiteral("1"));
    // Order "1" picks 11, the later dateadded. Order "0" then picks 10, the only one left. The
    // third run finds nobody, since both are in dmhist.
    EXPECT_TRUE(Posting::doDMs(m_ctx));
    set(QStringLiteral("_dmorder"), QStringLiteral("0"));
    EXPECT_TRUE(Posting::doDMs(m_ctx));
    EXPECT_FALSE(Posting::doDMs(m_ctx));

    EXPECT_EQ(recipients(), (std::vector<std::string>{"11", "10"}));
    EXPECT_EQ(logLines().last(), QStringLiteral("DM was skipped because there is no one to message."));
    EXPECT_EQ(column(m_db, QStringLiteral("select user from dmhist order by rowid")),
              (QStringList{"11", "10"}));
}

TEST_F(MessagesTest, DmRunWithoutTextsRecordsNobody)
{
    // With no texts the run fails before choosing, so dmhist stays empty.
    follower(10, 1, today());
    set(QStringLiteral("_dmorder"), QStringLiteral("2")); // random
    EXPECT_FALSE(Posting::doDMs(m_ctx));
    EXPECT_EQ(logLines(), QStringList{"DM was skipped because you have not entered any messages to send."});
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from dmhist")), 0);
}

} // namespace
