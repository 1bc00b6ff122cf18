#include "jobs/tweetactions.h"

#include "platform/database.h"
#include "platform/transaction.h"
#include "store/module1.h"
#include "text/catalogue.h"
#include "account/accountsettings.h"
#include "service/postingcontext.h"

namespace Posting {

bool DoTweet(const PostingContext &ctx, const QString &text)
{
    if (text.isEmpty())
        return false;
    const ServiceReply reply = performRequest(ctx, QStringLiteral("POST"),
                                              Request::apiUrl(QStringLiteral("/1.1/statuses/update.json")),
                                              QStringLiteral("status=") + Module1::oauthencode(text));
    const QString prefix = QStringLiteral("Post Tweet: ") + text;
    return reportPostReply(ctx, reply, prefix);
}

bool doTweets(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    const QString stamp = ctx.stamp();

    SqlStatement pick =
        db.query(ctx.settings->flag(QStringLiteral("_tweetorder"))
                     ? QStringLiteral("select message,rowid from updatestosend order by random() limit 1")
                     : QStringLiteral("select message,rowid from updatestosend order by rowid limit 1"));
    if (!pick.next()) {
        pick.status().orThrow();
        ctx.log(Text::get(u"Module1.Tweet_not_posted_no_tw"));
        return false;
    }
    const QString message = pick.text(0);
    const qint64 rowid = pick.integer(1);
    pick = SqlStatement();

    DoTweet(ctx, message);

    Transaction tx(db);
    tx.status().orThrow();
    db.exec(QStringLiteral("delete from updatestosend where rowid = ?"), {rowid}).orThrow();
    if (ctx.settings->flag(QStringLiteral("_tweetrecurring")))
        db.exec(QStringLiteral("insert into updatestosend (message) values (?)"), {message}).orThrow();
    DbError error;
    if (!recordSentTweet(ctx, message, 1, stamp, &error))
        throw error;
    tx.commit().orThrow();
    return true;
}

} // namespace Posting
