#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The service's rate-limit headers of one reply, "X-Rate-Limit-Remaining"
// (requests left in the window) and "X-Rate-Limit-Reset" (Unix time in seconds
// when the window starts again). A header that is missing or not a whole
// number is unknown: a reply without the headers (a failed transfer, another
// host) is never taken as a used-up limit.
//
// Thread: any; values only.
struct RateLimit
{
    std::optional<qint64> remaining;
    std::optional<qint64> reset;

    // Reads both headers from a raw header block (MyCURL::head).
    static RateLimit fromHead(const QByteArray &head);

    // No request is left and the reset time is known (a reset of 0 or 1 is
    // no time at all), so the caller can wait for it.
    bool exhausted() const { return remaining && *remaining == 0 && reset && *reset >= 2; }

    // Seconds from `now` (Unix time) until 10 seconds after the reset; the
    // margin lets the service's clock pass the reset too. 0 or less: no wait.
    qint64 waitSeconds(qint64 now) const { return reset ? *reset + 10 - now : 0; }

    // Whole minutes until the reset as the service's users count them:
    // (reset - now) div 60 + 1, the division truncating toward zero.
    static qint64 minutesUntil(qint64 reset, qint64 now) { return (reset - now) / 60 + 1; }
};

// "Twitter Rate Limit reached.  The rate limit will be reset in approximately
// N minutes."
QString rateLimitMessage(qint64 reset, qint64 now);

// "Paused.  Waiting for Twitter rate limit to reset at " and the local time of
// day `until` in the long time format.
QString rateLimitWaitText(const QDateTime &until);
