/*
 * Derives the texts and addresses a card shows from record fields: profile links, browser-openable
 * addresses, link words, one-line labels and locale-formatted dates.
 */
#include "lists/listlinks.h"

#include "platform/endpoints.h"

#include <QDateTime>
#include <QRegularExpression>

namespace ListLinks {

QString profileAddress(const QString &screenname)
{
    QString host = Endpoints::get().web;
    if (host.startsWith(u"http://", Qt::CaseInsensitive))
        host = QStringLiteral("https://") + host.mid(7);
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(screenname));
}

QUrl openable(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    const qsizetype sep = trimmed.indexOf(u"://");
    const QString withScheme = sep < 0 ? QStringLiteral("http://") + trimmed : trimmed;
    const QUrl url(withScheme, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return QUrl();
    return url;
}

QStringList linkWords(const QString &text)
{
    QStringList out;
    // Only U+0020 separates words, so a link followed by a tab or line break keeps that text
    // inside the word.
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (word.startsWith(u"http://", Qt::CaseInsensitive))
            out.append(word);
    }
    return out;
}

QString oneLine(const QString &text)
{
    // CR LF comes first in the alternation, so the pair becomes one blank rather than two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    if (!text.contains(breaks))
        return text;
    QString out = text;
    return out.replace(breaks, QStringLiteral(" "));
}

QString dateText(const QString &stored, const QLocale &locale)
{
    if (stored.isEmpty())
        return QString();
    const QDateTime when = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        return stored;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

} // namespace ListLinks
