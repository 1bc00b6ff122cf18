// The running program's account actions end to end against the fake service:
// a real account worker with the real actions logs in and loads its lists,
// runs its jobs through signed requests, and the real queue worker carries
// out a queued follow for it.
#include "workerharness.h"

#include "platform/endpoints.h"
#include "service/oauthconsumer.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "support/fakeoauth.h"
#include "support/fakeservice_lists.h"
#include "support/fakeservice_posting.h"
#include "text/catalogue.h"
#include "worker/accountactionsimpl.h"
#include "worker/fubthread.h"

#include <algorithm>

namespace {

// The window as the worker sees it: records messages, reply bodies and page refills.
class RecordingWindow final : public WindowServices
{
public:
    void startAuthorization(const std::shared_ptr<userthread> &worker) override
    {
        calls.add(worker->login(), QStringLiteral("startAuthorization"));
    }
    void showMessage(const QString &text) override
    {
        calls.add(QString(), QStringLiteral("message ") + text);
    }
    std::pair<int, int> loginDelayBounds() override { return {0, 0}; }
    void rawReply(const QByteArray &body) override
    {
        if (!body.isEmpty())
            ++replies;
    }
    void loadautoretweet(const QString &login) override
    {
        calls.add(login, QStringLiteral("loadautoretweet"));
    }
    void loadautorss(const QString &login) override { calls.add(login, QStringLiteral("loadautorss")); }

    CallLog calls;
    std::atomic_int replies{0};
};

const QString kLogin = QStringLiteral("Poster");

class AccountActionsImplTest : public WorkerHarness
{
protected:
    void SetUp() override
    {
        WorkerHarness::SetUp();
        useFakeService(m_service);
        m_oauth.addAccount({"token-1", "secret-1", "Poster"});
        ASSERT_EQ(m_queue.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
        m_logStart = ActivityLog::instance().count();
    }
    void TearDown() override
    {
        m_fub.reset(); // stops and waits
        if (m_worker) {
            m_worker->close();
            m_accounts.take(kLogin);
        }
        m_queue.close();
        leaveFakeService();
        WorkerHarness::TearDown();
    }

    // The account's database with a token, before its worker starts.
    void prepare(const AccountSettings::Pairs &extra = {})
    {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, kLogin).ok());
        AccountSettings store;
        store.writeDefaultsIfFew(db);
        AccountSettings::Pairs pairs{{"gOAuth_Access_Token", "token-1"},
                                     {"gOAuth_Access_Token_Secret", "secret-1"},
                                     {"gScreen_Name", "Poster"},
                                     {"isenabled", "true"},
                                     {"_updatelists", "false"}};
        pairs.append(extra);
        ASSERT_TRUE(store.saveSettings(db, pairs));
        for (const QString &sql : m_setupSql)
            ASSERT_TRUE(db.exec(sql).ok()) << sql.toStdString();
    }

    // The account's worker with the real actions, in the program's registry.
    void start()
    {
        m_worker = m_accounts.createuser(kLogin, environment(m_recorder, AccountActionsImpl::factory()));
        ASSERT_TRUE(m_worker);
    }

    void startQueueWorker()
    {
        m_fub = std::make_unique<fubthread>(fubthread::registryLookup(
            m_accounts, [this](const QByteArray &body) { m_recorder.rawReply(body); }));
        m_fub->setIdleMs(20);
        ASSERT_TRUE(m_fub->start());
    }

    // "source|message" of the activity-log lines written since SetUp, oldest first.
    QStringList logLines() const
    {
        QStringList lines = ActivityLog::instance().newest(ActivityLog::instance().count() - m_logStart);
        std::reverse(lines.begin(), lines.end());
        for (QString &line : lines) {
            // source - date time - message
            const qsizetype first = line.indexOf(QStringLiteral(" - "));
            const qsizetype second = line.indexOf(QStringLiteral(" - "), first + 3);
            line = line.left(first) + QLatin1Char('|') + line.mid(second + 3);
        }
        return lines;
    }

    // Every request to the service's API must carry a signature the fake's
    // independent checker accepts for the account's token.
    void expectApiRequestsSigned()
    {
        OAuthVerifier verifier;
        int api = 0;
        for (const FakeRequest &r : m_service.requests()) {
            if (r.path.rfind("/1.1/", 0) != 0)
                continue;
            ++api;
            OAuthCheck check =
                verifier.check(r, m_service.baseUrlStd(), FakeOAuth::consumerSecret, "secret-1");
            EXPECT_TRUE(check.ok) << r.path << ": " << check.reason;
            EXPECT_EQ(check.fields["oauth_token"], "token-1") << r.path;
        }
        EXPECT_GT(api, 0);
        EXPECT_TRUE(m_oauth.failures().empty());
    }

    static QStringList column(const QString &sql)
    {
        Database db;
        EXPECT_TRUE(AccountDb::openConnection(db, kLogin));
        return AccountFixture::column(db, sql);
    }

    bool lastLineEndsWith(const char *text) const
    {
        const QStringList lines = logLines();
        return !lines.isEmpty() && lines.last().endsWith(QLatin1String(text));
    }

    FakeService m_service;
    FakeOAuth m_oauth{m_service};
    FakeLists m_lists{m_service};
    FakePosting m_posting{m_service};
    UserThreads m_accounts;
    RecordingWindow m_recorder;
    GlobalDb m_queue;
    QStringList m_setupSql;
    std::shared_ptr<userthread> m_worker;
    std::unique_ptr<fubthread> m_fub;
    int m_logStart = 0;
};

TEST_F(AccountActionsImplTest, WorkerLogsInLoadsItsListsAndTheQueueWorkerFollowsForIt)
{
    m_lists.setFollowers({301, 302});
    m_lists.setFriends({201});
    m_lists.addUser(101, "Bob");
    m_lists.addUser(102, "Carol");
    prepare();
    start();

    ASSERT_TRUE(waitFor([&] { return m_worker->isloggedin && m_worker->listsloaded; }, 10000))
        << logLines().join(u'\n').toStdString();
    EXPECT_EQ(m_worker->followers, 2);
    EXPECT_EQ(m_worker->following, 1);
    EXPECT_EQ(m_worker->updates, 30); // statuses_count of verify_credentials
    EXPECT_EQ(column(QStringLiteral("select id from followers where status = 1 order by id")),
              (QStringList{"301", "302"}));

    startQueueWorker();
    ASSERT_TRUE(m_queue.enqueue({"poster", "Follow", "bob", 101}));
    ASSERT_TRUE(waitFor([&] { return m_queue.queueCount() == 0 && lastLineEndsWith("Bob"); }))
        << logLines().join(u'\n').toStdString();
    EXPECT_EQ(column(QStringLiteral("select id from following order by id")), (QStringList{"101", "201"}));
    EXPECT_EQ(column(QStringLiteral("select id || ':' || status from ids order by id")),
              (QStringList{"101:1", "201:3"}));
    ASSERT_TRUE(waitFor([&] { return status(kLogin) == QStringLiteral("Idle"); }));
    EXPECT_EQ(m_table.row(0)->icon, OverviewRow::Icon::enableuser1);

    // A queued row whose id cannot select it is carried out once and dropped.
    ASSERT_TRUE(m_queue.connection().exec(QStringLiteral(
        "insert into fub (login, action, screenname, id) values ('poster', 'Follow', 'carol', NULL)")));
    ASSERT_TRUE(waitFor([&] { return m_queue.queueCount() == 0 && lastLineEndsWith("Carol"); }));
    const std::vector<std::string> actions = m_lists.actions();
    EXPECT_EQ(actions, (std::vector<std::string>{"follow:bob", "follow:carol"}));

    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(kLogin + u'|' + Text::get(u"Module1.Logged_in_successfully")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Poster|Follow user: Bob"))) << lines.join(u'\n').toStdString();
    EXPECT_GT(m_recorder.replies, 0);
    expectApiRequestsSigned();

    // Turning the account off from another thread.
    m_worker->actions().DisableAcct();
    EXPECT_EQ(status(kLogin), Text::get(u"Module1.Turned_Off"));
    EXPECT_FALSE(m_worker->isloggedin);
    EXPECT_EQ(m_worker->getsetting(QStringLiteral("isenabled")), QStringLiteral("false"));
}

// The jobs run through the worker's signed requests; the posting hooks reach
// the window (reply bodies, the Re-Tweets page refill) and the result code.
TEST_F(AccountActionsImplTest, JobsPostThroughSignedRequestsAndReachTheWindowHooks)
{
    m_posting.setLatestStatus("alice", "555", "a status worth sharing");
    m_setupSql = {QStringLiteral("insert into updatestosend (message) values ('hello from the queue')"),
                  QStringLiteral("insert into autoretweet (user, keyword) values ('alice', '')")};
    prepare({{"autotweet", "true"}, {"autoretweet", "true"}});
    start();

    ASSERT_TRUE(waitFor([&] { return !m_posting.retweetedIds().empty() && !m_posting.statuses().empty(); }))
        << logLines().join(u'\n').toStdString();
    EXPECT_EQ(m_posting.statuses(), std::vector<std::string>{"hello from the queue"});
    EXPECT_EQ(m_posting.retweetedIds(), std::vector<std::string>{"555"});
    ASSERT_TRUE(waitFor([&] { return m_recorder.calls.count(kLogin + ":loadautoretweet") >= 1; }));
    EXPECT_EQ(m_recorder.calls.count(kLogin + ":loadautorss"), 0);
    EXPECT_EQ(m_worker->gOAuthStatus.load(), 0); // CURLE_OK
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Poster|Post Tweet: hello from the queue")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Poster|Post ReTweet: a status worth sharing")))
        << lines.join(u'\n').toStdString();
    m_worker->close();
    expectApiRequestsSigned();
}

// An account added before the consumer keys were entered: its start could not
// ask for a request token. Keys entered, PIN accepted, the first open pass
// loads each list once; the list refresh and the jobs wait for their drawn
// countdowns (they used to stay at 0, so the lists were fetched a second time
// in the same pass, half a second later).
TEST_F(AccountActionsImplTest, FirstAuthorizationAfterAStartWithoutKeysLoadsTheListsOnce)
{
    OAuthConsumer::set({});
    m_lists.setFollowers({301, 302});
    m_lists.setFriends({201});
    {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, kLogin).ok());
        AccountSettings store;
        store.writeDefaultsIfFew(db);
        ASSERT_TRUE(store.saveSettings(db, {{"isenabled", "true"}, {"_updatelists", "true"}}));
    }
    m_clock.setHeld(true);
    start();
    ASSERT_TRUE(waitFor([&] { return m_worker->state() == WorkerThread::State::Sleeping; }));
    EXPECT_EQ(m_service.requestCount(), 0u);

    // The keys are entered: the account asks for its authorization.
    OAuthConsumer::set(
        {QString::fromLatin1(FakeOAuth::consumerKey), QString::fromLatin1(FakeOAuth::consumerSecret)});
    m_worker->manuallogin = true;
    m_worker->wake();
    ASSERT_TRUE(waitFor([&] { return m_recorder.calls.count(kLogin + ":startAuthorization") == 1; }));
    ASSERT_TRUE(waitFor([&] { return m_worker->state() == WorkerThread::State::Sleeping; }));

    // The PIN is accepted and the window asks the worker to log in.
    m_worker->gOAuth_Verifier.set(QString::fromStdString(m_oauth.pin()));
    ASSERT_TRUE(AccountAuth(*m_worker).AccessToken());
    m_shared.oauthinprogress = false;
    m_worker->manuallogin = true;
    m_worker->wake();
    ASSERT_TRUE(waitFor([&] {
        return m_worker->isloggedin && m_worker->listsloaded &&
               m_worker->state() == WorkerThread::State::Sleeping;
    })) << logLines().join(u'\n').toStdString();
    const auto requestsTo = [this](const std::string &path) {
        const std::vector<FakeRequest> all = m_service.requests();
        return std::count_if(all.begin(), all.end(), [&](const FakeRequest &r) { return r.path == path; });
    };
    EXPECT_EQ(requestsTo("/1.1/followers/ids.json"), 1);
    EXPECT_EQ(requestsTo("/1.1/friends/ids.json"), 1);
    EXPECT_EQ(m_worker->followers, 2);
}

// A refused login goes through the real authorization side: the service's
// message is logged and shown, and the account is turned off.
TEST_F(AccountActionsImplTest, RefusedLoginTurnsTheAccountOffWithTheServicesMessage)
{
    m_oauth.setVerifyReply(FakeReply::json(fakeErrorBody(89, "Invalid or expired token."), 401));
    prepare();
    start();
    ASSERT_TRUE(waitFor([&] {
        return m_recorder.calls.count(":message Poster - Invalid or expired token.") == 1;
    })) << m_recorder.calls.all().join(u'\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return status(kLogin) == Text::get(u"Module1.Turned_Off"); }));
    EXPECT_FALSE(m_worker->isloggedin);
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(m_worker->getsetting(QStringLiteral("isenabled")), QStringLiteral("false"));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Poster|Invalid or expired token.")))
        << logLines().join(u'\n').toStdString();
}

} // namespace
