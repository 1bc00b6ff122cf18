#include "support/openaccountfixture.h"

#include "account/accountwritequeue.h"
#include "platform/fileholders.h"
#include "support/openaccountfiles.h"

#include <memory>
#include <stdexcept>

namespace {

Database queueConnection()
{
    Database db;
    EXPECT_TRUE(AccountDb::openConnection(db, QStringLiteral("erin")));
    return db;
}

// The fixture account's reader, which a queue closes with it.
std::shared_ptr<AccountReader> erinsReader()
{
    return std::make_shared<AccountReader>(QStringLiteral("erin"));
}

using AccountWriteQueueTest = OpenAccountFixture;

// Jobs queued before the queue has its connection are held, then run in
// the order asked; a job that throws is told its message and the jobs behind
// it run; once open, a job asks for a drain when none runs.
TEST_F(AccountWriteQueueTest, HeldJobsRunInOrderAndAThrowingJobIsToldAndPassed)
{
    AccountWriteQueue queue(erinsReader());
    QStringList told;
    const auto note = [&told](const char *name) {
        return [&told, name](const DbStatus &st) {
            told << QString::fromLatin1(name) +
                        (st ? QStringLiteral(":ok") : QLatin1String(":") + st.error().message());
        };
    };
    const auto insert = [](int id) {
        return [id](Database &db) {
            return db.exec(QStringLiteral("insert into followers (id, status) values (?, 1)"), {id});
        };
    };
    EXPECT_FALSE(queue.queue(insert(1), note("one")));
    EXPECT_FALSE(queue.queue([](Database &) -> DbStatus { throw std::runtime_error("boom"); }, note("two")));
    EXPECT_FALSE(queue.queue(insert(2), note("three")));
    EXPECT_TRUE(queue.busy());
    EXPECT_TRUE(told.isEmpty());

    ASSERT_TRUE(queue.open(queueConnection()));
    queue.drain();
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], "one:ok");
    EXPECT_TRUE(told[1].startsWith("two:") && told[1].contains("boom")) << told[1].toStdString();
    EXPECT_EQ(told[2], "three:ok");
    EXPECT_FALSE(queue.busy());
    EXPECT_EQ(m_db.scalar(QStringLiteral("select count(*) from followers"))->toInt64(), 2);

    EXPECT_TRUE(queue.queue(insert(3), note("four")));
    EXPECT_FALSE(queue.queue(insert(4), note("five"))); // the drain asked for runs it too
    queue.drain();
    EXPECT_EQ(told.mid(3), (QStringList{"four:ok", "five:ok"}));
}

// A job's progress, which a quit goes by: its statements count, and so does
// the work it notes on their rows (a large table's rows made for a grid after
// an import), which runs no statement.
TEST_F(AccountWriteQueueTest, AJobsNotedWorkOnRowsCountsAsProgress)
{
    AccountWriteQueue queue(erinsReader());
    ASSERT_FALSE(queue.open(queueConnection()));
    quint64 during = 0;
    EXPECT_TRUE(queue.queue(
        [&](Database &db) {
            const quint64 before = queue.progress();
            for (int row = 0; row < 1000; ++row)
                db.noteProgress();
            during = queue.progress() - before;
            return DbStatus();
        },
        {}));
    queue.drain();
    EXPECT_EQ(during, 1000u);
    Database uncounted = queueConnection();
    uncounted.noteProgress(); // no counter: nothing to count, and no fault
}

// A queue whose connection could not be opened, or a queue closed (its
// account removed): every job held is told, and so is every later one; a
// closed queue opens nothing again and lets go of the file, with its reader.
TEST_F(AccountWriteQueueTest, AFailedOrClosedQueueTellsEveryJobAndTheFileIsLetGo)
{
    struct Case
    {
        const char *name;
        std::function<void(AccountWriteQueue &)> end;
        const char *message;
    };
    const std::vector<Case> cases{
        {"failed", [](AccountWriteQueue &p) { p.failOpen(DbError(DbError::Kind::CannotOpen, 0, "no file")); },
         "no file"},
        {"closed", [](AccountWriteQueue &p) { p.close(); }, "closed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountWriteQueue queue(erinsReader());
        QStringList told;
        const auto note = [&told](const DbStatus &st) {
            told << (st ? QStringLiteral("ok") : st.error().message());
        };
        EXPECT_FALSE(queue.queue([](Database &) { return DbStatus(); }, note));
        c.end(queue);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QLatin1String(c.message))) << told[0].toStdString();
        EXPECT_FALSE(queue.queue([](Database &) { return DbStatus(); }, note));
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[1].contains(QLatin1String(c.message))) << told[1].toStdString();
    }

    // The reader and the queue open, then closed: the file is no longer held,
    // and nothing opens it again. (SQLite keeps a closed connection's file
    // open while another connection of the process holds the file: the
    // fixture's goes first.)
    m_db.close();
    const std::shared_ptr<AccountReader> reader = erinsReader();
    AccountWriteQueue queue(reader);
    ASSERT_TRUE(reader->use(nullptr, [](Database &) { return DbStatus(); }));
    EXPECT_FALSE(queue.open(queueConnection()));
    EXPECT_GT(openAccountFiles(QStringLiteral("erin")), 0);
    queue.close();
    EXPECT_EQ(openAccountFiles(QStringLiteral("erin")), 0);
    EXPECT_FALSE(reader->use(nullptr, [](Database &) { return DbStatus(); }));
    EXPECT_EQ(reader->opens(), 1);
}

// The queue's last job (its account removed or renamed) runs whatever became
// of the queue: after the jobs queued before it (or once they were ended),
// with both the reader and the queue's connection closed, so that no
// connection of the process holds the file; every job asked later is told.
TEST_F(AccountWriteQueueTest, TheLastJobRunsWithTheFileLetGoAfterOrInsteadOfTheJobsBeforeIt)
{
    using Before = AccountWriteQueue::Before;
    struct Case
    {
        const char *name;
        Before before;
        // Hands the queue its connection, or not (opening / failing).
        std::function<bool(AccountWriteQueue &)> settle;
        const char *firstTold; // what the job queued before the last one is told
    };
    const std::vector<Case> cases{
        {"runAfterOpen", Before::Run, [](AccountWriteQueue &p) { return p.open(queueConnection()); }, "ok"},
        {"endAfterOpen", Before::End, [](AccountWriteQueue &p) { return p.open(queueConnection()); },
         "removed"},
        {"runAfterAFailedOpen", Before::Run,
         [](AccountWriteQueue &p) { return p.failOpen(DbError(DbError::Kind::CannotOpen, 0, "no file")); },
         "no file"},
    };
    m_db.close(); // the fixture's own connection
    const QString file = AccountDb::filePath(QStringLiteral("erin"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<AccountReader> reader = erinsReader();
        AccountWriteQueue queue(reader);
        ASSERT_TRUE(reader->use(nullptr, [](Database &) { return DbStatus(); }));
        QStringList told;
        const auto note = [&told](const DbStatus &st) {
            told << (st ? QStringLiteral("ok") : st.error().message());
        };
        EXPECT_FALSE(queue.queue(
            [](Database &db) {
                return db.exec(QStringLiteral("insert into followers (id, status) values (1, 1)"));
            },
            note));
        int heldInLast = -1;
        bool startDrain = queue.queueLast(
            c.before, DbError(DbError::Kind::NotOpen, 0, "removed"),
            [&] {
                heldInLast = FileHolders::count(file);
                told << QStringLiteral("last");
                return DbStatus();
            },
            note);
        EXPECT_FALSE(startDrain); // held until the queue settles
        EXPECT_EQ(queue.ending(), c.before == Before::End);
        startDrain = c.settle(queue);
        if (startDrain)
            queue.drain();
        EXPECT_EQ(told, (QStringList{QString::fromLatin1(c.firstTold), "last", "ok"}));
        EXPECT_EQ(heldInLast, 0);
        EXPECT_EQ(openAccountFiles(QStringLiteral("erin")), 0);
        EXPECT_FALSE(queue.queue([](Database &) { return DbStatus(); }, note));
        EXPECT_EQ(told.last(), QStringLiteral("removed"));
        EXPECT_FALSE(reader->use(nullptr, [](Database &) { return DbStatus(); }));
        Database check; // not marked: the test's own, on this thread
        ASSERT_TRUE(check.open(file, DataFolder::encryptionKey()));
        (void)check.exec(QStringLiteral("delete from followers"));
    }
}

} // namespace
