#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class MyCURL;

// One request to the service and its reply, as every caller shares them: the
// address of an API path, a request built and performed, the reply read back,
// the service's rate limit in it, the wait for the limit's reset, and the
// service's error message.
//
// Thread: any; values only, and every call runs on its caller's thread.

// Builds one request of an account to the service: method ("GET" or "POST"),
// the complete endpoint URL without query, and the parameter text (values
// already encoded). Returns the configured transfer, not yet performed. The
// account worker binds this to its signing (GetTwitterCURL); tests may bind an
// unsigned builder.
using RequestBuilder = std::function<std::unique_ptr<MyCURL>(const QString &method, const QString &url,
                                                             const QString &parameterText)>;

// The service's rate-limit headers of one reply, "X-Rate-Limit-Remaining"
// (requests left in the window) and "X-Rate-Limit-Reset" (Unix time in seconds
// when the window starts again), read from a raw header block (MyCURL::head).
// A missing header stays unknown, so a caller can tell a reply without the
// headers (a failed transfer, another host) from a used-up limit.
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

// One performed request as its callers read it.
struct ServiceReply
{
    int result = 0; // libcurl's result code: 0 when a reply arrived
    int status = 0; // the HTTP status (0 without a reply)
    QByteArray body;
    QByteArray head;      // the raw reply header block
    QString errorText;    // libcurl's description of a failure, or why nothing was sent
    bool refused = false; // nothing was sent (CurlTransfer::refuse): errorText says why

    bool transferFailed() const { return result != 0; }

    // The reply's rate-limit headers.
    RateLimit limit(RateLimit::Reading reading = RateLimit::Reading::WholeNumber) const
    {
        return RateLimit::fromHead(head, reading);
    }

    // The service's error message of the body (Request::serviceMessage).
    std::optional<QString> serviceMessage() const;
    // The message as a failure's activity-log line ends: the service's
    // message, or "none" when the body holds none.
    QString failureMessage() const;
    // What a failed transfer shows: "Could not connect to Twitter: " and
    // libcurl's text, or, when nothing was sent, only the reason why.
    QString transferFailureText() const;
};

namespace Request {

// The service's API address of `path` ("/1.1/statuses/update.json").
QString apiUrl(const QString &path);

// Performs a configured transfer (the threaded perform when the `multithread`
// setting is on) and reads its reply.
ServiceReply perform(MyCURL &transfer);

// Builds the request with `build` and performs it. A builder that makes no
// transfer gives a failed reply (result -1) without a transfer.
ServiceReply perform(const RequestBuilder &build, const QString &method, const QString &url,
                     const QString &parameterText);

// The service's error message in a reply body: the text after the first
// "message":" up to the next double quote, JSON escapes resolved; no value
// when the body holds none.
std::optional<QString> serviceMessage(const QString &body);

// Waits for a rate limit to reset: `seconds` + 1 one-second sleeps through
// `sleepMs` (none: no sleeping), so none at all for a negative `seconds`.
// False, at once, when `stopped` says so (checked around every sleep) or a
// sleep reports a stop (returns false); true when the wait ran out.
bool waitForReset(qint64 seconds, const std::function<bool(int ms)> &sleepMs,
                  const std::function<bool()> &stopped);

} // namespace Request
