/*
 * Runs the followers or friends search: one GET fetches the id list of the screen name, then POST
 * lookups of up to 100 ids each turn those ids into profile rows, one lookup per page. The id list
 * is cut out of the reply text between the opening "{\"ids\":[" and the next "]" rather than
 * parsed as JSON. The lookup loop ends when the ids run out, when a lookup gives no reply or no
 * valid JSON, or when pageEnd says so; finish runs on every one of these paths.
 */
#include "search/idlistsearch.h"

#include "platform/jsonnode.h"
#include "service/percentencoding.h"
#include "service/replytext.h"

IdListSearch::IdListSearch(SearchKind kind, SearchHost &host, SearchAccount account, QString screenname,
                           RunOptions options)
    : SearchRun(kind, host, std::move(account), options), m_screenname(std::move(screenname))
{
}

IdListSearch::~IdListSearch()
{
    requestStop();
    wait(-1);
}

QStringList IdListSearch::idsOf(const QByteArray &body)
{
    const std::optional<QString> ids =
        ReplyText::gettextbetween(QStringLiteral("{\"ids\":["), QStringLiteral("]"), QString::fromUtf8(body));
    return ids ? ids->split(u',') : QStringList();
}

bool IdListSearch::idListReadable(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    const QString start = QStringLiteral("{\"ids\":[");
    // The opening marker is searched with letter case ignored, and the list counts as readable
    // only if a "]" follows it.
    const qsizetype from = text.indexOf(start, 0, Qt::CaseInsensitive);
    return from >= 0 && text.indexOf(u']', from + start.size()) >= 0;
}

void IdListSearch::work()
{
    const bool followers = kind() == SearchKind::Followers;
    showStarted();
    setStatus(followers ? QStringLiteral("Searching for followers...")
                        : QStringLiteral("Searching for friends..."));
    host().clearSearchResults();
    prepareTables();

    const std::optional<ServiceReply> listReply = apiRequest(
        QStringLiteral("GET"),
        followers ? QStringLiteral("/1.1/followers/ids.json") : QStringLiteral("/1.1/friends/ids.json"),
        QStringLiteral("screen_name=") + PercentEncoding::urlComponentEncode(m_screenname),
        RawView::BeforeCapacityTest);
    QStringList ids;
    // A reply that is not an id list is reported. No reply at all leaves `ids` empty, so the loop
    // is skipped and the run goes straight to finish.
    if (listReply && idListReadable(listReply->body))
        ids = idsOf(listReply->body);
    else if (listReply)
        showUnreadable(*listReply);

    for (int page = 1; !ids.isEmpty(); ++page) {
        setStatus(QStringLiteral("Getting user data from page ") + QString::number(page));
        QStringList batch;
        // takeLast draws from the end of the list, so 250 ids give pages of 100, 100 and 50. Page
        // 1 holds ids 250 down to 151, in that reversed order.
        while (batch.size() < 100 && !ids.isEmpty())
            batch.append(ids.takeLast());

        const std::optional<ServiceReply> reply =
            apiRequest(QStringLiteral("POST"), QStringLiteral("/1.1/users/lookup.json"),
                       QStringLiteral("user_id=") + PercentEncoding::urlComponentEncode(batch.join(u',')));
        // Without a reply there is nothing left to read, so the remaining ids are dropped.
        if (!reply)
            break;
        const JsonDocument doc = JsonDocument::parse(reply->body);
        if (!doc.isValid()) {
            showUnreadable(*reply);
            break;
        }
        // An error object (no user matched, say) or an empty list holds no
        // users: the next batch follows.
        writeUsers(doc.root());
        // pageEnd is asked after every page has been written, so a stop takes effect only at a
        // page boundary.
        if (pageEnd())
            break;
    }
    finish();
}
