#include "account/accountreader.h"

#include "account/accountdb.h"
#include "platform/threadgroup.h"

#include <chrono>

namespace {

// How often a waiting caller looks at its stop flag.
constexpr std::chrono::milliseconds kStopCheck{20};

// The cache size as SQLite takes it (a negative size counts KiB); a PRAGMA
// takes no bound values, so the figure stands in the text.
constexpr const char *kCacheSize = "PRAGMA cache_size = -196608";
static_assert(AccountReader::kCacheKiB == 196608);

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
class AccountReader::Turn
{
public:
    // Waits until the connection is free, or until `stop` turned true.
    Turn(AccountReader &c, const std::atomic_bool *stop) : m_c(c)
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
    AccountReader &m_c;
    bool m_taken = false;
};

AccountReader::AccountReader(QString login) : m_login(std::move(login)) {}

AccountReader::~AccountReader() = default;

DbStatus AccountReader::use(const std::atomic_bool *stop, const std::function<DbStatus(Database &db)> &work)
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

DbStatus AccountReader::useSplit(const std::atomic_bool *stop, const SplitWork &work)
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

DbStatus AccountReader::openReader(Database &db) const
{
    DbStatus st = AccountDb::openConnection(db, m_login); // marked for the GUI-thread check
    if (st)
        st = db.exec(QString::fromLatin1(kCacheSize));
    if (!st)
        db.close();
    return st;
}

DbResult<std::vector<Database *>> AccountReader::openSpares(int count)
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

DbStatus AccountReader::release(const std::atomic_bool *stop)
{
    const Turn turn(*this, stop);
    if (!turn.taken())
        return stopped();
    m_spares.clear();
    if (!m_db.isOpen())
        return {};
    return m_db.exec(QStringLiteral("PRAGMA shrink_memory"));
}

DbError AccountReader::closedError()
{
    return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is closed"));
}

void AccountReader::markClosed()
{
    m_closed = true;
}

void AccountReader::close()
{
    markClosed();
    const Turn turn(*this, nullptr);
    m_db.close();
    m_spares.clear();
}
