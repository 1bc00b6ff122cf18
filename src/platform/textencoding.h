#pragma once
#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <optional>

// A text encoding found by its name, able to decode bytes (the RSS job reads a
// feed in the encoding it declares). A default-made value is "no encoding"
// (nothing was found); test it with isValid().
//
// Thread: any; a value type.
class TextEncoding final
{
public:
    TextEncoding() = default;

    // The encoding called `name`, letter case ignored: UTF-8, UTF-16(LE/BE),
    // UTF-32(LE/BE), ISO-8859-1 and whatever else the platform's converters
    // know (windows-1252 and the like, where Qt is built with ICU). No encoding
    // for an unknown or empty name, for "none", and for the machine-dependent
    // "Locale"/"System".
    static TextEncoding GetEncodingByName(const QString &name);

    bool isValid() const { return !m_name.isEmpty(); }
    explicit operator bool() const { return isValid(); }
    // The name the encoding is known by (the canonical name for UTF and ISO-8859-1).
    QString name() const { return QString::fromLatin1(m_name); }
    // `bytes` decoded to text; a leading byte-order mark is dropped and bytes
    // that do not decode become U+FFFD. Empty for no encoding.
    QString decode(const QByteArray &bytes) const;

private:
    std::optional<QStringConverter::Encoding> m_builtin;
    QByteArray m_name;
};
