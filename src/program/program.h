#pragma once
#include "account/overviewrow.h"
#include "program/accountcommands.h"
#include "program/shutdownsequence.h"
#include "store/globaldb.h"
#include "store/globalsettings.h"
#include "worker/accountrename.h"
#include "worker/workerservices.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AccountRemoval;
class CurrentAccount;
class AccountWriteQueue;
class SearchCentre;
class TaskList;
class UserThreads;
class WorkerThread;
class userthread;

// The composition root: the one owner of the program's state. It holds the
// settings model, the GUI thread's connection to the global database, the
// accounts overview table, the account workers (the registry) and the state
// they share, the queue worker, the one list of one-shot tasks, the account
// the window shows, the searches, the removals that finish Remove User, and
// the shutdown. The main window, the pages and the secondary windows are
// handed the parts they use; nothing reaches for a global instance.
//
// Opening: open() opens the global database on a task, then loads the
// settings, starts one account worker per known account and the queue
// worker, and emits opened(). Until then isOpening() is true.
//
// Ending: shutDown() (or requestQuit() from any thread) runs once. It emits
// shuttingDown() (the window hides and saves its shown page, the closing
// window shows), stops every task and search at once, then runs the
// ShutdownSequence: the settings saved, the queue worker stopped and joined
// before the global database closes, each account's worker stopped and
// joined before its database closes, then the tasks and searches joined and
// the removals finished; then the exit handler. A shutdown asked for during
// the opening runs when the opening is done.
//
// Thread: GUI thread, except where a member says "any thread". Destroyed
// after the windows that use it; the destructor stops and joins whatever
// still runs (tasks, searches, the queue worker, then the account workers,
// those of removed accounts included).
class Program final : public QObject, public AccountCommands
{
    Q_OBJECT
public:
    explicit Program(QObject *parent = nullptr);
    ~Program() override;

    // The program is ending; never reset (any thread).
    std::atomic_bool quitnow{false};
    // The build number shown in the title and sent with support requests.
    int buildNumber = 1;

    // The settings model; it hands `multithread` to the transfers (any
    // thread may read it).
    GlobalSettings &settings() { return m_settings; }
    GlobalDb &db() { return m_db; }
    // The accounts overview: one row per account worker (any thread).
    OverviewTable &overview() { return m_overview; }
    // What the account workers share (any thread).
    SharedWorkerState &workerState() { return m_workerState; }
    UserThreads &accounts() { return *m_accounts; }
    TaskList &tasks() { return *m_tasks; }
    CurrentAccount &currentAccount() { return *m_current; }
    SearchCentre &searches() { return *m_searches; }
    AccountRemoval &removals() { return *m_removals; }
    // What the account commands work on (registry, overview, accounts table,
    // startAccount).
    const AccountRename::Services &accountServices() const { return m_accountServices; }

    // ---- The account commands of the pages (AccountCommands) ----
    ManageAccounts::AddResult addUser(const QString &typed) override;
    std::unique_ptr<ManageAccounts::Removal> beginRemove(const QString &login) override;
    WorkerHandle worker(const QString &login) const override;
    bool onAccountPath(const QString &login, PathWork work, QObject *context,
                       std::function<void(const DbStatus &status)> done) override;
    AccountsOverview::Outcome turnOn(const QString &login) override;
    AccountsOverview::Outcome loadLists(const QString &login) override;
    AccountsOverview::Outcome turnOff(const QString &login) override;

    // ---- What the account workers and the queue worker are given ----
    // What the workers ask of the window (posted to the GUI thread). Set
    // before open(); the program keeps it until its workers ended. Without
    // it the workers get services that only read the stagger bounds from
    // the settings.
    void setWindowServices(std::unique_ptr<WindowServices> services);
    WindowServices &windowServices();
    // The actions of the account workers (default: the real ones).
    void setActionsFactory(WorkerEnvironment::ActionsFactory factory) { m_makeActions = std::move(factory); }
    // What the opening starts as the queue worker (default: the real queue
    // worker, fubthread, on its own connection to the global database). A
    // factory that gives null starts none.
    using QueueWorkerFactory = std::function<std::shared_ptr<WorkerThread>()>;
    void setQueueWorkerFactory(QueueWorkerFactory factory) { m_makeQueueWorker = std::move(factory); }
    void setQueueWorker(std::shared_ptr<WorkerThread> worker) { m_queue = std::move(worker); }
    WorkerThread *queueWorker() const { return m_queue.get(); }

    // ---- Opening ----
    void open();
    bool isOpening() const { return m_opening; }
    void loadSettings();
    // Saves the global settings (nothing without the database).
    DbStatus saveSettings();
    // The account worker of one account with its overview row; null when
    // the login is refused (see UserThreads::createuser).
    std::shared_ptr<userthread> startAccount(const QString &login);

    // ---- Ending ----
    // Asks for the shutdown through the GUI thread (any thread).
    void requestQuit();
    // The shutdown; runs once, later calls do nothing.
    void shutDown();
    // The shutdown sequence runs (not yet while it waits for the opening).
    bool isShuttingDown() const { return m_shutdown != nullptr; }
    ShutdownSequence *shutdownSequence() const { return m_shutdown; }
    // False when the shutdown gave up on a worker that did not end.
    bool allWorkersEnded() const { return m_allEnded; }
    // What the end of the shutdown calls (QCoreApplication::exit by default).
    void setExitHandler(std::function<void(int)> exit) { m_exit = std::move(exit); }
    // How long the shutdown waits for a worker that neither ends nor moves
    // on, by the clock `nowMs` (default: 30 s of a monotonic clock). Set
    // before the shutdown.
    void setShutdownBound(int ms, std::function<qint64()> nowMs = {})
    {
        m_shutdownBoundMs = ms;
        m_shutdownClock = std::move(nowMs);
    }

signals:
    // The opening began: nothing that needs the global database may start.
    void opening();
    // The global database was opened, or could not be (result); the settings
    // are loaded, the workers not yet started.
    void databaseOpened(GlobalDb::OpenResult result);
    // An account worker started (startAccount): its overview row is there.
    void workerStarted(const QString &login);
    // An account worker started at the opening (the manage screen lists it).
    void accountStarted(const QString &login);
    // The opening is done; the accounts' workers and the queue worker run.
    void opened();
    // The shutdown begins: the window hides and saves what it shows.
    void shuttingDown();
    // The step the shutdown is in ("Saving Settings", ...).
    void shutdownStep(const QString &step);
    // The shutdown ended (before the exit handler runs).
    void shutdownFinished(bool allEnded);

private:
    void finishOpening(GlobalDb &&connection, GlobalDb::OpenResult result);
    void endOpening();
    void runShutdown();

    // Read by the workers on their threads: declared first, so that they go
    // last, after the destructor ended every worker.
    GlobalSettings m_settings{GlobalSettings::Transfers::Drive};
    OverviewTable m_overview;
    SharedWorkerState m_workerState;
    WindowServices m_noWindow{&m_settings};

    GlobalDb m_db;
    std::unique_ptr<UserThreads> m_accounts;
    std::unique_ptr<WindowServices> m_windowServices;
    std::unique_ptr<TaskList> m_tasks;
    std::unique_ptr<CurrentAccount> m_current; // its sessions use m_tasks
    SearchCentre *m_searches = nullptr;        // a child: its runs use the accounts' workers
    AccountRemoval *m_removals = nullptr;      // a child
    AccountRename::Services m_accountServices;
    std::shared_ptr<WorkerThread> m_queue;
    WorkerEnvironment::ActionsFactory m_makeActions;
    QueueWorkerFactory m_makeQueueWorker;

    bool m_opening = false;
    bool m_shutdownAsked = false;
    bool m_shutdownAfterOpening = false;
    ShutdownSequence *m_shutdown = nullptr;
    bool m_allEnded = true;
    std::function<void(int)> m_exit;
    int m_shutdownBoundMs = 0; // 0: the sequence's own
    std::function<qint64()> m_shutdownClock;
    // The ordered queues of the sessions made, which the shutdown lets run
    // to their end (a session that is gone leaves its queue to its tasks).
    std::vector<std::weak_ptr<AccountWriteQueue>> m_queues;
};
