#pragma once
#include "account/splitread.h"
#include "platform/database.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The account's reader: the long-lived connection for the pages' reads off
// the GUI thread (the list loaders, their stale-profile queries and counts,
// the page buttons' longer statements), lent to one thread at a time, with
// spare connections for a large list read in parts. One per account, opened
// by its first use (a keyed open costs a key derivation, so it is made once,
// not per load), with a page cache that keeps what the connection read, so
// that a list read on it whole (a small account's) and shown again while the
// file is unchanged is read from memory; SQLite drops the cache by itself
// whenever another connection wrote to the file. A large list is read in
// parts on the spares, whose pages are given back when the read ends: it is
// held once, by the list, and read from the file again each time it is
// shown (the first-open benchmark's second showing takes as long as the
// first). The pages'
// writes go on the account's AccountWriteQueue, which also closes the reader
// before its last job. It never serves the GUI thread: it is marked so (see
// Database::forbidGuiThread), and a statement prepared there is reported.
// Any thread: use(), useSplit(), release() and close() take turns, one
// holding the connection while the others wait for it.
class AccountReader final
{
public:
    explicit AccountReader(QString login);
    ~AccountReader();
    AccountReader(const AccountReader &) = delete;
    AccountReader &operator=(const AccountReader &) = delete;

    // The page cache of the connection and of each spare, in KiB: room, while
    // a list is read, for the profiles and follow lists of an account with a
    // few hundred thousand users. Pages are taken only as they are read.
    static constexpr int kCacheKiB = 192 * 1024;

    const QString &login() const { return m_login; }

    // Lends the connection to the calling thread for the length of `work`,
    // opening it first when it is not open (a failed opening is returned and
    // tried again by the next use). One user at a time: a second caller
    // waits until it is free, or gives up (Kind NotOpen) when its stop flag
    // turns true meanwhile. `stop` may be null. Fails once closed. Never on
    // the GUI thread.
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

    // Marks the reader closed (never blocks): nothing opens from now on and
    // use() fails.
    void markClosed();
    // markClosed(), then closes the connection and its spares once their
    // user is done, so that the file's space is given back once it is
    // deleted (waits for its turn: never on the GUI thread).
    void close();
    // What use() of a closed reader gives (the write queue's jobs are told
    // the same once it is closed).
    static DbError closedError();

    // How many keyed opens the reader made (tests).
    int opens() const { return m_opens.load(); }

private:
    // Lends the connection to the calling thread until it is destroyed.
    class Turn;
    // Opens `db` on the account's file with the page cache's size (the
    // thread whose turn it is, or one it waits for).
    DbStatus openReader(Database &db) const;
    // The first `count` spares, opened (the thread whose turn it is).
    DbResult<std::vector<Database *>> openSpares(int count);

    const QString m_login;
    std::mutex m_lock;
    std::condition_variable m_free;
    bool m_busy = false;                             // under m_lock: a thread holds the connection
    Database m_db;                                   // only the thread whose turn it is
    std::vector<std::unique_ptr<Database>> m_spares; // the same, and the threads it lends them to
    std::atomic_int m_opens{0};
    std::atomic_bool m_closed{false};
};
