#include "service/postingcontext.h"

#include "platform/database.h"
#include "store/activitylog.h"
#include "store/timehelpers.h"

#include <QRandomGenerator>

#include <utility>

QDateTime PostingContext::currentTime() const
{
    return now ? now() : QDateTime::currentDateTime();
}

QString PostingContext::stamp() const
{
    return Module1::sqlDateTime(currentTime());
}

int PostingContext::randomBetween(int lo, int hi) const
{
    if (lo > hi)
        std::swap(lo, hi);
    if (random)
        return random(lo, hi);
    if (lo == hi)
        return lo;
    return int(QRandomGenerator::global()->bounded(qint64(lo), qint64(hi) + 1));
}

void PostingContext::log(const QString &message) const
{
    doActivity(message, login);
}

namespace Posting {

ServiceReply performRequest(const PostingContext &ctx, const QString &method, const QString &url,
                            const QString &parameterText)
{
    const ServiceReply reply = Request::perform(ctx.request, method, url, parameterText);
    if (ctx.setOAuthStatus)
        ctx.setOAuthStatus(reply.result);
    if (ctx.rawReply)
        ctx.rawReply(reply.body);
    if (ctx.replied)
        ctx.replied(reply.status, reply.head);
    return reply;
}

bool reportPostReply(const PostingContext &ctx, const ServiceReply &reply, const QString &prefix)
{
    switch (reply.status) {
    case 200:
        ctx.log(prefix);
        if (ctx.postAccepted)
            ctx.postAccepted();
        return true;
    case 503:
        ctx.log(prefix + QStringLiteral(" FAILED - Twitter Over Capacity"));
        return false;
    default:
        ctx.log(prefix + QStringLiteral(" FAILED - ") + reply.failureMessage());
        return false;
    }
}

bool waitForReset(const PostingContext &ctx, qint64 reset, qint64 extraSeconds,
                  const std::function<bool()> &quitting)
{
    // A wake of the worker (a request from the window, such as Start of the
    // manual messages) ends its sleeps early. A rate-limit wait must still
    // last until the limit resets, or the next request is refused again, so
    // each second is slept out in full by the context's clock. A clock that
    // did not move during a sleep (a test's) ends the second there.
    std::function<bool(int)> fullSleep;
    if (ctx.sleepMs) {
        fullSleep = [&ctx](int ms) {
            const QDateTime until = ctx.currentTime().addMSecs(ms);
            for (;;) {
                const QDateTime before = ctx.currentTime();
                const qint64 left = before.msecsTo(until);
                if (left <= 0)
                    return true;
                if (!ctx.sleepMs(int(left)))
                    return false;
                if (ctx.currentTime() <= before)
                    return true;
            }
        };
    }
    return Request::waitForReset(reset + extraSeconds - ctx.currentTime().toSecsSinceEpoch(), fullSleep,
                                 quitting);
}

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    const qsizetype digitsStart = end;
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    bool anyDigit = end > digitsStart;
    if (end < t.size() && t[end] == u'.') {
        qsizetype frac = end + 1;
        while (frac < t.size() && t[frac].isDigit() && t[frac].unicode() < 128)
            ++frac;
        if (frac > end + 1 || anyDigit) {
            anyDigit = anyDigit || frac > end + 1;
            end = frac;
        }
    }
    if (!anyDigit)
        return 0;
    return t.left(end).toDouble();
}

} // namespace Posting
