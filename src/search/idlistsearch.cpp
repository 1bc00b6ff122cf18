#include "search/idlistsearch.h"

#include "platform/jsonnode.h"
#include "store/module1.h"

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
    const QString ids =
        Module1::gettextbetween(QStringLiteral("{\"ids\":["), QStringLiteral("]"), QString::fromUtf8(body));
    return Module1::isNone(ids) ? QStringList() : ids.split(u',');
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
        QStringLiteral("screen_name=") + Module1::urlComponentEncode(m_screenname),
        RawView::BeforeCapacityTest);
    QStringList ids = listReply ? idsOf(listReply->body) : QStringList();

    for (int page = 1; !ids.isEmpty(); ++page) {
        setStatus(QStringLiteral("Getting user data from page ") + QString::number(page));
        QStringList batch;
        while (batch.size() < 100 && !ids.isEmpty())
            batch.append(ids.takeLast());

        const std::optional<ServiceReply> reply =
            apiRequest(QStringLiteral("POST"), QStringLiteral("/1.1/users/lookup.json"),
                       QStringLiteral("user_id=") + Module1::urlComponentEncode(batch.join(u',')));
        if (!reply)
            break;
        const JsonDocument doc = JsonDocument::parse(reply->body);
        const JsonNode root = doc.root();
        if (!root.ChildNode())
            break;
        // An error object (no user matched, say) holds no users: the next batch follows.
        writeUsers(root);
        if (pageEnd())
            break;
    }
    finish();
}
