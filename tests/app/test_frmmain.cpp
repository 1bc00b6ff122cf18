#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "account/overviewrow.h"
#include "account/proxies.h"
#include "mainwindow/frmmain.h"
#include "navrail/navrailapi.h"
#include "pages/activity.h"
#include "pages/directmessages.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/overview.h"
#include "pages/pagelist.h"
#include "pages/rawreply.h"
#include "platform/database.h"
#include "platform/pluginfolder.h"
#include "platform/transaction.h"
#include "platform/transfersettings.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "program/currentaccount.h"
#include "shellfixture.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include "support/messagerecorder.h"
#include "windows/frmsetuser.h"
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <thread>

namespace {

class MainWindow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        recorder.emplace(told);
        recorder->answer = true;
        w->setOpenUrl([this](const QUrl &url) { opened.append(url); });
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
    }
    void TearDown() override
    {
        w.reset();
        program.reset();
        recorder.reset();
        ShellTest::TearDown();
    }
    QAction *item(const char *name) { return w->toolbar()->findChild<QAction *>(QString::fromLatin1(name)); }
    // The caption of the side panel's first category (the shown account's
    // name); without a side panel, or a category in it, a failure that says
    // so and an empty text, so that a test fails instead of crashing.
    QString sidePanelTitle() const
    {
        Navrail *panel = w->mainView() ? w->mainView()->navrail() : nullptr;
        if (!panel) {
            ADD_FAILURE() << "the program found no side panel (the navrail plug-in) in "
                          << pluginFolder().toStdString();
            return {};
        }
        const auto first = panel->Categories()->GetAt(0);
        if (!first) {
            ADD_FAILURE() << "the side panel has no category";
            return {};
        }
        return first->Text();
    }

    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w; // goes before the program
    QStringList told;
    std::optional<MessageRecorder> recorder; // its questions in recorder->asked
    QList<QUrl> opened;
};

TEST_F(MainWindow, ToolbarHasTwelveItemsAndSwitchesScreens)
{
    QStringList names;
    for (QAction *a : w->toolbar()->actions())
        names.append(a->objectName());
    EXPECT_EQ(names, (QStringList{"overview", "switch", "ToolItem2", "manage", "settings", "ToolItem5",
                                  "status", "ToolItem3", "tools", "ToolItem1", "support", "help"}));
    EXPECT_TRUE(item("ToolItem2")->isSeparator());
    EXPECT_EQ(item("tools")->text(), QStringLiteral("Pro Tools"));
    EXPECT_EQ(item("settings")->text(), QStringLiteral("Settings"));

    const std::pair<const char *, int> clicks[] = {{"status", 1}, {"manage", 2},    {"settings", 3},
                                                   {"tools", 9},  {"ToolItem5", 9}, {"overview", 0}};
    for (const auto &[name, value] : clicks) {
        w->runToolbarItem(item(name));
        EXPECT_EQ(w->screenPanel()->value(), value) << name;
    }

    w->enableToolbar(false);
    for (QAction *a : w->toolbar()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    w->enableToolbar(true);
    for (QAction *a : w->toolbar()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// Every Done returns to the accounts overview; a press on the Activity Log
// title shows the raw reply screen; Help and Support open the site's pages.
TEST_F(MainWindow, DoneButtonsTheLogTitleAndTheSitePages)
{
    struct Press
    {
        int screen;
        const char *control;
        int shown; // the screen afterwards
    };
    const Press presses[] = {
        {Screen::ActivityLog, "PictureButton23", Screen::Overview},
        {Screen::ManageUsers, "PictureButton16", Screen::Overview},
        {Screen::Settings, "PictureButton15", Screen::Overview},
        {Screen::OnlineHelp, "PictureButton14", Screen::Overview},
        {Screen::ActivityLog, "StaticText1", Screen::RawReply},
    };
    w->show();
    for (const Press &p : presses) {
        SCOPED_TRACE(p.control);
        w->screens().show(p.screen);
        QWidget *control = w->screens().page(p.screen)->controls().widget(QString::fromLatin1(p.control));
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w->screenPanel()->value(), p.shown);
    }
    // The title takes any button.
    w->screens().show(Screen::ActivityLog);
    QTest::mouseClick(
        w->screens().page(Screen::ActivityLog)->controls().widget(QStringLiteral("StaticText1")),
        Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->screenPanel()->value(), Screen::RawReply);

    w->runToolbarItem(item("help"));
    w->runToolbarItem(item("support"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].path(), QStringLiteral("/tutorial"));
    EXPECT_EQ(opened[1].path(), QStringLiteral("/support/home"));
    EXPECT_EQ(w->screenPanel()->value(), Screen::RawReply);
}

// The main view and the raw reply view are built when first shown, not at
// the start. A reply that arrived before shows when the view is first shown,
// and the main view comes with its side panel.
TEST_F(MainWindow, TheMainViewAndTheRawReplyViewAreBuiltOnFirstShow)
{
    EXPECT_EQ(w->screens().page(Screen::MainView), nullptr);
    EXPECT_EQ(w->screens().page(Screen::RawReply), nullptr);

    program->windowServices().rawReply("{\"first\":1}");
    program->windowServices().rawReply("{\"errors\":[]}");
    QCoreApplication::processEvents();
    EXPECT_EQ(w->screens().page(Screen::RawReply), nullptr);
    w->screens().show(Screen::RawReply);
    auto *raw = w->screens().page<RawReplyPage>(Screen::RawReply);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->c.replyArea->toPlainText(), QStringLiteral("{\"errors\":[]}"));
    program->windowServices().rawReply("{\"later\":2}");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return raw->c.replyArea->toPlainText() == QStringLiteral("{\"later\":2}"); }, 5000));

    w->runToolbarItem(item("overview"));
    EXPECT_EQ(w->screens().page(Screen::MainView), nullptr);
    w->screens().show(Screen::MainView);
    ASSERT_TRUE(w->screens().page<MainViewPage>(Screen::MainView));
    EXPECT_NE(w->mainView()->navrail(), nullptr) << "the program found no side panel";
}

// The Settings screen is built when first shown too, showing the settings
// as they stand then; later changes reach it as before.
TEST_F(MainWindow, TheSettingsScreenIsBuiltOnFirstShow)
{
    EXPECT_EQ(w->screens().page(Screen::Settings), nullptr);
    program->settings().setLogindelaymin(QStringLiteral("17"));
    program->settings().setLoadimages(false);
    w->runToolbarItem(item("settings"));
    ASSERT_NE(w->screens().page(Screen::Settings), nullptr);
    EXPECT_EQ(screenControl<QLineEdit>(*w, Screen::Settings, "TextField79")->text(), QStringLiteral("17"));
    EXPECT_FALSE(screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox16")->isChecked());
    program->settings().setLoadimages(true);
    EXPECT_TRUE(screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox16")->isChecked());
}

TEST_F(MainWindow, MenuBarHasFileAndEdit)
{
    const QList<QAction *> menus = w->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));
    auto *quit = w->menuBar()->findChild<QAction *>(QStringLiteral("FileQuit"));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    ASSERT_TRUE(w->menuBar()->findChild<QAction *>(QStringLiteral("checkupdate")));
    QStringList captions;
    for (const char *name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        auto *action = w->menuBar()->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(action) << name;
        captions << action->text();
    }
    EXPECT_EQ(captions, QStringList({"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
    // The text fields' contextual Edit menu is this very menu.
    EXPECT_EQ(EditMenu::shared(), w->menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu")));

    // Without an update check nothing claims the build is the latest; the
    // check, when there is one, reports its own outcome.
    w->checkForUpdate();
    EXPECT_TRUE(told.isEmpty());
    int checks = 0;
    w->setUpdateCheck([&checks] { ++checks; });
    w->checkForUpdate();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(told.isEmpty());
}

// Lines written by three threads reach the grid whole, newest in row 1, in
// the order the log numbered them.
TEST_F(MainWindow, ActivityLinesFromThreadsReachTheGridInOrder)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i)
                ActivityLog::instance().append(QStringLiteral("n%1").arg(i),
                                               QStringLiteral("thread%1").arg(t));
        });
    for (auto &t : writers)
        t.join();
    const int total = ActivityLog::instance().count();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activityGrid(*w)->Rows() == total; }, 5000));
    const QStringList newest = ActivityLog::instance().newest(300);
    for (int row = 1; row <= 300; ++row)
        ASSERT_EQ(activityGrid(*w)->CellText(1, row), newest.at(row - 1)) << row;
}

// The log's screen is built when first shown; the lines written before, those
// already delivered and those still on their way, show in the log's order,
// none twice, and later lines go on top.
TEST_F(MainWindow, ActivityLinesWrittenBeforeTheLogIsBuiltKeepTheirOrder)
{
    ASSERT_EQ(w->screens().page(Screen::ActivityLog), nullptr);
    for (int i = 0; i < 50; ++i)
        ActivityLog::instance().append(QStringLiteral("delivered%1").arg(i), QStringLiteral("test"));
    QCoreApplication::processEvents();
    for (int i = 0; i < 50; ++i)
        ActivityLog::instance().append(QStringLiteral("queued%1").arg(i), QStringLiteral("test"));
    StyleGrid *grid = activityGrid(*w); // built now, with the queued lines still posted
    ActivityLog::instance().append(QStringLiteral("after"), QStringLiteral("test"));
    const int total = ActivityLog::instance().count();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->Rows() == total; }, 5000));
    const QStringList newest = ActivityLog::instance().newest(total);
    for (int row = 1; row <= total; ++row)
        ASSERT_EQ(grid->CellText(1, row), newest.at(row - 1)) << row;
}

TEST_F(MainWindow, SettingsControlsEditTheModelAndFollowIt)
{
    GlobalSettings &s = program->settings();
    screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox23")->setChecked(false);
    EXPECT_FALSE(s.embededbrowser());
    screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox16")->setChecked(true);
    EXPECT_TRUE(s.loadimages());
    screenControl<QLineEdit>(*w, Screen::Settings, "TextField79")->clear();
    QTest::keyClicks(screenControl<QLineEdit>(*w, Screen::Settings, "TextField79"), QStringLiteral("12a\""));
    EXPECT_EQ(s.logindelaymin(), QStringLiteral("12")); // digits only

    s.setMultithread(false);
    EXPECT_FALSE(screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox22")->isChecked());
    s.setLogindelaymax(QStringLiteral("9"));
    EXPECT_EQ(screenControl<QLineEdit>(*w, Screen::Settings, "TextField78")->text(), QStringLiteral("9"));
}

// The stored `multithread` reaches the transfers at start, and a change of
// the setting reaches them at once.
TEST_F(MainWindow, TheMultithreadSettingReachesTheTransfers)
{
    for (const bool stored : {false, true}) {
        w.reset();
        program.reset();
        {
            GlobalDb db;
            ASSERT_EQ(db.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()),
                      GlobalDb::OpenResult::Ok);
            ASSERT_TRUE(db.saveSetting(QStringLiteral("multithread"),
                                       stored ? QStringLiteral("true") : QStringLiteral("false")));
        }
        TransferSettings::setMultithread(!stored);
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
        EXPECT_EQ(TransferSettings::multithread(), stored);
        screenControl<QCheckBox>(*w, Screen::Settings, "CheckBox22")->setChecked(!stored);
        EXPECT_EQ(TransferSettings::multithread(), !stored);
    }
    TransferSettings::setMultithread(false);
}

// The program's end stops the queue worker and waits for it, so that the
// worker never calls through the window's services after they are gone; the
// window going first leaves the worker running safely.
TEST_F(ShellTest, TheProgramsEndEndsTheQueueWorker)
{
    auto program = std::make_unique<Program>();
    auto window = std::make_unique<frmmain>(*program);
    QStringList told;
    MessageRecorder recorder(told);
    recorder.answer = true;
    auto queue = std::make_shared<FakeWorker>(300); // ends 300 ms after the stop
    program->setQueueWorkerFactory([queue] { return queue; });
    ASSERT_TRUE(openWindow(*program, *window));
    ASSERT_NE(queue->state(), WorkerThread::State::NotStarted);
    window.reset();
    program->windowServices().showMessage(QStringLiteral("after the window")); // dropped, no fault
    QCoreApplication::processEvents();
    EXPECT_NE(queue->state(), WorkerThread::State::Ended);
    program.reset();
    EXPECT_EQ(queue->state(), WorkerThread::State::Ended);
}

// An account worker of `program` that is never started, whose actions count
// DisableAcct (and those made on the GUI thread in `onGui`).
std::shared_ptr<userthread> idleAccount(Program &program, std::atomic_int &disabled,
                                        std::atomic_int *onGui = nullptr)
{
    WorkerEnvironment env;
    env.overview = &program.overview();
    env.shared = &program.workerState();
    env.makeActions = [&disabled, onGui](userthread &) {
        return std::make_unique<CountingActions>(disabled, onGui);
    };
    return std::make_shared<userthread>(QStringLiteral("alice"), std::move(env));
}

// A worker hands over through the window's services: authuser is set and
// authtimer opens the authorization window chosen by the setting at firing
// time; authlogintimer only flags the worker and wakes it.
TEST_F(MainWindow, AuthorizationTimersHandOverWithoutWaiting)
{
    std::atomic_int disabled{0};
    const std::shared_ptr<userthread> account = idleAccount(*program, disabled);
    QList<bool> kinds;
    w->setAuthWindowFactory([&](bool embedded, WorkerHandle target) {
        kinds.append(embedded);
        EXPECT_EQ(target, WorkerHandle(account));
        return new QDialog(w.get());
    });
    EXPECT_FALSE(w->authtimer->isActive());
    EXPECT_TRUE(w->authtimer->isSingleShot());

    std::thread worker([&] { program->windowServices().startAuthorization(account); });
    worker.join();
    program->settings().setEmbededbrowser(false); // changed before the timer fires
    ASSERT_TRUE(QTest::qWaitFor([&] { return kinds.size() == 1; }, 5000));
    EXPECT_EQ(kinds, QList<bool>{false});
    EXPECT_EQ(w->authuser, WorkerHandle(account));

    EXPECT_FALSE(account->manuallogin);
    w->authlogintimer->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->manuallogin.load(); }, 5000));
    EXPECT_EQ(disabled, 0);
}

// Turning off writes the account's file: off the GUI thread.
TEST_F(MainWindow, StandInAuthorizationWindowTurnsTheAccountOffWhenClosed)
{
    std::atomic_int disabled{0};
    std::atomic_int onGui{0};
    program->workerState().oauthinprogress = true;
    w->authuser = WorkerHandle(idleAccount(*program, disabled, &onGui));
    w->openAuthorizationWindow();
    QDialog *standIn = w->findChild<QDialog *>();
    ASSERT_TRUE(standIn);
    standIn->reject();
    EXPECT_FALSE(program->workerState().oauthinprogress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disabled == 1; }, 10000));
    EXPECT_EQ(onGui, 0);
}

// The overview's eleven columns and the manage list's column are set up when
// the window is built.
TEST_F(MainWindow, AccountGridsGetTheirColumnsAtCreation)
{
    StyleGrid &g = *overviewGrid(*w);
    ASSERT_EQ(g.Cols(), 11);
    QStringList headers;
    for (int column = 1; column <= 11; ++column)
        headers.append(g.HeaderText(column));
    EXPECT_EQ(headers, (QStringList{"User", "Status", "Friends", "Followers", "Updates", "Unfollow",
                                    "Follow Back", "Tweet", "Thanks", "RSS", "ReTweet"}));
    for (int column = 1; column <= 11; ++column) {
        const int width = column <= 2 ? 150 : column == 7 ? 80 : 70;
        const bool picture = column == 1 || column >= 7;
        const bool centred = column == 7 || column == 8;
        EXPECT_EQ(g.ColumnWidth(column), width) << column;
        EXPECT_EQ(g.CellFactoryID(column), picture ? 1 : 0) << column;
        EXPECT_EQ(g.ColumnAlignment(column), centred ? 1 : 0) << column;
    }
    EXPECT_EQ(manageGrid(*w)->HeaderText(1), QStringLiteral("Twitter Username"));
}

class RenameWiring : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        recorder->modelessPrefix = QStringLiteral("window: ");
        recorder->dismissAtOnce = false;
        program->setActionsFactory(
            [this](userthread &) { return std::make_unique<CountingActions>(m_disabled); });
        for (const char *login : {"Alice", "bob"}) {
            ASSERT_TRUE(program->db().addAccount(QString::fromLatin1(login)));
            w->createuser(QString::fromLatin1(login));
        }
    }
    void TearDown() override { MainWindow::TearDown(); }
    frmsetuser *renameWindow() { return w->findChild<frmsetuser *>(); }
    QStringList rows(const StyleGrid &grid)
    {
        QStringList out;
        for (int row = 1; row <= grid.Rows(); ++row)
            out.append(grid.CellText(1, row));
        return out;
    }

    std::atomic_int m_disabled{0};
};

TEST_F(RenameWiring, NeedsExactlyOneSelectedAccount)
{
    for (auto selection : {std::initializer_list<int>{}, std::initializer_list<int>{1, 2}}) {
        told.clear();
        manageGrid(*w)->clearSelection();
        for (int row : selection)
            manageGrid(*w)->SelectRow(row, true);
        screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton19")->click();
        EXPECT_EQ(told, QStringList{QStringLiteral("You must select a user first")});
        EXPECT_FALSE(renameWindow());
    }
}

// The button opens the window for the selected account, over the program's
// registry, overview and global database: Done moves the account to the new
// login at the end of both grids and in the accounts table.
TEST_F(RenameWiring, ButtonOpensTheWindowForTheSelectedAccount)
{
    manageGrid(*w)->SelectRow(1);
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton19")->click();
    frmsetuser *window = renameWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->controls().get<QLineEdit>(QStringLiteral("TextField2"))->text(),
              QStringLiteral("Alice"));
    EXPECT_EQ(window->userindex, 1);
    EXPECT_EQ(window->manageGrid, manageGrid(*w));
    const std::shared_ptr<userthread> before = program->accounts().find(QStringLiteral("Alice"));
    ASSERT_TRUE(before);

    window->controls().get<QLineEdit>(QStringLiteral("TextField1"))->setText(QStringLiteral("Alicia"));
    window->renameAccount();
    // Done does not wait: the rename ends later, and the window closes then.
    EXPECT_TRUE(window->isRenaming());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !renameWindow(); }, 5000)); // closed and gone
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(before->state(), WorkerThread::State::Ended);
    const std::shared_ptr<userthread> after = program->accounts().find(QStringLiteral("Alicia"));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->environment().window, &program->windowServices()); // the window's own worker
    EXPECT_FALSE(program->accounts().find(QStringLiteral("Alice")));
    EXPECT_EQ(rows(*manageGrid(*w)), (QStringList{"bob", "Alicia"}));
    EXPECT_EQ(rows(*overviewGrid(*w)), (QStringList{"bob", "Alicia"}));
    EXPECT_EQ(program->db().accounts(), (QStringList{"Alicia", "bob"}));
}

// The accounts Alice and bob (RenameWiring's).
class Optimisation : public RenameWiring
{
protected:
    void SetUp() override
    {
        RenameWiring::SetUp();
        recorder->modelessPrefix.clear();
    }
    void select(std::initializer_list<int> rows)
    {
        manageGrid(*w)->clearSelection();
        for (int row : rows)
            manageGrid(*w)->SelectRow(row, true);
    }
};

TEST_F(Optimisation, NeedsExactlyOneSelectedAccount)
{
    for (auto rows : {std::initializer_list<int>{}, std::initializer_list<int>{1, 2}}) {
        told.clear();
        select(rows);
        screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->click();
        EXPECT_EQ(told, QStringList{QStringLiteral("You must select a user first")});
        EXPECT_TRUE(recorder->asked.isEmpty());
    }
}

TEST_F(Optimisation, AsksThenCompactsOffTheGuiThread)
{
    select({1});
    recorder->answer = false;
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->click();
    EXPECT_EQ(recorder->asked,
              QStringList{QStringLiteral(
                  "Optimize user database? | Are you sure you want to optimize the settings database for "
                  "user: Alice ?\n\nThis will clean the database file structure and restore free space.")});
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(w->isOptimizing());

    recorder->answer = true;
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
    EXPECT_EQ(told, QStringList{QStringLiteral("Database has been optimized.")});
    EXPECT_TRUE(screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->isEnabled());
}

TEST_F(Optimisation, FailureShowsTheDatabasesMessageNotSuccess)
{
    manageGrid(*w)->AddRow({QStringLiteral("ghost")}); // no account, no database file
    select({3});
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("The database of ghost could not be optimized: ")))
        << told.front().toStdString();
}

} // namespace

// The accounts of RenameWiring, opened from the overview.
using OpenAccount = RenameWiring;

// Open User shows the main view on the tweet search page, with the side panel
// the program found beside it; without one selected account nothing opens.
TEST_F(OpenAccount, OpenUserShowsTheMainViewWithTheSidePanel)
{
    ASSERT_NE(w->mainView()->navrail(), nullptr) << "the program found no side panel";
    w->show();
    auto *openUser = w->findChild<PictureButton *>(QStringLiteral("PictureButton24"));
    openUser->click();
    EXPECT_EQ(w->screenPanel()->value(), Screen::Overview);

    overviewGrid(*w)->SelectRow(2);
    openUser->click();
    EXPECT_EQ(w->screenPanel()->value(), Screen::MainView);
    EXPECT_EQ(w->mainView()->c.workPanel->value(), Nav::TweetSearch);
    EXPECT_TRUE(w->mainView()->navrail()->widget()->isVisible());
    EXPECT_EQ(w->mainView()->navrail()->Categories()->Count(), 6);
}

// A click on a side-panel node opens the node's page by the node's role,
// whatever caption it shows by then.
TEST_F(OpenAccount, ASidePanelNodeWithAnotherCaptionStillOpensItsPage)
{
    ASSERT_NE(w->mainView()->navrail(), nullptr) << "the program found no side panel";
    w->show();
    overviewGrid(*w)->SelectRow(2);
    w->findChild<PictureButton *>(QStringLiteral("PictureButton24"))->click();
    ASSERT_EQ(w->screenPanel()->value(), Screen::MainView);
    const std::shared_ptr<NavrailNode> node =
        w->mainView()->navrail()->Categories()->GetAt(0)->Nodes()->GetAt(1);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->Text(), Text::get(u"App.kBlack_List"));
    node->setText(QStringLiteral("Blocked people"));
    w->mainView()->openClickedNode(node);
    EXPECT_EQ(w->mainView()->c.workPanel->value(), Nav::BlackList);
}

namespace {

// True once the account's file holds `value` for `key` (the window's writes
// run off the GUI thread, so they end a little after the click).
bool eventuallyStored(const QString &login, const QString &key, const QString &value)
{
    return QTest::qWaitFor([&] { return storedSetting(login, key) == value; }, 10000);
}

class OpenedAccount : public OpenAccount
{
protected:
    // Opens the account of overview row `row` as Open User does and waits
    // until its session is ready.
    AccountSession *open(int row)
    {
        overviewGrid(*w)->clearSelection();
        overviewGrid(*w)->SelectRow(row);
        w->findChild<PictureButton *>(QStringLiteral("PictureButton24"))->click();
        AccountSession *session = program->currentAccount().current();
        if (session) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000))
                << told.join(u'\n').toStdString();
        }
        return session;
    }
    QLineEdit *field(const char *name)
    {
        return w->mainView()
            ->workPages()
            .page(Nav::AccountSettings)
            ->controls()
            .get<QLineEdit>(QString::fromLatin1(name));
    }
    bool clickNode(QStringView key) { return w->mainView()->openNodeByKey(key); }
};

} // namespace

// Open User makes the row's account current: every built page (and a page
// built later) holds its session, the bound controls show its settings, and
// a logged-out account opens with the message that says so.
TEST_F(OpenedAccount, OpeningHandsTheSessionToThePagesAndShowsItsSettings)
{
    AccountSession *bob = open(2);
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->login(), QStringLiteral("bob"));
    EXPECT_EQ(w->screenPanel()->value(), Screen::MainView);
    EXPECT_EQ(w->mainView()->c.workPanel->value(), Nav::TweetSearch);
    EXPECT_EQ(w->screens().session(), bob);
    EXPECT_EQ(w->mainView()->workPages().session(), bob);
    EXPECT_EQ(
        told,
        QStringList{QStringLiteral(
            "bob is not currently logged in. (Turned On)\n\nYou can change settings while the account is "
            "logged out, but you must login before following, unfollowing, posting tweets, and "
            "performing searches.  Click 'Turn Account On' on the overview screen to login.")});
    EXPECT_EQ(sidePanelTitle(), QStringLiteral("bob"));

    ASSERT_TRUE(clickNode(u"Module1.Settings1"));
    EXPECT_EQ(w->mainView()->c.workPanel->value(), Nav::AccountSettings);
    EXPECT_EQ(field("TextField81")->text(), QStringLiteral("120")); // built after opening: bob's value
}

// Opening the account that is shown already reads it anew, as a switch to it
// does: the bound controls show its settings, the automation switches its
// flags and the proxy list its rows, also when they changed since it was
// opened.
TEST_F(OpenedAccount, OpeningTheShownAccountAgainReloadsItsSettingsAndProxies)
{
    AccountSession *bob = open(2);
    ASSERT_TRUE(bob);
    ASSERT_TRUE(clickNode(u"Module1.Settings1"));
    ASSERT_EQ(field("TextField81")->text(), QStringLiteral("120"));
    auto *proxies = w->mainView()
                        ->workPages()
                        .page(Nav::AccountSettings)
                        ->controls()
                        .get<ListBox>(QStringLiteral("Listbox3"));
    ASSERT_EQ(proxies->rowCount(), 0);
    Page *tweets = w->mainView()->workPages().ensure(Nav::TweetQueue);
    auto *randomOrder = tweets->controls().get<QCheckBox>(QStringLiteral("CheckBox2"));
    auto *automation = tweets->controls().get<PictureButton>(QStringLiteral("PictureButton53"));
    ASSERT_FALSE(randomOrder->isChecked());
    ASSERT_EQ(automation->caption(), Text::get(u"Module1.Automation_Off"));

    // Written on the account's write queue; on once all four are stored.
    int stored = 0;
    const auto count = [&stored](const DbStatus &st) { stored += st.ok(); };
    ASSERT_TRUE(
        bob->saveSetting(QStringLiteral("_updatelistsmindelay"), QStringLiteral("77"), nullptr, count));
    ASSERT_TRUE(bob->saveSetting(QStringLiteral("_tweetorder"), QStringLiteral("true"), nullptr, count));
    ASSERT_TRUE(bob->saveSetting(QStringLiteral("autotweet"), QStringLiteral("true"), nullptr, count));
    ASSERT_TRUE(bob->write(
        [](Database &db) {
            return Proxies::add(db, {QStringLiteral("proxy.example"), QStringLiteral("8080"), {}, {}});
        },
        nullptr, count));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored == 4; }, 10000));
    w->screenPanel()->setValue(Screen::Overview); // where the user opens accounts from
    EXPECT_EQ(open(2), bob);
    EXPECT_EQ(field("TextField81")->text(), QStringLiteral("77"));
    EXPECT_TRUE(randomOrder->isChecked());
    EXPECT_EQ(automation->caption(), Text::get(u"Module1.Automation_On"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return proxies->rowCount() == 1; }, 5000));
    EXPECT_EQ(proxies->cell(0, 0), QStringLiteral("proxy.example"));
}

// The shown account's bound settings are written before another account is
// shown and before a side-panel click, each account keeping its own; the
// controls show the account that is shown.
TEST_F(OpenedAccount, SwitchingAndNodeClicksSaveTheShownAccountFirst)
{
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(clickNode(u"Module1.Settings1"));
    field("TextField81")->setText(QStringLiteral("77"));

    AccountSession *alice = open(1); // saves bob's page first
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->login(), QStringLiteral("Alice"));
    EXPECT_TRUE(eventuallyStored(QStringLiteral("bob"), QStringLiteral("_updatelistsmindelay"),
                                 QStringLiteral("77")));
    EXPECT_EQ(field("TextField81")->text(), QStringLiteral("120"));

    field("TextField81")->setText(QStringLiteral("88"));
    ASSERT_TRUE(clickNode(u"Module1.Tweets"));
    EXPECT_TRUE(eventuallyStored(QStringLiteral("Alice"), QStringLiteral("_updatelistsmindelay"),
                                 QStringLiteral("88")));

    ASSERT_TRUE(open(2));
    EXPECT_EQ(field("TextField81")->text(), QStringLiteral("77"));
    EXPECT_TRUE(eventuallyStored(QStringLiteral("Alice"), QStringLiteral("_updatelistsmindelay"),
                                 QStringLiteral("88")));
}

// Without one selected row nothing opens; a rename drops the renamed
// account's session, and the shown one leaves the pages with none.
TEST_F(OpenedAccount, NoSelectionOpensNothingAndARenameDropsTheSession)
{
    overviewGrid(*w)->clearSelection();
    w->openSelectedAccount();
    EXPECT_EQ(told, QStringList{QStringLiteral("You must select a user first")});
    EXPECT_EQ(program->currentAccount().current(), nullptr);
    EXPECT_FALSE(w->openAccount(QStringLiteral("nobody")));
    EXPECT_EQ(told.last(), QStringLiteral("No such account: nobody"));

    ASSERT_TRUE(open(1));
    manageGrid(*w)->SelectRow(1);
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton19")->click();
    frmsetuser *window = renameWindow();
    ASSERT_TRUE(window);
    window->controls().get<QLineEdit>(QStringLiteral("TextField1"))->setText(QStringLiteral("Alicia"));
    window->renameAccount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !renameWindow(); }, 5000));
    EXPECT_EQ(program->currentAccount().session(QStringLiteral("Alice")), nullptr);
    EXPECT_EQ(program->currentAccount().current(), nullptr);
    EXPECT_EQ(w->mainView()->workPages().session(), nullptr);
}

namespace {
QStringList gridLogins(const StyleGrid &grid)
{
    QStringList out;
    for (int row = 1; row <= grid.Rows(); ++row)
        out.append(grid.CellText(1, row).trimmed());
    return out;
}
} // namespace

// Add User takes the typed login through the login rule; the account is
// listed on both screens and in the accounts table, and its worker runs.
// A login listed already in another letter case is refused.
TEST_F(OpenedAccount, AddUserListsAndStartsTheAccountAndRefusesADuplicate)
{
    auto *manage = w->screens().page<ManageUsersPage>(Screen::ManageUsers);
    manage->c.usernameField->setText(QStringLiteral("@Carol "));
    manage->addUser();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(gridLogins(*manageGrid(*w)), (QStringList{"Alice", "bob", "Carol"}));
    EXPECT_EQ(gridLogins(*overviewGrid(*w)), (QStringList{"Alice", "bob", "Carol"}));
    EXPECT_EQ(program->db().accounts(), (QStringList{"Alice", "bob", "Carol"}));
    EXPECT_TRUE(program->accounts().find(QStringLiteral("Carol")));
    EXPECT_TRUE(manage->c.usernameField->text().isEmpty());

    manage->c.usernameField->setText(QStringLiteral("ALICE"));
    manage->addUser();
    EXPECT_EQ(told, QStringList{Text::displayText(u"Module1.This_account_is_listed_alr")});
    EXPECT_EQ(program->db().accounts().size(), 3);
}

// A worker's job that changed its RSS feeds or re-tweet users reloads those
// pages only while its account is shown: a reload of another account's job
// would clear the shown grid's selection and hold it for the whole read.
TEST_F(OpenedAccount, AJobReloadsThePagesOfTheShownAccountOnly)
{
    AccountSession *bob = open(2);
    ASSERT_TRUE(bob);
    AccountSession *alice = open(1);
    ASSERT_TRUE(alice);
    QSignalSpy bobFeeds(bob, &AccountSession::autorssChanged);
    QSignalSpy bobUsers(bob, &AccountSession::autoretweetChanged);
    QSignalSpy aliceFeeds(alice, &AccountSession::autorssChanged);
    QSignalSpy aliceUsers(alice, &AccountSession::autoretweetChanged);

    program->windowServices().loadautorss(QStringLiteral("bob"));
    program->windowServices().loadautoretweet(QStringLiteral("bob"));
    program->windowServices().loadautorss(QStringLiteral("Alice"));
    program->windowServices().loadautoretweet(QStringLiteral("Alice"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return aliceUsers.count() == 1; }, 5000));
    EXPECT_EQ(aliceFeeds.count(), 1);
    EXPECT_EQ(bobFeeds.count(), 0);
    EXPECT_EQ(bobUsers.count(), 0);
}

// Removing the account that is shown: no page holds its session any more,
// its rows, worker and stored entry go at once, and its file once the worker
// has ended. A refused question changes nothing.
TEST_F(OpenedAccount, RemovingTheShownAccountShowsNone)
{
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(clickNode(u"Module1.Settings1"));
    const QString file = DataFolder::filePath(QStringLiteral("alice.pl3"));
    ASSERT_TRUE(QFileInfo::exists(file));
    auto *manage = w->screens().page<ManageUsersPage>(Screen::ManageUsers);
    manageGrid(*w)->SelectRow(1);
    recorder->answer = false;
    manage->removeUser();
    EXPECT_EQ(recorder->asked.size(), 1);
    EXPECT_NE(program->currentAccount().current(), nullptr);

    recorder->answer = true;
    manage->removeUser();
    EXPECT_EQ(program->currentAccount().current(), nullptr);
    EXPECT_EQ(program->currentAccount().session(QStringLiteral("Alice")), nullptr);
    EXPECT_EQ(w->screens().session(), nullptr);
    EXPECT_EQ(w->mainView()->workPages().session(), nullptr);
    EXPECT_EQ(gridLogins(*manageGrid(*w)), QStringList{"bob"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return gridLogins(*overviewGrid(*w)) == QStringList{"bob"}; }, 5000));
    EXPECT_EQ(program->db().accounts(), QStringList{"bob"});
    EXPECT_FALSE(program->accounts().find(QStringLiteral("Alice")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(file); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(DataFolder::filePath(QStringLiteral("bob.pl3"))));
    EXPECT_EQ(field("TextField81")->text(), QStringLiteral("120")); // no account's values left on the page
}

// The overview's commands on the selected row: the profile over https, the
// on/off button following the row's status, turning off on a task.
TEST_F(OpenedAccount, OverviewCommandsReachTheSelectedAccount)
{
    auto *overview = w->screens().page<OverviewPage>(Screen::Overview);
    overview->visitProfile(); // no row: nothing
    EXPECT_TRUE(opened.isEmpty());
    overviewGrid(*w)->SelectRow(2);
    overview->visitProfile();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened.front().path(), QStringLiteral("/bob"));

    overview->contextCommand(QStringLiteral("turnon"), QStringLiteral("bob")); // flag set, worker woken
    const int before = m_disabled;
    overview->contextCommand(QStringLiteral("turnoff"), QStringLiteral("bob"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_disabled > before; }, 5000));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

    overview->Updatebutton();
    EXPECT_TRUE(overview->c.onOffButton->isVisibleTo(overview));
}

namespace {
// The overview's context menu that a right-click on row `row` popped up:
// its items' texts, and the menu (closed by the caller).
QMenu *rightClickRow(OverviewPage &overview, int row)
{
    for (QMenu *old : overview.findChildren<QMenu *>(QStringLiteral("accountMenu")))
        delete old;
    StyleGrid &grid = *overview.c.accountGrid;
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, 0)).center();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    return overview.findChild<QMenu *>(QStringLiteral("accountMenu"));
}

QStringList texts(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions())
        out.append(a->text());
    return out;
}

QAction *itemOf(const QMenu &menu, const char *text)
{
    for (QAction *a : menu.actions())
        if (a->text() == QLatin1String(text))
            return a;
    return nullptr;
}
} // namespace

// The context menu is the right-clicked row's, whatever was selected before
// the press, and acts on that row. With several rows selected, the buttons
// act on the first and opening is refused.
TEST_F(OpenedAccount, OverviewMenuIsTheClickedRowsAndButtonsTakeTheFirstSelected)
{
    const std::shared_ptr<userthread> alice = program->accounts().find(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice->state() == WorkerThread::State::Sleeping; }, 5000));
    alice->isloggedin = true; // bob is not
    w->show();
    auto *overview = w->screens().page<OverviewPage>(Screen::Overview);

    overviewGrid(*w)->SelectRow(2); // bob
    QMenu *menu = rightClickRow(*overview, 1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu), (QStringList{"Open User", "Visit Twitter Profile", "Turn Account Off",
                                         "Update Followers/Following Lists"}));
    itemOf(*menu, "Visit Twitter Profile")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.back().path(), QStringLiteral("/Alice"));
    menu->close();

    overviewGrid(*w)->SelectRow(1);
    overviewGrid(*w)->SelectRow(2, true);
    ASSERT_EQ(overviewGrid(*w)->SelectedRows(), (QList<int>{1, 2}));
    overview->visitProfile();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.back().path(), QStringLiteral("/Alice"));

    menu = rightClickRow(*overview, 2);
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu), (QStringList{"Open User", "Visit Twitter Profile", "Turn Account On"}));
    itemOf(*menu, "Visit Twitter Profile")->trigger();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.back().path(), QStringLiteral("/bob"));
    // A right-click on a selected row keeps the selection: opening is refused.
    ASSERT_EQ(overviewGrid(*w)->SelectedRows(), (QList<int>{1, 2}));
    itemOf(*menu, "Open User")->trigger();
    EXPECT_EQ(told, QStringList{QStringLiteral("You must select a user first")});
    EXPECT_EQ(w->screenPanel()->value(), Screen::Overview);
    menu->close();

    // The on/off button: the first selected row's account (Alice, logged in) goes off.
    overviewGrid(*w)->SelectRow(1);
    overviewGrid(*w)->SelectRow(2, true);
    overview->Updatebutton();
    const int before = m_disabled;
    overview->switchOnOff();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_disabled > before; }, 5000));
}

namespace {
struct ToolbarCase
{
    const char *name;
    const char *item;
    int shown;        // the screen afterwards
    const char *path; // the page opened in the browser, or nullptr
};

class ToolbarFromMainView : public OpenedAccount, public ::testing::WithParamInterface<ToolbarCase>
{
};
} // namespace

// Any toolbar click made on the main view saves the shown account and marks
// its overview row "Idle", also one that stays on the main view.
TEST_P(ToolbarFromMainView, MarksTheShownAccountIdle)
{
    const ToolbarCase &t = GetParam();
    AccountSession *bob = open(2);
    ASSERT_TRUE(bob);
    const std::shared_ptr<userthread> worker = workerOf(bob->worker());
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->state() == WorkerThread::State::Sleeping; }, 5000));
    worker->isenabled = true;
    worker->isloggedin = true;
    ASSERT_TRUE(program->overview().setStatus(QStringLiteral("bob"), Text::get(u"Module1.Sending_Message")));
    ASSERT_TRUE(clickNode(u"Module1.Settings1"));
    field("TextField81")->setText(QStringLiteral("66"));

    w->runToolbarItem(item(t.item));
    EXPECT_EQ(w->screenPanel()->value(), t.shown);
    const std::optional<int> index = program->overview().find(QStringLiteral("bob"));
    ASSERT_TRUE(index);
    // The row is counted off the GUI thread and rewritten when that ends.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program->overview().row(*index)->status == QStringLiteral("Idle"); }, 5000));
    EXPECT_TRUE(eventuallyStored(QStringLiteral("bob"), QStringLiteral("_updatelistsmindelay"),
                                 QStringLiteral("66")));
    if (t.path) {
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().path(), QLatin1String(t.path));
    }
}

INSTANTIATE_TEST_SUITE_P(OpenedAccount, ToolbarFromMainView,
                         ::testing::Values(ToolbarCase{"Overview", "overview", Screen::Overview, nullptr},
                                           ToolbarCase{"Activity", "status", Screen::ActivityLog, nullptr},
                                           ToolbarCase{"HelpStays", "help", Screen::MainView, "/tutorial"},
                                           ToolbarCase{"SupportStays", "support", Screen::MainView,
                                                       "/support/home"},
                                           ToolbarCase{"Separator", "ToolItem5", Screen::MainView, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// The log copy puts the first selected line, or every line one per line,
// on the clipboard as they stand.
TEST_F(OpenedAccount, ActivityLogCopiesALineOrTheWholeLog)
{
    const int lines = activityGrid(*w)->Rows();
    auto *log = w->screens().page<ActivityPage>(Screen::ActivityLog);
    log->addLine(QStringLiteral("second"));
    log->addLine(QStringLiteral("first"));
    activityGrid(*w)->SelectRow(2);
    activityGrid(*w)->SelectRow(1, true);
    log->copyLine();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first"));
    log->copyLog();
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(copied.size(), lines + 3); // every line and the last line's end
    EXPECT_EQ(copied.mid(0, 2), (QStringList{"first", "second"}));
    EXPECT_EQ(copied.last(), QString());
}

namespace {

struct SwitchCase
{
    const char *name;
    bool running;  // a manual message run of bob is shown as going
    int row;       // the overview row opened next (1 Alice, 2 bob)
    bool answer;   // the answer to the question, when one is asked
    bool switched; // Alice is shown afterwards
};

class SwitchDuringManualRun : public OpenedAccount, public ::testing::WithParamInterface<SwitchCase>
{
};

} // namespace

// Opening another account while bob's manual message run is shown as going
// asks first, naming bob. Yes cancels bob's run (request cleared, page idle,
// count "0", bob's row "Idle") and Alice is shown; No keeps bob shown with
// his run, his row and the page untouched. Without a run, or reopening bob,
// nothing is asked.
TEST_P(SwitchDuringManualRun, AsksBeforeLeavingARunAndCancelsItOnYes)
{
    const SwitchCase &t = GetParam();
    AccountSession *bob = open(2);
    ASSERT_TRUE(bob);
    const std::shared_ptr<userthread> worker = workerOf(bob->worker());
    ASSERT_TRUE(worker);
    // Logged in, so that a rewrite of its row shows the status it is given;
    // the worker sleeps out its pass meanwhile and writes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->state() == WorkerThread::State::Sleeping; }, 5000));
    worker->isenabled = true;
    worker->isloggedin = true;
    const QString sending = Text::get(u"Module1.Sending_Message");
    ASSERT_TRUE(program->overview().setStatus(QStringLiteral("bob"), sending));

    auto *dms = dynamic_cast<DirectMessagesPage *>(w->mainView()->workPages().ensure(Nav::DirectMessages));
    ASSERT_TRUE(dms);
    if (t.running) { // as Start leaves the page
        dms->c.busyWheel->setVisible(true);
        dms->c.countField->setEnabled(false);
        dms->c.startButton->setEnabled(false);
        dms->c.sentCountLabel->setText(QStringLiteral("3"));
        worker->manualDMs = true;
    }
    told.clear();
    recorder->answer = t.answer;
    // On the overview, as after a toolbar click; its save of bob's page (and
    // the worker's wake for new delays) is left out, so that nothing wakes
    // the worker while its request is set and the field's change stays unsaved.
    w->screenPanel()->setValue(Screen::Overview);
    field("TextField81")->setText(QStringLiteral("55"));

    AccountSession *shown = open(t.row);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->login(), QLatin1String(t.switched ? "Alice" : "bob"));
    EXPECT_EQ(w->screenPanel()->value(), Screen::MainView);
    EXPECT_EQ(sidePanelTitle(), shown->login());

    const bool asked_ = t.running && t.row != 2;
    EXPECT_EQ(recorder->asked,
              asked_
                  ? QStringList{QStringLiteral(
                        "Switch Users? | Are you sure that you want to switch users?\n\nYou are currently "
                        "running a manual operation (Sending Direct Messages) on bob . If you switch users, "
                        "this will be cancelled.\n\nTo avoid this, we highly recommend using the automation "
                        "settings, which can automate multiple accounts at the same time.")}
                  : QStringList{});
    const bool refused = asked_ && !t.answer;
    if (refused || t.switched) { // refused: nothing reloaded; switched: Alice's value
        EXPECT_EQ(field("TextField81")->text(), QLatin1String(refused ? "55" : "120"));
    }
    const bool cancelled = asked_ && t.answer;
    const bool goingOn = t.running && !cancelled;
    EXPECT_EQ(worker->manualDMs.load(), goingOn);
    EXPECT_EQ(dms->runShown(), goingOn);
    EXPECT_EQ(dms->c.countField->isEnabled(), !goingOn);
    EXPECT_EQ(dms->c.startButton->isEnabled(), !goingOn);
    if (t.running) {
        EXPECT_EQ(dms->c.sentCountLabel->text(), QLatin1String(cancelled ? "0" : "3"));
    }
    const std::optional<int> index = program->overview().find(QStringLiteral("bob"));
    ASSERT_TRUE(index);
    if (cancelled) // rewritten once its counts, off the GUI thread, ended
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return program->overview().row(*index)->status == Text::get(u"Module1.Idle1"); }, 5000));
    else
        EXPECT_EQ(program->overview().row(*index)->status, sending);
    EXPECT_TRUE(told.isEmpty() || t.switched) << told.join(u'\n').toStdString(); // Alice is logged out
    worker->manualDMs = false;
}

INSTANTIATE_TEST_SUITE_P(OpenedAccount, SwitchDuringManualRun,
                         ::testing::Values(SwitchCase{"YesCancelsTheRun", true, 1, true, true},
                                           SwitchCase{"NoKeepsTheShownAccountAndItsRun", true, 1, false,
                                                      false},
                                           SwitchCase{"NoRunNoQuestion", false, 1, false, true},
                                           SwitchCase{"SameAccountNoQuestion", true, 2, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });
