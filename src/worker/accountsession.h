#pragma once
#include "account/accountreader.h"
#include "account/accountsettings.h"
#include "account/accountwritequeue.h"
#include "account/dbresult.h"
#include "jobs/manualdms.h"
#include "platform/database.h"
#include "worker/workerhandle.h"
#include "worker/workerrequest.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TaskList;
class userthread;

// The GUI thread's handle on one account: what a page uses to reach it.
//
// - The account's reader (AccountReader): the long-lived connection on which
//   the pages' reads off the GUI thread run (list loads, their counts and
//   stale-profile queries), opened on a Task beside the session's own open
//   when the file was there before it, else once the session is ready (the
//   session's open is the one that may make the file), and its page cache
//   given back while another account is shown (hidden());
//   beside it, the connection of its write queue (AccountWriteQueue), opened
//   by open() on a Task (a keyed open costs tens of milliseconds of key
//   derivation, so never on the GUI thread and never per call). ready()
//   follows when it is open, openFailed() when it could not be. A worker idle after its own
//   open failed is asked to open the file again once the session opened it.
// - The account's settings, in the cache it shares with the worker (the
//   worker reads its settings from there), filled from the file as the
//   session opens: setting() reads the cache (never the file), saveSettings()
//   queues a write on the ordered path below. Until a write ends, setting()
//   gives the value it writes; a write that fails gives its failure to the
//   caller and leaves the cache as it was.
// - The account's one ordered path for page work: write() queues a job (a
//   page's write, or a read that must see the writes queued before it)
//   behind every job queued before it, on the queue's own connection, so it
//   never waits behind a list read; its status comes back on the GUI thread.
//   Jobs queued while the session still opens are held and run once it is
//   open. A job runs even when the account is no longer shown, the session
//   is gone or the program ends (the shutdown waits for it); only its outcome
//   is then dropped. The GUI thread never waits for the file: a worker may
//   hold its write lock for seconds.
// - Requests to the worker: request() hands them to userthread::request(),
//   which sets the flag and wakes it; it never waits. A worker whose thread
//   has ended is reported (false and workerEnded()).
// - The account's manual direct-message run (manualDmState(): the worker's,
//   which its batch reads and counts): the page fills it at Start and
//   follows it through manualDmSent() and manualDmsEnded().
// - Signals fed by the worker through UiBridge: manualDmSent() and
//   manualDmsEnded(); and autoretweetChanged() and autorssChanged() (fed by
//   the window's services through notifyAutoretweet/notifyAutorss). The
//   account's overview row is not among them: the overview grid shows every
//   account and follows the overview table itself (OverviewTable::subscribe).
//
// Ending a session (the account removed or renamed, or the program's end)
// closes its connections on a task, once the jobs queued before ran: no
// connection of it opens again (a new account of the same login gets files
// and rows of its own), and a deleted file's space is given back.
//
// Thread: GUI thread only; the signals are emitted there. The worker may be
// null (an account shown without a worker): requests then fail.
class AccountSession final : public QObject
{
    Q_OBJECT
public:
    using Request = WorkerRequest;

    AccountSession(QString login, std::shared_ptr<userthread> worker, TaskList &tasks,
                   QObject *parent = nullptr);
    ~AccountSession() override;

    const QString &login() const { return m_login; }
    // What a page may read of the account's worker and ask of it (its login
    // state, its lists, its manual run, the overview row, a posting
    // context); empty when the account has no worker.
    const WorkerHandle &worker() const { return m_worker; }

    // Starts opening the connection (once; later calls do nothing).
    void open();
    // Called on the opening thread as a session's own open of its file
    // begins (after the worker's start, before the file is looked for or
    // made), with the login: tests make that open fail or hold it. Set it
    // while no session opens; empty removes it.
    using OpenObserver = std::function<void(const QString &login)>;
    static void setOpenObserver(OpenObserver observer);
    bool isReady() const { return m_state == State::Ready || m_state == State::ListLoaded; }
    // The open failed (openFailed() was emitted); writes are refused.
    bool openHasFailed() const { return m_state == State::Failed; }

    // The reader for the pages' tasks; a task keeps it while it uses it.
    const std::shared_ptr<AccountReader> &reader() const { return m_reader; }
    // The ordered path's queue (what the shutdown waits for, and what a long
    // job asks whether the account is ending).
    const std::shared_ptr<AccountWriteQueue> &writeQueue() const { return m_queue; }
    // Another account is shown now: the reader's cache is given back (on a
    // Task; the connection stays open).
    void hidden();

    // The value of a setting: the value of the latest write of it still
    // queued, else the cache; "" when unknown. Never reads the file.
    QString setting(const QString &key) const;
    bool flag(const QString &key) const { return AccountSettings::Str2Bool(setting(key)); }
    // The value of a setting as stored, as far as the GUI thread has heard:
    // while writes of it are queued, the value stored before them or by the
    // last of them whose outcome came back (what an automation switch shows
    // meanwhile); else the cache. Never reads the file.
    QString storedSetting(const QString &key) const;

    // What a queued job's outcome is handed to, on the GUI thread.
    using Done = std::function<void(const DbStatus &status)>;
    // Queues `work` on the ordered path behind every job queued before it
    // (before ready() too: it is held until the session is open); `done`
    // (may be empty) gets its status on the GUI thread, unless `context` (may
    // be null) or the session is gone by then. A job that throws gives an
    // error. False (and nothing queued) when the session could not be
    // opened. `what` names a long job for the closing window (see
    // AccountWriteQueue::queue).
    bool write(std::function<DbStatus(Database &db)> work, QObject *context, Done done,
               QString what = QString());
    // The same for a job that gives a value (a read that must see the
    // writes queued before it, an insert's rowid): `done` gets the value or
    // the error.
    template <typename T>
    bool write(std::function<DbResult<T>(Database &db)> work, QObject *context,
               std::function<void(DbResult<T> result)> done, QString what = QString());
    // Queues a write of settings (one transaction; the cache takes the
    // values once it committed, so the worker never reads a value that is
    // not stored). False when the session could not be opened.
    bool saveSettings(const AccountSettings::Pairs &pairs, QObject *context, Done done);
    bool saveSetting(const QString &key, const QString &value, QObject *context, Done done)
    {
        return saveSettings({{key, value}}, context, std::move(done));
    }
    // True while queued jobs wait or run.
    bool writing() const { return m_queue->busy(); }

    // The account's last job on its ordered path (it is removed or renamed):
    // `last` runs off the GUI thread after every job queued before it
    // (Before::End: those not begun are told `ended` instead, and a long one
    // that looks at AccountWriteQueue::ending() stops), with the session's
    // connections closed; `done` gets its status on the GUI thread, unless
    // `context` (the session when null) is gone by then. Every write asked
    // later is told `ended`. Keep the session until `done` ran: the jobs it
    // ended are told through it.
    void end(AccountWriteQueue::Before before, const DbError &ended, std::function<DbStatus()> last,
             QObject *context, Done done);

    // Sets the request's flag and wakes the worker (userthread::request()).
    // False (and workerEnded()) when there is no worker or its thread has ended.
    bool request(Request request);
    // A list of the account has loaded (the session is ready): the first
    // time, the worker is asked for the purge of unreferenced profiles that
    // its start left for later.
    void listLoaded();

    // The account's manual direct-message run: the worker's, or the
    // session's own when it has none.
    ManualDmState &manualDmState();

    // Fed by the window's services (GUI thread).
    void notifyAutoretweet() { emit autoretweetChanged(); }
    void notifyAutorss() { emit autorssChanged(); }

signals:
    void ready();
    // `toldByWorker`: the account's worker, whose start this opening waited
    // for, failed to open the file too and has told the user so. Not emitted
    // for an opening given up because the account was ended or the program
    // stops.
    void openFailed(const QString &message, bool toldByWorker);
    // The account's manual run sent one more message; `sent` is the count now.
    void manualDmSent(const QString &sent);
    // The account's manual run ended (done, stopped or refused).
    void manualDmsEnded();
    void autoretweetChanged();
    void autorssChanged();
    void workerEnded();

private:
    AccountSettings &settings() const { return *m_settings; }
    // Opens the reader on a task (nothing when it is open).
    void openReader();

    const QString m_login;
    WorkerHandle m_worker;
    TaskList &m_tasks;
    std::shared_ptr<AccountReader> m_reader;
    std::shared_ptr<AccountWriteQueue> m_queue; // closes m_reader with it
    // The worker's settings (held with the worker), or the session's own.
    std::shared_ptr<AccountSettings> m_settings;
    // The values of the settings writes still queued, by key, with how many
    // writes of the key are queued and the value stored before them (or by
    // the last of them whose outcome came back).
    struct Pending
    {
        QString value;
        QString stored;
        int writes = 0;
    };
    QHash<QString, Pending> m_pending;
    ManualDmState m_ownManualDmState; // without a worker
    // Where the session's opening stands. A list loads only from an open
    // session, so "a list has loaded" is a stage of being ready.
    enum class State {
        NotOpened,  // open() not called yet
        Opening,    // the open runs on a task
        Ready,      // open: pages read and write
        ListLoaded, // open, and a list of the account has loaded since
        Failed,     // the open failed: writes are refused
    };
    State m_state = State::NotOpened;
};

template <typename T>
bool AccountSession::write(std::function<DbResult<T>(Database &db)> work, QObject *context,
                           std::function<void(DbResult<T> result)> done, QString what)
{
    // Filled on the connection's thread before the status is posted, read
    // on the GUI thread after: the posting orders the two.
    auto box = std::make_shared<std::optional<DbResult<T>>>();
    return write(
        [box, work = std::move(work)](Database &db) {
            box->emplace(work(db));
            return (*box)->status();
        },
        context,
        [box, done = std::move(done)](const DbStatus &status) {
            if (!done)
                return;
            if (*box)
                done(std::move(**box));
            else
                done(DbResult<T>(status.error()));
        },
        std::move(what));
}
