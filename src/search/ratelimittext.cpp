/*
 * Builds the two texts for a search that met the rate limit. The minutes come from minutesUntil,
 * so 59 seconds read as 1 minute.
 */
#include "search/ratelimittext.h"

#include <QLocale>

QString rateLimitMessage(qint64 reset, qint64 now)
{
    return QStringLiteral("Twitter Rate Limit reached.  The rate limit will be reset in approximately ") +
           QString::number(RateLimit::minutesUntil(reset, now)) + QStringLiteral(" minutes.");
}

QString rateLimitWaitText(const QDateTime &until)
{
    return QStringLiteral("Paused.  Waiting for Twitter rate limit to reset at ") +
           QLocale().toString(until.time(), QLocale::LongFormat);
}
