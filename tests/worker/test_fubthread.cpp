/*
 * Tests the worker that serves queued follow, unfollow and block rows from the global queue
 * database. Each test queues rows with enqueue, then start builds a fubthread whose lookup turns a
 * login into an Account. That Account holds a request function plus overview and message-box
 * callbacks, which append to lists under m_mutex because the worker calls them from its own
 * thread. The fake service records each request, so tests check the paths sent, the rows left
 * queued, and the account's tables and log lines. Rate-limit tests give the worker a FakeClock and
 * have follows answered by that clock's time.
 */
#include "support/followfixture.h"

#include "service/oauthconsumer.h"
#include "store/globaldb.h"
#include "support/fakeoauth.h"
#include "support/workerstate.h"
#include "worker/fubthread.h"
#include "worker/userthread.h"
#include "workerfakes.h"

#include <mutex>

namespace {

class FubThreadTest : public FollowFixture
{
protected:
    // Opens the queue at the default global path with the fixture's key. It also adds four users
    // the fake lists know by id, whose replies give the capitalised names checked below.
    void SetUp() override
    {
        FollowFixture::SetUp();
        ASSERT_EQ(m_queue.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
        m_lists.addUser(101, "Bob");
        m_lists.addUser(102, "Carol");
        m_lists.addUser(103, "Dave");
        m_lists.addUser(104, "Erin");
    }
    void TearDown() override
    {
        // The worker is ended before the queue it serves is closed and before the fixture is torn
        // down.
        m_worker.reset();
        m_queue.close();
        FollowFixture::TearDown();
    }

    void enqueue(const QString &login, const QString &action, const QString &name, qint64 id)
    {
        // Fields go in the order login, action word, screen name, user id.
        ASSERT_TRUE(m_queue.enqueue({login, action, name, id}).ok());
    }

    // Ends the worker when it goes. Declared after a test's own clock and
    // service, it ends the worker before they go (the worker reads them).
    struct WorkerEnd
    {
        // A reference, so the guard resets whatever worker start() later puts in the fixture's
        // member.
        std::unique_ptr<fubthread> &worker;
        ~WorkerEnd() { worker.reset(); }
    };

    // Starts the worker over the queued rows; "poster" is the one account,
    // unless `others` names more (each with an account database); `clock` is
    // the worker's clock when given.
    void start(const QStringList &others = {}, FakeClock *clock = nullptr)
    {
        // Opening each extra login's database makes its file, so that account's actions have a
        // database to work on.
        for (const QString &login : others) {
            Database db;
            ASSERT_TRUE(AccountDb::open(db, login).ok());
        }
        QStringList accounts = others;
        accounts.append(QStringLiteral("poster"));
        m_worker = std::make_unique<fubthread>(
            [this, accounts](const QString &login) -> std::optional<fubthread::Account> {
                if (!accounts.contains(login, Qt::CaseInsensitive))
                    return std::nullopt;
                fubthread::Account account;
                account.context.login = login.toLower();
                account.context.request = &unsignedRequest;
                // The worker sets the overview once per finished row, dropped rows included, so
                // drained() counts rows by this list.
                account.context.updateoverview = [this](const QString &text) {
                    std::lock_guard lock(m_mutex);
                    m_overview.append(text);
                };
                account.messageBox = [this](const QString &text) {
                    std::lock_guard lock(m_mutex);
                    m_boxes.append(text);
                };
                return account;
            });
        // A short idle means rows queued after the worker started are picked up within about 20
        // ms.
        m_worker->setIdleMs(20);
        // With no clock given, the worker keeps its own; the rate-limit tests pass a FakeClock so
        // their waits run by fake time.
        if (clock)
            m_worker->setClock(*clock);
        ASSERT_TRUE(m_worker->start());
    }

    // Waits until the queue is empty and `rows` rows have been finished.
    bool drained(int rows)
    {
        // Both must hold: the overview count shows that `rows` rows have finished, and the empty
        // queue shows none remain.
        return eventually([&] {
            std::lock_guard lock(m_mutex);
            return m_overview.size() >= rows && m_queue.queueCount() == 0;
        });
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        // Path and form body are joined with "?", so a follow of bob reads
        // "/1.1/friendships/create.json?screen_name=bob".
        for (const FakeRequest &r : m_service.requests())
            out.push_back(r.path + "?" + r.body);
        return out;
    }

    GlobalDb m_queue;
    std::unique_ptr<fubthread> m_worker;
    std::mutex m_mutex;
    QStringList m_overview;
    QStringList m_boxes;
};

TEST_F(FubThreadTest, QueuedActionsRunInOrderAndLeaveTheirRows)
{
    // Dave and Erin start as followed and Erin as a follower, so the unfollow and the block each
    // have rows to change.
    exec(QStringLiteral("insert into following (id) values (103), (104)"));
    exec(QStringLiteral("insert into followers (id, status) values (104, 1)"));
    enqueue("poster", "Follow", "bob", 101);
    enqueue("poster", "FollowBack", "carol", 102);
    enqueue("poster", "UnFollow", "dave", 103);
    enqueue("poster", "Block", "erin", 104);
    enqueue("poster", "Wave", "frank", 105); // unknown word: dropped without a call
    start();

    // Five rows but four requests: the unknown word still finishes its row with an overview
    // update.
    ASSERT_TRUE(drained(5));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/1.1/friendships/create.json?screen_name=bob",
                                                 "/1.1/friendships/create.json?screen_name=carol",
                                                 "/1.1/friendships/destroy.json?screen_name=dave",
                                                 "/1.1/blocks/create.json?screen_name=erin"}));
    // Follow stores status 1 and FollowBack status 2, each with the screen name from the reply
    // ("Bob"), not the queued "bob".
    EXPECT_EQ(column(m_db, QStringLiteral("select id || ':' || txtid || ':' || status from ids order by id")),
              (QStringList{"101:Bob:1", "102:Carol:2"}));
    // The unfollow of 103 and the block of 104 both take their ids out of following.
    EXPECT_EQ(column(m_db, QStringLiteral("select id from following order by id")),
              (QStringList{"101", "102"}));
    EXPECT_EQ(column(m_db, QStringLiteral("select id from unfollowhist")), QStringList{"103"});
    // Blocking a follower sets its status to 0 rather than deleting the row.
    EXPECT_EQ(row(QStringLiteral("select status from followers where id = 104")), "0");
    EXPECT_EQ(logLines(), (QStringList{"Follow user: Bob", "Follow Back user: Carol", "UnFollowed user: Dave",
                                       "Block user: Erin"}));
    std::lock_guard lock(m_mutex);
    EXPECT_EQ(m_overview, QStringList(5, "Idle"));
}

TEST_F(FubThreadTest, FollowLimitDropsTheAccountsQueuedFollowsOnly)
{
    // Only bob's follow gets the 403 follow-limit reply; every other call is answered normally.
    m_lists.setActionReply("/1.1/friendships/create.json", "bob",
                           FakeReply::json(FakeLists::followLimitBody(), 403));
    m_lists.addUser(105, "Frank");
    m_lists.addUser(106, "Gina");
    enqueue("poster", "Follow", "bob", 101);
    enqueue("other", "Follow", "carol", 102);
    enqueue("poster", "UnFollow", "dave", 103);
    enqueue("poster", "Follow", "erin", 104);
    enqueue("other", "FollowBack", "frank", 105);
    enqueue("poster", "Block", "gina", 106);
    enqueue("poster", "FollowBack", "hank", 107);
    start({QStringLiteral("other")});

    // The limit drops poster's two later follows; the other account's stay.
    ASSERT_TRUE(drained(5));
    // Five requests: bob's is refused, then carol, dave, frank and gina go. Erin's Follow and
    // hank's FollowBack are dropped without a call, so a FollowBack counts as a follow; poster's
    // unfollow and block still go.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/1.1/friendships/create.json?screen_name=bob",
                                                 "/1.1/friendships/create.json?screen_name=carol",
                                                 "/1.1/friendships/destroy.json?screen_name=dave",
                                                 "/1.1/friendships/create.json?screen_name=frank",
                                                 "/1.1/blocks/create.json?screen_name=gina"}));
    std::lock_guard lock(m_mutex);
    // One message box, for the row that met the limit; the follows it drops raise none.
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("Follow user: bob FAILED - You are unable to follow more people"));
}

TEST_F(FubThreadTest, RowOfARemovedAccountIsDroppedWithALineAndTheQueueGoesOn)
{
    // "gone" is not in the lookup's list, so its row finds no account.
    enqueue("gone", "Follow", "bob", 101);
    enqueue("poster", "Follow", "carol", 102);
    start();

    ASSERT_TRUE(drained(1));
    EXPECT_EQ(paths(), std::vector<std::string>{"/1.1/friendships/create.json?screen_name=carol"});
    const QStringList lines = sourcedLines();
    // Lines follow queue order: the dropped row's FAILED line comes before carol's follow.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("gone|Follow user: bob FAILED - ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "poster|Follow user: Carol");
}

// A fault inside an action (here: the account's database cannot be opened)
// becomes the row's FAILED line; the worker neither ends nor retries it.
TEST_F(FubThreadTest, AnActionThatFailsIsLoggedDroppedAndTheWorkerGoesOn)
{
    // With poster's database closed and its file removed, the action fails while opening it,
    // before any request is made.
    m_db.close();
    ASSERT_TRUE(QFile::remove(AccountDb::filePath(QStringLiteral("poster"))));
    enqueue("poster", "Follow", "bob", 101);
    start();

    ASSERT_TRUE(drained(1));
    EXPECT_EQ(m_service.requestCount(), 0u);
    const QStringList lines = sourcedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("poster|Follow user: bob FAILED - ")) << lines[0].toStdString();
    // The failure ends only that row; the worker keeps running.
    EXPECT_EQ(m_worker->state() == WorkerThread::State::Ended, false);

    // The account comes back: the next row is served.
    ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("poster")).ok());
    enqueue("poster", "Follow", "carol", 102);
    // Two, because the overview list still holds the first row's entry.
    ASSERT_TRUE(drained(2));
    EXPECT_EQ(row(QStringLiteral("select txtid from ids")), "Carol");
}

TEST_F(FubThreadTest, StopEndsTheIdleWorkerPromptly)
{
    start();
    ASSERT_TRUE(eventually([&] { return m_worker->state() == WorkerThread::State::Sleeping; }));
    // The idle is raised to a minute once the worker sleeps. An end within 5 s then shows that
    // requestStop cuts the idle wait short rather than waiting it out.
    m_worker->setIdleMs(60000);
    m_worker->requestStop();
    EXPECT_TRUE(m_worker->wait(5000));
    EXPECT_EQ(m_worker->state(), WorkerThread::State::Ended);
}

// Follows that the service answers by the worker's clock: refused (429, or
// accepted with no request left) until `refusedUntil`, with the rate-limit
// headers `headers` gives for that time. The times of the requests are kept.
class RateLimitedFollows
{
public:
    using Headers = std::function<FakeFields(qint64 now)>;

    // The clock is captured by reference, so it must outlive any request; the tests' WorkerEnd
    // guards ensure that. The request times are held through a shared pointer, so the handler the
    // service keeps shares them with this object.
    RateLimitedFollows(FakeService &service, FakeClock &clock, qint64 refusedUntil, int refusedStatus,
                       Headers headers)
        : m_times(std::make_shared<Times>())
    {
        service.on("POST", "/1.1/friendships/create.json",
                   [&clock, refusedUntil, refusedStatus, headers, times = m_times](const FakeRequest &r) {
                       // The time comes from the worker's clock, not the wall clock, so a refusal
                       // lasts until fake time reaches `refusedUntil`.
                       const qint64 now = clock.now().toSecsSinceEpoch();
                       times->add(now);
                       const std::string name = r.formValue("screen_name");
                       // The reply echoes the name, and the id is the name without its first
                       // character: "u1001" gives id_str "1001".
                       FakeReply ok = FakeReply::json(R"({"id_str":")" + name.substr(1) +
                                                      R"(","screen_name":")" + name + R"("})");
                       // From `refusedUntil` on, replies are plain successes with no rate-limit
                       // headers.
                       if (now >= refusedUntil)
                           return ok;
                       // A 429 status gives the rate-limit error body; any other status gives the
                       // success reply, but with the headers, so the follow is accepted while none
                       // are left.
                       FakeReply refused =
                           refusedStatus == 429
                               ? FakeReply::json(FakeLists::errorBody(88, "Rate limit exceeded"), 429)
                               : ok;
                       refused.headers = headers(now);
                       return refused;
                   });
    }

    std::vector<qint64> times() const { return m_times->all(); }

private:
    // Guarded by a mutex because the handler adds times from the requesting thread while the test
    // reads them.
    struct Times
    {
        std::mutex mutex;
        std::vector<qint64> seen;
        void add(qint64 t)
        {
            std::lock_guard lock(mutex);
            seen.push_back(t);
        }
        std::vector<qint64> all()
        {
            std::lock_guard lock(mutex);
            return seen;
        }
    };
    std::shared_ptr<Times> m_times;
};

// The one fixed start time for every FakeClock in these tests, so resets can be computed from it.
const QDateTime kStart(QDate(2024, 5, 6), QTime(12, 0, 0));

// 40 queued follows meet a 429 whose reset is 15 minutes away: one request
// is sent, the rows stay queued while another account's rows go on, and all
// 40 are sent once the reset has passed by the worker's clock.
TEST_F(FubThreadTest, ARefusedFollowHoldsTheAccountsRowsUntilTheReset)
{
    // Frozen, the clock stays at the start, so the worker's wait cannot reach the reset until the
    // test unfreezes it.
    FakeClock clock(kStart);
    clock.setFrozen(true);
    // The reset named by every refused reply lies 900 s after the start.
    const qint64 reset = kStart.toSecsSinceEpoch() + 15 * 60;
    RateLimitedFollows service(m_service, clock, reset, 429, [reset](qint64) {
        return FakeFields{{"x-rate-limit-remaining", "0"}, {"x-rate-limit-reset", std::to_string(reset)}};
    });
    for (int i = 1; i <= 40; ++i)
        enqueue("poster", "Follow", QStringLiteral("u%1").arg(1000 + i), 1000 + i);
    enqueue("other", "Block", "bob", 101);
    enqueue("other", "Block", "carol", 102);
    const WorkerEnd end{m_worker};
    start({QStringLiteral("other")}, &clock);

    // Forty rows left means the other account's two blocks went on while poster's follows stayed
    // queued.
    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 40; }));
    // Gives the worker time to send more; a single request after it shows that the account's rows
    // are held.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(service.times().size(), 1u);
    EXPECT_EQ(m_queue.queueCount(), 40);
    EXPECT_EQ(requestsTo("/1.1/blocks/create.json").size(), 2u);

    clock.setFrozen(false); // the worker's waits now move its clock on
    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 0; }, 30));
    const std::vector<qint64> times = service.times();
    // 41 requests: the first follow is refused, then all 40 rows, that first row included, are
    // sent after the reset.
    ASSERT_EQ(times.size(), 41u);
    // The first request after the refusal is not made before the reset time.
    EXPECT_GE(times[1], reset);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from ids where status = 1")), 40);
    EXPECT_FALSE(logLines().filter("Queued actions wait for the rate limit to reset at ").isEmpty());
}

// A 429 is no failure for a queued action: its row stays queued and is sent
// after the wait, and the log says that it waits (it used to say "FAILED -
// HTTP 429" first, for an action carried out a minute later).
TEST_F(FubThreadTest, ARefusedActionIsLoggedAsWaitingAndCarriedOutAfterTheReset)
{
    FakeClock clock(kStart);
    // Each endpoint refuses its first call and accepts its second, so each row is refused once and
    // then carried out.
    const FakeReply refused = FakeReply::json(FakeLists::errorBody(88, "Rate limit exceeded"), 429);
    const auto user = [](const char *id, const char *name) {
        return FakeReply::json(std::string(R"({"id_str":")") + id + R"(","screen_name":")" + name + R"("})");
    };
    m_service.onSequence("POST", "/1.1/friendships/create.json", {refused, user("101", "Bob")});
    m_service.onSequence("POST", "/1.1/friendships/destroy.json", {refused, user("103", "Dave")});
    m_service.onSequence("POST", "/1.1/blocks/create.json", {refused, user("104", "Erin")});
    exec(QStringLiteral("insert into following (id) values (103), (104)"));
    enqueue("poster", "Follow", "bob", 101);
    enqueue("poster", "UnFollow", "dave", 103);
    enqueue("poster", "Block", "erin", 104);
    const WorkerEnd end{m_worker};
    start({}, &clock);

    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 0; }, 30));
    QStringList lines = logLines();
    // Each waiting line ends with a clock-derived time, which is replaced by "T" so the lines
    // compare exactly.
    for (QString &line : lines)
        line.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d$")), QStringLiteral("T"));
    const QString waits = QStringLiteral("Queued actions wait for the rate limit to reset at T");
    EXPECT_EQ(lines, (QStringList{waits, "Follow user: Bob", waits, "UnFollowed user: Dave", waits,
                                  "Block user: Erin"}))
        << lines.join(u'\n').toStdString();
    // Six requests: each of the three rows sent once refused, then once accepted.
    EXPECT_EQ(m_service.requestCount(), 6u);
}

// One reply to the first follow, and the bounds expected on the gap before the next follow.
struct WaitCase
{
    const char *name;
    int status;       // of the refused reply
    qint64 resetIn;   // seconds from the reply to the reset it names; -1: no headers
    qint64 leastWait; // the least seconds until the next follow
    qint64 mostWait;  // the most
    size_t requests;  // follows sent for the two rows
};

class FubThreadWaitTest : public FubThreadTest, public testing::WithParamInterface<WaitCase>
{
};

TEST_P(FubThreadWaitTest, TheNextFollowWaitsAsTheReplySays)
{
    const WaitCase &c = GetParam();
    FakeClock clock(kStart);
    // The reset is set relative to the start. Only requests at the start's first second are
    // refused, so the first follow meets the case's reply and later ones are accepted.
    const qint64 reset = kStart.toSecsSinceEpoch() + c.resetIn;
    const qint64 refusedUntil = kStart.toSecsSinceEpoch() + 1;
    RateLimitedFollows service(m_service, clock, refusedUntil, c.status, [&c, reset](qint64) {
        if (c.resetIn < 0)
            return FakeFields{};
        return FakeFields{{"x-rate-limit-remaining", "0"}, {"x-rate-limit-reset", std::to_string(reset)}};
    });
    enqueue("poster", "Follow", "u1001", 1001);
    enqueue("poster", "Follow", "u1002", 1002);
    const WorkerEnd end{m_worker};
    start({}, &clock);

    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 0; }, 30));
    const std::vector<qint64> times = service.times();
    // A refused row is sent again, giving three requests for two rows. An accepted reply with none
    // left completes its row, giving two.
    ASSERT_EQ(times.size(), c.requests);
    // The gap between the first two follows, measured in the worker's clock seconds.
    EXPECT_GE(times[1] - times[0], c.leastWait);
    EXPECT_LE(times[1] - times[0], c.mostWait);
}

// The cases trace as follows. A 429 with a reset 900 s away waits until that reset. Without
// headers, or with a reset already past, the wait is 60 s. An accepted reply with none left waits
// 120 s for its reset. Each upper bound allows 5 to 15 s of slack.
INSTANTIATE_TEST_SUITE_P(Replies, FubThreadWaitTest,
                         testing::Values(WaitCase{"RefusedWithAResetInFifteenMinutes", 429, 900, 900, 915, 3},
                                         WaitCase{"RefusedWithoutHeaders", 429, -1, 60, 65, 3},
                                         WaitCase{"RefusedWithAResetThatPassed", 429, -3600, 60, 65, 3},
                                         WaitCase{"AcceptedWithNoRequestLeft", 200, 120, 120, 135, 2}),
                         [](const testing::TestParamInfo<WaitCase> &info) {
                             // The case's name becomes the suffix of its test's name.
                             return std::string(info.param.name);
                         });

TEST_F(FubThreadTest, AStopEndsARateLimitWaitAndKeepsTheRow)
{
    FakeClock clock(kStart);
    // Frozen, and with the refusal lasting an hour of fake time, the worker stays in its
    // rate-limit wait until stopped.
    clock.setFrozen(true);
    RateLimitedFollows service(m_service, clock, kStart.toSecsSinceEpoch() + 3600, 429,
                               [](qint64) { return FakeFields{}; });
    enqueue("poster", "Follow", "u1001", 1001);
    const WorkerEnd end{m_worker};
    start({}, &clock);
    ASSERT_TRUE(eventually([&] { return service.times().size() == 1; }));
    // Sleeping after the one refused request means the worker is in the wait when the stop comes.
    ASSERT_TRUE(eventually([&] { return m_worker->state() == WorkerThread::State::Sleeping; }));
    m_worker->requestStop();
    EXPECT_TRUE(m_worker->wait(5000));
    // The stop ends the wait but keeps the refused row queued.
    EXPECT_EQ(m_queue.queueCount(), 1);
}

// The program's own lookup: the registry's worker signs the request with its
// token; once the account is gone its rows are dropped.
TEST_F(FubThreadTest, RegistryLookupSignsWithTheAccountsTokenAndDropsRowsOfRemovedAccounts)
{
    // Sets the consumer key and secret so the registry's worker can sign; they are cleared at the
    // end of the test.
    OAuthConsumer::set(
        {QString::fromLatin1(FakeOAuth::consumerKey), QString::fromLatin1(FakeOAuth::consumerSecret)});
    OwnWorkerState state;
    // The account's worker holds the token and secret that the signed request must carry.
    auto account = std::make_shared<userthread>(QStringLiteral("Poster"), state.environment());
    account->gOAuth_Access_Token.set(QStringLiteral("token-1"));
    account->gOAuth_Access_Token_Secret.set(QStringLiteral("secret-1"));
    UserThreads accounts;
    ASSERT_TRUE(accounts.add(account));
    state.overview.addRow(QStringLiteral("Poster"));
    // Uses the program's registry lookup in place of the test's, so requests are signed as in the
    // program.
    m_worker = std::make_unique<fubthread>(fubthread::registryLookup(accounts));
    m_worker->setIdleMs(20);
    enqueue("poster", "Follow", "bob", 101);
    ASSERT_TRUE(m_worker->start());

    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 0 && !logLines().isEmpty(); }));
    EXPECT_EQ(logLines(), QStringList{"Follow user: Bob"});
    OAuthVerifier verifier;
    // Checks the last request's signature with the consumer secret and the account's token secret
    // "secret-1".
    const OAuthCheck check = verifier.check(m_service.lastRequest(), m_service.baseUrlStd(),
                                            FakeOAuth::consumerSecret, "secret-1");
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_EQ(check.fields.at("oauth_token"), "token-1");

    // With the account taken out of the registry, the next row finds no account.
    accounts.take(QStringLiteral("poster"));
    enqueue("poster", "Follow", "carol", 102);
    ASSERT_TRUE(eventually([&] { return m_queue.queueCount() == 0 && logLines().size() >= 2; }));
    EXPECT_TRUE(sourcedLines().last().startsWith("poster|Follow user: carol FAILED - "))
        << sourcedLines().last().toStdString();
    // Still one request: the row of the removed account sends nothing.
    EXPECT_EQ(m_service.requestCount(), 1u);
    EXPECT_EQ(logLines().size(), 2) << logLines().join(u'\n').toStdString();
    m_worker.reset(); // its lookup reads `accounts`
    OAuthConsumer::set({});
}

} // namespace
