/*
 * Tests renaming an account. AccountRename checks the typed login, copies the account's SQLite
 * database under the new name, rewrites the accounts row and the queued rows, and replaces the
 * worker thread; when it refuses, everything is left as it was. The Rename fixture queues one row
 * for the old login before each test. Each test then inspects the data folder, the database rows,
 * the thread registry and the table model. Some tests split the rename into begin, move and
 * finish, or make row updates fail with SQLite triggers; the last ones check the removal of
 * leftover temporary copy files and the at-sign helper.
 */
#include "renamefixture.h"

#include "platform/database.h"
#include "worker/manageaccounts.h"
#include "worker/userthread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class Rename : public RenameFixture
{
protected:
    void SetUp() override
    {
        RenameFixture::SetUp();
        // The row is queued under lower-case oldname while the account is OldName. Since the
        // rename moves it to NewName, queued rows are expected to match the login regardless of
        // letter case.
        ASSERT_TRUE(
            m_db.enqueue({QStringLiteral("oldname"), QStringLiteral("Follow"), QStringLiteral("x"), 7}));
    }

    // Every entry of the data folder, SQLite's side files included.
    static QStringList allEntries()
    {
        // QDir::System adds special entries that AllEntries alone omits. Sorting by name lets two
        // listings be compared directly.
        return QDir(DataFolder::path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile f(DataFolder::filePath(name));
        // A file that cannot be opened reads as "<missing>", so a comparison fails visibly instead
        // of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(Rename, MovesTheAccountWithItsSettingsTokenAndQueuedRows)
{
    const AccountRename::Result r =
        AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("  NewName "), m_services);
    ASSERT_EQ(r.outcome, AccountRename::Outcome::Renamed);
    EXPECT_EQ(r.copy, AccountRename::Copy::Copied);
    EXPECT_EQ(r.newLogin, QStringLiteral("NewName"));
    ASSERT_TRUE(r.worker);

    // The file is named from the lower-cased login.
    EXPECT_TRUE(folderEntries().contains(QStringLiteral("newname.pl3")));
    // The old login's file went with its journal files, once the rename was recorded.
    EXPECT_EQ(allEntries().filter(QStringLiteral("oldname")), QStringList());
    EXPECT_FALSE(m_threads.find(QStringLiteral("OldName")));
    // find("newname") returns the worker running as NewName, so registry lookups ignore letter
    // case.
    EXPECT_EQ(m_threads.find(QStringLiteral("newname")), r.worker);
    // The new worker loads its settings on its own thread, so the test polls until the token
    // copied with the database appears.
    EXPECT_TRUE(waitFor([&] { return !r.worker->gOAuth_Access_Token.isEmpty(); }));
    EXPECT_EQ(r.worker->gOAuth_Access_Token.get(), QStringLiteral("tok-OldName"));
    EXPECT_EQ(r.worker->settings.value(QStringLiteral("autorss")), QStringLiteral("true"));

    // The accounts list keeps NewName in the old place, while the table model moves the renamed
    // row after Other.
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("NewName"), QStringLiteral("Other")}));
    EXPECT_EQ(m_db.firstQueued()->login, QStringLiteral("NewName"));
    ASSERT_EQ(m_table.rowCount(), 2);
    EXPECT_EQ(m_table.row(0)->login, QStringLiteral("Other"));
    EXPECT_EQ(m_table.row(1)->login, QStringLiteral("NewName"));
}

// Tries every kind of refused login against a snapshot of the folder and of the old file's bytes,
// then checks that no file, thread, row or table entry changed.
TEST_F(Rename, RefusedLoginsChangeNothing)
{
    // The snapshot is taken once the worker has loaded its settings (loading
    // writes the missing fallbacks) and gone on to its first pass.
    ASSERT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("OldName:loadlists")) > 0; }));
    {
        // A file of this name would be a stale or foreign database without the token.
        QFile stray(DataFolder::filePath(QStringLiteral("stray.pl3")));
        // The stray file is written before the snapshot so that the FileExists case has something
        // to collide with.
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("left behind");
    }
    const QStringList before = folderEntries();
    const QByteArray oldBytes = fileBytes(QStringLiteral("oldname.pl3"));
    // Empty or blank input is Blank. A space, a path, an at-sign or sixteen characters is
    // NotAScreenName. OTHER is Taken by Other regardless of case. Settings is Reserved in any case
    // and with padding. stray collides with stray.pl3, and Leaving is found in the being-removed
    // list.
    const std::pair<const char *, AccountRename::Outcome> cases[] = {
        {"", AccountRename::Outcome::Blank},
        {" \t ", AccountRename::Outcome::Blank},
        {"two words", AccountRename::Outcome::NotAScreenName},
        {"../escape", AccountRename::Outcome::NotAScreenName},
        {"name@mail.com", AccountRename::Outcome::NotAScreenName},
        {"sixteen_letters_", AccountRename::Outcome::NotAScreenName},
        {"OTHER", AccountRename::Outcome::Taken},
        {"Settings", AccountRename::Outcome::Reserved},
        {"settings", AccountRename::Outcome::Reserved},
        {" SETTINGS ", AccountRename::Outcome::Reserved},
        {"stray", AccountRename::Outcome::FileExists},
        {"Leaving", AccountRename::Outcome::BeingRemoved}, // its removal has not finished
    };
    // The list holds lower-case leaving, so the typed Leaving is matched regardless of case.
    m_services.beingRemoved = [] { return QStringList{QStringLiteral("leaving")}; };
    for (const auto &[typed, expected] : cases) {
        const auto r = AccountRename::rename(QStringLiteral("OldName"), QString::fromUtf8(typed), m_services);
        EXPECT_EQ(r.outcome, expected) << typed;
        EXPECT_FALSE(r.worker);
    }
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(fileBytes(QStringLiteral("oldname.pl3")), oldBytes);
    // Both workers still exist, and OldName's has not ended, so no refusal stopped the running
    // account.
    EXPECT_EQ(m_threads.size(), 2);
    EXPECT_NE(m_threads.find(QStringLiteral("OldName"))->state(), WorkerThread::State::Ended);
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("OldName"), QStringLiteral("Other")}));
    EXPECT_EQ(m_table.rowCount(), 2);
}

TEST_F(Rename, AnExistingFileOfTheNewNameIsNeverWrittenOver)
{
    {
        QFile stray(DataFolder::filePath(QStringLiteral("newname.pl3")));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("left behind");
    }
    const QByteArray oldBytes = fileBytes(QStringLiteral("oldname.pl3"));
    // copyDatabase alone, with newname.pl3 already present: it must report TargetExists and leave
    // both files' bytes untouched.
    EXPECT_EQ(AccountRename::copyDatabase(QStringLiteral("OldName"), QStringLiteral("NewName")),
              AccountRename::Copy::TargetExists);
    EXPECT_EQ(fileBytes(QStringLiteral("newname.pl3")), QByteArray("left behind"));
    EXPECT_EQ(fileBytes(QStringLiteral("oldname.pl3")), oldBytes);
    // No temporary file is left over.
    EXPECT_EQ(folderEntries().filter(QStringLiteral(".tmp")), QStringList());
}

TEST_F(Rename, AFileThatAppearsBeforeTheCopyKeepsTheOldLogin)
{
    AccountRename::Pending pending;
    // begin checks the new login and fills pending; the file created afterwards stands in for a
    // race between the checks and the copy.
    ASSERT_EQ(AccountRename::begin(QStringLiteral("OldName"), QStringLiteral("NewName"), m_services, pending)
                  .outcome,
              AccountRename::Outcome::Renamed);
    {
        QFile stray(DataFolder::filePath(QStringLiteral("newname.pl3")));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("left behind");
    }
    // move's result is handed to finish, which reports FileExists and starts the worker again
    // under OldName without touching the stray file or the accounts row.
    const AccountRename::Result r = AccountRename::finish(pending, AccountRename::move(pending), m_services);
    EXPECT_EQ(r.outcome, AccountRename::Outcome::FileExists);
    ASSERT_TRUE(r.worker);
    EXPECT_EQ(r.worker->login(), QStringLiteral("OldName"));
    EXPECT_EQ(fileBytes(QStringLiteral("newname.pl3")), QByteArray("left behind"));
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("OldName"), QStringLiteral("Other")}));
}

// A refused update of the accounts row or of the queued rows is reported,
// changes neither, and the account goes on under its old login.
TEST_F(Rename, RowsThatCannotBeRenamedAreReportedAndChangeNothing)
{
    // Each pass installs a BEFORE UPDATE trigger that aborts every update on one table, first
    // accounts and then fub. It drops the trigger at the end so the next pass tests the other
    // table alone.
    for (const char *table : {"accounts", "fub"}) {
        ASSERT_TRUE(m_db.connection().execScript(
            QStringLiteral(
                "create trigger refuse before update on %1 begin select raise(abort, 'refused'); end")
                .arg(QString::fromLatin1(table))))
            << table;
        const AccountRename::Result r =
            AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("NewName"), m_services);
        // Both passes expect the accounts row unchanged, so a failure on either table must leave
        // both updates undone.
        EXPECT_EQ(r.outcome, AccountRename::Outcome::NotRecorded) << table;
        ASSERT_TRUE(r.worker) << table;
        EXPECT_EQ(r.worker->login(), QStringLiteral("OldName")) << table;
        EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("OldName"), QStringLiteral("Other")}))
            << table;
        EXPECT_EQ(m_db.firstQueued()->login, QStringLiteral("oldname")) << table;
        // No copy under the new name is left behind after the failed record.
        EXPECT_FALSE(folderEntries().contains(QStringLiteral("newname.pl3"))) << table;
        EXPECT_FALSE(m_threads.find(QStringLiteral("NewName"))) << table;
        ASSERT_TRUE(m_db.connection().exec(QStringLiteral("drop trigger refuse")));
    }
}

// The copy holds what another connection wrote and committed, also while
// that is still only in the write-ahead log (a copy of the file alone would
// miss it).
TEST_F(Rename, TheCopyHoldsWhatAnotherConnectionCommitted)
{
    // The old worker is removed from the registry and closed, so the test's own connection does
    // the writing.
    m_threads.take(QStringLiteral("OldName"))->close();
    Database writer;
    ASSERT_TRUE(AccountDb::openConnection(writer, QStringLiteral("OldName")));
    // In WAL mode a committed insert can stay in the -wal file, not the main file, while this
    // connection stays open.
    ASSERT_TRUE(writer.exec(QStringLiteral("pragma journal_mode=wal")));
    ASSERT_TRUE(writer.exec(QStringLiteral("insert into following (id) values (4242)")));

    ASSERT_EQ(AccountRename::copyDatabase(QStringLiteral("OldName"), QStringLiteral("NewName")),
              AccountRename::Copy::Copied);
    Database copy;
    ASSERT_TRUE(AccountDb::openConnection(copy, QStringLiteral("NewName")));
    // A fresh connection to the copy shows whether the committed row arrived.
    EXPECT_EQ(copy.scalar(QStringLiteral("select count(*) from following where id = 4242"))->toInt64(), 1);
    EXPECT_EQ(folderEntries().filter(QStringLiteral(".tmp")), QStringList());
}

// Once renamed, the old login is free: an account added under it starts with
// a file of its own (no token, settings or queued rows of the renamed one),
// and a rename back to it, once that account is gone again, is not refused.
TEST_F(Rename, TheOldLoginStartsAfreshAndARenameBackWorks)
{
    ASSERT_EQ(AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("NewName"), m_services).outcome,
              AccountRename::Outcome::Renamed);
    // Adding an account under the freed login must start with an empty file: no token, and autorss
    // not true.
    const ManageAccounts::AddResult added = ManageAccounts::addUser(QStringLiteral("OldName"), m_services);
    ASSERT_EQ(added.outcome, ManageAccounts::AddResult::Outcome::Added);
    ASSERT_TRUE(waitFor([&] { return added.worker->startDone.load(); }));
    EXPECT_EQ(added.worker->gOAuth_Access_Token.get(), QString());
    EXPECT_NE(added.worker->settings.value(QStringLiteral("autorss")), QStringLiteral("true"));
    EXPECT_EQ(folderEntries().filter(QStringLiteral("set-aside")),
              QStringList()); // there was nothing to set aside

    const std::unique_ptr<ManageAccounts::Removal> removal =
        ManageAccounts::beginRemove(QStringLiteral("OldName"), m_services);
    // The removal carries its worker; the test closes it before deleteDatabase deletes the file.
    ASSERT_TRUE(removal);
    removal->worker->close();
    ASSERT_EQ(ManageAccounts::deleteDatabase(*removal), ManageAccounts::DeleteOutcome::Deleted);

    const AccountRename::Result back =
        AccountRename::rename(QStringLiteral("NewName"), QStringLiteral("OldName"), m_services);
    ASSERT_EQ(back.outcome, AccountRename::Outcome::Renamed);
    ASSERT_TRUE(back.worker);
    EXPECT_TRUE(
        waitFor([&] { return back.worker->gOAuth_Access_Token.get() == QStringLiteral("tok-OldName"); }));
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("OldName"), QStringLiteral("Other")}));
    // No file or side file of newname remains once the rename back is recorded.
    EXPECT_EQ(allEntries().filter(QStringLiteral("newname")), QStringList());
}

// While the program quits the rename is recorded, but no worker starts under
// either login; a failed one starts none either.
TEST_F(Rename, NoWorkerStartsWhileTheProgramQuits)
{
    // Forcing quitting makes the rename record the new login but start no worker.
    m_services.quitting = [] { return true; };
    const AccountRename::Result r =
        AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("NewName"), m_services);
    EXPECT_EQ(r.outcome, AccountRename::Outcome::Renamed);
    EXPECT_FALSE(r.worker);
    // Only Other's worker remains, so the old worker ended and no new one replaced it.
    EXPECT_EQ(m_threads.size(), 1);
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("NewName"), QStringLiteral("Other")}));

    // A refused update while quitting also starts no worker, and it does not restart the account's
    // old worker either.
    ASSERT_TRUE(m_db.connection().execScript(QStringLiteral(
        "create trigger refuse before update on accounts begin select raise(abort, 'refused'); end")));
    const AccountRename::Result refused =
        AccountRename::rename(QStringLiteral("NewName"), QStringLiteral("Third"), m_services);
    EXPECT_EQ(refused.outcome, AccountRename::Outcome::NotRecorded);
    EXPECT_FALSE(refused.worker);
    EXPECT_EQ(m_threads.size(), 1);
}

// A copy cut short by a kill leaves its temporary file and journal; the
// next start removes exactly those, and only in the data folder.
TEST_F(Rename, LeftoversOfACopyCutShortAreRemovedAndNothingElse)
{
    // Names made of rename-, six letters and .tmp are removed, alone or followed by -journal, -wal
    // or -shm. Five or seven letters, a dot among the six, a leading x, or any further suffix is
    // kept.
    const std::pair<const char *, bool> cases[] = {
        {"rename-AbCdEf.tmp", true},       {"rename-AbCdEf.tmp-journal", true},
        {"rename-QwErTy.tmp-wal", true},   {"rename-QwErTy.tmp-shm", true},
        {"rename-AbCdE.tmp", false},       {"rename-AbCdEfG.tmp", false},
        {"rename-AbCdEf.tmp.keep", false}, {"xrename-AbCdEf.tmp", false},
        {"rename-Ab.dEf.tmp", false},      {"rename-AbCdEf.tmp-journal2", false},
    };
    const QDir folder(DataFolder::path());
    for (const auto &[name, removed] : cases) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
        f.write("x");
    }
    // A folder and a link of such a name, and such a file in a folder below.
    ASSERT_TRUE(folder.mkpath(QStringLiteral("rename-FoLdEr.tmp")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("below")));
    {
        QFile f(folder.filePath(QStringLiteral("below/rename-BeLoWw.tmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A link of a matching name is kept, and its target oldname.pl3 must survive as well.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("oldname.pl3")),
                            folder.filePath(QStringLiteral("rename-LiNkEd.tmp"))));
    const QStringList before = allEntries();

    // Exactly the four matching regular files are removed and counted.
    EXPECT_EQ(AccountRename::removeLeftovers(), 4);
    QStringList expected = before;
    for (const auto &[name, removed] : cases)
        if (removed)
            expected.removeAll(QString::fromLatin1(name));
    EXPECT_EQ(allEntries(), expected);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("below/rename-BeLoWw.tmp"))));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("oldname.pl3"))));
}

TEST_F(Rename, ALetterCaseChangeKeepsTheOneFile)
{
    // Changing only the letter case maps to the same lower-cased file, so the copy is reported as
    // SameFile and the worker returns under the new spelling with its token.
    const auto r = AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("oldNAME"), m_services);
    ASSERT_EQ(r.outcome, AccountRename::Outcome::Renamed);
    EXPECT_EQ(r.copy, AccountRename::Copy::SameFile);
    ASSERT_TRUE(r.worker);
    EXPECT_EQ(r.worker->login(), QStringLiteral("oldNAME"));
    EXPECT_TRUE(
        waitFor([&] { return r.worker->gOAuth_Access_Token.get() == QStringLiteral("tok-OldName"); }));
}

TEST(RenameField, TheFirstAtSignIsDropped)
{
    // Only the first at-sign is removed; text without one comes back unchanged.
    EXPECT_EQ(AccountRename::withoutFirstAt(QStringLiteral("ab@cd@ef")), QStringLiteral("abcd@ef"));
    EXPECT_EQ(AccountRename::withoutFirstAt(QStringLiteral("plain")), QStringLiteral("plain"));
}
