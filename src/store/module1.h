#pragma once
#include "platform/jsonnode.h"
#include "store/timehelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>

#include <optional>
#include <utility>

// The small shared functions every layer uses: SQL quoting, cutting text from
// between marks, reading headers and JSON members, OAuth and form encoding,
// setting texts, naming the operating system, measuring text, finding a text
// encoding. The date and time functions are in store/timehelpers.h.
//
// Thread: any. Every function is stateless and leaves its arguments alone.
// Letter case is ignored wherever these functions search or compare text,
// except for JSON member names, which match exactly as the service writes them.

class TextEncoding;

namespace Module1 {
TextEncoding GetEncodingByName(const QString &name);
}

// A text encoding found by its name, able to decode bytes. A default-made value
// is "no encoding" (nothing was found); test it with isValid().
class TextEncoding final
{
public:
    TextEncoding() = default;
    bool isValid() const { return !m_name.isEmpty(); }
    explicit operator bool() const { return isValid(); }
    // The name the encoding is known by (the canonical name for UTF and ISO-8859-1).
    QString name() const { return QString::fromLatin1(m_name); }
    // `bytes` decoded to text; a leading byte-order mark is dropped and bytes
    // that do not decode become U+FFFD. Empty for no encoding.
    QString decode(const QByteArray &bytes) const;

private:
    friend TextEncoding Module1::GetEncodingByName(const QString &name);
    std::optional<QStringConverter::Encoding> m_builtin;
    QByteArray m_name;
};

namespace Module1 {

// The absence marker of gettextbetween, GetHeaderValue, getJsonValue and getJsonValueU.
inline QString noneText()
{
    return QStringLiteral("none");
}
inline bool isNone(const QString &text)
{
    return text == u"none";
}

// Every double quote written twice; no outer quotes added. Kept for texts that
// are shown or stored as quoted text; values in SQL are always bound instead.
QString DbQuote(const QString &text);

// The characters between the first occurrence of `startMark` in `source` and
// the first `endMark` after it; "none" when the start mark is missing, no end
// mark follows it, or nothing lies between the two. Only the first start mark
// counts. Marks match without regard to letter case.
QString gettextbetween(const QString &startMark, const QString &endMark, const QString &source);

// The value of header `name` in a raw header block (status line, then
// "Name: value" lines each ending in a line break): the rest of the line after
// the first "name: " anywhere in the block, letter case ignored. Where a block
// holds several responses' headers (a proxy's or a "100 Continue" block before
// the real one), the first occurrence wins. "none" when the header is missing,
// empty, or stands on a last line without a line break. Pass `MyCURL::head`
// decoded with QString::fromLatin1.
QString GetHeaderValue(const QString &name, const QString &headerBlock);

// Member `name` of object `node` (its own members only) as written in the reply:
// "1"/"0" for true/false, escapes left as written, the empty text for null,
// "none" when the node is missing or not an object or has no such member.
QString getJsonValue(const JsonNode &node, const QString &name);
// As getJsonValue, with escapes resolved; true/false read "true"/"false".
QString getJsonValueU(const JsonNode &node, const QString &name);
// The label of member `name`: the node's own members first, then its children
// searched depth-first in reply order. No node when nothing is found. Take the
// label's ChildNode() for the value.
JsonNode FindFirstLabelRecursive(const JsonNode &node, const QString &name);

// Every "<![CDATA[" and then every "]]>" removed, when the text holds an opener;
// otherwise the text unchanged.
QString removecdata(const QString &text);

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

// True exactly when the text is "true" in any letter case.
bool Str2Bool(const QString &text);
// "true" or "false".
QString Bool2Str(bool flag);

// The operating system for reports. On Linux: the distribution's pretty name
// and the kernel release, e.g. "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64".
QString getos();
// PRETTY_NAME from the text of an os-release file, quotes removed; empty when absent.
QString prettyNameFromOsRelease(const QByteArray &osRelease);

// The width in pixels of `text` on one line in font `fontName` at `fontSize`
// pixels (0 or less: the default size; an empty name or "System": the default
// family). Needs a QGuiApplication; 0 without one.
int GetTextSizeinPixels(const QString &text, const QString &fontName, int fontSize);

// The encoding called `name`, letter case ignored: UTF-8, UTF-16(LE/BE),
// UTF-32(LE/BE), ISO-8859-1 and whatever else the platform's converters know
// (windows-1252 and the like, where Qt is built with ICU). No encoding for an
// unknown name, for "none", and for the machine-dependent "Locale"/"System".
TextEncoding GetEncodingByName(const QString &name);
// `bytes` decoded with `encoding`; empty for no encoding.
inline QString decode(const QByteArray &bytes, const TextEncoding &encoding)
{
    return encoding.decode(bytes);
}

// The value rounded to two decimal places (halves away from zero).
double myround(double value);

} // namespace Module1
