/*
 * Holds the steps that each search run shares: the start (showStarted, prepareTables), the request
 * loop of apiRequest with its rate-limit waits, the page end that commits, and finish, which
 * purges, restores the page and shows the results. m_status keeps the page text so that it can
 * replace a rate-limit countdown afterwards. m_lastLimit and m_lastLimitPath carry the last good
 * reply's limit into the next request.
 */
#include "search/searchrun.h"

#include "platform/jsonnode.h"

namespace {

// The service answers "Over capacity" with an error status; a user's own text
// that happens to hold those words in a normal reply is no such answer.
bool isOverCapacity(const ServiceReply &reply)
{
    return reply.status != 200 && reply.body.toLower().contains("over capacity");
}

} // namespace

SearchRun::SearchRun(SearchKind kind, SearchHost &host, SearchAccount account, RunOptions options)
    : AccountRun(host, std::move(account), options), m_kind(kind)
{
}

void SearchRun::showStarted()
{
    host().setBusyVisible(m_kind, true);
    host().setStatusVisible(m_kind, true);
    host().setStartEnabled(m_kind, false);
}

void SearchRun::setStatus(const QString &text)
{
    m_status = text;
    host().setStatusText(m_kind, text);
}

void SearchRun::prepareTables()
{
    takeLastUpdated();
    checked(Profiles::clearSearchResults(db()));
    drawTxnid();
}

bool SearchRun::stopNow() const
{
    return stopAsked() || lockFailed();
}

std::optional<ServiceReply> SearchRun::apiRequest(const QString &method, const QString &path,
                                                  const QString &parameterText, RawView raw)
{
    const QString url = Request::apiUrl(path);
    for (;;) {
        // The previous successful reply's limit is waited for only when this request goes to that
        // same path, with no minimum beyond the reset.
        if (m_lastLimitPath == path && m_lastLimit.exhausted() && !waitForLimit(m_lastLimit, 0))
            return std::nullopt;
        // Cleared before the send, so a retry or a failed request never waits again on a limit
        // already waited for; it is set again only from a reply that passed every check.
        m_lastLimit = RateLimit();

        ServiceReply reply = perform(method, url, parameterText);
        if (reply.transferFailed()) {
            // A transfer aborted by requestStop() ends quietly, without a connection message.
            if (!stopRequested())
                host().showMessage(reply.transferFailureText());
            return std::nullopt;
        }
        if (raw == RawView::BeforeCapacityTest)
            host().showRawReply(QString::fromUtf8(reply.body));
        if (isOverCapacity(reply)) {
            host().showMessage(QStringLiteral("Twitter is over capacity"));
            return std::nullopt;
        }
        if (reply.status == 429) {
            // Refused: nothing of it is read. Without a reset time there is
            // nothing to wait for.
            if (!reply.limit().reset || *reply.limit().reset < 2) {
                host().showMessage(QStringLiteral("Twitter Rate Limit reached."));
                return std::nullopt;
            }
            RateLimit limit = reply.limit();
            limit.remaining = 0;
            if (!waitForLimit(limit, refusedWaitSeconds))
                return std::nullopt;
            continue;
        }
        if (raw == RawView::AfterCapacityTest)
            host().showRawReply(QString::fromUtf8(reply.body));
        switch (serviceFailure(reply)) {
        case FailureStep::End:
            return std::nullopt;
        case FailureStep::Again:
            continue;
        case FailureStep::None:
            break;
        }
        m_lastLimit = reply.limit();
        m_lastLimitPath = path;
        return reply;
    }
}

bool SearchRun::waitForLimit(const RateLimit &limit, qint64 minimumSeconds)
{
    // The page text is taken before the wait, whose callback overwrites the label with its own
    // text; it is put back only when the wait ran out, not when the Stop button ended it.
    const QString pageText = m_status;
    const bool waited = waitForReset(
        limit, minimumSeconds, [this] { return userStop(); },
        [this](const QString &text) { host().setStatusText(m_kind, text); });
    if (waited)
        host().setStatusText(m_kind, pageText);
    return waited;
}

void SearchRun::writeUsers(const JsonNode &users)
{
    if (!users.isArray())
        return;
    beginWrites();
    for (const JsonNode user : users.children()) {
        const ProfileRowRead read = ProfileRows::fromUser(user, lastupdated(), txnid());
        if (read.ok())
            writeRow(read.values, ProfileRowWriter::Tables::UserinfoAndTempsearch);
    }
}

bool SearchRun::pageEnd()
{
    commitWrites();
    return stopNow();
}

void SearchRun::purgeResults()
{
    beginWrites();
    checked(Profiles::purgeSearchResults(db()));
    commitWrites();
}

void SearchRun::finish(bool hideStatus)
{
    // The purge comes first and showSearchResults last, so the list is refilled from a committed,
    // purged tempsearch.
    purgeResults();
    host().setStartEnabled(m_kind, true);
    if (hideStatus)
        host().setStatusVisible(m_kind, false);
    else
        host().setStatusText(m_kind, QString());
    host().setBusyVisible(m_kind, false);
    host().showSearchResults();
}

void SearchRun::notConnected(const QString &message)
{
    host().setStartEnabled(m_kind, true);
    host().setBusyVisible(m_kind, false);
    host().showMessage(message);
}
