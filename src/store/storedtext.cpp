/*
 * Converts Booleans to and from their stored texts and doubles double quotes, holding no state.
 */
#include "store/storedtext.h"

namespace StoredText {

bool Str2Bool(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString Bool2Str(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString DbQuote(const QString &text)
{
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return out;
}

} // namespace StoredText
