#include "platform/textencoding.h"

#include <QStringDecoder>

TextEncoding TextEncoding::GetEncodingByName(const QString &name)
{
    TextEncoding found;
    const QByteArray latin = name.trimmed().toLatin1();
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

QString TextEncoding::decode(const QByteArray &bytes) const
{
    if (!isValid())
        return {};
    QStringDecoder decoder = m_builtin ? QStringDecoder(*m_builtin) : QStringDecoder(m_name.constData());
    if (!decoder.isValid())
        return {};
    return decoder.decode(bytes);
}
