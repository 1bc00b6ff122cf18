#pragma once
#include <QString>
#include <QStringView>

// Texts counted as the service counts them: characters (Unicode code points)
// of the text's NFC normalization. "e" followed by a combining acute accent
// is one (it composes to "é"); a character outside the Basic Multilingual
// Plane, such as most emoji, is one, not its two UTF-16 units; a flag is two
// (two regional indicators), as is "कि" (a consonant and a vowel sign). A
// composer that counted what a reader sees as one letter would let through
// texts the service refuses as too long.
//
// Cuts fall between letters (grapheme clusters), so an accent or modifier
// always stays with its letter.
//
// Thread: any; values only.
namespace TextCharacters {

// The number of characters of `text`, as the service counts them.
qsizetype count(QStringView text);

// The longest start of `insert`, cut between letters, with which
// `before + start + after` counts at most `limit` characters (empty when not
// even its first letter fits). `insert` is taken whole when it fits.
QString fitting(const QString &before, const QString &insert, const QString &after, qsizetype limit);

// The longest start of `text`, cut between letters, that counts at most
// `limit` characters.
inline QString first(const QString &text, qsizetype limit)
{
    return fitting(QString(), text, QString(), limit);
}

} // namespace TextCharacters
