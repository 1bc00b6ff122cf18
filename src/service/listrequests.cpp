/*
 * Reads a reply's rate-limit headers through RateLimit and sleeps in one-second steps until the
 * reset, checking the caller's quit test around each sleep.
 */
#include "service/listrequests.h"

#include "service/postingcontext.h"
#include "service/ratelimit.h"

namespace ListRequests {
namespace {

RateLimit limitOf(const Posting::ServiceReply &reply)
{
    return RateLimit::fromHead(reply.head, RateLimit::Reading::LeadingNumber);
}

} // namespace

qint64 remaining(const Posting::ServiceReply &reply)
{
    return limitOf(reply).remaining.value_or(0);
}

qint64 reset(const Posting::ServiceReply &reply)
{
    return limitOf(reply).reset.value_or(0);
}

bool waitForReset(const PostingContext &ctx, qint64 reset, qint64 extraSeconds,
                  const std::function<bool()> &quitting)
{
    // For example, a reset 10 seconds from now with extraSeconds 2 gives 13 sleeps; a reset long
    // past gives a count of 0 or less, so there is no sleep and the result is true.
    const qint64 rounds = reset - ctx.currentTime().toSecsSinceEpoch() + extraSeconds + 1;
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

} // namespace ListRequests
