#include "app/app.h"
#include "app/appinfo.h"
#include "app/keystate.h"
#include "app/singleinstance.h"
#include "app/startupgeometry.h"
#include "mainwindow/frmmain.h"
#include "platform/widgets/stylegrid.h"
#include "shellfixture.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "support/messagerecorder.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QUrl>

namespace {

// The menu bar and toolbar are 76 pixels high in these cases; kFrame is the
// title bar and borders allowed for before the window manager says.
struct GeometryCase
{
    const char *name;
    QRect available;
    QMargins frame;
    QRect expected;
};

class MainWindowGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(MainWindowGeometry, FollowsTheAvailableScreen)
{
    const GeometryCase &c = GetParam();
    const QRect placed = mainWindowGeometry(c.available, 76, c.frame);
    EXPECT_EQ(placed, c.expected);
    // The content area below the bars is the size the screen asks for.
    EXPECT_EQ(QSize(placed.width(), placed.height() - 76), mainWindowContentSize(c.available.size()));
}

constexpr QMargins kFrame(4, 36, 4, 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowGeometry,
    ::testing::Values(
        // The top of 110 would put the frame's bottom below the screen: the
        // window goes up until it fits.
        GeometryCase{"Screen1024x700GoesUpToFit", {0, 0, 1024, 700}, kFrame, {12, 90, 1000, 606}},
        GeometryCase{"Screen1366x768GoesUpToFit", {0, 0, 1366, 768}, kFrame, {183, 58, 1000, 706}},
        GeometryCase{"Screen1920x1080IsCentred", {0, 0, 1920, 1080}, kFrame, {460, 203, 1000, 706}},
        GeometryCase{"KnownFrameCounts", {0, 0, 1024, 700}, {2, 24, 2, 2}, {12, 92, 1000, 606}},
        GeometryCase{"Width1000KeepsDesigned", {0, 0, 1000, 900}, {}, {100, 110, 800, 706}},
        GeometryCase{"Height750KeepsDesignedAt110", {0, 0, 1280, 750}, {}, {140, 110, 1000, 606}},
        GeometryCase{"Height751Heightens", {0, 0, 1280, 751}, {}, {140, 45, 1000, 706}},
        GeometryCase{"PanelsMoveTheFreeArea", {0, 30, 1920, 1050}, {}, {460, 202, 1000, 706}},
        GeometryCase{"TooLowAScreenKeepsTheTopOnIt", {0, 0, 600, 400}, {}, {-100, 0, 800, 606}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainWindowTitle, AppendsTheBuildNumber)
{
    EXPECT_EQ(mainWindowTitle(17), QStringLiteral("Plumora 4.0.17"));
}

using Startup_ = ShellTest;

// The guard is taken before anything else: a second instance leaves with
// exit code 0 and does not empty the running instance's queue.
TEST_F(Startup_, SecondInstanceExitsWithoutTouchingTheQueue)
{
    SingleInstance first(DataFolder::path());
    std::shared_ptr<FakeWorker> queue;
    Startup running =
        startPlumora(first, [&](Program &program, frmmain &) { queue = standInQueue(program); });
    ASSERT_TRUE(running.window);
    frmmain &w = *running.window;
    Program &program = *running.program;
    EXPECT_TRUE(w.isVisible()); // shown while the global database opens
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.isOpening(); }, 10000));
    EXPECT_EQ(program.queueWorker(), queue.get());
    ASSERT_TRUE(program.db().isOpen());
    ASSERT_TRUE(program.db().enqueue({"alice", "Follow", "bob", 42}));

    SingleInstance second(DataFolder::path());
    Startup other = startPlumora(second);
    EXPECT_FALSE(other.window);
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(program.db().queueCount(), 1);
}

// Earlier builds guard with QLockFile on the same file: either kind keeps
// the other out while it runs, and a file left by a run that ended (its
// process gone) does not keep anyone out.
TEST_F(Startup_, GuardExcludesEarlierBuildsAndTakesOverALeftFile)
{
    ASSERT_TRUE(DataFolder::ensure());
    const QString lockPath = DataFolder::path() + QStringLiteral("/mut.lock");
    {
        QLockFile earlier(lockPath);
        ASSERT_TRUE(earlier.tryLock(0));
        SingleInstance guard(DataFolder::path());
        EXPECT_FALSE(guard.tryLock());
    }
    {
        SingleInstance guard(DataFolder::path());
        ASSERT_TRUE(guard.tryLock());
        QLockFile earlier(lockPath);
        earlier.setStaleLockTime(0);
        EXPECT_FALSE(earlier.tryLock(0)); // the file names this process, which runs
        qint64 pid = 0;
        QString host, program;
        ASSERT_TRUE(earlier.getLockInfo(&pid, &host, &program));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }
    EXPECT_FALSE(QFile::exists(lockPath)); // removed by the holder at its end
    {
        QFile left(lockPath);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("999999999\nplumora\nsomehost\n");
    }
    SingleInstance guard(DataFolder::path());
    EXPECT_TRUE(guard.tryLock());
    SingleInstance second(DataFolder::path());
    EXPECT_FALSE(second.tryLock());
}

TEST_F(Startup_, OpeningWritesTheFirstLineAndLoadsTheDefaults)
{
    Program program;
    frmmain w(program);
    standInQueue(program);
    ASSERT_TRUE(openWindow(program, w));
    EXPECT_EQ(w.windowTitle(), mainWindowTitle(appBuildNumber()));
    const QString first = ActivityLog::instance().newest(1).value(0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("system - "))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral(" - Plumora loaded"))) << first.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return activityGrid(w)->Rows() > 0 && activityGrid(w)->CellText(1, 1) == first; }, 5000));
    EXPECT_EQ(activityGrid(w)->CellText(1, 1), first);

    ASSERT_TRUE(program.db().isOpen());
    EXPECT_EQ(program.db().queueCount(), 0);
    // The stored default unticks the picture box that the layout ticks.
    EXPECT_FALSE(screenControl<QCheckBox>(w, Screen::Settings, "CheckBox16")->isChecked());
    EXPECT_TRUE(screenControl<QCheckBox>(w, Screen::Settings, "CheckBox22")->isChecked());
    EXPECT_TRUE(screenControl<QCheckBox>(w, Screen::Settings, "CheckBox23")->isChecked());
    EXPECT_FALSE(screenControl<QCheckBox>(w, Screen::Settings, "CheckBox1")->isChecked());
    EXPECT_EQ(screenControl<QLineEdit>(w, Screen::Settings, "TextField79")->text(), QStringLiteral("3"));
    EXPECT_EQ(screenControl<QLineEdit>(w, Screen::Settings, "TextField78")->text(), QStringLiteral("6"));
}

// The opening sizes the content area below the menu bar and the toolbar, not
// the whole window; the window cannot be made smaller than that.
TEST_F(Startup_, TheContentAreaBelowTheBarsHasTheSizeTheScreenAsks)
{
    Program program;
    frmmain w(program);
    standInQueue(program);
    ASSERT_TRUE(openWindow(program, w));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget *content = w.centralWidget();
    const QSize asked = mainWindowContentSize(QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(content->size(), asked);
    EXPECT_EQ(content->mapTo(&w, QPoint(0, 0)).y(), w.barsHeight());
    EXPECT_GT(w.barsHeight(), w.toolbar()->height());

    w.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->size(), QSize(800, 530));
    EXPECT_EQ(w.minimumSize(), QSize(800, 530 + w.barsHeight()));
}

TEST_F(Startup_, KnownAccountsGetTheirRowsInOrder)
{
    {
        GlobalDb db;
        ASSERT_TRUE(DataFolder::ensure());
        ASSERT_EQ(db.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()), GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(db.addAccount(QStringLiteral("Zed")));
        ASSERT_TRUE(db.addAccount(QStringLiteral("alice")));
    }
    Program program;
    frmmain w(program);
    standInQueue(program);
    ASSERT_TRUE(openWindow(program, w));
    ASSERT_EQ(overviewGrid(w)->Rows(), 2);
    EXPECT_EQ(overviewGrid(w)->CellText(1, 1), QStringLiteral("Zed"));
    EXPECT_EQ(overviewGrid(w)->CellText(1, 2), QStringLiteral("alice"));
}

// A rename's copy that a kill cut short left its temporary file and journal;
// the start removes them and leaves the account files.
TEST_F(Startup_, TheStartRemovesWhatACopyCutShortLeft)
{
    ASSERT_TRUE(DataFolder::ensure());
    const QStringList names{QStringLiteral("rename-KiLlEd.tmp"), QStringLiteral("rename-KiLlEd.tmp-journal"),
                            QStringLiteral("alice.pl3")};
    for (const QString &name : names) {
        QFile f(DataFolder::filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    Program program;
    frmmain w(program);
    standInQueue(program);
    ASSERT_TRUE(openWindow(program, w));
    EXPECT_FALSE(QFile::exists(DataFolder::filePath(names[0])));
    EXPECT_FALSE(QFile::exists(DataFolder::filePath(names[1])));
    EXPECT_TRUE(QFile::exists(DataFolder::filePath(names[2])));
}

TEST_F(Startup_, UnreadableDatabaseIsToldAndTheOpeningGoesOn)
{
    ASSERT_TRUE(DataFolder::ensure());
    {
        QFile f(GlobalDb::defaultPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    Program program;
    frmmain w(program);
    QStringList told;
    MessageRecorder recorder(told);
    ASSERT_TRUE(openWindow(program, w));
    EXPECT_EQ(told, QStringList{QStringLiteral("Could not connect to database")});
    EXPECT_FALSE(program.db().isOpen());
    EXPECT_TRUE(
        screenControl<QCheckBox>(w, Screen::Settings, "CheckBox16")->isChecked()); // layout value stays
}

// The global database opens off the GUI thread while the window shows. Until
// it is open the window takes no commands, and a close asked for meanwhile
// waits for the opening, then stops what the opening started.
TEST_F(Startup_, TheWindowTakesNoCommandsUntilTheDatabaseIsOpen)
{
    Program program;
    frmmain w(program);
    int exitCode = -1;
    program.setExitHandler([&](int code) { exitCode = code; });
    const std::shared_ptr<FakeWorker> queue = standInQueue(program);
    int openedSignals = 0;
    QObject::connect(&program, &Program::opened, [&] {
        ++openedSignals;
        EXPECT_TRUE(program.db().isOpen());
        EXPECT_TRUE(w.centralWidget()->isEnabled());
    });
    openProgram(program, w);
    w.show();
    EXPECT_TRUE(program.isOpening());
    EXPECT_FALSE(program.db().isOpen());
    EXPECT_FALSE(w.centralWidget()->isEnabled());
    for (QAction *a : w.toolbar()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    auto *check = w.menuBar()->findChild<QAction *>(QStringLiteral("checkupdate"));
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isEnabled());

    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(program.isShuttingDown()); // not before the opening ended
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode == 0; }, 10000));
    EXPECT_EQ(openedSignals, 1);
    EXPECT_EQ(queue->state(), WorkerThread::State::Ended);
    EXPECT_FALSE(program.db().isOpen());
}

TEST_F(Startup_, HoldingDOpensTheDataFolderAndQuits)
{
    KeyState::setProbe([](Qt::Key key) { return key == Qt::Key_D; });
    Program program;
    frmmain w(program);
    int exitCode = -1;
    QList<QUrl> opened;
    program.setExitHandler([&](int code) { exitCode = code; });
    w.setOpenUrl([&](const QUrl &url) { opened.append(url); });
    standInQueue(program);
    bool openedWithDb = false;
    QObject::connect(&program, &Program::opened, [&] { openedWithDb = program.db().isOpen(); });
    openProgram(program, w);
    KeyState::setProbe({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(DataFolder::path())});
    EXPECT_TRUE(program.quitnow);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return exitCode == 0; }, 5000));
    EXPECT_TRUE(openedWithDb); // the opening went on, and the shutdown came after it
    EXPECT_FALSE(program.db().isOpen());
}

} // namespace
