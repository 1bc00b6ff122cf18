#pragma once
#include "platform/database.h"
#include "store/globalsettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The program-wide database "settings.pl3" in the data folder: the global
// settings (table `settings`), the follow / follow-back / unfollow / block
// queue (table `fub`) and the list of accounts (table `accounts`). Every SQL
// statement on these tables lives here; every value is bound.
//
// Thread: one object is one connection and is used by one thread. The main
// window opens its own with openDB(); a worker that needs the file (the queue
// worker, the update check) makes its own object and calls connect().
class GlobalDb final
{
public:
    enum class OpenResult {
        Ok,
        CouldNotConnect, // the file exists but cannot be opened (wrong key, not a database)
        ErrorCreating,   // the file did not exist and could not be made
    };

    // One row of the queue.
    struct QueueRow
    {
        QString login;
        QString action; // "Follow", "FollowBack", "UnFollow" or "Block"
        QString screenname;
        qint64 id = 0;
        bool operator==(const QueueRow &) const = default;
    };

    static QString fileName() { return QStringLiteral("settings.pl3"); }
    // settings.pl3 in the data folder.
    static QString defaultPath();

    // Opens (or creates) the file and brings it to its start state: the
    // `settings` table with its five default rows when the table is missing (an
    // existing table, even empty, is left as it is), the `fub` table created
    // when missing and emptied, the `accounts` table created when missing.
    // On failure the object stays unconnected and every later call fails.
    OpenResult openDB(const QString &path, const QByteArray &key);
    // Opens an existing file as it is (for a second connection on another thread).
    DbStatus connect(const QString &path, const QByteArray &key);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    // The error of the latest failed open.
    const DbError &lastError() const { return m_db.lastError(); }

    // Copies each stored fixed key into the model; a key without exactly one
    // stored row leaves the model's value as it is.
    void loadsettings(GlobalSettings &settings);
    // Writes the six fixed keys in one transaction (the delays trimmed).
    DbStatus savesettings(const GlobalSettings::Values &values);
    // Any stored value of a settings row (nullopt when there is none).
    std::optional<QString> setting(const QString &key);
    // Stores one settings row (replacing the key's row, if any).
    DbStatus saveSetting(const QString &key, const QString &value);
    // Stores several settings rows in one transaction: all or none.
    DbStatus saveSettings(const QList<std::pair<QString, QString>> &rows);

    // The skipped-update row of a version: "True" or "False".
    DbStatus setSkipUpdate(const QString &version, bool skip);
    // True when exactly one row for the version holds "true" (any letter case).
    bool isUpdateSkipped(const QString &version);

    // Queue. enqueue() fails with a constraint error when the user (id) is
    // queued already, by any account.
    DbStatus enqueue(const QueueRow &row);
    // The row queued first (lowest rowid), if any; its rowid in `rowid`
    // when given.
    std::optional<QueueRow> firstQueued(qint64 *rowid = nullptr);
    // The row queued first whose login `skip` does not pass over.
    std::optional<QueueRow> firstQueued(const std::function<bool(const QString &login)> &skip,
                                        qint64 *rowid = nullptr);
    // The row waiting for one user id, if any.
    std::optional<QueueRow> queuedFor(qint64 id);
    // Deletes the rows of one user id.
    DbStatus removeQueued(qint64 id);
    // Deletes one row by its rowid (a row whose id cannot select it).
    DbStatus removeQueuedRow(qint64 rowid);
    // Drops the queued follows and follow-backs of one account (it can follow
    // no more users for now).
    DbStatus removeQueuedFollows(const QString &login);
    // Moves an account's queued rows to its new login (the old login matched
    // without regard to letter case).
    DbStatus renameQueued(const QString &oldLogin, const QString &newLogin);
    int queueCount();

    // Accounts, in their order. Logins keep their letter case and are unique
    // without regard to it; only screen names (the whole text letters, digits,
    // underscore, 1 to 15 characters) are taken, and never the reserved
    // "Settings" in any letter case (its account file would be this
    // database's).
    QStringList accounts();
    DbStatus addAccount(const QString &login);
    DbStatus removeAccount(const QString &login);
    DbStatus renameAccount(const QString &oldLogin, const QString &newLogin);
    static bool isValidLogin(const QString &login);
    static bool isReservedLogin(const QString &login);
    // Why a login is refused, for the user; empty for a valid login.
    static QString loginRefusal(const QString &login);

    // The connection itself, for callers that need a statement not offered
    // here (tests).
    Database &connection() { return m_db; }

private:
    DbStatus initialize();

    Database m_db;
};
