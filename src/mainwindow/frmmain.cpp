#include "mainwindow/frmmain.h"

#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "lists/picturefetcher.h"
#include "navrail/navrailapi.h"
#include "pages/activity.h"
#include "pages/appsettings.h"
#include "pages/contentaccess.h"
#include "pages/directmessages.h"
#include "pages/frame_layout.h"
#include "pages/mainview.h"
#include "pages/makerpages.h"
#include "pages/manageusers.h"
#include "pages/overview.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "pages/rawreply.h"
#include "platform/database.h"
#include "platform/pluginfolder.h"
#include "platform/task.h"
#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/stylegrid.h"
#include "program/currentaccount.h"
#include "program/program.h"
#include "program/searchcentre.h"
#include "store/activitylog.h"
#include "store/globalsettings.h"
#include "text/catalogue.h"
#include "windows/frmconsumer.h"
#include "windows/frmsetuser.h"
#include "windows/secondarywindows.h"
#include "worker/accountsession.h"
#include "worker/manageaccounts.h"
#include "worker/workerservices.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {
QIcon picture(const char *name)
{
    const QPixmap p = Pictures::get(QString::fromLatin1(name));
    return p.isNull() ? QIcon() : QIcon(p);
}

// Stand-in for the authorization windows until they are built: names the
// account and explains that it cannot be authorized here. Accepts no PIN, so
// closing it turns the account off.
class AuthStandIn final : public QDialog
{
public:
    explicit AuthStandIn(const QString &login, QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(Text::get(u"App.kAuthorization"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(Text::get(u"App.kSignInWithAccount").arg(login), this));
        layout->addWidget(new QLabel(Text::get(u"App.kAuthorizationUnavailable"), this));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
};

// What the account workers ask of the main window. Called on a worker's
// thread; every call is posted to the GUI thread and returns at once. The
// program keeps it until its workers ended; calls that arrive after the
// window went do nothing.
class MainWindowServices final : public WindowServices
{
public:
    MainWindowServices(frmmain *window, const GlobalSettings &settings)
        : WindowServices(&settings), m_window(window)
    {
    }

    void startAuthorization(const std::shared_ptr<userthread> &worker) override
    {
        post([worker](frmmain &w) {
            w.authuser = WorkerHandle(worker);
            w.authtimer->start();
        });
    }
    void showMessage(const QString &text) override
    {
        post([text](frmmain &w) { w.showMessage(text); });
    }
    void rawReply(const QByteArray &body) override
    {
        post([body](frmmain &w) { w.showRawReply(body); });
    }
    void loadautoretweet(const QString &login) override
    {
        post([login](frmmain &w) {
            if (AccountSession *session = shownSession(w, login))
                session->notifyAutoretweet();
        });
    }
    void loadautorss(const QString &login) override
    {
        post([login](frmmain &w) {
            if (AccountSession *session = shownSession(w, login))
                session->notifyAutorss();
        });
    }

private:
    // The session of `login` when it is the account the pages show now; a
    // job of another account leaves the pages alone.
    static AccountSession *shownSession(frmmain &w, const QString &login)
    {
        const CurrentAccount &accounts = w.program().currentAccount();
        AccountSession *shown = accounts.current();
        return shown && shown == accounts.session(login) ? shown : nullptr;
    }

    void post(std::function<void(frmmain &)> call)
    {
        const QPointer<frmmain> window = m_window;
        UiBridge::post(QPointer<QObject>(window.data()), [window, call = std::move(call)] {
            if (window)
                call(*window);
        });
    }

    QPointer<frmmain> m_window; // read on the GUI thread only
};

} // namespace

frmmain::frmmain(Program &program, QWidget *parent) : QMainWindow(parent), m_program(program)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(Text::get(u"App.kWindowTitle"));
    setMaximumSize(32000, 32000);

    m_program.setWindowServices(std::make_unique<MainWindowServices>(this, m_program.settings()));

    buildMenuBar();
    buildToolbar();
    buildPages();
    // The content area (the screens) is 800 x 530 at least; the menu bar and
    // the toolbar come on top of it.
    setMinimumSize(800, 530 + barsHeight());
    resize(minimumSize());

    authtimer = new QTimer(this);
    authtimer->setObjectName(QStringLiteral("authtimer"));
    authtimer->setSingleShot(true);
    authtimer->setInterval(1);
    connect(authtimer, &QTimer::timeout, this, &frmmain::openAuthorizationWindow);
    authlogintimer = new QTimer(this);
    authlogintimer->setObjectName(QStringLiteral("authlogintimer"));
    authlogintimer->setSingleShot(true);
    authlogintimer->setInterval(1);
    connect(authlogintimer, &QTimer::timeout, this, &frmmain::logInAuthorizedAccount);
    quittimer = new QTimer(this);
    quittimer->setObjectName(QStringLiteral("quittimer"));
    quittimer->setSingleShot(true);
    quittimer->setInterval(4002);
    connect(quittimer, &QTimer::timeout, this, &frmmain::quitByTimer);

    // The opening: commands are off until the global database is open (nothing
    // a user could start may find it closed).
    connect(&m_program, &Program::opening, this, [this] { enableCommands(false); });
    connect(&m_program, &Program::databaseOpened, this, &frmmain::databaseOpened);
    // A new worker's overview row shows at once.
    connect(&m_program, &Program::workerStarted, this, &frmmain::refreshOverview);
    connect(&m_program, &Program::accountStarted, this,
            [this](const QString &login) { m_manage->addAccount(login); });
    connect(&m_program, &Program::opened, this, [this] { enableCommands(true); });
    if (m_program.isOpening())
        enableCommands(false);
    // The shutdown: the window goes at once; the shown page saves.
    connect(&m_program, &Program::shuttingDown, this, [this] {
        hide();
        m_screens->saveShown(); // the main view: the shown work page
    });

    // The overview grid follows the overview table: a change on any thread
    // posts one refresh, which reads the table as it then stands.
    const QPointer<frmmain> window(this);
    (void)m_program.overview().subscribe(
        [window, pending = m_overviewPending](const OverviewTable::Change &) {
            if (!pending->exchange(true))
                UiBridge::post(QPointer<QObject>(window.data()), [window] {
                    if (window)
                        window->refreshOverview();
                });
        });
    refreshOverview();

    // The log's lines reach the grid in the order they were written: the
    // listener runs under the log's lock and posts in that order.
    const QStringList earlier =
        ActivityLog::instance().subscribe([window](std::uint64_t, const QString &line) {
            UiBridge::post(QPointer<QObject>(window.data()), [window, line] {
                if (window)
                    window->showActivityLine(line);
            });
        });
    for (const QString &line : earlier)
        showActivityLine(line);
}

frmmain::~frmmain()
{
    ActivityLog::instance().subscribe({});
    m_program.overview().subscribe({});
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
    m_screenPanel = Layout::screenPanel(*m_frame);

    m_pageContext.window = this;
    m_pageContext.db = &m_program.db();
    m_pageContext.settings = &m_program.settings();
    m_pageContext.current = &m_program.currentAccount();
    m_pageContext.accounts = &m_program;
    m_pageContext.removals = &m_program.removals();
    m_pageContext.tasks = &m_program.tasks();
    m_pageContext.searches = &m_program.searches();
    m_pageContext.openUrl = [this](const QUrl &url) { openUrl(url); };
    m_pageContext.showScreen = [this](int screen) { m_screens->show(screen); };
    m_pageContext.buildNumber = m_program.buildNumber;
    // A main view built later marks its nodes from the shown account itself.
    m_pageContext.changeicon = [this](int category, int node, const QString &picture) {
        if (auto *view = m_screens->page<MainViewPage>(Screen::MainView))
            view->changeicon(category, node, picture);
    };
    m_pageContext.rawReply = [this](const QByteArray &body) { m_program.windowServices().rawReply(body); };
    SecondaryWindows::install(
        m_pageContext,
        {this, &m_program.tasks(), [this](const QUrl &url) { openUrl(url); }, m_pageContext.rawReply});
    // One picture fetcher for every user list; a child of the window, whose
    // destruction stops and joins its threads.
    auto *pictures = new PictureFetcher(4, this);
    pictures->setLogSource([this] {
        const AccountSession *shown = m_program.currentAccount().current();
        return shown ? shown->login() : QString();
    });
    m_pageContext.pictures = pictures;
    m_screens = new PageRegistry(m_screenPanel, Layout::kScreenPanelRect, &m_pageContext);
    registerScreens(*m_screens);
    // Every built page hears which account is shown; pages built later start with it.
    connect(&m_program.currentAccount(), &CurrentAccount::switched, m_screens, &PageRegistry::setSession);
    connect(&m_program.currentAccount(), &CurrentAccount::reopened, m_screens, &PageRegistry::reopenSession);
    // The screens built later get what the ones built now were given.
    connect(m_screens, &PageRegistry::pageBuilt, this, &frmmain::screenBuilt);
    // The screens the shell feeds row by row from the start are built now,
    // but for the activity log, whose lines wait here until it is built.
    // Every other one (the main view and the raw reply view, the costliest,
    // and the Settings screen, which shows the settings model as it stands
    // when built) is built when first shown: nothing the start does needs them.
    for (int value : {Screen::Overview, Screen::ManageUsers})
        m_screens->ensure(value);
    m_overview = m_screens->page<OverviewPage>(Screen::Overview);
    m_manage = m_screens->page<ManageUsersPage>(Screen::ManageUsers);
    connect(m_overview, &OverviewPage::openAccount, this, &frmmain::openChosen);
    connect(m_manage, &ManageUsersPage::renameAccount, this, &frmmain::renameAccount);
    connect(m_manage, &ManageUsersPage::optimizeAccount, this, &frmmain::optimizeAccount);
    // A removed account's session goes (its connection before its file); shown, none is shown.
    connect(m_manage, &ManageUsersPage::accountRemoved, this, [this](const QString &login) {
        m_program.searches().stopAccount(login, SearchCentre::AccountStop::Removed);
        m_program.currentAccount().close(login);
    });
    // A reset account that is shown: its pages are handed its session again and refill.
    connect(m_manage, &ManageUsersPage::accountReset, this, [this](const QString &login) {
        CurrentAccount &current = m_program.currentAccount();
        if (AccountSession *shown = current.current(); shown && shown == current.session(login))
            m_screens->setSession(shown);
    });
    connect(&m_program.removals(), &AccountRemoval::finished, this,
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
    } else if (auto *log = qobject_cast<ActivityPage *>(page)) {
        log->addLines(std::exchange(m_logLines, {}));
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

void frmmain::enableCommands(bool enabled)
{
    enableToolbar(enabled);
    centralWidget()->setEnabled(enabled);
    m_checkUpdate->setEnabled(enabled);
}

void frmmain::databaseOpened(GlobalDb::OpenResult result)
{
    switch (result) {
    case GlobalDb::OpenResult::Ok:
        // The consumer credentials, before any account signs a request;
        // missing ones are asked for when an account needs them.
        frmconsumer::install(m_program.db(), &m_program.accounts(), this);
        break;
    case GlobalDb::OpenResult::CouldNotConnect:
        tell(Text::displayText(u"Module1.Could_not_connect_to_dat"));
        break;
    case GlobalDb::OpenResult::ErrorCreating:
        tell(Text::displayText(u"Module1.Error_creating_database"));
        break;
    }
}

void frmmain::createuser(const QString &login)
{
    // The worker's overview row lives in the overview table, which the
    // overview grid mirrors; it shows at once (workerStarted).
    if (m_program.startAccount(login))
        m_manage->addAccount(login);
}

// ---------------------------------------------------------------- activity log

void frmmain::showActivityLine(const QString &line)
{
    if (auto *log = m_screens->page<ActivityPage>(Screen::ActivityLog))
        log->addLine(line);
    else
        m_logLines.append(line); // shown, in this order, when the screen is built
}

// ---------------------------------------------------------------- accounts overview

void frmmain::refreshOverview()
{
    // Cleared before reading, so a change made meanwhile posts a new refresh.
    m_overviewPending->store(false);
    m_overview->showRows(m_program.overview().rows());
}

// ---------------------------------------------------------------- ending

void frmmain::closeEvent(QCloseEvent *event)
{
    // A close is never refused, but the window is only hidden here: the
    // shutdown ends the program when it is done.
    event->ignore();
    m_program.shutDown();
}

void frmmain::quitByTimer()
{
    m_program.quitnow = true;
    m_program.requestQuit();
}

// ---------------------------------------------------------------- menus and toolbar

int frmmain::barsHeight() const
{
    // The layout's minimum is the content area's minimum and the bars above it.
    return layout()->totalMinimumSize().height() - centralWidget()->minimumHeight();
}

void frmmain::buildMenuBar()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar1"));

    QMenu *file = bar->addMenu(Text::get(u"Module1.File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction *check = m_checkUpdate = file->addAction(Text::get(u"App.kCheckForUpdate"));
    check->setObjectName(QStringLiteral("checkupdate"));
    connect(check, &QAction::triggered, this, &frmmain::checkForUpdate);
    QAction *quit = file->addAction(Text::get(u"Module1.Quit"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &frmmain::quit);

    QMenu *edit = bar->addMenu(Text::get(u"Module1.Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    EditMenu::build(edit);
}

void frmmain::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar11"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    struct Item
    {
        const char *name;
        const char *key;     // catalogue key, or nullptr for a fixed caption
        const char *caption; // fixed caption
        const char *icon;    // nullptr: separator
    };
    static const Item items[] = {
        {"overview", "Module1.Overview", nullptr, "detailsicon"},
        {"switch", "Module1.Open_User", nullptr, "switchusers"},
        {"ToolItem2", nullptr, nullptr, nullptr},
        {"manage", "Module1.Manage_Users", nullptr, "manageusers"},
        {"settings", "Module1.Settings1", nullptr, "SystemControlPanelicon"},
        {"ToolItem5", nullptr, nullptr, nullptr},
        {"status", "Module1.Activity", nullptr, "activity"},
        {"ToolItem3", nullptr, nullptr, nullptr},
        {"tools", "App.kProTools", nullptr, "servicesnew"},
        {"ToolItem1", nullptr, nullptr, nullptr},
        {"support", "App.kSupport", nullptr, "support1"},
        {"help", "Module1.Help1", nullptr, "SymbolsHelpicon"},
    };
    for (const Item &it : items) {
        QAction *a = nullptr;
        if (!it.icon) {
            a = m_toolbar->addSeparator();
            a->setText(QStringLiteral("Untitled")); // the separator's name, never shown
        } else {
            const QString caption =
                it.key ? Text::get(QString::fromLatin1(it.key)) : QString::fromLatin1(it.caption);
            a = m_toolbar->addAction(picture(it.icon), caption);
        }
        a->setObjectName(QString::fromLatin1(it.name));
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this, &frmmain::runToolbarItem);
}

void frmmain::runToolbarItem(QAction *item)
{
    // The shown screen saves first (the main view: its shown work page and
    // the account's bound settings); an account shown on the main view is
    // marked idle in the overview, whichever item was clicked.
    const bool fromMainView = m_screenPanel->value() == Screen::MainView;
    m_screens->saveShown();
    if (fromMainView)
        ContentAccess::showStatus(&m_program.tasks(), m_program.currentAccount().current(),
                                  Text::get(u"Module1.Idle1"));
    const QString name = item->objectName();
    const std::pair<const char *, int> screens[] = {
        {"overview", Screen::Overview}, {"status", Screen::ActivityLog}, {"manage", Screen::ManageUsers},
        {"settings", Screen::Settings}, {"tools", Screen::Tools},
    };
    for (const auto &[toolName, value] : screens)
        if (name == QLatin1String(toolName)) {
            m_screenPanel->setValue(value); // the registry builds a screen not built yet
            return;
        }
    if (name == QLatin1String("switch")) {
        QMenu menu(this);
        StyleGrid *accounts = m_overview->c.accountGrid;
        for (int row = 1; row <= accounts->Rows(); ++row)
            menu.addAction(accounts->CellText(1, row).trimmed())->setData(row);
        if (QAction *chosen = menu.exec(QCursor::pos())) {
            accounts->SelectRow(chosen->data().toInt());
            openSelectedAccount();
        }
    } else if (name == QLatin1String("help")) {
        openUrl(MakerPages::tutorial());
    } else if (name == QLatin1String("support")) {
        openUrl(MakerPages::supportHome());
    }
}

void frmmain::openSelectedAccount()
{
    openChosen(m_overview->selectedLogin());
}

void frmmain::openChosen(const QString &login)
{
    if (login.isEmpty()) {
        tell(Text::displayText(u"Module1.You_must_select_a_user_f"));
        return;
    }
    openAccount(login);
}

bool frmmain::openAccount(const QString &login)
{
    if (const AccountSession *shown = m_program.currentAccount().current();
        shown && shown->login().compare(login, Qt::CaseInsensitive) != 0 && !continueUserSwitch()) {
        m_screens->show(Screen::MainView);
        return false;
    }
    // The shown page saves while the account it belongs to is still shown.
    m_screens->saveShown();
    AccountSession *session = m_program.currentAccount().open(login);
    if (!session) {
        tell(Text::get(u"Module1.No_such_account") + QLatin1Char(' ') + login);
        return false;
    }
    m_screens->show(Screen::MainView);
    mainView()->showWorkPage(Nav::TweetSearch);
    // Said once the account's file is open: the settings can be changed
    // then. A file that failed to open is told as such, and nothing more.
    if (session->isReady())
        adviseLoggedOut(session);
    else
        connect(
            session, &AccountSession::ready, this, [this, session] { adviseLoggedOut(session); },
            Qt::SingleShotConnection);
    return true;
}

void frmmain::adviseLoggedOut(const AccountSession *session)
{
    if (m_program.currentAccount().current() != session)
        return; // another account is shown by now
    if (const WorkerHandle &worker = session->worker(); worker && !worker.loggedIn())
        tell(session->login() + QLatin1Char(' ') + Text::displayText(u"Module1.is_not_currently_logged") +
             QStringLiteral("\n\n") + Text::displayText(u"Module1.You_can_change_settings"));
}

bool frmmain::continueUserSwitch()
{
    auto *messages = mainView()->workPages().page<DirectMessagesPage>(Nav::DirectMessages);
    const AccountSession *shown = m_program.currentAccount().current();
    if (!messages || !messages->runShown() || !shown)
        return true;
    const QString text = Text::displayText(u"Module1.Are_you_sure_that_you_sw") + QStringLiteral("\n\n") +
                         Text::displayText(u"Module1.You_are_currently_runnin") + QLatin1Char(' ') +
                         shown->login() + QLatin1Char(' ') +
                         Text::displayText(u"Module1.If_you_switch_users_t") + QStringLiteral("\n\n") +
                         Text::displayText(u"Module1.To_avoid_this_we_highly");
    if (!ask(Text::get(u"Module1.Switch_Users"), text))
        return false;
    messages->cancelRun();
    return true;
}

void frmmain::enableToolbar(bool enabled)
{
    for (QAction *a : m_toolbar->actions())
        a->setEnabled(enabled);
}

void frmmain::quit()
{
    m_program.requestQuit();
}

void frmmain::checkForUpdate()
{
    if (m_updateCheck)
        m_updateCheck();
}

// ---------------------------------------------------------------- authorization

void frmmain::openAuthorizationWindow()
{
    const WorkerHandle account = authuser;
    if (!account)
        return;
    // The setting's live value decides, also when it changed after the timer started.
    const bool embedded = m_program.settings().embededbrowser();
    QDialog *window = m_authWindowFactory ? m_authWindowFactory(embedded, account) : nullptr;
    if (!window) {
        window = new AuthStandIn(account.login(), this);
        // Closing without an accepted PIN turns the account off and ends the
        // authorization, as the real windows do; the turning off writes the
        // account's file, so it runs off the GUI thread.
        connect(window, &QDialog::finished, this, [this, account] {
            m_program.tasks().start(
                QStringLiteral("authorization off ") + account.login(), nullptr,
                [account](Task &) { account.turnOffByActions(); }, [] {});
            account.endAuthorization();
        });
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void frmmain::logInAuthorizedAccount()
{
    // The worker is flagged and woken; it logs in on its own thread at its
    // next pass. Nothing here waits for it.
    if (authuser)
        authuser.request(WorkerRequest::Login);
}

// ---------------------------------------------------------------- rename

void frmmain::renameAccount(int row, const QString &login)
{
    // The window lists the new login on the manage screen itself.
    auto *window = new frmsetuser(m_program.accountServices(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Done takes the account's session from the pages (shown, none is
    // shown): the copy is its last job (Program's takeSession).
    window->setPreviousLogin(login);
    window->userindex = row;
    window->manageGrid = m_manage->c.accountGrid;
    // Modal; nothing here waits for it to close.
    window->open();
}

// ---------------------------------------------------------------- optimisation

void frmmain::optimizeAccount(const QString &login)
{
    if (m_optimizing)
        return; // one optimisation at a time
    if (!ask(Text::get(u"App.kOptimizeTitle"), Text::displayText(u"App.kOptimizeQuestion").arg(login)))
        return;

    if (AccountDb::filePath(login).isEmpty()) {
        tell(Text::get(u"App.kNotAValidAccount").arg(login));
        return;
    }
    // A job of the account's ordered path, on its connection: what was asked
    // before it is stored first, what is asked after it waits for it.
    m_optimizing = true;
    m_manage->c.optimizeDatabaseButton->setEnabled(false);
    const bool queued = m_program.onAccountPath(
        login, [](Database &db) { return db.exec(QStringLiteral("VACUUM")); }, this,
        [this, login](const DbStatus &result) { optimizeFinished(login, result); });
    if (!queued)
        optimizeFinished(login,
                         DbError(DbError::Kind::NotOpen, 0,
                                 Text::displayText(u"Module1.No_such_account") + QLatin1Char(' ') + login));
}

void frmmain::optimizeFinished(const QString &login, const DbStatus &result)
{
    m_optimizing = false;
    m_manage->c.optimizeDatabaseButton->setEnabled(true);
    if (result)
        tell(Text::get(u"App.kDatabaseOptimized"));
    else
        tell(Text::get(u"App.kDatabaseNotOptimized").arg(login, result.error().message()));
}

// ---------------------------------------------------------------- messages

bool frmmain::ask(const QString &title, const QString &text)
{
    return UserMessages::ask(this, title, text);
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
    UserMessages::showModal(this, text);
}
