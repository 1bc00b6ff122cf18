// The main window's menu bar, toolbar, authorization timers, the Update
// Username window and database optimisation.
#include "mainwindow/frmmain.h"

#include "mainwindow/currentaccount.h"
#include "pages/contentaccess.h"
#include "pages/directmessages.h"
#include "pages/makerpages.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/overview.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"

#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/stylegrid.h"
#include "store/datafolder.h"
#include "store/dbmaintenance.h"
#include "store/globalsettings.h"
#include "text/catalogue.h"
#include "windows/frmsetuser.h"
#include "account/overviewrow.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Looks up the named picture and wraps it in an icon. A null pixmap gives an empty QIcon, so the
// toolbar button shows only its caption instead of failing.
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
    // Lays out a title, the login line and an explanation, with a single Close button. Close
    // rejects the dialog, which emits finished() with a non-accepted result; the timer handler
    // relies on that signal.
    explicit AuthStandIn(const QString &login, QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(Text::get(u"App.kAuthorization"));
        auto *layout = new QVBoxLayout(this);
        // arg() puts the account's login into the catalogue text's first placeholder.
        layout->addWidget(new QLabel(Text::get(u"App.kSignInWithAccount").arg(login), this));
        layout->addWidget(new QLabel(Text::get(u"App.kAuthorizationUnavailable"), this));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
};
} // namespace

void frmmain::buildMenuBar()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar1"));

    QMenu *file = bar->addMenu(Text::get(u"Module1.File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // The action is also kept in m_checkUpdate, so code outside this method can reach the same
    // menu item.
    QAction *check = m_checkUpdate = file->addAction(Text::get(u"App.kCheckForUpdate"));
    check->setObjectName(QStringLiteral("checkupdate"));
    connect(check, &QAction::triggered, this, [this] { _checkupdate_Action(); });
    QAction *quit = file->addAction(Text::get(u"Module1.Quit"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    // Qt maps Ctrl to Command on macOS, so one sequence covers both platforms.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] { _FileQuit_Action(); });

    QMenu *edit = bar->addMenu(Text::get(u"Module1.Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    EditMenu::build(edit);
}

void frmmain::buildToolbar()
{
    Toolbar11 = new QToolBar(this);
    Toolbar11->setObjectName(QStringLiteral("Toolbar11"));
    Toolbar11->setMovable(false);
    Toolbar11->setFloatable(false);
    Toolbar11->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Blocks the right-click menu QMainWindow would otherwise show for its toolbars, so the
    // toolbar cannot be hidden that way.
    Toolbar11->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar11);

    // One row per toolbar entry, added in table order. A null icon turns the row into a separator;
    // the other fields then go unused except the name.
    struct Item
    {
        const char *name;
        const char *key;     // catalogue key, or nullptr for a fixed caption
        const char *caption; // fixed caption
        const char *icon;    // nullptr: separator
    };
    // Each name becomes the action's objectName, and Toolbar11_Action dispatches on those names.
    // Renaming a row here means changing the matching string there.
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
            a = Toolbar11->addSeparator();
            a->setText(QStringLiteral("Untitled")); // the separator's name, never shown
        } else {
            // The fixed caption is used only when key is null. Every non-separator row here has a
            // key, so each caption comes from the catalogue.
            const QString caption =
                it.key ? Text::get(QString::fromLatin1(it.key)) : QString::fromLatin1(it.caption);
            a = Toolbar11->addAction(picture(it.icon), caption);
        }
        a->setObjectName(QString::fromLatin1(it.name));
    }
    // A single handler serves every toolbar action through actionTriggered; separators never
    // trigger.
    connect(Toolbar11, &QToolBar::actionTriggered, this, &frmmain::Toolbar11_Action);
}

void frmmain::Toolbar11_Action(QAction *item)
{
    // The shown screen saves first (the main view: its shown work page and
    // the account's bound settings); an account shown on the main view is
    // marked idle in the overview, whichever item was clicked.
    const bool fromMainView = PagePanel1->value() == Screen::MainView;
    m_screens->saveShown();
    if (fromMainView)
        ContentAccess::showStatus(m_currentAccount->current(), Text::get(u"Module1.Idle1"));
    const QString name = item->objectName();
    // Maps five toolbar names to PagePanel1 values; a match switches screens and ends the handler.
    const std::pair<const char *, int> screens[] = {
        {"overview", Screen::Overview}, {"status", Screen::ActivityLog}, {"manage", Screen::ManageUsers},
        {"settings", Screen::Settings}, {"tools", Screen::Tools},
    };
    for (const auto &[toolName, value] : screens)
        if (name == QLatin1String(toolName)) {
            PagePanel1->setValue(value); // the registry builds a screen not built yet
            return;
        }
    if (name == QLatin1String("switch")) {
        QMenu menu(this);
        // Grid rows count from 1 here, and column 1 gives each entry's caption. The row number
        // goes into the action's data so the choice can be reselected. Example: with three rows,
        // picking the second entry selects row 2, then loadUserSettings opens the login now
        // selected in the overview.
        for (int row = 1; row <= StyleGrid1->Rows(); ++row)
            menu.addAction(StyleGrid1->CellText(1, row).trimmed())->setData(row);
        // exec blocks until the menu closes and returns null when it is dismissed; nothing changes
        // then.
        if (QAction *chosen = menu.exec(QCursor::pos())) {
            StyleGrid1->SelectRow(chosen->data().toInt());
            loadUserSettings();
        }
    } else if (name == QLatin1String("help")) {
        openUrl(MakerPages::tutorial());
    } else if (name == QLatin1String("support")) {
        openUrl(MakerPages::supportHome());
    }
}

void frmmain::saveUserSettings()
{
    m_screens->saveShown();
}

// Opens whatever login the overview has selected; an empty selection only shows a message.
void frmmain::loadUserSettings()
{
    openChosen(m_overview->selectedLogin());
}

void frmmain::openChosen(const QString &login)
{
    // With no login there is nothing to open, so the shown account and screen stay as they are.
    if (login.isEmpty()) {
        tell(Text::displayText(u"Module1.You_must_select_a_user_f"));
        return;
    }
    openAccount(login);
}

// Returns true once the account is open and the main view shows its tweet search page. It returns
// false when the user declines the switch or no session exists for the login.
bool frmmain::openAccount(const QString &login)
{
    // The case-insensitive compare means reopening "Alice" as "alice" is not a switch and asks
    // nothing.
    if (const AccountSession *shown = m_currentAccount->current();
        shown && shown->login().compare(login, Qt::CaseInsensitive) != 0 && !continueUserSwitch()) {
        // After a declined switch the still-shown account's main view comes back.
        m_screens->show(Screen::MainView);
        return false;
    }
    // The shown page saves while the account it belongs to is still shown.
    m_screens->saveShown();
    // open() returns null for an unknown login; the error then names the login that was asked for.
    AccountSession *session = m_currentAccount->open(login);
    if (!session) {
        tell(Text::get(u"Module1.No_such_account") + QLatin1Char(' ') + login);
        return false;
    }
    m_screens->show(Screen::MainView);
    mainView()->showWorkPage(Nav::TweetSearch);
    // A worker that exists but is not logged in triggers a notice. A null worker triggers none.
    if (const std::shared_ptr<userthread> &worker = session->worker(); worker && !worker->isloggedin)
        tell(session->login() + QLatin1Char(' ') + Text::displayText(u"Module1.is_not_currently_logged") +
             QStringLiteral("\n\n") + Text::displayText(u"Module1.You_can_change_settings"));
    return true;
}

// Asks only when the direct messages page exists, is running and an account is shown; otherwise it
// returns true at once. On confirmation the run is cancelled before the caller switches accounts.
bool frmmain::continueUserSwitch()
{
    auto *messages = mainView()->workPages().page<DirectMessagesPage>(Nav::DirectMessages);
    const AccountSession *shown = m_currentAccount->current();
    if (!messages || !messages->runShown() || !shown)
        return true;
    const QString text = Text::displayText(u"Module1.Are_you_sure_that_you_sw") + QStringLiteral("\n\n") +
                         Text::displayText(u"Module1.You_are_currently_runnin") + QLatin1Char(' ') + shown->login() +
                         QLatin1Char(' ') + Text::displayText(u"Module1.If_you_switch_users_t") +
                         QStringLiteral("\n\n") + Text::displayText(u"Module1.To_avoid_this_we_highly");
    if (!ask(Text::get(u"Module1.Switch_Users"), text))
        return false;
    messages->cancelRun();
    return true;
}

void frmmain::enabletoolbar(bool enabled)
{
    // Every action is included, separators as well.
    for (QAction *a : Toolbar11->actions())
        a->setEnabled(enabled);
}

bool frmmain::_FileQuit_Action()
{
    requestQuit();
    return true;
}

bool frmmain::_checkupdate_Action()
{
    // The update check is an optional callback; when it is unset, the menu item does nothing.
    if (m_updateCheck)
        m_updateCheck();
    return true;
}

// ---------------------------------------------------------------- authorization

void frmmain::authtimer_Action()
{
    // The local copy keeps the account alive for the window and its finished handler, even if
    // authuser is reset meanwhile.
    const std::shared_ptr<userthread> account = authuser;
    if (!account)
        return;
    // The setting's live value decides, also when it changed after the timer started.
    const bool embedded = GlobalSettings::instance().embededbrowser();
    // A missing factory, or one that returns null, both lead to the built-in window.
    QDialog *window = m_authWindowFactory ? m_authWindowFactory(embedded, account) : nullptr;
    if (!window) {
        window = new AuthStandIn(account->login(), this);
        // Closing without an accepted PIN turns the account off and ends the
        // authorization, as the real windows do.
        connect(window, &QDialog::finished, this, [account] {
            account->actions().DisableAcct();
            SharedWorkerState::instance().oauthinprogress = false;
        });
    }
    // open() is non-blocking, so the handler returns at once. WA_DeleteOnClose frees the window,
    // and with it the lambda's captured account, once the window closes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void frmmain::authlogintimer_Action()
{
    // The worker is flagged and woken; it logs in on its own thread at its
    // next pass. Nothing here waits for it.
    if (const std::shared_ptr<userthread> account = authuser) {
        // The flag is set before wake() so the worker sees it on the pass that the wake starts.
        account->manuallogin = true;
        account->wake();
    }
}

// ---------------------------------------------------------------- rename

void frmmain::renameAccount(int row, const QString &login)
{
    // The window lists the new login on the manage screen itself.
    auto *window = new frmsetuser(m_accountServices, this);
    // The window frees itself on close; the finished lambda reads its result before that happens.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A renamed account's session (on the old login's file) goes; shown, none is shown.
    connect(window, &QDialog::finished, this, [this, window, login] {
        // Only a Renamed outcome closes the session, looked up by the old login captured when the
        // window opened.
        if (window->lastResult().outcome == AccountRename::Outcome::Renamed)
            m_currentAccount->close(login);
    });
    // The previous login, grid row and grid are given before open(), so the window has them when
    // it shows.
    window->setPreviousLogin(login);
    window->userindex = row;
    window->manageGrid = StyleGrid3;
    // Modal; nothing here waits for it to close.
    window->open();
}

// ---------------------------------------------------------------- optimisation

void frmmain::optimizeAccount(const QString &login)
{
    // m_optimizing is cleared only in optimizeFinished, so a second request while one runs returns
    // silently.
    if (m_optimizing)
        return; // one optimisation at a time
    if (!ask(Text::get(u"App.kOptimizeTitle"), Text::displayText(u"App.kOptimizeQuestion").arg(login)))
        return;

    // The database file is the lowercased login plus ".pl3" in the data folder; "Alice" gives
    // alice.pl3. An invalid login yields an empty path and a message instead.
    const QString file = GlobalDb::isValidLogin(login)
                             ? DataFolder::filePath(login.toLower() + QStringLiteral(".pl3"))
                             : QString();
    if (file.isEmpty()) {
        tell(Text::get(u"App.kNotAValidAccount").arg(login));
        return;
    }
    // The key and path are read here and captured by value, so the task body uses no window state.
    const QByteArray key = DataFolder::encryptionKey();
    m_optimizing = true;
    // The button stays disabled until optimizeFinished re-enables it.
    PictureButton43->setEnabled(false);
    m_tasks->start(
        QStringLiteral("optimize"), this, [file, key](Task &) { return vacuumDatabase(file, key); },
        [this, login](DbStatus result) { optimizeFinished(login, result); });
}

void frmmain::optimizeFinished(const QString &login, const DbStatus &result)
{
    m_optimizing = false;
    PictureButton43->setEnabled(true);
    // DbStatus converts to true on success. On failure the message receives the login and the
    // error's own text.
    if (result)
        tell(Text::get(u"App.kDatabaseOptimized"));
    else
        tell(Text::get(u"App.kDatabaseNotOptimized").arg(login, result.error().message()));
}
