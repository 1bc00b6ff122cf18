/*
 * Keeps one account's settings in its `settings` table and in a mutex-guarded cache, with every
 * write going through one REPLACE statement. saveSettingFast opens a BEGIN IMMEDIATE batch on the
 * connection; saveSettingCommit or any later saveSetting commits it. saveSettings and
 * storeSettings use their own transaction through writePairs, and they differ only in whether the
 * cache is updated before the write or after the commit. loadsettings reads keys through
 * getsetting in a fixed order, stores fallbacks where a key is empty, and stops at the first
 * database error. The keyboard probe is process-wide, behind its own mutex, separate from each
 * instance's cache mutex.
 */
#include "account/accountsettings.h"

#include "platform/transaction.h"
#include "store/storedtext.h"

#include <QSet>

namespace {

// Guards g_probe only; it is never held while the probe runs.
std::mutex g_probeMutex;
AccountSettings::KeyProbe g_probe;

// Where one of these keys reads empty at the settings load, it is stored with
// this value. _unfollowtalk falls back to "20", not to its default "30".
const std::pair<const char *, const char *> kFallbacks[] = {
    {"_unfollowlang", "3"},  {"_unfollowinactivedays", "30"}, {"_unfollowtalk", "20"},
    {"_unfollowquiet", "1"}, {"_dataonlogin", "true"},        {"_datadays", "7"},
};

// Read by loadsettings only so that each switch gets a cache entry; their values are not otherwise
// used there.
const char *const kSwitches[] = {"autotweet", "autothanks", "autorss", "autoretweet"};

// The single statement behind every write path, bound as (setname, setval).
const QString kReplace = QStringLiteral("REPLACE into settings (setname,setval) Values (?,?)");

} // namespace

const AccountSettings::Pairs &AccountSettings::defaults()
{
    // A function-local static, so the list is built once, on the first call, and that build is
    // thread-safe under C++11.
    static const Pairs pairs = [] {
        const std::pair<const char *, const char *> rows[] = {
            {"_bool_automatedtimes", "false"},
            {"_starttime", "8:0"},
            {"_endtime", "20:0"},
            {"_updatelists", "true"},
            {"_updatelistsmindelay", "120"},
            {"_updatelistsmaxdelay", "240"},
            {"_useproxies", "false"},
            {"_followbtosendnow", "50"},
            {"_followbmindelay", "1"},
            {"_followbmaxdelay", "3"},
            {"_autofollowblimit", "50"},
            {"_autofollowbmindelay", "3"},
            {"_autofollowbmaxdelay", "7"},
            {"_autofollowbstopratio", "false"},
            {"_autofollowbminratio", "1.2"},
            {"_autofollowbmaxratio", "1"},
            {"_waittounfollow", "true"},
            {"_unfollowdays", "3"},
            {"_thankyoucheckmin", "20"},
            {"_thankyoucheckmax", "40"},
            {"_dmorder", "0"},
            {"_dmstosend", "50"},
            {"_dmdelaymin", "1"},
            {"_dmdelaymax", "3"},
            {"_tweetdelaymin", "3"},
            {"_tweetdelaymax", "7"},
            {"_tweetlimit", "20"},
            {"_tweetorder", "false"},
            {"_tweetrecurring", "false"},
            {"_rsstweetdelaymin", "20"},
            {"_rsstweetdelaymax", "80"},
            {"_rsstweetlimit", "20"},
            {"_rssshortenurl", "false"},
            {"_retweetdelaymin", "60"},
            {"_retweetdelaymax", "120"},
            {"_retweetorder", "false"},
            {"_retweetlimit", "10"},
            {"_whotounfollow", "true"},
            {"_unfollowlang", "3"},
            {"_unfollowinactivedays", "30"},
            {"_unfollowtalk", "30"},
            {"_unfollowquiet", "1"},
            {"_dataonlogin", "true"},
            {"_datadays", "7"},
        };
        Pairs out;
        for (const auto &[key, value] : rows)
            out.append({QString::fromLatin1(key), QString::fromLatin1(value)});
        return out;
    }();
    return pairs;
}

void AccountSettings::setKeyProbe(KeyProbe probe)
{
    std::lock_guard lock(g_probeMutex);
    g_probe = std::move(probe);
}

bool AccountSettings::keyHeld(OverrideKey key)
{
    KeyProbe probe;
    {
        std::lock_guard lock(g_probeMutex);
        probe = g_probe;
    }
    // The probe is copied under the lock and called outside it, so a slow probe never blocks
    // setKeyProbe. An empty probe reads as not held.
    return probe && probe(key);
}

bool AccountSettings::Str2Bool(const QString &text)
{
    return StoredText::Str2Bool(text);
}

QString AccountSettings::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_cache.value(key);
}

bool AccountSettings::contains(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_cache.contains(key);
}

void AccountSettings::setCached(const QString &key, const QString &value)
{
    std::lock_guard lock(m_mutex);
    m_cache.insert(key, value);
}

QHash<QString, QString> AccountSettings::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_cache;
}

void AccountSettings::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_cache.clear();
}

DbStatus AccountSettings::saveSetting(Database &db, const QString &key, const QString &value)
{
    DbStatus st = db.exec(kReplace, {key, value});
    // Commits a batch left open by saveSettingFast together with this write. If the REPLACE
    // failed, the open batch is not committed here.
    if (st && db.inTransaction())
        st = db.exec(QStringLiteral("COMMIT"));
    // Runs whatever the status, so the cache can hold a value the database refused.
    setCached(key, value);
    return st;
}

void AccountSettings::saveSettingFast(Database &db, const QString &key, const QString &value)
{
    // A failed BEGIN (a busy file) leaves the write to commit on its own.
    if (db.isOpen() && !db.inTransaction())
        (void)db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    (void)db.exec(kReplace, {key, value});
    // The outcomes above are discarded; the cache takes the value even if both statements failed.
    setCached(key, value);
}

DbStatus AccountSettings::saveSettingCommit(Database &db)
{
    // With no open batch, this returns the empty status, which is success. That is also the case
    // when saveSettingFast's BEGIN failed and each write committed on its own.
    if (!db.inTransaction())
        return {};
    return db.exec(QStringLiteral("COMMIT"));
}

DbStatus AccountSettings::saveSettings(Database &db, const Pairs &pairs)
{
    // Cached before the write, so a rolled-back transaction still leaves these values in the
    // cache.
    for (const auto &[key, value] : pairs)
        setCached(key, value);
    return writePairs(db, pairs);
}

DbStatus AccountSettings::writePairs(Database &db, const Pairs &pairs)
{
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    // An early return leaves tx uncommitted, and the whole set of pairs is rolled back.
    for (const auto &[key, value] : pairs)
        if (DbStatus st = db.exec(kReplace, {key, value}); !st)
            return st;
    return tx.commit();
}

DbStatus AccountSettings::storeSettings(Database &db, const Pairs &pairs)
{
    // Nothing is cached unless the commit succeeded.
    if (DbStatus st = writePairs(db, pairs); !st)
        return st;
    for (const auto &[key, value] : pairs)
        setCached(key, value);
    return {};
}

QString AccountSettings::getsetting(Database &db, const QString &key, DbError *error)
{
    SqlStatement st = db.query(QStringLiteral("select setval from settings where setname = ?"), {key});
    QString value;
    // The step must come before failed(), because a query error may show only once the statement
    // is stepped.
    const bool hasRow = st.next();
    if (st.failed()) {
        if (error)
            *error = st.error();
        return QString();
    }
    // With no row, value stays "" and the cache gets an empty entry for the key.
    if (hasRow)
        value = st.text(0);
    setCached(key, value);
    return value;
}

DbStatus AccountSettings::cacheStored(Database &db)
{
    SqlStatement st = db.query(QStringLiteral("select setname, setval from settings"));
    // Rows are gathered before the mutex is taken, so the cache is not locked while the query
    // runs.
    QList<std::pair<QString, QString>> rows;
    while (st.next())
        rows.append({st.text(0), st.text(1)});
    if (st.failed())
        return st.error();
    std::lock_guard lock(m_mutex);
    for (const auto &[key, value] : rows)
        if (!m_cache.contains(key))
            m_cache.insert(key, value);
    return {};
}

bool AccountSettings::writeDefaultsIfFew(Database &db)
{
    const std::optional<SqlValue> count = db.scalar(QStringLiteral("select count(*) from settings"));
    // A failed count returns false, as does a table with 4 or more rows. For example, 3 rows left
    // after a reset lead to the missing defaults being written.
    if (!count || count->toInt64() >= 4)
        return false;
    QSet<QString> stored;
    {
        SqlStatement st = db.query(QStringLiteral("select setname from settings"));
        while (st.next())
            stored.insert(st.text(0));
        if (st.failed())
            return false;
    }
    // Only keys absent from the table are written, batched by saveSettingFast and committed once
    // below.
    for (const auto &[key, value] : defaults())
        if (!stored.contains(key))
            saveSettingFast(db, key, value);
    return saveSettingCommit(db).ok();
}

AccountSettings::Loaded AccountSettings::loadsettings(Database &db)
{
    Loaded out;
    DbError error;
    QSet<QString> done;
    // Reads one key; false (and the load stops) on a database error.
    auto read = [&](const QString &key, QString &value) {
        value = getsetting(db, key, &error);
        done.insert(key);
        return !error.isError();
    };
    auto fail = [&] {
        out.ok = false;
        out.error = error;
        return out;
    };
    auto count = [&](const char *sql, int &target) {
        const std::optional<SqlValue> v = db.scalar(QString::fromLatin1(sql));
        if (!v) {
            error = db.lastError().isError() ? db.lastError()
                                             : DbError(DbError::Kind::Sql, 0, QStringLiteral("no count"));
            return false;
        }
        target = static_cast<int>(v->toInt64());
        return true;
    };

    QString text;
    if (!read(QStringLiteral("isenabled"), text))
        return fail();
    // An empty value means enabled; "TRUE" gives true, and any other text gives false.
    out.isenabled = text.isEmpty() || Str2Bool(text);
    if (keyHeld(OverrideKey::TurnOn))
        out.isenabled = true;
    // TurnOff is checked last, so with both keys held the account is off.
    if (keyHeld(OverrideKey::TurnOff))
        out.isenabled = false;

    if (!read(QStringLiteral("gOAuth_Access_Token"), out.accessToken) ||
        !read(QStringLiteral("gOAuth_Access_Token_Secret"), out.accessTokenSecret) ||
        !read(QStringLiteral("gScreen_Name"), out.screenName))
        return fail();

    if (!read(QStringLiteral("shortener"), text))
        return fail();
    if (text.isEmpty())
        (void)saveSetting(db, QStringLiteral("shortener"), QStringLiteral("1"));

    // For example, an empty _unfollowtalk is stored as "20", while defaults() lists "30" for it.
    for (const auto &[key, fallback] : kFallbacks) {
        if (!read(QString::fromLatin1(key), text))
            return fail();
        if (text.isEmpty())
            (void)saveSetting(db, QString::fromLatin1(key), QString::fromLatin1(fallback));
    }

    for (const char *key : kSwitches)
        if (!read(QString::fromLatin1(key), text))
            return fail();

    // A null scalar takes the connection's last error, or a synthetic "no count" error when none
    // is set. The 64-bit count is narrowed to int.
    if (!count("SELECT COUNT(*) FROM followers WHERE status=1", out.followers) ||
        !count("SELECT COUNT(*) FROM following", out.following))
        return fail();

    // Keys already read above are in `done` and are skipped, so each default key is read once and
    // ends with a cache entry.
    for (const auto &pair : defaults()) {
        if (done.contains(pair.first))
            continue;
        if (!read(pair.first, text))
            return fail();
    }
    return out;
}
