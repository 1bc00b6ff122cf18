/*
 * Carries out one step of an account's retweet job, and performs the retweet itself. Retweet wraps
 * retweetStep, which throws on database failures, in a catch-all that turns any exception into one
 * log line and false. retweetStep takes the next user from RetweetUsers and marks that turn taken.
 * It then reads the user's latest status with users/show, applies the skip rules, records the
 * user/text pair, calls DoReTweet and records the attempt in the sent queue. DoReTweet can also be
 * called on its own; it checks the id before putting it into the request path.
 */
#include "jobs/retweet.h"

#include "account/retweetusers.h"
#include "account/tweetqueue.h"
#include "platform/asciidigits.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "store/storedtext.h"
#include "text/catalogue.h"

#include <exception>

namespace Posting {

namespace {

// The step without its catch-all; throws on database failures.
bool retweetStep(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    const QString stamp = ctx.stamp();

    // valueOrThrow turns a failed selection into an exception that Retweet catches; an empty
    // optional means no user is listed.
    const std::optional<RetweetUsers::RetweetUser> next = RetweetUsers::nextUser(db).valueOrThrow();
    if (!next) {
        ctx.log(Text::get(u"Module1.ReTweet_skipped_because_3"));
        return false;
    }
    const QString &user = next->user;
    const QString &keyword = next->keyword;

    // The turn is marked before the network request, so a failed lookup or a later throw still
    // moves this user back in the rotation.
    RetweetUsers::markTaken(db, next->rowid, stamp).orThrow();

    const ServiceReply reply =
        performRequest(ctx, QStringLiteral("GET"), Request::apiUrl(QStringLiteral("/1.1/users/show.json")),
                       QStringLiteral("screen_name=") + PercentEncoding::urlComponentEncode(user));
    const JsonDocument doc = JsonDocument::parse(reply.body);
    std::optional<QString> found;
    QString id;
    // A reply without a "status" label leaves found without a value and id empty, so the checks
    // below end the step before DoReTweet.
    if (const JsonNode status = doc.root().FindFirstLabel(QStringLiteral("status"))) {
        found = Json::getJsonValue(status.ChildNode(), QStringLiteral("text"));
        // No id (missing, null or "") reads as "none": DoReTweet then logs the
        // failure instead of returning in silence as it does for an empty id.
        id = Json::getJsonValue(status.ChildNode(), QStringLiteral("id_str")).value_or(QString());
        if (id.trimmed().isEmpty())
            id = StoredText::none();
    }
    const QString text = found.value_or(QString());

    // When a keyword is set and no status could be read, the empty text lacks the keyword, so this
    // line is logged rather than the next one.
    if (!keyword.isEmpty() && !text.contains(keyword, Qt::CaseInsensitive)) {
        ctx.log(Text::get(u"Module1.ReTweet_skipped_because_4"));
        return false;
    }
    if (!found || text.trimmed().isEmpty()) {
        ctx.log(Text::get(u"Module1.ReTweet_skipped_because_5"));
        return false;
    }
    if (text.startsWith(QLatin1Char('@'))) {
        ctx.log(QStringLiteral("ReTweet skipped because it is an @reply."));
        return false;
    }

    bool result = false;
    const DbStatus recorded = RetweetUsers::recordRetweet(db, user, text);
    if (!recorded) {
        // A constraint failure means the user/text pair is already stored, so the status was taken
        // before; any other database error is rethrown here.
        if (!recorded.error().isConstraint())
            recorded.orThrow();
        ctx.log(Text::get(u"Module1.ReTweet_skipped_because_6") + QLatin1Char(' ') + user + QLatin1Char(' ') +
                Text::get(u"Module1.had_no_new_tweets"));
    } else {
        result = DoReTweet(ctx, id, text);
        // Recorded whatever DoReTweet returned, including a refused "none" id.
        TweetQueue::recordSent(db, text, TweetQueue::SentType::Retweet, stamp).orThrow();
    }
    // Runs after the repeat skip and after posting, but not after the earlier returns.
    if (ctx.autoretweetChanged)
        ctx.autoretweetChanged();
    return result;
}

} // namespace

bool Retweet(const PostingContext &ctx)
{
    try {
        return retweetStep(ctx);
    } catch (const std::exception &) {
        ctx.log(QStringLiteral("An error occurred while attempting to retweet a user "));
        return false;
    }
}

bool DoReTweet(const PostingContext &ctx, const QString &id, const QString &text)
{
    if (id.isEmpty())
        return false;
    const QString prefix = QStringLiteral("Post ReTweet: ") + text;
    if (!isAsciiDigits(id)) {
        ctx.log(prefix + QStringLiteral(" FAILED - invalid status id"));
        return false;
    }
    const ServiceReply reply = performRequest(
        ctx, QStringLiteral("POST"),
        Request::apiUrl(QStringLiteral("/1.1/statuses/retweet/") + id + QStringLiteral(".json")), QString());
    return reportPostReply(ctx, reply, prefix);
}

} // namespace Posting
