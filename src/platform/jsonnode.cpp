/*
 * Parses a JSON reply into a flat vector of entries that point into the kept text, instead of
 * building values. Parser walks the text once by recursive descent. Each entry records its type,
 * byte offset, length, first child and next sibling, so a container's children form a linked list,
 * and each object member becomes a Label entry whose first child is its value. JsonDocument::parse
 * keeps the text and the entries together. JsonNode reads an entry by index through that storage
 * and decodes strings, numbers and booleans only when asked, unescaping only the spans the parser
 * flagged.
 */
#include "platform/jsonnode.h"

#include <cstring>
#include <limits>

using jsondetail::Entry;
using jsondetail::Storage;

namespace {

// A recursive-descent parser that records every node's span in the reply
// instead of building values; the recursion is bounded by MaxDepth.
class Parser final
{
public:
    Parser(const QByteArray &text, std::vector<Entry> &out)
        : m_begin(text.constData()), m_p(text.constData()), m_end(text.constData() + text.size()), m_out(out)
    {
    }

    bool run()
    {
        // A UTF-8 byte order mark before the value is skipped, but offsets still count from the
        // very start of the text, those three bytes included.
        if (m_end - m_p >= 3 && quint8(m_p[0]) == 0xEF && quint8(m_p[1]) == 0xBB && quint8(m_p[2]) == 0xBF)
            m_p += 3;
        if (parseValue(0) < 0)
            return false;
        skipSpace();
        // Only whitespace may follow the top-level value, so "[1] x" fails here with the offset of
        // the x.
        if (m_p != m_end)
            return fail("unexpected text after the value");
        return true;
    }

    QString error() const { return m_error; }

private:
    bool fail(const char *what)
    {
        // Only the first message, with the offset where it was found, is kept; a later fail()
        // while unwinding does not replace it.
        if (m_error.isEmpty())
            m_error =
                QStringLiteral("malformed JSON at offset %1: %2").arg(m_p - m_begin).arg(QLatin1String(what));
        return false;
    }

    void skipSpace()
    {
        // Only the four JSON whitespace characters count; a form feed, for example, reaches
        // parseValue and fails there as a bad number.
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    qint32 add(JsonType type, const char *start)
    {
        Entry e;
        e.type = type;
        e.start = quint32(start - m_begin);
        m_out.push_back(e);
        // Callers keep indexes, not references, because a later push_back may reallocate the
        // vector.
        return qint32(m_out.size() - 1);
    }

    // Appends `child` to `parent`'s children; `last` is the previous child or -1.
    void link(qint32 parent, qint32 &last, qint32 child)
    {
        // Children stay in text order: the first becomes the parent's firstChild, and each later
        // one becomes the previous child's next.
        if (last < 0)
            m_out[size_t(parent)].firstChild = child;
        else
            m_out[size_t(last)].next = child;
        last = child;
    }

    static bool isHex(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // At an opening quote: records the span between the quotes in entry `idx`.
    bool scanString(qint32 idx)
    {
        ++m_p; // opening quote
        const char *start = m_p;
        // escape only marks that the span needs Unescape later; the recorded span keeps the raw
        // bytes, backslashes included.
        bool escape = false;
        while (true) {
            if (m_p >= m_end)
                return fail("unterminated string");
            const char c = *m_p;
            if (c == '"')
                break;
            // Raw bytes below 0x20 are refused, while bytes of 0x80 and up pass unchecked, so the
            // UTF-8 is only checked when the text is decoded.
            if (quint8(c) < 0x20)
                return fail("control character in string");
            if (c == '\\') {
                escape = true;
                if (m_end - m_p < 2)
                    return fail("unterminated string");
                const char k = m_p[1];
                if (k == 'u') {
                    if (m_end - m_p < 6 || !isHex(m_p[2]) || !isHex(m_p[3]) || !isHex(m_p[4]) ||
                        !isHex(m_p[5]))
                        return fail("bad \\u escape");
                    m_p += 6;
                    continue;
                }
                if (k != '"' && k != '\\' && k != '/' && k != 'b' && k != 'f' && k != 'n' && k != 'r' &&
                    k != 't')
                    return fail("bad escape");
                m_p += 2;
                continue;
            }
            ++m_p;
        }
        // The span leaves out both quotes: for "ab", start points at the a and length is 2.
        Entry &e = m_out[size_t(idx)];
        e.start = quint32(start - m_begin);
        e.length = quint32(m_p - start);
        e.hasEscape = escape;
        ++m_p; // closing quote
        return true;
    }

    // Checks JSON's number grammar without converting: an optional minus, then a single 0 or
    // digits not starting with 0, then an optional fraction and exponent that each need a digit.
    // "1." and "-" fail here, while "01" stops after the 0 and its 1 then fails as unexpected text
    // or a missing comma.
    bool scanNumber()
    {
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p >= m_end || !isDigit(*m_p))
            return fail("bad number");
        if (*m_p == '0')
            ++m_p;
        else
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (m_p >= m_end || !isDigit(*m_p))
                return fail("bad number");
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p >= m_end || !isDigit(*m_p))
                return fail("bad number");
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        return true;
    }

    bool scanLiteral(const char *word, qsizetype len)
    {
        // Only the word itself is matched, so "truex" passes here and fails at the next check on
        // what follows.
        if (m_end - m_p < len || memcmp(m_p, word, size_t(len)) != 0)
            return fail("unknown literal");
        m_p += len;
        return true;
    }

    // Parses one value at the current position; its entry index, or -1.
    qint32 parseValue(int depth)
    {
        skipSpace();
        if (m_p >= m_end) {
            fail("value expected");
            return -1;
        }
        const char *start = m_p;
        // The first character picks the kind. Anything else (a digit, a minus or stray text) goes
        // to scanNumber, which reports text that is not a number as a bad number.
        switch (*m_p) {
        case '{':
        case '[':
            return parseContainer(depth);
        case '"': {
            const qint32 idx = add(JsonType::String, start);
            return scanString(idx) ? idx : -1;
        }
        case 't':
        case 'f':
        case 'n': {
            const JsonType t = *m_p == 't' ? JsonType::True : *m_p == 'f' ? JsonType::False : JsonType::Null;
            const char *word = t == JsonType::True ? "true" : t == JsonType::False ? "false" : "null";
            if (!scanLiteral(word, qsizetype(strlen(word))))
                return -1;
            // A literal or number gets its entry only after a successful scan; a string's entry is
            // added first so that scanString can fill it in.
            const qint32 idx = add(t, start);
            m_out[size_t(idx)].length = quint32(m_p - start);
            return idx;
        }
        default: {
            if (!scanNumber())
                return -1;
            const qint32 idx = add(JsonType::Number, start);
            m_out[size_t(idx)].length = quint32(m_p - start);
            return idx;
        }
        }
    }

    qint32 parseContainer(int depth)
    {
        // depth counts the containers already open, starting at 0 for the top level, so at most
        // MaxDepth levels of nesting are accepted and deeper input fails instead of recursing
        // further.
        if (depth >= JsonDocument::MaxDepth) {
            fail("nested too deeply");
            return -1;
        }
        const char *start = m_p;
        const bool object = *m_p == '{';
        const char close = object ? '}' : ']';
        // The container's entry is added before its children, so its index is lower than the index
        // of every entry inside it.
        const qint32 idx = add(object ? JsonType::Object : JsonType::Array, start);
        ++m_p;
        skipSpace();
        qint32 last = -1;
        // For an empty "{}" or "[ ]", no child is linked.
        if (m_p < m_end && *m_p == close) {
            ++m_p;
        } else {
            while (true) {
                qint32 child;
                if (object) {
                    skipSpace();
                    if (m_p >= m_end || *m_p != '"') {
                        fail("member name expected");
                        return -1;
                    }
                    // The name's span is held by a Label entry and the value hangs off the label's
                    // firstChild, so an object's children are all labels; repeated names are all
                    // kept.
                    child = add(JsonType::Label, m_p);
                    if (!scanString(child))
                        return -1;
                    skipSpace();
                    if (m_p >= m_end || *m_p != ':') {
                        fail("':' expected");
                        return -1;
                    }
                    ++m_p;
                    const qint32 value = parseValue(depth + 1);
                    if (value < 0)
                        return -1;
                    m_out[size_t(child)].firstChild = value;
                } else {
                    child = parseValue(depth + 1);
                    if (child < 0)
                        return -1;
                }
                link(idx, last, child);
                skipSpace();
                // A comma must be followed by another element. "[1,]" comes back here and
                // parseValue fails on the ']' as a bad number, while "{"a":1,}" fails as a missing
                // member name.
                if (m_p < m_end && *m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (m_p < m_end && *m_p == close) {
                    ++m_p;
                    break;
                }
                fail(object ? "',' or '}' expected" : "',' or ']' expected");
                return -1;
            }
        }
        // The length runs from the opening bracket to just past the closing one, so a container's
        // rawUtf8 is its whole source text.
        m_out[size_t(idx)].length = quint32(m_p - start);
        return idx;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    std::vector<Entry> &m_out;
    QString m_error;
};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The code unit of a "\uXXXX" at `i` in `s`, or -1 when there is none.
int unicodeEscapeAt(const QString &s, qsizetype i)
{
    if (i + 6 > s.size() || s[i] != u'\\' || s[i + 1] != u'u')
        return -1;
    int v = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int h = hexValue(s[k]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

JsonDocument JsonDocument::parse(const QByteArray &utf8)
{
    JsonDocument doc;
    // Offsets and indexes are 32-bit; replies are far smaller.
    if (utf8.size() >= std::numeric_limits<qint32>::max()) {
        // A failed document holds only the error text and no storage.
        doc.m_error = QStringLiteral("JSON text too large");
        return doc;
    }
    auto storage = std::make_unique<Storage>();
    storage->text = utf8;
    // About one entry per 12 bytes, plus 4, is reserved up front (a 1200-byte reply reserves 104);
    // the vector still grows if the guess is low.
    storage->entries.reserve(size_t(utf8.size() / 12 + 4));
    // The parser reads the storage's own QByteArray, so entry offsets point into text the document
    // keeps.
    Parser parser(storage->text, storage->entries);
    if (!parser.run()) {
        doc.m_error = parser.error();
        return doc;
    }
    // Only a fully parsed text becomes the storage; the root value is entry 0, the first one
    // added.
    doc.m_storage = std::move(storage);
    return doc;
}

JsonNode JsonNode::ChildNode() const
{
    // For a container this is the first child and for a label its value. An invalid node gives an
    // invalid node, so a chain such as value(a).value(b) needs no check between steps.
    return isValid() ? JsonNode(m_doc, entry().firstChild) : JsonNode();
}

JsonNode JsonNode::NextNode() const
{
    return isValid() ? JsonNode(m_doc, entry().next) : JsonNode();
}

JsonType JsonNode::Type() const
{
    return isValid() ? entry().type : JsonType::None;
}

QByteArrayView JsonNode::rawUtf8() const
{
    if (!isValid())
        return {};
    const Entry &e = entry();
    // For a string or a label the span leaves out the quotes and keeps escapes as written.
    return QByteArrayView(m_doc->text.constData() + e.start, qsizetype(e.length));
}

QString JsonNode::Text() const
{
    const QByteArrayView raw = rawUtf8();
    return QString::fromUtf8(raw.data(), raw.size());
}

// Compares names without decoding each label. An ASCII name is compared unit by unit with the raw
// bytes and a non-ASCII name with its UTF-8 bytes; only labels that hold escapes are unescaped and
// compared as text. When names repeat, the first member wins.
JsonNode JsonNode::FindFirstLabel(const QString &name) const
{
    if (Type() != JsonType::Object)
        return {};
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    const QByteArray utf8 = ascii ? QByteArray() : name.toUtf8();
    for (JsonNode label = ChildNode(); label.isValid(); label = label.NextNode()) {
        const Entry &e = label.entry();
        if (e.hasEscape) {
            if (Unescape(label.Text()) == name)
                return label;
            continue;
        }
        const QByteArrayView raw = label.rawUtf8();
        if (ascii) {
            // The byte length must equal the name's length. A label with bytes of 0x80 or above
            // then fails the unit-by-unit check, since no ASCII unit equals them.
            if (raw.size() != name.size())
                continue;
            qsizetype i = 0;
            while (i < raw.size() && char16_t(quint8(raw[i])) == name[i].unicode())
                ++i;
            if (i == raw.size())
                return label;
        } else if (raw == QByteArrayView(utf8)) {
            return label;
        }
    }
    return {};
}

// Decodes JSON escapes in text that has already been read, returning text without a backslash as
// it stands. An unknown or cut-off escape keeps its backslash instead of failing.
QString JsonNode::Unescape(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A backslash as the very last unit is copied as it is.
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar k = text[i + 1];
        switch (k.unicode()) {
        case u'"':
        case u'\\':
        case u'/':
            out += k;
            ++i;
            continue;
        case u'b':
            out += QChar(0x08);
            ++i;
            continue;
        case u'f':
            out += QChar(0x0C);
            ++i;
            continue;
        case u'n':
            out += QChar(0x0A);
            ++i;
            continue;
        case u'r':
            out += QChar(0x0D);
            ++i;
            continue;
        case u't':
            out += QChar(0x09);
            ++i;
            continue;
        case u'u':
            break;
        default:
            out += c; // not an escape: keep the backslash as it stands
            continue;
        }
        const int unit = unicodeEscapeAt(text, i);
        if (unit < 0) {
            out += c;
            continue;
        }
        // i now points at the last hex digit, and the loop's ++i moves past it.
        i += 5;
        if (QChar::isHighSurrogate(char32_t(unit))) {
            const int low = unicodeEscapeAt(text, i + 1);
            if (low >= 0 && QChar::isLowSurrogate(char32_t(low))) {
                out += QChar(char16_t(unit));
                out += QChar(char16_t(low));
                // Skips the whole second escape: i lands on its last hex digit and the loop's ++i
                // moves past it.
                i += 6;
            } else {
                out += QChar::ReplacementCharacter;
            }
        } else if (QChar::isLowSurrogate(char32_t(unit))) {
            out += QChar::ReplacementCharacter;
        } else {
            out += QChar(char16_t(unit));
        }
    }
    return out;
}

QString JsonNode::name() const
{
    // Only a label has a name; any other node gives an empty string.
    if (Type() != JsonType::Label)
        return {};
    return entry().hasEscape ? Unescape(Text()) : Text();
}

JsonNode JsonNode::value(const QString &name) const
{
    return FindFirstLabel(name).ChildNode();
}

QString JsonNode::toString() const
{
    // A string comes back decoded and a number or boolean as its source text ("1.5e3", "true");
    // null, containers and labels give an empty string.
    switch (Type()) {
    case JsonType::String:
        return entry().hasEscape ? Unescape(Text()) : Text();
    case JsonType::Number:
    case JsonType::True:
    case JsonType::False:
        return Text();
    default:
        return {};
    }
}

// Reads whole decimal digits only, from a number or a string: "42" and "-7" convert, while "1.0",
// "1e3", "+1", "" and anything beyond qint64 give fallback with *ok false.
qint64 JsonNode::toInt64(qint64 fallback, bool *ok) const
{
    if (ok)
        *ok = false;
    const JsonType t = Type();
    if (t != JsonType::Number && t != JsonType::String)
        return fallback;
    const QByteArrayView raw = rawUtf8();
    qsizetype i = 0;
    const bool negative = !raw.isEmpty() && raw[0] == '-';
    if (negative)
        ++i;
    if (i >= raw.size())
        return fallback;
    // Accumulate as a negative number so that the most negative value fits.
    qint64 value = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c < '0' || c > '9')
            return fallback;
        const int digit = c - '0';
        // Tests for overflow before multiplying: value*10-digit must not go below min, and since
        // the division rounds toward zero this is an exact test.
        if (value < (min + digit) / 10)
            return fallback;
        // For "123", value goes 0, -1, -12, -123 and is negated at the end.
        value = value * 10 - digit;
    }
    if (!negative) {
        // min has no positive counterpart, so "9223372036854775808" reaches min while accumulating
        // and is refused here; with a leading minus the same digits are returned as min.
        if (value == min)
            return fallback;
        value = -value;
    }
    if (ok)
        *ok = true;
    return value;
}

bool JsonNode::toBool(bool fallback) const
{
    // Only the literals true and false count; a string "true" or the number 1 gives fallback.
    switch (Type()) {
    case JsonType::True:
        return true;
    case JsonType::False:
        return false;
    default:
        return fallback;
    }
}

int JsonNode::childCount() const
{
    // Walks the sibling list one step per child, so an object's count is its members, not their
    // values.
    int n = 0;
    for (JsonNode c = ChildNode(); c.isValid(); c = c.NextNode())
        ++n;
    return n;
}
