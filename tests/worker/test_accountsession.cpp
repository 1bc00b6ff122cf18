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

} // namespace

// A page's session on a real account file: the connection is opened on a
// task, never on the calling (GUI) thread; settings are read and written
// through it and shared with the worker's cache; a write the database refuses
// is returned and changes nothing.
TEST_F(AccountSessionTest, OpensOffTheCallingThreadThenReadsAndWritesSettings)
{
    prepare(QStringLiteral("pager"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("pager"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));

    TaskList tasks;
    std::optional<OpensOnThisThread> opens;
    opens.emplace();
    AccountSession session(QStringLiteral("Pager"), w, tasks);
    QSignalSpy ready(&session, &AccountSession::ready);
    EXPECT_FALSE(session.isReady());
    EXPECT_EQ(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("1")).error().kind(),
              DbError::Kind::NotOpen);
    session.open();
    ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
    ASSERT_TRUE(session.isReady());

    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("20"));
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("9")));
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9")); // the worker sees it
    ASSERT_TRUE(session.saveSettings({{"autotweet", "true"}, {"autorss", "true"}}));
    EXPECT_TRUE(session.flag(QStringLiteral("autorss")));
    // A key the cache does not hold is read on the session's connection.
    w->settings.clearCache();
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_EQ(opens->count(), 0) << "a keyed open happened on the calling thread";
    opens.reset();

    // Refused by the database: the failure comes back, the cache keeps what is stored.
    {
        Database other;
        ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("pager")));
        EXPECT_EQ(count(other, QStringLiteral("select count(*) from settings where setname = 'autotweet' "
                                              "and setval = 'true'")),
                  1);
        ASSERT_TRUE(other.exec(QStringLiteral("create trigger refuse before insert on settings "
                                              "begin select raise(abort, 'refused'); end")));
    }
    EXPECT_FALSE(session.saveSettings({{"_tweetlimit", "7"}, {"autotweet", "false"}}));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_TRUE(session.flag(QStringLiteral("autotweet")));
}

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
