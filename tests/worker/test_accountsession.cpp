#include "workerharness.h"

#include "platform/task.h"
#include "support/guithreaduses.h"
#include "support/openaccountfiles.h"
#include "worker/accountsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

const AccountSettings::Pairs kToken{{"gOAuth_Access_Token", "tok"}, {"gOAuth_Access_Token_Secret", "sec"}};

// Counts the keyed opens made on the thread that made it.
class OpensOnThisThread
{
public:
    OpensOnThisThread()
    {
        Database::setOpenObserver([this](const QString &) {
            if (std::this_thread::get_id() == m_thread)
                ++m_count;
        });
    }
    ~OpensOnThisThread() { Database::setOpenObserver({}); }
    int count() const { return m_count; }

private:
    const std::thread::id m_thread = std::this_thread::get_id();
    std::atomic_int m_count{0};
};

bool processUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > waitBoundMs(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

using AccountSessionTest = WorkerHarness;

// Saves `pairs` through the session and waits for the outcome on the GUI
// thread; the status, or a NotOpen error when nothing was queued.
DbStatus saveAndWait(AccountSession &session, const AccountSettings::Pairs &pairs)
{
    std::optional<DbStatus> outcome;
    if (!session.saveSettings(pairs, nullptr, [&outcome](const DbStatus &st) { outcome = st; }))
        return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("not queued"));
    if (!processUntil([&] { return outcome.has_value(); }))
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("no outcome"));
    return *outcome;
}

} // namespace

// A page's session on a real account file: the connection is opened on a
// task, never on the calling (GUI) thread; settings are read from the cache
// it shares with the worker (filled as the session opens) and written on its
// write queue, off the GUI thread; a write the database refuses is
// returned and changes nothing.
TEST_F(AccountSessionTest, OpensOffTheCallingThreadThenReadsAndWritesSettings)
{
    prepare(QStringLiteral("pager"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("pager"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    {
        // A setting the worker does not read: cached as the session opens.
        Database other;
        ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("pager")));
        ASSERT_TRUE(
            other.exec(QStringLiteral("insert into settings (setname, setval) values ('bitlyapi', 'k1')")));
    }

    TaskList tasks;
    std::optional<OpensOnThisThread> opens;
    opens.emplace();
    Database other; // the test's own connection, standing for another writer
    GuiThreadUses onGui;
    onGui.exempt(other);
    AccountSession session(QStringLiteral("Pager"), w, tasks);
    QSignalSpy ready(&session, &AccountSession::ready);
    EXPECT_FALSE(session.isReady());
    session.open();
    ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
    ASSERT_TRUE(session.isReady());

    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("20"));
    EXPECT_EQ(session.setting(QStringLiteral("bitlyapi")), QStringLiteral("k1"));
    ASSERT_TRUE(saveAndWait(session, {{"_tweetlimit", "9"}}));
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9")); // the worker sees it
    ASSERT_TRUE(saveAndWait(session, {{"autotweet", "true"}, {"autorss", "true"}}));
    EXPECT_TRUE(session.flag(QStringLiteral("autorss")));
    EXPECT_EQ(opens->count(), 0) << "a keyed open happened on the calling thread";
    opens.reset();

    // While the file is held, a save queues and the call returns at once;
    // the session gives the value written meanwhile, the worker the stored
    // one; two saves of one key end with the later value. The value stored
    // as the GUI thread heard it follows each outcome as it comes back.
    ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("pager")));
    ASSERT_TRUE(other.exec(QStringLiteral("begin immediate")));
    int saved = 0;
    QString storedAfterFirst;
    ASSERT_TRUE(session.saveSetting(
        QStringLiteral("_tweetlimit"), QStringLiteral("5"), nullptr, [&](const DbStatus &st) {
            saved += st.ok();
            storedAfterFirst = session.storedSetting(QStringLiteral("_tweetlimit"));
        }));
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("6"), nullptr,
                                    [&saved](const DbStatus &st) { saved += st.ok(); }));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_EQ(session.storedSetting(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("9"));
    EXPECT_TRUE(session.writing());
    ASSERT_TRUE(other.exec(QStringLiteral("commit")));
    ASSERT_TRUE(processUntil([&] { return saved == 2; }));
    EXPECT_EQ(storedAfterFirst, QStringLiteral("5"));
    EXPECT_EQ(session.storedSetting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_EQ(count(other, QStringLiteral("select count(*) from settings where setname = '_tweetlimit' "
                                          "and setval = '6'")),
              1);
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("6"));

    // Refused by the database: the failure comes back, the cache keeps what is stored.
    EXPECT_EQ(count(other, QStringLiteral("select count(*) from settings where setname = 'autotweet' "
                                          "and setval = 'true'")),
              1);
    ASSERT_TRUE(other.exec(QStringLiteral("create trigger refuse before insert on settings "
                                          "begin select raise(abort, 'refused'); end")));
    EXPECT_FALSE(saveAndWait(session, {{"_tweetlimit", "7"}, {"autotweet", "false"}}));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_EQ(session.storedSetting(QStringLiteral("_tweetlimit")), QStringLiteral("6"));
    EXPECT_TRUE(session.flag(QStringLiteral("autotweet")));
    EXPECT_TRUE(onGui.uses().isEmpty()) << onGui.text();
}

namespace {

// At the end a TaskList is stopped: settings queued before still reach the
// file (the shutdown waits for the tasks; their stop asks nothing of a write).
TEST_F(AccountSessionTest, QueuedSavesAreMadeEvenWhenTheTasksAreStopped)
{
    prepare(QStringLiteral("ender"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("ender"));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));
    {
        TaskList tasks;
        AccountSession session(QStringLiteral("ender"), w, tasks);
        QSignalSpy ready(&session, &AccountSession::ready);
        session.open();
        ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
        Database other;
        ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("ender")));
        ASSERT_TRUE(other.exec(QStringLiteral("begin immediate")));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QString::number(i), nullptr, {}));
        tasks.stopAll();
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            (void)other.exec(QStringLiteral("commit"));
        });
        ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); }));
        release.join();
    }
    Database check;
    ASSERT_TRUE(AccountDb::openConnection(check, QStringLiteral("ender")));
    EXPECT_EQ(count(check, QStringLiteral("select count(*) from settings where setname = '_tweetlimit' "
                                          "and setval = '3'")),
              1);
}

} // namespace

namespace {

// Writes asked for while the session still opens are held, in order, and
// stored once it is open; meanwhile setting() gives the value asked for.
TEST_F(AccountSessionTest, WritesAskedBeforeTheSessionIsOpenAreStoredInOrder)
{
    prepare(QStringLiteral("early"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("early"));
    TaskList tasks;
    AccountSession session(QStringLiteral("early"), w, tasks);
    QStringList outcomes;
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("3"), nullptr,
                                    [&](const DbStatus &st) { outcomes << (st ? "save 3" : "failed"); }));
    ASSERT_TRUE(session.write(
        [](Database &db) {
            return db.exec(QStringLiteral("insert into updatestosend (message) values ('early')"));
        },
        nullptr, [&](const DbStatus &st) { outcomes << (st ? "tweet" : "failed"); }));
    ASSERT_TRUE(session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("4"), nullptr,
                                    [&](const DbStatus &st) { outcomes << (st ? "save 4" : "failed"); }));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("4"));
    EXPECT_TRUE(session.writing());

    session.open();
    ASSERT_TRUE(processUntil([&] { return outcomes.size() == 3 && session.isReady(); }));
    EXPECT_EQ(outcomes, (QStringList{"save 3", "tweet", "save 4"}));
    EXPECT_EQ(session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("4"));
    Database check;
    ASSERT_TRUE(AccountDb::openConnection(check, QStringLiteral("early")));
    EXPECT_EQ(count(check, QStringLiteral("select count(*) from settings where setname = '_tweetlimit' "
                                          "and setval = '4'")),
              1);
    EXPECT_EQ(count(check, QStringLiteral("select count(*) from updatestosend where message = 'early'")), 1);
}

// A job that throws is told its message; the writes behind it are made, and
// the value of a save queued after it is stored and read.
TEST_F(AccountSessionTest, AJobThatThrowsIsToldAndTheQueueGoesOn)
{
    prepare(QStringLiteral("thrower"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("thrower"));
    TaskList tasks;
    AccountSession session(QStringLiteral("thrower"), w, tasks);
    session.open();
    std::optional<DbStatus> thrown;
    ASSERT_TRUE(session.write([](Database &) -> DbStatus { throw std::runtime_error("no such row"); },
                              nullptr, [&thrown](const DbStatus &st) { thrown = st; }));
    ASSERT_TRUE(saveAndWait(session, {{"_tweetlimit", "8"}}));
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(*thrown);
    EXPECT_TRUE(thrown->error().message().contains("no such row")) << thrown->error().message().toStdString();
    EXPECT_EQ(w->settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("8"));
    // The drain ends a moment after it told its last job.
    EXPECT_TRUE(processUntil([&] { return !session.writing(); }));
}

// A session that ends (its account removed) lets go of the file, both of its
// connections, even while a page still holds its reader; nothing
// opens the file through it again.
TEST_F(AccountSessionTest, AnEndedSessionLetsGoOfTheFileWhileAPageStillHoldsItsConnection)
{
    TaskList tasks;
    std::shared_ptr<AccountReader> held;
    {
        AccountSession session(QStringLiteral("leaver"), nullptr, tasks);
        QSignalSpy ready(&session, &AccountSession::ready);
        session.open();
        ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
        held = session.reader();
        ASSERT_TRUE(processUntil([&] { return held->opens() == 1 && tasks.allEnded(); }));
        EXPECT_GT(openAccountFiles(QStringLiteral("leaver")), 0);
    }
    ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); }));
    EXPECT_EQ(openAccountFiles(QStringLiteral("leaver")), 0);
    EXPECT_FALSE(held->use(nullptr, [](Database &) { return DbStatus(); }));
    EXPECT_EQ(held->opens(), 1);
}

// The session's own open is the one that may make the account's file, and
// only when there was none as the account was opened. Here the page
// connection, opened beside it on the file that was there, opens first and
// finds the file moved away: the session's open then fails instead of
// making an empty file in its place (which would hide the account's rows),
// and nothing opens the file again.
TEST_F(AccountSessionTest, AFileGoneWhileTheSessionOpensIsNotMadeAnew)
{
    const QString login = QStringLiteral("moved");
    prepare(login, kToken);
    const QString path = AccountDb::filePath(login);
    std::atomic_int opens{0};
    std::atomic_bool moved{false};
    Database::setOpenObserver([&](const QString &opened) {
        if (opened == path && opens++ == 0)
            moved = QFile::rename(path, path + QStringLiteral(".away"));
    });
    // The session's open waits until the reader's open moved the file.
    AccountSession::setOpenObserver([&](const QString &) { (void)waitFor([&] { return moved.load(); }); });
    struct Unset
    {
        ~Unset()
        {
            Database::setOpenObserver({});
            AccountSession::setOpenObserver({});
        }
    } unset;

    TaskList tasks;
    AccountSession session(login, nullptr, tasks);
    QSignalSpy failed(&session, &AccountSession::openFailed);
    QSignalSpy ready(&session, &AccountSession::ready);
    session.open();
    ASSERT_TRUE(processUntil([&] { return failed.count() + ready.count() == 1 && tasks.allEnded(); }));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QFileInfo(path).fileName()))
        << failed.first().first().toString().toStdString();
    EXPECT_EQ(opens.load(), 2); // the reader's and the session's, both failed
    EXPECT_EQ(session.reader()->opens(), 1);
}

// An opening given up because the account was ended meanwhile (its removal
// or rename closed its connections) tells no failure: the user did not
// ask for it any more, and there is no reason to give.
TEST_F(AccountSessionTest, AnOpeningGivenUpBecauseTheAccountEndedTellsNothing)
{
    const QString login = QStringLiteral("ending");
    prepare(login, kToken);
    TaskList tasks;
    AccountSession session(login, nullptr, tasks);
    const std::shared_ptr<AccountWriteQueue> queue = session.writeQueue();
    AccountSession::setOpenObserver([queue](const QString &) { queue->markClosed(); });
    struct Unset
    {
        ~Unset() { AccountSession::setOpenObserver({}); }
    } unset;
    QSignalSpy failed(&session, &AccountSession::openFailed);
    QSignalSpy ready(&session, &AccountSession::ready);
    session.open();
    ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(ready.count(), 0);
}

} // namespace

// Requests set the worker's flag and wake it; a worker that has ended is
// reported.
TEST_F(AccountSessionTest, RequestsWakeTheWorkerAndAnEndedWorkerIsReported)
{
    prepare(QStringLiteral("asker"), kToken);
    m_clock.setRealMs(60000);
    auto w = start(QStringLiteral("asker"));
    ASSERT_TRUE(waitFor([&] {
        return m_script.calls.count(QStringLiteral("asker:loadlists")) == 1 &&
               w->state() == WorkerThread::State::Sleeping;
    }));

    TaskList tasks;
    AccountSession session(QStringLiteral("asker"), w, tasks);
    QSignalSpy ended(&session, &AccountSession::workerEnded);

    EXPECT_TRUE(session.request(AccountSession::Request::LoadLists));
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("asker:loadlists")) == 2; }));
    EXPECT_EQ(ended.count(), 0);

    w->close();
    EXPECT_FALSE(session.request(AccountSession::Request::ManualDMs));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(w->manualDMs);
}

// A worker whose file could not be opened at its start idles. A session
// that cannot open the file either leaves it so; once the file is put
// right and a session opens it, the worker opens it too and starts as a
// worker does (its row leaves the failure), and the removal of the account
// would delete the file it holds.
TEST_F(AccountSessionTest, AWorkerIdleAfterAFailedOpenStartsOnceASessionOpensTheFile)
{
    const QString login = QStringLiteral("mended");
    const QString path = AccountDb::filePath(login);
    {
        QFile bad(path);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x')); // not a database
    }
    auto w = start(login);
    ASSERT_TRUE(waitFor([&] { return status(login) == u"Could not connect to database"; }));
    ASSERT_TRUE(waitFor([&] { return w->state() == WorkerThread::State::Sleeping; }));

    TaskList tasks;
    {
        AccountSession broken(login, w, tasks);
        QSignalSpy failed(&broken, &AccountSession::openFailed);
        broken.open();
        ASSERT_TRUE(processUntil([&] { return failed.count() == 1; }));
    }
    EXPECT_TRUE(w->databasePath.get().isEmpty());
    EXPECT_TRUE(m_script.calls.all().isEmpty());

    ASSERT_TRUE(QFile::remove(path)); // put right: the session makes it anew
    AccountSession session(login, w, tasks);
    QSignalSpy ready(&session, &AccountSession::ready);
    session.open();
    ASSERT_TRUE(processUntil([&] { return ready.count() == 1; }));
    // The defaults turn it on: its start goes on.
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("mended:Setproxy")) == 1; }));
    EXPECT_NE(status(login), QStringLiteral("Could not connect to database"));
    EXPECT_EQ(QFileInfo(w->databasePath.get()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(
        m_window.calls.count(QStringLiteral(":message Could not connect to database for account: mended")),
        1);
}
