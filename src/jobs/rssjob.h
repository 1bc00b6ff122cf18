#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

struct PostingContext;

// The RSS-to-tweet job of one account: each step takes the feed of `autorss`
// taken least recently, looks at the first item of its document (RSS <item>
// or Atom <entry>) and posts it once as a tweet (history `rsshist`).
//
// Thread: the account worker's own thread (its database connection).
namespace Posting {

// The four fields of a feed item as the job reads them, each cleaned with
// CleanHTML; no value for a field the item lacks or that is empty between its
// marks. The history stores a missing field as "none".
struct FeedItem
{
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> link;
    std::optional<QString> pubDate;
};

// One step of the RSS job. False when the account has no feed (nothing else
// happens), when the item lacks a field it needs (title or description when
// the feed uses them, or a link), when the item was taken before, and when
// the post failed; otherwise DoTweet's result. The tweet is the prefix, the
// title and the description as the feed row chooses them, cut to a budget (90
// characters, or 135 minus the link part when `_rssshortenurl` is on and the
// link is shortened; counted as the service counts, TextCharacters::count, and
// cut between letters), then one blank, the suffix and the item's link. A link
// that does not begin with http:// or https:// (also a failed shortening) is
// left out. Every post is recorded in `senttweets` with type 2 and, when it
// succeeded, logged as "RSS Tweet Posted: " + tweet. The feed moves to the end
// of the rotation whatever the outcome. Database failures other than a repeat
// in the history throw DbError.
bool doRSS(const PostingContext &ctx);

// Plain text from a field of a feed item: named entities and numeric
// character references decoded, markup removed (also markup that entities
// spelled), line ends and tabs made blanks, runs of blanks shortened, blanks
// around removed.
QString CleanHTML(const QString &text);

// Every "<![CDATA[" and then every "]]>" removed, when the text holds an
// opener (any letter case); otherwise the text unchanged.
QString removecdata(const QString &text);

// The feed at `url`: one unsigned GET with a 30 s time-out and no proxy.
// Empty for an address that is not http or https and for a failed transfer;
// an error page's body is returned as it is.
QByteArray fetchFeed(const QString &url);

// The feed's bytes as text: in the character set its XML declaration names
// (encoding="..."); without a declaration, or with a name no converter knows,
// as UTF-8, or as ISO-8859-1 when the bytes are not valid UTF-8.
QString decodeFeed(const QByteArray &body);

// The fields of the first item of a feed text (or of the whole text when it
// has no item or entry).
FeedItem firstFeedItem(const QString &feedText);

} // namespace Posting
