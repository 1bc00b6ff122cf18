/*
 * Reads the service's rate-limit headers from a reply as whole numbers and parses the leading
 * decimal number of a text, saturating instead of overflowing. It also waits in one-second rounds
 * that a quit check or the context's sleep can cut short, and reads the context's clock in Unix
 * seconds.
 */
#include "worker/listrequests.h"

#include "store/module1.h"
#include "worker/postingcontext.h"

#include <limits>

namespace ListRequests {
namespace {

qint64 header(const Posting::ServiceReply &reply, const char *name)
{
    return leadingNumber(Module1::GetHeaderValue(QString::fromLatin1(name), QString::fromLatin1(reply.head)));
}

} // namespace

qint64 remaining(const Posting::ServiceReply &reply)
{
    return header(reply, "X-Rate-Limit-Remaining");
}

qint64 reset(const Posting::ServiceReply &reply)
{
    return header(reply, "X-Rate-Limit-Reset");
}

qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        ++i;
    qint64 value = 0;
    // Checked before each digit is added, so value * 10 + 9 cannot overflow. For example, "12abc"
    // stops at 'a' and gives 12, while a very long run of digits returns limit or -limit.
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
