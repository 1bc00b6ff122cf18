/*
 * Reads the two rate-limit headers into a RateLimit and builds the texts for a reached limit and
 * for a pause.
 */
#include "search/ratelimit.h"

#include "store/module1.h"

#include <QLocale>

namespace {

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    // Spaces around the header value are trimmed before conversion. A missing header or a
    // non-number gives nullopt.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

RateLimit RateLimit::fromHead(const QByteArray &head)
{
    const QString block = QString::fromLatin1(head);
    RateLimit limit;
    limit.remaining = wholeNumber(Module1::GetHeaderValue(QStringLiteral("X-Rate-Limit-Remaining"), block));
    limit.reset = wholeNumber(Module1::GetHeaderValue(QStringLiteral("X-Rate-Limit-Reset"), block));
    return limit;
}

QString rateLimitMessage(qint64 reset, qint64 now)
{
    // With the reset 125 seconds away, this gives 125/60+1 = 3 minutes.
    return QStringLiteral("Twitter Rate Limit reached.  The rate limit will be reset in approximately ") +
           QString::number(RateLimit::minutesUntil(reset, now)) + QStringLiteral(" minutes.");
}

QString rateLimitWaitText(const QDateTime &until)
{
    return QStringLiteral("Paused.  Waiting for Twitter rate limit to reset at ") +
           QLocale().toString(until.time(), QLocale::LongFormat);
}
