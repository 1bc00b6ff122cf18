/*
 * Performs follow, follow-back, unfollow and block requests and records their outcomes. Each
 * action POSTs one parameter, switches on the HTTP status to log a line, and on 200 reads the user
 * from the reply and writes it to the account database in one transaction. doFollow also marks
 * failed follows in the follow lists and can stop on the follow limit. doFollowBack takes the next
 * id from the lists and passes it to doFollow, while doUnFollow and doBlock share runUserAction.
 */
#include "jobs/followactions.h"

#include "account/followlists.h"
#include "platform/asciidigits.h"
#include "platform/cancel.h"
#include "platform/curllibrary.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "platform/transaction.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "store/storedtext.h"
#include "text/catalogue.h"

#include <curl/curl.h>

#include <exception>

namespace FollowActions {
namespace {

const QString kScreenName = QStringLiteral("screen_name");

// The request of one single action: the parameter, the POST, the reply.
ServiceReply performAction(const PostingContext &ctx, const char *path, const QString &key,
                           const QString &target)
{
    // The target is percent-encoded with the OAuth rules and passed as the single parameter string
    // key=value.
    return Posting::performRequest(ctx, QStringLiteral("POST"), Request::apiUrl(QString::fromLatin1(path)),
                                   key + QLatin1Char('=') + PercentEncoding::oauthencode(target));
}

// Why a reply other than 200, 403, 404 and 503 failed: the HTTP status with
// the service's message where it sent one, or the transfer's own error when
// no reply came.
QString otherFailure(const ServiceReply &reply)
{
    // Status 0 means no HTTP reply arrived; if the transfer itself reported CURLE_OK, the text is
    // just "no reply".
    if (reply.status == 0) {
        if (reply.result == CURLE_OK)
            return QStringLiteral("no reply");
        return curlErrorText(reply.result);
    }
    QString reason = QStringLiteral("HTTP %1").arg(reply.status);
    // For example, status 401 with the message "Invalid" gives "HTTP 401 - Invalid"; an absent or
    // empty message leaves just "HTTP 401".
    if (const std::optional<QString> message = reply.serviceMessage(); message && !message->isEmpty())
        reason += QStringLiteral(" - ") + *message;
    return reason;
}

void logOtherFailure(const PostingContext &ctx, const QString &prefix, const ServiceReply &reply)
{
    if (reply.status == 0 && Cancel::requested())
        return; // the transfer was stopped because the program is ending
    if (reply.status == 429 && ctx.retriesRateLimited)
        return; // not failed: it is sent again after the reset
    ctx.log(prefix + QStringLiteral(" FAILED - ") + otherFailure(reply));
}

// The user named in a success reply.
struct ReplyUser
{
    std::optional<QString> id;
    QString name;
    // A success is readable only when id_str is present and passes isAsciiDigits; a missing screen
    // name falls back to StoredText::none().
    bool valid() const { return id && isAsciiDigits(*id); }
};

ReplyUser replyUser(const ServiceReply &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply.body);
    const JsonNode root = doc.root();
    return {Json::getJsonValueU(root, QStringLiteral("id_str")),
            Json::getJsonValueU(root, QStringLiteral("screen_name")).value_or(StoredText::none())};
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
    // Each step runs only while st is still ok, so st holds the first failure. The transaction's
    // scope closes before the log line is written.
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
    // The status of the mark is discarded; a failed mark is not logged.
    if (byScreenName)
        (void)FollowLists::markFollowFailedByName(db, user);
    else
        (void)FollowLists::markFollowFailed(db, user);
}

// Unfollow and block by screen name: the same replies, their own 403 text and
// their own writes on success.
using SuccessWrites = DbStatus (*)(Database &db, const QString &id, const QString &stamp);

void runUserAction(const PostingContext &ctx, const QString &user, const char *path, const QString &lead,
                   const QString &forbiddenText, const SuccessWrites &writes)
{
    // An empty user sends no request and logs nothing.
    if (user.isEmpty())
        return;
    const QString prefix = lead + user;
    const ServiceReply reply = performAction(ctx, path, kScreenName, user);
    // The stamp is taken after the reply arrives and is used only by the success writes.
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
        // The success line names the user as the reply gives it, not as it was sent.
        const QString line = lead + who.name;
        ctx.log(line);
        // The lambda captures by reference; it runs inside recordSuccess before this function
        // returns.
        recordSuccess(ctx, line, [&] { return writes(*ctx.userDB, *who.id, stamp); });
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
    // Only the follow-limit 403 returns false; every other outcome, including an empty user,
    // returns true.
    if (user.isEmpty())
        return true;
    // kind "2" marks a follow back; it changes the logged word and the status recorded on success.
    const bool followBack = kind == u"2";
    const QString word = followBack ? QStringLiteral("Follow Back") : QStringLiteral("Follow");
    const QString prefix = word + QStringLiteral(" user: ") + user;
    // Whether the key is screen_name decides how a failed row is found: by name with letter case
    // ignored, or by id.
    const bool byScreenName = key == kScreenName;
    const FollowLists::IdStatus status =
        followBack ? FollowLists::IdStatus::FollowedBack : FollowLists::IdStatus::Followed;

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
        // A follower is dropped only for a follow back sent by id.
        if (!byScreenName && followBack)
            (void)FollowLists::loseFollower(db, user);
        return true;
    case 403: {
        const QString line = prefix + QStringLiteral(" FAILED - ") + reply.failureMessage();
        ctx.log(line);
        markFollowFailed(db, user, byScreenName);
        // When not silent, a 403 whose service message contains the follow-limit text shows the
        // line, if a messageBox is set, and returns false. A silent call goes on to the id
        // handling below.
        if (!silent &&
            reply.serviceMessage().value_or(QString()).contains(followLimitText(), Qt::CaseInsensitive)) {
            if (messageBox)
                messageBox(line);
            return false;
        }
        // Only an id is added to the failed follows; if that add reports failure, the id's row is
        // marked failed again.
        if (!byScreenName) {
            if (!FollowLists::addFailedFollow(db, user))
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
        recordSuccess(ctx, line,
                      [&] { return FollowLists::recordFollow(db, *who.id, who.name, status, stamp); });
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
        // The outer result fails on a database error; an empty optional inside it means no id is
        // waiting.
        const DbResult<std::optional<QString>> next = FollowLists::nextFollowBack(*ctx.userDB);
        if (!next) {
            ctx.log(faultLine);
            return false;
        }
        if (!*next) {
            if (!silent && messageBox)
                messageBox(Text::get(u"Module1.No_more_IDs_to_follow_ba"));
            ctx.log(Text::get(u"Module1.Follow_Back_skipped_No"));
            return false;
        }
        // The follow is always by user_id and silent, so the follow-limit case cannot return false
        // here. doFollow's result is ignored, and true means one follow back was attempted.
        doFollow(ctx, **next, QStringLiteral("2"), true, QStringLiteral("user_id"), messageBox);
        return true;
    } catch (const std::exception &) {
        ctx.log(faultLine);
        return false;
    }
}

bool doUnFollow(const PostingContext &ctx, const QString &user)
{
    // The result is always true; the outcome appears only in the log and the database.
    runUserAction(ctx, user, "/1.1/friendships/destroy.json", QStringLiteral("UnFollowed user: "),
                  QStringLiteral("Not following this user?"), &FollowLists::recordUnfollow);
    return true;
}

bool doBlock(const PostingContext &ctx, const QString &user)
{
    runUserAction(ctx, user, "/1.1/blocks/create.json", QStringLiteral("Block user: "),
                  QStringLiteral("Already blocked this user?"), &FollowLists::recordBlock);
    return true;
}

} // namespace FollowActions
