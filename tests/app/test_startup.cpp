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

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

namespace {

struct GeometryCase
{
    const char *name;
    QSize available;
    QRect expected;
};

class MainWindowGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(MainWindowGeometry, FollowsTheAvailableScreen)
{
    EXPECT_EQ(mainWindowGeometry(GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowGeometry,
    ::testing::Values(GeometryCase{"Width1000KeepsDesigned", {1000, 700}, {100, 110, 800, 530}},
                      GeometryCase{"Width1001Widens", {1001, 700}, {0, 110, 1000, 530}},
                      GeometryCase{"Height750KeepsDesigned", {1280, 750}, {140, 110, 1000, 530}},
                      GeometryCase{"Height751Heightens", {1280, 751}, {140, 110, 1000, 630}},
                      GeometryCase{"Height900CentresAt135", {1280, 900}, {140, 135, 1000, 630}},
                      GeometryCase{"NarrowScreenGivesNegativeLeft", {600, 400}, {-100, 110, 800, 530}}),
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
    Startup running = startPlumora(first, [&](frmmain &window) { queue = standInQueue(window); });
    ASSERT_TRUE(running.window);
    frmmain &w = *running.window;
    EXPECT_EQ(w.fub(), queue.get());
    ASSERT_TRUE(w.db.isOpen());
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(w.db.enqueue({"alice", "Follow", "bob", 42}));

    SingleInstance second(DataFolder::path());
    Startup other = startPlumora(second);
    EXPECT_FALSE(other.window);
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(frmmain::instance(), &w);
    EXPECT_EQ(w.db.queueCount(), 1);
}

TEST_F(Startup_, OpeningWritesTheFirstLineAndLoadsTheDefaults)
{
    frmmain w;
    standInQueue(w);
    w.Event_Open();
    EXPECT_EQ(w.windowTitle(), mainWindowTitle(appBuildNumber()));
    const QString first = ActivityLog::instance().newest(1).value(0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("system - "))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral(" - Plumora loaded"))) << first.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.StyleGrid2->Rows() > 0 && w.StyleGrid2->CellText(1, 1) == first; }, 5000));
    EXPECT_EQ(w.StyleGrid2->CellText(1, 1), first);

    ASSERT_TRUE(w.db.isOpen());
    EXPECT_EQ(w.db.queueCount(), 0);
    // The stored default unticks the picture box that the layout ticks.
    EXPECT_FALSE(w.CheckBox16->isChecked());
    EXPECT_TRUE(w.CheckBox22->isChecked());
    EXPECT_TRUE(w.CheckBox23->isChecked());
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.TextField79->text(), QStringLiteral("3"));
    EXPECT_EQ(w.TextField78->text(), QStringLiteral("6"));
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
    frmmain w;
    standInQueue(w);
    w.Event_Open();
    ASSERT_EQ(w.StyleGrid1->Rows(), 2);
    EXPECT_EQ(w.StyleGrid1->CellText(1, 1), QStringLiteral("Zed"));
    EXPECT_EQ(w.StyleGrid1->CellText(1, 2), QStringLiteral("alice"));
}

TEST_F(Startup_, UnreadableDatabaseIsToldAndTheOpeningGoesOn)
{
    ASSERT_TRUE(DataFolder::ensure());
    {
        QFile f(GlobalDb::defaultPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    frmmain w;
    QStringList told;
    w.setMessages({{}, [&](const QString &text) { told.append(text); }});
    w.Event_Open();
    EXPECT_EQ(told, QStringList{QStringLiteral("Could not connect to database")});
    EXPECT_FALSE(w.db.isOpen());
    EXPECT_TRUE(w.CheckBox16->isChecked()); // layout value stays
}

TEST_F(Startup_, HoldingDOpensTheDataFolderAndQuits)
{
    KeyState::setProbe([](Qt::Key key) { return key == Qt::Key_D; });
    frmmain w;
    int exitCode = -1;
    QList<QUrl> opened;
    w.setExitHandler([&](int code) { exitCode = code; });
    w.setOpenUrl([&](const QUrl &url) { opened.append(url); });
    standInQueue(w);
    w.Event_Open();
    KeyState::setProbe({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(DataFolder::path())});
    EXPECT_TRUE(w.quitnow);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.db.isOpen()); // the opening went on
    EXPECT_TRUE(QTest::qWaitFor([&] { return exitCode == 0; }, 5000));
    EXPECT_FALSE(w.db.isOpen());
}

} // namespace
