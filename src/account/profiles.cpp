#include "account/profiles.h"

#include "platform/asciidigits.h"
#include "platform/jsonnode.h"
#include "store/module1.h"

#include <QDateTime>

namespace Profiles {
namespace {

QString sqlDateTime(const QDateTime &at)
{
    return (at.isValid() ? at : QDateTime::currentDateTime()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A whole number as an integer; anything else (a missing member) as null.
SqlValue number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? SqlValue(n) : SqlValue();
}

} // namespace

const QString &replaceSql()
{
    static const QString sql = QStringLiteral(
        "REPLACE INTO userinfo (id,screenname,name,imageurl,joined,url,lang,location,description,followers,"
        "friends,updates,listed,protect,verified,lasttweet,lasttweetdate,lastupdated,txnid) "
        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return sql;
}

std::optional<SqlParams> rowValues(const JsonNode &user, const QString &lastupdated, const QString &txnid)
{
    const auto text = [&user](const char *name) {
        return Module1::getJsonValueU(user, QString::fromLatin1(name));
    };
    // Only a plain-digit id is a user's id; any other text would be stored
    // as text in the integer `id` column and never meet its user again.
    const std::optional<qint64> idNumber = asciiDigitsValue(text("id_str"));
    if (!idNumber)
        return std::nullopt;

    QString lasttweet;
    QString lasttweetdate;
    if (user.FindFirstLabel(QStringLiteral("status"))) {
        const JsonNode status = user.value(QStringLiteral("status"));
        lasttweet = Module1::getJsonValueU(status, QStringLiteral("text"));
        lasttweetdate =
            sqlDateTime(Module1::twittertime(Module1::getJsonValueU(status, QStringLiteral("created_at"))));
    }
    return SqlParams{
        *idNumber,
        text("screen_name"),
        text("name"),
        text("profile_image_url"),
        sqlDateTime(Module1::twittertime(text("created_at"))),
        text("url"),
        text("lang"),
        text("location"),
        text("description"),
        number(text("followers_count")),
        number(text("friends_count")),
        number(text("statuses_count")),
        number(text("listed_count")),
        number(Module1::getJsonValue(user, QStringLiteral("protected"))),
        number(Module1::getJsonValue(user, QStringLiteral("verified"))),
        lasttweet,
        lasttweetdate,
        lastupdated,
        txnid,
    };
}

} // namespace Profiles
