// Commands on a whole account (Remove User, Add User of the same login,
// Update Username, Reset User Data, Optimize Database) in the running window,
// while work of the account is queued or its file is held.
#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "account/accountwritequeue.h"
#include "mainwindow/frmmain.h"
#include "pages/followlater.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/navigation.h"
#include "pages/pageregistry.h"
#include "platform/database.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/currentaccount.h"
#include "shellfixture.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "windows/frmsetuser.h"
#include "worker/accountsession.h"
#include "worker/manageaccounts.h"
#include "worker/userthread.h"

#include "support/heldaccountreader.h"
#include "support/messagerecorder.h"
#include "trydriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The links of this process's open files that name `file` (with its journal
// files) after it was deleted.
QStringList deletedButHeld(const QString &file)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(file) && target.endsWith(QStringLiteral(" (deleted)")))
            out.append(target);
    }
    return out;
}

// A job of the account's ordered path that runs until the test opens the
// gate or the account is being removed (as a long import does).
struct Gate
{
    std::shared_ptr<std::atomic_bool> open = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<std::atomic_bool> inside = std::make_shared<std::atomic_bool>(false);

    void queueOn(AccountSession &session)
    {
        session.write(
            [open = open, inside = inside,
             queue = std::weak_ptr<AccountWriteQueue>(session.writeQueue())](Database &) {
                *inside = true;
                while (!*open) {
                    if (const auto held = queue.lock(); held && held->ending())
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                return DbStatus();
            },
            nullptr, {});
    }
};

class WholeAccount : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        recorder.emplace(told);
        recorder->answer = true;
        recorder->modelessPrefix = QStringLiteral("window: ");
        recorder->dismissAtOnce = false;
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
        program->setActionsFactory(
            [this](userthread &) { return std::make_unique<CountingActions>(m_disabled); });
        for (const char *login : {"Alice", "bob"}) {
            ASSERT_TRUE(program->db().addAccount(QString::fromLatin1(login)));
            w->createuser(QString::fromLatin1(login));
        }
    }
    void TearDown() override
    {
        w.reset();
        program.reset();
        recorder.reset();
        ShellTest::TearDown();
    }

    ManageUsersPage *manage() { return w->screens().page<ManageUsersPage>(Screen::ManageUsers); }
    // Opens the account as Open User does and waits until its session is ready.
    AccountSession *open(const QString &login)
    {
        if (!w->openAccount(login))
            return nullptr;
        AccountSession *session = program->currentAccount().current();
        if (session) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));
        }
        return session;
    }
    void select(const QString &login)
    {
        StyleGrid *grid = manageGrid(*w);
        grid->clearSelection();
        for (int row = 1; row <= grid->Rows(); ++row)
            if (grid->CellText(1, row) == login)
                grid->SelectRow(row);
    }
    bool listed(const QString &login) { return manage()->logins().contains(login); }
    // Update Username of the account, to `to`, with Done pressed: the window
    // (null when it did not open).
    frmsetuser *rename(const QString &login, const QString &to)
    {
        select(login);
        screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton19")->click();
        auto *window = w->findChild<frmsetuser *>();
        if (window) {
            window->controls().get<QLineEdit>(QStringLiteral("TextField1"))->setText(to);
            window->renameAccount();
        }
        return window;
    }
    bool toldContains(const QString &part)
    {
        for (const QString &t : told)
            if (t.contains(part))
                return true;
        return false;
    }
    // A settings write of the shown account, counted once it is stored.
    void save(AccountSession &session, const QString &key, const QString &value)
    {
        session.saveSetting(key, value, nullptr, {});
    }

    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w;
    QStringList told;
    std::optional<MessageRecorder> recorder;
    std::atomic_int m_disabled{0};
};

// What keeps the removed account's file in use when Remove User is pressed.
struct Holder
{
    const char *name;
    // Starts holding the file of the shown account; the returned call lets go.
    std::function<std::function<void()>(AccountSession &session)> hold;
    // The removal ends the holder itself (a job of the ordered path).
    bool endedByTheRemoval = false;
};

class RemoveWhileInUse : public WholeAccount, public ::testing::WithParamInterface<Holder>
{
};

} // namespace

// Remove User while the account's file is in use, then Add User of the same
// login at once: the file is deleted only once nothing of the process holds
// it; the Add waits for the removal and then lists the account, whose file
// is its own (its schema, settings and writes kept, integrity_check ok).
TEST_P(RemoveWhileInUse, TheFileGoesOnlyOnceLetGoAndTheLoginComesBackWithAFileOfItsOwn)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    const QString file = DataFolder::filePath(QStringLiteral("alice.pl3"));
    save(*alice, QStringLiteral("removedvalue"), QStringLiteral("old"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedSetting("Alice", "removedvalue") == "old"; }, 10000));
    const std::function<void()> letGo = GetParam().hold(*alice);

    select(QStringLiteral("Alice"));
    manage()->removeUser();
    EXPECT_FALSE(listed(QStringLiteral("Alice")));
    EXPECT_EQ(program->currentAccount().current(), nullptr);
    manage()->c.usernameField->setText(QStringLiteral("Alice"));
    manage()->addUser();
    if (!GetParam().endedByTheRemoval) {
        // Held: not listed, no worker, the old file still there.
        QTest::qWait(200);
        EXPECT_FALSE(listed(QStringLiteral("Alice")));
        EXPECT_FALSE(program->accounts().find(QStringLiteral("Alice")));
        EXPECT_TRUE(program->removals().isPending(QStringLiteral("Alice")));
        EXPECT_TRUE(QFileInfo::exists(file));
        // Said without a box that blocks: the Add goes on by itself.
        EXPECT_TRUE(told.contains(QStringLiteral(
            "window: Alice is still being removed: it is added as soon as its removal has finished.")))
            << told.join(u'\n').toStdString();
    }

    letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(QStringLiteral("Alice")); }, 20000))
        << told.join(u'\n').toStdString();
    EXPECT_TRUE(manage()->c.usernameField->text().isEmpty());
    EXPECT_TRUE(deletedButHeld(file).isEmpty()) << deletedButHeld(file).join(u'\n').toStdString();

    // The new account stores and keeps what it is asked.
    AccountSession *again = open(QStringLiteral("Alice"));
    ASSERT_TRUE(again);
    save(*again, QStringLiteral("newvalue"), QStringLiteral("kept"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedSetting("Alice", "newvalue") == "kept"; }, 10000))
        << storedSetting("Alice", "newvalue").toStdString() << told.join(u'\n').toStdString();
    EXPECT_EQ(storedSetting("Alice", "removedvalue"), QString());
    Database db;
    ASSERT_TRUE(AccountDb::openConnection(db, QStringLiteral("Alice")));
    EXPECT_EQ(db.scalar(QStringLiteral("pragma integrity_check"))->toString(), QStringLiteral("ok"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'"))->toInt64(),
              AccountDb::tableNames().size());
    EXPECT_FALSE(toldContains(QStringLiteral("disk I/O"))) << told.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WholeAccount, RemoveWhileInUse,
    ::testing::Values(
        // A long job of its ordered path (an import): ended by the removal.
        Holder{"queuedImport",
               [](AccountSession &session) {
                   Gate gate;
                   gate.queueOn(session);
                   EXPECT_TRUE(QTest::qWaitFor([&] { return gate.inside->load(); }, 10000));
                   return std::function<void()>([] {});
               },
               true},
        // A list read on its reader.
        Holder{"pageRead",
               [](AccountSession &session) {
                   auto held = std::make_shared<HeldAccountReader>(*session.reader());
                   return std::function<void()>([held] { held->release(); });
               }},
        // A connection of its own, as a search or a profile refresh holds.
        Holder{"searchConnection",
               [](AccountSession &session) {
                   auto release = std::make_shared<std::atomic_bool>(false);
                   auto opened = std::make_shared<std::atomic_bool>(false);
                   auto thread = std::make_shared<std::thread>([login = session.login(), release, opened] {
                       Database db;
                       EXPECT_TRUE(AccountDb::openConnection(db, login));
                       *opened = true;
                       while (!*release)
                           std::this_thread::sleep_for(std::chrono::milliseconds(2));
                   });
                   EXPECT_TRUE(QTest::qWaitFor([&] { return opened->load(); }, 10000));
                   return std::function<void()>([release, thread] {
                       *release = true;
                       thread->join();
                   });
               }}),
    [](const ::testing::TestParamInfo<Holder> &info) { return std::string(info.param.name); });

// What was queued for a removed account and had not begun is ended, and an
// import among it is told with the account's name.
TEST_F(WholeAccount, WorkQueuedForARemovedAccountIsEndedAndAnImportSaysWhy)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.inside->load(); }, 10000));
    const QString path = QDir(DataFolder::path()).filePath(QStringLiteral("names.txt"));
    {
        QFile names(path);
        ASSERT_TRUE(names.open(QIODevice::WriteOnly));
        names.write("@ann_b\n@cy\n");
    }
    auto *later = dynamic_cast<FollowLaterPage *>(w->mainView()->workPages().ensure(Nav::FollowLater));
    ASSERT_TRUE(later);
    later->importFile(path);

    select(QStringLiteral("Alice"));
    manage()->removeUser();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !program->removals().isPending(QStringLiteral("Alice")); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(DataFolder::filePath(QStringLiteral("alice.pl3"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldContains(QStringLiteral("is being removed")); }, 10000))
        << told.join(u'\n').toStdString();
    EXPECT_TRUE(toldContains(QStringLiteral("Alice"))) << told.join(u'\n').toStdString();
}

// Update Username while writes of the account are queued behind a long job:
// the copy is made after them, so the renamed account has every one.
TEST_F(WholeAccount, ARenameCopiesTheFileAfterEverythingAskedBeforeIt)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    for (int i = 0; i < 5; ++i)
        save(*alice, QStringLiteral("queued%1").arg(i), QStringLiteral("v%1").arg(i));

    frmsetuser *window = rename(QStringLiteral("Alice"), QStringLiteral("Alicia"));
    ASSERT_TRUE(window);
    EXPECT_EQ(program->currentAccount().session(QStringLiteral("Alice")), nullptr);
    QTest::qWait(100);
    EXPECT_TRUE(window->isRenaming()); // the copy waits for the queued jobs
    *gate.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->findChild<frmsetuser *>(); }, 20000))
        << told.join(u'\n').toStdString();
    ASSERT_TRUE(program->accounts().find(QStringLiteral("Alicia")));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(storedSetting("Alicia", QStringLiteral("queued%1").arg(i)), QStringLiteral("v%1").arg(i))
            << i;
    EXPECT_TRUE(deletedButHeld(DataFolder::filePath(QStringLiteral("alice.pl3"))).isEmpty());
}

// A quit while a rename waits behind a long job of the account: the end
// waits for the rename, which is recorded (the accounts table names the new
// login, the copy holds what was asked before it, the old file is gone), and
// no worker starts under either login meanwhile.
TEST_F(WholeAccount, AQuitWaitsForARenameQueuedBehindAJobAndStartsNoWorker)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    save(*alice, QStringLiteral("asked"), QStringLiteral("before"));
    frmsetuser *window = rename(QStringLiteral("Alice"), QStringLiteral("Alicia"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isRenaming());

    QStringList started;
    QObject::connect(program.get(), &Program::workerStarted, [&](const QString &login) { started << login; });
    // The job ends once the end waits for the account's queue.
    QObject::connect(program.get(), &Program::shutdownStep, [&](const QString &step) {
        if (step.startsWith(QStringLiteral("Storing for user")))
            *gate.open = true;
    });
    bool exited = false;
    program->setExitHandler([&](int) { exited = true; });
    program->requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exited; }, 30000));
    EXPECT_TRUE(*gate.open);
    EXPECT_TRUE(program->allWorkersEnded()) << program->shutdownSequence()->stuck().join(u", ").toStdString();
    EXPECT_EQ(started.join(u','), QString());
    EXPECT_FALSE(program->accounts().find(QStringLiteral("Alicia")));
    EXPECT_FALSE(program->accounts().find(QStringLiteral("Alice")));

    GlobalDb db;
    ASSERT_TRUE(db.connect(GlobalDb::defaultPath(), DataFolder::encryptionKey()));
    EXPECT_EQ(db.accounts().join(u','), QStringLiteral("Alicia,bob"));
    EXPECT_EQ(storedSetting("Alicia", QStringLiteral("asked")), QStringLiteral("before"));
    EXPECT_FALSE(QFileInfo::exists(DataFolder::filePath(QStringLiteral("alice.pl3"))));
}

// Reset User Data is a job of the ordered path: once it is told, the
// account's tables hold nothing asked before it; what is asked after it is
// stored after it.
TEST_F(WholeAccount, AResetRunsAfterWhatWasAskedBeforeItAndBeforeWhatFollows)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    save(*alice, QStringLiteral("before"), QStringLiteral("asked before"));
    alice->write(
        [](Database &db) {
            return db.exec(QStringLiteral("insert into whitelist (txtid) values ('before_reset')"));
        },
        nullptr, {});
    select(QStringLiteral("Alice"));
    manage()->resetUserData();
    save(*alice, QStringLiteral("after"), QStringLiteral("asked after"));
    *gate.open = true;
    const QString done = Text::displayText(u"App.kReset_user_data_done");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.contains(done); }, 20000))
        << told.join(u'\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedSetting("Alice", "after") == "asked after"; }, 10000));
    EXPECT_EQ(storedSetting("Alice", "before"), QString());
    Database db;
    ASSERT_TRUE(AccountDb::openConnection(db, QStringLiteral("Alice")));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from whitelist"))->toInt64(), 0);
}

// Optimize Database is a job of the ordered path too: every write asked
// before it is stored when it is told, and those asked after it follow.
TEST_F(WholeAccount, OptimizeKeepsEveryWriteAroundIt)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    for (int i = 0; i < 12; ++i)
        save(*alice, QStringLiteral("add%1").arg(i), QStringLiteral("before"));
    select(QStringLiteral("Alice"));
    screenControl<PictureButton>(*w, Screen::ManageUsers, "PictureButton43")->click();
    for (int i = 12; i < 24; ++i)
        save(*alice, QStringLiteral("add%1").arg(i), QStringLiteral("after"));
    const QString done = Text::get(u"App.kDatabaseOptimized");
    // Behind the long job it cannot have run yet.
    EXPECT_FALSE(QTest::qWaitFor([&] { return told.contains(done); }, 1500));
    *gate.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.contains(done); }, 20000))
        << told.join(u'\n').toStdString();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(storedSetting("Alice", QStringLiteral("add%1").arg(i)), QStringLiteral("before")) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alice->writing(); }, 10000));
    for (int i = 12; i < 24; ++i)
        EXPECT_EQ(storedSetting("Alice", QStringLiteral("add%1").arg(i)), QStringLiteral("after")) << i;
}

// An account whose file could not be opened at the start: once the file is
// put right, Open User opens it, and the account's worker, idle since its
// failed start, opens it too and works again (its overview row leaves the
// failure).
TEST_F(WholeAccount, AnAccountWhoseFileFailedAtTheStartWorksAgainOnceOpened)
{
    const QString file = DataFolder::filePath(QStringLiteral("carol.pl3"));
    {
        QFile bad(file);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x')); // not a database
    }
    ASSERT_TRUE(program->db().addAccount(QStringLiteral("carol")));
    w->createuser(QStringLiteral("carol"));
    const QString failed = QStringLiteral("Could not connect to database");
    const auto rowStatus = [&] {
        const auto i = program->overview().find(QStringLiteral("carol"));
        return i ? program->overview().row(*i)->status : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowStatus() == failed; }, 10000)) << rowStatus().toStdString();
    const std::shared_ptr<userthread> worker = program->accounts().find(QStringLiteral("carol"));
    ASSERT_TRUE(worker);

    ASSERT_TRUE(QFile::remove(file)); // put right: the account's session makes it anew
    AccountSession *carol = open(QStringLiteral("carol"));
    ASSERT_TRUE(carol);
    ASSERT_TRUE(carol->isReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->databasePath.get().isEmpty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowStatus() != failed; }, 10000)) << rowStatus().toStdString();
    EXPECT_EQ(told.filter(failed), QStringList{failed + QStringLiteral(" for account: carol")});
}

// Open User of an account whose file cannot be opened tells the failure
// once, in one box that names the account: the worker's, when its start
// fails while the account opens; the opening's own, when the worker told its
// failure at an earlier start. The note on a logged-out account, whose
// settings could be changed, is not given for it.
TEST_F(WholeAccount, OpeningAnAccountWhoseFileFailsTellsItOnce)
{
    const struct
    {
        const char *login;
        bool withTheStart; // the worker's start runs as the account opens
        const char *told;
    } cases[] = {
        {"carol", true, "Could not connect to database for account: carol"},
        {"dave", false, "The database of dave could not be opened: "},
    };
    // Holds the worker's open of the held file until the account is opening.
    auto held = std::make_shared<std::pair<std::mutex, QString>>();
    auto go = std::make_shared<std::atomic_bool>(true);
    Database::setOpenObserver([held, go](const QString &path) {
        {
            std::lock_guard lock(held->first);
            if (path != held->second)
                return;
        }
        while (!*go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (const auto &c : cases) {
        told.clear();
        const QString login = QString::fromLatin1(c.login);
        const QString file = AccountDb::filePath(login);
        {
            QFile bad(file);
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write(QByteArray(4096, 'x')); // not a database
        }
        {
            std::lock_guard lock(held->first);
            held->second = file;
        }
        *go = !c.withTheStart;
        ASSERT_TRUE(program->db().addAccount(login));
        w->createuser(login);
        if (!c.withTheStart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000)) << c.login;
            told.clear();
        }
        const bool opened = w->openAccount(login);
        *go = true;
        ASSERT_TRUE(opened);
        AccountSession *session = program->currentAccount().current();
        ASSERT_TRUE(session);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->openHasFailed(); }, 10000)) << c.login;
        ASSERT_EQ(told.size(), 1) << c.login << ": " << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.first().startsWith(QString::fromLatin1(c.told))) << told.first().toStdString();
    }
    // Nothing opens any more when the observer goes.
    w.reset();
    program.reset();
    Database::setOpenObserver({});
}

namespace {

// Not a check of its own: under a virtual display (PLUMORA_TRY_SHOTS names
// the screenshots' folder; without it the walk skips), Remove User and Add
// User of the same login while a large Follow Later import runs on it, then
// Update Username while settings writes are queued, driven through the
// buttons of the Manage Users screen.
class WholeAccountTry : public WholeAccount
{
protected:
    void SetUp() override
    {
        m_shots = qEnvironmentVariable("PLUMORA_TRY_SHOTS");
        if (m_shots.isEmpty())
            GTEST_SKIP() << "PLUMORA_TRY_SHOTS not set";
        QDir().mkpath(m_shots);
        WholeAccount::SetUp();
        recorder->onShow = [](const QString &text) { std::printf("told: %s\n", qPrintable(text)); };
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void shot(const char *name)
    {
        QTest::qWait(300);
        const QString file = QDir(m_shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(TryDriver::saveScreen(*w, file)) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    QString m_shots;
};

} // namespace

TEST_F(WholeAccountTry, DISABLED_RemoveAndAddDuringAnImportThenRenameDuringWrites)
{
    AccountSession *alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    const QString path = QDir(DataFolder::path()).filePath(QStringLiteral("many.txt"));
    {
        QFile names(path);
        ASSERT_TRUE(names.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 300000; ++i)
            names.write(QByteArray::number(i) + '\n');
    }
    auto *later = dynamic_cast<FollowLaterPage *>(w->mainView()->workPages().ensure(Nav::FollowLater));
    ASSERT_TRUE(later);
    later->importFile(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice->writing(); }, 5000));

    TryDriver::pressTool(*w, "manage");
    select(QStringLiteral("Alice"));
    TryDriver::click(manage()->c.removeUserButton);
    TryDriver::click(manage()->c.usernameField);
    QTest::keyClicks(manage()->c.usernameField, QStringLiteral("Alice"));
    TryDriver::click(manage()->c.addUserButton);
    std::printf("right after Add: listed %d, removal pending %d\n", int(listed(QStringLiteral("Alice"))),
                int(program->removals().isPending(QStringLiteral("Alice"))));
    shot("wholeaccount-1-removed-add-held");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(QStringLiteral("Alice")); }, 30000));
    shot("wholeaccount-2-readded");

    alice = open(QStringLiteral("Alice"));
    ASSERT_TRUE(alice);
    Gate gate;
    gate.queueOn(*alice);
    for (int i = 0; i < 24; ++i)
        save(*alice, QStringLiteral("add%1").arg(i), QStringLiteral("kept"));
    TryDriver::pressTool(*w, "manage");
    select(QStringLiteral("Alice"));
    TryDriver::click(manage()->c.updateUsernameButton);
    auto *window = w->findChild<frmsetuser *>();
    ASSERT_TRUE(window);
    QTest::keyClicks(window->controls().get<QLineEdit>(QStringLiteral("TextField1")),
                     QStringLiteral("Alicia"));
    TryDriver::click(window->c.doneButton);
    shot("wholeaccount-3-renaming-behind-queued-writes");
    *gate.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->findChild<frmsetuser *>(); }, 30000));
    shot("wholeaccount-4-renamed");
    int kept = 0;
    for (int i = 0; i < 24; ++i)
        kept += storedSetting("Alicia", QStringLiteral("add%1").arg(i)) == QStringLiteral("kept");
    std::printf("renamed file holds %d of 24 queued writes\n", kept);
    EXPECT_EQ(kept, 24);
    EXPECT_TRUE(deletedButHeld(DataFolder::filePath(QStringLiteral("alice.pl3"))).isEmpty());
}

// Under a virtual display: an account whose file could not be opened at the
// start, shown on the overview; then its file put right, the account opened
// with Open User, and the overview again once its worker opened the file.
TEST_F(WholeAccountTry, DISABLED_AnAccountWhoseFileFailedAtTheStartWorksAgainOnceOpened)
{
    const QString file = DataFolder::filePath(QStringLiteral("carol.pl3"));
    {
        QFile bad(file);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(program->db().addAccount(QStringLiteral("carol")));
    w->createuser(QStringLiteral("carol"));
    const std::shared_ptr<userthread> worker = program->accounts().find(QStringLiteral("carol"));
    ASSERT_TRUE(worker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->startDone.load(); }, 10000));
    TryDriver::pressTool(*w, "overview");
    shot("failedopen-1-at-the-start");

    ASSERT_TRUE(QFile::remove(file));
    AccountSession *carol = open(QStringLiteral("carol"));
    ASSERT_TRUE(carol);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->databasePath.get().isEmpty(); }, 10000));
    TryDriver::pressTool(*w, "overview");
    shot("failedopen-2-opened-again");
    std::printf("told: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
}
