#include "search/downloadprofiles.h"

#include "account/userlists.h"
#include "platform/jsonnode.h"
#include "search/searchhost.h"
#include "service/percentencoding.h"
#include "store/storedtext.h"

namespace {

// The service's 404 for a lookup of which no user exists: error code 17.
bool isNoUserMatches(const ServiceReply &reply)
{
    if (reply.status != 404)
        return false;
    const JsonDocument doc = JsonDocument::parse(reply.body);
    for (const JsonNode error : doc.root().value(QStringLiteral("errors")).children())
        if (error.value(QStringLiteral("code")).toInt64() == 17)
            return true;
    return false;
}

// Takes every entry equal to `value` (letter case ignored) off the list: a
// user the service returned exists however often the list names it, so no
// duplicate of it may be left for deletebad to delete.
void takeOff(QStringList &list, const QString &value)
{
    list.removeIf([&value](const QString &entry) { return entry.compare(value, Qt::CaseInsensitive) == 0; });
}

// Closes the progress window when the run leaves, on every path.
class WindowCloser final
{
public:
    explicit WindowCloser(SearchHost &host) : m_host(host) {}
    ~WindowCloser() { m_host.closeDownloadWindow(); }
    WindowCloser(const WindowCloser &) = delete;
    WindowCloser &operator=(const WindowCloser &) = delete;

private:
    SearchHost &m_host;
};

} // namespace

downloadProfiles::downloadProfiles(SearchHost &host, SearchAccount account, DownloadRequest request,
                                   RunOptions options)
    : AccountRun(host, std::move(account), options), m_request(std::move(request)),
      m_table(UserLists::tableNamed(m_request.db)), m_ids(m_request.ids)
{
}

downloadProfiles::~downloadProfiles()
{
    requestStop();
    wait(-1);
}

void downloadProfiles::notConnected(const QString &)
{
    host().closeDownloadWindow();
}

void downloadProfiles::work()
{
    WindowCloser closer(host());
    takeLastUpdated();
    drawTxnid();
    m_maximum = int(m_ids.size());
    host().setDownloadMaximum(m_maximum);
    host().setDownloadLabel(QStringLiteral("Downloading profile 1 of ") + QString::number(m_maximum));

    const auto stopped = [this] { return host().downloadStopRequested() || stopRequested(); };
    const auto showWait = [this](const QString &text) { host().setDownloadLabel(text); };
    const QString key = m_request.numeric ? QStringLiteral("user_id=") : QStringLiteral("screen_name=");
    const QString url = Request::apiUrl(QStringLiteral("/1.1/users/lookup.json"));
    RateLimit limit;
    bool refused = false;

    while (!m_ids.isEmpty()) {
        if (limit.exhausted() && !waitForReset(limit, refused ? refusedWaitSeconds : 0, stopped, showWait))
            return;
        refused = false;

        QStringList batch;
        while (batch.size() < 100 && !m_ids.isEmpty())
            batch.append(m_ids.takeLast());
        const ServiceReply reply =
            perform(QStringLiteral("POST"), url, key + PercentEncoding::urlComponentEncode(batch.join(u',')));
        host().showRawReply(QString::fromUtf8(reply.body));

        if (isNoUserMatches(reply)) {
            if (m_request.deletebad) {
                beginWrites();
                deleteEntries(batch);
                commitWrites();
            }
        } else {
            limit = reply.limit();
            const JsonDocument doc = JsonDocument::parse(reply.body);
            const JsonNode root = doc.root();
            if (reply.status != 200 || !root.isArray()) {
                // Not a list of users: nothing is known about the batch, so it
                // goes back, whole and in order, for a later refresh.
                for (auto it = batch.crbegin(); it != batch.crend(); ++it)
                    m_ids.append(*it);
                if (reply.transferFailed() && !stopRequested())
                    host().showMessage(reply.transferFailureText());
                if (reply.status == 429 && limit.reset && *limit.reset >= 2 && !stopped()) {
                    limit.remaining = 0;
                    refused = true;
                    continue;
                }
                if (!reply.transferFailed() && serviceFailure(reply) == FailureStep::Again && !stopped())
                    continue;
                return;
            }

            beginWrites();
            for (const JsonNode user : root.children()) {
                advance();
                const ProfileRowRead read = ProfileRows::fromUser(user, lastupdated(), txnid());
                if (const std::optional<QString> &asked = m_request.numeric ? read.id : read.screenname)
                    takeOff(batch, *asked);
                if (!read.ok())
                    continue;
                // A user object without a screen name stores the name "none", as every
                // profile row does for a member the reply lacks.
                backFill(*read.id, read.screenname.value_or(StoredText::none()));
                writeRow(read.values, ProfileRowWriter::Tables::UserinfoOnly);
            }
            if (m_request.deletebad)
                deleteEntries(batch);
            commitWrites();
        }
        if (stopped())
            return;
    }
}

void downloadProfiles::advance()
{
    if (m_value >= m_maximum)
        return;
    ++m_value;
    host().setDownloadValue(m_value);
    host().setDownloadLabel(QStringLiteral("Downloading profile ") + QString::number(m_value) +
                            QStringLiteral(" of ") + QString::number(m_maximum));
}

void downloadProfiles::deleteEntries(const QStringList &entries)
{
    if (!m_table)
        return;
    UserLists::Column column = UserLists::Column::Id;
    if (m_request.dbfield == u"txtid")
        column = UserLists::Column::ScreenName;
    else if (m_request.dbfield != u"id")
        return;
    if (!UserLists::hasColumn(*m_table, column))
        return;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        checked(UserLists::removeEntry(db(), *m_table, column, *it));
}

void downloadProfiles::backFill(const QString &id, const QString &screenname)
{
    if (!m_table)
        return;
    // The outcome is not checked: a row that would clash with another's
    // unique name or id simply keeps its old value.
    if (m_request.numeric)
        (void)UserLists::fillScreenName(db(), *m_table, id, screenname);
    else
        (void)UserLists::fillId(db(), *m_table, screenname, id);
}
