#pragma once
#include "search/accountrun.h"
#include "search/searchhost.h"

#include <optional>

// The run frame that the five searches share: the start steps, the request
// and reply checks, the page end and the finishing steps, on the page of
// their kind.
//
// A run ends through the finishing steps (users already acted on and
// blacklisted users removed from `tempsearch`, commit, the page restored, the
// results shown) on every path but a fault. The page's Stop button takes
// effect at the next page end, after the page in progress is written and
// committed; requestStop() ends the run sooner (it aborts the transfer in
// progress).
//
// Rate limits: a request refused with 429 and a reset time waits until the
// reset (a minute at least) and is sent again; a reply that leaves no request
// (remaining 0 with a reset time) is read, and the next request to the same
// endpoint waits for the reset. While it
// waits the status label says so; the Stop button ends the wait.
//
// A 401 ends the run with the service's message; a server error is sent
// again a few times before the run ends with a message (serviceFailure).
//
// Thread: as AccountRun.
class SearchRun : public AccountRun
{
public:
    SearchKind kind() const { return m_kind; }

protected:
    SearchRun(SearchKind kind, SearchHost &host, SearchAccount account, RunOptions options);

    // Start steps 1 to 3: busy wheel and status label shown, start button off.
    void showStarted();
    // The page's status label.
    void setStatus(const QString &text);
    // Start steps 6 to 10: `lastupdated`, `tempsearch` emptied and committed, `txnid`.
    void prepareTables();

    // Where the raw reply view gets the body relative to the over-capacity test.
    enum class RawView { AfterCapacityTest, BeforeCapacityTest };

    // One request to the service's API (`path` on the API host) with the
    // checks: a failed transfer shows a connection failure, an over-capacity
    // reply shows "Twitter is over capacity", a rate limit waits; each of these
    // (and a stop during a wait, or requestStop()) gives no reply, and the
    // caller goes to the finishing steps. Otherwise the body is in the raw
    // reply view and the reply is returned, whatever its status.
    std::optional<ServiceReply> apiRequest(const QString &method, const QString &path,
                                           const QString &parameterText,
                                           RawView raw = RawView::AfterCapacityTest);

    // The user's stop (the page's flag) or the thread's, or the file stayed
    // locked (every write would fail).
    bool stopNow() const;
    bool stopAsked() const override { return userStop() || stopRequested(); }
    // Writes every user object of `users` (an array; anything else holds
    // none) with its own last status into `userinfo` and `tempsearch`.
    void writeUsers(const JsonNode &users);
    // Page end: commit; true when the run stops here.
    bool pageEnd();
    // The two purge statements and a commit.
    void purgeResults();
    // Finishing steps 1 to 8 (the bio search leaves its label shown, empty).
    void finish(bool hideStatus = true);

    // The page as before the run (Search Now on, no wheel; status and
    // results untouched) and the message.
    void notConnected(const QString &message) override;

private:
    bool userStop() const { return host().stopRequested(m_kind); }
    bool waitForLimit(const RateLimit &limit, qint64 minimumSeconds);

    SearchKind m_kind;
    QString m_status;
    // The limit of the last reply and its path: the service counts each
    // endpoint apart, so only a request to the same path waits for it.
    RateLimit m_lastLimit;
    QString m_lastLimitPath;
};
