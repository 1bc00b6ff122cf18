#pragma once
#include <QList>
#include <QString>

#include <utility>

// Percent-encoding of texts that go to the service and the other hosts: the
// values of form bodies and query strings, and the OAuth 1.0a encoding of
// everything that is signed.
//
// Thread: any; no state.
namespace PercentEncoding {

// The URL-component encoding of forms: letters, digits, '-', '.', '_' kept,
// every other UTF-8 byte (the tilde too) as upper-case %XX.
QString urlComponentEncode(const QString &text);
// OAuth 1.0a percent-encoding (RFC 5849 3.6): RFC 3986 unreserved characters
// kept, every other UTF-8 byte as upper-case %XX.
QString oauthencode(const QString &text);

// Form fields in the order they are to be sent.
using PostFields = QList<std::pair<QString, QString>>;
// "key=value&key=value": keys as they are, values URL-component-encoded.
QString dic2post(const PostFields &fields);

} // namespace PercentEncoding
