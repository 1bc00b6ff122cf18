/*
 * Posts status texts for one account. DoTweet sends one text as a form-encoded status update and
 * passes the reply to reportPostReply for logging and counting. doTweets takes the next queued
 * text, posts it, then updates the queue and the sent record in one transaction.
 */
#include "jobs/tweetactions.h"

#include "account/accountsettings.h"
#include "account/tweetqueue.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "text/catalogue.h"

namespace Posting {

bool DoTweet(const PostingContext &ctx, const QString &text)
{
    // An empty text returns false before any request is built, so nothing is sent and nothing is
    // logged.
    if (text.isEmpty())
        return false;
    const ServiceReply reply = performRequest(ctx, QStringLiteral("POST"),
                                              Request::apiUrl(QStringLiteral("/1.1/statuses/update.json")),
                                              QStringLiteral("status=") + PercentEncoding::oauthencode(text));
    const QString prefix = QStringLiteral("Post Tweet: ") + text;
    return reportPostReply(ctx, reply, prefix);
}

bool doTweets(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    const QString stamp = ctx.stamp();

    const std::optional<TweetQueue::QueuedTweet> next =
        TweetQueue::next(db, ctx.settings->flag(QStringLiteral("_tweetorder")) ? TweetQueue::Order::Random
                                                                               : TweetQueue::Order::InTurn)
            .valueOrThrow();
    if (!next) {
        ctx.log(Text::get(u"Module1.Tweet_not_posted_no_tw"));
        return false;
    }

    // The result is not checked: the queue and sent-record work below runs whatever the service
    // answered.
    DoTweet(ctx, next->message);

    // Removal, the recurring re-add and the sent record go into one commit; a throw from any of
    // them returns before commit is reached.
    Transaction tx(db);
    tx.status().orThrow();
    TweetQueue::remove(db, next->rowid).orThrow();
    if (ctx.settings->flag(QStringLiteral("_tweetrecurring")))
        TweetQueue::add(db, next->message).orThrow();
    TweetQueue::recordSent(db, next->message, TweetQueue::SentType::Tweet, stamp).orThrow();
    tx.commit().orThrow();
    return true;
}

} // namespace Posting
