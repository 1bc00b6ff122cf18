#include "jobs/rssjob.h"

#include "platform/database.h"
#include "platform/mycurl.h"
#include "platform/textcharacters.h"
#include "platform/transaction.h"
#include "store/module1.h"
#include "text/catalogue.h"
#include "account/accountsettings.h"
#include "account/rssfeeds.h"
#include "account/tweetqueue.h"
#include "service/postingcontext.h"
#include "jobs/shortener.h"
#include "jobs/tweetactions.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace Posting {

namespace {

constexpr int feedTimeOutSeconds = 30;
constexpr int budgetWithoutShortening = 90;
constexpr int budgetWithShortening = 135;

bool isNoneField(const QString &text)
{
    return text.isEmpty() || text.compare(Module1::noneText(), Qt::CaseInsensitive) == 0;
}

bool isWebAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Every "&#N;" or "&#xH;" whose number is a valid character replaced by it.
// The number runs from "&#" to the first ";" with no further "&#" before it.
QString decodeNumericReferences(const QString &text)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = text.indexOf(QLatin1String("&#"), pos);
        if (start < 0)
            break;
        const qsizetype semicolon = text.indexOf(u';', start + 2);
        const qsizetype nextRef = text.indexOf(QLatin1String("&#"), start + 2);
        if (semicolon < 0 || (nextRef >= 0 && nextRef < semicolon)) {
            out += text.mid(pos, start + 2 - pos);
            pos = start + 2;
            continue;
        }
        const QString number = text.mid(start + 2, semicolon - start - 2);
        bool ok = false;
        uint code = 0;
        if (number.startsWith(u'x', Qt::CaseInsensitive))
            code = number.mid(1).toUInt(&ok, 16);
        else if (!number.isEmpty() &&
                 std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            code = number.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code)) {
            out += text.mid(pos, start - pos);
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            out += text.mid(pos, semicolon + 1 - pos);
        }
        pos = semicolon + 1;
    }
    out += text.mid(pos);
    return out;
}

// The five entities XML itself defines, for an attribute value.
QString decodeXmlEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return decodeNumericReferences(text);
}

QString between(const char *start, const char *end, const QString &source)
{
    return Module1::gettextbetween(QLatin1String(start), QLatin1String(end), source);
}

} // namespace

QString CleanHTML(const QString &text)
{
    QString s = text;
    static const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"},   {"&gt;", ">"},           {"&amp;", "&"},   {"&nbsp;", " "},
        {"&apos;", "'"}, {"&raquo;", "\xC2\xBB"}, {"&quot;", "\""},
    };
    for (const auto &[entity, replacement] : entities)
        s.replace(QLatin1String(entity), QString::fromUtf8(replacement), Qt::CaseInsensitive);

    s = decodeNumericReferences(s);

    static const QRegularExpression tag(QStringLiteral("<[^<>]+>"));
    while (true) {
        const QString before = s;
        s.replace(tag, QStringLiteral(" "));
        if (s == before)
            break;
    }

    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    s.replace(u'\t', u' ');
    s.replace(QLatin1String("    "), QLatin1String(" "));
    s.replace(QLatin1String("   "), QLatin1String(" "));
    s.replace(QLatin1String("  "), QLatin1String(" "));
    return s.trimmed();
}

QByteArray fetchFeed(const QString &url)
{
    if (!isWebAddress(url))
        return QByteArray();
    // The feed page takes an address as typed, which may hold a blank, "|",
    // "{", "}" or "^": the transfer would refuse those, so they go out
    // percent-encoded.
    const QUrl parsed(url, QUrl::TolerantMode);
    MyCURL transfer;
    transfer.setOptionURL(parsed.isValid() ? QString::fromLatin1(parsed.toEncoded()) : url);
    transfer.setOptionCustomRequest(QStringLiteral("GET"));
    transfer.setOptionTimeOut(feedTimeOutSeconds);
    if (transfer.performAuto() != 0)
        return QByteArray();
    return transfer.output;
}

QString decodeFeed(const QByteArray &body)
{
    const QString name = between("encoding=\"", "\"", QString::fromLatin1(body.left(1024)));
    if (!Module1::isNone(name)) {
        if (const TextEncoding declared = Module1::GetEncodingByName(name))
            return declared.decode(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

FeedItem firstFeedItem(const QString &feedText)
{
    QString item = between("<item", "</item>", feedText);
    if (Module1::isNone(item))
        item = between("<entry", "</entry>", feedText);
    if (Module1::isNone(item))
        item = feedText;

    FeedItem f;
    f.title = CleanHTML(Module1::removecdata(between("<title>", "</title>", item)));
    f.description = CleanHTML(Module1::removecdata(between("<description>", "</description>", item)));
    f.link = CleanHTML(between("<link>", "</link>", item));
    if (Module1::isNone(f.link)) {
        // Atom: <link rel="alternate" href="..."/>, the address quoted either way.
        QString element = between("<link", ">", item);
        if (!Module1::isNone(element) && element.contains(QLatin1String("href"), Qt::CaseInsensitive)) {
            element.replace(u'\'', u'"');
            const QString href = between("href=\"", "\"", element);
            // The attribute's XML entities are part of its syntax, not of the address.
            f.link = Module1::isNone(href) ? href : decodeXmlEntities(href);
        } else {
            f.link = Module1::noneText();
        }
    }
    f.pubDate = CleanHTML(between("<pubDate>", "</pubDate>", item));
    return f;
}

bool doRSS(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    const QString now = ctx.stamp();

    const std::optional<RssFeeds::Feed> feed = RssFeeds::nextFeed(db).valueOrThrow();
    if (!feed)
        return false;
    const bool useTitle = AccountSettings::Str2Bool(feed->title);
    const bool useDescription = AccountSettings::Str2Bool(feed->description);
    const QString &prefix = feed->prefix;
    const QString &suffix = feed->suffix;

    const FeedItem item = firstFeedItem(decodeFeed(fetchFeed(feed->url)));
    const auto moveFeedBack = [&] { return RssFeeds::markTaken(db, feed->rowid, now); };

    if ((useTitle && isNoneField(item.title)) || (useDescription && isNoneField(item.description)) ||
        Module1::isNone(item.link)) {
        ctx.log(Text::get(u"Module1.RSS_Tweet_skipped_becaus_3"));
        moveFeedBack().orThrow();
        return false;
    }

    bool result = false;
    if (!RssFeeds::recordItem(db, item.title, item.link, item.pubDate)) {
        ctx.log(Text::get(u"Module1.RSS_Tweet_skipped_becaus_4"));
        moveFeedBack().orThrow();
    } else {
        const bool shorten =
            AccountSettings::Str2Bool(ctx.settings->getsetting(db, QStringLiteral("_rssshortenurl")));
        QString link = item.link;
        if (shorten)
            link = shortenURL(ctx, link);
        if (!isWebAddress(link))
            link.clear();

        QString itemText;
        if (!prefix.isEmpty())
            itemText += prefix + QLatin1Char(' ');
        if (useTitle)
            itemText += item.title + QLatin1Char(' ');
        if (useDescription)
            itemText += item.description + QLatin1Char(' ');
        const QString linkPart = suffix.isEmpty() ? link : suffix + QLatin1Char(' ') + link;
        const qsizetype budget =
            shorten ? budgetWithShortening - TextCharacters::count(linkPart) : budgetWithoutShortening;
        const QString tweet =
            TextCharacters::first(itemText, std::max<qsizetype>(budget, 0)) + QLatin1Char(' ') + linkPart;

        result = DoTweet(ctx, tweet);
        if (result)
            ctx.log(Text::get(u"Module1.RSS_Tweet_Posted") + QLatin1Char(' ') + tweet);

        Transaction tx(db);
        tx.status().orThrow();
        TweetQueue::recordSent(db, tweet, TweetQueue::SentType::Rss, now).orThrow();
        moveFeedBack().orThrow();
        tx.commit().orThrow();
    }
    if (ctx.autorssChanged)
        ctx.autorssChanged();
    return result;
}

} // namespace Posting
