#include "search/profilerow.h"

#include "store/module1.h"
#include "store/timehelpers.h"

namespace {

bool readCount(const JsonNode &user, const char *name, qint64 &out)
{
    const JsonNode value = user.value(QString::fromLatin1(name));
    if (!value.isNumber())
        return false;
    bool ok = false;
    out = value.toInt64(0, &ok);
    return ok;
}

bool readFlag(const JsonNode &user, const char *name, qint64 &out)
{
    const JsonNode value = user.value(QString::fromLatin1(name));
    if (!value.isBool())
        return false;
    out = value.toBool() ? 1 : 0;
    return true;
}

QString serviceDate(const QString &text)
{
    return ProfileRows::sqlDateTime(Module1::twittertime(text));
}

} // namespace

namespace ProfileRows {

bool isDigits(const QString &text)
{
    if (text.isEmpty() || text.size() > 20)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

QString sqlDateTime(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

ProfileRowRead fromUser(const JsonNode &user, const JsonNode &status)
{
    using Module1::getJsonValueU;
    ProfileRowRead read;
    ProfileRow &row = read.row;

    if (status.isObject()) {
        row.lasttweet = getJsonValueU(status, QStringLiteral("text"));
        row.lasttweetdate = serviceDate(getJsonValueU(status, QStringLiteral("created_at")));
    }
    row.id = getJsonValueU(user, QStringLiteral("id_str"));
    row.screenname = getJsonValueU(user, QStringLiteral("screen_name"));
    row.name = getJsonValueU(user, QStringLiteral("name"));
    row.imageurl = getJsonValueU(user, QStringLiteral("profile_image_url"));
    row.joined = serviceDate(getJsonValueU(user, QStringLiteral("created_at")));
    row.url = getJsonValueU(user, QStringLiteral("url"));
    row.lang = getJsonValueU(user, QStringLiteral("lang"));
    row.location = getJsonValueU(user, QStringLiteral("location"));
    row.description = getJsonValueU(user, QStringLiteral("description"));

    if (Module1::isNone(row.id))
        read.problem = ProfileRowProblem::NoId;
    else if (!isDigits(row.id))
        read.problem = ProfileRowProblem::BadId;
    else if (!readCount(user, "followers_count", row.followers) ||
             !readCount(user, "friends_count", row.friends) ||
             !readCount(user, "statuses_count", row.updates) || !readCount(user, "listed_count", row.listed))
        read.problem = ProfileRowProblem::BadCount;
    else if (!readFlag(user, "protected", row.protect) || !readFlag(user, "verified", row.verified))
        read.problem = ProfileRowProblem::BadFlag;
    return read;
}

} // namespace ProfileRows

ProfileRowWriter::ProfileRowWriter(Database &db, const QString &lastupdated, const QString &txnid)
    : m_db(db), m_lastupdated(lastupdated), m_txnid(txnid)
{
}

DbStatus ProfileRowWriter::write(const ProfileRow &row, Tables tables)
{
    const SqlParams values = {row.id.toLongLong(), row.screenname, row.name,     row.imageurl,
                              row.joined,          row.url,        row.lang,     row.location,
                              row.description,     row.followers,  row.friends,  row.updates,
                              row.listed,          row.protect,    row.verified, row.lasttweet,
                              row.lasttweetdate,   m_lastupdated,  m_txnid};
    DbStatus first = writeTo(m_userinfo, "userinfo", values);
    if (tables == Tables::UserinfoAndTempsearch) {
        DbStatus second = writeTo(m_tempsearch, "tempsearch", values);
        if (first.ok())
            return second;
    }
    return first;
}

DbStatus ProfileRowWriter::writeTo(SqlStatement &statement, const char *table, const SqlParams &values)
{
    if (!statement.isValid()) {
        // `table` is one of the two names above, never data.
        statement = m_db.prepare(QStringLiteral("REPLACE INTO ") + QLatin1String(table) +
                                 QStringLiteral(" (id,screenname,name,imageurl,joined,url,lang,location,"
                                                "description,followers,friends,updates,listed,protect,"
                                                "verified,lasttweet,lasttweetdate,lastupdated,txnid) "
                                                "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        if (!statement.isValid()) {
            const DbError error = statement.error();
            statement = SqlStatement();
            return error;
        }
    }
    if (DbStatus st = statement.bindAll(values); !st)
        return st;
    DbStatus st = statement.exec();
    (void)statement.reset();
    return st;
}
