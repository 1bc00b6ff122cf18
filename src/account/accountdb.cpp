#include "account/accountdb.h"

#include "platform/transaction.h"
#include "store/datafolder.h"
#include "store/globaldb.h"

#include <QFileInfo>

namespace {

struct SchemaItem
{
    const char *name;
    bool isTable;
    const char *sql;
};

#define PROFILE_COLUMNS                                                                                      \
    "id INTEGER, screenname TEXT, name TEXT, imageurl TEXT, joined TEXT, url TEXT, lang TEXT, "              \
    "location TEXT, description TEXT, followers INTEGER, friends INTEGER, updates INTEGER, "                 \
    "listed INTEGER, protect INTEGER, verified INTEGER, lasttweet TEXT, lasttweetdate TIMESTAMP, "           \
    "lastupdated TIMESTAMP, txnid TEXT"

// Every table in the order it is created, each followed by its indexes.
const SchemaItem kSchema[] = {
    {"ids", true,
     "create table if not exists ids (id integer, txtid text, status integer, followdate timestamp, "
     "source text, UNIQUE (id), UNIQUE (txtid))"},
    {"i1status", false, "create index if not exists i1status on ids (status)"},
    // The friends list's order (follow date, then id): its first screenful
    // reads this index without a sort of the whole list.
    {"ifollowdateid", false, "create index if not exists ifollowdateid on ids (followdate, id)"},
    // Screen names are matched without regard to letter case ("= ? collate
    // nocase"); these two indexes serve that match, which the plain unique
    // ones cannot. Not unique: older files may hold one name in two cases.
    // A file made before them gets them on its next opening.
    {"itxtidnocase", false, "create index if not exists itxtidnocase on ids (txtid collate nocase)"},
    {"followers", true,
     "create table if not exists followers (id integer, status integer, dateadded timestamp, "
     "datelost timestamp, PRIMARY KEY (id))"},
    {"i2status", false, "create index if not exists i2status on followers (status)"},
    {"idateadded", false, "create index if not exists idateadded on followers (dateadded)"},
    {"idatelost", false, "create index if not exists idatelost on followers (datelost)"},
    {"following", true, "create table if not exists following (id integer, PRIMARY KEY (id))"},
    {"unfollowhist", true,
     "create table if not exists unfollowhist (id integer, unfollowdate timestamp, PRIMARY KEY (id))"},
    {"sentmessages", true,
     "create table if not exists sentmessages (user text, message text, datesent timestamp)"},
    {"i1datesent", false, "create index if not exists i1datesent on sentmessages (datesent)"},
    {"messagestosend", true, "create table if not exists messagestosend (message text)"},
    {"thankyoumessages", true, "create table if not exists thankyoumessages (message text)"},
    {"senttweets", true,
     "create table if not exists senttweets (tweet text, type integer, datesent timestamp)"},
    {"i2datesent", false, "create index if not exists i2datesent on senttweets (datesent)"},
    {"repliestosend", true, "create table if not exists repliestosend (message text)"},
    {"updatestosend", true, "create table if not exists updatestosend (message text)"},
    {"whitelist", true, "create table if not exists whitelist (txtid text, id text, UNIQUE(txtid))"},
    {"i1id", false, "create unique index if not exists i1id on whitelist (id)"},
    {"proxies", true, "create table if not exists proxies (proxy text, port text, user text, pass text)"},
    {"urlhistory", true, "create table if not exists urlhistory (longurl text, shorturl text)"},
    {"blacklist", true, "create table if not exists blacklist (txtid text, id text, UNIQUE(txtid))"},
    {"i2id", false, "create unique index if not exists i2id on blacklist (id)"},
    {"settings", true,
     "create table if not exists settings (setname text, setval text, PRIMARY KEY(setname))"},
    {"autosearch", true,
     "create table if not exists autosearch (keyword text, location text, miles text, recency text, "
     "lang text, last timestamp)"},
    {"autorss", true,
     "create table if not exists autorss (url text, title text, description text, prefix text, "
     "suffix text, last timestamp, UNIQUE(url))"},
    {"rsshist", true,
     "create table if not exists rsshist (title text, link text, pubdate text, UNIQUE(title,link,pubdate))"},
    {"autoretweet", true,
     "create table if not exists autoretweet (user text, keyword text, last timestamp, UNIQUE(user))"},
    {"retweethist", true,
     "create table if not exists retweethist (user text, tweettext text, UNIQUE(user,tweettext))"},
    {"replyhist", true, "create table if not exists replyhist (user text, UNIQUE(user))"},
    {"thankyouhist", true, "create table if not exists thankyouhist (user text, UNIQUE(user))"},
    {"dmhist", true, "create table if not exists dmhist (user text, UNIQUE(user))"},
    {"userinfo", true, "create table if not exists userinfo (" PROFILE_COLUMNS ", UNIQUE(id))"},
    {"iscreenname", false, "create unique index if not exists iscreenname on userinfo (screenname)"},
    // Holds the id too, so the stale-profile queries of the lists ("the ids
    // of the profiles updated since ...") read the index alone, never the rows.
    {"ilastupdatedid", false, "create index if not exists ilastupdatedid on userinfo (lastupdated, id)"},
    {"iscreennamenocase", false,
     "create index if not exists iscreennamenocase on userinfo (screenname collate nocase)"},
    {"tempsearch", true, "create table if not exists tempsearch (" PROFILE_COLUMNS ", UNIQUE(id))"},
};

#undef PROFILE_COLUMNS

// A profile survives while its id stands in following, followers or as an id
// of ids, whitelist or blacklist; tempsearch keeps none alive.
const char kPurge[] = "delete from userinfo where id not in (select id from following) "
                      "and id not in (select id from followers) "
                      "and id not in (select id from ids where id not null) "
                      "and id not in (select id from whitelist where id not null) "
                      "and id not in (select id from blacklist where id not null)";

QStringList namesOf(bool tables)
{
    QStringList out;
    for (const SchemaItem &item : kSchema)
        if (item.isTable == tables)
            out.append(QString::fromLatin1(item.name));
    return out;
}

// Steps after the connection: journal mode, schema, purge (unless left for
// later), and (for a worker's opening) the proxies upgrade.
void bringUpToDate(Database &db, AccountDb::OpenOutcome &outcome, bool upgradeProxies, bool purge = true)
{
    // Write-ahead log: a long write (a list sync on the worker) does not
    // block the readers on other connections (the pages). Where the file
    // system cannot share the log's index, the mode stays as it was and the
    // older rollback journal is used.
    const bool wal = [&db] {
        SqlStatement mode = db.query(QStringLiteral("PRAGMA journal_mode=WAL"));
        return mode.next() && mode.text(0).compare(u"wal", Qt::CaseInsensitive) == 0;
    }();
    if (!wal)
        (void)db.exec(QStringLiteral("PRAGMA journal_mode=TRUNCATE"));

    // Statements are not checked one by one: a table that exists keeps its
    // columns, and an index that cannot be made (duplicates in an old file)
    // leaves only itself missing.
    {
        Transaction tx(db);
        for (const SchemaItem &item : kSchema)
            (void)db.exec(QString::fromLatin1(item.sql));
        // Older files: the indexes that ilastupdatedid and ifollowdateid replace.
        (void)db.exec(QStringLiteral("drop index if exists ilastupdated"));
        (void)db.exec(QStringLiteral("drop index if exists ifollowdate"));
        if (tx.ok())
            (void)tx.commit();
    }

    if (purge)
        if (DbStatus st = db.exec(QString::fromLatin1(kPurge)); !st)
            outcome.purgeError = st.error();

    if (upgradeProxies) {
        SqlStatement st = db.prepare(QStringLiteral("select * from proxies"));
        const bool twoColumns = st.isValid() && st.columnCount() == 2;
        st = SqlStatement();
        if (twoColumns) {
            Transaction tx(db);
            (void)db.exec(QStringLiteral("alter table proxies add user text"));
            (void)db.exec(QStringLiteral("alter table proxies add pass text"));
            if (tx.ok())
                (void)tx.commit();
        }
    }
}

AccountDb::OpenOutcome connect(Database &db, const QString &path, const QByteArray &key)
{
    AccountDb::OpenOutcome outcome;
    if (path.isEmpty()) {
        outcome.result = AccountDb::OpenResult::InvalidLogin;
        outcome.error = DbError(DbError::Kind::Usage, 0, QStringLiteral("not a valid screen name"));
        return outcome;
    }
    if (!DataFolder::ensure()) {
        outcome.result = AccountDb::OpenResult::ErrorCreating;
        outcome.error =
            DbError(DbError::Kind::CannotOpen, 0, QStringLiteral("the data folder cannot be made"));
        return outcome;
    }
    const bool existed = QFileInfo::exists(path);
    db.forbidGuiThread();
    if (DbStatus st = db.open(path, key, Database::OpenMode::OpenOrCreate); !st) {
        outcome.result =
            existed ? AccountDb::OpenResult::CouldNotConnect : AccountDb::OpenResult::ErrorCreating;
        outcome.error = st.error();
        db.close();
        return outcome;
    }
    outcome.created = db.created();
    return outcome;
}

} // namespace

namespace AccountDb {

QString fileName(const QString &login)
{
    if (!GlobalDb::isValidLogin(login))
        return QString();
    const QString name = login.toLower() + QStringLiteral(".pl3");
    // An account file is never the global database, whatever the login rule says.
    if (name.compare(GlobalDb::fileName(), Qt::CaseInsensitive) == 0)
        return QString();
    return name;
}

QString filePath(const QString &login)
{
    const QString name = fileName(login);
    return name.isEmpty() ? QString() : DataFolder::filePath(name);
}

QString messageKey(OpenResult result)
{
    switch (result) {
    case OpenResult::Ok:
        return QString();
    case OpenResult::ErrorCreating:
        return QStringLiteral("Module1.Error_creating_database");
    case OpenResult::InvalidLogin:
    case OpenResult::CouldNotConnect:
        break;
    }
    return QStringLiteral("Module1.Could_not_connect_to_dat");
}

OpenOutcome openPath(Database &db, const QString &path, const QByteArray &key, bool purge)
{
    OpenOutcome outcome = connect(db, path, key);
    if (outcome.ok())
        bringUpToDate(db, outcome, true, purge);
    return outcome;
}

OpenOutcome open(Database &db, const QString &login, bool purge)
{
    const QString path = filePath(login);
    return openPath(db, path, path.isEmpty() ? QByteArray() : DataFolder::encryptionKey(), purge);
}

DbStatus purgeProfiles(Database &db)
{
    return db.exec(QString::fromLatin1(kPurge));
}

DbStatus openConnection(Database &db, const QString &login)
{
    const QString path = filePath(login);
    if (path.isEmpty())
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("not a valid screen name"));
    db.forbidGuiThread();
    return db.open(path, DataFolder::encryptionKey(), Database::OpenMode::OpenExisting);
}

DbStatus checkpoint(const QString &login)
{
    Database db;
    if (DbStatus st = openConnection(db, login); !st)
        return st;
    SqlStatement st = db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const bool hasRow = st.next();
    if (st.failed())
        return st.error();
    if (hasRow && st.integer(0) != 0)
        return DbError(
            DbError::Kind::Sql, 5 /* SQLITE_BUSY */,
            QStringLiteral("the database is in use; its write-ahead log could not be written back"));
    return {};
}

OpenOutcome openUserDB(const QString &login)
{
    const QString path = filePath(login);
    Database db;
    OpenOutcome outcome = connect(db, path, path.isEmpty() ? QByteArray() : DataFolder::encryptionKey());
    if (outcome.ok())
        bringUpToDate(db, outcome, false);
    db.close();
    return outcome;
}

const QStringList &tableNames()
{
    static const QStringList names = namesOf(true);
    return names;
}

const QStringList &indexNames()
{
    static const QStringList names = namesOf(false);
    return names;
}

} // namespace AccountDb
