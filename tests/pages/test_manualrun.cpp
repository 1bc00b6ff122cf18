#include "worker/workerharness.h"

#include "jobs/manualdms.h"
#include "pages/manualrun.h"
#include "platform/task.h"
#include "worker/accountsession.h"

#include <QSignalSpy>

#include <future>

namespace {

const AccountSettings::Pairs kToken{{"gOAuth_Access_Token", "tok"}, {"gOAuth_Access_Token_Secret", "sec"}};

using ManualRunTest = WorkerHarness;

// Lets a held job go; at the latest when the test ends, so a failed check
// never leaves the worker held.
struct Release
{
    std::promise<void> promise;
    std::shared_future<void> released = promise.get_future().share();
    bool done = false;
    void operator()()
    {
        if (!std::exchange(done, true))
            promise.set_value();
    }
    ~Release() { (*this)(); }
};

ManualRun::Started startOn(AccountSession &session)
{
    return ManualRun::start(&session.manualDmState(),
                            {QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2")}, true,
                            [&session] { return session.request(AccountSession::Request::ManualDMs); });
}

} // namespace

// Start hands the run to a worker that is in the middle of a job: the call
// comes back while that job is still held (so it cannot have waited for it),
// and the run follows as soon as the job ends. A worker that has ended cannot
// take the run, which Start reports.
TEST_F(ManualRunTest, StartNeverWaitsForABusyWorkerAndReportsOneThatEnded)
{
    prepare(QStringLiteral("runner"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("runner"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("runner:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));

    Release release;
    std::atomic_bool busy{false};
    m_script.duringLoadLists = [&](userthread &) {
        busy = true;
        release.released.wait();
    };
    TaskList tasks;
    AccountSession session(QStringLiteral("runner"), w, tasks);
    ASSERT_TRUE(session.request(AccountSession::Request::LoadLists));
    ASSERT_TRUE(waitFor([&] { return busy.load(); }));

    // Requests still pending when Start is pressed are dropped: only the run follows.
    w->manuallogin = true;
    w->manualloadlists = true;
    EXPECT_EQ(startOn(session), ManualRun::Started::Yes);
    EXPECT_EQ(release.released.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "Start came back only after the worker's job ended";
    EXPECT_FALSE(w->manuallogin);
    EXPECT_FALSE(w->manualloadlists);
    EXPECT_TRUE(w->manualDMs);
    EXPECT_EQ(w->manualDmState.sent(), QStringLiteral("0"));
    EXPECT_EQ(w->manualDmState.wanted(), QStringLiteral("5"));
    EXPECT_EQ(m_script.calls.count(QStringLiteral("runner:doManualDMs")), 0);

    release();
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("runner:doManualDMs")) == 1; }));

    w->close();
    EXPECT_EQ(startOn(session), ManualRun::Started::WorkerNotRunning);
    EXPECT_FALSE(ManualRun::message(ManualRun::Started::WorkerNotRunning).isEmpty());
    EXPECT_FALSE(w->manualDMs);
}

// Each account has its own run: Start on one account's session fills only
// that account's state (the one its worker's batch reads), and the count and
// the end of one account's run reach only that account's session.
TEST_F(ManualRunTest, EachAccountHasARunOfItsOwn)
{
    TaskList tasks;
    const auto ann = std::make_shared<userthread>(QStringLiteral("ann"), environment());
    const auto bob = std::make_shared<userthread>(QStringLiteral("bob"), environment());
    AccountSession annShown(QStringLiteral("ann"), ann, tasks);
    AccountSession bobShown(QStringLiteral("bob"), bob, tasks);
    EXPECT_EQ(&annShown.manualDmState(), &ann->manualDmState);
    const auto taken = [] { return true; };
    ASSERT_EQ(ManualRun::start(&annShown.manualDmState(),
                               {QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2")}, true, taken),
              ManualRun::Started::Yes);
    ASSERT_EQ(ManualRun::start(&bobShown.manualDmState(),
                               {QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("4")}, true, taken),
              ManualRun::Started::Yes);
    EXPECT_EQ(ann->manualDmState.wanted(), QStringLiteral("5"));
    EXPECT_EQ(ann->manualDmState.pauseMax(), QStringLiteral("2"));
    EXPECT_EQ(bob->manualDmState.wanted(), QStringLiteral("7"));
    EXPECT_EQ(bob->manualDmState.pauseMax(), QStringLiteral("4"));
    EXPECT_EQ(ManualRun::start(nullptr, {QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2")}, true,
                               taken),
              ManualRun::Started::NotLoggedIn);

    QSignalSpy annSent(&annShown, &AccountSession::manualDmSent);
    QSignalSpy annEnded(&annShown, &AccountSession::manualDmsEnded);
    QSignalSpy bobSent(&bobShown, &AccountSession::manualDmSent);
    QSignalSpy bobEnded(&bobShown, &AccountSession::manualDmsEnded);
    // As ann's batch does on her worker's thread.
    std::thread batch([&] {
        ann->manualDmState.countOneMore();
        ann->manualDmState.ended();
    });
    batch.join();
    ASSERT_TRUE(annEnded.wait(5000));
    ASSERT_EQ(annSent.size(), 1);
    EXPECT_EQ(annSent.at(0).at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(bob->manualDmState.sent(), QStringLiteral("0"));
    EXPECT_TRUE(bobSent.isEmpty());
    EXPECT_TRUE(bobEnded.isEmpty());
}
