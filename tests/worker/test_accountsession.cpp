#include "workerharness.h"

#include "platform/task.h"
#include "worker/accountsession.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <atomic>
#include <thread>

namespace {

const AccountSettings::Pairs kToken{{"gOAuth_Access_Token", "tok"}, {"gOAuth_Access_Token_Secret", "sec"}};

// Counts the keyed opens made on the thread that made it.
class OpensOnThisThread
{
public:
    OpensOnThisThread()
    {
        Database::setOpenObserver([this](const QString &) {
            if (std::this_thread::get_id() == m_thread)
                ++m_count;
        });
    }
    ~OpensOnThisThread() { Database::setOpenObserver({}); }
    int count() const { return m_count; }

private:
    const std::thread::id m_thread = std::this_thread::get_id();
    std::atomic_int m_count{0};
};

bool processUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > waitBoundMs(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

using AccountSessionTest = WorkerHarness;

// Saves `pairs` through the session and waits for the outcome on the GUI
// thread; the status, or a NotOpen error when nothing was queued.
DbStatus saveAndWait(AccountSession &session, const AccountSettings::Pairs &pairs)
{
    std::optional<DbStatus> outcome;
    if (!session.saveSettings(pairs, nullptr, [&outcome](const DbStatus &st) { outcome = st; }))
        return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("not queued"));
    if (!processUntil([&] { return outcome.has_value(); }))
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("no outcome"));
    return *outcome;
}

} // namespace

// A page's session on a real account file: the connection is opened on a
// task, never on the calling (GUI) thread; settings are read from the cache
// it shares with the worker (filled as the session opens) and written on the
// page connection, off the GUI thread; a write the database refuses is
// returned and changes nothing.
TEST_F(AccountSessionTest, OpensOffTheCallingThreadThenReadsAndWritesSettings)
{
    prepare(QStringLiteral("pager"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("pager"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    {
        // A setting the worker does not read: cached as the session opens.
        Database other;
        ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("pager")));
        ASSERT_TRUE(
            other.exec(QStringLiteral("insert into settings (setname, setval) values ('bitlyapi', 'k1')")));
    }

    TaskList tasks;
    std::optional<OpensOnThisThread> opens;
    opens.emplace();
    QStringList onGui;
    Database::setGuiUseObserver([&onGui](const QString &, const QString &sql) { onGui << sql; });
    AccountSession session(QStringLiteral("Pager"), w, tasks);
    QSignalSpy ready(&session, &AccountSession::ready);
    EXPECT_FALSE(session.isReady());
    EXPECT_FALSE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("1"), nullptr, {}));
    session.open();
    ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
    ASSERT_TRUE(session.isReady());

    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("20"));
    EXPECT_EQ(session.setting(QStringLiteral("bitlyapi")), QStringLiteral("k1"));
    ASSERT_TRUE(saveAndWait(session, {{"_tweetlimit", "9"}}));
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9")); // the worker sees it
    ASSERT_TRUE(saveAndWait(session, {{"autotweet", "true"}, {"autorss", "true"}}));
    EXPECT_TRUE(session.flag(QStringLiteral("autorss")));
    EXPECT_EQ(opens->count(), 0) << "a keyed open happened on the calling thread";
    opens.reset();

    // While the file is held, a save queues and the call returns at once;
    // the session gives the value written meanwhile, the worker the stored
    // one; two saves of one key end with the later value.
    Database other;
    ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("pager")));
    ASSERT_TRUE(other.exec(QStringLiteral("begin immediate")));
    int saved = 0;
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("5"), nullptr,
                                    [&saved](const DbStatus &st) { saved += st.ok(); }));
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("6"), nullptr,
                                    [&saved](const DbStatus &st) { saved += st.ok(); }));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_TRUE(session.writing());
    ASSERT_TRUE(other.exec(QStringLiteral("commit")));
    ASSERT_TRUE(processUntil([&] { return saved == 2; }));
    EXPECT_EQ(count(other, QStringLiteral("select count(*) from settings where setname = '_tweetlimit' "
                                          "and setval = '6'")),
              1);
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("6"));

    // Refused by the database: the failure comes back, the cache keeps what is stored.
    EXPECT_EQ(count(other, QStringLiteral("select count(*) from settings where setname = 'autotweet' "
                                          "and setval = 'true'")),
              1);
    ASSERT_TRUE(other.exec(QStringLiteral("create trigger refuse before insert on settings "
                                          "begin select raise(abort, 'refused'); end")));
    EXPECT_FALSE(saveAndWait(session, {{"_tweetlimit", "7"}, {"autotweet", "false"}}));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_TRUE(session.flag(QStringLiteral("autotweet")));
    Database::setGuiUseObserver({});
    EXPECT_TRUE(onGui.isEmpty()) << onGui.join(" | ").toStdString();
}

namespace {

// At the end a TaskList is stopped: settings queued before still reach the
// file (the shutdown waits for the tasks; their stop asks nothing of a write).
TEST_F(AccountSessionTest, QueuedSavesAreMadeEvenWhenTheTasksAreStopped)
{
    prepare(QStringLiteral("ender"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("ender"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    {
        TaskList tasks;
        AccountSession session(QStringLiteral("ender"), w, tasks);
        QSignalSpy ready(&session, &AccountSession::ready);
        session.open();
        ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
        Database other;
        ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("ender")));
        ASSERT_TRUE(other.exec(QStringLiteral("begin immediate")));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QString::number(i), nullptr, {}));
        tasks.stopAll();
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            (void)other.exec(QStringLiteral("commit"));
        });
        ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); }));
        release.join();
    }
    Database check;
    ASSERT_TRUE(AccountDb::openConnection(check, QStringLiteral("ender")));
    EXPECT_EQ(count(check, QStringLiteral("select count(*) from settings where setname = '_tweetlimit' "
                                          "and setval = '3'")),
              1);
}

} // namespace

// Requests set the worker's flag and wake it; the worker's overview changes
// reach the session as signals; a worker that has ended is reported.
TEST_F(AccountSessionTest, RequestsWakeTheWorkerAndItsRowChangesArriveAsSignals)
{
    prepare(QStringLiteral("asker"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("asker"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("asker:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));
    m_table.addRow(QStringLiteral("someone else"));

    TaskList tasks;
    AccountSession session(QStringLiteral("asker"), w, tasks);
    QStringList statuses;
    QObject::connect(&session, &AccountSession::overviewChanged,
                     [&](const OverviewRow &row) { statuses.append(row.status); });
    QSignalSpy ended(&session, &AccountSession::workerEnded);

    EXPECT_TRUE(session.request(AccountSession::Request::LoadLists));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("asker:loadlists")) == 2; }));
    std::thread([&] {
        m_table.setStatus(QStringLiteral("someone else"), QStringLiteral("not mine"));
        w->updatestatus(QStringLiteral("Sending Message..."));
    }).join();
    ASSERT_TRUE(processUntil([&] { return statuses.contains(QStringLiteral("Sending Message...")); }));
    EXPECT_FALSE(statuses.contains(QStringLiteral("not mine")));
    EXPECT_EQ(session.overview()->status, QStringLiteral("Sending Message..."));

    w->close();
    EXPECT_FALSE(session.request(AccountSession::Request::ManualDMs));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(w->manualDMs);
}
