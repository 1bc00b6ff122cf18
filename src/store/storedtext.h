#pragma once
#include <QString>

// Texts as they are stored or logged.
//
// Thread: any; no state.
namespace StoredText {

// The text that stands for a value a reply or a feed did not have where that
// value is stored or logged as text: a profile member missing from a reply, a
// feed item without a publication date, a failure without the service's
// message. The stored rows and the activity log have always held it, and
// their readers meet it as written.
inline QString none()
{
    return QStringLiteral("none");
}

// True exactly when the text is "true" in any letter case: the Booleans of
// both settings tables are stored as "true" and "false".
bool Str2Bool(const QString &text);
// "true" or "false".
QString Bool2Str(bool flag);

// Every double quote written twice; no outer quotes added. For texts that are
// shown or stored as quoted text; values in SQL are always bound instead.
QString DbQuote(const QString &text);

} // namespace StoredText
