#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

struct PostingContext;

// What the list download and the profile refresh share: a request whose reply
// headers are kept (for the rate limit), and the wait for the limit's reset.
//
// Thread: that of the caller (the account worker's).
namespace ListRequests {

// One performed request with its header block.
struct Reply
{
    int result = 0; // libcurl's result code
    int code = 0;   // the HTTP status; 0 when no reply came
    QByteArray body;
    QString head; // the raw header block

    // The rate-limit headers as whole numbers: the leading digits of the
    // value (a missing header reads 0).
    qint64 remaining() const;
    qint64 reset() const;
};

// Builds the request with the context's builder, performs it (the threaded
// perform when the `multithread` setting is on), reports the result code and
// the body through the context's hooks and returns the reply.
Reply perform(const PostingContext &ctx, const QString &method, const QString &url,
              const QString &parameterText);

// The leading decimal number of a text ("12abc" is 12, "none" 0); a leading
// minus is kept. Saturates instead of overflowing.
qint64 leadingNumber(const QString &text);

// Sleeps `rounds` times one second through the context's sleep (none when
// rounds < 1). False, at once, when `quitting` says so or the sleep reports a
// stop; true when the wait ran out.
bool waitRounds(const PostingContext &ctx, qint64 rounds, const std::function<bool()> &quitting);

// The current Unix time in seconds by the context's clock.
qint64 unixNow(const PostingContext &ctx);

} // namespace ListRequests
