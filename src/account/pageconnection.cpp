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

// Takes `lock`, waiting while another thread holds it; false when `stop`
// turned true first.
bool take(std::unique_lock<std::timed_mutex> &lock, const std::atomic_bool *stop)
{
    while (!lock.try_lock_for(kStopCheck)) {
        if (stop && stop->load())
            return false;
    }
    return true;
}

DbError stopped()
{
    return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("stopped while waiting for the connection"));
}

} // namespace

PageConnection::PageConnection(QString login) : m_login(std::move(login)) {}

PageConnection::~PageConnection() = default;

DbStatus PageConnection::use(const std::atomic_bool *stop, const std::function<DbStatus(Database &db)> &work)
{
    std::unique_lock lock(m_lock, std::defer_lock);
    if (!take(lock, stop))
        return stopped();
    if (!m_db.isOpen()) {
        ++m_opens;
        DbStatus st = AccountDb::openConnection(m_db, m_login);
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
    std::unique_lock lock(m_lock, std::defer_lock);
    if (!take(lock, stop))
        return stopped();
    if (!m_db.isOpen())
        return {};
    return m_db.exec(QStringLiteral("PRAGMA shrink_memory"));
}
