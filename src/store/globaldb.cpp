/*
 * Wraps one Database connection to the program-wide settings file and holds all of its SQL.
 * openDB() opens or creates the file, and initialize() brings it to its start state in one
 * transaction. connect() opens an existing file untouched, for a second connection on another
 * thread. The settings, queue and account methods then run bound statements on that connection,
 * reporting failures as DbStatus or as nullopt, false or 0.
 */
#include "store/globaldb.h"

#include "platform/transaction.h"
#include "store/datafolder.h"
#include "store/screenname.h"
#include "store/storedtext.h"

#include <QFileInfo>

namespace {
// Unlike the other tables this has no IF NOT EXISTS, because initialize() runs it only when its
// probe found no table.
const char kCreateSettings[] = "create table settings( setname text, setval text, PRIMARY KEY(setname))";
// UNIQUE (id) keeps one row per user id across all accounts, which is why enqueue() fails on a
// duplicate.
const char kCreateFub[] =
    "create table IF NOT EXISTS fub (login text, action text, screenname text, id integer, UNIQUE (id))";
// COLLATE NOCASE makes the UNIQUE constraint and every equality on login ignore letter case, so
// "Alice" and "alice" cannot both be added.
const char kCreateAccounts[] = "create table IF NOT EXISTS accounts (login text NOT NULL COLLATE NOCASE, "
                               "position integer NOT NULL, UNIQUE (login))";
// REPLACE removes any row with the same setname, the primary key, before inserting, so a key keeps
// one row.
const char kReplaceSetting[] = "REPLACE into settings (setname,setval) Values (?,?)";
const char kSelectSetting[] = "select setval from settings where setname = ?";

DbStatus usageError(const QString &message)
{
    return DbError(DbError::Kind::Usage, 0, message);
}
} // namespace

QString GlobalDb::defaultPath()
{
    return DataFolder::filePath(fileName());
}

GlobalDb::OpenResult GlobalDb::openDB(const QString &path, const QByteArray &key)
{
    // Checked before opening because OpenOrCreate makes the file; the answer decides which failure
    // is reported.
    const bool existed = QFileInfo::exists(path);
    if (!m_db.open(path, key, Database::OpenMode::OpenOrCreate))
        return existed ? OpenResult::CouldNotConnect : OpenResult::ErrorCreating;
    if (!initialize()) {
        // A file we cannot bring to its start state is not used half-way.
        m_db.close();
        return existed ? OpenResult::CouldNotConnect : OpenResult::ErrorCreating;
    }
    return OpenResult::Ok;
}

DbStatus GlobalDb::initialize()
{
    // The default rows are written only together with the table: a table that
    // exists, even empty, stays as it is.
    const bool hasSettings = m_db.prepare(QStringLiteral("select 1 from settings")).isValid();
    Transaction tx(m_db);
    if (!tx.ok())
        return tx.status();
    if (!hasSettings) {
        if (auto st = m_db.exec(QString::fromLatin1(kCreateSettings)); !st)
            return st;
        const std::pair<const char *, const char *> defaults[] = {{"logindelaymin", "3"},
                                                                  {"logindelaymax", "6"},
                                                                  {"loadimages", "false"},
                                                                  {"multithread", "true"},
                                                                  {"embededbrowser", "true"}};
        for (const auto &[key, value] : defaults)
            if (auto st = m_db.exec(QStringLiteral("INSERT into settings (setname,setval) Values (?,?)"),
                                    {key, value});
                !st)
                return st;
    }
    // The queue is emptied on every openDB(), so queued rows never outlive a run, while accounts
    // and settings are kept.
    for (const char *sql : {kCreateFub, "delete from fub", kCreateAccounts})
        if (auto st = m_db.exec(QString::fromLatin1(sql)); !st)
            return st;
    // Nothing above is kept unless this commit succeeds; every early return leaves the transaction
    // uncommitted.
    return tx.commit();
}

DbStatus GlobalDb::connect(const QString &path, const QByteArray &key)
{
    return m_db.open(path, key, Database::OpenMode::OpenExisting);
}

void GlobalDb::close()
{
    m_db.close();
}

std::optional<QString> GlobalDb::setting(const QString &key)
{
    SqlStatement st = m_db.query(QString::fromLatin1(kSelectSetting), {key});
    if (!st.next())
        return std::nullopt;
    return st.text(0);
}

DbStatus GlobalDb::saveSetting(const QString &key, const QString &value)
{
    return m_db.exec(QString::fromLatin1(kReplaceSetting), {key, value});
}

DbStatus GlobalDb::saveSettings(const QList<std::pair<QString, QString>> &rows)
{
    Transaction tx(m_db);
    if (!tx.ok())
        return tx.status();
    for (const auto &[key, value] : rows)
        if (auto st = saveSetting(key, value); !st)
            return st;
    return tx.commit();
}

void GlobalDb::loadsettings(GlobalSettings &settings)
{
    // A key counts only when its query yields exactly one row.
    const auto one = [this](const char *key) -> std::optional<QString> {
        SqlStatement st = m_db.query(QString::fromLatin1(kSelectSetting), {key});
        if (!st.next())
            return std::nullopt;
        const QString value = st.text(0);
        // A second row, or a step error after the first row, discards the value and leaves the
        // model's own.
        if (st.next() || st.failed())
            return std::nullopt;
        return value;
    };
    // Starts from the model's current values, so a key that is not found keeps its value.
    GlobalSettings::Values v = settings.values();
    if (auto s = one("logindelaymin"))
        v.logindelaymin = *s;
    if (auto s = one("logindelaymax"))
        v.logindelaymax = *s;
    // mintotray gets no default row in initialize(), so the model's value stands until
    // savesettings() has stored one.
    if (auto s = one("mintotray"))
        v.mintotray = StoredText::Str2Bool(*s);
    if (auto s = one("loadimages"))
        v.loadimages = StoredText::Str2Bool(*s);
    if (auto s = one("multithread"))
        v.multithread = StoredText::Str2Bool(*s);
    if (auto s = one("embededbrowser"))
        v.embededbrowser = StoredText::Str2Bool(*s);
    settings.setValues(v);
}

DbStatus GlobalDb::savesettings(const GlobalSettings::Values &values)
{
    return saveSettings({
        {QStringLiteral("mintotray"), StoredText::Bool2Str(values.mintotray)},
        {QStringLiteral("logindelaymin"), values.logindelaymin.trimmed()},
        {QStringLiteral("logindelaymax"), values.logindelaymax.trimmed()},
        {QStringLiteral("loadimages"), StoredText::Bool2Str(values.loadimages)},
        {QStringLiteral("multithread"), StoredText::Bool2Str(values.multithread)},
        {QStringLiteral("embededbrowser"), StoredText::Bool2Str(values.embededbrowser)},
    });
}

DbStatus GlobalDb::setSkipUpdate(const QString &version, bool skip)
{
    // The version text itself is the setname, so skip flags share the settings table with the
    // ordinary keys.
    return saveSetting(version, skip ? QStringLiteral("True") : QStringLiteral("False"));
}

bool GlobalDb::isUpdateSkipped(const QString &version)
{
    SqlStatement st = m_db.query(QString::fromLatin1(kSelectSetting), {version});
    if (!st.next())
        return false;
    const QString value = st.text(0);
    return !st.next() && !st.failed() && StoredText::Str2Bool(value);
}

DbStatus GlobalDb::enqueue(const QueueRow &row)
{
    return m_db.exec(QStringLiteral("insert into fub (login, action, screenname, id) Values (?,?,?,?)"),
                     {row.login, row.action, row.screenname, row.id});
}

std::optional<GlobalDb::QueueRow> GlobalDb::firstQueued(qint64 *rowid)
{
    SqlStatement st = m_db.query(
        QStringLiteral("select login, action, screenname, id, rowid from fub order by rowid limit 1"));
    if (!st.next())
        return std::nullopt;
    if (rowid)
        *rowid = st.integer(4);
    return QueueRow{st.text(0), st.text(1), st.text(2), st.integer(3)};
}

std::optional<GlobalDb::QueueRow> GlobalDb::firstQueued(const std::function<bool(const QString &login)> &skip,
                                                        qint64 *rowid)
{
    SqlStatement st =
        m_db.query(QStringLiteral("select login, action, screenname, id, rowid from fub order by rowid"));
    // Rows are walked in rowid order and skip is asked once per login; an empty skip function
    // passes none over, so the first row is returned.
    while (st.next()) {
        if (skip && skip(st.text(0)))
            continue;
        if (rowid)
            *rowid = st.integer(4);
        return QueueRow{st.text(0), st.text(1), st.text(2), st.integer(3)};
    }
    return std::nullopt;
}

std::optional<GlobalDb::QueueRow> GlobalDb::queuedFor(qint64 id)
{
    SqlStatement st = m_db.query(
        QStringLiteral("select login, action, screenname, id from fub where id = ? limit 1"), {id});
    if (!st.next())
        return std::nullopt;
    return QueueRow{st.text(0), st.text(1), st.text(2), st.integer(3)};
}

DbStatus GlobalDb::removeQueued(qint64 id)
{
    return m_db.exec(QStringLiteral("delete from fub where id=?"), {id});
}

DbStatus GlobalDb::removeQueuedRow(qint64 rowid)
{
    return m_db.exec(QStringLiteral("delete from fub where rowid=?"), {rowid});
}

DbStatus GlobalDb::removeQueuedFollows(const QString &login)
{
    // action is matched exactly, so Follow and FollowBack rows go while UnFollow and Block rows
    // stay. The login is matched with case, since fub's column has no NOCASE collation.
    return m_db.exec(
        QStringLiteral("delete from fub where login=? and (action='Follow' or action='FollowBack')"),
        {login});
}

DbStatus GlobalDb::renameQueued(const QString &oldLogin, const QString &newLogin)
{
    // The explicit COLLATE NOCASE matches the old login in any letter case, because fub's login
    // column has no such collation; the new login is stored as given.
    return m_db.exec(QStringLiteral("update fub set login = ? where login = ? COLLATE NOCASE"),
                     {newLogin, oldLogin});
}

int GlobalDb::queueCount()
{
    const auto n = m_db.scalar(QStringLiteral("select count(*) from fub"));
    // A failed count reads as 0, the same as an empty queue.
    return n ? static_cast<int>(n->toInt64()) : 0;
}

bool GlobalDb::isReservedLogin(const QString &login)
{
    // The account file of this login would be the global database itself.
    return login.compare(QStringLiteral("Settings"), Qt::CaseInsensitive) == 0;
}

bool GlobalDb::isValidLogin(const QString &login)
{
    return ScreenName::isValid(login) && !isReservedLogin(login);
}

QString GlobalDb::loginRefusal(const QString &login)
{
    // Tested before validity because isValidLogin refuses this login too; only this order gives
    // the reserved message.
    if (isReservedLogin(login))
        return QStringLiteral("The username %1 is reserved by the service and cannot be an account.")
            .arg(login);
    if (!isValidLogin(login))
        return QStringLiteral("A username has 1 to 15 letters, digits or underscores.");
    return QString();
}

QStringList GlobalDb::accounts()
{
    QStringList out;
    // position sets the order, and rowid breaks ties between equal positions.
    SqlStatement st = m_db.query(QStringLiteral("select login from accounts order by position, rowid"));
    while (st.next())
        out.append(st.text(0));
    return out;
}

DbStatus GlobalDb::addAccount(const QString &login)
{
    if (!isValidLogin(login))
        return usageError(loginRefusal(login));
    // The new account goes after the highest position, and an empty table gives 0 + 1 = 1. A login
    // equal to an existing one in another letter case breaks the UNIQUE NOCASE constraint, and
    // that error is returned.
    return m_db.exec(QStringLiteral("insert into accounts (login, position) "
                                    "values (?, (select coalesce(max(position), 0) + 1 from accounts))"),
                     {login});
}

DbStatus GlobalDb::removeAccount(const QString &login)
{
    // The column's NOCASE collation makes this delete match the login in any letter case.
    return m_db.exec(QStringLiteral("delete from accounts where login = ?"), {login});
}

DbStatus GlobalDb::renameAccount(const QString &oldLogin, const QString &newLogin)
{
    if (!isValidLogin(newLogin))
        return usageError(loginRefusal(newLogin));
    // Only the new login is checked. A rename to a login another account holds fails on UNIQUE,
    // while a change of letter case on the same account is allowed.
    return m_db.exec(QStringLiteral("update accounts set login = ? where login = ?"), {newLogin, oldLogin});
}
