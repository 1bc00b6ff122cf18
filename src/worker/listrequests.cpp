#include "worker/listrequests.h"

#include "platform/mycurl.h"
#include "store/module1.h"
#include "worker/postingcontext.h"

#include <limits>
#include <memory>

namespace ListRequests {

qint64 Reply::remaining() const
{
    return leadingNumber(Module1::GetHeaderValue(QStringLiteral("X-Rate-Limit-Remaining"), head));
}

qint64 Reply::reset() const
{
    return leadingNumber(Module1::GetHeaderValue(QStringLiteral("X-Rate-Limit-Reset"), head));
}

Reply perform(const PostingContext &ctx, const QString &method, const QString &url,
              const QString &parameterText)
{
    std::unique_ptr<MyCURL> transfer = ctx.request(method, url, parameterText);
    Reply reply;
    reply.result = transfer->performAuto();
    reply.code = transfer->GetInfoResponseCode();
    reply.body = transfer->output;
    reply.head = QString::fromLatin1(transfer->head);
    if (ctx.setOAuthStatus)
        ctx.setOAuthStatus(reply.result);
    if (ctx.rawReply)
        ctx.rawReply(reply.body);
    return reply;
}

qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        ++i;
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 1;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        if (value >= limit)
            return negative ? -limit : limit;
        value = value * 10 + (t[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

bool waitRounds(const PostingContext &ctx, qint64 rounds, const std::function<bool()> &quitting)
{
    for (qint64 i = 0; i < rounds; ++i) {
        if (quitting && quitting())
            return false;
        if (ctx.sleepMs && !ctx.sleepMs(1000))
            return false;
        if (quitting && quitting())
            return false;
    }
    return true;
}

qint64 unixNow(const PostingContext &ctx)
{
    return ctx.currentTime().toSecsSinceEpoch();
}

} // namespace ListRequests
