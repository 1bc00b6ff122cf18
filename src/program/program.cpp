#include "program/program.h"

#include "account/accountwritequeue.h"
#include "platform/task.h"
#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "platform/workerthread.h"
#include "program/currentaccount.h"
#include "program/searchcentre.h"
#include "store/datafolder.h"
#include "text/catalogue.h"
#include "worker/accountactionsimpl.h"
#include "worker/accountsession.h"
#include "worker/accountsoverview.h"
#include "worker/fubthread.h"
#include "worker/manageaccounts.h"
#include "worker/userthread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

#include <exception>

Program::Program(QObject *parent)
    : QObject(parent), m_accounts(std::make_unique<UserThreads>()), m_tasks(std::make_unique<TaskList>()),
      m_makeActions(AccountActionsImpl::factory())
{
    // A login without a worker is refused: the overview lists only accounts
    // that have one, and a session without one could request nothing.
    m_current = std::make_unique<CurrentAccount>([this](const QString &login) {
        std::shared_ptr<userthread> worker = m_accounts->find(login);
        if (!worker)
            return std::unique_ptr<AccountSession>();
        auto session = std::make_unique<AccountSession>(worker->login(), std::move(worker), *m_tasks);
        std::erase_if(m_queues, [](const std::weak_ptr<AccountWriteQueue> &q) { return q.expired(); });
        m_queues.push_back(session->writeQueue());
        // One failure is told once: the worker's start tells its own.
        connect(session.get(), &AccountSession::openFailed, this,
                [this, login](const QString &message, bool toldByWorker) {
                    if (!toldByWorker)
                        UserMessages::showModal(this,
                                                Text::get(u"App.kAccountNotOpened").arg(login, message));
                });
        return session;
    });
    m_searches = new SearchCentre(*m_tasks, this);
    m_searches->rawReply = [this](const QString &body) { windowServices().rawReply(body.toUtf8()); };
    connect(m_current.get(), &CurrentAccount::switched, m_searches, &SearchCentre::setShown);
    m_removals = new AccountRemoval(*m_tasks, this);
    m_accountServices = {
        m_accounts.get(), &m_overview, &m_db, [this](const QString &login) { return startAccount(login); },
        // A command that takes the account's file from its owners: the
        // searches on it stop, and its session leaves the pages (its last
        // job closes it).
        [this](const QString &login, const std::shared_ptr<userthread> &worker) {
            // A removal marks the worker removed before it takes the session;
            // a rename does not.
            m_searches->stopAccount(login, worker && worker->removed ? SearchCentre::AccountStop::Removed
                                                                     : SearchCentre::AccountStop::Renamed);
            std::unique_ptr<AccountSession> session = m_current->release(login);
            return session ? std::move(session) : std::make_unique<AccountSession>(login, worker, *m_tasks);
        },
        [this] { return m_removals->pending(); },
        // Nothing new starts while the program ends.
        [this] { return quitnow.load(); }};
}

ManageAccounts::AddResult Program::addUser(const QString &typed)
{
    return ManageAccounts::addUser(typed, m_accountServices, m_removals->pending());
}

bool Program::onAccountPath(const QString &login, PathWork work, QObject *context,
                            std::function<void(const DbStatus &status)> done)
{
    AccountSession *session = m_current->held(login);
    return session && session->write(std::move(work), context, std::move(done));
}

std::unique_ptr<ManageAccounts::Removal> Program::beginRemove(const QString &login)
{
    return ManageAccounts::beginRemove(login, m_accountServices);
}

WorkerHandle Program::worker(const QString &login) const
{
    return WorkerHandle::find(m_accounts.get(), login);
}

AccountsOverview::Outcome Program::turnOn(const QString &login)
{
    return AccountsOverview::turnOn(*m_accounts, login);
}

AccountsOverview::Outcome Program::loadLists(const QString &login)
{
    return AccountsOverview::loadLists(*m_accounts, login);
}

AccountsOverview::Outcome Program::turnOff(const QString &login)
{
    return AccountsOverview::turnOff(*m_accounts, login);
}

Program::~Program()
{
    m_current.reset();
    // The sessions of accounts being removed use the tasks; their last jobs
    // still run (the tasks are joined below).
    delete m_removals;
    m_removals = nullptr;
    // The searches and the tasks stop and join before the workers they use go.
    delete m_searches;
    m_searches = nullptr;
    m_tasks.reset();
    // The queue worker acts through the account workers and the window's
    // services: it has ended (not only been asked to) before either goes.
    if (m_queue) {
        m_queue->requestStop();
        m_queue->wait(-1);
    }
    for (const std::shared_ptr<userthread> &w : m_accounts->all()) {
        w->close();
        m_accounts->take(w->login());
    }
}

void Program::setWindowServices(std::unique_ptr<WindowServices> services)
{
    m_windowServices = std::move(services);
}

WindowServices &Program::windowServices()
{
    return m_windowServices ? *m_windowServices : m_noWindow;
}

// ---------------------------------------------------------------- opening

namespace {
// The global database as a Task opened it.
struct OpenedGlobalDb
{
    std::shared_ptr<GlobalDb> db;
    GlobalDb::OpenResult result = GlobalDb::OpenResult::ErrorCreating;
    std::exception_ptr fault; // thrown by the open, raised again on the GUI thread
};
} // namespace

void Program::open()
{
    // The key derivation of a keyed open costs about 100 ms: the connection
    // is opened on a Task and handed to the GUI thread. A shutdown asked for
    // meanwhile waits for the opening to end (it starts the workers the
    // shutdown stops).
    if (m_opening)
        return;
    m_opening = true;
    emit opening();
    m_tasks->start(
        QStringLiteral("globaldb"), this,
        [](Task &) {
            OpenedGlobalDb opened;
            try {
                opened.db = std::make_shared<GlobalDb>();
                const QByteArray key = DataFolder::ensure() ? DataFolder::encryptionKey() : QByteArray();
                // Before any rename can run: the temporary copies of one the
                // previous run was killed in go.
                (void)AccountRename::removeLeftovers();
                if (!key.isEmpty())
                    opened.result = opened.db->openDB(GlobalDb::defaultPath(), key);
            } catch (...) {
                // Delivered like a result: the opening must end either way.
                opened.db.reset();
                opened.fault = std::current_exception();
            }
            return opened;
        },
        [this](OpenedGlobalDb opened) {
            if (opened.fault) {
                // The fault reaches the error report, which ends the program.
                endOpening();
                std::rethrow_exception(opened.fault);
            }
            finishOpening(std::move(*opened.db), opened.result);
        });
}

void Program::finishOpening(GlobalDb &&connection, GlobalDb::OpenResult result)
{
    // A fault in what follows reaches the error report, which ends the
    // program: the opening ends then too, or that end would wait for it.
    auto fault = qScopeGuard([this] { endOpening(); });
    if (result == GlobalDb::OpenResult::Ok)
        m_db = std::move(connection);
    loadSettings();
    emit databaseOpened(result);
    // One account worker per known account.
    if (m_db.isOpen())
        for (const QString &login : m_db.accounts())
            if (startAccount(login))
                emit accountStarted(login);
    // The queue worker, on its own connection to the global database.
    // Without the database nothing can be queued.
    if (m_db.isOpen()) {
        std::shared_ptr<WorkerThread> queue;
        if (m_makeQueueWorker) {
            queue = m_makeQueueWorker();
        } else {
            WindowServices *window = &windowServices();
            queue = std::make_shared<fubthread>(fubthread::registryLookup(
                *m_accounts, [window](const QByteArray &body) { window->rawReply(body); }));
        }
        if (queue) {
            queue->start();
            m_queue = std::move(queue);
        }
    }
    fault.dismiss();
    endOpening();
}

void Program::endOpening()
{
    m_opening = false;
    emit opened();
    // A close asked for during the opening goes ahead now.
    if (m_shutdownAfterOpening)
        requestQuit();
}

void Program::loadSettings()
{
    if (m_db.isOpen())
        m_db.loadsettings(m_settings);
}

DbStatus Program::saveSettings()
{
    if (!m_db.isOpen())
        return {}; // the start already said that the database could not be used
    return m_db.savesettings(m_settings.values());
}

std::shared_ptr<userthread> Program::startAccount(const QString &login)
{
    WorkerEnvironment env;
    env.window = &windowServices();
    env.overview = &m_overview;
    env.shared = &m_workerState;
    env.makeActions = m_makeActions;
    std::shared_ptr<userthread> worker = m_accounts->createuser(login, std::move(env));
    if (worker)
        emit workerStarted(worker->login());
    return worker;
}

// ---------------------------------------------------------------- ending

void Program::requestQuit()
{
    UiBridge::post(QPointer<QObject>(this), [self = QPointer<Program>(this)] {
        if (self)
            self->shutDown();
    });
}

void Program::shutDown()
{
    if (m_shutdown)
        return;
    quitnow = true;
    if (!m_shutdownAsked) {
        m_shutdownAsked = true;
        emit shuttingDown();
    }
    if (m_opening) {
        m_shutdownAfterOpening = true;
        return;
    }
    runShutdown();
}

namespace {
StoppableWorker stoppable(const QString &login, const std::shared_ptr<WorkerThread> &worker,
                          std::function<void()> closeDatabase)
{
    return StoppableWorker{login, [worker] { worker->requestStop(); },
                           [worker] {
                               const WorkerThread::State s = worker->state();
                               return s == WorkerThread::State::Ended || s == WorkerThread::State::NotStarted;
                           },
                           std::move(closeDatabase)};
}

// The wait for an account's ordered queue: it ends once the queue is empty,
// moves on while its statements work, and names the account and its job.
StoppableWorker storing(const std::shared_ptr<AccountWriteQueue> &queue)
{
    StoppableWorker out{queue->login(), [] {}, [queue] { return !queue->busy(); }, {}};
    out.progress = [queue] { return queue->progress(); };
    out.doing = [queue] {
        const QString job = queue->runningJob();
        return Text::get(u"App.kClosing_storing")
            .arg(queue->login(), job.isEmpty() ? Text::get(u"App.kClosing_changes") : job);
    };
    return out;
}
} // namespace

void Program::runShutdown()
{
    // One-shot tasks and searches are stopped at once (a transfer aborts)
    // and joined at the end.
    m_tasks->stopAll();
    m_searches->stopAll();

    ShutdownSequence::Hooks hooks;
    hooks.setStep = [this](const QString &step) { emit shutdownStep(step); };
    hooks.saveSettings = [this] {
        if (const DbStatus st = saveSettings(); !st) {
            qWarning("Plumora: settings not saved: %s", qPrintable(st.error().message()));
            UserMessages::showModal(this, Text::get(u"App.kSettingsNotSaved").arg(st.error().message()));
        }
    };
    hooks.closeGlobalDb = [this] { m_db.close(); };
    hooks.queueWorker = [this]() -> std::optional<StoppableWorker> {
        if (!m_queue)
            return std::nullopt;
        return stoppable(QString(), m_queue, {});
    };
    hooks.accountWorkers = [this] {
        std::vector<StoppableWorker> out;
        for (const std::shared_ptr<userthread> &w : m_accounts->all()) {
            StoppableWorker worker = stoppable(w->login(), w, [w] { w->close(); });
            // A worker whose write waits for the file while its account's
            // ordered queue writes (an import holds the file's write lock
            // until it commits) is not stuck while that queue moves on.
            for (const std::weak_ptr<AccountWriteQueue> &held : m_queues)
                if (const std::shared_ptr<AccountWriteQueue> queue = held.lock();
                    queue && queue->login().compare(w->login(), Qt::CaseInsensitive) == 0)
                    worker.progress = [queue] { return queue->progress(); };
            out.push_back(std::move(worker));
        }
        return out;
    };
    hooks.otherWorkers = [this] {
        std::vector<StoppableWorker> out;
        // What the user asked of an account before quitting is stored
        // before the end, however long it takes, as long as it moves on.
        for (const std::weak_ptr<AccountWriteQueue> &held : m_queues)
            if (const std::shared_ptr<AccountWriteQueue> queue = held.lock(); queue && queue->busy())
                out.push_back(storing(queue));
        // Removed accounts' workers were asked to stop; their files go once they ended.
        if (!m_removals->pending().isEmpty())
            out.push_back(
                StoppableWorker{QString(), [] {}, [this] { return m_removals->pending().isEmpty(); }, {}});
        // Every task and every search was asked to stop; the end waits for them.
        if (!m_tasks->allEnded())
            out.push_back(StoppableWorker{
                QString(), [this] { m_tasks->stopAll(); }, [this] { return m_tasks->allEnded(); }, {}});
        if (!m_searches->allEnded())
            out.push_back(StoppableWorker{
                QString(), [this] { m_searches->stopAll(); }, [this] { return m_searches->allEnded(); }, {}});
        return out;
    };
    hooks.finished = [this](bool allEnded) {
        // The tasks and searches that ended are joined now, before the end.
        m_tasks->joinEnded();
        m_searches->joinEnded();
        m_allEnded = allEnded;
        emit shutdownFinished(allEnded);
        if (m_exit)
            m_exit(0);
        else
            QCoreApplication::exit(0);
    };
    m_shutdown = new ShutdownSequence(std::move(hooks), this);
    if (m_shutdownBoundMs > 0)
        m_shutdown->setWaitBound(m_shutdownBoundMs);
    if (m_shutdownClock)
        m_shutdown->setClock(m_shutdownClock);
    m_shutdown->start();
}
