#pragma once
#include "service/request.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class AccountSettings;
class Database;
class DbError;

// What the posting and message actions need of their account worker. The
// worker fills one for each call (or keeps one); every member but `login` and
// `request` is optional where the action does not use it.
//
// Thread: the actions run on the thread of their caller (the account worker's
// own thread for the jobs). `userDB` must be a connection of that thread; the
// hooks are called on that thread and must be safe to call from it (post to
// the GUI thread through UiBridge).
struct PostingContext
{
    // The account's login: the source of every activity-log line.
    QString login;
    // The account's database connection (jobs only; DoTweet and DoReTweet do
    // not touch the database).
    Database *userDB = nullptr;
    // The account's settings store (cache and table).
    AccountSettings *settings = nullptr;
    // Builds the account's signed requests.
    RequestBuilder request;

    // The raw reply body of every service request (for the raw reply view).
    std::function<void(const QByteArray &body)> rawReply;
    // The transfer result code of every performed service request (gOAuthStatus).
    std::function<void(int result)> setOAuthStatus;
    // The HTTP status (0 without a reply) and raw header block of every
    // performed service request: the queue worker reads the rate limit there.
    std::function<void(int status, const QByteArray &head)> replied;
    // A post or retweet was accepted: the account's `updates` count rises by one.
    std::function<void()> postAccepted;
    // The account's status cell and whole overview row (updatestatus, updateoverview).
    std::function<void(const QString &text)> updatestatus;
    std::function<void(const QString &text)> updateoverview;
    // The Re-Tweets and RSS Feed pages show new `last` times; the worker
    // refreshes them when this account is the window's current one.
    std::function<void()> autoretweetChanged;
    std::function<void()> autorssChanged;
    // The worker's interruptible sleep: ends early on a wake, returns false
    // when the worker is being stopped. Without it pauses are skipped.
    std::function<bool(int ms)> sleepMs;
    // A whole number from lo to hi inclusive (pauses). Default: the global
    // random generator.
    std::function<int(int lo, int hi)> random;
    // The local date and time now. Default: the system clock.
    std::function<QDateTime()> now;
    // The caller keeps an action the service refused with 429 (rate limited)
    // and sends it again after the reset (the queue worker): the action then
    // writes no FAILED line for that reply; the caller says that it waits.
    bool retriesRateLimited = false;

    // The helpers below use the members above with their defaults.
    QDateTime currentTime() const;
    // The local date and time now as SQL date-time text (YYYY-MM-DD HH:MM:SS).
    QString stamp() const;
    int randomBetween(int lo, int hi) const;
    // Writes one activity-log line with the account's login as source.
    void log(const QString &message) const;
};

namespace Posting {

// Builds the request with the context's builder, performs it
// (Request::perform), reports the result code and
// the body through the context's hooks and returns the reply.
ServiceReply performRequest(const PostingContext &ctx, const QString &method, const QString &url,
                            const QString &parameterText);

// The outcome of a post or retweet as the activity log shows it: `prefix`
// alone for a 200 reply (which also calls postAccepted), else prefix +
// " FAILED - " + "Twitter Over Capacity" (503) or the service's message.
// True only for 200.
bool reportPostReply(const PostingContext &ctx, const ServiceReply &reply, const QString &prefix);

// Waits for a rate limit to reset (Request::waitForReset) through the
// context's sleep until `extraSeconds` after `reset` (Unix time by the
// context's clock), and one second more. False, at once, when `quitting`
// says so or the sleep reports a stop; true when the wait ran out.
bool waitForReset(const PostingContext &ctx, qint64 reset, qint64 extraSeconds,
                  const std::function<bool()> &quitting);

// The number a text begins with (blanks around it ignored): an optional sign,
// digits and a fraction; 0 for a text that does not begin with a number.
double leadingNumber(const QString &text);

} // namespace Posting
