/*
 * Gathers stateless text helpers: quoting, cutting text between marks, reading header lines and
 * JSON members through JsonNode, percent-encoding for forms and OAuth, Boolean texts, naming the
 * operating system, measuring text and looking up encodings. The mark, header and JSON readers
 * return the shared noneText() marker when they find nothing, so callers test with isNone.
 * TextEncoding is filled only by GetEncodingByName, which records either a Qt built-in encoding or
 * a name the platform decoder accepts.
 */
#include "store/module1.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QSysInfo>

#include <cmath>

namespace Module1 {

QString DbQuote(const QString &text)
{
    QString out = text;
    // Doubling is the SQL string-literal escape: a"b becomes a""b.
    out.replace(u'"', QStringLiteral("\"\""));
    return out;
}

QString gettextbetween(const QString &startMark, const QString &endMark, const QString &source)
{
    const qsizetype start = source.indexOf(startMark, 0, Qt::CaseInsensitive);
    if (start < 0)
        return noneText();
    const qsizetype from = start + startMark.size();
    const qsizetype end = source.indexOf(endMark, from, Qt::CaseInsensitive);
    // end equal to from means the end mark directly follows the start mark; that empty span also
    // reads as none.
    if (end <= from)
        return noneText();
    return source.mid(from, end - from);
}

QString GetHeaderValue(const QString &name, const QString &headerBlock)
{
    static const QString eol = QStringLiteral("[EOL]");
    QString block = headerBlock;
    // \r\n is replaced first so a CRLF pair becomes one [EOL], not two. Example: "Server:
    // x\r\nDate: y" with name "Server" yields "x".
    block.replace(QStringLiteral("\r\n"), eol);
    block.replace(u'\r', eol);
    block.replace(u'\n', eol);
    return gettextbetween(name + QStringLiteral(": "), eol, block);
}

QString getJsonValue(const JsonNode &node, const QString &name)
{
    // The label is looked up among the node's own members, and its ChildNode() is the value; true
    // and false become "1" and "0", other types their text.
    const JsonNode value = node.FindFirstLabel(name).ChildNode();
    switch (value.Type()) {
    case JsonType::None:
        return noneText();
    case JsonType::False:
        return QStringLiteral("0");
    case JsonType::True:
        return QStringLiteral("1");
    case JsonType::Null:
        return QString(); // a missing value reads as the empty text, not "null"
    default:
        return value.Text();
    }
}

QString getJsonValueU(const JsonNode &node, const QString &name)
{
    const JsonNode value = node.FindFirstLabel(name).ChildNode();
    switch (value.Type()) {
    case JsonType::None:
        return noneText();
    case JsonType::Null:
        return QString();
    default:
        return JsonNode::Unescape(value.Text());
    }
}

JsonNode FindFirstLabelRecursive(const JsonNode &node, const QString &name)
{
    // Own members win; otherwise children are searched in order, and a match anywhere inside an
    // earlier child wins over one in a later child.
    const JsonNode own = node.FindFirstLabel(name);
    if (own.isValid())
        return own;
    // Depth is bounded by the parser's nesting limit.
    for (JsonNode child : node.children()) {
        const JsonNode found = FindFirstLabelRecursive(child, name);
        if (found.isValid())
            return found;
    }
    return {};
}

QString removecdata(const QString &text)
{
    static const QString opener = QStringLiteral("<![CDATA[");
    // "]]>" is removed only when an opener is present, so text with a stray "]]>" is returned as
    // is.
    if (!text.contains(opener, Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.remove(opener, Qt::CaseInsensitive);
    out.remove(QStringLiteral("]]>"));
    return out;
}

namespace {
// Works on UTF-8 bytes, so a non-ASCII character becomes several %XX groups; with keepTilde false,
// "a b~" becomes "a%20b%7E".
QString percentEncode(const QString &text, bool keepTilde)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || (keepTilde && c == '~');
        if (plain) {
            out += QLatin1Char(char(c));
        } else {
            out += u'%';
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
    // Keys are appended unencoded; only values pass through urlComponentEncode, and pairs keep
    // list order.
    for (const auto &[key, value] : fields) {
        if (!out.isEmpty())
            out += u'&';
        out += key;
        out += u'=';
        out += urlComponentEncode(value);
    }
    return out;
}

bool Str2Bool(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString Bool2Str(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString prettyNameFromOsRelease(const QByteArray &osRelease)
{
    for (const QByteArray &rawLine : osRelease.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        QByteArray value = line.mid(int(strlen("PRETTY_NAME=")));
        // Quotes are stripped only when the same quote character opens and closes the value;
        // single-quoted values keep backslashes as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            const bool doubleQuoted = value.front() == '"';
            value = value.mid(1, value.size() - 2);
            if (doubleQuoted) {
                // Shell-style escapes inside double quotes.
                QByteArray plain;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    // A backslash is dropped only before ", \, $ or `, so \"x\" reads as "x" while
                    // \n stays two characters.
                    if (value[i] == '\\' && i + 1 < value.size() &&
                        QByteArray("\"\\$`").contains(value[i + 1]))
                        ++i;
                    plain += value[i];
                }
                value = plain;
            }
        }
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}

QString getos()
{
#if defined(Q_OS_LINUX)
    QString name;
    // /etc/os-release is tried first; the second path is read only when the first cannot be opened
    // or has no PRETTY_NAME.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            name = prettyNameFromOsRelease(f.readAll());
            if (!name.isEmpty())
                break;
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    return name + u' ' + QSysInfo::kernelVersion();
#else
    return QSysInfo::prettyProductName();
#endif
}

int GetTextSizeinPixels(const QString &text, const QString &fontName, int fontSize)
{
    // QFont and QFontMetrics need a GUI application, so in a console-only process the width is
    // reported as 0.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    QFont font = QGuiApplication::font();
    if (!fontName.isEmpty() && fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamily(fontName);
    if (fontSize > 0)
        font.setPixelSize(fontSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

TextEncoding GetEncodingByName(const QString &name)
{
    TextEncoding found;
    const QByteArray latin = name.trimmed().toLatin1();
    // An empty name after trimming, or "none", gives a default TextEncoding, whose empty m_name
    // makes isValid() false.
    if (latin.isEmpty() || name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return found;
    // Qt's own converters first; the locale's encoding depends on the machine,
    // so it is not offered.
    const std::optional<QStringConverter::Encoding> builtin =
        QStringConverter::encodingForName(latin.constData());
    if (builtin) {
        if (*builtin == QStringConverter::System)
            return found;
        found.m_builtin = builtin;
        found.m_name = QByteArray(QStringConverter::nameForEncoding(*builtin));
        return found;
    }
    // Other names through the platform's converters (ICU), where available.
    if (QStringDecoder(latin.constData()).isValid())
        found.m_name = latin;
    return found;
}

double myround(double value)
{
    // Scales by 100 before rounding: 1.234 becomes 123.4, rounds to 123, and returns 1.23.
    return std::round(value * 100.0) / 100.0;
}

} // namespace Module1

QString TextEncoding::decode(const QByteArray &bytes) const
{
    if (!isValid())
        return {};
    // The built-in enum is used when set; otherwise the decoder is built again from the stored
    // name on every call.
    QStringDecoder decoder = m_builtin ? QStringDecoder(*m_builtin) : QStringDecoder(m_name.constData());
    if (!decoder.isValid())
        return {};
    return decoder.decode(bytes);
}
