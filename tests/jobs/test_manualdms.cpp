/*
 * Runs Posting::doManualDMs, which sends followers messages until a wanted count is reached. The
 * tests check what the fake received, the counts reported through ManualDmState's listeners and
 * the pause bounds passed to random. SetUp stores five followers, one message text and pause
 * bounds, and replaces the context's hooks with recorders. run() sets the wanted number and calls
 * the batch on the test thread. The last two tests run the batch on a BatchWorker thread and stop
 * it during its first pause.
 */
#include "support/postingfixture.h"

#include "jobs/manualdms.h"
#include "platform/workerthread.h"
#include "support/waitbound.h"

#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace {

class ManualDmsTest : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        // Followers 1 to 5, added today at 01:00:00 through 05:00:00.
        for (int id = 1; id <= 5; ++id) {
            exec(QStringLiteral("insert into followers (id,status,dateadded) values (?,1,?)"),
                 {id, today(QString(QStringLiteral("0%1:00:00")).arg(id).toLatin1().constData())});
        }
        exec(QStringLiteral("insert into messagestosend (message) values ('hello')"));
        set(QStringLiteral("_dmorder"), QStringLiteral("0"));
        // Bounds are seconds as text; random is asked in milliseconds, so "1" and "3" give
        // 1000-3000.
        m_state.setPauseBounds(QStringLiteral("1"), QStringLiteral("3"));
        m_state.setSentListener([this](const QString &sent) { m_counts.append(sent); });
        m_state.setEndedListener([this] { ++m_ended; });
        // Both hooks append to one list under a prefix, so the order of status and overview texts
        // is kept.
        m_ctx.updatestatus = [this](const QString &s) { m_statuses.append("status:" + s); };
        m_ctx.updateoverview = [this](const QString &s) { m_statuses.append("row:" + s); };
        m_ctx.sleepMs = [this](int ms) {
            m_pauses.append(ms);
            return true;
        };
        // Records the bounds asked for and returns the lower one.
        m_ctx.random = [this](int lo, int hi) {
            m_bounds.append(QStringLiteral("%1-%2").arg(lo).arg(hi));
            return lo;
        };
        // The batch's run flag; a test clears it to stop a running batch.
        m_flag = true;
    }

    void run(const char *wanted)
    {
        m_state.setWanted(QString::fromLatin1(wanted));
        Posting::doManualDMs(m_ctx, m_flag, m_state);
    }

    // The state and context of a batch on a worker thread: five messages with
    // long pauses, and no hook that touches the test's members but the
    // count's, which only wakes waitForFirstCount().
    PostingContext longPauseBatch()
    {
        m_state.setPauseBounds(QStringLiteral("600"), QStringLiteral("600"));
        m_state.setWanted(QStringLiteral("5"));
        m_state.setSentListener([this](const QString &) {
            std::lock_guard lock(m_countMutex);
            m_counted = true;
            m_countChanged.notify_all();
        });
        // The copy keeps the fixture's sleepMs recorder; BatchWorker::run then replaces it with
        // the worker's own sleep.
        PostingContext ctx = m_ctx;
        ctx.random = {};
        ctx.updatestatus = {};
        ctx.updateoverview = {};
        ctx.rawReply = {};
        return ctx;
    }
    // Waits until the batch of longPauseBatch() counted its first message:
    // it pauses from then on. (The first request reaching the fake is too
    // early: a stop then may cut the transfer short before the fake stored
    // the message.)
    bool waitForFirstCount()
    {
        std::unique_lock lock(m_countMutex);
        // The predicate also catches a count that landed before the wait began; false means the
        // waitBound limit passed with no count.
        return m_countChanged.wait_for(lock, waitBound(std::chrono::seconds(5)),
                                       [this] { return m_counted; });
    }

    ManualDmState m_state;
    std::mutex m_countMutex;
    std::condition_variable m_countChanged;
    bool m_counted = false;
    // Atomic because the worker thread reads it while the test thread clears it.
    std::atomic_bool m_flag{false};
    QStringList m_counts;
    QStringList m_statuses;
    QStringList m_bounds;
    QList<int> m_pauses;
    int m_ended = 0;
};

TEST_F(ManualDmsTest, SendsUntilTheWantedNumberWithPausesBetween)
{
    run("2.5");
    EXPECT_EQ(m_fake.messages().size(), 3u); // 0, 1 and 2 are below 2.5
    EXPECT_EQ(m_counts, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(m_state.sent(), QStringLiteral("3"));
    // One random call per message sent.
    EXPECT_EQ(m_bounds, (QStringList{"1000-3000", "1000-3000", "1000-3000"}));
    EXPECT_EQ(m_statuses.mid(0, 2), (QStringList{"status:Sending Message...", "row:Idle"}));
    // The ended listener fires once per run.
    EXPECT_EQ(m_ended, 1);
}

TEST_F(ManualDmsTest, NothingWantedEndsAtOnce)
{
    // Zero, non-numeric and empty wanted values send nothing and write no status, but each still
    // reports the end.
    for (const char *wanted : {"0", "abc", ""}) {
        run(wanted);
        EXPECT_EQ(m_service.requestCount(), 0u) << wanted;
    }
    EXPECT_EQ(m_ended, 3);
    EXPECT_TRUE(m_statuses.isEmpty());
}

TEST_F(ManualDmsTest, PauseBoundsInWholeMilliseconds)
{
    // "0.5" seconds gives 500 ms. For bounds "4" and "-2" the test expects 0-4000: the negative
    // bound becomes 0 and the pair comes out in order.
    m_state.setPauseBounds(QStringLiteral("0.5"), QStringLiteral("0.5"));
    run("1");
    // Resets the count, so the first run's count of 1 does not carry into the second run.
    m_state.setSent(QStringLiteral("0"));
    m_state.setPauseBounds(QStringLiteral("4"), QStringLiteral("-2"));
    run("1");
    EXPECT_EQ(m_bounds, (QStringList{"500-500", "0-4000"}));
}

TEST_F(ManualDmsTest, RefusedMessageEndsTheBatchWithoutCountingIt)
{
    m_service.on("POST", "/1.1/direct_messages/new.json",
                 FakeReply::json(R"({"errors":[{"code":150,"message":"Not following you."}]})", 403));
    run("5");
    // The refusal ends the batch after its first request, with nothing counted.
    EXPECT_EQ(m_service.requestCount(), 1u);
    EXPECT_TRUE(m_counts.isEmpty());
    EXPECT_EQ(m_state.sent(), QStringLiteral("0"));
    EXPECT_EQ(m_statuses, QStringList{"status:Sending Message..."});
    EXPECT_EQ(m_ended, 1);
}

TEST_F(ManualDmsTest, CapReachedBeforeTheBatchSendsNothing)
{
    // 250 messages already stored for today fill the daily cap before the batch starts.
    for (int i = 0; i < 250; ++i)
        exec(QStringLiteral("insert into sentmessages (user,message,datesent) values ('1','m',?)"),
             {today()});
    run("5");
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_EQ(logLines(),
              QStringList{"DM was skipped because you have reached Twitters rate limit on DMs for today."});
    EXPECT_EQ(m_state.sent(), QStringLiteral("0"));
}

TEST_F(ManualDmsTest, EveryFollowerMessagedEndsTheBatch)
{
    run("10");
    // Ten wanted but only five followers, so the batch ends after five with the line below.
    EXPECT_EQ(m_fake.messages().size(), 5u);
    EXPECT_EQ(logLines().last(), QStringLiteral("DM was skipped because there is no one to message."));
    EXPECT_EQ(m_state.sent(), QStringLiteral("5"));
}

// The batch on a worker thread of its own, pausing through the worker's sleep.
class BatchWorker final : public WorkerThread
{
public:
    // Holds references to flag and state, so both must outlive the worker.
    BatchWorker(PostingContext ctx, std::atomic_bool &flag, ManualDmState &state)
        : m_ctx(std::move(ctx)), m_flag(flag), m_state(state)
    {
    }
    // Stops and joins here, so run() never uses the flag or state after they are gone.
    ~BatchWorker() override
    {
        requestStop();
        wait(-1);
    }

protected:
    void run() override
    {
        // A connection opened on this thread, since a Qt SQL connection may only be used by the
        // thread that created it. If opening fails the batch never runs, and waitForFirstCount()
        // times out.
        Database db;
        if (!AccountDb::openConnection(db, m_ctx.login))
            return;
        PostingContext ctx = m_ctx;
        ctx.userDB = &db;
        // The worker's own sleep, so wake() and requestStop() can end a pause early.
        ctx.sleepMs = [this](int ms) { return sleepMs(ms); };
        Posting::doManualDMs(ctx, m_flag, m_state);
    }

private:
    PostingContext m_ctx;
    std::atomic_bool &m_flag;
    ManualDmState &m_state;
};

TEST_F(ManualDmsTest, BatchStoppedDuringAPauseSendsNoFurtherMessage)
{
    // Declared before the worker, so these are destroyed after it and outlive its join.
    std::mutex mutex;
    std::condition_variable endedCv;
    bool ended = false;
    // Replaces the fixture's ended listener with one that signals this thread under the mutex.
    m_state.setEndedListener([&] {
        std::lock_guard lock(mutex);
        ended = true;
        endedCv.notify_all();
    });
    BatchWorker worker(longPauseBatch(), m_flag, m_state);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(waitForFirstCount());

    // Stop, then the wake of an account command: the pause ends at once.
    m_flag = false;
    // The flag was cleared just above; wake() ends the 600-second pause so the batch sees it.
    worker.wake();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(endedCv.wait_for(lock, std::chrono::seconds(5), [&] { return ended; }));
    EXPECT_TRUE(worker.wait(5000));
    // Only the message sent before the pause.
    EXPECT_EQ(m_fake.messages().size(), 1u);
    EXPECT_EQ(m_state.sent(), QStringLiteral("1"));
}

TEST_F(ManualDmsTest, WorkerStopEndsTheBatchInItsPause)
{
    // No ended listener, so the worker touches no fixture member when the batch ends.
    m_state.setEndedListener({});
    BatchWorker worker(longPauseBatch(), m_flag, m_state);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(waitForFirstCount());
    // requestStop alone ends the pause, and m_flag is left true.
    worker.requestStop();
    EXPECT_TRUE(worker.wait(5000));
    EXPECT_EQ(m_fake.messages().size(), 1u);
    EXPECT_TRUE(m_flag.load()); // the request flag is the loop's to clear
}

} // namespace
