#include "support/openaccountfixture.h"

#include "account/pageconnection.h"
#include "platform/fileholders.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using PageConnectionTest = OpenAccountFixture;

// The connection is opened once, by its first use, and serves every use
// after it; it sees what other connections wrote since (the cache of an
// earlier read does not hide a later write), and giving the cache back
// keeps it open.
TEST_F(PageConnectionTest, OpensOnceAndSeesLaterWrites)
{
    PageConnection pages(QStringLiteral("erin"));
    EXPECT_EQ(pages.opens(), 0);
    const auto count = [&pages] {
        qint64 n = -1;
        EXPECT_TRUE(pages.use(nullptr, [&n](Database &db) {
            n = db.scalar(QStringLiteral("select count(*) from followers"))->toInt64();
            return DbStatus();
        }));
        return n;
    };
    EXPECT_EQ(count(), 0);
    exec("insert into followers (id, status) values (1, 1)");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(pages.release(nullptr));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(pages.opens(), 1);

    // A failing statement comes back as it is; the connection stays usable.
    EXPECT_FALSE(
        pages.use(nullptr, [](Database &db) { return db.exec(QStringLiteral("select * from nothing")); }));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(pages.opens(), 1);
}

// One user at a time: a second caller waits while the first uses it, and
// gives up without running its work when its stop flag turns true.
TEST_F(PageConnectionTest, ASecondUserWaitsOrGivesUpWhenStopped)
{
    PageConnection pages(QStringLiteral("erin"));
    std::atomic_bool inside{false}, release{false};
    std::thread first([&] {
        (void)pages.use(nullptr, [&](Database &) {
            inside = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return DbStatus();
        });
    });
    while (!inside)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::atomic_bool stop{true};
    bool ran = false;
    const DbStatus stopped = pages.use(&stop, [&ran](Database &) {
        ran = true;
        return DbStatus();
    });
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(ran);

    std::atomic_bool waited{false};
    std::thread second([&] {
        (void)pages.use(nullptr, [&](Database &) {
            waited = true;
            return DbStatus();
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited); // not while the first holds it
    release = true;
    first.join();
    second.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(pages.opens(), 1);
}

} // namespace

namespace {

// The links in /proc/self/fd that name the account's file or its journals.
int openFiles(const QString &login)
{
    const QString file = AccountDb::filePath(login);
    int n = 0;
    for (const QFileInfo &fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString target = fd.symLinkTarget();
        if (target == file || target == file + QLatin1String("-wal") ||
            target == file + QLatin1String("-shm"))
            ++n;
    }
    return n;
}

Database queueConnection()
{
    Database db;
    EXPECT_TRUE(AccountDb::openConnection(db, QStringLiteral("erin")));
    return db;
}

using QueueTest = PageConnectionTest;

// Jobs queued before the queue has its connection are held, then run in
// the order asked; a job that throws is told its message and the jobs behind
// it run; once open, a job asks for a drain when none runs.
TEST_F(QueueTest, HeldJobsRunInOrderAndAThrowingJobIsToldAndPassed)
{
    PageConnection pages(QStringLiteral("erin"));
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
    EXPECT_FALSE(pages.queue(insert(1), note("one")));
    EXPECT_FALSE(pages.queue([](Database &) -> DbStatus { throw std::runtime_error("boom"); }, note("two")));
    EXPECT_FALSE(pages.queue(insert(2), note("three")));
    EXPECT_TRUE(pages.queueBusy());
    EXPECT_TRUE(told.isEmpty());

    ASSERT_TRUE(pages.openQueue(queueConnection()));
    pages.drain();
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told[0], "one:ok");
    EXPECT_TRUE(told[1].startsWith("two:") && told[1].contains("boom")) << told[1].toStdString();
    EXPECT_EQ(told[2], "three:ok");
    EXPECT_FALSE(pages.queueBusy());
    EXPECT_EQ(m_db.scalar(QStringLiteral("select count(*) from followers"))->toInt64(), 2);

    EXPECT_TRUE(pages.queue(insert(3), note("four")));
    EXPECT_FALSE(pages.queue(insert(4), note("five"))); // the drain asked for runs it too
    pages.drain();
    EXPECT_EQ(told.mid(3), (QStringList{"four:ok", "five:ok"}));
}

// A job's progress, which a quit goes by: its statements count, and so does
// the work it notes on their rows (a large table's rows made for a grid after
// an import), which runs no statement.
TEST_F(QueueTest, AJobsNotedWorkOnRowsCountsAsProgress)
{
    PageConnection pages(QStringLiteral("erin"));
    ASSERT_FALSE(pages.openQueue(queueConnection()));
    quint64 during = 0;
    EXPECT_TRUE(pages.queue(
        [&](Database &db) {
            const quint64 before = pages.progress();
            for (int row = 0; row < 1000; ++row)
                db.noteProgress();
            during = pages.progress() - before;
            return DbStatus();
        },
        {}));
    pages.drain();
    EXPECT_EQ(during, 1000u);
    Database uncounted = queueConnection();
    uncounted.noteProgress(); // no counter: nothing to count, and no fault
}

// A queue whose connection could not be opened, or a connection closed (its
// account removed): every job held is told, and so is every later one; a
// closed connection opens nothing again and lets go of the file.
TEST_F(QueueTest, AFailedOrClosedQueueTellsEveryJobAndTheFileIsLetGo)
{
    struct Case
    {
        const char *name;
        std::function<void(PageConnection &)> end;
        const char *message;
    };
    const std::vector<Case> cases{
        {"failed", [](PageConnection &p) { p.failQueue(DbError(DbError::Kind::CannotOpen, 0, "no file")); },
         "no file"},
        {"closed", [](PageConnection &p) { p.close(); }, "closed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageConnection pages(QStringLiteral("erin"));
        QStringList told;
        const auto note = [&told](const DbStatus &st) {
            told << (st ? QStringLiteral("ok") : st.error().message());
        };
        EXPECT_FALSE(pages.queue([](Database &) { return DbStatus(); }, note));
        c.end(pages);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(QLatin1String(c.message))) << told[0].toStdString();
        EXPECT_FALSE(pages.queue([](Database &) { return DbStatus(); }, note));
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[1].contains(QLatin1String(c.message))) << told[1].toStdString();
    }

    // Open on both connections, then closed: the file is no longer held,
    // and nothing opens it again. (SQLite keeps a closed connection's file
    // open while another connection of the process holds the file: the
    // fixture's goes first.)
    m_db.close();
    PageConnection pages(QStringLiteral("erin"));
    ASSERT_TRUE(pages.use(nullptr, [](Database &) { return DbStatus(); }));
    EXPECT_FALSE(pages.openQueue(queueConnection()));
    EXPECT_GT(openFiles(QStringLiteral("erin")), 0);
    pages.close();
    EXPECT_EQ(openFiles(QStringLiteral("erin")), 0);
    EXPECT_FALSE(pages.use(nullptr, [](Database &) { return DbStatus(); }));
    EXPECT_EQ(pages.opens(), 1);
}

// The queue's last job (its account removed or renamed) runs whatever became
// of the queue: after the jobs queued before it (or once they were ended),
// with both of the connection's connections closed, so that no connection of
// the process holds the file; every job asked later is told.
TEST_F(QueueTest, TheLastJobRunsWithTheFileLetGoAfterOrInsteadOfTheJobsBeforeIt)
{
    using Before = PageConnection::Before;
    struct Case
    {
        const char *name;
        Before before;
        // Hands the queue its connection, or not (opening / failing).
        std::function<bool(PageConnection &)> settle;
        const char *firstTold; // what the job queued before the last one is told
    };
    const std::vector<Case> cases{
        {"runAfterOpen", Before::Run, [](PageConnection &p) { return p.openQueue(queueConnection()); }, "ok"},
        {"endAfterOpen", Before::End, [](PageConnection &p) { return p.openQueue(queueConnection()); },
         "removed"},
        {"runAfterAFailedOpen", Before::Run,
         [](PageConnection &p) { return p.failQueue(DbError(DbError::Kind::CannotOpen, 0, "no file")); },
         "no file"},
    };
    m_db.close(); // the fixture's own connection
    const QString file = AccountDb::filePath(QStringLiteral("erin"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageConnection pages(QStringLiteral("erin"));
        ASSERT_TRUE(pages.use(nullptr, [](Database &) { return DbStatus(); }));
        QStringList told;
        const auto note = [&told](const DbStatus &st) {
            told << (st ? QStringLiteral("ok") : st.error().message());
        };
        EXPECT_FALSE(pages.queue(
            [](Database &db) {
                return db.exec(QStringLiteral("insert into followers (id, status) values (1, 1)"));
            },
            note));
        int heldInLast = -1;
        bool startDrain = pages.queueLast(
            c.before, DbError(DbError::Kind::NotOpen, 0, "removed"),
            [&] {
                heldInLast = FileHolders::count(file);
                told << QStringLiteral("last");
                return DbStatus();
            },
            note);
        EXPECT_FALSE(startDrain); // held until the queue settles
        EXPECT_EQ(pages.ending(), c.before == Before::End);
        startDrain = c.settle(pages);
        if (startDrain)
            pages.drain();
        EXPECT_EQ(told, (QStringList{QString::fromLatin1(c.firstTold), "last", "ok"}));
        EXPECT_EQ(heldInLast, 0);
        EXPECT_EQ(openFiles(QStringLiteral("erin")), 0);
        EXPECT_FALSE(pages.queue([](Database &) { return DbStatus(); }, note));
        EXPECT_EQ(told.last(), QStringLiteral("removed"));
        EXPECT_FALSE(pages.use(nullptr, [](Database &) { return DbStatus(); }));
        Database check; // not marked: the test's own, on this thread
        ASSERT_TRUE(check.open(file, DataFolder::encryptionKey()));
        (void)check.exec(QStringLiteral("delete from followers"));
    }
}

} // namespace
