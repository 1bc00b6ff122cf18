#include "jobs/followactions.h"

#include "platform/asciidigits.h"
#include "platform/cancel.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/transaction.h"
#include "store/module1.h"
#include "text/catalogue.h"
#include "service/postingcontext.h"

#include <curl/curl.h>

#include <exception>

namespace FollowActions {
namespace {

const QString kScreenName = QStringLiteral("screen_name");

// An id text as the database compares it: the number when the text is one,
// so that it meets the integer `id` columns; the text itself otherwise.
SqlValue idValue(const QString &id)
{
    if (const std::optional<qint64> n = asciiDigitsValue(id))
        return *n;
    return id;
}

// The request of one single action: the parameter, the POST, the reply.
ServiceReply performAction(const PostingContext &ctx, const char *path, const QString &key,
                           const QString &target)
{
    return Posting::performRequest(ctx, QStringLiteral("POST"), Request::apiUrl(QString::fromLatin1(path)),
                                   key + QLatin1Char('=') + Module1::oauthencode(target));
}

// Why a reply other than 200, 403, 404 and 503 failed: the HTTP status with
// the service's message where it sent one, or the transfer's own error when
// no reply came.
QString otherFailure(const ServiceReply &reply)
{
    if (reply.status == 0) {
        if (reply.result == CURLE_OK)
            return QStringLiteral("no reply");
        return QString::fromUtf8(curl_easy_strerror(CURLcode(reply.result)));
    }
    QString reason = QStringLiteral("HTTP %1").arg(reply.status);
    const QString message = reply.serviceMessage();
    if (!Module1::isNone(message) && !message.isEmpty())
        reason += QStringLiteral(" - ") + message;
    return reason;
}

void logOtherFailure(const PostingContext &ctx, const QString &prefix, const ServiceReply &reply)
{
    if (reply.status == 0 && Cancel::requested())
        return; // the transfer was stopped because the program is ending
    ctx.log(prefix + QStringLiteral(" FAILED - ") + otherFailure(reply));
}

// The user named in a success reply.
struct ReplyUser
{
    QString id;
    QString name;
    bool valid() const { return !Module1::isNone(id) && isAsciiDigits(id); }
};

ReplyUser replyUser(const ServiceReply &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply.body);
    const JsonNode root = doc.root();
    return {Module1::getJsonValueU(root, QStringLiteral("id_str")),
            Module1::getJsonValueU(root, QStringLiteral("screen_name"))};
}

// A success the service confirmed in a reply we cannot read: nothing is
// recorded, and the line says so instead of naming a user.
void logUnreadableSuccess(const PostingContext &ctx, const QString &prefix)
{
    ctx.log(prefix + QStringLiteral(" FAILED - the service's reply could not be read"));
}

// Runs the writes of a success as one transaction; a failure rolls them back
// and is reported after the success line.
void recordSuccess(const PostingContext &ctx, const QString &what, const std::function<DbStatus()> &writes)
{
    Database &db = *ctx.userDB;
    DbStatus st;
    {
        Transaction tx(db);
        st = tx.status();
        if (st)
            st = writes();
        if (st)
            st = tx.commit();
    }
    if (!st)
        ctx.log(what + QStringLiteral(" - not recorded in the account database: ") + st.error().message());
}

// Marks the `ids` row of a failed follow: found by screen name (exactly,
// letter case ignored) or by id.
void markFollowFailed(Database &db, const QString &user, bool byScreenName)
{
    if (byScreenName)
        (void)db.exec(QStringLiteral("update ids set status=4 where txtid = ? collate nocase"), {user});
    else
        (void)db.exec(QStringLiteral("update ids set status=4 where id = ?"), {idValue(user)});
}

// Unfollow and block by screen name: the same replies, their own 403 text and
// their own writes on success.
using SuccessWrites = std::function<DbStatus(Database &db, const SqlValue &id, const QString &stamp)>;

void runUserAction(const PostingContext &ctx, const QString &user, const char *path, const QString &lead,
                   const QString &forbiddenText, const SuccessWrites &writes)
{
    if (user.isEmpty())
        return;
    const QString prefix = lead + user;
    const ServiceReply reply = performAction(ctx, path, kScreenName, user);
    const QString stamp = ctx.stamp();

    switch (reply.status) {
    case 503:
        ctx.log(prefix + QStringLiteral(" FAILED - Twitter Over Capacity"));
        return;
    case 404:
        ctx.log(prefix + QStringLiteral(" FAILED - User Not Found"));
        return;
    case 403:
        ctx.log(prefix + QStringLiteral(" FAILED - ") + forbiddenText);
        return;
    case 200: {
        const ReplyUser who = replyUser(reply);
        if (!who.valid()) {
            logUnreadableSuccess(ctx, prefix);
            return;
        }
        const QString line = lead + who.name;
        ctx.log(line);
        const SqlValue id = idValue(who.id);
        recordSuccess(ctx, line, [&] { return writes(*ctx.userDB, id, stamp); });
        return;
    }
    default:
        logOtherFailure(ctx, prefix, reply);
        return;
    }
}

} // namespace

bool doFollow(const PostingContext &ctx, const QString &user, const QString &kind, bool silent,
              const QString &key, const MessageBox &messageBox)
{
    if (user.isEmpty())
        return true;
    const bool followBack = kind == u"2";
    const QString word = followBack ? QStringLiteral("Follow Back") : QStringLiteral("Follow");
    const QString prefix = word + QStringLiteral(" user: ") + user;
    const bool byScreenName = key == kScreenName;
    const qint64 status = followBack ? 2 : 1;

    const ServiceReply reply = performAction(ctx, "/1.1/friendships/create.json", key, user);
    const QString stamp = ctx.stamp();
    Database &db = *ctx.userDB;

    switch (reply.status) {
    case 503:
        ctx.log(prefix + QStringLiteral(" FAILED - Twitter Over Capacity"));
        return true;
    case 404:
        ctx.log(prefix + QStringLiteral(" FAILED - User Not Found"));
        markFollowFailed(db, user, byScreenName);
        if (!byScreenName && followBack)
            (void)db.exec(QStringLiteral("update followers set status=0 where id = ?"), {idValue(user)});
        return true;
    case 403: {
        const QString line = prefix + QStringLiteral(" FAILED - ") + reply.serviceMessage();
        ctx.log(line);
        markFollowFailed(db, user, byScreenName);
        if (!silent && reply.serviceMessage().contains(followLimitText(), Qt::CaseInsensitive)) {
            if (messageBox)
                messageBox(line);
            return false;
        }
        if (!byScreenName) {
            const DbStatus st =
                db.exec(QStringLiteral("insert into ids (id,status) values (?,4)"), {idValue(user)});
            if (!st)
                markFollowFailed(db, user, false);
        }
        return true;
    }
    case 200: {
        const ReplyUser who = replyUser(reply);
        if (!who.valid()) {
            logUnreadableSuccess(ctx, prefix);
            return true;
        }
        const QString line = word + QStringLiteral(" user: ") + who.name;
        ctx.log(line);
        const SqlValue id = idValue(who.id);
        recordSuccess(ctx, line, [&]() -> DbStatus {
            DbStatus st = db.exec(
                QStringLiteral("insert into ids (id,txtid,status,followdate,source) values (?,?,?,?,'')"),
                {id, who.name, status, stamp});
            if (!st && st.error().isConstraint()) {
                // A row for the user exists (queued to follow, or acted on before).
                st = db.exec(QStringLiteral("update ids set status=?, followdate=?, txtid=? where id=?"),
                             {status, stamp, who.name, id});
            }
            if (!st)
                return st;
            return db.exec(QStringLiteral("insert or ignore into following (id) values (?)"), {id});
        });
        return true;
    }
    default:
        logOtherFailure(ctx, prefix, reply);
        return true;
    }
}

bool doFollowBack(const PostingContext &ctx, bool silent, const MessageBox &messageBox)
{
    const QString faultLine = QStringLiteral("An error occurred while attempting to follow back a user");
    try {
        SqlStatement st = ctx.userDB->query(QStringLiteral(
            "select id from followers where status=1 and id not in (select id from following) "
            "and id not in (select id from blacklist where id not null) "
            "and id not in (select id from ids where status != 0 and id is not null) limit 1"));
        const bool found = st.next();
        if (st.failed()) {
            ctx.log(faultLine);
            return false;
        }
        if (!found) {
            if (!silent && messageBox)
                messageBox(Text::get(u"Module1.No_more_IDs_to_follow_ba"));
            ctx.log(Text::get(u"Module1.Follow_Back_skipped_No"));
            return false;
        }
        const QString id = st.text(0);
        st = SqlStatement(); // the statement is done before the follow writes
        doFollow(ctx, id, QStringLiteral("2"), true, QStringLiteral("user_id"), messageBox);
        return true;
    } catch (const std::exception &) {
        ctx.log(faultLine);
        return false;
    }
}

bool doUnFollow(const PostingContext &ctx, const QString &user)
{
    runUserAction(ctx, user, "/1.1/friendships/destroy.json", QStringLiteral("UnFollowed user: "),
                  QStringLiteral("Not following this user?"),
                  [](Database &db, const SqlValue &id, const QString &stamp) -> DbStatus {
                      // The first unfollow date stays.
                      DbStatus st = db.exec(
                          QStringLiteral("insert or ignore into unfollowhist (id,unfollowdate) values (?,?)"),
                          {id, stamp});
                      if (!st)
                          return st;
                      return db.exec(QStringLiteral("delete from following where id = ?"), {id});
                  });
    return true;
}

bool doBlock(const PostingContext &ctx, const QString &user)
{
    runUserAction(ctx, user, "/1.1/blocks/create.json", QStringLiteral("Block user: "),
                  QStringLiteral("Already blocked this user?"),
                  [](Database &db, const SqlValue &id, const QString &stamp) -> DbStatus {
                      DbStatus st =
                          db.exec(QStringLiteral("update followers set status=0, datelost=? where id = ?"),
                                  {stamp, id});
                      if (!st)
                          return st;
                      return db.exec(QStringLiteral("delete from following where id = ?"), {id});
                  });
    return true;
}

} // namespace FollowActions
