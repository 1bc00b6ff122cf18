#pragma once
#include "account/accountreader.h"
#include "platform/database.h"

#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The account's write queue: the pages' jobs that must keep their order (a
// write of a page, or a read that must see the writes queued before it), run
// one at a time in the order they were queued, on a connection of the
// queue's own beside the account's reader (AccountReader): a job never waits
// behind a long read of a list page, only for the file's write lock (the file
// is in WAL mode, so readers never block it). A queued job is run even while
// the program ends, and the shutdown waits for it as long as it moves on. The
// queue also ends the account's connections, its own and the reader it is
// given: both close before its last job (queueLast(): the account is removed
// or renamed) and in close(). Any thread; one drain runs at a time.
class AccountWriteQueue final
{
public:
    explicit AccountWriteQueue(std::shared_ptr<AccountReader> reader);
    ~AccountWriteQueue();
    AccountWriteQueue(const AccountWriteQueue &) = delete;
    AccountWriteQueue &operator=(const AccountWriteQueue &) = delete;

    const QString &login() const { return m_reader->login(); }

    // A job: `work` runs on the queue's connection (not called when it is
    // not open), then `after` on the same thread with work's status, the
    // open's error, or the exception work threw (the queue goes on).
    using Work = std::function<DbStatus(Database &db)>;
    using After = std::function<void(const DbStatus &status)>;
    // Appends a job; true when the caller must start a drain (the queue has
    // its connection and no drain runs). A job queued before the queue has
    // its connection is held and runs once it has it, in order. Once closed,
    // or after the last job, `after` gets an error here and nothing is
    // queued. `what` names the job for the closing window while it runs (""
    // for a short write).
    bool queue(Work work, After after, QString what = QString());
    // Hands the queue its open connection; true when jobs are held and the
    // caller must drain them. Refused (the connection is closed) when closed.
    bool open(Database db);
    // The queue's connection could not be opened: each held job is told
    // `error`, and so is every job queued later. True when a last job is
    // held: the caller must drain (it runs all the same).
    bool failOpen(const DbError &error);
    // Runs the queued jobs in order until none is left (the thread of a
    // task). It runs to the end of the queue whatever stop flags say, so a
    // write queued before the shutdown is made before the program ends.
    void drain();

    // What becomes of the jobs queued before the last one.
    enum class Before {
        Run, // they run first (a rename: they belong in the copy)
        End, // they are ended (a removal): told `ended`, the running one asked to stop
    };
    // Appends the queue's last job, after which nothing is queued: from now
    // on queue() is told `ended`. `last` runs once the jobs before it ran or
    // were ended, with both the reader and the queue's connection closed, on
    // the draining thread (or the one that found the queue cannot open):
    // whatever became of the queue, it runs; then `after` gets its status.
    // True when the caller must start a drain.
    bool queueLast(Before before, const DbError &ended, std::function<DbStatus()> last, After after);
    // True once a last job that ends the jobs before it was queued: a long
    // job that looks at it stops at its next step.
    bool ending() const { return m_ending.load(); }

    // True while jobs wait or run (the shutdown waits for them).
    bool busy() const;
    // The `what` of the job that runs now; "" when none runs or it has none.
    QString runningJob() const;
    // Goes up while the queue's statements work (Database::countProgress);
    // a job that waits for a lock, or for anything else, leaves it as it is.
    // The shutdown waits for a job as long as it moves on.
    quint64 progress() const { return m_progress.load(std::memory_order_relaxed); }

    // Marks the queue and the reader closed (never blocks): no connection
    // opens from now on, the reader's use() fails, and held jobs are told.
    void markClosed();
    // markClosed(), then closes the reader once its user is done and the
    // queue's connection once its jobs ran (a job already queued on the open
    // connection still runs first). Waits for the reader's turn: never on
    // the GUI thread.
    void close();
    bool isClosed() const { return m_closed.load(); }

private:
    struct Job
    {
        Work work;
        After after;
        std::function<DbStatus()> last; // set for the last job
        QString what;
    };
    // Closes both connections, then runs the last job (the draining thread).
    void runLast(const Job &job);
    // Pops the held jobs and tells each `error` (outside the lock).
    void failHeld(const DbError &error);

    const std::shared_ptr<AccountReader> m_reader;
    std::atomic_bool m_closed{false};
    mutable std::mutex m_lock;
    std::deque<Job> m_jobs;              // under m_lock
    bool m_draining = false;             // under m_lock: a drain runs
    bool m_open = false;                 // under m_lock: m_writer is open
    std::optional<DbError> m_openFailed; // under m_lock: it cannot open
    std::optional<DbError> m_lastQueued; // under m_lock: what a job queued after the last is told
    std::atomic_bool m_ending{false};
    QString m_running;                  // under m_lock: the running job's `what`
    std::atomic<quint64> m_progress{0}; // counted by m_writer's statements
    Database m_writer; // the queue's; only the draining thread (or the one that hands it over)
};
