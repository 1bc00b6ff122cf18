/*
 * Builds OAuth 1.0a requests. The caller's parameters are normalised by parseParameterText, joined
 * with the protocol fields, sorted and folded into the signature base string, then signed with
 * HMAC-SHA1. The signature goes into the Authorization header through headerFields and
 * authorizationHeader. The three sign functions differ in which token and secret they use, which
 * extra parameter joins (callback or verifier), and where the parameters travel: in the body, in
 * the query, or not at all.
 */
#include "service/oauth.h"

#include "service/percentencoding.h"
#include "store/timehelpers.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <cstddef>
#include <span>

namespace OAuth {

namespace {

const QString kHmacSha1 = QStringLiteral("HMAC-SHA1");
const QString kVersion = QStringLiteral("1.0");

Param encodedParam(const QString &name, const QString &value)
{
    return {PercentEncoding::oauthencode(name), PercentEncoding::oauthencode(value)};
}

// The seven fields of the Authorization header of an API request.
Params headerFields(const ConsumerCredentials &consumer, const Nonce &nonce, const QString &signatureText,
                    const QString *token)
{
    // Signature method and version are fixed ASCII with no reserved characters, so they go in
    // unencoded; the Base64 signature is encoded because it may hold '+', '/' and '='.
    Params fields{encodedParam(QStringLiteral("oauth_consumer_key"), consumer.key),
                  encodedParam(QStringLiteral("oauth_nonce"), nonce.nonce),
                  {QStringLiteral("oauth_signature"), PercentEncoding::oauthencode(signatureText)},
                  {QStringLiteral("oauth_signature_method"), kHmacSha1},
                  encodedParam(QStringLiteral("oauth_timestamp"), nonce.timestamp)};
    // The token is null only for the request-token call, which has no token yet; an empty token
    // string still gives an oauth_token field.
    if (token)
        fields.append(encodedParam(QStringLiteral("oauth_token"), *token));
    fields.append({QStringLiteral("oauth_version"), kVersion});
    return fields;
}

// The same fields as the header minus signature and token, for the base string; each caller adds
// oauth_token itself when it has one.
Params protocolParams(const ConsumerCredentials &consumer, const Nonce &nonce)
{
    return {encodedParam(QStringLiteral("oauth_consumer_key"), consumer.key),
            encodedParam(QStringLiteral("oauth_nonce"), nonce.nonce),
            {QStringLiteral("oauth_signature_method"), kHmacSha1},
            encodedParam(QStringLiteral("oauth_timestamp"), nonce.timestamp),
            {QStringLiteral("oauth_version"), kVersion}};
}

} // namespace

QString formDecode(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

Params parseParameterText(const QString &text)
{
    Params params;
    for (const QString &piece : text.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = piece.indexOf(u'=');
        const QString name = eq < 0 ? piece : piece.left(eq);
        const QString value = eq < 0 ? QString() : piece.mid(eq + 1);
        // For example, "a=%7e&b=x+y&flag" gives a=~, b=x%20y and flag with an empty value, since
        // decoding and then encoding again leaves one spelling for each text.
        params.append(encodedParam(formDecode(name), formDecode(value)));
    }
    return params;
}

QString joinParameters(const Params &params)
{
    QString out;
    for (const Param &p : params) {
        if (!out.isEmpty())
            out += u'&';
        out += p.name + u'=' + p.value;
    }
    return out;
}

Params sortedParameters(Params params)
{
    // Encoded texts are plain ASCII, so comparing UTF-16 code units is
    // comparing bytes.
    std::sort(params.begin(), params.end(), [](const Param &a, const Param &b) {
        // For example, a=10 sorts before a=2, since '1' precedes '2' byte by byte; equal names
        // fall back to comparing the values.
        if (const int byName = a.name.compare(b.name, Qt::CaseSensitive); byName != 0)
            return byName < 0;
        return a.value.compare(b.value, Qt::CaseSensitive) < 0;
    });
    return params;
}

QString signatureBaseString(const QString &method, const QString &url, const Params &params)
{
    return method.toUpper() + u'&' + PercentEncoding::oauthencode(url) + u'&' +
           PercentEncoding::oauthencode(joinParameters(sortedParameters(params)));
}

QString signature(const QString &baseString, const QString &consumerSecret, const QString &tokenSecret)
{
    // With consumer secret "cs" and an empty token secret the key is "cs&"; the trailing '&'
    // stays.
    const QByteArray key =
        (PercentEncoding::oauthencode(consumerSecret) + u'&' + PercentEncoding::oauthencode(tokenSecret))
            .toUtf8();
    // SHA-1 gives 20 bytes, which Base64 writes as 28 characters; these are plain ASCII, so
    // reading them as Latin-1 is exact.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(baseString.toUtf8(), key, QCryptographicHash::Sha1).toBase64());
}

QString RandomString(int length)
{
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    constexpr int size = 36;
    // Bytes from 252 up are dropped so that every character is equally likely.
    constexpr int limit = 256 - 256 % size;
    const int wanted = std::max(length, 1);
    QString out;
    out.reserve(wanted);
    // The system's generator: unpredictable, as a nonce must be.
    quint32 words[16];
    while (out.size() < wanted) {
        QRandomGenerator::system()->fillRange(words);
        for (const std::byte octet : std::as_bytes(std::span(words))) {
            const auto b = std::to_integer<unsigned char>(octet);
            if (b >= limit)
                continue;
            out += QLatin1Char(alphabet[b % size]);
            if (out.size() == wanted)
                break;
        }
    }
    return out;
}

QString authorizationHeader(const Params &fields)
{
    QString out = QStringLiteral("Authorization: OAuth ");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += fields[i].name + QStringLiteral("=\"") + fields[i].value + u'"';
    }
    return out;
}

SignedRequest signApiRequest(const QString &method, const QString &url, const QString &parameterText,
                             const ConsumerCredentials &consumer, const QString &token,
                             const QString &tokenSecret, const Nonce &nonce)
{
    const Params callerParams = parseParameterText(parameterText);
    // The signed set is the caller's normalised parameters plus the five protocol fields and the
    // token. Only the caller's parameters go on the wire, in the same normalised form that was
    // signed.
    Params all = callerParams + protocolParams(consumer, nonce);
    all.append(encodedParam(QStringLiteral("oauth_token"), token));

    SignedRequest r;
    r.method = method;
    r.baseString = signatureBaseString(method, url, all);
    const QString sig = signature(r.baseString, consumer.secret, tokenSecret);
    r.authorization = authorizationHeader(headerFields(consumer, nonce, sig, &token));
    const QString wire = joinParameters(callerParams);
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
        r.url = url;
        r.hasBody = true;
        r.body = wire.toUtf8();
    } else {
        // An empty parameter text still yields url + "?", and the base string always uses the URL
        // without this query.
        r.url = url + u'?' + wire;
    }
    return r;
}

SignedRequest signRequestTokenRequest(const QString &url, const ConsumerCredentials &consumer,
                                      const Nonce &nonce)
{
    const Param callback{QStringLiteral("oauth_callback"), QStringLiteral("oob")};
    SignedRequest r;
    r.method = QStringLiteral("POST");
    r.url = url;
    r.hasBody = true; // an empty body: the POST then carries "Content-Length: 0"
    // The callback is signed and placed first in the header; "oob" needs no encoding.
    r.baseString = signatureBaseString(r.method, url, Params{callback} + protocolParams(consumer, nonce));
    const QString sig = signature(r.baseString, consumer.secret, QString());
    r.authorization = authorizationHeader(Params{callback} + headerFields(consumer, nonce, sig, nullptr));
    return r;
}

SignedRequest signAccessTokenRequest(const QString &url, const ConsumerCredentials &consumer,
                                     const QString &requestToken, const QString &requestTokenSecret,
                                     const QString &verifier, const Nonce &nonce)
{
    const Param verifierParam = encodedParam(QStringLiteral("oauth_verifier"), verifier);
    Params all = protocolParams(consumer, nonce);
    all.append(encodedParam(QStringLiteral("oauth_token"), requestToken));
    all.append(verifierParam);

    SignedRequest r;
    r.method = QStringLiteral("POST");
    // The verifier is encoded in the query: a pasted PIN is outside input.
    r.url = url + QStringLiteral("?oauth_verifier=") + verifierParam.value;
    r.hasBody = true;
    r.baseString = signatureBaseString(r.method, url, all);
    const QString sig = signature(r.baseString, consumer.secret, requestTokenSecret);
    r.authorization = authorizationHeader(headerFields(consumer, nonce, sig, &requestToken));
    return r;
}

Nonce freshNonce()
{
    return {RandomString(32), Module1::MakeTimeStamp()};
}

} // namespace OAuth
