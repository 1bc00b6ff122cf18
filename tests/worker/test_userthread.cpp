#include "workerharness.h"

#include "platform/fileholders.h"
#include "store/activitylog.h"
#include "text/catalogue.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

const AccountSettings::Pairs kToken{{"gOAuth_Access_Token", "tok"}, {"gOAuth_Access_Token_Secret", "sec"}};

class UserThreadTest : public WorkerHarness
{
protected:
    // The sleeps of the login stagger (every other sleep is a pass of 55 s or more).
    std::vector<int> staggerSleeps() const
    {
        std::vector<int> out;
        for (int ms : m_clock.sleeps())
            if (ms < 55000)
                out.push_back(ms);
        std::sort(out.begin(), out.end());
        return out;
    }
    int lines(const QString &login, const QString &text) const
    {
        int n = 0;
        for (const QString &line : ActivityLog::instance().newest(100000))
            if (line.startsWith(login + QStringLiteral(" - ")) && line.endsWith(text))
                ++n;
        return n;
    }
};

TEST_F(UserThreadTest, NewWorkerHoldsNothingButItsLogin)
{
    userthread w(QStringLiteral("Nina"), environment());
    EXPECT_EQ(w.login(), QStringLiteral("Nina"));
    EXPECT_EQ(w.followers, 0);
    EXPECT_EQ(w.following, 0);
    EXPECT_FALSE(w.isenabled);
    EXPECT_FALSE(w.isloggedin);
    EXPECT_TRUE(w.gOAuth_Access_Token.isEmpty());
    EXPECT_EQ(w.state(), WorkerThread::State::NotStarted);
    w.close(); // never started: nothing to wait for
}

TEST_F(UserThreadTest, ThreeAccountsLogInStaggeredByTheirPlaceAndOneDraw)
{
    for (const char *l : {"acc1", "acc2", "acc3"})
        prepare(QString::fromLatin1(l), kToken);
    m_random =
        std::make_shared<FakeRandom>([](int low, int high) { return low == 3 && high == 6 ? 4 : low; });
    // No login ends before all three have begun, so each later account finds
    // the earlier ones still counted.
    std::atomic<int> logins{0};
    m_script.beforeLogin = [&logins](userthread &) {
        ++logins;
        waitFor([&logins] { return logins >= 3; });
    };
    for (const char *l : {"acc1", "acc2", "acc3"})
        start(QString::fromLatin1(l));

    ASSERT_TRUE(waitFor([this] {
        return std::all_of(m_workers.begin(), m_workers.end(), [](auto &w) { return w->isloggedin.load(); });
    }));
    ASSERT_TRUE(waitFor([this] { return m_shared.numlogging == 0; }));
    EXPECT_EQ(staggerSleeps(), (std::vector<int>{0, 4000, 8000}));
    for (const char *l : {"acc1", "acc2", "acc3"})
        EXPECT_EQ(m_script.calls.count(QString::fromLatin1(l) + QStringLiteral(":DoLogin")), 1);
    const auto draws = m_random->draws();
    EXPECT_EQ(std::count(draws.begin(), draws.end(), std::pair<int, int>{3, 6}), 3);
}

TEST_F(UserThreadTest, AccountTurnedOffDuringItsStaggerIsNotLoggedIn)
{
    prepare(QStringLiteral("late"), kToken);
    m_shared.numlogging = 1; // another account is logging in now
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("late"));
    ASSERT_TRUE(waitFor([&] {
        return w->state() == WorkerThread::State::Sleeping &&
               status(QStringLiteral("late")) == u"Waiting to login...";
    }));
    w->isenabled = false;
    w->wake();
    ASSERT_TRUE(waitFor([&] { return m_shared.numlogging == 1; }));
    m_shared.numlogging -= 1; // the other account has logged in meanwhile
    EXPECT_EQ(m_shared.numlogging, 0);
    ASSERT_TRUE(waitFor([&] { return status(QStringLiteral("late")) == u"Turned Off"; }));
    EXPECT_EQ(m_script.calls.count(QStringLiteral("late:DoLogin")), 0);
    EXPECT_EQ(m_table.row(0)->icon, OverviewRow::Icon::disableuser1);
}

TEST_F(UserThreadTest, ManualRequestIsServedRightAfterWake)
{
    prepare(QStringLiteral("manual"), kToken);
    m_clock.setRealMs(60000); // the end-of-pass sleep really lasts a minute
    auto w = start(QStringLiteral("manual"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("manual:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));
    ASSERT_TRUE(w->request(userthread::Request::LoadLists));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("manual:loadlists")) == 2; }));
    EXPECT_FALSE(w->manualloadlists);

    // A login request: proxy, enable, button, lists marked not loaded (so they load again).
    ASSERT_TRUE(w->request(userthread::Request::Login));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("manual:loadlists")) == 3; }));
    const QStringList calls = m_script.calls.all();
    EXPECT_EQ(calls.mid(calls.size() - 4),
              (QStringList{"manual:Setproxy", "manual:enableAcct", "manual:DoLogin", "manual:loadlists"}));
    EXPECT_EQ(m_window.calls.count(QStringLiteral(":Updatebutton")), 1);
}

// Each request sets its own flag (the lists and the messages drop the other
// manual requests still pending; a stop clears the messages' flag); a worker
// not started yet keeps them for its start, and one that has ended refuses
// them and keeps its flags as they were.
TEST_F(UserThreadTest, RequestsSetTheirFlagsUntilTheWorkerEnded)
{
    prepare(QStringLiteral("asked"), kToken);
    auto w = std::make_shared<userthread>(QStringLiteral("asked"), environment());
    m_workers.push_back(w);
    const auto flags = [&] {
        return std::array<bool, 3>{w->manuallogin.load(), w->manualloadlists.load(), w->manualDMs.load()};
    };
    using R = userthread::Request;
    const struct
    {
        const char *name;
        R request;
        std::array<bool, 3> before, after; // login, lists, messages
    } cases[] = {
        {"login keeps the others", R::Login, {false, true, true}, {true, true, true}},
        {"lists drop the others", R::LoadLists, {true, false, true}, {false, true, false}},
        {"messages drop the others", R::ManualDMs, {true, true, false}, {false, false, true}},
        {"a stop clears the messages only", R::StopManualDMs, {true, true, true}, {true, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->manuallogin = c.before[0];
        w->manualloadlists = c.before[1];
        w->manualDMs = c.before[2];
        EXPECT_TRUE(w->request(c.request));
        EXPECT_EQ(flags(), c.after);
    }

    w->stopAllManual();
    w->start();
    w->close();
    for (const R request : {R::Login, R::LoadLists, R::ManualDMs, R::Overview, R::Delays})
        EXPECT_FALSE(w->request(request));
    EXPECT_EQ(flags(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(UserThreadTest, ManualRequestsWaitWhileTheAccountIsOff)
{
    prepare(QStringLiteral("offacct"), {{"isenabled", "false"}, kToken[0], kToken[1]});
    auto w = start(QStringLiteral("offacct"));
    w->manualloadlists = true;
    w->manualDMs = true;
    ASSERT_TRUE(waitFor([&] { return m_clock.sleeps().size() >= 5; })); // several passes
    EXPECT_TRUE(m_script.calls.all().isEmpty());                        // no proxy, no login, nothing served
    EXPECT_EQ(status(QStringLiteral("offacct")), u"Turned Off");
    EXPECT_TRUE(w->manualloadlists);

    // Turned on: the DM batch first, then the lists, then the pass goes on.
    w->manuallogin = true;
    ASSERT_TRUE(waitFor([&] {
        return !w->manualloadlists && m_script.calls.count(QStringLiteral("offacct:loadlists")) >= 1;
    }));
    const QStringList calls = m_script.calls.all();
    EXPECT_EQ(calls.mid(0, 5), (QStringList{"offacct:Setproxy", "offacct:enableAcct", "offacct:DoLogin",
                                            "offacct:doManualDMs", "offacct:loadlists"}));
}

TEST_F(UserThreadTest, OutsideTheAutomationHoursNoJobRuns)
{
    prepare(QStringLiteral("hours"), {kToken[0],
                                      kToken[1],
                                      {"_bool_automatedtimes", "true"},
                                      {"_starttime", "8:0"},
                                      {"_endtime", "9:0"},
                                      {"autotweet", "true"},
                                      {"autothanks", "true"},
                                      {"autorss", "true"},
                                      {"autoretweet", "true"},
                                      {"_tweetdelaymin", "1"},
                                      {"_tweetdelaymax", "1"}});
    m_clock.set(QDateTime(QDate(2024, 5, 6), QTime(12, 0)));
    m_clock.setFrozen(true);
    auto w = start(QStringLiteral("hours"));
    const QString skipped = Text::get(u"Module1.Automation_skipped_wron");
    ASSERT_TRUE(waitFor([&] { return lines(QStringLiteral("hours"), skipped) >= 3; }));
    for (const char *job : {"loadlists", "doTweets", "doThanks", "doRSS", "Retweet"})
        EXPECT_EQ(m_script.calls.count(QStringLiteral("hours:") + QString::fromLatin1(job)), 0) << job;

    // Inside the hours the lists load and the due jobs run.
    m_clock.set(QDateTime(QDate(2024, 5, 6), QTime(8, 30)));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("hours:doTweets")) >= 2; }));
    EXPECT_GE(m_script.calls.count(QStringLiteral("hours:loadlists")), 1);
}

TEST_F(UserThreadTest, DailyLimitSkipsTheJobWithALine)
{
    prepare(QStringLiteral("limited"), {kToken[0],
                                        kToken[1],
                                        {"autotweet", "true"},
                                        {"_tweetlimit", "0"},
                                        {"_tweetdelaymin", "1"},
                                        {"_tweetdelaymax", "1"}});
    auto w = start(QStringLiteral("limited"));
    const QString skipped = Text::get(u"Module1.Tweet_skipped_because_da");
    ASSERT_TRUE(waitFor([&] { return lines(QStringLiteral("limited"), skipped) >= 2; }));
    EXPECT_EQ(m_script.calls.count(QStringLiteral("limited:doTweets")), 0);
}

TEST_F(UserThreadTest, AccountWithoutTokenStartsTheAuthorizationOnce)
{
    auto w = start(QStringLiteral("fresh"));
    ASSERT_TRUE(
        waitFor([&] { return m_window.calls.count(QStringLiteral("fresh:startAuthorization")) == 1; }));
    EXPECT_TRUE(m_shared.oauthinprogress);
    ASSERT_TRUE(waitFor([&] { return status(QStringLiteral("fresh")) == u"Login Failed"; }));
    EXPECT_EQ(m_table.row(0)->icon, OverviewRow::Icon::loginfail); // on, not logged in
    EXPECT_EQ(m_script.calls.count(QStringLiteral("fresh:DoLogin")), 0);
}

TEST_F(UserThreadTest, DuringAnotherAuthorizationATokenLogsInAndNoTokenWaits)
{
    prepare(QStringLiteral("hastoken"), kToken);
    prepare(QStringLiteral("notoken"), {{"_datadays", "7"}});
    m_shared.oauthinprogress = true;
    auto withToken = start(QStringLiteral("hastoken"));
    auto without = start(QStringLiteral("notoken"));

    ASSERT_TRUE(waitFor([&] { return withToken->isloggedin.load(); }));
    ASSERT_TRUE(waitFor([&] { return status(QStringLiteral("notoken")) == u"Waiting to login..."; }));
    EXPECT_EQ(m_script.calls.count(QStringLiteral("notoken:RequestToken")), 0);
    EXPECT_TRUE(without->isenabled);
    EXPECT_EQ(m_script.calls.count(QStringLiteral("hastoken:DisableAcct")) +
                  m_script.calls.count(QStringLiteral("notoken:DisableAcct")),
              0);

    m_shared.oauthinprogress = false; // the other authorization window closed
    EXPECT_TRUE(
        waitFor([&] { return m_window.calls.count(QStringLiteral("notoken:startAuthorization")) == 1; }));

    // Nothing stored "false" for either account.
    withToken->close();
    without->close();
    for (const char *l : {"hastoken", "notoken"}) {
        Database db;
        ASSERT_TRUE(AccountDb::openConnection(db, QString::fromLatin1(l)));
        EXPECT_EQ(count(db, QStringLiteral("select count(*) from settings where setname='isenabled' "
                                           "and setval='false'")),
                  0)
            << l;
    }
}

// No working proxy turns the account off: then it neither logs in nor starts
// an authorization, at its start or when it is turned on again.
TEST_F(UserThreadTest, WithoutAWorkingProxyNoLoginIsAttempted)
{
    m_script.proxyWorks = false;
    m_clock.setRealMs(60000);
    prepare(QStringLiteral("tokenless"), {{"_datadays", "7"}});
    prepare(QStringLiteral("proxied"), kToken);
    auto tokenless = start(QStringLiteral("tokenless"));
    auto proxied = start(QStringLiteral("proxied"));
    ASSERT_TRUE(waitFor([&] {
        return tokenless->state() == WorkerThread::State::Sleeping &&
               proxied->state() == WorkerThread::State::Sleeping;
    }));
    proxied->manuallogin = true;
    proxied->wake();
    ASSERT_TRUE(waitFor([&] { return m_window.calls.count(QStringLiteral(":Updatebutton")) == 1; }));

    const QStringList calls = m_script.calls.all();
    EXPECT_EQ(calls.filter(QStringLiteral("tokenless:")),
              (QStringList{"tokenless:Setproxy", "tokenless:DisableAcct"}));
    EXPECT_EQ(
        calls.filter(QStringLiteral("proxied:")),
        (QStringList{"proxied:Setproxy", "proxied:DisableAcct", "proxied:Setproxy", "proxied:DisableAcct"}));
    EXPECT_EQ(m_window.calls.count(QStringLiteral("tokenless:startAuthorization")), 0);
    EXPECT_FALSE(proxied->isenabled);
    EXPECT_FALSE(m_shared.oauthinprogress);
}

TEST_F(UserThreadTest, FailedRequestTokenSkipsLoginAndTargetsStayZero)
{
    m_script.requestToken = false;
    auto w = start(QStringLiteral("denied"));
    ASSERT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("denied:RequestToken")) == 1; }));
    ASSERT_TRUE(waitFor([&] { return m_clock.sleeps().size() >= 2; }));
    EXPECT_FALSE(m_shared.oauthinprogress);
    for (const auto &draw : m_random->draws()) // only the pass jitter was drawn, no target
        EXPECT_EQ(draw, (std::pair<int, int>{-5000, 5000}));
    EXPECT_EQ(m_window.calls.count(QStringLiteral("denied:startAuthorization")), 0);
}

TEST_F(UserThreadTest, CloseOfASleepingWorkerEndsItAndThenClosesTheDatabase)
{
    prepare(QStringLiteral("sleeper"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("sleeper"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping && w->isloggedin; }));
    QElapsedTimer t;
    t.start();
    w->close();
    EXPECT_LT(t.elapsed(), 5000); // not the minute of its sleep
    EXPECT_EQ(w->state(), WorkerThread::State::Ended);
    EXPECT_FALSE(w->userDB().isOpen());
    w->close(); // twice is harmless
}

TEST_F(UserThreadTest, ASleepingWorkerKeepsNoPagesOfItsFile)
{
    // The start read the settings and the pass the counts of the overview,
    // a dozen pages and more; none stays in memory while the worker sleeps.
    prepare(QStringLiteral("idle"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("idle"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("idle:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));
    EXPECT_LT(w->userDB().cacheBytes(), 4 * 1024);
}

TEST_F(UserThreadTest, FailedOpenMarksTheRowAndLeavesTheWorkerIdle)
{
    {
        Database raw;
        ASSERT_TRUE(raw.open(AccountDb::filePath(QStringLiteral("locked")), QByteArray("another key")));
        ASSERT_TRUE(raw.exec(QStringLiteral("create table t (x)")));
    }
    auto w = start(QStringLiteral("locked"));
    ASSERT_TRUE(
        waitFor([&] { return status(QStringLiteral("locked")) == u"Could not connect to database"; }));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    w->manuallogin = true;
    w->wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_script.calls.all().isEmpty());
    EXPECT_TRUE(m_clock.sleeps().empty()); // no passes
    EXPECT_EQ(
        m_window.calls.count(QStringLiteral(":message Could not connect to database for account: locked")),
        1);
}

// What the worker tells of its account's file names the account; the row's
// status cell, which stands beside the login, keeps the message alone.
TEST_F(UserThreadTest, FailuresOfTheFileAreToldWithTheAccount)
{
    const struct
    {
        const char *login;
        std::function<void(const QString &login)> spoil;
        const char *told;
    } cases[] = {
        {"wrongkey",
         [](const QString &login) {
             Database raw;
             ASSERT_TRUE(raw.open(AccountDb::filePath(login), QByteArray("another key")));
             ASSERT_TRUE(raw.exec(QStringLiteral("create table t (x)")));
         },
         "Could not connect to database for account: wrongkey"},
        // The purge the start leaves for later, refused by the file.
        {"nopurge",
         [this](const QString &login) {
             prepare(login, kToken);
             Database db;
             ASSERT_TRUE(AccountDb::openConnection(db, login));
             ASSERT_TRUE(db.exec(QStringLiteral(
                 "create trigger keep before delete on userinfo begin select raise(abort, 'kept'); end")));
             ASSERT_TRUE(db.exec(QStringLiteral("insert into userinfo (id) values (5)")));
         },
         "kept for account: nopurge"},
    };
    m_clock.setRealMs(1);
    for (const auto &c : cases) {
        const QString login = QString::fromLatin1(c.login);
        c.spoil(login);
        auto w = start(login);
        const QString told = QStringLiteral(":message ") + QString::fromLatin1(c.told);
        EXPECT_TRUE(waitFor([&] { return m_window.calls.count(told) == 1; }))
            << c.login << ": " << m_window.calls.all().join(u'\n').toStdString();
        w->close();
    }
    EXPECT_EQ(status(QStringLiteral("wrongkey")), QStringLiteral("Could not connect to database"));
}

// A worker whose account is removed or renamed is stopped, and its file is
// barred while it changes hands: a worker still at its start finds its open
// refused and tells nothing of it. A refusal while it is not being stopped,
// or a failure of the file itself, is told.
TEST_F(UserThreadTest, AnOpenRefusedByAHandOverOfAStoppedWorkerIsNotTold)
{
    const struct
    {
        const char *login;
        bool barred;
        bool stopped;
        bool spoiled; // the file is no database of ours
        bool told;
    } cases[] = {
        {"handedover", true, true, false, false},
        {"barredonly", true, false, false, true},
        {"stoppedonly", false, true, true, true},
    };
    for (const auto &c : cases) {
        const QString login = QString::fromLatin1(c.login);
        const QString path = AccountDb::filePath(login);
        if (c.spoiled) {
            Database raw;
            ASSERT_TRUE(raw.open(path, QByteArray("another key")));
            ASSERT_TRUE(raw.exec(QStringLiteral("create table t (x)")));
        }
        std::optional<FileHolders::Bar> bar;
        if (c.barred)
            bar.emplace(path);
        const qsizetype callsBefore = m_window.calls.all().size();
        m_table.addRow(login);
        auto w = std::make_shared<userthread>(login, environment());
        m_workers.push_back(w);
        // The stop comes as the worker begins to open its file.
        userthread *raw = w.get();
        Database::setOpenObserver([raw, path, stop = c.stopped](const QString &opened) {
            if (stop && opened == path && raw->onWorkerThread())
                raw->requestStop();
        });
        w->start();
        ASSERT_TRUE(waitFor([&] { return w->startDone.load(); })) << c.login;
        w->close();
        Database::setOpenObserver({});
        const QStringList messages = m_window.calls.all().mid(callsBefore).filter(QStringLiteral(":message"));
        EXPECT_EQ(messages.size(), c.told ? 1 : 0) << c.login << ": " << messages.join(u'\n').toStdString();
        EXPECT_EQ(w->openFailureTold(), c.told) << c.login;
        EXPECT_EQ(status(login).isEmpty(), !c.told) << c.login << ": " << status(login).toStdString();
    }
}

TEST_F(UserThreadTest, SettingsFromAnotherThreadReachTheDatabase)
{
    prepare(QStringLiteral("pages"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("pages"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    w->saveSetting(QStringLiteral("autotweet"), QStringLiteral("true"));
    w->saveSettingFast(QStringLiteral("_tweetlimit"), QStringLiteral("9"));
    w->saveSettingFast(QStringLiteral("_tweetorder"), QStringLiteral("\"x\""));
    w->saveSettingCommit();
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_EQ(w->getsetting(QStringLiteral("_tweetorder")), QStringLiteral("\"x\""));
    EXPECT_EQ(w->getsetting(QStringLiteral("autotweet")), QStringLiteral("true"));
}

// The queue worker asks the account's worker to refresh its row after each
// queued action: the counts are made on the worker's own connection (no keyed
// open on the asking thread), the pause the worker was in goes on, and a
// status set meanwhile stays (it used to be overwritten by a copy of the row
// read before the counts, or by "Idle").
TEST_F(UserThreadTest, OverviewRefreshOnRequestKeepsTheStatusSetMeanwhile)
{
    prepare(QStringLiteral("queued"), kToken);
    {
        Database db;
        ASSERT_TRUE(AccountDb::openConnection(db, QStringLiteral("queued")));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into updatestosend (message) values (?)"),
                            {QStringLiteral("hi")}));
    }
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("queued"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("queued:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));
    const size_t sleeps = m_clock.sleeps().size();
    w->updatestatus(QStringLiteral("Sending Message..."));
    ASSERT_EQ(m_table.row(0)->queuedtweets, 0);

    std::atomic_int opensHere{0};
    const std::thread::id here = std::this_thread::get_id();
    Database::setOpenObserver([&](const QString &) {
        if (std::this_thread::get_id() == here)
            ++opensHere;
    });
    ASSERT_TRUE(w->request(userthread::Request::Overview));
    EXPECT_TRUE(waitFor([&] { return m_table.row(0)->queuedtweets == 1; }));
    Database::setOpenObserver({});
    EXPECT_EQ(opensHere.load(), 0);
    EXPECT_EQ(status(QStringLiteral("queued")), QStringLiteral("Sending Message..."));
    EXPECT_EQ(m_table.row(0)->icon, OverviewRow::Icon::enableuser1);
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    EXPECT_EQ(m_clock.sleeps().size(), sleeps); // still the same pause: no new pass began
    EXPECT_EQ(m_script.calls.count(QStringLiteral("queued:loadlists")), 1);

    // A worker whose thread has ended refuses the request.
    w->close();
    EXPECT_FALSE(w->request(userthread::Request::Overview));
}

// The worker's start leaves the purge of the profiles that nothing references
// for later, as it reads the whole profile table and would slow the read of
// the first list shown: it runs when asked (the account's first list has
// loaded), or, unasked, at the first serve once its time has come.
TEST_F(UserThreadTest, TheStartLeavesThePurgeOfUnreferencedProfilesForLater)
{
    const auto stored = [](const QString &login) {
        Database db;
        if (!AccountDb::openConnection(db, login))
            return -1;
        const auto n = db.scalar(QStringLiteral("select count(*) from userinfo where id = 77"));
        return n ? int(n->toInt64()) : -1;
    };
    for (const bool asked : {true, false}) {
        const QString login = asked ? QStringLiteral("asked") : QStringLiteral("unasked");
        prepare(login, kToken);
        {
            Database db;
            ASSERT_TRUE(AccountDb::openConnection(db, login));
            ASSERT_TRUE(db.exec(QStringLiteral("insert into userinfo (id, screenname) values (77, 'u77')")));
        }
        // Frozen, the worker's time never reaches the purge's own time.
        m_clock.setFrozen(asked);
        m_clock.setRealMs(asked ? 60000 : 1);
        auto w = start(login);
        if (asked) {
            ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
            EXPECT_EQ(stored(login), 1) << "purged at the start";
            ASSERT_TRUE(w->request(userthread::Request::PurgeProfiles));
        }
        EXPECT_TRUE(waitFor([&] { return stored(login) == 0; })) << qPrintable(login);
        w->close();
    }
}

// The pause between two messages of a DM batch (userthread::pause), on a held
// clock whose sleeps last until something ends them. Only a stop, or a wake()
// that carries a command, ends it; an overview or delays request is served
// and the pause goes on. Such a request used to leave its wake set when it
// came while the worker was busy, and during a batch any wake ended the
// pause: two messages went out a fraction of the pause apart.
class PauseTest : public UserThreadTest
{
protected:
    // An account whose first pass runs a batch: `beforePause` on the worker's
    // thread, then one pause of 4 s. `manualloadlists` or `manualDMs` is set
    // before the worker starts.
    std::shared_ptr<userthread> startBatch(std::atomic_bool userthread::*request,
                                           std::function<void(userthread &)> beforePause = {})
    {
        prepare(m_login, kToken);
        m_clock.setHeld(true);
        m_script.duringManualDMs = [this, beforePause](userthread &w) {
            if (m_batches++ > 0)
                return;
            if (beforePause)
                beforePause(w);
            m_pauseBegan = true;
            m_pauseResult = w.pause(4000) ? 1 : 0;
        };
        m_table.addRow(m_login);
        auto w = std::make_shared<userthread>(m_login, environment());
        m_workers.push_back(w);
        ((*w).*request) = true;
        w->start();
        return w;
    }
    // True when the pause is asleep and has not returned.
    bool pausing(const userthread &w)
    {
        return waitFor([&] {
                   return m_pauseResult != -1 || (m_pauseBegan && w.state() == WorkerThread::State::Sleeping);
               }) &&
               m_pauseResult == -1;
    }
    // The pause of 4 s is the one sleep begun since the stagger.
    size_t pausesOf4s() const
    {
        const std::vector<int> sleeps = m_clock.sleeps();
        return size_t(std::count(sleeps.begin(), sleeps.end(), 4000));
    }

    const QString m_login = QStringLiteral("batch");
    std::atomic_int m_batches{0};
    std::atomic_bool m_pauseBegan{false};
    std::atomic_int m_pauseResult{-1};
};

enum class Served { Overview, Delays };
enum class Arrives { WhileBusy, DuringThePause };
struct ServedCase
{
    const char *name;
    Served what;
    Arrives when;
};

class PauseServesTest : public PauseTest, public testing::WithParamInterface<ServedCase>
{
protected:
    // Asks for the case's request; `served` then tells when it was served.
    void ask(userthread &w)
    {
        if (GetParam().what == Served::Overview) {
            m_table.edit(m_login, [](OverviewRow &row) { row.queuedtweets = -1; });
            ASSERT_TRUE(w.request(userthread::Request::Overview));
        } else {
            m_drawsBefore = m_random->draws().size();
            ASSERT_TRUE(w.request(userthread::Request::Delays));
        }
    }
    bool served()
    {
        if (GetParam().what == Served::Overview)
            return waitFor([&] { return m_table.row(0)->queuedtweets >= 0; });
        return waitFor([&] { return m_random->draws().size() >= m_drawsBefore + 5; }); // five targets
    }

    std::atomic<size_t> m_drawsBefore{0};
};

TEST_P(PauseServesTest, TheRequestIsServedAndThePauseGoesOn)
{
    const bool busy = GetParam().when == Arrives::WhileBusy;
    auto w = startBatch(&userthread::manualDMs, [&](userthread &self) {
        if (busy)
            ask(self);
    });
    ASSERT_TRUE(pausing(*w));
    if (!busy)
        ask(*w);
    ASSERT_TRUE(served());
    EXPECT_TRUE(pausing(*w));
    EXPECT_EQ(pausesOf4s(), 1u);
    w->close(); // a stop ends it
    EXPECT_EQ(m_pauseResult, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PauseServesTest,
    testing::Values(ServedCase{"OverviewWhileBusy", Served::Overview, Arrives::WhileBusy},
                    ServedCase{"OverviewDuringThePause", Served::Overview, Arrives::DuringThePause},
                    ServedCase{"DelaysWhileBusy", Served::Delays, Arrives::WhileBusy},
                    ServedCase{"DelaysDuringThePause", Served::Delays, Arrives::DuringThePause}),
    [](const testing::TestParamInfo<ServedCase> &info) { return std::string(info.param.name); });

TEST_F(PauseTest, ACommandEndsThePauseAtOnce)
{
    auto w = startBatch(&userthread::manualDMs);
    ASSERT_TRUE(pausing(*w));
    w->stopAllManual();
    w->manualloadlists = true;
    w->wake();
    ASSERT_TRUE(waitFor([&] { return m_pauseResult == 1; }));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("batch:loadlists")) == 1; }));
}

TEST_F(PauseTest, AStopEndsThePauseAtOnce)
{
    auto w = startBatch(&userthread::manualDMs);
    ASSERT_TRUE(pausing(*w));
    w->requestStop();
    EXPECT_TRUE(waitFor([&] { return m_pauseResult == 0; }));
}

// Start pressed while the worker was loading lists: the pass serves the
// batch, and the wake of that Start does not cut the batch's first pause short.
TEST_F(PauseTest, AServedCommandsWakeLeavesThePause)
{
    m_script.duringLoadLists = [](userthread &w) {
        w.manualDMs = true;
        w.wake();
    };
    auto w = startBatch(&userthread::manualloadlists);
    ASSERT_TRUE(pausing(*w));
    EXPECT_EQ(m_script.calls.all().mid(2, 2), (QStringList{"batch:loadlists", "batch:doManualDMs"}));
    w->close();
    EXPECT_EQ(m_pauseResult, 0);
}

TEST(UserThreadsTest, OneWorkerPerLoginWhateverItsCase)
{
    TempDataDir tmp;
    DataFolder::setOverride(tmp.path() + QStringLiteral("/Plumora3"));
    OverviewTable table;
    SharedWorkerState shared;
    FakeClock clock(QDateTime(QDate(2024, 5, 6), QTime(12, 0)), 60000);
    WorkerEnvironment env;
    env.overview = &table;
    env.shared = &shared;
    env.clock = &clock;
    env.window = &WindowServices::none();

    UserThreads registry;
    auto first = registry.createuser(QStringLiteral("Zed"), env);
    ASSERT_TRUE(first);
    EXPECT_FALSE(registry.createuser(QStringLiteral("zED"), env));
    for (const char *bad : {"../x", "a/b", "", "has space"})
        EXPECT_FALSE(registry.createuser(QString::fromLatin1(bad), env)) << bad;
    EXPECT_EQ(registry.size(), 1);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(registry.find(QStringLiteral("ZED")), first);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/x.pl3")));

    auto taken = registry.take(QStringLiteral("zed"));
    EXPECT_EQ(taken, first);
    taken->close();
    EXPECT_EQ(registry.size(), 0);
    DataFolder::setOverride(QString());
}

TEST(DecodeUnicodeStringTest, EscapesBecomeTheirCharacters)
{
    const std::pair<const char *, const char *> cases[] = {
        {"plain text", "plain text"}, {"caf\\u00e9", "caf\xC3\xA9"},
        {"\\u0041\\u0042C", "ABC"},   {"\\\\u0041", "\\A"},
        {"\\u4G12x", "\x04x"},        {"\\ud83d\\ude00", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\\U0041", "\\U0041"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(userthread::DecodeUnicodeString(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(userthread::DecodeUnicodeString(QStringLiteral("\\u")), QString(QChar(0)));
    EXPECT_EQ(userthread::DecodeUnicodeString(QStringLiteral("\\u00")), QString(QChar(0)));
    EXPECT_EQ(userthread::DecodeUnicodeString(QStringLiteral("a\\uZZZZb")),
              QStringLiteral("a") + QChar(0) + "b");
}

} // namespace
