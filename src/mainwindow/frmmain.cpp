#include "mainwindow/frmmain.h"

#include "mainwindow/currentaccount.h"
#include "navrail/navrailapi.h"
#include "platform/task.h"
#include "platform/widgets/pagepanel.h"
#include "worker/accountsession.h"

#include "account/overviewrow.h"
#include "app/appinfo.h"
#include "app/frmclosing.h"
#include "windows/secondarywindows.h"
#include "app/keystate.h"
#include "app/shutdownsequence.h"
#include "app/startupgeometry.h"
#include "lists/picturefetcher.h"
#include "pages/activity.h"
#include "pages/appsettings.h"
#include "pages/frame_layout.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/overview.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "pages/rawreply.h"
#include "pages/searchcentre.h"
#include "platform/widgets/picturebutton.h"
#include "platform/pluginfolder.h"
#include "platform/uibridge.h"
#include "platform/widgets/stylegrid.h"
#include "platform/workerthread.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "store/globalsettings.h"
#include "text/catalogue.h"
#include "windows/frmconsumer.h"
#include "worker/accountactionsimpl.h"
#include "worker/fubthread.h"
#include "worker/manageaccounts.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace {
frmmain *g_instance = nullptr;

// A reply body for the raw-reply view TextArea1 (any thread).
void postRawReply(const QPointer<QObject> &window, const QByteArray &body)
{
    UiBridge::post(window, [body] {
        if (g_instance)
            g_instance->showRawReply(body);
    });
}

// What the account workers ask of the main window. Called on a worker's
// thread; every call is posted to the GUI thread and returns at once.
class MainWindowServices final : public WindowServices
{
public:
    explicit MainWindowServices(frmmain *window) : m_window(window) {}

    void startAuthorization(const std::shared_ptr<userthread> &worker) override
    {
        UiBridge::post(m_window, [worker] {
            if (!g_instance)
                return;
            g_instance->authuser = worker;
            g_instance->authtimer->start();
        });
    }
    void showMessage(const QString &text) override
    {
        UiBridge::post(m_window, [text] {
            if (g_instance)
                g_instance->showMessage(text);
        });
    }
    void rawReply(const QByteArray &body) override { postRawReply(m_window, body); }
    void loadautoretweet(const QString &login) override
    {
        UiBridge::post(m_window, [login] {
            if (AccountSession *session = g_instance ? g_instance->currentAccount().session(login) : nullptr)
                session->notifyAutoretweet();
        });
    }
    void loadautorss(const QString &login) override
    {
        UiBridge::post(m_window, [login] {
            if (AccountSession *session = g_instance ? g_instance->currentAccount().session(login) : nullptr)
                session->notifyAutorss();
        });
    }

private:
    QPointer<QObject> m_window;
};

} // namespace

frmmain *frmmain::instance()
{
    return g_instance;
}

frmmain::frmmain(QWidget *parent) : QMainWindow(parent), m_tasks(std::make_unique<TaskList>())
{
    // A login without a worker is refused: the overview lists only accounts
    // that have one, and a session without one could request nothing.
    m_currentAccount = std::make_unique<CurrentAccount>([this](const QString &login) {
        std::shared_ptr<userthread> worker = UserThreads::instance().find(login);
        if (!worker)
            return std::unique_ptr<AccountSession>();
        auto session = std::make_unique<AccountSession>(worker->login(), std::move(worker), *m_tasks);
        connect(session.get(), &AccountSession::openFailed, this,
                [this, login](const QString &message) {
                    tell(Text::get(u"App.kAccountNotOpened").arg(login, message));
                });
        return session;
    });
    Q_ASSERT(!g_instance);
    g_instance = this;
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(Text::get(u"App.kWindowTitle"));
    setMinimumSize(800, 530);
    setMaximumSize(32000, 32000);
    resize(800, 530);

    buildMenuBar();
    buildToolbar();
    buildPages();

    authtimer = new QTimer(this);
    authtimer->setObjectName(QStringLiteral("authtimer"));
    authtimer->setSingleShot(true);
    authtimer->setInterval(1);
    connect(authtimer, &QTimer::timeout, this, &frmmain::authtimer_Action);
    authlogintimer = new QTimer(this);
    authlogintimer->setObjectName(QStringLiteral("authlogintimer"));
    authlogintimer->setSingleShot(true);
    authlogintimer->setInterval(1);
    connect(authlogintimer, &QTimer::timeout, this, &frmmain::authlogintimer_Action);
    quittimer = new QTimer(this);
    quittimer->setObjectName(QStringLiteral("quittimer"));
    quittimer->setSingleShot(true);
    quittimer->setInterval(4002);
    connect(quittimer, &QTimer::timeout, this, &frmmain::quittimer_Action);

    m_services = std::make_unique<MainWindowServices>(this);
    m_makeActions = AccountActionsImpl::factory();

    // The overview grid follows the overview table: a change on any thread
    // posts one refresh, which reads the table as it then stands.
    const QPointer<QObject> window(this);
    (void)OverviewTable::instance().subscribe(
        [window, pending = m_overviewPending](const OverviewTable::Change &) {
            if (!pending->exchange(true))
                UiBridge::post(window, [] { g_instance->refreshOverview(); });
        });
    refreshOverview();

    // The log's lines reach the grid in the order they were written: the
    // listener runs under the log's lock and posts in that order.
    const QPointer<QObject> self(this);
    const QStringList earlier = ActivityLog::instance().subscribe([self](std::uint64_t, const QString &line) {
        UiBridge::post(self, [line] { g_instance->showActivityLine(line); });
    });
    for (const QString &line : earlier)
        showActivityLine(line);

}

frmmain::~frmmain()
{
    ActivityLog::instance().subscribe({});
    OverviewTable::instance().subscribe({});
    m_currentAccount.reset();
    m_tasks.reset(); // stops and joins what still runs, before the workers its tasks use go
    delete m_closing;
    // Workers are stopped before the objects they use go. The queue worker
    // first: it acts through the account workers and the window's services,
    // so it has ended (not only been asked to) before either goes.
    if (m_fub) {
        m_fub->requestStop();
        m_fub->wait(-1);
    }
    // The window owns the account workers it made: they end with it.
    for (const std::shared_ptr<userthread> &w : UserThreads::instance().all())
        if (w->environment().window == m_services.get()) {
            w->close();
            UserThreads::instance().take(w->login());
            OverviewTable::instance().removeLogin(w->login());
        }
    g_instance = nullptr;
}

// ---------------------------------------------------------------- building

void frmmain::buildPages()
{
    // The content area is the root of the frame and the screens, at the
    // design size 800 x 530; no control moves left of or above its place.
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(800, 530);
    setCentralWidget(content);
    m_frame = std::make_unique<ControlMap>(content);
    m_frame->setTextResolver(layoutText);
    m_frame->build(Layout::frameRows());
    PagePanel1 = m_frame->get<PagePanel>(QStringLiteral("PagePanel1"));

    m_pageContext.window = this;
    m_pageContext.db = &db;
    m_pageContext.current = m_currentAccount.get();
    m_accountServices = {&UserThreads::instance(), &OverviewTable::instance(), &db,
                         [this](const QString &login) { return startAccount(login); }};
    m_pageContext.accounts = &m_accountServices;
    m_removals = new AccountRemoval(this);
    m_pageContext.removals = m_removals;
    m_pageContext.tasks = m_tasks.get();
    m_pageContext.tell = [this](const QString &text) { tell(text); };
    m_pageContext.ask = [this](const QString &title, const QString &text) { return ask(title, text); };
    m_pageContext.openUrl = [this](const QUrl &url) { openUrl(url); };
    m_pageContext.showScreen = [this](int screen) { m_screens->show(screen); };
    m_pageContext.buildNumber = appBuildNumber();
    // A main view built later marks its nodes from the shown account itself.
    m_pageContext.changeicon = [this](int category, int node, const QString &picture) {
        if (auto *view = m_screens->page<MainViewPage>(Screen::MainView))
            view->changeicon(category, node, picture);
    };
    m_pageContext.rawReply = [window = QPointer<QObject>(this)](const QByteArray &body) {
        postRawReply(window, body);
    };
    SecondaryWindows::install(m_pageContext, {this, m_tasks.get(), [this](const QUrl &url) { openUrl(url); },
                                              [window = QPointer<QObject>(this)](const QByteArray &body) {
                                                  postRawReply(window, body);
                                              }});
    // One picture fetcher for every user list; a child of the window, whose
    // destruction stops and joins its threads.
    auto *pictures = new PictureFetcher(4, this);
    pictures->setLogSource([this] {
        const AccountSession *shown = m_currentAccount->current();
        return shown ? shown->login() : QString();
    });
    m_pageContext.pictures = pictures;
    m_screens = new PageRegistry(PagePanel1, Layout::kScreenPanelRect, &m_pageContext);
    registerScreens(*m_screens);
    // Every built page hears which account is shown; pages built later start with it.
    connect(m_currentAccount.get(), &CurrentAccount::switched, m_screens, &PageRegistry::setSession);
    // The screens built later get what the ones built now were given.
    connect(m_screens, &PageRegistry::pageBuilt, this, &frmmain::screenBuilt);
    // The screens the shell feeds row by row from the start are built now.
    // The main view and the raw reply view, the costliest, are built when
    // first shown: nothing the start does needs them.
    for (int value : {Screen::Overview, Screen::ActivityLog, Screen::ManageUsers, Screen::Settings})
        m_screens->ensure(value);
    m_overview = m_screens->page<OverviewPage>(Screen::Overview);
    m_manage = m_screens->page<ManageUsersPage>(Screen::ManageUsers);
    auto *settings = m_screens->page<AppSettingsPage>(Screen::Settings);
    StyleGrid1 = m_overview->c.accountGrid;
    StyleGrid2 = m_screens->page<ActivityPage>(Screen::ActivityLog)->c.logGrid;
    StyleGrid3 = m_manage->c.accountGrid;
    PictureButton19 = m_manage->c.updateUsernameButton;
    PictureButton43 = m_manage->c.optimizeDatabaseButton;
    TextField79 = settings->c.TextField79;
    TextField78 = settings->c.TextField78;
    CheckBox1 = settings->c.CheckBox1;
    CheckBox16 = settings->c.CheckBox16;
    CheckBox22 = settings->c.CheckBox22;
    CheckBox23 = settings->c.CheckBox23;
    connect(m_overview, &OverviewPage::openAccount, this, &frmmain::openChosen);
    connect(m_manage, &ManageUsersPage::renameAccount, this, &frmmain::renameAccount);
    connect(m_manage, &ManageUsersPage::optimizeAccount, this, &frmmain::optimizeAccount);
    // A removed account's session goes (its connection before its file); shown, none is shown.
    connect(m_manage, &ManageUsersPage::accountRemoved, this, [this](const QString &login) {
        // Searches run only from the main view's pages: without it there are none.
        if (auto *view = m_screens->page<MainViewPage>(Screen::MainView); view && view->c.workPanel)
            SearchCentre::of(view->c.workPanel, &m_pageContext).stopAccount(login);
        m_currentAccount->close(login);
    });
    // A reset account that is shown: its pages are handed its session again and refill.
    connect(m_manage, &ManageUsersPage::accountReset, this, [this](const QString &login) {
        if (AccountSession *shown = m_currentAccount->current(); shown && shown == m_currentAccount->session(login))
            m_screens->setSession(shown);
    });
    connect(m_removals, &AccountRemoval::finished, this,
            [this](const QString &login, ManageAccounts::DeleteOutcome outcome) {
                if (outcome == ManageAccounts::DeleteOutcome::Failed)
                    tell(Text::get(u"App.kAccountFileNotDeleted").arg(login));
            });
}

void frmmain::screenBuilt(Page *page)
{
    if (auto *view = qobject_cast<MainViewPage *>(page)) {
        // The side panel comes from its plug-in; without it the main view
        // shows an empty slot.
        QString error;
        if (NavrailFactory *factory = loadNavrailFactory(pluginFolder(), &error))
            view->createNavrail(factory);
        else
            qWarning("Plumora: no side panel: %s", qPrintable(error));
        // An account shown before the view existed: the view takes it as if
        // it had been switched to (side panel caption, node marks, values).
        if (AccountSession *shown = m_screens->session())
            view->accountSwitched(shown);
    } else if (auto *raw = qobject_cast<RawReplyPage *>(page)) {
        if (!m_rawReply.isNull())
            raw->showReply(m_rawReply);
    }
}

MainViewPage *frmmain::mainView() const
{
    return static_cast<MainViewPage *>(m_screens->ensure(Screen::MainView));
}

void frmmain::showRawReply(const QByteArray &body)
{
    // Kept for the view when it is not built yet: it shows the last reply
    // when first shown.
    m_rawReply = body;
    if (auto *view = m_screens->page<RawReplyPage>(Screen::RawReply))
        view->showReply(body);
}

// ---------------------------------------------------------------- opening

void frmmain::Event_Open()
{
    // 1. Data-folder start: open the folder, hide, and quit through the close
    //    handling; the opening goes on meanwhile.
    if (KeyState::isHeld(Qt::Key_D)) {
        DataFolder::ensure();
        openUrl(QUrl::fromLocalFile(DataFolder::path()));
        hide();
        quitnow = true;
        requestQuit();
    }
    // 2-4. Title, size and place.
    setWindowTitle(mainWindowTitle(appBuildNumber()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(mainWindowGeometry(screen->availableGeometry().size(), QSize(800, 530)));
    // 5. First activity-log line.
    doActivity(Text::get(u"Module1.Plumora_loaded"), Text::get(u"Module1.system1"));
    // 7. The update-check worker starts here once the update check is built.
    // 8-12 follow once the global database is open (opened()).
    openDB();
}

namespace {
// The global database as a Task opened it.
struct OpenedGlobalDb
{
    std::shared_ptr<GlobalDb> db;
    GlobalDb::OpenResult result = GlobalDb::OpenResult::ErrorCreating;
    std::exception_ptr fault; // thrown by the open, raised again on the GUI thread
};
} // namespace

void frmmain::openDB()
{
    // The key derivation of a keyed open costs about 100 ms: the connection
    // is opened on a Task and handed to the GUI thread, so the window shows
    // meanwhile. Until it is open the window takes no commands (nothing a
    // user could start may find the database closed), and a close waits for
    // the opening to end (beginShutdown).
    if (m_opening)
        return;
    m_opening = true;
    enableCommands(false);
    m_tasks->start(
        QStringLiteral("globaldb"), this,
        [](Task &) {
            OpenedGlobalDb opened;
            try {
                opened.db = std::make_shared<GlobalDb>();
                const QByteArray key = DataFolder::ensure() ? DataFolder::encryptionKey() : QByteArray();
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
            openFinished(std::move(*opened.db), opened.result);
        });
}

void frmmain::enableCommands(bool enabled)
{
    enabletoolbar(enabled);
    centralWidget()->setEnabled(enabled);
    m_checkUpdate->setEnabled(enabled);
}

void frmmain::endOpening()
{
    m_opening = false;
    enableCommands(true);
    // A close asked for during the opening goes ahead now.
    if (m_shutdownAfterOpening)
        requestQuit();
}

void frmmain::openFinished(GlobalDb &&connection, GlobalDb::OpenResult result)
{
    // A fault in what follows reaches the error report, which ends the
    // program: the opening ends then too, or that end would wait for it.
    auto fault = qScopeGuard([this] { endOpening(); });
    switch (result) {
    case GlobalDb::OpenResult::Ok:
        db = std::move(connection);
        break;
    case GlobalDb::OpenResult::CouldNotConnect:
        tell(Text::displayText(u"Module1.Could_not_connect_to_dat"));
        break;
    case GlobalDb::OpenResult::ErrorCreating:
        tell(Text::displayText(u"Module1.Error_creating_database"));
        break;
    }
    // 9. Settings.
    loadsettings();
    // The consumer credentials, before any account signs a request; missing
    // ones are asked for when an account needs them.
    if (db.isOpen())
        frmconsumer::install(db, this);
    // 10. One account worker per known account.
    if (db.isOpen())
        for (const QString &login : db.accounts())
            createuser(login);
    // 11. The queue worker, on its own connection to the global database.
    //     Without the database nothing can be queued.
    if (db.isOpen()) {
        std::shared_ptr<WorkerThread> queue;
        if (m_makeQueueWorker) {
            queue = m_makeQueueWorker();
        } else {
            const QPointer<QObject> window(this);
            queue = std::make_shared<fubthread>(
                fubthread::registryLookup([window](const QByteArray &body) { postRawReply(window, body); }));
        }
        if (queue) {
            queue->start();
            setQueueWorker(std::move(queue));
        }
    }
    // 12. The list views take their roles when they exist.
    fault.dismiss();
    endOpening();
    emit opened();
}

void frmmain::loadsettings()
{
    if (db.isOpen())
        db.loadsettings(GlobalSettings::instance());
}

void frmmain::savesettings()
{
    if (!db.isOpen())
        return; // the start already said that the database could not be used
    if (const DbStatus st = db.savesettings(GlobalSettings::instance().values()); !st) {
        qWarning("Plumora: settings not saved: %s", qPrintable(st.error().message()));
        tell(Text::get(u"App.kSettingsNotSaved").arg(st.error().message()));
    }
}

void frmmain::createuser(const QString &login)
{
    if (startAccount(login))
        m_manage->addAccount(login);
}

std::shared_ptr<userthread> frmmain::startAccount(const QString &login)
{
    // The worker's overview row lives in the overview table, which
    // StyleGrid1 mirrors; it shows at once.
    WorkerEnvironment env;
    env.window = m_services.get();
    env.makeActions = m_makeActions;
    std::shared_ptr<userthread> worker = UserThreads::instance().createuser(login, std::move(env));
    if (worker)
        refreshOverview();
    return worker;
}

// ---------------------------------------------------------------- activity log

void frmmain::doActivity(const QString &message, const QString &source)
{
    ActivityLog::instance().append(message, source);
}

void frmmain::showActivityLine(const QString &line)
{
    m_screens->page<ActivityPage>(Screen::ActivityLog)->addLine(line);
}

// ---------------------------------------------------------------- accounts overview

void frmmain::refreshOverview()
{
    // Cleared before reading, so a change made meanwhile posts a new refresh.
    m_overviewPending->store(false);
    m_overview->showRows(OverviewTable::instance().rows());
}

// ---------------------------------------------------------------- workers

void frmmain::setQueueWorker(std::shared_ptr<WorkerThread> worker)
{
    m_fub = std::move(worker);
}

// ---------------------------------------------------------------- ending

void frmmain::requestQuit()
{
    UiBridge::post(QPointer<QObject>(this), [] {
        if (g_instance)
            g_instance->beginShutdown();
    });
}

void frmmain::closeEvent(QCloseEvent *event)
{
    // A close is never refused, but the window is only hidden here: the
    // shutdown ends the program when it is done.
    event->ignore();
    beginShutdown();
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
} // namespace

void frmmain::beginShutdown()
{
    if (m_shutdown)
        return;
    quitnow = true;
    if (m_opening) {
        // The opening ends first (it starts the workers the shutdown stops);
        // the window goes now.
        hide();
        m_shutdownAfterOpening = true;
        return;
    }
    // One-shot tasks are stopped at once (a PIN exchange aborts its transfer)
    // and waited for at the end.
    m_tasks->stopAll();
    hide();
    m_closing = new frmclosing;
    m_closing->setAttribute(Qt::WA_DeleteOnClose);
    m_closing->show();

    ShutdownSequence::Hooks hooks;
    hooks.setStep = [closing = QPointer<frmclosing>(m_closing)](const QString &step) {
        if (closing)
            closing->c.stepLabel->setText(step);
    };
    hooks.saveSettings = [this] {
        savesettings();
        m_screens->saveShown(); // the main view: the shown work page
    };
    hooks.closeGlobalDb = [this] { db.close(); };
    hooks.queueWorker = [this]() -> std::optional<StoppableWorker> {
        if (!m_fub)
            return std::nullopt;
        return stoppable(QString(), m_fub, {});
    };
    hooks.accountWorkers = [] {
        std::vector<StoppableWorker> out;
        for (const std::shared_ptr<userthread> &w : UserThreads::instance().all())
            out.push_back(stoppable(w->login(), w, [w] { w->close(); }));
        return out;
    };
    hooks.otherWorkers = [this] {
        std::vector<StoppableWorker> out;
        // Removed accounts' workers were asked to stop; their files go once they ended.
        if (!m_removals->pending().isEmpty())
            out.push_back(StoppableWorker{QString(), [] {}, [this] { return m_removals->pending().isEmpty(); }, {}});
        if (!m_tasks->allEnded())
            out.push_back(StoppableWorker{QString(), [this] { m_tasks->stopAll(); },
                                          [this] { return m_tasks->allEnded(); },
                                          [this] { m_tasks->joinEnded(); }});
        return out;
    };
    hooks.finished = [this](bool allEnded) {
        m_allEnded = allEnded;
        if (m_exit)
            m_exit(0);
        else
            QCoreApplication::exit(0);
    };
    m_shutdown = new ShutdownSequence(std::move(hooks), this);
    m_shutdown->start();
}

void frmmain::quittimer_Action()
{
    quitnow = true;
    requestQuit();
}

// ---------------------------------------------------------------- messages

bool frmmain::ask(const QString &title, const QString &text)
{
    if (m_messages.ask)
        return m_messages.ask(title, text);
    return QMessageBox::question(isVisible() ? this : nullptr, title, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void frmmain::openUrl(const QUrl &url)
{
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void frmmain::showMessage(const QString &text)
{
    tell(text);
}

void frmmain::tell(const QString &text)
{
    if (m_messages.tell) {
        m_messages.tell(text);
        return;
    }
    QMessageBox::information(isVisible() ? this : nullptr, Text::get(u"App.kProgramName"), text);
}
