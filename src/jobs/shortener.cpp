/*
 * Asks one of three link-shortening services for a short form of an address. The PostingContext
 * overload reads the account's choice and credentials into a ShortenerChoice. The ShortenerChoice
 * overload builds the request for the chosen service, sends it through fetch and takes the short
 * link out of the reply text by the marks around it. shortLink turns the word "none" into the
 * empty text, so callers see a single form of failure.
 */
#include "jobs/shortener.h"

#include "account/accountsettings.h"
#include "platform/endpoints.h"
#include "platform/jsonnode.h"
#include "platform/mycurl.h"
#include "service/percentencoding.h"
#include "service/postingcontext.h"
#include "service/replytext.h"
#include "store/storedtext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Posting {

namespace {

constexpr int shortenerTimeOutSeconds = 30;

// The transfer's result code is not checked. A failed request gives whatever output was received,
// decoded as UTF-8, and a reply without the searched-for mark yields no link.
QString fetch(const QString &method, const QString &url, const QByteArray &body = QByteArray(),
              const QString &contentType = QString())
{
    MyCURL transfer;
    transfer.setOptionURL(url);
    transfer.setOptionCustomRequest(method);
    // Only POST sends a body; the GET requests carry everything in the address.
    if (method == u"POST")
        transfer.setOptionPostFields(body);
    if (!contentType.isEmpty())
        transfer.setOptionHTTPHeader({QStringLiteral("Content-Type: ") + contentType});
    transfer.setOptionTimeOut(shortenerTimeOutSeconds);
    transfer.performAuto();
    return QString::fromUtf8(transfer.output);
}

// The short link found in a reply: the empty text when the reply holds none,
// and also when the service answered with the word "none" (in any letter
// case) in its place, which is no link to post or keep.
QString shortLink(const QString &found)
{
    // Example: " NONE " matches after trimming and becomes ""; any other text is returned as
    // found, blanks included.
    return found.trimmed().compare(StoredText::none(), Qt::CaseInsensitive) == 0 ? QString() : found;
}

} // namespace

ShortenerChoice ShortenerChoice::fromSettings(const PostingContext &ctx)
{
    // Each setting is read from the account database at call time.
    auto get = [&ctx](const char *key) {
        return ctx.settings->getsetting(*ctx.userDB, QString::fromLatin1(key));
    };
    return {get("shortener"), get("bitlylogin"), get("bitlyapi"), get("suprlogin"), get("suprapi")};
}

QString shortenURL(const ShortenerChoice &choice, const QString &longUrl)
{
    const QString encoded = PercentEncoding::urlComponentEncode(longUrl);
    if (longUrl.size() < 8)
        return QString();
    const EndpointSet hosts = Endpoints::get();
    // The service is the number the setting begins with, so "2" or any text starting with 2 picks
    // the third service.
    const double service = leadingNumber(choice.shortener);
    if (service == 0) {
        // The body is made by the JSON writer, so a quote or backslash in the
        // address cannot break it.
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("longUrl"), longUrl}}).toJson(QJsonDocument::Compact);
        const QString reply =
            fetch(QStringLiteral("POST"), hosts.googleShortener + QStringLiteral("/urlshortener/v1/url"),
                  body, QStringLiteral("application/json"));
        // The reply is searched as text, not parsed: only an "id" key written with one blank after
        // its colon is found, and any other layout yields "".
        return shortLink(ReplyText::gettextbetween(QStringLiteral("id\": \""), QStringLiteral("\""), reply)
                             .value_or(QString()));
    }
    if (service == 1) {
        // Credentials are trimmed and percent-encoded before going into the query; the long URL
        // was encoded once above.
        if (choice.bitlyApiKey.isEmpty() || choice.bitlyLogin.isEmpty())
            return QString();
        const QString reply = fetch(
            QStringLiteral("GET"), hosts.bitly + QStringLiteral("/v3/shorten?login=") +
                                       PercentEncoding::urlComponentEncode(choice.bitlyLogin.trimmed()) +
                                       QStringLiteral("&apiKey=") +
                                       PercentEncoding::urlComponentEncode(choice.bitlyApiKey.trimmed()) +
                                       QStringLiteral("&longUrl=") + encoded + QStringLiteral("&format=xml"));
        // format=xml asks for an XML reply, whose <url> element is read as the short link.
        return shortLink(ReplyText::gettextbetween(QStringLiteral("<url>"), QStringLiteral("</url>"), reply)
                             .value_or(QString()));
    }
    if (service == 2) {
        // A build without a host for the third service asks nothing.
        if (choice.suprApiKey.isEmpty() || choice.suprLogin.isEmpty() || !Endpoints::hosted(hosts.shortener3))
            return QString();
        const QString reply = fetch(
            QStringLiteral("GET"),
            hosts.shortener3 + QStringLiteral("/api/shorten?longUrl=") + encoded + QStringLiteral("&login=") +
                PercentEncoding::urlComponentEncode(choice.suprLogin.trimmed()) + QStringLiteral("&apiKey=") +
                PercentEncoding::urlComponentEncode(choice.suprApiKey.trimmed()));
        // Unescape runs before the "none" check, so escapes such as "\/" are resolved in the
        // returned link.
        return shortLink(JsonNode::Unescape(
            ReplyText::gettextbetween(QStringLiteral("shortUrl\":\""), QStringLiteral("\""), reply)
                .value_or(QString())));
    }
    // Any other number gives "" without a request.
    return QString();
}

QString shortenURL(const PostingContext &ctx, const QString &longUrl)
{
    // Checked here as well, so a short address does not cause the five settings to be read.
    if (longUrl.size() < 8)
        return QString();
    return shortenURL(ShortenerChoice::fromSettings(ctx), longUrl);
}

} // namespace Posting
