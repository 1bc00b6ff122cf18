#include "platform/database.h"

#include "platform/fileholders.h"
#include "platform/sqlitememory.h"

#include "platform/uibridge.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
constexpr int kDefaultBusyTimeoutMs = 20000;

// Creates `path` as an empty owner-only file; false with errno set when it
// could not. An existing file (or a link in its place) is left alone.
bool createOwnerOnly(const QByteArray &nativePath, bool &created)
{
    created = false;
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    created = true;
    return true;
}
} // namespace

void Database::Closer::operator()(sqlite3 *db) const
{
    // close_v2 defers the close until the last statement made from the
    // connection is finalized, so a statement that outlives close() stays safe.
    sqlite3_close_v2(db);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

DbStatus Database::fail(DbError error)
{
    m_lastError = std::move(error);
    return m_lastError;
}

DbStatus Database::succeed()
{
    m_lastError = DbError();
    return {};
}

DbError Database::notOpen() const
{
    return DbError(DbError::Kind::NotOpen, SQLITE_MISUSE, QStringLiteral("the database is not open"));
}

DbError Database::errorFromDb(DbError::Kind kind, int rc, const QString &sql) const
{
    sqlite3 *db = m_db.get();
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return DbError(kind, code, message, sql);
}

namespace {
Database::OpenObserver g_openObserver;
} // namespace

void Database::setOpenObserver(OpenObserver observer)
{
    g_openObserver = std::move(observer);
}

namespace {
Database::GuiUseObserver g_guiUseObserver;
} // namespace

Database::GuiUseObserver Database::setGuiUseObserver(GuiUseObserver observer)
{
    return std::exchange(g_guiUseObserver, std::move(observer));
}

void Database::checkGuiThread(const QString &sql) const
{
    if (!m_offGuiOnly || !UiBridge::isGuiThread())
        return;
    if (g_guiUseObserver) {
        g_guiUseObserver(*this, sql);
        return;
    }
    // Once per file name and statement (runs on the GUI thread only).
    static QSet<QString> told;
    const QString use = QFileInfo(m_path).fileName() + QStringLiteral(": ") + sql;
    if (!told.contains(use)) {
        told.insert(use);
        qWarning("Plumora: an account database was used on the GUI thread: %s", qPrintable(use));
    }
}

DbStatus Database::open(const QString &path, const QByteArray &key, OpenMode mode)
{
    if (g_openObserver)
        g_openObserver(path);
    close();
    m_path = path;
    checkGuiThread(QStringLiteral("<keyed open>"));
    m_created = false;
    // A file that changes hands (deleted, copied to another name) is opened
    // by no one but the thread that hands it over.
    if (!FileHolders::mayOpen(path))
        return fail(DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                            QStringLiteral("the file %1 is being closed").arg(QFileInfo(path).fileName())));
    if (key.isEmpty())
        return fail(DbError(DbError::Kind::Usage, SQLITE_MISUSE,
                            QStringLiteral("an empty key would leave the database unencrypted")));

    const QByteArray native = QFile::encodeName(path);
    if (!QFileInfo::exists(path)) {
        if (mode == OpenMode::OpenExisting)
            return fail(DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                                QStringLiteral("no database file at %1").arg(path)));
        // Made here rather than by SQLite so that the file is owner-only from
        // its first byte on; SQLite gives its journal files the same mode.
        if (!createOwnerOnly(native, m_created))
            return fail(DbError(
                DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)))));
    }

    auto failOpen = [&](DbError error) {
        m_db.reset();
        if (m_created)
            QFile::remove(path); // still empty: nothing was written to it
        m_created = false;
        return fail(std::move(error));
    };

    // Once, before the process's first connection: a connection's page cache
    // takes room for each page as it reads it, instead of room for a hundred
    // pages at its first read that it keeps while idle (an open account holds
    // three connections, and up to four more while it shows a large list,
    // most of them idle most of the time); the pages come from memory backed
    // by large pages (platform/sqlitememory.h).
    static const bool configured = [] {
        const bool memory = installSqliteMemory();
        return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK && memory;
    }();
    (void)configured;
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(native.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    m_db.reset(raw); // closed again below on failure; open_v2 may return a handle even then
    if (rc != SQLITE_OK)
        return failOpen(errorFromDb(DbError::Kind::CannotOpen, rc));
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_key(raw, key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        return failOpen(errorFromDb(DbError::Kind::CannotOpen, SQLITE_ERROR));
    if (!m_busy) // moved from before
        m_busy = std::make_unique<BusyWait>();
    m_busy->timeoutMs = kDefaultBusyTimeoutMs;
    sqlite3_busy_handler(raw, &Database::waitWhileBusy, m_busy.get());

    // The key only takes effect on the first read: check it now, so that a
    // wrong key is reported as such instead of as a failure of a later query.
    const int check = sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const bool wrongKey = (check & 0xff) == SQLITE_NOTADB;
        return failOpen(errorFromDb(wrongKey ? DbError::Kind::WrongKey : DbError::Kind::CannotOpen, check));
    }
    m_holder = FileHolders::hold(path);
    return succeed();
}

int Database::waitWhileBusy(void *wait, int tries)
{
    // SQLite's own time-out sleeps ever longer between looks (up to 100 ms),
    // so a writer that waits behind a batch of short transactions may keep
    // missing the gaps between them; a look every 1-2 ms does not.
    auto *busy = static_cast<BusyWait *>(wait);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (tries == 0)
        busy->sinceMs = now;
    if (now - busy->sinceMs >= busy->timeoutMs)
        return 0;
    if (busy->stopped && busy->stopped())
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(tries < 20 ? 500 : 2000));
    return 1;
}

void Database::setStopCheck(std::function<bool()> stopped)
{
    if (!m_busy) // moved from before
        m_busy = std::make_unique<BusyWait>();
    m_busy->stopped = std::move(stopped);
}

namespace {
int countStep(void *counter)
{
    static_cast<std::atomic<quint64> *>(counter)->fetch_add(1, std::memory_order_relaxed);
    return 0; // never interrupts
}

int countStatement(unsigned, void *counter, void *, void *)
{
    static_cast<std::atomic<quint64> *>(counter)->fetch_add(1, std::memory_order_relaxed);
    return 0;
}
} // namespace

void Database::countProgress(std::atomic<quint64> *counter, int steps)
{
    if (!m_db)
        return;
    m_progress = counter;
    // Each statement that starts counts (a batch of short inserts), and so
    // does every `steps` steps of one that runs long (a big sort or copy).
    if (counter) {
        sqlite3_trace_v2(m_db.get(), SQLITE_TRACE_STMT, &countStatement, counter);
        sqlite3_progress_handler(m_db.get(), steps, &countStep, counter);
    } else {
        sqlite3_trace_v2(m_db.get(), 0, nullptr, nullptr);
        sqlite3_progress_handler(m_db.get(), 0, nullptr, nullptr);
    }
}

void Database::close()
{
    m_db.reset();
    m_holder.reset();
}

DbStatus Database::setBusyTimeout(int ms)
{
    if (!m_db)
        return fail(notOpen());
    m_busy->timeoutMs = ms;
    return succeed();
}

SqlStatement Database::prepare(const QString &sql)
{
    checkGuiThread(sql);
    if (!m_db) {
        DbError e = notOpen();
        m_lastError = DbError(e.kind(), e.code(), e.message(), sql);
        return SqlStatement(m_lastError);
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(m_db.get(), utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        m_lastError = errorFromDb(DbError::Kind::Sql, rc, sql);
        return SqlStatement(m_lastError);
    }
    SqlStatement statement(stmt, sql);
    if (!stmt) {
        m_lastError =
            DbError(DbError::Kind::Usage, SQLITE_MISUSE, QStringLiteral("no statement in the text"), sql);
        return SqlStatement(m_lastError);
    }
    // A second statement would be ignored silently: refuse it (see execScript).
    sqlite3_stmt *second = nullptr;
    const char *end = utf8.constData() + utf8.size();
    if (tail && tail < end) {
        const int rcTail =
            sqlite3_prepare_v2(m_db.get(), tail, static_cast<int>(end - tail), &second, nullptr);
        if (second || rcTail != SQLITE_OK) {
            sqlite3_finalize(second);
            m_lastError = DbError(DbError::Kind::Usage, SQLITE_MISUSE,
                                  QStringLiteral("more than one statement in the text"), sql);
            return SqlStatement(m_lastError);
        }
    }
    m_lastError = DbError();
    return statement;
}

SqlStatement Database::query(const QString &sql, const SqlParams &params)
{
    SqlStatement st = prepare(sql);
    if (st.isValid())
        (void)st.bindAll(params);
    m_lastError = st.error();
    return st;
}

DbStatus Database::exec(const QString &sql, const SqlParams &params)
{
    SqlStatement st = query(sql, params);
    if (st.isValid())
        (void)st.exec();
    m_lastError = st.error();
    return m_lastError;
}

std::optional<SqlValue> Database::scalar(const QString &sql, const SqlParams &params)
{
    SqlStatement st = query(sql, params);
    std::optional<SqlValue> result;
    if (st.next())
        result = st.value(0);
    m_lastError = st.error();
    return result;
}

DbStatus Database::execScript(const QString &sql)
{
    if (!m_db)
        return fail(notOpen());
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return succeed();
    const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_db.get()));
    sqlite3_free(message);
    return fail(DbError(DbError::Kind::Sql, sqlite3_extended_errcode(m_db.get()), text, sql));
}

void Database::execQuietly(const char *sql)
{
    if (m_db)
        sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db.get()) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db.get()) : 0;
}

void Database::releaseMemory()
{
    if (m_db)
        sqlite3_db_release_memory(m_db.get());
}

qint64 Database::cacheBytes() const
{
    int used = 0, highest = 0;
    if (!m_db || sqlite3_db_status(m_db.get(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK)
        return 0;
    return used;
}

bool Database::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db.get()) == 0;
}

DbStatus Database::backupTo(Database &target)
{
    if (!m_db || !target.m_db)
        return fail(notOpen());
    sqlite3_backup *backup = sqlite3_backup_init(target.m_db.get(), "main", m_db.get(), "main");
    if (!backup)
        return fail(target.errorFromDb(DbError::Kind::Sql, sqlite3_errcode(target.m_db.get())));
    int rc = SQLITE_OK;
    // A lock held by another connection is waited out a while, as a statement would.
    for (int tries = 0; tries < 200; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(100);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return fail(target.errorFromDb(DbError::Kind::Sql, rc));
    if (finished != SQLITE_OK)
        return fail(target.errorFromDb(DbError::Kind::Sql, finished));
    return succeed();
}
