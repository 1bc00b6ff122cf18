/*
 * Runs a worker whose tweet job is the real Posting::doTweets, sending unsigned requests to a fake
 * posting service. It checks that the queue is posted in order and stops at the daily limit. It
 * also checks that contextFor withholds the account worker's own connection and thread-bound
 * callbacks when the context is for another thread. SetUp points every endpoint at the fake and
 * TearDown resets them, so other tests reach the usual endpoints again.
 */
#include "workerharness.h"

#include "jobs/tweetactions.h"
#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "store/activitylog.h"
#include "support/fakeservice_posting.h"
#include "text/catalogue.h"
#include "worker/postingworker.h"

namespace {

// Builds the request with URL, body and method only, without OAuth signing, for the fake to
// accept.
std::unique_ptr<MyCURL> unsignedPost(const QString &method, const QString &url, const QString &params)
{
    auto t = std::make_unique<MyCURL>();
    t->setOptionURL(url);
    t->setOptionPostFields(params.toUtf8());
    t->setOptionCustomRequest(method);
    return t;
}

// A worker whose tweet job is the real one, signed by nothing, against the fake.
class TweetingActions final : public NoAccountActions
{
public:
    // Login always succeeds and marks the worker on and logged in, so its loop goes on to the
    // tweet job.
    explicit TweetingActions(userthread &worker) : m_w(worker) {}
    bool DoLogin(const QString &, const QString &) override
    {
        m_w.isenabled = true;
        m_w.isloggedin = true;
        return true;
    }
    void enableAcct() override { DoLogin({}, {}); }
    void loadlists() override { m_w.listsloaded = true; }
    bool doTweets() override { return Posting::doTweets(Posting::contextFor(m_w, &unsignedPost)); }

private:
    userthread &m_w;
};

class PostingWorkerTest : public WorkerHarness
{
protected:
    void SetUp() override
    {
        WorkerHarness::SetUp();
        Endpoints::pointAllAt(m_service.baseUrl());
    }
    void TearDown() override
    {
        WorkerHarness::TearDown();
        Endpoints::reset();
    }

    FakeService m_service;
    // Declared after m_service because it is initialised from it, and members are initialised in
    // declaration order.
    FakePosting m_fake{m_service};
};

TEST_F(PostingWorkerTest, WorkerLoopPostsQueuedTweetsUpToTheDailyLimit)
{
    // The daily tweet limit of 3 is below the five queued tweets, and the minimum and maximum
    // delays are equal.
    prepare(QStringLiteral("tweeter"), {{"gOAuth_Access_Token", "tok"},
                                        {"gOAuth_Access_Token_Secret", "sec"},
                                        {"autotweet", "true"},
                                        {"_tweetlimit", "3"},
                                        {"_tweetdelaymin", "1"},
                                        {"_tweetdelaymax", "1"}});
    {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, QStringLiteral("tweeter")).ok());
        for (const char *text : {"one", "two", "three", "four", "five"})
            ASSERT_TRUE(db.exec(QStringLiteral("insert into updatestosend (message) values (?)"), {text}));
    }
    WorkerEnvironment env = environment();
    // makeActions replaces the worker's actions with TweetingActions.
    env.makeActions = [](userthread &w) { return std::make_unique<TweetingActions>(w); };
    m_table.addRow(QStringLiteral("tweeter"));
    auto worker = std::make_shared<userthread>(QStringLiteral("tweeter"), env);
    m_workers.push_back(worker);

    // The log is the whole process's: only the lines written since this
    // worker started count (an earlier run of this test left its own).
    ActivityLog &log = ActivityLog::instance();
    const int before = log.count();
    worker->start();
    const QString skipped = Text::get(u"Module1.Tweet_skipped_because_da");
    // Waits for this worker's "skipped" line, written when the fourth tweet meets the limit.
    ASSERT_TRUE(waitFor([&] {
        for (const QString &line : log.newest(log.count() - before))
            if (line.startsWith(QStringLiteral("tweeter - ")) && line.endsWith(skipped))
                return true;
        return false;
    }));
    worker->close();
    // The first three tweets were posted in queue order, and each counted once in updates.
    EXPECT_EQ(m_fake.statuses(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(worker->updates.load(), 3);
}

// The queue worker runs an account's jobs on its own thread: its context must
// not reach the account worker's connection, pause, `updates` count, status
// cell or random source, which belong to the worker's thread.
TEST_F(PostingWorkerTest, ContextForAnotherThreadLeavesOutTheWorkersOwnThings)
{
    prepare(QStringLiteral("queued"), {});
    auto worker = std::make_shared<userthread>(QStringLiteral("queued"), environment());
    m_workers.push_back(worker);

    const PostingContext own = Posting::contextFor(*worker, &unsignedPost);
    const PostingContext other = Posting::contextFor(*worker, &unsignedPost, Posting::ContextThread::Other);
    for (const PostingContext *ctx : {&own, &other}) {
        EXPECT_EQ(ctx->login, QStringLiteral("queued"));
        EXPECT_EQ(ctx->settings, &worker->settings);
        // Both contexts share the login, the worker's settings and the thread-independent
        // callbacks.
        EXPECT_TRUE(ctx->request && ctx->setOAuthStatus && ctx->updateoverview && ctx->now);
    }
    EXPECT_EQ(own.userDB, &worker->userDB());
    EXPECT_TRUE(own.sleepMs && own.postAccepted && own.updatestatus && own.random);
    // The context for another thread has no connection, pause, post-accepted, status or random
    // callbacks.
    EXPECT_EQ(other.userDB, nullptr);
    EXPECT_FALSE(other.sleepMs || other.postAccepted || other.updatestatus || other.random);

    // setOAuthStatus from that context still writes to the worker's gOAuthStatus.
    other.setOAuthStatus(7);
    EXPECT_EQ(worker->gOAuthStatus.load(), 7);
}

} // namespace
