#pragma once
#include "platform/sqlstatement.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// One connection to an encrypted SQLite (SQLCipher) database file.
//
// Thread: a connection is used by one thread at a time and is not shared
// across threads; a thread that needs a database opens its own connection to
// the file. Statements made from it follow the same rule.
//
// Values: every value goes into SQL through a `?` and the parameter list,
// never into the SQL text. A table or column name that varies is chosen from a
// fixed list in the calling code.
//
// Errors: calls return a DbStatus (see sqlstatement.h) that tests false on
// failure and holds a DbError with the database's own message; orThrow() turns
// it into an exception. lastError() repeats the error of the latest call made
// through this object (Kind None after a call that succeeded), which is how
// the calls that return a value (scalar()) report failure.
//
//     Database db;
//     if (auto st = db.open(path, key); !st) return st.error();
//     db.exec("insert into t(message) values(?)", {text}).orThrow();
//
// Lifetime: close() is explicit and may be called any number of times; the
// destructor closes. A statement still alive at close() keeps the file open
// until the statement is destroyed.
class Database final
{
public:
    enum class OpenMode {
        OpenOrCreate, // make a new file when none exists
        OpenExisting, // fail (CannotOpen) when the file does not exist
    };

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    // A connection moves whole: one opened on a Task is handed to the thread
    // that uses it from then on. The target's own connection is closed first.
    Database(Database &&) = default;
    Database &operator=(Database &&) = default;

    // Called at the start of every keyed open(), on the opening thread, with
    // the file's path: tests count the keyed opens (each costs a key
    // derivation) and the threads they happen on. Set it while no other
    // thread opens; empty removes it.
    using OpenObserver = std::function<void(const QString &path)>;
    static void setOpenObserver(OpenObserver observer);

    // Marks the connection as one the GUI thread must not use (an account's
    // file, whose write lock a worker may hold for seconds). From then on a
    // keyed open() and every statement prepared on the GUI thread are
    // reported to the GUI-use observer, or, without one, as a warning, once
    // per file name and statement (the open as the text "<keyed open>"). Mark before open() so that the open
    // itself is checked; the mark stays through close() and a move. A check
    // that finds such uses; the open and the statement still run.
    void forbidGuiThread() { m_offGuiOnly = true; }
    bool guiThreadForbidden() const { return m_offGuiOnly; }
    using GuiUseObserver = std::function<void(const Database &db, const QString &sql)>;
    // Set it while no other thread opens or prepares; empty removes it.
    // Returns the observer it replaces.
    static GuiUseObserver setGuiUseObserver(GuiUseObserver observer);

    // Opens `path` and keys it with the key's bytes. The key is checked at once
    // by reading the schema: a key that does not decrypt the file (or a file
    // that is no database) fails with Kind WrongKey and leaves the connection
    // closed. An empty key is refused (it would leave the file unencrypted).
    // A file this call creates is made owner-only (0600) before anything is
    // written to it; the folder must exist. Sets a busy time-out of 20 s.
    // An open connection is closed first. While it is open the connection
    // is counted among the file's holders (FileHolders); a file barred by
    // another thread is not opened (CannotOpen).
    DbStatus open(const QString &path, const QByteArray &key, OpenMode mode = OpenMode::OpenOrCreate);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }
    // True when the latest open() made a new file.
    bool created() const { return m_created; }

    // How long a statement waits for a lock held by another connection before
    // it fails with a busy error (DbError::isBusy()). The wait looks again
    // every millisecond or two, so a lock that is let go between two short
    // transactions of a long batch (an import) is taken at once.
    DbStatus setBusyTimeout(int ms);
    // Ends the busy wait early: while `stopped` (called on the connection's
    // thread at every look) says true, a statement that waits for a lock
    // fails at once with the busy error instead of waiting out the time-out.
    // Empty (the default) waits the whole time-out. It stays set through a
    // move and a later open().
    void setStopCheck(std::function<bool()> stopped);
    // Counts the work of the connection's statements: `counter` goes up as
    // each statement starts and every `steps` engine steps within one (a
    // statement that waits for a lock takes none), so that another thread
    // can tell a long write that moves on (an import of many short inserts,
    // one long sort) from one that is stuck. It must outlive the connection's
    // statements; null stops the counting.
    void countProgress(std::atomic<quint64> *counter, int steps = 16);
    // Counts one step of work on the rows a statement gave (a long loop over
    // them after the read), like a statement's steps; nothing when no
    // counter is set.
    void noteProgress()
    {
        if (m_progress)
            m_progress->fetch_add(1, std::memory_order_relaxed);
    }

    // Prepares one statement. Check isValid()/failed() before use.
    SqlStatement prepare(const QString &sql);
    // Prepares one statement and binds `params` to its `?` in order; errors of
    // either step are kept on the statement (see SqlStatement).
    SqlStatement query(const QString &sql, const SqlParams &params = {});
    // Runs one statement with bound parameters to its end; rows are ignored.
    DbStatus exec(const QString &sql, const SqlParams &params = {});
    // The first column of the first row, or nullopt when there is no row or
    // the query failed (lastError() tells which).
    std::optional<SqlValue> scalar(const QString &sql, const SqlParams &params = {});
    // Runs a script of several statements separated by ';' that takes no
    // values (schema creation). Stops at the first failing statement.
    DbStatus execScript(const QString &sql);

    // Row id of the latest successful insert on this connection.
    qint64 lastInsertRowId() const;
    // Rows changed by the latest insert, update or delete.
    int changes() const;
    // Gives back every page of the connection's cache that no statement is
    // using (a connection left idle for a while need not keep them; they are
    // read again from the file when next needed).
    void releaseMemory();
    // The bytes the connection's page cache holds now.
    qint64 cacheBytes() const;
    // True while a transaction is open on this connection.
    bool inTransaction() const;

    const DbError &lastError() const { return m_lastError; }

    // Copies the whole database into `target` (open, same key) through
    // SQLite's backup interface, in one step: the copy is one consistent state
    // of the file even while other connections write to it.
    DbStatus backupTo(Database &target);

private:
    friend class Transaction;
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    DbStatus fail(DbError error);
    DbStatus succeed();
    DbError notOpen() const;
    // Reports `sql` to the GUI-use observer when the connection is marked and
    // this is the GUI thread.
    void checkGuiThread(const QString &sql) const;
    DbError errorFromDb(DbError::Kind kind, int rc, const QString &sql = QString()) const;
    // Runs a fixed statement without touching lastError() (rollback on unwind).
    void execQuietly(const char *sql);

    // The busy wait of the connection; on the heap, as SQLite keeps its
    // address while the Database may move.
    struct BusyWait
    {
        int timeoutMs = 0;
        qint64 sinceMs = 0;            // when the current wait began (monotonic clock)
        std::function<bool()> stopped; // ends the wait at once when true
    };
    static int waitWhileBusy(void *wait, int tries);

    std::unique_ptr<BusyWait> m_busy = std::make_unique<BusyWait>();
    std::unique_ptr<sqlite3, Closer> m_db;
    std::shared_ptr<void> m_holder; // counts the open connection (FileHolders)
    QString m_path;
    bool m_created = false;
    bool m_offGuiOnly = false;
    std::atomic<quint64> *m_progress = nullptr; // countProgress()'s counter
    DbError m_lastError;
};
