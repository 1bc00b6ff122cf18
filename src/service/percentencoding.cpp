/*
 * Percent-encodes text byte by byte over its UTF-8 form through one routine, whose only switch is
 * whether '~' passes through; dic2post joins form fields using the variant that encodes the tilde.
 */
#include "service/percentencoding.h"

#include <QByteArray>

namespace PercentEncoding {
namespace {

QString percentEncode(const QString &text, bool keepTilde)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    // In the worst case every byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || (keepTilde && c == '~');
        if (plain) {
            out += QLatin1Char(char(c));
        } else {
            out += u'%';
            // High nibble, then low nibble: "é" (UTF-8 C3 A9) becomes "%C3%A9" and a space becomes
            // "%20".
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return out;
}

} // namespace

QString urlComponentEncode(const QString &text)
{
    return percentEncode(text, false);
}

QString oauthencode(const QString &text)
{
    return percentEncode(text, true);
}

QString dic2post(const PostFields &fields)
{
    QString out;
    for (const auto &[key, value] : fields) {
        if (!out.isEmpty())
            out += u'&';
        // Keys go out exactly as given, with no encoding.
        out += key;
        out += u'=';
        out += urlComponentEncode(value);
    }
    return out;
}

} // namespace PercentEncoding
