#pragma once
#include "account/splitread.h"
#include "platform/database.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The account's long-lived connection for the pages' work off the GUI thread
// (the list loaders, their stale-profile queries and counts, the page
// buttons' longer statements): one per account, opened by its first use
// (a keyed open costs a key derivation, so it is made once, not per load),
// with a page cache that holds the account's hot tables (the profiles and
// the follow lists of a large account), so that a list shown again while
// the file is unchanged is read from memory. SQLite drops the cache by
// itself whenever another connection wrote to the file.
//
// Ordered work: queue() appends a job (a write of a page, or a read that must
// see the writes queued before it); the jobs run one at a time, in the order
// they were queued, by drain(), which the owner runs on a task when queue()
// or openQueue() says that no drain runs. They run on a connection of their
// own (the queue's, handed over by openQueue()), not on the one use() lends:
// a job never waits behind a long read of a list page, only for the file's
// write lock (the file is in WAL mode, so readers never block it). Jobs
// queued before the queue has its connection are held and run once it has
// it, in order; when it cannot be opened, each is told the error. A job that
// throws is told the exception's message and the queue goes on. A drain runs
// to the end of the queue whatever stop flags say, so a write queued before
// the shutdown is made before the program ends: the shutdown waits for it as
// long as its statements move on (progress()), and says which job it waits
// for (runningJob()).
//
// The last job (the account is removed or renamed): queueLast() appends a
// job after which nothing is queued. It runs once the jobs queued before it
// ran (or, when the account is being removed, once they were ended: those
// not begun are told the error, and a long job that looks at ending() stops
// at its next step), with both connections closed, on the draining thread
// (or the one that found the queue cannot open): whatever the queue's
// connection did, it runs.
//
// Closing (the account is removed): close() marks the connection closed at
// once (nothing opens or queues any more, and a held job is told), then
// closes both connections as soon as their users are done, so the file's
// space is given back once it is deleted; a job already queued on the open
// queue connection still runs first.
//
// The connection never serves the GUI thread: it is marked so (see
// Database::forbidGuiThread), and a statement prepared there is reported.
//
// Spares: a large list is read in parts on threads of their own, each on a
// spare connection to the same file (useSplit()); the spares open on the
// first such read and close with release().
//
// One user at a time: use() lends the connection to the calling thread for
// the length of `work`; a second caller waits until it is free, or gives up
// (Kind NotOpen) when its stop flag turns true meanwhile. Never call use() on
// the GUI thread.
//
// Thread: any (use() and release() take turns: one holds the connection
// while the others wait for it; one drain runs at a time).
class PageConnection final
{
public:
    explicit PageConnection(QString login);
    ~PageConnection();
    PageConnection(const PageConnection &) = delete;
    PageConnection &operator=(const PageConnection &) = delete;

    // The page cache, in KiB: room for the profiles and follow lists of an
    // account with a few hundred thousand users. Pages are taken only as
    // they are read.
    static constexpr int kCacheKiB = 192 * 1024;

    const QString &login() const { return m_login; }

    // Runs `work` on the connection, opening it first when it is not open
    // (a failed opening is returned and tried again by the next use). `stop`
    // may be null.
    DbStatus use(const std::atomic_bool *stop, const std::function<DbStatus(Database &db)> &work);
    // use(), with spare connections to the same file that `work` may ask
    // for, for a read split over threads (Profiles::readProfilesSplit). They
    // open on the first use that asks for them, at once, each on a thread of
    // its own, and stay open until release() (a failed opening is returned
    // and tried again next time); the pages they cached are given back when
    // `work` returns, so that a list read in parts is held once, by the list.
    using SplitWork = std::function<DbStatus(Database &db, const SpareConnections &spares)>;
    DbStatus useSplit(const std::atomic_bool *stop, const SplitWork &work);
    // Gives the cached pages back (the account is no longer shown); the
    // connection stays open, its spares close. Waits like use().
    DbStatus release(const std::atomic_bool *stop);

    // A job of the ordered queue: `work` runs on the queue's connection
    // (not called when it is not open), then `after` on the same thread with
    // work's status, the open's error, or the exception work threw.
    using Work = std::function<DbStatus(Database &db)>;
    using After = std::function<void(const DbStatus &status)>;
    // Appends a job; true when the caller must start a drain (the queue has
    // its connection and no drain runs). Once closed, `after` gets an error
    // here and nothing is queued.
    // `what` names the job for the closing window while it runs ("" for a
    // short write).
    bool queue(Work work, After after, QString what = QString());
    // Hands the queue its open connection; true when jobs are held and the
    // caller must drain them. Refused (the connection is closed) when closed.
    bool openQueue(Database db);
    // The queue's connection could not be opened: each held job is told
    // `error`, and so is every job queued later. True when a last job is
    // held: the caller must drain (it runs all the same).
    bool failQueue(const DbError &error);
    // What becomes of the jobs queued before the last one.
    enum class Before {
        Run, // they run first (a rename: they belong in the copy)
        End, // they are ended (a removal): told `ended`, the running one asked to stop
    };
    // Appends the queue's last job; `last` runs with both connections
    // closed, then `after` gets its status. From now on queue() is told
    // `ended`. True when the caller must start a drain.
    bool queueLast(Before before, const DbError &ended, std::function<DbStatus()> last, After after);
    // True once a last job that ends the jobs before it was queued: a long
    // job stops at its next step.
    bool ending() const { return m_ending.load(); }
    // Runs the queued jobs in order until none is left (the thread of a task).
    void drain();
    // True while jobs wait or run.
    bool queueBusy() const;
    // True once the queue has its connection or was told it has none.
    bool queueSettled() const;
    // The `what` of the job that runs now; "" when none runs or it has none.
    QString runningJob() const;
    // Goes up while the queue's statements work (Database::countProgress);
    // a job that waits for a lock, or for anything else, leaves it as it is.
    quint64 progress() const { return m_progress.load(std::memory_order_relaxed); }

    // Marks the connection closed (never blocks): no connection opens from
    // now on, use() fails, and jobs held for the queue are told.
    void markClosed();
    // markClosed(), then closes the read connection once its user is done and
    // the queue's once its jobs ran (waits for the read connection's turn:
    // never on the GUI thread).
    void close();
    bool isClosed() const { return m_closed.load(); }

    // How many keyed opens this connection made (tests).
    int opens() const { return m_opens.load(); }

private:
    // Lends the connection to the calling thread until it is destroyed.
    class Turn;
    // Opens `db` on the account's file with the page cache's size (the
    // thread whose turn it is, or one it waits for).
    DbStatus openReader(Database &db) const;
    // The first `count` spares, opened (the thread whose turn it is).
    DbResult<std::vector<Database *>> openSpares(int count);
    // Closes the connection and its spares (takes the turn).
    void closeReaders();

    const QString m_login;
    std::mutex m_lock;
    std::condition_variable m_free;
    bool m_busy = false;                             // under m_lock: a thread holds the connection
    Database m_db;                                   // only the thread whose turn it is
    std::vector<std::unique_ptr<Database>> m_spares; // the same, and the threads it lends them to
    std::atomic_int m_opens{0};
    std::atomic_bool m_closed{false};

    struct Job
    {
        Work work;
        After after;
        std::function<DbStatus()> last; // set for the last job
        QString what;
    };
    // Closes both connections, then runs the last job (the draining thread).
    void runLast(const Job &job);
    // Pops the queue's jobs and tells each `error` (outside the lock).
    void failHeld(const DbError &error);

    mutable std::mutex m_queueLock;
    std::deque<Job> m_jobs;               // under m_queueLock
    bool m_draining = false;              // under m_queueLock: a drain runs
    bool m_queueOpen = false;             // under m_queueLock: m_writer is open
    std::optional<DbError> m_queueFailed; // under m_queueLock: it cannot open
    std::optional<DbError> m_lastQueued;  // under m_queueLock: what a job queued after the last is told
    std::atomic_bool m_ending{false};
    QString m_running;                  // under m_queueLock: the running job's `what`
    std::atomic<quint64> m_progress{0}; // counted by m_writer's statements
    Database m_writer; // the queue's; only the draining thread (or the one that hands it over)
};
