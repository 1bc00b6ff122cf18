#pragma once
#include <QString>
#include <QStringView>

#include <algorithm>

// Texts counted and cut by characters (Unicode code points), not by UTF-16
// units: a character outside the Basic Multilingual Plane, such as most
// emoji, counts one, and a cut never splits its surrogate pair.
//
// Thread: any; values only.
namespace TextCharacters {

// The number of characters of `text`.
inline qsizetype count(QStringView text)
{
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// The first `n` characters of `text` (all of it when it is shorter).
inline QString first(const QString &text, qsizetype n)
{
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < n && units < text.size(); ++taken)
        units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

} // namespace TextCharacters
