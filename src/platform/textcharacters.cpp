#include "platform/textcharacters.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextCharacters {

qsizetype count(QStringView text)
{
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    return composed.size() -
           std::count_if(composed.begin(), composed.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QString fitting(const QString &before, const QString &insert, const QString &after, qsizetype limit)
{
    if (count(before + insert + after) <= limit)
        return insert;
    // Letter by letter: each letter adds at least one character once its
    // first is in (a combining accent that composes with the letter before
    // the insertion adds none), so the walk ends within about `limit` letters
    // of the start, whatever the length of `insert`.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, insert);
    qsizetype end = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (count(before + QStringView(insert).left(next).toString() + after) > limit)
            break;
        end = next;
    }
    return insert.left(end);
}

} // namespace TextCharacters
