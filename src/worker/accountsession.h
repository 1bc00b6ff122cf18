#pragma once
#include "account/accountsettings.h"
#include "account/overviewrow.h"
#include "account/pageconnection.h"
#include "jobs/manualdms.h"
#include "platform/database.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TaskList;
class userthread;

// The GUI thread's handle on one account: what a page uses to reach it.
//
// - Its own connection to the account's database, opened once by open() on a
//   Task (a keyed open costs tens of milliseconds of key derivation, so never
//   on the GUI thread and never per call). ready() follows when it is open,
//   openFailed() when it could not be; pages wait for ready(), and db() may be
//   used only after it. The query modules of the account work on db().
// - The account's PageConnection: the long-lived connection on which the
//   pages' work off the GUI thread runs (list loads, their counts and
//   stale-profile queries), opened on a Task once the session is ready, and
//   its page cache given back while another account is shown (hidden()).
// - The settings store on that connection, sharing the worker's cache (the
//   worker reads its settings from there): setting() reads, saveSetting()
//   writes; a write that fails returns the failure and leaves the cache as it
//   was.
// - Requests to the worker: request() sets the flag and wakes it; it never
//   waits. A worker whose thread is not running is reported (false and
//   workerEnded()).
// - The account's manual direct-message run (manualDmState(): the worker's,
//   which its batch reads and counts): the page fills it at Start and
//   follows it through manualDmSent() and manualDmsEnded().
// - Signals fed by the worker through UiBridge: overviewChanged() (status
//   text, counts and switches of the account's overview row, the manual
//   messages' progress included), manualDmSent() and manualDmsEnded(),
//   autoretweetChanged() and autorssChanged() (fed by the window's services
//   through notifyAutoretweet/notifyAutorss).
//
// Thread: GUI thread only; the signals are emitted there. The worker may be
// null (an account shown without a worker): requests then fail.
class AccountSession final : public QObject
{
    Q_OBJECT
public:
    enum class Request {
        Login,     // manuallogin: turn on and log in
        LoadLists, // manualloadlists: download the follower and friend lists
        ManualDMs, // manualDMs: send the manual messages; drops every other
                   // manual request still pending (stopAllManual) first
        Delays,    // draw the countdown targets again from the saved delays
    };

    AccountSession(QString login, std::shared_ptr<userthread> worker, TaskList &tasks,
                   QObject *parent = nullptr);
    ~AccountSession() override;

    const QString &login() const { return m_login; }
    const std::shared_ptr<userthread> &worker() const { return m_worker; }

    // Starts opening the connection (once; later calls do nothing).
    void open();
    bool isReady() const { return m_db != nullptr; }
    // The session's connection; only after ready().
    Database &db();

    // The connection for the pages' tasks; a task keeps it while it uses it.
    const std::shared_ptr<PageConnection> &pageConnection() const { return m_pages; }
    // Another account is shown now: the page connection's cache is given back
    // (on a Task; the connection stays open).
    void hidden();

    // The value of a setting: the cache, else (after ready) a read on db()
    // that fills the cache; "" when unknown.
    QString setting(const QString &key);
    bool flag(const QString &key) { return AccountSettings::Str2Bool(setting(key)); }
    // Writes through db() (after ready; before it, a NotOpen error).
    DbStatus saveSetting(const QString &key, const QString &value);
    DbStatus saveSettings(const AccountSettings::Pairs &pairs);

    // Sets the request's flag and wakes the worker. False (and workerEnded())
    // when there is no worker or its thread is not running.
    bool request(Request request);

    // The account's manual direct-message run: the worker's, or the
    // session's own when it has none.
    ManualDmState &manualDmState();

    // The account's overview row now (nullopt when it has none).
    std::optional<OverviewRow> overview() const;

    // Fed by the window's services (GUI thread).
    void notifyAutoretweet() { emit autoretweetChanged(); }
    void notifyAutorss() { emit autorssChanged(); }

signals:
    void ready();
    void openFailed(const QString &message);
    void overviewChanged(const OverviewRow &row);
    // The account's manual run sent one more message; `sent` is the count now.
    void manualDmSent(const QString &sent);
    // The account's manual run ended (done, stopped or refused).
    void manualDmsEnded();
    void autoretweetChanged();
    void autorssChanged();
    void workerEnded();

private:
    AccountSettings &settings();

    const QString m_login;
    std::shared_ptr<userthread> m_worker;
    TaskList &m_tasks;
    std::unique_ptr<Database> m_db;
    std::shared_ptr<PageConnection> m_pages;
    AccountSettings m_ownSettings; // without a worker
    ManualDmState m_ownManualDmState; // without a worker
    bool m_opening = false;
    int m_listener = 0;
};
