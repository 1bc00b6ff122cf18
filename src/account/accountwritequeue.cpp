#include "account/accountwritequeue.h"

#include <exception>

namespace {

// Runs a job's work; an exception becomes its error.
DbStatus runJob(const AccountWriteQueue::Work &work, Database &db)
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
void tell(const AccountWriteQueue::After &after, const DbStatus &status)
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

AccountWriteQueue::AccountWriteQueue(std::shared_ptr<AccountReader> reader) : m_reader(std::move(reader)) {}

AccountWriteQueue::~AccountWriteQueue() = default;

bool AccountWriteQueue::queue(Work work, After after, QString what)
{
    std::optional<DbError> refused;
    {
        std::lock_guard lock(m_lock);
        if (m_lastQueued)
            refused = *m_lastQueued;
        else if (m_closed)
            refused = AccountReader::closedError();
        else if (m_openFailed)
            refused = *m_openFailed;
        else
            m_jobs.push_back(
                {.work = std::move(work), .after = std::move(after), .last = {}, .what = std::move(what)});
        if (!refused && m_open && !m_draining) {
            m_draining = true;
            return true;
        }
    }
    if (refused)
        tell(after, *refused);
    return false;
}

bool AccountWriteQueue::open(Database db)
{
    Database refused; // closed after the lock is let go
    std::lock_guard lock(m_lock);
    if (m_closed || m_open) {
        refused = std::move(db);
        return false;
    }
    m_writer = std::move(db);
    m_writer.countProgress(&m_progress);
    m_open = true;
    if (m_jobs.empty() || m_draining)
        return false;
    m_draining = true;
    return true;
}

bool AccountWriteQueue::failOpen(const DbError &error)
{
    {
        std::lock_guard lock(m_lock);
        if (m_open)
            return false;
        m_openFailed = error;
    }
    failHeld(error);
    // A last job held for the queue still runs.
    std::lock_guard lock(m_lock);
    if (m_jobs.empty() || m_draining)
        return false;
    m_draining = true;
    return true;
}

void AccountWriteQueue::failHeld(const DbError &error)
{
    std::deque<Job> held;
    {
        std::lock_guard lock(m_lock);
        if (m_open)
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

bool AccountWriteQueue::queueLast(Before before, const DbError &ended, std::function<DbStatus()> last,
                                  After after)
{
    std::deque<Job> endedJobs;
    {
        std::lock_guard lock(m_lock);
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
    std::lock_guard lock(m_lock);
    if (m_draining || m_jobs.empty() || !(m_open || m_openFailed || m_closed))
        return false; // a drain runs it, or the opening (or its failure) starts one
    m_draining = true;
    return true;
}

void AccountWriteQueue::runLast(const Job &job)
{
    // Nothing of the account opens again, and neither the reader nor the
    // queue's connection is open while the last job runs.
    m_closed = true;
    m_reader->close();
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

void AccountWriteQueue::drain()
{
    for (;;) {
        Job job;
        bool closeWriter = false;
        {
            std::lock_guard lock(m_lock);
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

bool AccountWriteQueue::busy() const
{
    std::lock_guard lock(m_lock);
    return m_draining || !m_jobs.empty();
}

QString AccountWriteQueue::runningJob() const
{
    std::lock_guard lock(m_lock);
    return m_running;
}

void AccountWriteQueue::markClosed()
{
    m_closed = true;
    m_reader->markClosed();
    failHeld(AccountReader::closedError());
}

void AccountWriteQueue::close()
{
    markClosed();
    m_reader->close();
    {
        std::lock_guard lock(m_lock);
        if (m_draining || !m_writer.isOpen())
            return; // the drain closes it after its last job
        m_draining = true;
    }
    m_writer.close();
    std::lock_guard lock(m_lock);
    m_draining = false;
}
