#include "support/postingfixture.h"

#include "jobs/tweetactions.h"
#include "service/percentencoding.h"
#include "service/twittercurl.h"
#include "support/fakeoauth.h"
#include "worker/scheduler.h"

namespace {

class TweetActionsTest : public PostingFixture
{
protected:
    void queue(const QStringList &texts)
    {
        for (const QString &t : texts)
            exec(QStringLiteral("insert into updatestosend (message) values (?)"), {t});
    }
    QStringList queued()
    {
        return column(m_db, QStringLiteral("select message from updatestosend order by rowid"));
    }
    QStringList sent()
    {
        return column(m_db, QStringLiteral("select tweet || '|' || type from senttweets order by rowid"));
    }
    QStringList postedTexts()
    {
        QStringList out;
        for (const FakeRequest &r : requestsTo("/1.1/statuses/update.json"))
            out.append(QString::fromStdString(r.formValue("status")));
        return out;
    }
};

TEST_F(TweetActionsTest, QueuedTweetIsPostedRemovedAndRecorded)
{
    const QString text = QStringLiteral("Caf\u00e9 \"quoted\" & 100% done");
    queue({text, QStringLiteral("second")});

    EXPECT_TRUE(Posting::doTweets(m_ctx));

    EXPECT_EQ(m_fake.statuses(), std::vector<std::string>{text.toStdString()});
    const FakeRequest request = requestsTo("/1.1/statuses/update.json").at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "status=" + PercentEncoding::oauthencode(text).toStdString());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Post Tweet: ") + text});
    EXPECT_EQ(m_updates, 1);
    EXPECT_FALSE(m_rawReply.isEmpty());
    EXPECT_EQ(queued(), QStringList{QStringLiteral("second")});
    EXPECT_EQ(sent(), QStringList{text + QStringLiteral("|1")});
    const QString stamp = column(m_db, QStringLiteral("select datesent from senttweets")).value(0);
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
        << stamp.toStdString();
    EXPECT_EQ(
        count(m_db, QStringLiteral(
                        "select count(*) from senttweets where date(datesent) = date('now','localtime')")),
        1);
}

TEST_F(TweetActionsTest, DuplicateStatusWritesTheFailedLineAndStillCountsTheAttempt)
{
    queue({QStringLiteral("same text"), QStringLiteral("same text")});
    EXPECT_TRUE(Posting::doTweets(m_ctx));
    EXPECT_TRUE(Posting::doTweets(m_ctx));

    EXPECT_EQ(logLines(),
              (QStringList{QStringLiteral("Post Tweet: same text"),
                           QStringLiteral("Post Tweet: same text FAILED - Status is a duplicate.")}));
    EXPECT_EQ(m_updates, 1);
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("same text|1"), QStringLiteral("same text|1")}));
}

TEST_F(TweetActionsTest, EmptyQueueLogsOnceAndSendsNothing)
{
    EXPECT_FALSE(Posting::doTweets(m_ctx));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Tweet not posted - no tweets to post.")});
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from senttweets")), 0);
}

TEST_F(TweetActionsTest, RecurringQueueRotatesInOrder)
{
    set(QStringLiteral("_tweetrecurring"), QStringLiteral("true"));
    queue({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Posting::doTweets(m_ctx));
    EXPECT_EQ(postedTexts(), (QStringList{"A", "B", "C", "A", "B"}));
    EXPECT_EQ(queued(), (QStringList{"C", "A", "B"}));
}

TEST_F(TweetActionsTest, RandomOrderDrainsEveryTextOnce)
{
    set(QStringLiteral("_tweetorder"), QStringLiteral("true"));
    queue({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Posting::doTweets(m_ctx));
    EXPECT_FALSE(Posting::doTweets(m_ctx));
    QStringList posted = postedTexts();
    posted.sort();
    EXPECT_EQ(posted, (QStringList{"A", "B", "C"}));
}

TEST_F(TweetActionsTest, DailyLimitStopsTheJobAtTheLimit)
{
    set(QStringLiteral("_tweetlimit"), QStringLiteral("3"));
    // A row of yesterday does not count; one of today does.
    exec(QStringLiteral(
             "insert into senttweets (tweet,type,datesent) values ('old',1,?),('rss',2,?),('today',1,?)"),
         {yesterday(), today(), today("00:00:00")});
    queue({"t1", "t2", "t3", "t4"});

    // The job's due times, as the worker's loop runs them.
    for (int due = 0; due < 4; ++due) {
        if (!Scheduler::dailyLimitReached(m_db, Scheduler::Task::Tweet, m_settings, QDate::currentDate()))
            Posting::doTweets(m_ctx);
    }
    EXPECT_EQ(postedTexts(), (QStringList{"t1", "t2"}));
    EXPECT_EQ(queued(), (QStringList{"t3", "t4"}));
}

TEST_F(TweetActionsTest, SignedPostCarriesTheTextTheServiceChecks)
{
    FakeOAuth oauth(m_service);
    oauth.addAccount({"token-1", "secret-1", "poster"});
    std::string received;
    oauth.onSigned("POST", "/1.1/statuses/update.json", [&received](const FakeRequest &r) {
        received = r.formValue("status");
        return FakeReply::json(R"({"id_str":"5"})");
    });
    SigningState signing;
    signing.consumer = {QString::fromLatin1(FakeOAuth::consumerKey),
                        QString::fromLatin1(FakeOAuth::consumerSecret)};
    signing.token = QStringLiteral("token-1");
    signing.tokenSecret = QStringLiteral("secret-1");
    m_ctx.request = [signing](const QString &method, const QString &url, const QString &params) {
        return GetTwitterCURL(signing, method, url, params);
    };

    const QString text = QStringLiteral("50% off! ~tilde* (a+b) \u00e9 \u2603 \U0001F600");
    EXPECT_TRUE(Posting::DoTweet(m_ctx, text));
    EXPECT_EQ(oauth.acceptedCount(), 1);
    EXPECT_EQ(QString::fromStdString(received), text);
}

struct ReplyCase
{
    const char *name;
    int status;
    std::string body;
    const char *line;
};

class DoTweetReplyTest : public TweetActionsTest, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(DoTweetReplyTest, ReplyCodeGivesItsLine)
{
    const ReplyCase &c = GetParam();
    m_fake.failPosts(FakeReply::json(c.body, c.status));
    EXPECT_FALSE(Posting::DoTweet(m_ctx, QStringLiteral("hi")));
    EXPECT_EQ(logLines(), QStringList{QString::fromUtf8(c.line)});
    EXPECT_EQ(m_updates, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DoTweetReplyTest,
    ::testing::Values(ReplyCase{"OverCapacity", 503, R"({"errors":[{"message":"Over capacity","code":130}]})",
                                "Post Tweet: hi FAILED - Twitter Over Capacity"},
                      ReplyCase{"NotFoundWithMessage", 404,
                                R"({"errors":[{"message":"Sorry, that page does not exist.","code":34}]})",
                                "Post Tweet: hi FAILED - Sorry, that page does not exist."},
                      ReplyCase{"ServerErrorEscapedMessage", 500,
                                R"({"errors":[{"message":"Internal \u0065rror","code":131}]})",
                                "Post Tweet: hi FAILED - Internal error"},
                      ReplyCase{"ForbiddenWithoutMessage", 403, "", "Post Tweet: hi FAILED - none"}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

TEST_F(TweetActionsTest, NoReplyAndEmptyTextFail)
{
    EXPECT_FALSE(Posting::DoTweet(m_ctx, QString()));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(logLines().isEmpty());

    int status = -1;
    m_ctx.setOAuthStatus = [&status](int rc) { status = rc; };
    EndpointSet closed = Endpoints::get();
    closed.api = QStringLiteral("http://127.0.0.1:1");
    Endpoints::set(closed);
    EXPECT_FALSE(Posting::DoTweet(m_ctx, QStringLiteral("  padded  ")));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Post Tweet:   padded   FAILED - none")});
    EXPECT_NE(status, 0);
}

} // namespace
