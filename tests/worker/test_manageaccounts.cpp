/*
 * Exercises account management against two running accounts, OldName and Other. It covers adding a
 * login through the screen-name rule, setting aside a file that no listed account owns, and
 * removing an account in two steps. beginRemove takes the account out of the thread registry, the
 * overview table and the accounts table, and asks its worker to stop. The file is deleted
 * afterwards, by deleteDatabase or an AccountRemoval, only once that worker has ended. Exporting
 * logins and the OAuth and user-data resets are checked too, all through the shared m_services,
 * m_threads, m_table and m_db.
 */
#include "renamefixture.h"

#include "worker/manageaccounts.h"

#include "account/accountdb.h"
#include "platform/task.h"
#include "worker/userthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <thread>

namespace {

using Outcome = ManageAccounts::AddResult::Outcome;
using Verdict = LoginEntry::Verdict;

// Two running accounts, OldName and Other, listed in the accounts table.
class ManageFixture : public RenameFixture
{
protected:
    // Each AccountRemoval built in a test is constructed on this list; as a fixture member it
    // outlives every removal of the test.
    TaskList m_tasks; // the removals' last jobs
    // Runs the event loop until the removal of `login` is reported.
    ManageAccounts::DeleteOutcome finishRemoval(AccountRemoval &removal, const QString &login)
    {
        QSignalSpy spy(&removal, &AccountRemoval::finished);
        // Polls in rounds of 25 ms, at most 200 of them (about five seconds), and stops as soon as
        // one report has arrived.
        for (int i = 0; i < 200 && spy.isEmpty(); ++i)
            spy.wait(25);
        // Exactly one report is expected; a second finished signal for the same removal fails
        // here.
        EXPECT_EQ(spy.size(), 1);
        // On timeout it answers WorkerAlive, so a caller expecting Deleted fails instead of
        // reading an empty spy.
        if (spy.isEmpty())
            return ManageAccounts::DeleteOutcome::WorkerAlive;
        // The signal carries the login first and the DeleteOutcome second, the latter unpacked
        // from its QVariant.
        EXPECT_EQ(spy.at(0).at(0).toString(), login);
        return spy.at(0).at(1).value<ManageAccounts::DeleteOutcome>();
    }
};

// One row of the addUser table: the test-name suffix, the raw typed text, the expected outcome and
// verdict, and, for Added rows only, the cleaned login.
struct UsernameCase
{
    const char *name;
    QString typed;
    Outcome outcome;
    Verdict verdict;
    QString login; // the login added (Added)
};

class Username : public ManageFixture, public ::testing::WithParamInterface<UsernameCase>
{
};

} // namespace

// For an Added case, the new worker must be registered under the cleaned login and be listed last
// after the two fixture accounts, with an overview row. For a refusal, nothing may change and the
// verdict must map to a message.
TEST_P(Username, AddUserAppliesTheScreenNameRule)
{
    const UsernameCase &c = GetParam();
    const ManageAccounts::AddResult r = ManageAccounts::addUser(c.typed, m_services);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.verdict, c.verdict);
    if (c.outcome == Outcome::Added) {
        EXPECT_EQ(r.login, c.login);
        ASSERT_TRUE(r.worker);
        EXPECT_EQ(m_threads.find(c.login), r.worker);
        // The new login comes after OldName and Other, the two accounts the fixture lists.
        EXPECT_EQ(m_db.accounts(), (QStringList{"OldName", "Other", c.login}));
        EXPECT_TRUE(m_table.find(c.login));
    } else {
        EXPECT_FALSE(r.worker);
        // Only the fixture's two workers remain, so a refused add started nothing.
        EXPECT_EQ(m_threads.size(), 2);
        EXPECT_EQ(m_db.accounts(), (QStringList{"OldName", "Other"}));
        // Every refusal verdict must have a non-empty message key for the user.
        EXPECT_FALSE(LoginEntry::messageKey(r.verdict).isEmpty());
    }
}

// Worked cases: "@gate@" loses its at-signs and becomes gate, and "  gate \t" and "gate\n" are
// trimmed to gate. Fifteen characters pass; sixteen are Invalid, as are inner whitespace, "../x",
// a hyphen and a non-ASCII letter. Text with nothing left after cleaning is Empty. "@OTHER" cleans
// to OTHER, which matches the listed Other regardless of case, so it is Taken.
INSTANTIATE_TEST_SUITE_P(
    Table, Username,
    ::testing::Values(UsernameCase{"Valid", "GateKeeper_01", Outcome::Added, Verdict::Ok, "GateKeeper_01"},
                      UsernameCase{"AtSignsStripped", "@gate@", Outcome::Added, Verdict::Ok, "gate"},
                      UsernameCase{"Trimmed", "  gate \t", Outcome::Added, Verdict::Ok, "gate"},
                      UsernameCase{"FifteenCharacters", "abcdefghijklmno", Outcome::Added, Verdict::Ok,
                                   "abcdefghijklmno"},
                      UsernameCase{"TrailingLineFeedTrimmed", "gate\n", Outcome::Added, Verdict::Ok, "gate"},
                      UsernameCase{"TooLong", "abcdefghijklmnop", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"InnerSpace", "ga te", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"InnerLineFeed", "ga\nte", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"PathOutOfTheFolder", "../x", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"Hyphen", "gate-keeper", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"LetterBeyondAscii", "g\u00e4te", Outcome::Refused, Verdict::Invalid, {}},
                      UsernameCase{"Blank", "   ", Outcome::Refused, Verdict::Empty, {}},
                      UsernameCase{"OnlyAtSigns", " @@ ", Outcome::Refused, Verdict::Empty, {}},
                      UsernameCase{"ListedInAnotherCase", "@OTHER", Outcome::Refused, Verdict::Taken, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// LoginEntry::typing cleans text as it is typed: at-signs and surrounding spaces are dropped and
// the rest shown. Text that could never be a screen name (inner space, a dot, more than fifteen
// characters) is refused and shows as empty. Empty input and a lone "@" are not refusals.
TEST(UsernameField, CleansWhileTypingAndRefusesWhatCanBeNoScreenName)
{
    struct Case
    {
        QString typed;
        QString shown;
        bool refused;
    } cases[] = {
        {"@ga", "ga", false},
        {" gate ", "gate", false},
        {"", "", false},
        {"@", "", false},
        {"ga te", "", true},
        {"abcdefghijklmnop", "", true},
        {"abcdefghijklmno", "abcdefghijklmno", false},
        {"a.b", "", true},
    };
    for (const Case &c : cases) {
        // Each case runs independently, so the input text is streamed with every failure.
        const LoginEntry::Typing t = LoginEntry::typing(c.typed);
        EXPECT_EQ(t.text, c.shown) << c.typed.toStdString();
        EXPECT_EQ(t.refused, c.refused) << c.typed.toStdString();
    }
}

// Once the accounts table is dropped the row cannot be stored. addUser must then report NotStored
// with its error, and must register no worker for the login.
TEST_F(ManageFixture, AnAccountTheTableRefusesIsNotStarted)
{
    // The accounts table is gone: the row cannot be stored.
    ASSERT_TRUE(m_db.connection().exec(QStringLiteral("drop table accounts")));
    const ManageAccounts::AddResult r = ManageAccounts::addUser(QStringLiteral("gate"), m_services);
    EXPECT_EQ(r.outcome, Outcome::NotStored);
    EXPECT_TRUE(r.error.isError());
    EXPECT_FALSE(m_threads.find(QStringLiteral("gate")));
}

// A file of the login that no listed account owns (a rename or removal cut
// short left it) is never opened as the added account's: it is set aside
// whole, its journal files with it, under a name no login can take, and the
// account starts with a new file. Set aside twice, it gets two names.
TEST_F(ManageFixture, AddUserSetsAsideAFileOfTheLoginThatNoAccountOwns)
{
    const QDir folder(DataFolder::path());
    QStringList setAside;
    for (int round = 1; round <= 2; ++round) {
        // Writes gate's file with a token that is not the new account's. In round two this
        // recreates the file that round one's removal deleted.
        prepare(QStringLiteral("gate"), {{"gOAuth_Access_Token", "tok-stranger"}});
        const QString file = DataFolder::filePath(QStringLiteral("gate.pl3"));
        QByteArray bytes;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
            QFile journal(file + QStringLiteral("-journal"));
            ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            journal.write("journal");
        }
        // Typed as "Gate", the login still meets gate.pl3, the file prepared for "gate".
        const ManageAccounts::AddResult r = ManageAccounts::addUser(QStringLiteral("Gate"), m_services);
        ASSERT_EQ(r.outcome, Outcome::Added);
        ASSERT_TRUE(waitFor([&] { return r.worker->startDone.load(); }));
        // An empty token shows the worker opened a new file, not the stranger's with
        // "tok-stranger".
        EXPECT_EQ(r.worker->gOAuth_Access_Token.get(), QString());

        // Round n must find n set-aside files, since earlier ones stay where they were put.
        QStringList aside = folder.entryList({QStringLiteral("gate-set-aside-*.pl3")}, QDir::Files);
        ASSERT_EQ(aside.size(), round);
        // Dropping the names of earlier rounds must leave exactly one, so each setting aside picks
        // a name not used before.
        for (const QString &earlier : std::as_const(setAside))
            aside.removeAll(earlier);
        ASSERT_EQ(aside.size(), 1);
        setAside += aside;
        const QString moved = folder.filePath(aside.first());
        QFile f(moved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Identical bytes show the file was moved whole, not rewritten.
        EXPECT_EQ(f.readAll(), bytes);
        QFile journal(moved + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_EQ(journal.readAll(), QByteArray("journal"));
        // The journal travelled with the file, so none is left beside the new account's file.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));

        // Gone again, the account leaves its file for the next round.
        const std::unique_ptr<ManageAccounts::Removal> removal =
            ManageAccounts::beginRemove(QStringLiteral("Gate"), m_services);
        ASSERT_TRUE(removal);
        // The worker is closed first; deleteDatabase answers WorkerAlive while it runs, as the
        // file-not-touched test shows.
        removal->worker->close();
        ASSERT_EQ(ManageAccounts::deleteDatabase(*removal), ManageAccounts::DeleteOutcome::Deleted);
    }
}

TEST_F(ManageFixture, RemoveOfAMixedCaseLoginDeletesExactlyItsFileAfterItsWorkerEnded)
{
    ASSERT_EQ(ManageAccounts::addUser(QStringLiteral("GateKeeper"), m_services).outcome, Outcome::Added);
    // The registry is searched without regard to case: "gatekeeper" finds the account added as
    // GateKeeper.
    const auto worker = m_threads.find(QStringLiteral("gatekeeper"));
    // databasePath is filled only once the worker has opened its file, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !worker->databasePath.isEmpty(); }));
    const QString opened = worker->databasePath.get();
    ASSERT_TRUE(QFile::exists(opened));
    // A stranger's file that differs only in letter case stays.
    const QString stranger = DataFolder::filePath(QStringLiteral("GateKeeper.pl3"));
    // The worker's path is not GateKeeper.pl3, so a file differing from it only in letter case can
    // sit beside it.
    ASSERT_NE(stranger, opened);
    {
        QFile f(stranger);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }

    AccountRemoval removal(m_tasks);
    // "GATEKEEPER" resolves to the stored login, and the Removal carries the stored spelling,
    // GateKeeper.
    auto r = ManageAccounts::beginRemove(QStringLiteral("GATEKEEPER"), m_services);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->login, QStringLiteral("GateKeeper"));
    // Gone from the registry, the overview and the accounts table at once.
    EXPECT_FALSE(m_threads.find(QStringLiteral("GateKeeper")));
    EXPECT_FALSE(m_table.find(QStringLiteral("GateKeeper")));
    EXPECT_EQ(m_db.accounts(), (QStringList{"OldName", "Other"}));
    // beginRemove only requests the stop; the file stays until the removal reports.
    EXPECT_TRUE(worker->stopRequested());

    // The AccountRemoval takes ownership, waits for the worker to end, then deletes the file and
    // emits finished with the stored login.
    removal.add(std::move(r));
    EXPECT_EQ(finishRemoval(removal, QStringLiteral("GateKeeper")), ManageAccounts::DeleteOutcome::Deleted);
    EXPECT_EQ(worker->state(), WorkerThread::State::Ended);
    EXPECT_FALSE(QFile::exists(opened));
    EXPECT_TRUE(QFile::exists(stranger));
    // The other account's file is untouched by the removal.
    EXPECT_TRUE(QFile::exists(DataFolder::filePath(QStringLiteral("other.pl3"))));
    // After its report, nothing is left pending in the removal.
    EXPECT_TRUE(removal.pending().isEmpty());
}

// A removed account's worker (or a late task of it) reports after the same
// login was added again: the new account's overview row stays as it is.
TEST_F(ManageFixture, ARemovedWorkersLateReportsNeverReachANewRowOfItsLogin)
{
    // Each case adds gate, removes it, adds gate again, then lets the old worker report from
    // another thread into the row the fresh account now owns.
    struct Case
    {
        const char *name;
        std::function<void(userthread &old)> report;
    };
    const std::vector<Case> cases{
        {"status", [](userthread &old) { old.updatestatus(QStringLiteral("late report")); }},
        {"overview", [](userthread &old) { old.updateoverview(QStringLiteral("late report")); }},
        {"overviewOnAConnection",
         [](userthread &old) {
             // This connection opens the login's file, which by now is the fresh account's.
             Database db;
             (void)AccountDb::openConnection(db, old.login());
             old.updateoverview(QStringLiteral("late report"), db);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ManageAccounts::addUser(QStringLiteral("gate"), m_services).outcome, Outcome::Added);
        const auto old = m_threads.find(QStringLiteral("gate"));
        ASSERT_TRUE(waitFor([&] { return old->startDone.load(); }));
        AccountRemoval removal(m_tasks);
        auto r = ManageAccounts::beginRemove(QStringLiteral("gate"), m_services);
        ASSERT_TRUE(r);
        removal.add(std::move(r));
        (void)finishRemoval(removal, QStringLiteral("gate"));
        ASSERT_EQ(ManageAccounts::addUser(QStringLiteral("gate"), m_services).outcome, Outcome::Added);
        const auto fresh = m_threads.find(QStringLiteral("gate"));
        ASSERT_TRUE(waitFor([&] { return fresh->startDone.load(); }));
        const std::optional<int> index = m_table.find(QStringLiteral("gate"));
        ASSERT_TRUE(index);

        // As a logged-in worker would show itself: on, "late report".
        old->isenabled = true;
        old->isloggedin = true;
        // Run on a thread of its own, as a worker reports; join waits for the report to finish
        // before the row is read.
        std::thread([&] { c.report(*old); }).join();
        const OverviewRow after = *m_table.row(*index);
        // With the old worker on and logged in, a report reaching the row would have set this text
        // and the enableuser1 icon.
        EXPECT_NE(after.status, QStringLiteral("late report"));
        EXPECT_NE(after.icon, OverviewRow::Icon::enableuser1);

        // Removing the fresh account again lets the next case start with gate unlisted.
        auto again = ManageAccounts::beginRemove(QStringLiteral("gate"), m_services);
        ASSERT_TRUE(again);
        removal.add(std::move(again));
        (void)finishRemoval(removal, QStringLiteral("gate"));
    }
}

TEST_F(ManageFixture, TheFileIsNotTouchedWhileTheWorkerRuns)
{
    ASSERT_EQ(ManageAccounts::addUser(QStringLiteral("gate"), m_services).outcome, Outcome::Added);
    const auto worker = m_threads.find(QStringLiteral("gate"));
    ASSERT_TRUE(waitFor([&] { return !worker->databasePath.isEmpty(); }));
    // The Removal is built by hand with the still-running worker and its file path; the last two
    // fields are left default.
    ManageAccounts::Removal alive{QStringLiteral("gate"), worker, worker->databasePath.get(), {}, {}};
    // deleteDatabase refuses while the worker runs and leaves the file where it is.
    EXPECT_EQ(ManageAccounts::deleteDatabase(alive), ManageAccounts::DeleteOutcome::WorkerAlive);
    EXPECT_TRUE(QFile::exists(alive.file));
}

TEST_F(ManageFixture, AFileThatCannotBeDeletedIsReported)
{
    // A folder where the file should be cannot be deleted as a file.
    const QString path = DataFolder::filePath(QStringLiteral("gate.pl3"));
    // mkpath makes gate.pl3 a directory with content, which removing it as a file cannot delete.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
    // A null worker means there is no worker to wait for, so only the deletion itself decides the
    // outcome.
    const ManageAccounts::Removal never{QStringLiteral("gate"), nullptr, path, {}, {}};
    EXPECT_EQ(ManageAccounts::deleteDatabase(never), ManageAccounts::DeleteOutcome::Failed);

    const ManageAccounts::Removal none{
        QStringLiteral("gone"), nullptr, DataFolder::filePath("gone.pl3"), {}, {}};
    // A path with nothing on it gives NoFile, kept apart from Failed.
    EXPECT_EQ(ManageAccounts::deleteDatabase(none), ManageAccounts::DeleteOutcome::NoFile);
}

TEST_F(ManageFixture, RemoveOfALoginWithoutWorkerIsNoSuchAccount)
{
    // Both an unknown login and an empty one give no Removal, and the registry keeps its two
    // workers.
    EXPECT_FALSE(ManageAccounts::beginRemove(QStringLiteral("nobody"), m_services));
    EXPECT_FALSE(ManageAccounts::beginRemove(QString(), m_services));
    EXPECT_EQ(m_threads.size(), 2);
}

TEST_F(ManageFixture, ExportWritesOneLoginPerLineAndReportsAFileItCannotWrite)
{
    const QString path = m_tmp.file(QStringLiteral("users.txt"));
    QString error;
    // Each login is followed by a newline, the last one included.
    ASSERT_TRUE(ManageAccounts::exportUsers(path, {QStringLiteral("a"), QStringLiteral("B_2")}, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a\nB_2\n"));
    f.close();

    // Writing an empty list to the same path leaves a zero-byte file, so the file is overwritten,
    // not appended to.
    ASSERT_TRUE(ManageAccounts::exportUsers(path, {}, &error));
    EXPECT_EQ(QFile(path).size(), 0);

    // A path into a missing folder returns false and fills the error text.
    EXPECT_FALSE(ManageAccounts::exportUsers(m_tmp.file(QStringLiteral("no/such/folder/u.txt")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ManageFixture, ResetsTurnTheAccountOffFirstAndLeaveTheWorkerInStepWithTheFile)
{
    const auto worker = m_threads.find(QStringLiteral("OldName"));
    // Waits until the worker has loaded a token, so the reset has something to clear.
    ASSERT_TRUE(waitFor([&] { return !worker->gOAuth_Access_Token.isEmpty(); }));

    // On a connection of the test's own, as the account's ordered path runs them.
    Database db;
    // The test's own connection opens the account file with the data folder's encryption key.
    ASSERT_TRUE(db.open(AccountDb::filePath(QStringLiteral("OldName")), DataFolder::encryptionKey()));
    // resetOAuth runs the account's DisableAcct once before clearing both token fields in memory.
    // The settings row remains, holding an empty value.
    ASSERT_TRUE(ManageAccounts::resetOAuth(*worker, db).status);
    EXPECT_EQ(m_script.calls.count(QStringLiteral("OldName:DisableAcct")), 1);
    EXPECT_TRUE(worker->gOAuth_Access_Token.isEmpty());
    EXPECT_TRUE(worker->gOAuth_Access_Token_Secret.isEmpty());
    EXPECT_EQ(column(db, QStringLiteral("select setval from settings where setname='gOAuth_Access_Token'")),
              QStringList{QString()});

    // autorss is true beforehand, so its loss after resetUserData shows the worker's settings
    // cache was cleared along with every settings row.
    ASSERT_EQ(worker->settings.value(QStringLiteral("autorss")), QStringLiteral("true"));
    const ManageAccounts::ResetResult r = ManageAccounts::resetUserData(*worker, db);
    ASSERT_TRUE(r.status);
    EXPECT_TRUE(r.failedTable.isEmpty());
    EXPECT_EQ(worker->settings.value(QStringLiteral("autorss")), QString());
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from settings")), 0);
}
