#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// Read-only access to a parsed JSON reply as a tree of nodes.
//
// The children of an object are its member labels, one per member, in the
// order of the reply text; the single child of a label is the member's value;
// the children of an array are its elements. Every node keeps the exact span of
// the reply it came from, so `Text()` gives a string's characters with their
// escape sequences as written ("\u003c" stays six characters, "\/" two) and a
// number in its written form (a 19-digit id stays exact).
//
// Lifetime: a JsonDocument owns the reply's bytes and the node table. A JsonNode
// is a small handle (two words) into that storage and stays valid as long as the
// document lives, also after the document is moved. Using a node whose document
// is gone is undefined.
//
// Thread: a document is immutable after parsing; any number of threads may read
// it at once.

enum class JsonType : quint8 {
    None,   // no node
    Null,   // the literal null
    False,  // the literal false
    True,   // the literal true
    Number, // a number, kept as written
    String, // a string, kept as written (escapes unresolved)
    Object, // children: the member labels
    Array,  // children: the elements
    Label,  // a member of an object; its one child is the value
};

namespace jsondetail {
struct Entry
{
    quint32 start = 0;  // offset into the reply of the node's text
    quint32 length = 0; // string/label: between the quotes; container: whole span
    qint32 firstChild = -1;
    qint32 next = -1;
    JsonType type = JsonType::None;
    bool hasEscape = false; // string/label text holds at least one backslash
};

struct Storage
{
    QByteArray text;
    std::vector<Entry> entries;
};
} // namespace jsondetail

class JsonNode final
{
public:
    JsonNode() = default; // no node

    bool isValid() const { return m_doc != nullptr; }
    explicit operator bool() const { return isValid(); }

    // The first child, or no node.
    JsonNode ChildNode() const;
    // The next sibling, or no node after the last.
    JsonNode NextNode() const;
    // The label of the first member called `name` among this object's own
    // members (nested objects are not searched); no node when there is none or
    // when this node is not an object. `name` is matched as the service writes
    // it; a label written with escapes is compared after resolving them.
    JsonNode FindFirstLabel(const QString &name) const;
    JsonType Type() const;
    // The node's text as written: a string's characters between its quotes with
    // escapes unresolved, a number's digits, "true"/"false"/"null", a label's
    // member name as written, an object's or array's whole JSON text. Empty for
    // no node.
    QString Text() const;
    // `text` with every JSON escape sequence resolved (RFC 8259, section 7),
    // surrogate pairs joined. A lone surrogate becomes U+FFFD; a backslash that
    // does not start a valid escape is kept as it stands.
    static QString Unescape(const QString &text);

    // Conveniences.
    bool isNull() const { return Type() == JsonType::Null; }
    bool isBool() const { return Type() == JsonType::True || Type() == JsonType::False; }
    bool isNumber() const { return Type() == JsonType::Number; }
    bool isString() const { return Type() == JsonType::String; }
    bool isObject() const { return Type() == JsonType::Object; }
    bool isArray() const { return Type() == JsonType::Array; }
    bool isLabel() const { return Type() == JsonType::Label; }

    // The raw UTF-8 bytes of `Text()` without a copy; valid while the document lives.
    QByteArrayView rawUtf8() const;
    // A label's member name with escapes resolved; empty for other nodes.
    QString name() const;
    // The value of the member called `name` (`FindFirstLabel(name).ChildNode()`).
    JsonNode value(const QString &name) const;
    // A string with escapes resolved; a number as written; "true"/"false";
    // empty for null, no node, objects and arrays.
    QString toString() const;
    // A number written as an integer, or a string holding one (an "id_str");
    // `fallback` for anything else or on overflow. Exact over the full 64 bits.
    qint64 toInt64(qint64 fallback = 0, bool *ok = nullptr) const;
    // true/false literals; `fallback` for anything else.
    bool toBool(bool fallback = false) const;
    // Number of children (elements of an array, members of an object).
    int childCount() const;

    // Range over the children: `for (JsonNode e : array.children())`.
    class Children;
    Children children() const;

    bool operator==(const JsonNode &o) const { return m_doc == o.m_doc && m_index == o.m_index; }
    bool operator!=(const JsonNode &o) const { return !(*this == o); }

private:
    friend class JsonDocument;
    JsonNode(const jsondetail::Storage *doc, qint32 index) : m_doc(index >= 0 ? doc : nullptr), m_index(index)
    {
    }
    const jsondetail::Entry &entry() const { return m_doc->entries[size_t(m_index)]; }

    const jsondetail::Storage *m_doc = nullptr;
    qint32 m_index = -1;
};

class JsonChildIterator final
{
public:
    explicit JsonChildIterator(JsonNode n) : m_node(n) {}
    JsonNode operator*() const { return m_node; }
    JsonChildIterator &operator++()
    {
        m_node = m_node.NextNode();
        return *this;
    }
    bool operator==(const JsonChildIterator &o) const { return m_node == o.m_node; }

private:
    JsonNode m_node;
};

class JsonNode::Children final
{
public:
    explicit Children(JsonNode first) : m_first(first) {}
    JsonChildIterator begin() const { return JsonChildIterator(m_first); }
    JsonChildIterator end() const { return JsonChildIterator(JsonNode()); }

private:
    JsonNode m_first;
};

inline JsonNode::Children JsonNode::children() const
{
    return Children(ChildNode());
}

class JsonDocument final
{
public:
    // Containers nested deeper than this make the reply malformed.
    static constexpr int MaxDepth = 512;

    JsonDocument() = default; // empty: no root
    JsonDocument(JsonDocument &&) noexcept = default;
    JsonDocument &operator=(JsonDocument &&) noexcept = default;
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    // Parses one JSON value (RFC 8259; a leading UTF-8 byte-order mark is
    // skipped). Malformed input gives a document without a root and an error
    // message; it never throws.
    static JsonDocument parse(const QByteArray &utf8);
    static JsonDocument parse(const QString &text) { return parse(text.toUtf8()); }

    bool isValid() const { return m_storage != nullptr; }
    JsonNode root() const { return isValid() ? JsonNode(m_storage.get(), 0) : JsonNode(); }
    // Empty when the reply parsed; otherwise what was wrong and where.
    QString errorString() const { return m_error; }

private:
    std::unique_ptr<jsondetail::Storage> m_storage;
    QString m_error;
};
