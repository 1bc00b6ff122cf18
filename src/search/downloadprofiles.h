#pragma once
#include "account/userlists.h"
#include "search/accountrun.h"

#include <QString>
#include <QStringList>

// What a list loader asks the profile downloader to refresh.
struct DownloadRequest
{
    QStringList ids;        // user ids, or screen names when `numeric` is false
    bool numeric = true;    // the key sent: "user_id" (true) or "screen_name"
    QString db;             // the list's table: "ids", "whitelist", "blacklist", "following" or empty
    bool deletebad = false; // delete the table's rows of users the service does not return
    QString dbfield = QStringLiteral("id"); // the column that holds the entries: "id" or "txtid"
};

// The profile downloader: refreshes the stored profiles (`userinfo`) of the
// entries in batches of 100 through users/lookup, fills in the missing id or
// screen name of the list table's rows, and with `deletebad` deletes the rows
// of users the service does not return. Progress goes to the progress window
// through the host, which is closed at the end of every run, however it ends.
//
// Only an HTTP 200 whose top level is an array is read as users. A 404 "No
// user matches" means none of the batch exists (deleted with `deletebad`).
// A 429 puts the batch back and waits for the reset; a server error (5xx)
// puts it back and sends it again a few times (AccountRun::serviceFailure);
// any other reply (a failed transfer, a 401, an error object, the last
// server error) deletes nothing, puts the batch back and ends the run, a 401
// or the last server error with a message, so its entries stay in
// remaining(). A reply that
// leaves no request makes the next batch wait for the reset.
//
// Tables and columns come from a fixed list: an unknown `db` gets no
// back-fill and no deletion, and only "id" or "txtid" (where the table has
// it) is a deletion column. Screen names match with "= ? COLLATE NOCASE": a
// name is a name, never a pattern.
//
// Thread: as AccountRun. The Cancel button (downloadStopRequested) takes
// effect after the batch in progress and ends a rate-limit wait at once.
class downloadProfiles final : public AccountRun
{
public:
    downloadProfiles(SearchHost &host, SearchAccount account, DownloadRequest request,
                     RunOptions options = {});
    ~downloadProfiles() override;

    // The entries not downloaded, after the run ended.
    QStringList remaining() const { return m_ids; }

protected:
    void work() override;
    // Closes the progress window; its owner reads notConnectedMessage().
    void notConnected(const QString &message) override;

private:
    void deleteEntries(const QStringList &entries);
    void backFill(const QString &id, const QString &screenname);
    void advance();

    DownloadRequest m_request;
    std::optional<UserLists::Table> m_table;
    QStringList m_ids;
    int m_maximum = 0;
    int m_value = 0;
};
