#include "account/followlists.h"

#include "platform/asciidigits.h"
#include "platform/database.h"
#include "platform/transaction.h"

#include <algorithm>

namespace FollowLists {
namespace {

// The rows of the followers to follow back: current followers the account
// does not follow, not blacklisted, with no `ids` row but a follow-later one.
const QLatin1StringView
    followBackRows("from followers where status=1 and id not in (select id from following) "
                   "and id not in (select id from blacklist where id not null) "
                   "and id not in (select id from ids where status != 0 and id is not null)");

// Sorts the ids and frees them of repeats.
void sortUnique(std::vector<qint64> &ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Runs `sql` once per id, in the order given (ascending: every row lands at
// the end of its table and indexes), with the id bound first and `rest`
// after it; in the caller's transaction.
DbStatus insertEach(Database &db, const std::vector<qint64> &ids, const char *sql, const SqlParams &rest)
{
    SqlStatement insert = db.prepare(QString::fromLatin1(sql));
    if (insert.failed())
        return insert.status();
    for (size_t i = 0; i < rest.size(); ++i)
        if (DbStatus st = insert.bind(int(i) + 2, rest[i]); !st)
            return st;
    for (const qint64 id : ids) {
        (void)insert.reset();
        DbStatus st = insert.bind(1, id);
        if (st)
            st = insert.exec();
        if (!st)
            return st;
    }
    return {};
}

// The ids of a list in a temporary table of the connection, for the set
// operations of a whole-list replacement; dropped again when it goes.
class IdTable final
{
public:
    explicit IdTable(Database &db) : m_db(db) {}
    ~IdTable() { (void)m_db.exec(QStringLiteral("drop table if exists temp.listsync_ids")); }
    IdTable(const IdTable &) = delete;
    IdTable &operator=(const IdTable &) = delete;

    // Fills the table; call inside the replacement's transaction.
    DbStatus fill(std::vector<qint64> &ids)
    {
        sortUnique(ids);
        DbStatus st = m_db.exec(
            QStringLiteral("create temp table if not exists listsync_ids (id integer primary key)"));
        if (st)
            st = m_db.exec(QStringLiteral("delete from temp.listsync_ids"));
        if (!st)
            return st;
        return insertEach(m_db, ids, "insert into temp.listsync_ids (id) values (?)", {});
    }

private:
    Database &m_db;
};

// The statements of a replacement (the ids in temp.listsync_ids), in order,
// with their values.
using Statements = std::vector<std::pair<const char *, SqlParams>>;

// Fills the id table and runs `statements` in one transaction.
DbStatus replaceList(Database &db, std::vector<qint64> &ids, const Statements &statements)
{
    IdTable table(db);
    Transaction tx(db);
    DbStatus st = tx.status();
    if (st)
        st = table.fill(ids);
    for (auto it = statements.begin(); st && it != statements.end(); ++it)
        st = db.exec(QString::fromLatin1(it->first), it->second);
    if (st)
        st = tx.commit();
    return st;
}

SqlValue dateValue(const std::optional<QDate> &date)
{
    if (!date)
        return {};
    return date->toString(Qt::ISODate);
}

} // namespace

SqlValue idValue(const QString &id)
{
    if (const std::optional<qint64> n = asciiDigitsValue(id))
        return *n;
    return id;
}

DbStatus recordFollow(Database &db, const QString &id, const QString &screenName, IdStatus status,
                      const QString &stamp)
{
    const SqlValue idv = idValue(id);
    DbStatus st =
        db.exec(QStringLiteral("insert into ids (id,txtid,status,followdate,source) values (?,?,?,?,'')"),
                {idv, screenName, int(status), stamp});
    if (!st && st.error().isConstraint()) {
        // A row for the user exists (queued to follow, or acted on before).
        st = db.exec(QStringLiteral("update ids set status=?, followdate=?, txtid=? where id=?"),
                     {int(status), stamp, screenName, idv});
    }
    if (!st)
        return st;
    return db.exec(QStringLiteral("insert or ignore into following (id) values (?)"), {idv});
}

DbStatus markFollowFailed(Database &db, const QString &id)
{
    return db.exec(QStringLiteral("update ids set status=? where id = ?"),
                   {int(IdStatus::FollowFailed), idValue(id)});
}

DbStatus markFollowFailedByName(Database &db, const QString &screenName)
{
    return db.exec(QStringLiteral("update ids set status=? where txtid = ? collate nocase"),
                   {int(IdStatus::FollowFailed), screenName});
}

DbStatus addFailedFollow(Database &db, const QString &id)
{
    return db.exec(QStringLiteral("insert into ids (id,status) values (?,?)"),
                   {idValue(id), int(IdStatus::FollowFailed)});
}

DbStatus recordUnfollow(Database &db, const QString &id, const QString &stamp)
{
    const SqlValue idv = idValue(id);
    DbStatus st = db.exec(QStringLiteral("insert or ignore into unfollowhist (id,unfollowdate) values (?,?)"),
                          {idv, stamp});
    if (!st)
        return st;
    return db.exec(QStringLiteral("delete from following where id = ?"), {idv});
}

DbStatus recordBlock(Database &db, const QString &id, const QString &stamp)
{
    const SqlValue idv = idValue(id);
    DbStatus st =
        db.exec(QStringLiteral("update followers set status=0, datelost=? where id = ?"), {stamp, idv});
    if (!st)
        return st;
    return db.exec(QStringLiteral("delete from following where id = ?"), {idv});
}

DbStatus loseFollower(Database &db, const QString &id)
{
    return db.exec(QStringLiteral("update followers set status=0 where id = ?"), {idValue(id)});
}

DbStatus addFollowLater(Database &db, const QString &id, const QString &screenName)
{
    return db.exec(QStringLiteral("insert into ids (id, txtid, status, source) values (?, ?, ?, '')"),
                   {idValue(id), screenName, int(IdStatus::FollowLater)});
}

DbResult<bool> isFollowing(Database &db, const QString &id)
{
    SqlStatement st = db.query(QStringLiteral("select 1 from following where id = ?"), {idValue(id)});
    const bool found = st.next();
    if (st.failed())
        return st.error();
    return found;
}

DbResult<std::optional<QString>> nextFollowBack(Database &db)
{
    SqlStatement st = db.query(QStringLiteral("select id ") + followBackRows + QStringLiteral(" limit 1"));
    if (st.next())
        return std::optional<QString>(st.text(0));
    if (st.failed())
        return st.error();
    return std::optional<QString>();
}

DbResult<qint64> followBackCount(Database &db)
{
    return countOf(db.query(QStringLiteral("select count(*) ") + followBackRows));
}

DbResult<qint64> followerCount(Database &db)
{
    return countOf(db.query(QStringLiteral("select count(*) from followers where status=1")));
}

DbResult<qint64> followingCount(Database &db)
{
    return countOf(db.query(QStringLiteral("select count(*) from following")));
}

DbResult<QStringList> followersWithStaleProfile(Database &db, const std::optional<QDate> &freshSince)
{
    return firstColumnOf(db.query(QStringLiteral("select id from followers where status=1 and (id not in "
                                                 "(select id from userinfo where lastupdated > ?))"),
                                  {dateValue(freshSince)}));
}

DbResult<QStringList> followingWithStaleProfile(Database &db, const std::optional<QDate> &freshSince)
{
    return firstColumnOf(db.query(QStringLiteral("select id from following where (id not in "
                                                 "(select id from userinfo where lastupdated > ?))"),
                                  {dateValue(freshSince)}));
}

DbStatus replaceFollowers(Database &db, std::vector<qint64> &ids, const QString &stamp)
{
    const std::optional<SqlValue> stored =
        db.scalar(QStringLiteral("select exists (select 1 from followers)"));
    if (!stored)
        return db.lastError();
    if (stored->toInt64() == 0) {
        // The first sync: nobody to lose or bring back, so the rows go
        // straight in, in key order, without the id table.
        sortUnique(ids);
        Transaction tx(db);
        DbStatus st = tx.status();
        if (st)
            st = insertEach(db, ids, "insert into followers (id,status,dateadded) values (?,1,?)", {stamp});
        if (st)
            st = tx.commit();
        return st;
    }
    return replaceList(
        db, ids,
        {
            {"update followers set status=0 where status is not 0 and id not in (select id from "
             "temp.listsync_ids)",
             {}},
            {"update followers set status=1 where status is not 1 and id in (select id from "
             "temp.listsync_ids)",
             {}},
            {"insert or ignore into followers (id,status,dateadded) select id, 1, ? from temp.listsync_ids",
             {stamp}},
            {"update followers set datelost=? where status=0 and datelost is null", {stamp}},
        });
}

DbStatus replaceFollowing(Database &db, std::vector<qint64> &ids, const QString &stamp, const QString &source)
{
    // The table is replaced whole, so the rows go straight in, in key order.
    sortUnique(ids);
    Transaction tx(db);
    DbStatus st = tx.status();
    if (st)
        st = db.exec(QStringLiteral("delete from following"));
    if (st)
        st = insertEach(db, ids, "insert into following (id) values (?)", {});
    if (st)
        st = insertEach(db, ids, "insert or ignore into ids (id,status,followdate,source) values (?,3,?,?)",
                        {stamp, source});
    if (st)
        st = tx.commit();
    return st;
}

} // namespace FollowLists
