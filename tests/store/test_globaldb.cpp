/*
 * Checks the global database in the fixture's own data folder. Opening creates or reuses the
 * settings and queue tables. Settings move between rows and a GlobalSettings model, queued actions
 * and accounts are added, renamed and removed, and logins are screened before they become
 * accounts. Several tests close one GlobalDb in an inner scope and open a second one, so that what
 * happens at start can be seen. The two DataFolder tests set an override folder and clear it again
 * at the end.
 */
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/datafolderfixture.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A data folder of its own for each test, with the global database file in it.
class GlobalDbTest : public DataFolderFixture
{
protected:
    // Opens the file at the default path inside the fixture's folder with the fixture's key; every
    // test that needs a working database asserts Ok on this first.
    GlobalDb::OpenResult open(GlobalDb &db) { return db.openDB(GlobalDb::defaultPath(), m_key); }

    // Reads every settings row as a name/value pair sorted by name, so comparisons do not depend
    // on the order rows were inserted.
    std::vector<std::pair<QString, QString>> settingRows(GlobalDb &db)
    {
        std::vector<std::pair<QString, QString>> rows;
        SqlStatement st =
            db.connection().query(QStringLiteral("select setname, setval from settings order by setname"));
        // Steps through the result until next() reports no more rows; an empty table gives an
        // empty vector.
        while (st.next())
            rows.emplace_back(st.text(0), st.text(1));
        return rows;
    }
};

using Rows = std::vector<std::pair<QString, QString>>;

// A fresh folder gets exactly five default rows. mintotray is not among them, which is why the
// save test later expects six keys.
TEST_F(GlobalDbTest, FirstStartWritesFiveDefaultsAndEmptyQueueInOwnerOnlyFiles)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    EXPECT_EQ(settingRows(db), (Rows{{"embededbrowser", "true"},
                                     {"loadimages", "false"},
                                     {"logindelaymax", "6"},
                                     {"logindelaymin", "3"},
                                     {"multithread", "true"}}));
    EXPECT_EQ(db.queueCount(), 0);
    EXPECT_TRUE(db.accounts().isEmpty());

    // The key file must have owner read and write and none of the group or other bits; the
    // database file and folder are only checked for having no group or other bits.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto other = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                       QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(DataFolder::keyFilePath()).permissions() & (ownerOnly | other), ownerOnly);
    EXPECT_EQ(QFileInfo(GlobalDb::defaultPath()).permissions() & other, 0);
    EXPECT_EQ(QFileInfo(DataFolder::path()).permissions() & other, 0);
}

// The stored loadimages=false overrides the model's layout value of true, and every other field
// ends up equal to a default-constructed Values.
TEST_F(GlobalDbTest, DefaultsReachTheModelAndOverrideTheLayout)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    GlobalSettings model;
    ASSERT_TRUE(model.loadimages()); // layout value
    db.loadsettings(model);
    GlobalSettings::Values expected;
    expected.loadimages = false;
    EXPECT_EQ(model.values(), expected);
}

// Rows enqueued by one instance are gone after the next open, so opening an existing file empties
// the queue.
TEST_F(GlobalDbTest, LeftoverQueueIsEmptiedAtStart)
{
    {
        GlobalDb db;
        ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(db.enqueue({"alice", "Follow", "bob", 11}));
        ASSERT_TRUE(db.enqueue({"alice", "UnFollow", "carol", 12}));
        ASSERT_EQ(db.queueCount(), 2);
    }
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    EXPECT_EQ(db.queueCount(), 0);
}

// Saving adds a sixth key, mintotray, and stores logindelaymin trimmed: " 10 " becomes "10".
TEST_F(GlobalDbTest, SettingsSurviveSaveAndReopenWithAllSixKeys)
{
    GlobalSettings::Values v;
    v.logindelaymin = QStringLiteral(" 10 ");
    v.logindelaymax = QStringLiteral("20");
    v.mintotray = true;
    v.loadimages = true;
    v.multithread = false;
    v.embededbrowser = false;
    {
        GlobalDb db;
        ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(db.savesettings(v));
    }
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    EXPECT_EQ(settingRows(db), (Rows{{"embededbrowser", "false"},
                                     {"loadimages", "true"},
                                     {"logindelaymax", "20"},
                                     {"logindelaymin", "10"},
                                     {"mintotray", "true"},
                                     {"multithread", "false"}}));
    GlobalSettings model;
    db.loadsettings(model);
    // The model receives the trimmed text, so the expected value is changed before comparing.
    v.logindelaymin = QStringLiteral("10");
    EXPECT_EQ(model.values(), v);
}

// Edits rows through the raw connection in one session and then reopens. Defaults are not written
// into an existing table, and loadsettings leaves a model field alone when its row is missing.
TEST_F(GlobalDbTest, ExistingTableIsKeptAndMissingKeysKeepTheModelValues)
{
    {
        GlobalDb db;
        ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(db.connection().exec(QStringLiteral("delete from settings where setname in (?, ?)"),
                                         {"loadimages", "logindelaymin"}));
        ASSERT_TRUE(db.connection().exec(QStringLiteral("update settings set setval = ? where setname = ?"),
                                         {"yes", "multithread"}));
    }
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    EXPECT_EQ(settingRows(db).size(), 3u); // no defaults written into an existing table
    GlobalSettings model;
    // Preset to something other than the default, so an untouched field can be told apart from one
    // reset to the default.
    model.setLogindelaymin(QStringLiteral("7"));
    db.loadsettings(model);
    EXPECT_EQ(model.logindelaymin(), QStringLiteral("7"));
    EXPECT_TRUE(model.loadimages());   // layout value stays
    // multithread was stored as yes; any value that is not true in some letter case reads as
    // false.
    EXPECT_FALSE(model.multithread()); // not a Boolean word: unchecked
    // logindelaymax still has its row, holding the default 6.
    EXPECT_EQ(model.logindelaymax(), QStringLiteral("6"));
}

// Each value carries quotes and SQL fragments. The same text reads back and the row count is
// unchanged, which shows they were stored as values and not run as SQL.
TEST_F(GlobalDbTest, ValuesAreStoredLiterallyNeverAsSql)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    GlobalSettings::Values v;
    v.logindelaymin = QStringLiteral("3\"); drop table settings; --");
    ASSERT_TRUE(db.savesettings(v));
    EXPECT_EQ(db.setting(QStringLiteral("logindelaymin")), v.logindelaymin);

    const QString version = QStringLiteral("4.0.99\"); delete from settings; --");
    ASSERT_TRUE(db.setSkipUpdate(version, true));
    EXPECT_TRUE(db.isUpdateSkipped(version));
    // Seven rows: the five defaults, mintotray added by savesettings, and the version row added by
    // setSkipUpdate.
    EXPECT_EQ(settingRows(db).size(), 7u);

    // A single quote in the target name survives the trip through the queue.
    ASSERT_TRUE(db.enqueue({"alice", "Follow", "o'brien", 5}));
    EXPECT_EQ(db.firstQueued(), (GlobalDb::QueueRow{"alice", "Follow", "o'brien", 5}));
}

// The version text itself is the setting name, and its value is True or False with a capital
// letter. isUpdateSkipped is false both when no row exists and when the row says False.
TEST_F(GlobalDbTest, SkippedUpdateRowsUseCapitalWordsAndCompareWithoutCase)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    EXPECT_FALSE(db.isUpdateSkipped(QStringLiteral("4.0.2")));
    ASSERT_TRUE(db.setSkipUpdate(QStringLiteral("4.0.2"), true));
    EXPECT_EQ(db.setting(QStringLiteral("4.0.2")), QStringLiteral("True"));
    EXPECT_TRUE(db.isUpdateSkipped(QStringLiteral("4.0.2")));
    ASSERT_TRUE(db.setSkipUpdate(QStringLiteral("4.0.2"), false));
    EXPECT_EQ(db.setting(QStringLiteral("4.0.2")), QStringLiteral("False"));
    EXPECT_FALSE(db.isUpdateSkipped(QStringLiteral("4.0.2")));
}

// A second row for target u1 is refused with a constraint error, even though it comes from another
// login with another action. removeQueuedFollows for alice drops her Follow and FollowBack rows
// but keeps her Block, so two rows remain.
TEST_F(GlobalDbTest, QueueHoldsOneActionPerUserAndDropsAnAccountsFollows)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    ASSERT_TRUE(db.enqueue({"alice", "Follow", "u1", 1}));
    const DbStatus again = db.enqueue({"bob", "UnFollow", "u1", 1});
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().isConstraint());
    ASSERT_TRUE(db.enqueue({"alice", "FollowBack", "u2", 2}));
    ASSERT_TRUE(db.enqueue({"alice", "Block", "u3", 3}));
    ASSERT_TRUE(db.enqueue({"bob", "Follow", "u4", 4}));

    ASSERT_TRUE(db.removeQueuedFollows(QStringLiteral("alice")));
    EXPECT_EQ(db.queueCount(), 2);
    // removeQueued matches the last field of a row (4 is bob's row), after which only alice's
    // Block is left.
    ASSERT_TRUE(db.removeQueued(4));
    EXPECT_EQ(db.firstQueued(), (GlobalDb::QueueRow{"alice", "Block", "u3", 3}));
    ASSERT_TRUE(db.removeQueued(3));
    // firstQueued returns an empty optional once the queue is empty.
    EXPECT_FALSE(db.firstQueued().has_value());
}

// saveSetting replaces an existing row rather than adding a second one. A null QString value is
// stored as a row that reads back as null. Eight rows are the five defaults plus oauthconsumerkey,
// a and b.
TEST_F(GlobalDbTest, SettingRowsAreWrittenOneOrSeveralAtOnce)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    const QString odd = QStringLiteral("x'); drop table settings; --");
    ASSERT_TRUE(db.saveSetting(QStringLiteral("oauthconsumerkey"), odd));
    ASSERT_TRUE(db.saveSetting(QStringLiteral("oauthconsumerkey"), odd + odd)); // replaces
    EXPECT_EQ(db.setting(QStringLiteral("oauthconsumerkey")), odd + odd);
    ASSERT_TRUE(
        db.saveSettings({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QString()}}));
    EXPECT_EQ(db.setting(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(db.setting(QStringLiteral("b")), QString());
    EXPECT_EQ(settingRows(db).size(), 8u);

    // A batch that fails part-way leaves nothing behind.
    ASSERT_TRUE(db.connection().exec(
        QStringLiteral("create trigger refuse before insert on settings when new.setname = 'bad' begin "
                       "select raise(abort, 'refused'); end")));
    // The trigger aborts only the insert of "bad", which comes after "c" in the batch; "c" being
    // absent afterwards shows the whole batch was rolled back.
    EXPECT_FALSE(
        db.saveSettings({{QStringLiteral("c"), QStringLiteral("3")}, {QStringLiteral("bad"), QString()}}));
    EXPECT_FALSE(db.setting(QStringLiteral("c")).has_value());
}

// renameQueued matches the old login in any letter case, so both the oldname and OldName rows take
// the new spelling New_Name, while "other" is untouched.
TEST_F(GlobalDbTest, QueuedRowsMoveToTheNewLoginWhateverTheirCase)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    ASSERT_TRUE(db.enqueue({"oldname", "Follow", "u1", 1}));
    ASSERT_TRUE(db.enqueue({"OldName", "Block", "u2", 2}));
    ASSERT_TRUE(db.enqueue({"other", "UnFollow", "u3", 3}));
    ASSERT_TRUE(db.renameQueued(QStringLiteral("OLDNAME"), QStringLiteral("New_Name")));
    QStringList logins;
    qint64 rowid = 0;
    // Empties the queue in order. firstQueued fills rowid with the row's own id, and
    // removeQueuedRow deletes by that id rather than by the row's last field.
    while (const auto row = db.firstQueued(&rowid)) {
        logins.append(row->login);
        ASSERT_TRUE(db.removeQueuedRow(rowid));
    }
    EXPECT_EQ(logins, (QStringList{"New_Name", "New_Name", "other"}));
}

// Accounts come back in the order they were added and keep their spelling. Uniqueness ignores
// letter case, and invalid screen names are refused. Renaming and removing also find the stored
// login in any letter case.
TEST_F(GlobalDbTest, AccountsKeepCaseAndOrderAndAreUniqueWithoutCase)
{
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    ASSERT_TRUE(db.addAccount(QStringLiteral("Zed_1")));
    ASSERT_TRUE(db.addAccount(QStringLiteral("alice")));
    const DbStatus dup = db.addAccount(QStringLiteral("ALICE"));
    ASSERT_FALSE(dup);
    EXPECT_TRUE(dup.error().isConstraint());
    // Each of these breaks a screen-name rule: empty, a blank, path characters, sixteen
    // characters, or a double quote.
    for (const char *bad : {"", "a b", "../x", "sixteen_chars_xx", "al\"ice"})
        EXPECT_FALSE(db.addAccount(QString::fromUtf8(bad))) << bad;
    ASSERT_TRUE(db.addAccount(QStringLiteral("Bob")));
    EXPECT_EQ(db.accounts(), (QStringList{"Zed_1", "alice", "Bob"}));

    ASSERT_TRUE(db.renameAccount(QStringLiteral("BOB"), QStringLiteral("Robert")));
    ASSERT_TRUE(db.removeAccount(QStringLiteral("ZED_1")));
    EXPECT_EQ(db.accounts(), (QStringList{"alice", "Robert"}));
}

// Logins that look like screen names but must never become an account: a
// trailing line feed (would name a file "gate\n.pl3") and the reserved
// "Settings" in any case (its account file would be this database).
struct RefusedLogin
{
    // Suffix gtest appends to the test name.
    const char *name;
    // Login text passed to every entry point under test.
    const char *login;
};

// Combines the data-folder fixture with value parameters, so each refused login gets a fresh
// folder of its own.
class RefusedLoginTest : public GlobalDbTest, public testing::WithParamInterface<RefusedLogin>
{
};

// The same login is refused by the static check, by addAccount (its error message is the refusal
// text), and by renameAccount, which leaves the existing account as it was.
TEST_P(RefusedLoginTest, IsRefusedWhereverALoginEntersWithAMessage)
{
    const QString login = QString::fromUtf8(GetParam().login);
    EXPECT_FALSE(GlobalDb::isValidLogin(login));
    EXPECT_FALSE(GlobalDb::loginRefusal(login).isEmpty());
    GlobalDb db;
    ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
    const DbStatus added = db.addAccount(login);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().message(), GlobalDb::loginRefusal(login));
    ASSERT_TRUE(db.addAccount(QStringLiteral("gate")));
    EXPECT_FALSE(db.renameAccount(QStringLiteral("gate"), login));
    EXPECT_EQ(db.accounts(), QStringList{QStringLiteral("gate")});
}

// The last argument names each instance after its name field, so a failure report shows which
// login was refused.
INSTANTIATE_TEST_SUITE_P(
    Logins, RefusedLoginTest,
    testing::Values(RefusedLogin{"TrailingLineFeed", "gate\n"}, RefusedLogin{"TrailingCrLf", "gate\r\n"},
                    RefusedLogin{"LeadingLineFeed", "\ngate"}, RefusedLogin{"Settings", "Settings"},
                    RefusedLogin{"SettingsUpper", "SETTINGS"}, RefusedLogin{"SettingsLower", "settings"}),
    [](const testing::TestParamInfo<RefusedLogin> &info) { return std::string(info.param.name); });

// Names that contain the reserved word, differ from it by one letter, or are the plain login used
// above all pass the check.
TEST_F(GlobalDbTest, ScreenNamesNearTheReservedOneAreTaken)
{
    for (const char *login : {"Settings1", "my_settings", "Setting", "gate"})
        EXPECT_TRUE(GlobalDb::isValidLogin(QString::fromUtf8(login))) << login;
}

// A file written with the fixture key does not read as plain SQLite. A new connection works with
// the key read back from the key file, and a wrong key fails as CouldNotConnect and leaves nothing
// open.
TEST_F(GlobalDbTest, FileOpensOnlyWithTheKeyFilesKey)
{
    {
        GlobalDb db;
        ASSERT_EQ(open(db), GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(db.savesettings(GlobalSettings::Values{}));
    }
    QFile raw(GlobalDb::defaultPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with this header text; an encrypted one does not.
    EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));

    // A second start reads the same key back from the key file.
    EXPECT_EQ(DataFolder::encryptionKey(), m_key);
    GlobalDb withKey;
    EXPECT_TRUE(withKey.connect(GlobalDb::defaultPath(), DataFolder::encryptionKey()));

    GlobalDb other;
    EXPECT_EQ(other.openDB(GlobalDb::defaultPath(), QByteArrayLiteral("another key")),
              GlobalDb::OpenResult::CouldNotConnect);
    EXPECT_FALSE(other.isOpen());
}

// A path inside a folder that does not exist gives ErrorCreating. loadsettings then leaves the
// model at its defaults, and savesettings fails instead of writing.
TEST_F(GlobalDbTest, FileThatCannotBeMadeIsReportedAsSuch)
{
    GlobalDb db;
    EXPECT_EQ(db.openDB(m_tmp.file(QStringLiteral("missing/folder/settings.pl3")), m_key),
              GlobalDb::OpenResult::ErrorCreating);
    EXPECT_FALSE(db.isOpen());
    GlobalSettings model;
    db.loadsettings(model);
    EXPECT_EQ(model.values(), GlobalSettings::Values{});
    EXPECT_FALSE(db.savesettings(GlobalSettings::Values{}));
}

// encryptionKey creates the key file, parent folders included, on its first call and returns the
// same key on later calls. Once the file has been replaced, it returns the file's content without
// the trailing line feed.
TEST(DataFolder, KeyFileIsWrittenOnceAndMayBeReplaced)
{
    TempDataDir tmp;
    DataFolder::setOverride(tmp.path() + QStringLiteral("/deep/Plumora3"));
    const QByteArray first = DataFolder::encryptionKey();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(DataFolder::encryptionKey(), first);

    QFile f(DataFolder::keyFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("my own key\n");
    f.close();
    EXPECT_EQ(DataFolder::encryptionKey(), QByteArrayLiteral("my own key"));
    // Clears the override so later tests do not use this folder.
    DataFolder::setOverride(QString());
}

// filePath joins a plain name onto the folder. It returns an empty string for an empty name, for
// dot and dot-dot, and for any name containing a forward or back slash.
TEST(DataFolder, FileNamesStayInsideTheFolder)
{
    TempDataDir tmp;
    DataFolder::setOverride(tmp.path());
    EXPECT_EQ(DataFolder::filePath(QStringLiteral("alice.pl3")), tmp.path() + QStringLiteral("/alice.pl3"));
    for (const char *bad : {"", ".", "..", "../x.pl3", "a/b", "a\\b"})
        EXPECT_TRUE(DataFolder::filePath(QString::fromUtf8(bad)).isEmpty()) << bad;
    DataFolder::setOverride(QString());
}

} // namespace
