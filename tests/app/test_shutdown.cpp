#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "app/frmclosing.h"
#include "lists/userlistview.h"
#include "mainwindow/frmmain.h"
#include "platform/endpoints.h"
#include "platform/task.h"
#include "platform/transaction.h"
#include "program/currentaccount.h"
#include "program/searchcentre.h"
#include "program/shutdownsequence.h"
#include "search/searchkeyword.h"
#include "service/oauthconsumer.h"
#include "shellfixture.h"
#include "store/globaldb.h"
#include "support/fakeservice.h"
#include "support/fakeservice_search.h"
#include "support/workerstate.h"
#include "windows/authwindowcontroller.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"
#include "worker/workerrequest.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

StoppableWorker stoppable(const QString &login, WorkerThread &w, std::function<void()> closeDatabase = {})
{
    return {login, [&w] { w.requestStop(); }, [&w] { return w.state() == WorkerThread::State::Ended; },
            std::move(closeDatabase)};
}

struct ShutdownRun
{
    QStringList events;
    bool finished = false;
    bool allEnded = false;
};

ShutdownSequence::Hooks recordingHooks(ShutdownRun &run)
{
    ShutdownSequence::Hooks h;
    h.setStep = [&run](const QString &s) { run.events.append(QStringLiteral("step: ") + s); };
    h.saveSettings = [&run] { run.events.append(QStringLiteral("save")); };
    h.finished = [&run](bool allEnded) {
        run.finished = true;
        run.allEnded = allEnded;
    };
    return h;
}

// The global database closes only after the queue worker ended; accounts are
// stopped strictly one after another, each database closed after its worker.
TEST(ShutdownSequence, StopsInOrderAndClosesOnlyWhatHasEnded)
{
    FakeWorker queue(150), alice(100), bob(0);
    for (WorkerThread *w : {static_cast<WorkerThread *>(&queue), static_cast<WorkerThread *>(&alice),
                            static_cast<WorkerThread *>(&bob)})
        ASSERT_TRUE(w->start());

    ShutdownRun run;
    ShutdownSequence::Hooks h = recordingHooks(run);
    h.closeGlobalDb = [&] {
        EXPECT_EQ(queue.state(), WorkerThread::State::Ended);
        run.events.append(QStringLiteral("close global"));
    };
    h.queueWorker = [&]() -> std::optional<StoppableWorker> { return stoppable(QString(), queue); };
    h.accountWorkers = [&] {
        return std::vector<StoppableWorker>{stoppable(QStringLiteral("alice"), alice,
                                                      [&] {
                                                          EXPECT_EQ(alice.state(),
                                                                    WorkerThread::State::Ended);
                                                          EXPECT_FALSE(bob.stopRequested());
                                                          run.events.append(QStringLiteral("close alice"));
                                                      }),
                                            stoppable(QStringLiteral("bob"), bob, [&] {
                                                EXPECT_EQ(bob.state(), WorkerThread::State::Ended);
                                                run.events.append(QStringLiteral("close bob"));
                                            })};
    };
    ShutdownSequence seq(h);
    seq.start();
    // The queue worker is still finishing its task: nothing is closed yet, and
    // the GUI thread is free (this test runs on it).
    EXPECT_FALSE(run.events.contains(QStringLiteral("close global")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 5000));
    EXPECT_TRUE(run.allEnded);
    EXPECT_EQ(run.events, (QStringList{"step: Saving Settings", "save", "step: Waiting for thread to close.",
                                       "close global", "step: Waiting for user to finish task: alice",
                                       "step: Closing database for user: alice", "close alice",
                                       "step: Waiting for user to finish task: bob",
                                       "step: Closing database for user: bob", "close bob"}));
}

TEST(ShutdownSequence, WithoutWorkersItFinishesAtOnce)
{
    ShutdownRun run;
    bool closed = false;
    ShutdownSequence::Hooks h = recordingHooks(run);
    h.closeGlobalDb = [&] { closed = true; };
    ShutdownSequence seq(h);
    seq.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 5000));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(run.allEnded);
}

// A worker that does not end within the bound is reported and left: its
// database is not closed under it, and the next account still gets its turn.
TEST(ShutdownSequence, WorkerThatDoesNotEndIsReportedNotWaitedOnForever)
{
    StubbornWorker stuck;
    FakeWorker next;
    ASSERT_TRUE(stuck.start());
    ASSERT_TRUE(next.start());
    ShutdownRun run;
    bool stuckClosed = false, nextClosed = false;
    ShutdownSequence::Hooks h = recordingHooks(run);
    h.accountWorkers = [&] {
        return std::vector<StoppableWorker>{
            stoppable(QStringLiteral("slow"), stuck, [&] { stuckClosed = true; }),
            stoppable(QStringLiteral("fast"), next, [&] { nextClosed = true; })};
    };
    ShutdownSequence seq(h);
    seq.setWaitBound(200);
    seq.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 5000));
    EXPECT_FALSE(run.allEnded);
    EXPECT_EQ(seq.stuck(), QStringList{QStringLiteral("slow")});
    EXPECT_FALSE(stuckClosed);
    EXPECT_TRUE(nextClosed);
}

// Work that keeps moving on is waited for however far past the bound it
// goes, and what it does is the step shown; work that does not move on for
// the bound is given up on, as a worker that does not end is. The clock moves
// only at each look, so the test does not depend on how fast it runs.
TEST(ShutdownSequence, WaitsForWorkThatMovesOnAndGivesUpOnWorkThatDoesNot)
{
    qint64 now = 0;
    int looks = 0;
    quint64 moved = 0;
    ShutdownRun run;
    ShutdownSequence::Hooks h = recordingHooks(run);
    StoppableWorker moving{QStringLiteral("alice"), [] {}, [&] { return moved >= 40; }, {}};
    moving.progress = [&] {
        now += 400; // ten bounds in all, never one without a move
        return ++moved;
    };
    moving.doing = [&] { return QStringLiteral("storing alice's import"); };
    StoppableWorker stuck{QStringLiteral("bob"), [] {}, [] { return false; }, {}};
    stuck.progress = [&] {
        now += 400;
        ++looks;
        return quint64(7);
    };
    h.otherWorkers = [&] { return std::vector<StoppableWorker>{moving, stuck}; };
    ShutdownSequence seq(h);
    seq.setWaitBound(1000);
    seq.setPollInterval(1);
    seq.setClock([&] { return now; });
    seq.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 10000));
    EXPECT_EQ(moved, 40u);
    EXPECT_FALSE(run.allEnded);
    EXPECT_EQ(seq.stuck(), QStringList{QStringLiteral("bob")});
    EXPECT_LE(looks, 4);
    EXPECT_EQ(run.events.count(QStringLiteral("step: storing alice's import")), 1);
    EXPECT_EQ(run.events.last(), QStringLiteral("step: bob did not finish in time."));
}

using MainWindowShutdown = ShellTest;

// The window started on alice, whose file has the table `written` for a
// queued write, with the shutdown's bound on the test's clock: her session,
// opening, or null when the window or her file could not be made.
AccountSession *openAliceWithABound(Program &program, frmmain &w, std::atomic_int &disabled,
                                    const std::atomic<qint64> &now, int boundMs)
{
    standInQueue(program);
    program.setActionsFactory(
        [&disabled](userthread &) { return std::make_unique<CountingActions>(disabled); });
    program.setShutdownBound(boundMs, [&now] { return now.load(); });
    if (!openWindow(program, w))
        return nullptr;
    {
        Database made;
        if (!AccountDb::open(made, QStringLiteral("alice")).ok() ||
            !made.exec(QStringLiteral("create table written (n integer)")).ok())
            return nullptr;
    }
    w.createuser(QStringLiteral("alice"));
    return program.currentAccount().open(QStringLiteral("alice"));
}

// A write queued on an account's ordered path before the quit that goes on
// far past the shutdown's bound: stored whole while its statements move on,
// with the account and the job named in the closing window; given up on when
// it stops moving on for the bound. The bound's clock moves only in the
// write itself, a quarter of the bound after each few rows (a stuck write
// moves it on without a statement until the program has given up on it).
struct QueuedWriteCase
{
    const char *name;
    bool movesOn;
};

class QueuedWriteAtQuit : public MainWindowShutdown, public ::testing::WithParamInterface<QueuedWriteCase>
{
};

TEST_P(QueuedWriteAtQuit, IsStoredWholeWhileItMovesOnAndGivenUpOnlyWhenStuck)
{
    constexpr int kBoundMs = 1000;
    constexpr int kRounds = 40; // ten bounds
    constexpr int kRowsPerRound = 20;
    const bool movesOn = GetParam().movesOn;
    std::atomic<qint64> now{0};
    std::atomic_bool started{false}, release{false}, exited{false};
    std::atomic_int disabled{0};
    QStringList steps;
    {
        Program program;
        frmmain w(program);
        AccountSession *session = openAliceWithABound(program, w, disabled, now, kBoundMs);
        ASSERT_TRUE(session);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));
        // The write goes on once the shutdown waits for it.
        QObject::connect(&program, &Program::shutdownStep, [&](const QString &step) {
            steps << step;
            if (step.startsWith(QStringLiteral("Storing for user")))
                release = true;
        });

        ASSERT_TRUE(session->write(
            [&, movesOn](Database &db) {
                started = true;
                while (!release && !exited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (int round = 0; movesOn ? round < kRounds : !exited; ++round) {
                    for (int row = 0; movesOn && row < kRowsPerRound; ++row)
                        if (DbStatus st = db.exec(QStringLiteral("insert into written values (?)"),
                                                  {round * kRowsPerRound + row});
                            !st)
                            return st;
                    now += kBoundMs / 4;
                    if (!movesOn) // stuck on something other than a statement
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                return DbStatus();
            },
            nullptr, {}, QStringLiteral("the import of tweets.txt")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));

        program.setExitHandler([&](int) { exited = true; });
        program.requestQuit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return exited.load(); }, 60000));
        EXPECT_EQ(program.allWorkersEnded(), movesOn);
        EXPECT_EQ(program.shutdownSequence()->stuck().contains(QStringLiteral("alice")), !movesOn);
        EXPECT_TRUE(steps.contains(QStringLiteral("Storing for user alice: the import of tweets.txt")))
            << steps.join(u'|').toStdString();
        EXPECT_TRUE(steps.contains(QStringLiteral("Waiting for user to finish task: alice")));
    }
    Database check;
    ASSERT_TRUE(AccountDb::open(check, QStringLiteral("alice")).ok());
    EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from written"))->toInt64(),
              movesOn ? kRounds * kRowsPerRound : 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindowShutdown, QueuedWriteAtQuit,
                         ::testing::Values(QueuedWriteCase{"MovesOn", true}, QueuedWriteCase{"Stuck", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// An account's worker whose write waits for the file while the account's
// queued write holds it (an import keeps the write lock until it commits) is
// not stuck: its wait moves on with that write, the write is stored whole,
// and the worker ends once it let go. The bound's clock moves only in the
// queued write.
TEST_F(MainWindowShutdown, AWorkerWaitingBehindItsAccountsQueuedWriteIsWaitedFor)
{
    constexpr int kBoundMs = 1000;
    constexpr int kRounds = 40; // ten bounds
    std::atomic<qint64> now{0};
    std::atomic_bool started{false}, release{false}, exited{false};
    std::atomic_int disabled{0};
    {
        Program program;
        frmmain w(program);
        AccountSession *session = openAliceWithABound(program, w, disabled, now, kBoundMs);
        ASSERT_TRUE(session);
        const std::shared_ptr<userthread> worker = program.accounts().find(QStringLiteral("alice"));
        ASSERT_TRUE(worker);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->isReady() && worker->startDone; }, 10000));
        // The write goes on once the shutdown waits for the worker.
        QObject::connect(&program, &Program::shutdownStep, [&](const QString &step) {
            if (step == u"Waiting for user to finish task: alice")
                release = true;
        });
        ASSERT_TRUE(session->write(
            [&](Database &db) {
                Transaction txn(db);
                if (!txn.ok())
                    return txn.status();
                if (DbStatus st = db.exec(QStringLiteral("insert into written values (0)")); !st)
                    return st;
                started = true;
                while (!release && !exited)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (int round = 1; round <= kRounds; ++round) {
                    if (DbStatus st = db.exec(QStringLiteral("insert into written values (?)"), {round}); !st)
                        return st;
                    now += kBoundMs / 4;
                    // The shutdown looks between the rounds (every 20 ms).
                    std::this_thread::sleep_for(std::chrono::milliseconds(25));
                }
                return txn.commit();
            },
            nullptr, {}, QStringLiteral("the import of tweets.txt")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
        // The worker's purge of unreferenced profiles now waits for the file.
        ASSERT_TRUE(worker->request(WorkerRequest::PurgeProfiles));
        QTest::qWait(300);

        program.setExitHandler([&](int) { exited = true; });
        program.requestQuit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return exited.load(); }, 60000));
        EXPECT_TRUE(program.allWorkersEnded())
            << program.shutdownSequence()->stuck().join(u", ").toStdString();
        EXPECT_EQ(worker->state(), WorkerThread::State::Ended);
    }
    Database check;
    ASSERT_TRUE(AccountDb::open(check, QStringLiteral("alice")).ok());
    EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from written"))->toInt64(), kRounds + 1);
}

TEST_F(MainWindowShutdown, SavesSettingsStopsTheWorkersAndEndsWithCodeZero)
{
    auto queue = std::make_shared<FakeWorker>(100);
    {
        Program program;
        frmmain w(program);
        program.setQueueWorkerFactory([queue] { return queue; });
        ASSERT_TRUE(openWindow(program, w));
        ASSERT_TRUE(program.db().isOpen());
        ASSERT_NE(queue->state(), WorkerThread::State::NotStarted); // the opening started it
        w.createuser(QStringLiteral("Alice"));
        const std::shared_ptr<userthread> alice = program.accounts().find(QStringLiteral("ALICE"));
        ASSERT_TRUE(alice);

        program.settings().setLogindelaymin(QStringLiteral("11"));
        program.settings().setMintotray(true);
        int exitCode = -1;
        program.setExitHandler([&](int code) { exitCode = code; });
        w.close(); // the close handling runs once, whatever asks
        program.requestQuit();
        EXPECT_TRUE(program.quitnow);
        EXPECT_FALSE(w.isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode == 0; }, 10000));
        EXPECT_EQ(queue->state(), WorkerThread::State::Ended);
        EXPECT_EQ(alice->state(), WorkerThread::State::Ended);
        EXPECT_FALSE(alice->userDB().isOpen());
        EXPECT_FALSE(program.db().isOpen());
        EXPECT_TRUE(program.allWorkersEnded());
        // The closing window names the last step.
        frmclosing *closing = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<frmclosing *>(top); c && c->isVisible())
                closing = c;
        ASSERT_TRUE(closing);
        EXPECT_EQ(closing->c.stepLabel->text(), QStringLiteral("Closing database for user: Alice"));
    }
    // The settings survived the quit, in a file no other key opens.
    GlobalDb db;
    ASSERT_EQ(db.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()), GlobalDb::OpenResult::Ok);
    EXPECT_EQ(db.setting(QStringLiteral("logindelaymin")), QStringLiteral("11"));
    EXPECT_EQ(db.setting(QStringLiteral("mintotray")), QStringLiteral("true"));
    GlobalDb withoutKey;
    EXPECT_FALSE(withoutKey.connect(GlobalDb::defaultPath(), QByteArrayLiteral("not the key")));
}

TEST_F(MainWindowShutdown, QuitTimerQuitsThroughTheCloseHandling)
{
    Program program;
    frmmain w(program);
    standInQueue(program);
    ASSERT_TRUE(openWindow(program, w));
    int exitCode = -1;
    program.setExitHandler([&](int code) { exitCode = code; });
    EXPECT_EQ(w.quittimer->interval(), 4002);
    EXPECT_TRUE(w.quittimer->isSingleShot());
    w.quitByTimer();
    EXPECT_TRUE(program.quitnow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode == 0; }, 5000));
    EXPECT_FALSE(program.db().isOpen());
}

// A PIN exchange still in its token request when the program quits: the
// shutdown stops its task (the transfer aborts) and has joined it before it
// ends; nothing of the exchange reaches the account.
TEST_F(MainWindowShutdown, StopsAndJoinsAPinExchangeTheServiceHolds)
{
    FakeService service;
    FakeReply held;
    held.stall = true;
    service.on("POST", "/oauth/access_token", held);
    Endpoints::pointAllAt(service.baseUrl());

    OwnWorkerState state;
    auto account = std::make_shared<userthread>(QStringLiteral("alice"), state.environment());
    account->gOAuth_Request_Token.set(QStringLiteral("requesttoken"));
    account->gOAuth_Request_Token_Secret.set(QStringLiteral("requestsecret"));
    {
        Program program;
        frmmain w(program);
        standInQueue(program);
        ASSERT_TRUE(openWindow(program, w)); // reads the consumer from the (empty) settings
        OAuthConsumer::set({QStringLiteral("consumer"), QStringLiteral("consumersecret")});
        AuthWindowController::Hooks hooks;
        hooks.tasks = &program.tasks();
        hooks.disable = [](const WorkerHandle &) {};
        AuthWindowController window(WorkerHandle(account), hooks);
        bool answered = false;
        QObject::connect(&window, &AuthWindowController::accepted, [&] { answered = true; });
        QObject::connect(&window, &AuthWindowController::refused, [&] { answered = true; });
        ASSERT_EQ(window.submit(QStringLiteral("1234567")), AuthWindowController::SubmitResult::Started);
        ASSERT_TRUE(service.waitForRequests(1, std::chrono::seconds(5)));
        EXPECT_EQ(program.tasks().running(), 1);

        bool exited = false;
        bool tasksEndedAtExit = false;
        program.setExitHandler([&](int) {
            exited = true;
            tasksEndedAtExit = program.tasks().allEnded();
        });
        program.requestQuit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return exited; }, 10000));
        EXPECT_TRUE(tasksEndedAtExit);
        EXPECT_TRUE(program.allWorkersEnded());
        QTest::qWait(50);
        EXPECT_FALSE(answered); // a stopped exchange delivers nothing
    }
    EXPECT_TRUE(account->gOAuth_Access_Token.isEmpty());
    OAuthConsumer::set({});
    Endpoints::reset();
}

// The program quits while a search waits for the service, a list load reads
// and a task runs: the shutdown stops each of them and has joined each (none
// is held any more) before it ends.
TEST_F(MainWindowShutdown, StopsAndJoinsEverySearchListLoadAndTask)
{
    FakeService service;
    FakeReply held;
    held.stall = true;
    service.on("GET", "/1.1/search/tweets.json", held);
    Endpoints::pointAllAt(service.baseUrl());
    std::atomic_int disabled{0};
    std::atomic_bool listReading{false}, listStopped{false}, taskStopped{false};
    {
        Program program;
        frmmain w(program);
        standInQueue(program);
        program.setActionsFactory(
            [&disabled](userthread &) { return std::make_unique<CountingActions>(disabled); });
        ASSERT_TRUE(openWindow(program, w));
        {
            Database made; // the account's database, as Add User leaves it
            ASSERT_TRUE(AccountDb::open(made, QStringLiteral("alice")).ok());
        }
        w.createuser(QStringLiteral("alice"));
        AccountSession *session = program.currentAccount().open(QStringLiteral("alice"));
        ASSERT_TRUE(session);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));

        // The search, held by the service in its first request.
        program.searches().accountOf = [](AccountSession *) {
            return SearchAccount{QStringLiteral("alice"), unsignedRequests()};
        };
        KeywordCriteria criteria;
        criteria.keywords = QStringLiteral("coffee");
        ASSERT_EQ(program.searches().start(SearchKind::Keyword, session,
                                           [criteria](SearchHost &host, SearchAccount account) {
                                               return std::make_unique<searchkeyword>(
                                                   host, std::move(account), criteria);
                                           }),
                  QString());
        ASSERT_TRUE(service.waitForRequests(1, std::chrono::seconds(10)));
        // A list load that reads until it is stopped.
        UserListView list(ListRole::SearchResults);
        list.setTaskList(&program.tasks());
        list.load([&](const Profiles::ProfileVisitor &, const std::atomic_bool &stop) {
            listReading = true;
            while (!stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            listStopped = true;
            return DbStatus{};
        });
        // A task that sleeps until it is stopped.
        program.tasks().start(
            QStringLiteral("held"), nullptr,
            [&](Task &task) {
                while (task.sleepMs(1000)) {
                }
                taskStopped = true;
            },
            [] {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return listReading.load(); }, 10000));
        ASSERT_EQ(program.searches().runCount(), 1);

        struct AtExit
        {
            bool exited = false;
            int searches = -1;
            int tasks = -1;
            bool listStopped = false;
            bool taskStopped = false;
        } atExit;
        program.setExitHandler([&](int) {
            atExit.exited = true;
            atExit.searches = program.searches().runCount();
            atExit.tasks = program.tasks().count();
            atExit.listStopped = listStopped;
            atExit.taskStopped = taskStopped;
        });
        program.requestQuit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return atExit.exited; }, 20000));
        EXPECT_TRUE(program.allWorkersEnded());
        EXPECT_EQ(atExit.searches, 0); // stopped, ended and joined
        EXPECT_EQ(atExit.tasks, 0);    // the list load and the task: stopped, ended and joined
        EXPECT_TRUE(atExit.listStopped);
        EXPECT_TRUE(atExit.taskStopped);
    }
    Endpoints::reset();
}

} // namespace
