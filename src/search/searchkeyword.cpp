/*
 * Runs the keyword search on its thread. work() builds the first query once with baseQuery(), then
 * asks the tweet search endpoint page by page, each later page with a max_id taken from the page
 * before. Each new author is written through the SearchRun frame's batched writes. The set of
 * authors lasts the whole run, so an author met on any page is written only once.
 */
#include "search/searchkeyword.h"

#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "service/percentencoding.h"

#include <QSet>

#include <limits>

searchkeyword::searchkeyword(SearchHost &host, SearchAccount account, KeywordCriteria criteria,
                             RunOptions options)
    : SearchRun(SearchKind::Keyword, host, std::move(account), options), m_criteria(std::move(criteria))
{
}

// Stops the run and waits for its thread before the criteria are destroyed, since work() reads
// them until it returns.
searchkeyword::~searchkeyword()
{
    requestStop();
    wait(-1);
}

QString searchkeyword::baseQuery(const KeywordCriteria &c)
{
    const QString keywords = PercentEncoding::oauthencode(c.keywords);
    QString location;
    if (!c.place.isEmpty())
        location = QStringLiteral("&geocode=") +
                   PercentEncoding::urlComponentEncode(c.place + u',' + c.radius + QStringLiteral("mi"));
    QString language;
    if (!c.language.isEmpty())
        language = QStringLiteral("&lang=") + PercentEncoding::urlComponentEncode(c.language);
    // When keywords and place are both empty the query is empty and the page loop never runs; a
    // place alone still gives a query, with an empty q.
    if (keywords.isEmpty() && location.isEmpty())
        return QString();
    return QStringLiteral("result_type=") + PercentEncoding::urlComponentEncode(c.resultType) + language +
           location + QStringLiteral("&count=100&q=") + keywords;
}

void searchkeyword::work()
{
    showStarted();
    prepareTables();
    host().clearSearchResults();

    const QString base = baseQuery(m_criteria);
    // Whole pages only: "500" gives 5 pages and "250" gives 2, while a value below 100 or not a
    // number gives 0, so no request is sent.
    const int pageCount = m_criteria.maxResults.trimmed().toInt() / 100;
    QString query = base;
    QSet<QString> authors;
    std::optional<qint64> previousLast;

    for (int page = 1; page <= pageCount && !query.isEmpty(); ++page) {
        setStatus(QStringLiteral("Searching page ") + QString::number(page) + QStringLiteral("..."));
        const std::optional<ServiceReply> reply =
            apiRequest(QStringLiteral("GET"), QStringLiteral("/1.1/search/tweets.json"), query);
        if (!reply)
            break;
        const JsonDocument doc = JsonDocument::parse(reply->body);
        const JsonNode statuses = doc.root().value(QStringLiteral("statuses"));
        if (!statuses.isArray()) {
            showUnreadable(*reply);
            break;
        }

        std::optional<qint64> last;
        beginWrites();
        for (const JsonNode tweet : statuses.children()) {
            bool ok = false;
            const qint64 id =
                Json::getJsonValueU(tweet, QStringLiteral("id")).value_or(QString()).toLongLong(&ok);
            // Only the page's last tweet counts for paging; if that tweet has no readable id (or
            // the page is empty) there is no max_id, and the paging ends.
            last = ok ? std::optional<qint64>(id) : std::nullopt;

            const ProfileRowRead author = ProfileRows::fromTweet(tweet, lastupdated(), txnid());
            if (!author.ok() || authors.contains(*author.id))
                continue;
            if (writeRow(author.values, ProfileRowWriter::Tables::UserinfoAndTempsearch))
                authors.insert(*author.id);
        }
        commitWrites();

        // max_id asks for tweets up to that id, so last + 1 starts again with
        // the page's last tweet; a page that brought nothing older than the
        // page before ends the paging instead of asking the same again.
        const bool older = last && *last > 0 && *last < std::numeric_limits<qint64>::max() &&
                           (!previousLast || *last < *previousLast);
        query = older ? base + QStringLiteral("&max_id=") + QString::number(*last + 1) : QString();
        previousLast = last;

        if (stopNow())
            break;
    }
    finish();
}
