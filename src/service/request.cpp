/*
 * Reads service replies. Rate-limit headers are parsed as whole or leading numbers, a transfer's
 * outcome is copied into a ServiceReply, and the JSON message is cut out of the body. perform
 * either runs a given transfer or builds one first, answering result -1 when no transfer is made.
 * waitForReset sleeps one second at a time, checking for a stop around each sleep.
 */
#include "service/request.h"

#include "platform/endpoints.h"
#include "platform/jsonnode.h"
#include "platform/mycurl.h"
#include "service/replytext.h"
#include "store/storedtext.h"

#include <limits>

namespace {

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // toLongLong rejects any text with non-digits after trimming, so "12abc" gives no value here.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        ++i;
    qint64 value = 0;
    // Parsing stops a step before overflow: while value is below limit, value*10+9 still fits in
    // qint64. Once limit is reached, the result is ±limit rather than the true number. Example:
    // "-42x" gives -42.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 1;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        if (value >= limit)
            return negative ? -limit : limit;
        value = value * 10 + (t[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

std::optional<qint64> headerNumber(const QString &block, const QString &name, RateLimit::Reading reading)
{
    const std::optional<QString> text = ReplyText::GetHeaderValue(name, block);
    if (!text)
        return std::nullopt;
    // In WholeNumber mode, a header that is present but unparseable stays unknown.
    if (reading == RateLimit::Reading::WholeNumber)
        return wholeNumber(*text);
    return leadingNumber(*text);
}

} // namespace

RateLimit RateLimit::fromHead(const QByteArray &head, Reading reading)
{
    const QString block = QString::fromLatin1(head);
    RateLimit limit;
    limit.remaining = headerNumber(block, QStringLiteral("X-Rate-Limit-Remaining"), reading);
    limit.reset = headerNumber(block, QStringLiteral("X-Rate-Limit-Reset"), reading);
    return limit;
}

std::optional<QString> ServiceReply::serviceMessage() const
{
    return Request::serviceMessage(QString::fromUtf8(body));
}

QString ServiceReply::failureMessage() const
{
    return serviceMessage().value_or(StoredText::none());
}

QString ServiceReply::transferFailureText() const
{
    return refused ? errorText : QStringLiteral("Could not connect to Twitter: ") + errorText;
}

namespace Request {

QString apiUrl(const QString &path)
{
    return Endpoints::get().api + path;
}

ServiceReply perform(MyCURL &transfer)
{
    ServiceReply reply;
    reply.result = transfer.performAuto();
    reply.status = transfer.GetInfoResponseCode();
    reply.body = transfer.output;
    reply.head = transfer.head;
    reply.errorText = transfer.errorText();
    // A transfer counts as refused only when its refusal text is non-empty.
    reply.refused = !transfer.refusal().isEmpty();
    return reply;
}

ServiceReply perform(const RequestBuilder &build, const QString &method, const QString &url,
                     const QString &parameterText)
{
    // An empty builder is handled the same way as one that returns no transfer.
    std::unique_ptr<MyCURL> transfer = build ? build(method, url, parameterText) : nullptr;
    if (!transfer) {
        ServiceReply reply;
        reply.result = -1;
        reply.errorText = QStringLiteral("the request could not be made");
        return reply;
    }
    return perform(*transfer);
}

std::optional<QString> serviceMessage(const QString &body)
{
    // Only the first "message":" counts; an empty message gives no value, because gettextbetween
    // rejects empty text.
    const std::optional<QString> raw =
        ReplyText::gettextbetween(QStringLiteral("\"message\":\""), QStringLiteral("\""), body);
    if (!raw)
        return std::nullopt;
    return JsonNode::Unescape(*raw);
}

bool waitForReset(qint64 seconds, const std::function<bool(int ms)> &sleepMs,
                  const std::function<bool()> &stopped)
{
    // i runs from 0 to seconds inclusive, so seconds 3 means four sleeps; a negative value means
    // none, and true is returned at once.
    for (qint64 i = 0; i <= seconds; ++i) {
        if (stopped && stopped())
            return false;
        if (sleepMs && !sleepMs(1000))
            return false;
        // Checked again after the sleep, so a stop during the last second returns false instead of
        // true.
        if (stopped && stopped())
            return false;
    }
    return true;
}

} // namespace Request
