/*
 * Reads and writes the autoretweet and retweethist tables with bound values. A job picks the user
 * with the lowest `last` through nextUser, and markTaken then stores a later stamp so the next
 * call moves on to another user. The page lists, adds and removes rows by rowid.
 */
#include "account/retweetusers.h"

#include "platform/database.h"

namespace RetweetUsers {

DbResult<std::optional<RetweetUser>> nextUser(Database &db)
{
    SqlStatement st =
        db.query(QStringLiteral("select user,keyword,rowid from autoretweet order by last asc limit 1"));
    // Only the first row is read; the user name is trimmed and the keyword kept as stored.
    if (st.next())
        return std::optional<RetweetUser>(RetweetUser{st.text(0).trimmed(), st.text(1), st.integer(2)});
    if (st.failed())
        return st.error();
    // No row and no failure means the table holds no users.
    return std::optional<RetweetUser>();
}

DbStatus markTaken(Database &db, qint64 rowid, const QString &stamp)
{
    return db.exec(QStringLiteral("update autoretweet set last = ? where rowid = ?"), {stamp, rowid});
}

DbStatus recordRetweet(Database &db, const QString &user, const QString &text)
{
    return db.exec(QStringLiteral("insert into retweethist (user,tweettext) values (?,?)"), {user, text});
}

DbResult<std::vector<ListedUser>> all(Database &db)
{
    SqlStatement st =
        db.query(QStringLiteral("select user,keyword,last,rowid from autoretweet order by rowid"));
    std::vector<ListedUser> users;
    while (st.next())
        users.push_back({st.text(0), st.text(1), st.text(2), st.integer(3)});
    if (st.failed())
        return st.error();
    return users;
}

DbResult<qint64> add(Database &db, const QString &user, const QString &keyword)
{
    return insertedRow(
        db, db.exec(QStringLiteral("insert into autoretweet (user,keyword) values (?,?)"), {user, keyword}));
}

DbStatus remove(Database &db, qint64 rowid)
{
    return db.exec(QStringLiteral("delete from autoretweet where rowid = ?"), {rowid});
}

} // namespace RetweetUsers
