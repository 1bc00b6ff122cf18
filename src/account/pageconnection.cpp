#include "account/pageconnection.h"

#include "account/accountdb.h"
#include "platform/threadgroup.h"

#include <chrono>
#include <exception>

namespace {

// How often a waiting caller looks at its stop flag.
constexpr std::chrono::milliseconds kStopCheck{20};

// The cache size as SQLite takes it (a negative size counts KiB); a PRAGMA
// takes no bound values, so the figure stands in the text.
constexpr const char *kCacheSize = "PRAGMA cache_size = -196608";
static_assert(PageConnection::kCacheKiB == 196608);

DbError stopped()
{
    return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("stopped while waiting for the connection"));
}

DbError closedError()
{
    return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is closed"));
}

// Runs a job's work; an exception becomes its error.
DbStatus runJob(const PageConnection::Work &work, Database &db)
{
    if (!db.isOpen())
        return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is not open"));
    try {
        return work(db);
    } catch (const std::exception &e) {
        return DbError(DbError::Kind::Usage, 0,
                       QStringLiteral("the write failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("the write failed"));
    }
}

// Hands a job its outcome; what `after` throws stops neither the drain nor
// the jobs behind it.
void tell(const PageConnection::After &after, const DbStatus &status)
{
    if (!after)
        return;
    try {
        after(status);
    } catch (const std::exception &e) {
        qWarning("Plumora: a queued write's outcome could not be handed on: %s", e.what());
    } catch (...) {
        qWarning("Plumora: a queued write's outcome could not be handed on");
    }
}

} // namespace

// The connection is held through a flag under a plain mutex, waited for on a
// condition variable, so that a waiting caller can look at its stop flag now
// and then. (A timed mutex held for the length of the work did the same, but
// its timed lock is a call that ThreadSanitizer does not follow here, so every
// hand-over between two tasks showed as a race.)
class PageConnection::Turn
{
public:
    // Waits until the connection is free, or until `stop` turned true.
    Turn(PageConnection &c, const std::atomic_bool *stop) : m_c(c)
    {
        std::unique_lock lock(m_c.m_lock);
        while (m_c.m_busy) {
            if (stop && stop->load())
                return;
            m_c.m_free.wait_for(lock, kStopCheck);
        }
        m_c.m_busy = m_taken = true;
    }
    ~Turn()
    {
        if (!m_taken)
            return;
        {
            std::lock_guard lock(m_c.m_lock);
            m_c.m_busy = false;
        }
        m_c.m_free.notify_one();
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    bool taken() const { return m_taken; }

private:
    PageConnection &m_c;
    bool m_taken = false;
};

PageConnection::PageConnection(QString login) : m_login(std::move(login)) {}

PageConnection::~PageConnection() = default;

DbStatus PageConnection::use(const std::atomic_bool *stop, const std::function<DbStatus(Database &db)> &work)
{
    const Turn turn(*this, stop);
    if (!turn.taken())
        return stopped();
    if (m_closed)
        return closedError();
    if (!m_db.isOpen()) {
        ++m_opens;
        if (DbStatus st = openReader(m_db); !st)
            return st;
    }
    return work(m_db);
}

DbStatus PageConnection::useSplit(const std::atomic_bool *stop, const SplitWork &work)
{
    return use(stop, [&](Database &db) {
        bool lent = false;
        const SpareConnections spares = [&](int count) {
            lent = true;
            return openSpares(count);
        };
        const DbStatus status = work(db, spares);
        if (lent)
            for (const std::unique_ptr<Database> &spare : m_spares)
                if (spare->isOpen())
                    (void)spare->exec(QStringLiteral("PRAGMA shrink_memory"));
        return status;
    });
}

DbStatus PageConnection::openReader(Database &db) const
{
    DbStatus st = AccountDb::openConnection(db, m_login); // marked for the GUI-thread check
    if (st)
        st = db.exec(QString::fromLatin1(kCacheSize));
    if (!st)
        db.close();
    return st;
}

DbResult<std::vector<Database *>> PageConnection::openSpares(int count)
{
    while (int(m_spares.size()) < count)
        m_spares.push_back(std::make_unique<Database>());
    // Each keyed open derives the key: they run side by side.
    std::vector<DbStatus> opened(static_cast<size_t>(count));
    ThreadGroup opening(QStringLiteral("spare open"));
    for (int i = 0; i < count; ++i)
        if (!m_spares[size_t(i)]->isOpen())
            opening.start([this, i, &opened] { opened[size_t(i)] = openReader(*m_spares[size_t(i)]); });
    opening.join();
    std::vector<Database *> spares;
    for (int i = 0; i < count; ++i) {
        if (!opened[size_t(i)])
            return opened[size_t(i)].error();
        spares.push_back(m_spares[size_t(i)].get());
    }
    return spares;
}

void PageConnection::closeReaders()
{
    const Turn turn(*this, nullptr);
    m_db.close();
    m_spares.clear();
}

DbStatus PageConnection::release(const std::atomic_bool *stop)
{
    const Turn turn(*this, stop);
    if (!turn.taken())
        return stopped();
    m_spares.clear();
    if (!m_db.isOpen())
        return {};
    return m_db.exec(QStringLiteral("PRAGMA shrink_memory"));
}

bool PageConnection::queue(Work work, After after, QString what)
{
    std::optional<DbError> refused;
    {
        std::lock_guard lock(m_queueLock);
        if (m_lastQueued)
            refused = *m_lastQueued;
        else if (m_closed)
            refused = closedError();
        else if (m_queueFailed)
            refused = *m_queueFailed;
        else
            m_jobs.push_back(
                {.work = std::move(work), .after = std::move(after), .last = {}, .what = std::move(what)});
        if (!refused && m_queueOpen && !m_draining) {
            m_draining = true;
            return true;
        }
    }
    if (refused)
        tell(after, *refused);
    return false;
}

bool PageConnection::openQueue(Database db)
{
    Database refused; // closed after the lock is let go
    std::lock_guard lock(m_queueLock);
    if (m_closed || m_queueOpen) {
        refused = std::move(db);
        return false;
    }
    m_writer = std::move(db);
    m_writer.countProgress(&m_progress);
    m_queueOpen = true;
    if (m_jobs.empty() || m_draining)
        return false;
    m_draining = true;
    return true;
}

bool PageConnection::failQueue(const DbError &error)
{
    {
        std::lock_guard lock(m_queueLock);
        if (m_queueOpen)
            return false;
        m_queueFailed = error;
    }
    failHeld(error);
    // A last job held for the queue still runs.
    std::lock_guard lock(m_queueLock);
    if (m_jobs.empty() || m_draining)
        return false;
    m_draining = true;
    return true;
}

void PageConnection::failHeld(const DbError &error)
{
    std::deque<Job> held;
    {
        std::lock_guard lock(m_queueLock);
        if (m_queueOpen)
            return; // a drain runs them
        held.swap(m_jobs);
        // The last job is not told: it runs whatever became of the queue.
        for (auto it = held.begin(); it != held.end();)
            if (it->last) {
                m_jobs.push_back(std::move(*it));
                it = held.erase(it);
            } else {
                ++it;
            }
    }
    for (const Job &job : held)
        tell(job.after, error);
}

bool PageConnection::queueLast(Before before, const DbError &ended, std::function<DbStatus()> last,
                               After after)
{
    std::deque<Job> endedJobs;
    {
        std::lock_guard lock(m_queueLock);
        if (!m_lastQueued) {
            m_lastQueued = ended;
            if (before == Before::End) {
                m_ending = true;
                endedJobs.swap(m_jobs);
            }
            m_jobs.push_back({.work = {}, .after = std::move(after), .last = std::move(last), .what = {}});
        } else {
            endedJobs.push_back({.work = {},
                                 .after = std::move(after),
                                 .last = {},
                                 .what = {}}); // one last job only: a second is told
        }
    }
    for (const Job &job : endedJobs)
        tell(job.after, ended);
    std::lock_guard lock(m_queueLock);
    if (m_draining || m_jobs.empty() || !(m_queueOpen || m_queueFailed || m_closed))
        return false; // a drain runs it, or the opening (or its failure) starts one
    m_draining = true;
    return true;
}

void PageConnection::runLast(const Job &job)
{
    // Nothing of this connection opens again, and neither connection is
    // open while the last job runs.
    m_closed = true;
    closeReaders();
    m_writer.close();
    DbStatus status;
    try {
        status = job.last();
    } catch (const std::exception &e) {
        status = DbError(DbError::Kind::Usage, 0, QString::fromUtf8(e.what()));
    } catch (...) {
        status = DbError(DbError::Kind::Usage, 0, QStringLiteral("the account's last job failed"));
    }
    tell(job.after, status);
}

void PageConnection::drain()
{
    for (;;) {
        Job job;
        bool closeWriter = false;
        {
            std::lock_guard lock(m_queueLock);
            m_running.clear();
            if (m_jobs.empty()) {
                if (!m_closed || !m_writer.isOpen()) {
                    m_draining = false;
                    return;
                }
                closeWriter = true;
            } else {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_running = job.what;
            }
        }
        if (closeWriter) {
            m_writer.close();
            continue;
        }
        if (job.last) {
            runLast(job);
            continue;
        }
        // No stop flag: a queued write is made even while the program ends.
        tell(job.after, runJob(job.work, m_writer));
    }
}

bool PageConnection::queueBusy() const
{
    std::lock_guard lock(m_queueLock);
    return m_draining || !m_jobs.empty();
}

QString PageConnection::runningJob() const
{
    std::lock_guard lock(m_queueLock);
    return m_running;
}

bool PageConnection::queueSettled() const
{
    std::lock_guard lock(m_queueLock);
    return m_queueOpen || m_queueFailed || m_closed;
}

void PageConnection::markClosed()
{
    m_closed = true;
    failHeld(closedError());
}

void PageConnection::close()
{
    markClosed();
    closeReaders();
    {
        std::lock_guard lock(m_queueLock);
        if (m_draining || !m_writer.isOpen())
            return; // the drain closes it after its last job
        m_draining = true;
    }
    m_writer.close();
    std::lock_guard lock(m_queueLock);
    m_draining = false;
}
