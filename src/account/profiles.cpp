/*
 * Turns one service user object into the 19 bound values of a profile row, reads profile rows into
 * packed rows handed one at a time to a visitor, and runs the deletes on the search results.
 * ProfileRowWriter prepares one REPLACE statement per table on first use and keeps it for later
 * rows. write() always writes `userinfo` first and `tempsearch` only when asked, returning the
 * first failure. readProfiles hands each row on before it checks the stop flag.
 */
#include "account/profiles.h"

#include "platform/asciidigits.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "store/storedtext.h"
#include "store/timehelpers.h"

#include <QDateTime>

namespace Profiles {
namespace {

// A whole number as an integer; anything else (a missing member) as null.
SqlValue number(const QString &text)
{
    // For example "42" gives 42, while the "none" that stands in for a missing member fails the
    // parse and gives null.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? SqlValue(n) : SqlValue();
}

} // namespace

std::optional<SqlParams> rowValues(const JsonNode &user, const QString &lastupdated, const QString &txnid)
{
    // A member the reply lacks is stored as the text "none", as the profile
    // tables have always held it.
    const auto text = [&user](const char *name) {
        return Json::getJsonValueU(user, QString::fromLatin1(name)).value_or(StoredText::none());
    };
    // Only a plain-digit id is a user's id; any other text would be stored
    // as text in the integer `id` column and never meet its user again.
    const std::optional<qint64> idNumber = asciiDigitsValue(text("id_str"));
    // Without a usable id no row is produced, so the caller has to skip this user.
    if (!idNumber)
        return std::nullopt;

    // Both stay empty when the user object has no "status" member.
    QString lasttweet;
    QString lasttweetdate;
    if (user.FindFirstLabel(QStringLiteral("status"))) {
        const JsonNode status = user.value(QStringLiteral("status"));
        lasttweet = Json::getJsonValueU(status, QStringLiteral("text")).value_or(StoredText::none());
        lasttweetdate = Module1::sqlDateTimeOrNow(Module1::twittertime(
            Json::getJsonValueU(status, QStringLiteral("created_at")).value_or(QString())));
    }
    // The order must match the column list of the REPLACE built in ProfileRowWriter::prepared(),
    // 19 values in all.
    return SqlParams{
        *idNumber,
        text("screen_name"),
        text("name"),
        text("profile_image_url"),
        Module1::sqlDateTimeOrNow(Module1::twittertime(text("created_at"))),
        text("url"),
        text("lang"),
        text("location"),
        text("description"),
        number(text("followers_count")),
        number(text("friends_count")),
        number(text("statuses_count")),
        number(text("listed_count")),
        number(Json::getJsonValue(user, QStringLiteral("protected")).value_or(QString())),
        number(Json::getJsonValue(user, QStringLiteral("verified")).value_or(QString())),
        lasttweet,
        lasttweetdate,
        lastupdated,
        txnid,
    };
}

DbStatus deleteSearchResult(Database &db, qint64 id)
{
    return db.exec(QStringLiteral("delete from tempsearch where id = ?"), {id});
}

PackedProfile packProfile(const SqlStatement &row)
{
    PackedProfile packed;
    // The lengths are summed first so that the reserve below makes a single allocation for the
    // whole row.
    std::array<QByteArrayView, PackedProfile::kColumns> columns;
    qsizetype total = 0;
    for (int i = 0; i < PackedProfile::kColumns; ++i) {
        columns[size_t(i)] = row.utf8(i);
        total += columns[size_t(i)].size();
    }
    packed.text.reserve(total);
    for (int i = 0; i < PackedProfile::kColumns; ++i) {
        packed.text.append(columns[size_t(i)]);
        // Each entry is a running end offset: columns of lengths 2, 0 and 5 give ends 2, 2 and 7,
        // so column i spans ends[i-1] to ends[i], and an empty or null column has two equal ends.
        packed.ends[size_t(i)] = quint32(packed.text.size());
    }
    return packed;
}

DbStatus readProfiles(Database &db, const QString &sql, const SqlParams &params, const ProfileVisitor &visit,
                      const std::atomic_bool *stop)
{
    SqlStatement rows = db.query(sql, params);
    while (rows.next()) {
        visit(packProfile(rows));
        // The row just read is always delivered; the flag is checked only between rows.
        if (stop && stop->load(std::memory_order_acquire))
            break;
    }
    // A read stopped early still reports success; a failure while stepping shows here.
    return rows.status();
}

DbStatus readUserinfo(Database &db, const ProfileVisitor &visit, const std::atomic_bool *stop)
{
    return readProfiles(
        db, QStringLiteral("select %1 from userinfo order by rowid").arg(QLatin1String(kListColumns)), {},
        visit, stop);
}

DbStatus clearSearchResults(Database &db)
{
    return db.exec(QStringLiteral("DELETE from tempsearch"));
}

DbStatus purgeSearchResults(Database &db)
{
    // Looked up row by row through the unique index of ids(id), so the time
    // follows the size of the results, not of the account's follow history.
    if (DbStatus st = db.exec(QStringLiteral("delete from tempsearch where exists (select 1 from ids where "
                                             "ids.id = tempsearch.id and ids.status != 0)"));
        !st)
        return st;
    return db.exec(
        QStringLiteral("delete from tempsearch where id in (select id from blacklist where id not null)"));
}

} // namespace Profiles

ProfileRowWriter::ProfileRowWriter(Database &db) : m_db(db) {}

DbStatus ProfileRowWriter::prepare(Tables tables)
{
    // `tempsearch` is prepared only when `userinfo` was prepared without error.
    DbStatus st = prepared(m_userinfo, false);
    if (st && tables == Tables::UserinfoAndTempsearch)
        st = prepared(m_tempsearch, true);
    return st;
}

DbStatus ProfileRowWriter::write(const SqlParams &values, Tables tables)
{
    // The `tempsearch` row is still written when the `userinfo` write failed; the earlier failure
    // is the one returned.
    DbStatus first = writeTo(m_userinfo, false, values);
    if (tables == Tables::UserinfoAndTempsearch) {
        DbStatus second = writeTo(m_tempsearch, true, values);
        if (first.ok())
            return second;
    }
    return first;
}

DbStatus ProfileRowWriter::prepared(SqlStatement &statement, bool tempsearch)
{
    // A statement that is already prepared is reused without preparing it again.
    if (statement.isValid())
        return {};
    // The two tables have the same columns; the name is one of two fixed texts.
    const QString sql =
        QStringLiteral(
            "REPLACE INTO %1 (id,screenname,name,imageurl,joined,url,lang,location,description,"
            "followers,friends,updates,listed,protect,verified,lasttweet,lasttweetdate,lastupdated,"
            "txnid) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(tempsearch ? QStringLiteral("tempsearch") : QStringLiteral("userinfo"));
    statement = m_db.prepare(sql);
    if (!statement.isValid()) {
        const DbError error = statement.error();
        // The failed statement is cleared so that the next call tries to prepare it again.
        statement = SqlStatement();
        return error;
    }
    return {};
}

DbStatus ProfileRowWriter::writeTo(SqlStatement &statement, bool tempsearch, const SqlParams &values)
{
    if (DbStatus st = prepared(statement, tempsearch); !st)
        return st;
    if (DbStatus st = statement.bindAll(values); !st)
        return st;
    DbStatus st = statement.exec();
    (void)statement.reset();
    return st;
}
