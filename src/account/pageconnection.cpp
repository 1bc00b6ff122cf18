#include "account/pageconnection.h"

#include "account/accountdb.h"

#include <chrono>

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
    if (!m_db.isOpen()) {
        ++m_opens;
        DbStatus st = AccountDb::openConnection(m_db, m_login);
        m_db.forbidGuiThread();
        if (st)
            st = m_db.exec(QString::fromLatin1(kCacheSize));
        if (!st) {
            m_db.close();
            return st;
        }
    }
    return work(m_db);
}

DbStatus PageConnection::release(const std::atomic_bool *stop)
{
    const Turn turn(*this, stop);
    if (!turn.taken())
        return stopped();
    if (!m_db.isOpen())
        return {};
    return m_db.exec(QStringLiteral("PRAGMA shrink_memory"));
}

bool PageConnection::queue(Work work, After after)
{
    std::lock_guard lock(m_queueLock);
    m_jobs.push_back({std::move(work), std::move(after)});
    if (m_draining)
        return false;
    m_draining = true;
    return true;
}

void PageConnection::drain()
{
    for (;;) {
        Job job;
        {
            std::lock_guard lock(m_queueLock);
            if (m_jobs.empty()) {
                m_draining = false;
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // No stop flag: a queued write is made even while the program ends.
        const DbStatus st = use(nullptr, job.work);
        if (job.after)
            job.after(st);
    }
}

bool PageConnection::queueBusy() const
{
    std::lock_guard lock(m_queueLock);
    return m_draining || !m_jobs.empty();
}
