#pragma once
#include "platform/database.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <utility>

// The settings of one account: the `settings` table of its database (key and
// text value) mirrored in a cache in memory.
//
// Every write goes to the database and the cache together; every database
// read refreshes the cache entry. value() reads the cache only; a key that is
// not in the cache reads as "".
//
// Thread: any. The cache sits behind a mutex; the database calls work on the
// connection passed in, which belongs to the calling thread (the worker's own
// connection on its thread, a connection of their own elsewhere).
class AccountSettings final
{
public:
    using Pairs = QList<std::pair<QString, QString>>;

    // The keys the on/off override of the settings load looks at: TurnOn (the
    // A key) turns the account on for this run, TurnOff (the X key) off.
    enum class OverrideKey { TurnOn, TurnOff };
    // Whether the key is held down now; called on the worker's thread, so a
    // probe must be safe to call from any thread.
    using KeyProbe = std::function<bool(OverrideKey)>;

    // The 44 settings a new account gets, in the order they are written.
    static const Pairs &defaults();

    // Installs the keyboard probe of the settings load (the application or a
    // test); an empty probe means no key is held.
    static void setKeyProbe(KeyProbe probe);
    static bool keyHeld(OverrideKey key);

    // True only when the text in lower case is "true".
    static bool Str2Bool(const QString &text);

    // --- cache ---
    // The cached value; "" for a key without an entry.
    QString value(const QString &key) const;
    bool contains(const QString &key) const;
    bool flag(const QString &key) const { return Str2Bool(value(key)); }
    void setCached(const QString &key, const QString &value);
    QHash<QString, QString> snapshot() const;
    void clearCache();

    // --- store ---
    // Writes one setting (insert or replace) and commits; with a batch of
    // saveSettingFast pending on the connection, that batch is committed too.
    // The cache takes the value even when the database refused it.
    DbStatus saveSetting(Database &db, const QString &key, const QString &value);
    // Writes one setting as part of a batch: the first call opens a
    // transaction on the connection, saveSettingCommit() ends it. The outcome
    // is not looked at; the cache takes the value in any case.
    void saveSettingFast(Database &db, const QString &key, const QString &value);
    // Commits the batch (a no-op without one).
    DbStatus saveSettingCommit(Database &db);
    // A batch in one call: one transaction, rolled back on failure; the cache
    // takes every value.
    DbStatus saveSettings(Database &db, const Pairs &pairs);
    // A write for a page: one transaction; only when it committed does the
    // cache take the values. A failure is returned and leaves the cache as
    // it was, so the page never shows a value that is not stored.
    DbStatus storeSettings(Database &db, const Pairs &pairs);
    // Reads one setting from the database and refreshes its cache entry ("" and
    // an empty entry for a key without a row). On a database error returns ""
    // and leaves the cache as it is; `error` (when given) receives it.
    QString getsetting(Database &db, const QString &key, DbError *error = nullptr);

    // Reads every stored setting into the cache, where the cache has no
    // entry for its key (an entry is never older than the file: whoever
    // changes a setting changes its entry). The database's error when the
    // read failed.
    DbStatus cacheStored(Database &db);

    // Writes the 44 defaults in one batch when the table holds fewer than 4
    // rows (a new file, or one whose settings a reset emptied). A key stored
    // already keeps its value: a setting saved after a reset is not lost
    // to its default at the next opening. True when they were written.
    bool writeDefaultsIfFew(Database &db);

    // What the settings load found.
    struct Loaded
    {
        bool isenabled = true;
        QString accessToken;
        QString accessTokenSecret;
        QString screenName;
        int followers = 0;
        int following = 0;
        bool ok = true; // false: a database error stopped the load part-way
        DbError error;
    };
    // The settings load of the worker's start: isenabled (on when it has no
    // value) with the keyboard override, the tokens and screen name, the
    // shortener and the fallbacks of six keys stored where empty, the four
    // automation switches, the follower and friend counts, then every other
    // default key read so that each has a cache entry. Stops at the first
    // database error (ok false); what was loaded before it stands.
    Loaded loadsettings(Database &db);

private:
    // The pairs in one transaction, rolled back on failure.
    static DbStatus writePairs(Database &db, const Pairs &pairs);

    mutable std::mutex m_mutex;
    QHash<QString, QString> m_cache;
};
