#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// OAuth 1.0a signing (RFC 5849, HMAC-SHA1) of the service's API and token
// requests, as pure functions: the nonce and time stamp come in as arguments,
// so a request signs the same way every time it is given the same values.
//
// Encoding: every parameter name and value that reaches the wire or the
// signature is in the form of PercentEncoding::oauthencode (RFC 3986 unreserved
// characters kept, every other UTF-8 byte as upper-case %XX). Parameter texts
// from callers are normalised to it first (percent-decoded, '+' read as a
// blank, then encoded again), so a caller's "%7E" or "%2c" cannot make the
// signed text differ from the one the service rebuilds.
//
// Secrets: nothing here logs. Neither the signing key nor a secret is part of
// any result except the HMAC made with it.
//
// Thread: any; no state.

// The application's consumer credentials (the same for every account).
struct ConsumerCredentials
{
    QString key;
    QString secret;
    bool isComplete() const { return !key.isEmpty() && !secret.isEmpty(); }
    bool operator==(const ConsumerCredentials &) const = default;
};

namespace OAuth {

// One parameter, name and value both already in oauthencode form.
struct Param
{
    QString name;
    QString value;
    bool operator==(const Param &) const = default;
};
using Params = QList<Param>;

// Percent-decoding of a form text: %XX sequences become their bytes and '+'
// a blank; the bytes are read as UTF-8.
QString formDecode(const QString &text);

// A caller's parameter text ("name=value&name=value", values encoded) split
// at every '&' into normalised pieces, in the caller's order. An empty text
// gives no pieces; a piece without '=' has an empty value; empty pieces
// ("a=1&&b=2") are skipped.
Params parseParameterText(const QString &text);
// "name=value&name=value" in the given order.
QString joinParameters(const Params &params);
// Sorted by name, then by value, comparing the encoded texts byte by byte
// (RFC 5849 3.4.1.3.2).
Params sortedParameters(Params params);

// The signature base string: method in upper case, '&', the URL encoded,
// '&', the sorted and joined parameters encoded once more as one value.
// `url` is the base URL (scheme, host, port if any, path; no query).
QString signatureBaseString(const QString &method, const QString &url, const Params &params);
// HMAC-SHA1 of the base string under consumer secret '&' token secret (each
// part encoded, RFC 5849 3.4.2), as Base64 (28 characters, not yet encoded).
QString signature(const QString &baseString, const QString &consumerSecret, const QString &tokenSecret);

// `length` characters from 0-9 and a-z (a length below 1 counts as 1), drawn
// from the operating system's cryptographic random source.
QString RandomString(int length);

// "Authorization: OAuth " and the fields in the given order, each as
// name="value" (names and values written as given), separated by ", ".
QString authorizationHeader(const Params &fields);

// A request ready to be put on a transfer.
struct SignedRequest
{
    QString method;
    QString url; // the address to fetch: for a GET the query is appended
    bool hasBody = false;
    QByteArray body;       // POST: the parameter text (possibly empty)
    QString authorization; // the complete "Authorization: OAuth ..." line
    QString baseString;    // what was signed (for tests; holds no secret)
};

// The inputs that vary from one signed request to the next.
struct Nonce
{
    QString nonce;     // 32 characters of RandomString
    QString timestamp; // Module1::MakeTimeStamp()
};

// An API request signed with the account's access token: the caller's
// parameters plus oauth_consumer_key, oauth_nonce, oauth_signature_method,
// oauth_timestamp, oauth_token (also when empty) and oauth_version. POST sends
// the parameters as the body; any other method appends "?" and them to the
// URL (the "?" also when there are none). The header names the seven fields
// in the order consumer key, nonce, signature (encoded), signature method,
// time stamp, token, version.
SignedRequest signApiRequest(const QString &method, const QString &url, const QString &parameterText,
                             const ConsumerCredentials &consumer, const QString &token,
                             const QString &tokenSecret, const Nonce &nonce);

// The request-token call of the PIN ("oob") flow: a POST without query and
// without body, signed with the consumer secret alone; the header begins with
// oauth_callback="oob".
SignedRequest signRequestTokenRequest(const QString &url, const ConsumerCredentials &consumer,
                                      const Nonce &nonce);

// The access-token call: a POST to url + "?oauth_verifier=" + the verifier
// (encoded), no body, signed with the request token's secret; the verifier
// is signed but travels in the query only.
SignedRequest signAccessTokenRequest(const QString &url, const ConsumerCredentials &consumer,
                                     const QString &requestToken, const QString &requestTokenSecret,
                                     const QString &verifier, const Nonce &nonce);

// A fresh nonce and the current time stamp.
Nonce freshNonce();

} // namespace OAuth
