/*
 * Sends direct messages and picks their recipients, with the daily cap counted from the stored
 * sent messages of today. capAllows guards each job step before a recipient is picked, and doDM
 * tests the cap again just before its request, so a direct caller of doDM is held to it too. Each
 * step records its pick in a history table before calling doDM, so a failed send does not bring
 * the same user back. Database faults are logged and give false, except a failed read of a message
 * pool, which throws.
 */
#include "jobs/messages.h"

#include "account/accountsettings.h"
#include "account/directmessages.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "store/storedtext.h"
#include "store/timehelpers.h"
#include "text/catalogue.h"

#include <exception>

namespace Posting {

namespace {

// The cap test shared by the two job steps: true when they may go on; false
// after logging `skipPrefix` and why not.
bool capAllows(const PostingContext &ctx, const QString &skipPrefix)
{
    QString why;
    const std::optional<qint64> sent = messagesSentToday(ctx, &why);
    // A count that cannot be read stops the step, as though the cap were reached.
    if (!sent) {
        ctx.log(skipPrefix + QStringLiteral(" because today's messages could not be counted: ") + why);
        return false;
    }
    if (*sent >= dailyMessageCap) {
        ctx.log(skipPrefix +
                QStringLiteral(" because you have reached Twitters rate limit on DMs for today."));
        return false;
    }
    return true;
}

bool thanksStep(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    if (!capAllows(ctx, QStringLiteral("Thank You DM was skipped")))
        return false;

    // Only followers added since this moment a day ago are candidates.
    const QString dayAgo = Module1::sqlDateTime(ctx.currentTime().addDays(-1));
    const DbResult<std::optional<QString>> pick = DirectMessages::nextToThank(db, dayAgo);
    // A failed read and the absence of any candidate give the same skip line.
    if (!pick || !*pick) {
        ctx.log(Text::get(u"Module1.Thank_You_DM_skipped_bec"));
        return false;
    }
    const QString id = **pick;

    // A failed record skips the follower, because thanking without the record could repeat the
    // message later.
    if (!DirectMessages::recordThanked(db, id)) {
        ctx.log(Text::get(u"Module1.Thank_You_DM_skipped_bec"));
        return false;
    }
    const std::optional<QString> text =
        DirectMessages::randomMessage(db, DirectMessages::Pool::ThankYou).valueOrThrow();
    if (!text) {
        ctx.log(Text::get(u"Module1.Thank_You_DM_was_skipped"));
        return false;
    }
    return doDM(ctx, *text, id);
}

} // namespace

std::optional<qint64> messagesSentToday(const PostingContext &ctx, QString *why)
{
    const DbResult<qint64> count = DirectMessages::sentOn(*ctx.userDB, ctx.currentTime().date());
    if (!count) {
        if (why)
            *why = count.error().message();
        return std::nullopt;
    }
    return *count;
}

bool doDM(const PostingContext &ctx, const QString &text, const QString &userId)
{
    // The stamp is taken before the request and is the time stored with the sent message.
    const QString stamp = ctx.stamp();
    if (text.isEmpty() || userId.isEmpty())
        return false;

    const QString target = QStringLiteral("Direct Message: @") + userId;
    QString why;
    const std::optional<qint64> sent = messagesSentToday(ctx, &why);
    if (!sent) {
        ctx.log(target + QStringLiteral(" SKIPPED - today's messages could not be counted: ") + why);
        return false;
    }
    if (*sent >= dailyMessageCap) {
        ctx.log(target + QStringLiteral(" SKIPPED - API Limit Reached"));
        return false;
    }

    const ServiceReply reply = performRequest(
        ctx, QStringLiteral("POST"), Request::apiUrl(QStringLiteral("/1.1/direct_messages/new.json")),
        QStringLiteral("text=") + PercentEncoding::oauthencode(text) + QStringLiteral("&user_id=") +
            PercentEncoding::urlComponentEncode(userId));
    // The failure lines name the numeric id, because the screen name is known only from a
    // successful reply.
    const QString prefix = target + QLatin1Char(' ') + text;
    if (reply.status == 503) {
        ctx.log(prefix + QStringLiteral(" FAILED - Twitter Over Capacity"));
        return false;
    }
    if (reply.status != 200) {
        ctx.log(prefix + QStringLiteral(" FAILED - ") + reply.failureMessage());
        return false;
    }

    const JsonDocument doc = JsonDocument::parse(reply.body);
    // A reply without the field still gets its line and record, with StoredText::none() as the
    // name.
    const QString name =
        Json::getJsonValueU(doc.root(), QStringLiteral("recipient_screen_name")).value_or(StoredText::none());
    ctx.log(QStringLiteral("Direct Message: @") + name + QLatin1Char(' ') + text);
    const DbStatus recorded = DirectMessages::recordSent(*ctx.userDB, userId, text, stamp);
    if (!recorded) {
        // The message went out; say that it is missing from the day's count.
        ctx.log(QStringLiteral("Direct Message: @") + name + QStringLiteral(" could not be recorded - ") +
                recorded.error().message());
    }
    return true;
}

bool doThanks(const PostingContext &ctx)
{
    try {
        return thanksStep(ctx);
    } catch (const std::exception &) {
        ctx.log(QStringLiteral("An error occurred while attempting to send a thank you DM"));
        return false;
    }
}

bool doDMs(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    if (!capAllows(ctx, QStringLiteral("DM was skipped")))
        return false;

    const QString order = ctx.settings->getsetting(db, QStringLiteral("_dmorder"));
    using Order = DirectMessages::FollowerOrder;
    // The match is exact: "0" gives Oldest and "1" gives Newest, while "", "2" or " 0" all give
    // Random.
    const Order followerOrder = order == u"0" ? Order::Oldest : order == u"1" ? Order::Newest : Order::Random;
    const DbResult<std::optional<QString>> pick = DirectMessages::nextToMessage(db, followerOrder);
    if (!pick) {
        ctx.log(QStringLiteral("DM was skipped because the followers could not be read: ") +
                pick.error().message());
        return false;
    }
    // The read worked but no follower is left to message.
    if (!*pick) {
        ctx.log(Text::get(u"Module1.DM_was_skipped_because_t"));
        return false;
    }
    const QString id = **pick;

    const std::optional<QString> text =
        DirectMessages::randomMessage(db, DirectMessages::Pool::Messages).valueOrThrow();
    if (!text) {
        ctx.log(Text::get(u"Module1.DM_was_skipped_because_y"));
        return false;
    }
    if (const DbStatus st = DirectMessages::recordMessaged(db, id); !st) {
        // Without the record the follower would be messaged again.
        ctx.log(QStringLiteral("DM was skipped because the message history could not be written: ") +
                st.error().message());
        return false;
    }
    // The follower is already in dmhist here, so a failed send does not pick them again.
    return doDM(ctx, *text, id);
}

} // namespace Posting
