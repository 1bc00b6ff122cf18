#pragma once
#include <QString>
#include <QStringView>

#include <algorithm>

// Texts counted and cut by characters (Unicode code points), not by UTF-16
// units: a character outside the Basic Multilingual Plane, such as most
// emoji, counts one, and a cut never splits its surrogate pair.
//
// letters() and firstLetters() count what a reader sees as one letter (a
// grapheme cluster): "e" followed by a combining accent is one letter, as is
// a flag or an emoji with its skin tone. The fields and counters a user types
// into count letters; what the service takes is counted by characters.
//
// Thread: any; values only.
namespace TextCharacters {

// The number of letters of `text`.
qsizetype letters(QStringView text);
// The first `n` letters of `text` (all of it when it is shorter); a cut never
// leaves a letter's accent or modifier behind.
QString firstLetters(const QString &text, qsizetype n);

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
