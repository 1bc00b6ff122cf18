#pragma once
#include "account/accountsettings.h"
#include "account/overviewrow.h"
#include "jobs/manualdms.h"
#include "platform/database.h"
#include "platform/workerthread.h"
#include "worker/scheduler.h"
#include "worker/workerrequest.h"
#include "worker/workerservices.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A text property read and written by several threads.
class SharedText final
{
public:
    QString get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void set(const QString &value)
    {
        std::lock_guard lock(m_mutex);
        m_value = value;
    }
    bool isEmpty() const { return get().isEmpty(); }

private:
    mutable std::mutex m_mutex;
    QString m_value;
};

// The account worker: one per account, for the life of the account in this
// run. Its thread opens the account's database, loads its settings, gets the
// account authorized or logs it in after a stagger, and then runs passes of
// about a minute that serve the window's requests and the automatic jobs.
// Beside its thread it is the account's shared state: login state, tokens,
// settings cache, counts.
//
// Thread contract:
// - The flags, counts and texts below are safe to read and write from any
//   thread (atomics; SharedText; the settings cache has its own lock).
// - userDB() and the scheduler belong to the worker's thread. Other threads
//   open their own connection (AccountDb::openConnection), or use the calls
//   below that take one or open one for the call.
// - A request from the window or another worker goes through request(),
//   which sets its flag and wakes the worker; the flag is served at the top
//   of the next pass (overview and delays requests at the next pause).
// - close() (owner's thread): stop, wait for the thread to end, then close
//   the database.
//
// Made with std::make_shared (the authorization hands the window a
// shared_ptr to the worker).
class userthread final : public WorkerThread, public std::enable_shared_from_this<userthread>
{
public:
    // Throws std::logic_error when `env` lacks the overview table or the
    // shared state.
    userthread(QString login, WorkerEnvironment env);
    ~userthread() override;

    // The account's screen name as entered; names the database file in lower case.
    const QString &login() const { return m_login; }

    // --- properties (any thread) ---
    // The start is over: the database was opened (or could not be) and the
    // settings loaded. Another connection to the file waits for it, so that
    // it never finds the file half made.
    std::atomic_bool startDone{false};
    // The start's opening of the file failed and the worker told the user.
    bool openFailureTold() const { return m_openFailureTold; }
    // The account was removed (Remove User): what the worker and its late
    // tasks report goes nowhere, never into the row of a new account of the
    // same login. Set before its overview row goes.
    std::atomic_bool removed{false};
    std::atomic_bool isloggedin{false};
    std::atomic_bool isenabled{false};
    std::atomic_bool listsloaded{false};
    std::atomic_bool followersloaded{false};
    std::atomic_bool followingloaded{false};
    // Request flags: set through request(), served and cleared by the loop
    // (read them anywhere; set them only through request()).
    std::atomic_bool manualDMs{false};
    std::atomic_bool manuallogin{false};
    std::atomic_bool manualloadlists{false};

    std::atomic<int> following{0};
    std::atomic<int> followingtoday{0};
    std::atomic<int> followers{0};
    std::atomic<int> followerstoday{0};
    std::atomic<int> updates{0};
    std::atomic<int> updatestoday{0};
    // The transfer result code of the account's latest performed service
    // request (written by the authorization side and the jobs).
    std::atomic<int> gOAuthStatus{0};

    SharedText proxy;
    std::atomic<int> port{0};
    SharedText proxyuser;
    SharedText proxypass;
    SharedText proxyauth;
    SharedText gOAuth_Access_Token;
    SharedText gOAuth_Access_Token_Secret;
    SharedText gOAuth_Request_Token;
    SharedText gOAuth_Request_Token_Secret;
    SharedText gOAuth_Verifier;
    SharedText gScreen_Name;
    // The path of the account database the worker's thread opened (empty
    // until it has); removing the account deletes exactly this file.
    SharedText databasePath;

    // The settings cache and store (the `settings` of the account).
    AccountSettings settings;
    // The account's manual direct-message run: what its page asked for and
    // the count so far (the batch on this worker reads and counts it).
    ManualDmState manualDmState;

    // The account's actions (never null; a worker made without a factory has
    // actions that do nothing and never log in).
    AccountActions &actions() { return *m_actions; }
    const WorkerEnvironment &environment() const { return m_env; }

    using Request = WorkerRequest;
    // Asks the worker for `request`: sets its flag and wakes the worker; never
    // waits. A worker not started yet serves it when it starts. False (and
    // nothing set) when the worker's thread has ended.
    bool request(Request request);
    // Clears manualDMs, manuallogin and manualloadlists.
    void stopAllManual();
    // Stops the thread, waits until it has ended, then closes the database.
    // Safe on a worker never started or already ended, and more than once.
    void close();
    // True on the worker's own thread.
    bool onWorkerThread() const { return std::this_thread::get_id() == m_threadId.load(); }

    // --- worker thread only ---
    Database &userDB() { return m_userDB; }
    Scheduler &scheduler() { return m_scheduler; }
    // Sleeps `ms` of the worker's clock. A wake() (a manual request, an
    // account command) cuts it short, also one made since the worker last
    // looked at its requests; an overview or delays request is served and the
    // pause goes on for the rest of its time. The worker's connection gives
    // back its cached pages before it sleeps. False when the worker is being
    // stopped.
    bool pause(int ms);
    // Opens the account's database (creating and upgrading it) and writes the
    // default settings where the table holds fewer than 4. On failure marks
    // the overview row with the message, shows it with the account's login
    // and returns false; a worker being stopped whose file is barred for a
    // hand-over (the account removed or renamed) tells nothing.
    bool openDB();
    // Deletes the stored profiles that nothing references; a failure is
    // shown with the account's login.
    void purgeProfiles();
    // How long the start leaves the purge for later at most, in ms of the
    // worker's clock: it runs once the account's first list has loaded
    // (Request::PurgeProfiles), as it reads the whole profile table and would
    // slow that list's read, or at the first serve after this time.
    static constexpr int kPurgeLaterMs = 60000;
    // The settings load: fills the cache and sets isenabled, the tokens and
    // the counts. A database error is reported (activity log and message).
    void loadsettings();
    // Draws all five countdown targets.
    void updatedelays();
    void updateStartStop();
    // low + span times a random fraction from 0 to 1 (excluded), truncated.
    int getrandomnumber(int low, int span);

    // --- settings (any thread) ---
    // On the worker's thread these use userDB; elsewhere a connection opened
    // for the call (or for the batch). The cache is updated in every case.
    void saveSetting(const QString &key, const QString &value);
    QString getsetting(const QString &key);
    // A batch: saveSettingFast per key, then saveSettingCommit once.
    void saveSettingFast(const QString &key, const QString &value);
    void saveSettingCommit();
    static bool Str2Bool(const QString &text) { return AccountSettings::Str2Bool(text); }

    // --- overview row (any thread) ---
    // The account's row (0-based index) in the overview, letter case ignored.
    std::optional<int> getlistrow() const;
    // The row's number from 1; 0 when there is none.
    int getlistrownumber() const;
    // Rewrites the whole row: status (the given text only while the account
    // is on and logged in), counts and switches. Counts run on userDB on the
    // worker's thread, on `db` when given, else on a connection opened for
    // the call. Failures write "An error occurred while refreshing the
    // overview screen" to the activity log.
    void updateoverview(const QString &status);
    void updateoverview(const QString &status, Database &db);
    // Rewrites only the status cell; nothing when the account has no row.
    void updatestatus(const QString &status);

    // Every \uXXXX escape replaced by its character (see the definition).
    static QString DecodeUnicodeString(const QString &text);

protected:
    void run() override;

private:
    void Event_Run();
    void staggeredLogin();
    // One pass (C); false when the worker is being stopped.
    bool runPass();
    void jobBlock(Scheduler::Task task, const char *switchKey, const char *skipKey, const char *workingKey,
                  bool (AccountActions::*method)(), bool wholeRow);
    // After a failed open: waits until the worker is stopped (false) or
    // Request::OpenAgain opened the file (true).
    bool idleUntilOpened();
    // `message` followed by the account it is about, for a message box.
    QString forAccount(const QString &message) const;
    // `status` nullopt: keep the status text the row shows.
    void writeOverview(const std::optional<QString> &status, Database &db);
    // Serves the overview, delays and purge requests, and the purge left for
    // later once its time came (worker thread).
    void serveRequests();

    const QString m_login;
    WorkerEnvironment m_env;
    std::unique_ptr<AccountActions> m_actions;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic_bool m_overviewRequested{false};
    std::atomic_bool m_delaysRequested{false};
    std::atomic_bool m_purgeRequested{false};
    // The start could not open the file and the worker idles: OpenAgain is
    // served then only.
    std::atomic_bool m_openFailed{false};
    std::atomic_bool m_openAgainRequested{false};
    std::atomic_bool m_openFailureTold{false};
    // Worker thread only: the purge the start left for later, and when it
    // runs at the latest.
    bool m_purgePending = false;
    QDateTime m_purgeDue;
    Database m_userDB;
    Scheduler m_scheduler;
    // Worker thread only: the countdown targets have been drawn.
    bool m_targetsDrawn = false;

    // A batch of saveSettingFast made on another thread, written by saveSettingCommit.
    std::mutex m_batchMutex;
    AccountSettings::Pairs m_batch;
};

// The account workers of the program by login: one per login, letter case
// ignored. The program owns one (Program::accounts()); the window, the pages'
// account commands and the queue worker share it.
//
// Thread: any; the map sits behind a mutex. Workers are shared: one stays
// alive while the registry or a caller holds it.
class UserThreads final
{
public:
    UserThreads() = default;
    UserThreads(const UserThreads &) = delete;
    UserThreads &operator=(const UserThreads &) = delete;

    // A new worker for `login`, its overview row appended to the table of
    // `env` (when it has none for it) and its thread started. Refused
    // (nullptr) when the login is no screen name or already has a worker in
    // any letter case.
    std::shared_ptr<userthread> createuser(const QString &login, WorkerEnvironment env);
    // Adds a worker made elsewhere; false when its login already has one.
    bool add(const std::shared_ptr<userthread> &worker);
    std::shared_ptr<userthread> find(const QString &login) const;
    // Removes the login's worker from the registry and returns it (not closed).
    std::shared_ptr<userthread> take(const QString &login);
    // Every worker, in the order they were added.
    std::vector<std::shared_ptr<userthread>> all() const;
    int size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<userthread>> m_workers;
};

class WorkerHandle;
// The worker a handle holds (null for an empty one): for worker/ and
// program/, which may use the worker itself.
const std::shared_ptr<userthread> &workerOf(const WorkerHandle &handle);
