/*
 * Runs the list member search. work() sends the members request with cursor "-1" first, writes
 * each page's users through the frame's writeUsers() and pageEnd(), and follows next_cursor_str
 * until the service or the set of cursors already sent ends it.
 */
#include "search/searchlist.h"

#include "platform/jsonnode.h"
#include "platform/jsonvalue.h"
#include "service/percentencoding.h"

#include <QSet>

searchlist::searchlist(SearchHost &host, SearchAccount account, QString screenname, QString listname,
                       RunOptions options)
    : SearchRun(SearchKind::List, host, std::move(account), options), m_screenname(std::move(screenname)),
      m_listname(std::move(listname))
{
}

// Stops the run and waits for its thread, so the names that work() reads outlive it.
searchlist::~searchlist()
{
    requestStop();
    wait(-1);
}

QString searchlist::parameters(const QString &listname, const QString &screenname, const QString &cursor)
{
    return QStringLiteral("slug=") + PercentEncoding::urlComponentEncode(listname) +
           QStringLiteral("&owner_screen_name=") + PercentEncoding::urlComponentEncode(screenname) +
           QStringLiteral("&cursor=") + PercentEncoding::urlComponentEncode(cursor);
}

void searchlist::work()
{
    showStarted();
    setStatus(QStringLiteral("Searching for list..."));
    host().clearSearchResults();
    prepareTables();

    QString cursor = QStringLiteral("-1");
    QSet<QString> sent;
    for (int page = 1;; ++page) {
        setStatus(QStringLiteral("Getting user data from page ") + QString::number(page));
        const std::optional<ServiceReply> reply =
            apiRequest(QStringLiteral("GET"), QStringLiteral("/1.1/lists/members.json"),
                       parameters(m_listname, m_screenname, cursor));
        if (!reply)
            break;
        // A cursor is recorded only after a reply arrived; a next cursor equal to any of these,
        // for example "-1" again, ends the loop.
        sent.insert(cursor);
        const JsonDocument doc = JsonDocument::parse(reply->body);
        const std::optional<QString> next = Json::getJsonValue(doc.root(), QStringLiteral("next_cursor_str"));
        const JsonNode users = doc.root().value(QStringLiteral("users"));
        if (!users.isArray()) {
            showUnreadable(*reply);
            break;
        }

        writeUsers(users);
        // The page's rows are committed before the cursor is looked at, so the last page is kept
        // even when no further cursor follows.
        if (pageEnd())
            break;
        if (!next || *next == u"0" || next->isEmpty() || sent.contains(*next))
            break;
        cursor = *next;
    }
    finish();
}
