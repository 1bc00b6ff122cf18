#pragma once
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "platform/workerthread.h"
#include "search/profilerow.h"
#include "service/request.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class MyCURL;
class SearchHost;

// The account a search or download works for: its login names the account's
// database file, its builder (service/request.h) makes its requests:
// the account's signed ones, or in tests unsigned ones to the fake service.
// A default-made value is "no current account".
struct SearchAccount
{
    QString login;
    RequestBuilder request;
    bool isValid() const { return !login.isEmpty() && request != nullptr; }
};

// What a run needs besides the account, replaceable in tests.
struct RunOptions
{
    Clock *clock = &Clock::system();                // the time, and how long a second of waiting takes
    RandomSource *random = &RandomSource::system(); // draws the run's txnid
    // How long a statement waits for a lock another connection holds (0: the
    // connection's default, 20 s); a stop ends the wait at once.
    int busyTimeoutMs = 0;
};

// The common part of the search threads and the profile downloader: a worker
// thread of its own with its own connection to the account's database, the
// run's `lastupdated` and `txnid`, the profile-row writer, page transactions,
// performing requests, and waiting for a rate limit to reset.
//
// Thread: begin() and the destructor on the owner's thread (the GUI thread);
// everything else on the run's own thread, the opening of the account's
// database too (a worker may hold its lock for seconds, and the owner's
// thread never waits on it). requestStop() (from any thread) aborts a running
// transfer and ends a rate-limit wait and a statement's wait for a lock; the
// run then ends through its normal ending steps without further requests or
// messages. A statement that fails because another connection holds the
// file's lock beyond the wait is told once; the statements after it fail at
// once without a message (they wait for the same lock), and lockFailed()
// says so, so that the run can end.
class AccountRun : public WorkerThread
{
public:
    ~AccountRun() override;

    // Starts the run for the account. Returns the empty text when it started;
    // otherwise the message for the window and nothing runs: without a
    // current account "You must select a user first". When the started run
    // cannot open the account's database, it ends on its own thread through
    // notConnected() with "Could not connect to database".
    QString begin();

    // The run's values, readable after it ended.
    QString txnid() const { return m_txnid; }
    QString lastupdated() const { return m_lastupdated; }
    // After it ended: the message of a run that could not open the account's
    // database (and did nothing else); empty for a run that worked.
    QString notConnectedMessage() const { return m_notConnected; }

protected:
    AccountRun(SearchHost &host, SearchAccount account, RunOptions options);

    // The run's work, on its own thread, with the database open.
    virtual void work() = 0;
    // The run's end, on its own thread, when the account's database could not
    // be opened: work() does not run. Puts the window back as the end of a
    // run that failed does and tells `message` ("Could not connect to
    // database").
    virtual void notConnected(const QString &message) = 0;

    // `lastupdated` from the clock (local SQL date-time text).
    void takeLastUpdated();
    // `txnid`: 32 random lower-case letters and digits.
    void drawTxnid();

    // Opens the page's transaction unless one is open.
    void beginWrites();
    // Commits the open transaction; a failure is shown as a database error.
    void commitWrites();
    // Writes one row; a failure is shown as a database error. False on failure.
    bool writeRow(const SqlParams &values, ProfileRowWriter::Tables tables);
    // True when `status` is a success; a failure is shown as a database error.
    bool checked(const DbStatus &status);
    // The message box "Database Error " + code + " - " + message; nothing
    // once the run is asked to stop, and a lock failure only once.
    void showDatabaseError(const DbError &error);
    // The run was asked to stop: a statement's wait for a lock ends at once.
    // A run with a stop of its own (the user's) adds it.
    virtual bool stopAsked() const { return stopRequested(); }
    // A statement failed because the file stayed locked (told once).
    bool lockFailed() const { return m_lockFailed.load(); }

    // Builds and performs one request of the account (Request::perform). The
    // transfer has the transfer class's time-out and is aborted by
    // requestStop().
    ServiceReply perform(const QString &method, const QString &url, const QString &parameterText);
    // Performs an already configured transfer.
    ServiceReply perform(MyCURL &transfer);

    // The Unix time of the run's clock.
    qint64 nowSeconds() const;
    // Waits until 10 s after `limit`'s reset, but at least `minimumSeconds`,
    // one second at a time (Request::waitForReset), showing the wait text through `showText`. False
    // when `stopped()` turned true or the thread was asked to stop; the wait
    // then ends at once.
    bool waitForReset(const RateLimit &limit, qint64 minimumSeconds, const std::function<bool()> &stopped,
                      const std::function<void(const QString &)> &showText);
    // The least wait after a refused request (429): a reset time that has
    // passed by this computer's clock must not make it ask again at once.
    static constexpr qint64 refusedWaitSeconds = 60;

    // What a run does after a reply that failed on the service's side:
    // None for any other reply; End after 401 (the account's authorization
    // was refused: every further request would be too), with a message that
    // holds the service's own; Again after a server error (5xx), once a pause
    // of `serverErrorPauseSeconds` is over, until the `serverErrorTries`th in
    // a row, which is End with a message. A stop during the pause is End
    // without a message.
    enum class FailureStep { None, Again, End };
    FailureStep serviceFailure(const ServiceReply &reply);
    static constexpr int serverErrorTries = 3;
    static constexpr int serverErrorPauseSeconds = 5;

    // Says that a run ends on `reply` because nothing in it could be read
    // (a cut or garbled body): a reply with a status other than 2xx as a
    // refusal, with its status and the service's own message; any other as a
    // reply that could not be read.
    void showUnreadable(const ServiceReply &reply);

    SearchHost &host() { return m_host; }
    const SearchHost &host() const { return m_host; }
    const SearchAccount &account() const { return m_account; }
    Database &db() { return m_db; }

private:
    void run() final;

    SearchHost &m_host;
    SearchAccount m_account;
    RunOptions m_options;
    Database m_db;
    QString m_lastupdated;
    QString m_txnid;
    QString m_notConnected;
    std::unique_ptr<ProfileRowWriter> m_writer;
    std::optional<Transaction> m_tx;
    int m_serverErrors = 0; // server errors in a row
    std::atomic_bool m_lockFailed{false};
};

// `length` (at least 1) random characters, each a decimal digit or a
// lower-case letter, drawn as the account worker draws its random texts.
QString randomString(RandomSource &random, int length);
