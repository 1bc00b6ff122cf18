#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The service's rate-limit headers of one reply, "X-Rate-Limit-Remaining"
// (requests left in the window) and "X-Rate-Limit-Reset" (Unix time in seconds
// when the window starts again), read from a raw header block (MyCURL::head).
// A missing header stays unknown, so a caller can tell a reply without the
// headers (a failed transfer, another host) from a used-up limit.
//
// Thread: any; values only.
struct RateLimit
{
    // How the text of a header becomes a number.
    enum class Reading {
        // The whole text is a whole number; any other text is unknown too.
        WholeNumber,
        // The leading whole number of the text ("12abc" is 12, "x" 0; a
        // leading sign is kept; saturates instead of overflowing).
        LeadingNumber,
    };

    std::optional<qint64> remaining;
    std::optional<qint64> reset;

    // Reads both headers from a raw header block.
    static RateLimit fromHead(const QByteArray &head, Reading reading = Reading::WholeNumber);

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
