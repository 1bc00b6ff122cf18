/*
 * Turns the first item of an account's next RSS or Atom feed into one tweet. doRSS takes the feed
 * row from RssFeeds and fetches the bytes with fetchFeed. It decodes them with decodeFeed and
 * reads the item with firstFeedItem, which cleans each field through removecdata and CleanHTML.
 * The item is checked against the history, its link optionally shortened, and the text cut to a
 * character budget and posted with DoTweet. Every path after a feed is found stamps the feed with
 * markTaken; on the posting path that happens in one transaction with the sent record.
 */
#include "jobs/rssjob.h"

#include "account/accountsettings.h"
#include "account/rssfeeds.h"
#include "account/tweetqueue.h"
#include "jobs/shortener.h"
#include "jobs/tweetactions.h"
#include "platform/database.h"
#include "platform/mycurl.h"
#include "platform/textcharacters.h"
#include "platform/textencoding.h"
#include "platform/transaction.h"
#include "service/postingcontext.h"
#include "service/replytext.h"
#include "store/storedtext.h"
#include "text/catalogue.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace Posting {

namespace {

// Seconds the feed transfer may take before it counts as failed.
constexpr int feedTimeOutSeconds = 30;
// Budgets for the item text before the link: with shortening, the link part's length is taken from
// 135; without it, 90 applies whatever the link's length.
constexpr int budgetWithoutShortening = 90;
constexpr int budgetWithShortening = 135;

// A field the item lacks, or one that cleaning left empty.
bool isMissing(const std::optional<QString> &field)
{
    return !field || field->isEmpty();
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
    // Example: "a&#65;b" gives start 1, semicolon 5 and number "65", so out gets "a" then "A";
    // scanning resumes at 6 and "b" is appended after the loop.
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = text.indexOf(QLatin1String("&#"), pos);
        if (start < 0)
            break;
        const qsizetype semicolon = text.indexOf(u';', start + 2);
        const qsizetype nextRef = text.indexOf(QLatin1String("&#"), start + 2);
        // With no ";" at all, or another "&#" before it, the "&#" is copied as text and the scan
        // resumes just after it, so "&#&#65;" still decodes its second reference.
        if (semicolon < 0 || (nextRef >= 0 && nextRef < semicolon)) {
            out += text.mid(pos, start + 2 - pos);
            pos = start + 2;
            continue;
        }
        const QString number = text.mid(start + 2, semicolon - start - 2);
        bool ok = false;
        uint code = 0;
        // A number starting with x is read as hex; a decimal number must consist only of the
        // digits 0 to 9.
        if (number.startsWith(u'x', Qt::CaseInsensitive))
            code = number.mid(1).toUInt(&ok, 16);
        else if (!number.isEmpty() &&
                 std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            code = number.toUInt(&ok, 10);
        // Zero, values past the last code point and surrogate halves are not characters, so such a
        // reference is copied unchanged, including its ";".
        if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code)) {
            out += text.mid(pos, start - pos);
            // code is one UTF-32 unit, so fromUcs4 yields one or two UTF-16 units.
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
    // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return decodeNumericReferences(text);
}

std::optional<QString> between(const char *start, const char *end, const QString &source)
{
    return ReplyText::gettextbetween(QLatin1String(start), QLatin1String(end), source);
}

// A field's text cleaned with CleanHTML, its CDATA marks removed first when
// `cdata` is set.
std::optional<QString> cleaned(const std::optional<QString> &field, bool cdata = false)
{
    // A missing field stays missing; a present one may come out empty, which isMissing treats the
    // same way.
    if (!field)
        return std::nullopt;
    return CleanHTML(cdata ? removecdata(*field) : *field);
}

} // namespace

QString removecdata(const QString &text)
{
    static const QString opener = QStringLiteral("<![CDATA[");
    // Text without an opener keeps any "]]>" it holds.
    if (!text.contains(opener, Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.remove(opener, Qt::CaseInsensitive);
    out.remove(QStringLiteral("]]>"));
    return out;
}

QString CleanHTML(const QString &text)
{
    QString s = text;
    static const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"},   {"&gt;", ">"},           {"&amp;", "&"},   {"&nbsp;", " "},
        {"&apos;", "'"}, {"&raquo;", "\xC2\xBB"}, {"&quot;", "\""},
    };
    // Named entities are matched in any letter case and replaced before tags are removed. For
    // example, "&lt;b&gt;x" becomes "<b>x", then " x", and is trimmed to "x"; "&amp;#65;" becomes
    // "&#65;" and then "A".
    for (const auto &[entity, replacement] : entities)
        s.replace(QLatin1String(entity), QString::fromUtf8(replacement), Qt::CaseInsensitive);

    s = decodeNumericReferences(s);

    // A tag is any run between < and > that holds neither character, and each tag becomes a blank.
    // The loop repeats until nothing changes, so "<<b>i>" becomes "< i>" and then " ".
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
    // Each replacement is a single pass: a run of five blanks ends as one, while some longer runs,
    // such as eleven, keep two.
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
    // An address the parser rejects is passed on as typed.
    transfer.setOptionURL(parsed.isValid() ? QString::fromLatin1(parsed.toEncoded()) : url);
    transfer.setOptionCustomRequest(QStringLiteral("GET"));
    transfer.setOptionTimeOut(feedTimeOutSeconds);
    // Any nonzero transfer result gives empty bytes. These decode to empty text, whose item has no
    // link, so doRSS skips it.
    if (transfer.performAuto() != 0)
        return QByteArray();
    return transfer.output;
}

QString decodeFeed(const QByteArray &body)
{
    // Only the first 1024 bytes are searched, read as Latin-1 so that any bytes give text; the
    // text after encoding=" up to the next quote names the character set.
    if (const std::optional<QString> name =
            between("encoding=\"", "\"", QString::fromLatin1(body.left(1024)))) {
        if (const TextEncoding declared = TextEncoding::GetEncodingByName(*name))
            return declared.decode(body);
    }
    // UTF-8 is tried strictly; a single invalid sequence sends the whole body to Latin-1, which
    // maps each byte to one character.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

FeedItem firstFeedItem(const QString &feedText)
{
    // The opening mark has no ">", so attributes on <item or <entry are allowed; RSS is tried
    // before Atom, and with neither, the fields are searched for in the whole text.
    std::optional<QString> found = between("<item", "</item>", feedText);
    if (!found)
        found = between("<entry", "</entry>", feedText);
    const QString item = found.value_or(feedText);

    FeedItem f;
    // Only title and description are unwrapped from CDATA; link and date go to CleanHTML as they
    // are.
    f.title = cleaned(between("<title>", "</title>", item), true);
    f.description = cleaned(between("<description>", "</description>", item), true);
    f.link = cleaned(between("<link>", "</link>", item));
    if (!f.link) {
        // Atom: <link rel="alternate" href="..."/>, the address quoted either way.
        std::optional<QString> element = between("<link", ">", item);
        if (element && element->contains(QLatin1String("href"), Qt::CaseInsensitive)) {
            // Single quotes become double quotes, so one search finds both href='...' and
            // href="...".
            element->replace(u'\'', u'"');
            // The attribute's XML entities are part of its syntax, not of the address.
            if (const std::optional<QString> href = between("href=\"", "\"", *element))
                f.link = decodeXmlEntities(*href);
        }
    }
    f.pubDate = cleaned(between("<pubDate>", "</pubDate>", item));
    return f;
}

bool doRSS(const PostingContext &ctx)
{
    Database &db = *ctx.userDB;
    const QString now = ctx.stamp();

    // Without a feed row the step returns before any fetch and without calling autorssChanged.
    const std::optional<RssFeeds::Feed> feed = RssFeeds::nextFeed(db).valueOrThrow();
    if (!feed)
        return false;
    const bool useTitle = AccountSettings::Str2Bool(feed->title);
    const bool useDescription = AccountSettings::Str2Bool(feed->description);
    const QString &prefix = feed->prefix;
    const QString &suffix = feed->suffix;

    const FeedItem item = firstFeedItem(decodeFeed(fetchFeed(feed->url)));
    // Each call stamps the row with this step's time, and every path below calls it so that the
    // feed leaves the front of the rotation.
    const auto moveFeedBack = [&] { return RssFeeds::markTaken(db, feed->rowid, now); };

    // The item is skipped without a history record, so the same item is looked at again on the
    // feed's next turn.
    if ((useTitle && isMissing(item.title)) || (useDescription && isMissing(item.description)) ||
        !item.link) {
        ctx.log(Text::get(u"Module1.RSS_Tweet_skipped_becaus_3"));
        moveFeedBack().orThrow();
        return false;
    }

    bool result = false;
    // The history keeps a missing title or date as "none", so an item seen
    // before matches its stored row.
    if (!RssFeeds::recordItem(db, item.title.value_or(StoredText::none()), *item.link,
                              item.pubDate.value_or(StoredText::none()))) {
        ctx.log(Text::get(u"Module1.RSS_Tweet_skipped_becaus_4"));
        moveFeedBack().orThrow();
    } else {
        const bool shorten =
            AccountSettings::Str2Bool(ctx.settings->getsetting(db, QStringLiteral("_rssshortenurl")));
        QString link = *item.link;
        // A failed shortening gives "", which the next check turns into no link, so the tweet ends
        // in the suffix alone.
        if (shorten)
            link = shortenURL(ctx, link);
        if (!isWebAddress(link))
            link.clear();

        QString itemText;
        if (!prefix.isEmpty())
            itemText += prefix + QLatin1Char(' ');
        if (useTitle)
            itemText += *item.title + QLatin1Char(' ');
        if (useDescription)
            itemText += *item.description + QLatin1Char(' ');
        const QString linkPart = suffix.isEmpty() ? link : suffix + QLatin1Char(' ') + link;
        // Example: with shortening and a 23-character link part, the item text keeps at most 112
        // characters; a link part longer than 135 gives a negative budget, which the max below
        // turns into 0.
        const qsizetype budget =
            shorten ? budgetWithShortening - TextCharacters::count(linkPart) : budgetWithoutShortening;
        const QString tweet =
            TextCharacters::first(itemText, std::max<qsizetype>(budget, 0)) + QLatin1Char(' ') + linkPart;

        // DoTweet's result only decides the log line and the return value; the sent record and the
        // rotation move happen either way.
        result = DoTweet(ctx, tweet);
        if (result)
            ctx.log(Text::get(u"Module1.RSS_Tweet_Posted") + QLatin1Char(' ') + tweet);

        // Both writes go into one transaction, committed only after both succeeded.
        Transaction tx(db);
        tx.status().orThrow();
        TweetQueue::recordSent(db, tweet, TweetQueue::SentType::Rss, now).orThrow();
        moveFeedBack().orThrow();
        tx.commit().orThrow();
    }
    // Runs after the repeat skip and after posting, but not after the earlier returns.
    if (ctx.autorssChanged)
        ctx.autorssChanged();
    return result;
}

} // namespace Posting
