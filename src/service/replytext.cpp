/*
 * Both lookups search case-insensitively. The header lookup turns every kind of line break into
 * one marker, then reuses the between-marks search with "name: " as the start mark.
 */
#include "service/replytext.h"

namespace ReplyText {

std::optional<QString> gettextbetween(const QString &startMark, const QString &endMark, const QString &source)
{
    const qsizetype start = source.indexOf(startMark, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + startMark.size();
    const qsizetype end = source.indexOf(endMark, from, Qt::CaseInsensitive);
    // This rejects an empty value (end found right at from) as well as a missing end mark (-1).
    if (end <= from)
        return std::nullopt;
    return source.mid(from, end - from);
}

std::optional<QString> GetHeaderValue(const QString &name, const QString &headerBlock)
{
    static const QString eol = QStringLiteral("[EOL]");
    QString block = headerBlock;
    // CRLF is replaced first, so each pair becomes one marker rather than two.
    block.replace(QStringLiteral("\r\n"), eol);
    block.replace(u'\r', eol);
    block.replace(u'\n', eol);
    return gettextbetween(name + QStringLiteral(": "), eol, block);
}

} // namespace ReplyText
