#pragma once
#include <QString>

struct PostingContext;

// Link shortening with the service the account has chosen (setting
// `shortener`): 0 the Google URL-shortener API, 1 Bitly, 2 a third service
// with login and API key. The hosts are Endpoints' googleShortener, bitly and
// shortener3; every request is a plain, unsigned transfer with a 30 s
// time-out and no proxy. Nothing is logged or stored.
//
// Thread: that of the caller; each call makes its own transfer.
namespace Posting {

// The settings that choose and authorise a shortening service.
struct ShortenerChoice
{
    QString shortener; // the service's number as text, read as the number it begins with
    QString bitlyLogin;
    QString bitlyApiKey;
    QString suprLogin;
    QString suprApiKey;

    // The values of the account settings shortener, bitlylogin, bitlyapi,
    // suprlogin and suprapi, read from the account database.
    static ShortenerChoice fromSettings(const PostingContext &ctx);
};

// The short link for `longUrl`:
// - "" when no request is made (the long URL has fewer than 8 characters, the
//   number is not 0, 1 or 2, service 1 or 2 lacks its login or API key, or
//   this build has no host for service 2) and when the reply does not hold a
//   short link (error reply, failed or timed-out request, or the word "none",
//   in any letter case, where the link belongs);
// - otherwise what the reply gives as the short link (service 2's with JSON
//   escapes resolved). The caller decides whether it is a usable link.
QString shortenURL(const ShortenerChoice &choice, const QString &longUrl);
QString shortenURL(const PostingContext &ctx, const QString &longUrl);

} // namespace Posting
