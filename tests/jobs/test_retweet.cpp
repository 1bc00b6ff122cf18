/*
 * Drives Posting::Retweet and Posting::DoReTweet against the fixture's fake service and test
 * database, checking which status is retweeted, which log line each outcome writes and which rows
 * follow. A Retweet call takes one autoretweet row, preferring a row whose last is null, and asks
 * the service for that user's latest status. It filters the status by the row's keyword and by
 * @replies, then stamps last in every case these tests cover, whether or not a retweet goes out.
 * retweethist and senttweets (type 4) record what was sent, and a status already taken is reported
 * as having no new tweets.
 */
#include "support/postingfixture.h"

#include "jobs/retweet.h"

namespace {

class RetweetTest : public PostingFixture
{
protected:
    // Adds an autoretweet row with last left null, so Retweet treats the user as never taken; the
    // default empty keyword lists the user without a filter.
    void listUser(const QString &user, const QString &keyword = QString())
    {
        exec(QStringLiteral("insert into autoretweet (user, keyword) values (?, ?)"), {user, keyword});
    }
    // Reads last for the row; empty means no turn has been taken on that user yet. The name is
    // matched as stored, blanks included.
    QString lastOf(const QString &user)
    {
        return column(m_db, QStringLiteral("select last from autoretweet where user = '") + user + "'")
            .value(0);
    }
};

TEST_F(RetweetTest, LatestStatusOfRecordedUserIsRetweetedOnce)
{
    // Skips rather than fails when the recorded users/show reply is absent.
    const QByteArray body = fixtureFile(QStringLiteral("users-show.body"));
    if (body.isEmpty())
        GTEST_SKIP() << "recorded service replies not found";
    m_fake.setUserBody("TweepyDev", body.toStdString());
    // The name is stored with blanks around it: the request must carry the trimmed screen name,
    // while lastOf must ask with the blanks.
    listUser(QStringLiteral(" TweepyDev "));
    int refreshed = 0;
    // Both calls stamp the row and signal a change, so the count ends at 2 although only the first
    // call retweets.
    m_ctx.autoretweetChanged = [&refreshed] { ++refreshed; };

    EXPECT_TRUE(Posting::Retweet(m_ctx));
    // The second call meets the same latest status and logs that the user had no new tweets
    // instead of retweeting again.
    EXPECT_FALSE(Posting::Retweet(m_ctx));

    EXPECT_EQ(m_fake.retweetedIds(), std::vector<std::string>{"1149867886946783232"});
    EXPECT_EQ(requestsTo("/1.1/users/show.json").at(0).queryValue("screen_name"), "TweepyDev");
    // The status text as the reply writes it, escapes included.
    const QString text = QStringLiteral(R"(testing 1000 https:\/\/t.co\/n9TJoijXxg)");
    EXPECT_EQ(logLines(),
              (QStringList{QStringLiteral("Post ReTweet: ") + text,
                           QStringLiteral("ReTweet skipped because TweepyDev had no new tweets")}));
    EXPECT_EQ(m_updates, 1);
    EXPECT_EQ(column(m_db, QStringLiteral("select user || '|' || tweettext from retweethist")),
              QStringList{QStringLiteral("TweepyDev|") + text});
    EXPECT_EQ(column(m_db, QStringLiteral("select tweet || '|' || type from senttweets")),
              QStringList{text + QStringLiteral("|4")});
    EXPECT_FALSE(lastOf(QStringLiteral(" TweepyDev ")).isEmpty());
    EXPECT_EQ(refreshed, 2);
}

TEST_F(RetweetTest, NoUsersGivesOneLineAndNoRequest)
{
    // With no autoretweet rows the job logs one line and returns before any request.
    EXPECT_FALSE(Posting::Retweet(m_ctx));
    EXPECT_EQ(logLines(),
              QStringList{QStringLiteral("ReTweet skipped because there are no users to ReTweet")});
    EXPECT_EQ(m_service.requestCount(), 0u);
}

TEST_F(RetweetTest, UserNeverTakenComesBeforeUserTakenYesterday)
{
    // 'old' was taken yesterday and 'fresh' never, so the first call retweets 11 and the second
    // 12.
    exec(QStringLiteral("insert into autoretweet (user, keyword, last) values ('old', '', ?)"),
         {yesterday()});
    listUser(QStringLiteral("fresh"));
    m_fake.setLatestStatus("fresh", "11", "fresh news");
    m_fake.setLatestStatus("old", "12", "old news");

    Posting::Retweet(m_ctx);
    Posting::Retweet(m_ctx);
    EXPECT_EQ(m_fake.retweetedIds(), (std::vector<std::string>{"11", "12"}));
}

// One row of the parameterised test: the user's keyword, whether the fake has a latest status, its
// id and text, and the expected log line.
struct StatusCase
{
    const char *name;
    const char *keyword;
    bool hasStatus;
    const char *id;
    const char *text;
    const char *line; // "" when the status is retweeted
};

class RetweetStatusTest : public RetweetTest, public ::testing::WithParamInterface<StatusCase>
{
};

// With an empty expected line the status must be retweeted and logged as posted; otherwise nothing
// is retweeted and the expected line is the only log line.
TEST_P(RetweetStatusTest, StatusIsFilteredOrRetweeted)
{
    const StatusCase &c = GetParam();
    if (c.hasStatus)
        m_fake.setLatestStatus("someone", c.id, c.text);
    else
        m_fake.setUserWithoutStatus("someone");
    listUser(QStringLiteral("someone"), QString::fromUtf8(c.keyword));

    Posting::Retweet(m_ctx);

    const QString line = QString::fromUtf8(c.line);
    if (line.isEmpty()) {
        EXPECT_EQ(m_fake.retweetedIds(), std::vector<std::string>{c.id});
        EXPECT_EQ(logLines(), QStringList{QStringLiteral("Post ReTweet: ") + QString::fromUtf8(c.text)});
    } else {
        EXPECT_TRUE(m_fake.retweetedIds().empty());
        EXPECT_EQ(logLines(), QStringList{line});
    }
    EXPECT_FALSE(lastOf(QStringLiteral("someone")).isEmpty()); // the turn is used up in every case
}

// The keyword matches in any letter case and inside words, but blanks around it are kept, so ' cat
// ' fails on 'concatenate'. A missing status fails the keyword check when a keyword is set and is
// a load error when none is; a blank text is a load error too. Only a leading @ makes an @reply,
// escaped text is logged as written, and an id with non-digits is logged as failed and not
// retweeted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetweetStatusTest,
    ::testing::Values(
        StatusCase{"KeywordInsideAWord", "cat", true, "21", "I concatenate", ""},
        StatusCase{"KeywordInCapitals", "cat", true, "22", "A CAT sat", ""},
        StatusCase{"KeywordWithBlanksNeedsThem", " cat ", true, "23", "concatenate",
                   "ReTweet skipped because the latest tweet did not meet the keyword requirement."},
        StatusCase{"MissingKeyword", "dog", true, "24", "a cat",
                   "ReTweet skipped because the latest tweet did not meet the keyword requirement."},
        StatusCase{"NoStatusWithKeyword", "cat", false, "", "",
                   "ReTweet skipped because the latest tweet did not meet the keyword requirement."},
        StatusCase{"NoStatusWithoutKeyword", "", false, "", "",
                   "ReTweet skipped because there was an error loading the users Tweets."},
        StatusCase{"BlankStatus", "", true, "25", "   ",
                   "ReTweet skipped because there was an error loading the users Tweets."},
        StatusCase{"AtReply", "", true, "26", "@friend hello", "ReTweet skipped because it is an @reply."},
        StatusCase{"MentionLaterOn", "", true, "27", "hello @friend", ""},
        StatusCase{"EscapedText", "", true, "28", R"(say \"hi\" \u00e9)", ""},
        StatusCase{"IdNotDigits", "", true, "12ab", "odd id",
                   "Post ReTweet: odd id FAILED - invalid status id"}),
    [](const ::testing::TestParamInfo<StatusCase> &info) { return std::string(info.param.name); });

// An unknown user without a keyword gives the same load-error line as a user without a status.
TEST_F(RetweetTest, UnknownUserWithoutKeywordIsALoadError)
{
    listUser(QStringLiteral("nobody"));
    EXPECT_FALSE(Posting::Retweet(m_ctx));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(
                              "ReTweet skipped because there was an error loading the users Tweets.")});
}

TEST_F(RetweetTest, RefusedRetweetStillCountsAndIsNotTriedAgain)
{
    // DoReTweet on 31 makes the fake hold that retweet, so the later Retweet call meets a refusal,
    // logs the service's message as FAILED and still uses the status: the next call finds no new
    // tweets. DoReTweet and that call each reach the retweet endpoint, hence two requests.
    EXPECT_TRUE(Posting::DoReTweet(m_ctx, QStringLiteral("31"), QStringLiteral("first")));
    m_fake.setLatestStatus("someone", "31", "first");
    listUser(QStringLiteral("someone"));

    EXPECT_FALSE(Posting::Retweet(m_ctx));
    EXPECT_FALSE(Posting::Retweet(m_ctx));
    EXPECT_EQ(logLines(), (QStringList{"Post ReTweet: first",
                                       "Post ReTweet: first FAILED - You have already retweeted this Tweet.",
                                       "ReTweet skipped because someone had no new tweets"}));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from senttweets where type = 4")), 1);
    EXPECT_EQ(requestsTo("/1.1/statuses/retweet/31.json").size(), 2u);
}

TEST_F(RetweetTest, DatabaseFailureAfterTheTurnGivesTheErrorLine)
{
    m_fake.setLatestStatus("someone", "41", "news");
    listUser(QStringLiteral("someone"));
    // Dropping retweethist makes the bookkeeping fail after the row is stamped; only the generic
    // line, trailing blank included, is logged and nothing reaches the service.
    exec(QStringLiteral("drop table retweethist"));

    EXPECT_FALSE(Posting::Retweet(m_ctx));
    EXPECT_EQ(logLines(),
              QStringList{QStringLiteral("An error occurred while attempting to retweet a user ")});
    EXPECT_FALSE(lastOf(QStringLiteral("someone")).isEmpty());
    EXPECT_TRUE(m_fake.retweetedIds().empty());
}

// A status with a text but no id (missing, null or "") is still taken: its
// failure is logged and the attempt counts, and no request goes out with a
// made-up id.
TEST_F(RetweetTest, StatusWithoutIdIsLoggedAsFailed)
{
    // The status has id_str absent, null, then empty; each round clears the tables and compares
    // only the log lines written in that round.
    for (const char *idMember : {"", R"("id_str":null,)", R"("id_str":"",)"}) {
        m_fake.setUserBody(
            "someone", std::string(R"({"id":7,"id_str":"7","screen_name":"someone",)") + R"("status":{)" +
                           idMember + R"("created_at":"Sat Jul 13 02:27:54 +0000 2019","text":"no id"}})");
        exec(QStringLiteral("delete from autoretweet"));
        exec(QStringLiteral("delete from retweethist"));
        exec(QStringLiteral("delete from senttweets"));
        const qsizetype logged = logLines().size();
        listUser(QStringLiteral("someone"));

        EXPECT_FALSE(Posting::Retweet(m_ctx)) << idMember;
        EXPECT_EQ(logLines().mid(logged),
                  QStringList{QStringLiteral("Post ReTweet: no id FAILED - invalid status id")})
            << idMember;
        EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from senttweets where type = 4")), 1)
            << idMember;
    }
    EXPECT_TRUE(requestsTo("/1.1/statuses/retweet/none.json").empty());
    EXPECT_TRUE(requestsTo("/1.1/statuses/retweet/.json").empty());
}

TEST_F(RetweetTest, EmptyIdSendsNothing)
{
    // A null id returns false with no request and, unlike the Retweet path, no log line.
    EXPECT_FALSE(Posting::DoReTweet(m_ctx, QString(), QStringLiteral("x")));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
