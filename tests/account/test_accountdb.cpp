/*
 * Tests the opening of an account's encrypted database file. A new file gets every table and index
 * and, on request, the default settings. Reopening a file changes nothing except purging profiles
 * that no list references. An old proxies table or a small settings table is brought up to date. A
 * login opens the same file in any letter case and must be a valid screen name. A file under
 * another key is refused. The write-ahead log lets a second connection read while a write stays
 * open. AccountDbTest adds readers for comparing the schema and contents of two openings.
 */
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"

#include <QFile>
#include <QFileInfo>

namespace {

class AccountDbTest : public AccountFixture
{
protected:
    // "name type" of each column of the proxies table.
    static QStringList proxyColumns(Database &db)
    {
        QStringList out;
        SqlStatement st = db.query(QStringLiteral("PRAGMA table_info(proxies)"));
        while (st.next())
            out.append(st.text(1) + QLatin1Char(' ') + st.text(2));
        return out;
    }

    // Everything of a file except the profile cache, as text, to compare two
    // openings.
    QStringList dump(Database &db)
    {
        // The schema text of every table and index is sorted by type and then name, so two
        // openings compare equal regardless of creation order.
        QStringList out = column(db, QStringLiteral("select type || ' ' || name || ' ' || ifnull(sql, '') "
                                                    "from sqlite_master order by type, name"));
        for (const QString &table : AccountDb::tableNames()) {
            // userinfo is skipped because the purge at opening may delete its rows, and that is
            // the one change a reopening is allowed to make.
            if (table == u"userinfo")
                continue;
            SqlStatement st =
                db.query(QStringLiteral("select * from ") + table + QStringLiteral(" order by 1"));
            while (st.next()) {
                QStringList cells;
                for (int i = 0; i < st.columnCount(); ++i)
                    cells.append(st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
                out.append(table + QLatin1Char(':') + cells.join(QLatin1Char('|')));
            }
        }
        return out;
    }
};

TEST_F(AccountDbTest, NewAccountGetsTheWholeSchemaAndTheDefaults)
{
    // Removing the whole folder checks that open() creates it again as well as the file.
    QDir(DataFolder::path()).removeRecursively(); // the folder is made when missing
    Database db;
    AccountSettings settings;
    const AccountDb::OpenOutcome outcome = AccountDb::open(db, QStringLiteral("Alice_01"));
    ASSERT_TRUE(outcome.ok()) << outcome.error.message().toStdString();
    EXPECT_TRUE(outcome.created);
    // The file name is the login in lower case with the .pl3 suffix.
    EXPECT_TRUE(QFileInfo::exists(DataFolder::filePath(QStringLiteral("alice_01.pl3"))));

    // The tables are compared in rowid order, so they must be created in the order tableNames()
    // lists them.
    EXPECT_EQ(column(db, QStringLiteral("select name from sqlite_master where type='table' order by rowid")),
              AccountDb::tableNames());
    EXPECT_EQ(AccountDb::tableNames().size(), 25);
    QStringList indexes = AccountDb::indexNames();
    indexes.sort();
    EXPECT_EQ(indexes.size(), 13);
    // Indexes made automatically for UNIQUE constraints are left out, so only the named indexes
    // are compared with the sorted indexNames().
    EXPECT_EQ(column(db, QStringLiteral("select name from sqlite_master where type='index' "
                                        "and name not like 'sqlite_autoindex%' order by name")),
              indexes);
    EXPECT_EQ(proxyColumns(db), (QStringList{"proxy text", "port text", "user text", "pass text"}));
    // A new file must use the write-ahead log, which the last test relies on.
    EXPECT_EQ(column(db, QStringLiteral("PRAGMA journal_mode")), QStringList{"wal"});

    ASSERT_TRUE(settings.writeDefaultsIfFew(db));
    const AccountSettings::Loaded loaded = settings.loadsettings(db);
    EXPECT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.isenabled); // no row: on

    QStringList expected;
    for (const auto &[key, value] : AccountSettings::defaults())
        expected.append(key + QLatin1Char('=') + value);
    // The expected rows are the 44 defaults followed by a 45th row, shortener=1. That row comes
    // from loadsettings(): the last test counts only 44 rows after writeDefaultsIfFew() alone.
    expected.append(QStringLiteral("shortener=1"));
    EXPECT_EQ(AccountSettings::defaults().size(), 44);
    EXPECT_EQ(column(db, QStringLiteral("select setname || '=' || setval from settings order by rowid")),
              expected);
    EXPECT_EQ(settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("20"));
    EXPECT_EQ(settings.value(QStringLiteral("shortener")), QStringLiteral("1"));
}

TEST_F(AccountDbTest, ReopeningChangesNothingButThePurgeOfUnreferencedProfiles)
{
    QStringList before;
    {
        Database db;
        AccountSettings settings;
        ASSERT_TRUE(AccountDb::open(db, QStringLiteral("bob")).ok());
        settings.writeDefaultsIfFew(db);
        settings.loadsettings(db);
        // Each list table gets one id that should keep its profile. Id 6 is stored only in
        // tempsearch, and no id 7 is stored anywhere.
        for (const char *sql : {
                 "insert into following (id) values (1)",
                 "insert into followers (id, status) values (2, 0)",
                 "insert into ids (id, status) values (3, 1)",
                 "insert into whitelist (txtid, id) values ('w', '4')",
                 "insert into blacklist (txtid, id) values ('b', '5')",
                 "insert into tempsearch (id, screenname) values (6, 'searched')",
                 "insert into proxies values ('p', '8080', null, null)",
             })
            ASSERT_TRUE(db.exec(QString::fromLatin1(sql)));
        // Profiles 1 to 7 are stored, so the next opening should purge exactly 6 and 7.
        for (int id = 1; id <= 7; ++id)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into userinfo (id, screenname) values (?, ?)"),
                                {id, QStringLiteral("u%1").arg(id)}));
        before = dump(db);
    }
    Database db;
    AccountSettings settings;
    const AccountDb::OpenOutcome outcome = AccountDb::open(db, QStringLiteral("bob"));
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.created);
    EXPECT_FALSE(outcome.purgeError.isError());
    // The file already holds the defaults, so nothing is written and the call returns false.
    EXPECT_FALSE(settings.writeDefaultsIfFew(db));
    // The dump leaves out userinfo, so it is equal even though the purge removed rows there.
    EXPECT_EQ(dump(db), before);
    // 6 is only in tempsearch, 7 nowhere; ids in whitelist/blacklist are text and still match.
    EXPECT_EQ(column(db, QStringLiteral("select id from userinfo order by id")),
              (QStringList{"1", "2", "3", "4", "5"}));

    // An opening that leaves the purge for later (the worker's) keeps an
    // unreferenced profile until purgeProfiles() runs.
    ASSERT_TRUE(db.exec(QStringLiteral("insert into userinfo (id, screenname) values (8, 'u8')")));
    db.close();
    // Here the third argument is false, so this opening runs no purge and profile 8 is still
    // present.
    ASSERT_TRUE(AccountDb::open(db, QStringLiteral("bob"), false).ok());
    EXPECT_EQ(column(db, QStringLiteral("select id from userinfo where id = 8")), QStringList{"8"});
    ASSERT_TRUE(AccountDb::purgeProfiles(db));
    EXPECT_TRUE(column(db, QStringLiteral("select id from userinfo where id = 8")).isEmpty());
}

TEST_F(AccountDbTest, TwoColumnProxiesTableGainsUserAndPassOthersStay)
{
    struct Case
    {
        const char *create;
        QStringList columns;
    };
    // A two-column table gains user and pass. A table that already has user is left as it is and
    // does not gain pass.
    const Case cases[] = {
        {"create table proxies (proxy text, port text)", {"proxy", "port", "user", "pass"}},
        {"create table proxies (proxy text, port text, user text)", {"proxy", "port", "user"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString login = QStringLiteral("proxy%1").arg(++n);
        {
            Database raw;
            ASSERT_TRUE(raw.open(AccountDb::filePath(login), m_key));
            ASSERT_TRUE(raw.exec(QString::fromLatin1(c.create)));
            // This row is written before the opening so the test can see what the added columns
            // hold for old rows.
            ASSERT_TRUE(raw.exec(QStringLiteral("insert into proxies (proxy, port) values ('h', '1')")));
        }
        Database db;
        ASSERT_TRUE(AccountDb::open(db, login).ok());
        QStringList names;
        for (const QString &c : proxyColumns(db))
            names.append(c.section(QLatin1Char(' '), 0, 0));
        EXPECT_EQ(names, c.columns);
        // Only the upgraded case is checked: its old row reads NULL in both added columns.
        if (c.columns.size() == 4) {
            EXPECT_EQ(column(db, QStringLiteral("select ifnull(user, '<null>') || ifnull(pass, '<null>') "
                                                "from proxies")),
                      QStringList{"<null><null>"});
        }
    }
}

// A file from before the indexes on screen names without letter case gets
// them on its next opening, also when it holds one name in two cases, and
// lookups of a name in any case use them.
TEST_F(AccountDbTest, StoredFileGainsTheLetterCaseIndexesOnOpening)
{
    {
        Database raw;
        ASSERT_TRUE(raw.open(AccountDb::filePath(QStringLiteral("dora")), m_key));
        // This is an older ids table whose UNIQUE on txtid is case-sensitive, so 'Ann' and 'ann'
        // can both be stored in it.
        ASSERT_TRUE(
            raw.exec(QStringLiteral("create table ids (id integer, txtid text, status integer, followdate "
                                    "timestamp, source text, UNIQUE (id), UNIQUE (txtid))")));
        ASSERT_TRUE(raw.exec(QStringLiteral("insert into ids (id, txtid) values (1, 'Ann'), (2, 'ann')")));
    }
    Database db;
    ASSERT_TRUE(AccountDb::open(db, QStringLiteral("dora")).ok());
    EXPECT_EQ(
        column(db, QStringLiteral("select name from sqlite_master where name like '%nocase' order by name")),
        (QStringList{"iscreennamenocase", "itxtidnocase"}));
    // Both rows survive the opening, so the new index on txtid is built over names that differ
    // only in letter case.
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from ids where txtid = 'ANN' collate nocase")), 2);
    for (const char *sql : {"select 1 from ids where txtid = ? collate nocase",
                            "select id from userinfo where screenname = ? collate nocase"}) {
        // Field 3 of "explain query plan" is the plan's detail text. The new indexes have names
        // ending in "nocase", so a plan that uses them contains that word.
        SqlStatement st = db.query(QStringLiteral("explain query plan ") + QString::fromLatin1(sql), {"x"});
        QString plan;
        while (st.next())
            plan += st.text(3) + u' ';
        EXPECT_TRUE(plan.contains(QStringLiteral("NOCASE"), Qt::CaseInsensitive))
            << sql << ": " << plan.toStdString();
    }
}

// The parameter is the number of settings rows stored before the opening: 0, 3 or 4.
class DefaultsThreshold : public AccountDbTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DefaultsThreshold, FewerThanFourRowsGetTheDefaultsTheyLack)
{
    const int rows = GetParam();
    {
        Database raw;
        ASSERT_TRUE(raw.open(AccountDb::filePath(QStringLiteral("carol")), m_key));
        ASSERT_TRUE(raw.exec(
            QStringLiteral("create table settings (setname text, setval text, PRIMARY KEY(setname))")));
        // The rows are taken from the front of this list, so 3 rows store isenabled,
        // gOAuth_Access_Token and _tweetlimit, and 4 rows add mine.
        const QStringList keys{"isenabled", "gOAuth_Access_Token", "_tweetlimit", "mine"};
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(raw.exec(QStringLiteral("insert into settings values (?, 'kept')"), {keys[i]}));
    }
    Database db;
    AccountSettings settings;
    ASSERT_TRUE(AccountDb::open(db, QStringLiteral("carol")).ok());
    // Defaults are written only below 4 rows. With 4 rows, even though three of the keys are not
    // defaults, nothing is added.
    EXPECT_EQ(settings.writeDefaultsIfFew(db), rows < 4);
    const qint64 total = count(db, QStringLiteral("select count(*) from settings"));
    if (rows < 4) {
        // isenabled and gOAuth_Access_Token are not among the 44 defaults, so each adds a row. For
        // example, 3 rows give 44 + 1 + 1 = 46.
        EXPECT_EQ(total, 44 + (rows >= 1) + (rows >= 2)); // _tweetlimit is one row, not two
        // A key stored already keeps its value; the others get their defaults.
        const QString tweetLimit = rows >= 3 ? QStringLiteral("kept") : QStringLiteral("20");
        // group_concat would read "kept,20" if the default had been added as a second row, so this
        // also proves there is a single row.
        EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(setval) from settings where setname = ?"),
                            {QStringLiteral("_tweetlimit")})
                      ->toString(),
                  tweetLimit);
        EXPECT_EQ(settings.getsetting(db, QStringLiteral("_tweetlimit")), tweetLimit);
    } else {
        EXPECT_EQ(total, 4);
    }
}

// The values 0, 3 and 4 sit on either side of the threshold of 4 rows; the cases are named Rows0,
// Rows3 and Rows4.
INSTANTIATE_TEST_SUITE_P(Rows, DefaultsThreshold, ::testing::Values(0, 3, 4),
                         [](const auto &info) { return "Rows" + std::to_string(info.param); });

TEST_F(AccountDbTest, LoginsDifferingInCaseShareOneFile)
{
    {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, QStringLiteral("User")).ok());
        ASSERT_TRUE(db.exec(QStringLiteral("insert into following (id) values (42)")));
    }
    Database db;
    const AccountDb::OpenOutcome outcome = AccountDb::open(db, QStringLiteral("user"));
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from following")), 1);
    // The file name is lower-cased, so every spelling of a login maps to the same file.
    EXPECT_EQ(AccountDb::fileName(QStringLiteral("USER")), QStringLiteral("user.pl3"));

    Database other;
    // A second connection opened with another spelling sees the row written through the first one.
    EXPECT_TRUE(AccountDb::openConnection(other, QStringLiteral("uSeR")));
    EXPECT_EQ(count(other, QStringLiteral("select count(*) from following")), 1);
}

TEST_F(AccountDbTest, LoginsThatAreNoScreenNameCreateNothing)
{
    const QStringList before = folderEntries();
    // The invalid logins are path pieces, an empty name, a sixteen-character name, a dot, a
    // backslash, a newline and "settings" in any letter case.
    for (const char *login : {"../x", "a/b", "", "sixteen_chars_xx", "dot.name", "a\\b", "..",
                              "\xC3\xA9t\xC3\xA9", "gate\n", "Settings", "SETTINGS", "settings"}) {
        const QString l = QString::fromUtf8(login);
        Database db;
        EXPECT_EQ(AccountDb::open(db, l).result, AccountDb::OpenResult::InvalidLogin) << login;
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(AccountDb::filePath(l).isEmpty());
        EXPECT_FALSE(AccountDb::openConnection(db, l));
        EXPECT_EQ(AccountDb::openUserDB(l).result, AccountDb::OpenResult::InvalidLogin);
    }
    // The folder listing must be unchanged, so no rejected login may leave any file or directory
    // behind.
    EXPECT_EQ(folderEntries(), before);
    // Neither a login that climbs out of the folder nor one ending in a newline may create a file
    // in the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(m_tmp.path() + QStringLiteral("/x.pl3")));
    EXPECT_FALSE(QFileInfo::exists(m_tmp.path() + QStringLiteral("/gate\n.pl3")));
}

TEST_F(AccountDbTest, FileWithAnotherKeyIsReportedAndLeftAlone)
{
    {
        Database raw;
        // The file is written under a different key, so the account's own key cannot read it.
        ASSERT_TRUE(raw.open(AccountDb::filePath(QStringLiteral("dave")), QByteArray("another key")));
        ASSERT_TRUE(raw.exec(QStringLiteral("create table t (x)")));
    }
    Database db;
    const AccountDb::OpenOutcome outcome = AccountDb::open(db, QStringLiteral("dave"));
    // The opening fails with CouldNotConnect and leaves the connection closed rather than open on
    // an unreadable file.
    EXPECT_EQ(outcome.result, AccountDb::OpenResult::CouldNotConnect);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(AccountDb::messageKey(outcome.result), QStringLiteral("Module1.Could_not_connect_to_dat"));
}

} // namespace

// The account file runs with a write-ahead log: a page's connection reads
// while the worker holds a long write open, the log files are owner-only like
// the file, and a checkpoint leaves every committed change in the file alone.
TEST_F(AccountDbTest, WriteAheadLogLetsReadersGoOnDuringALongWrite)
{
    Database worker;
    AccountSettings settings;
    ASSERT_TRUE(AccountDb::open(worker, QStringLiteral("carol")).ok());
    ASSERT_TRUE(settings.writeDefaultsIfFew(worker));

    Database page;
    ASSERT_TRUE(AccountDb::openConnection(page, QStringLiteral("carol")));
    ASSERT_TRUE(page.setBusyTimeout(0)); // a blocked read would fail at once
    // BEGIN IMMEDIATE takes the write lock at once and holds it open while the reads below run.
    ASSERT_TRUE(worker.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(worker.exec(QStringLiteral("insert into blacklist (txtid, id) values (?, ?)"),
                            {QStringLiteral("x"), QStringLiteral("1")}));
    // The reader still sees the 44 committed defaults, and the uncommitted blacklist row stays
    // hidden from it until the COMMIT.
    EXPECT_EQ(column(page, QStringLiteral("select count(*) from settings")), QStringList{"44"});
    EXPECT_EQ(column(page, QStringLiteral("select count(*) from blacklist")), QStringList{"0"});
    ASSERT_TRUE(worker.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(column(page, QStringLiteral("select count(*) from blacklist")), QStringList{"1"});

    const QString file = AccountDb::filePath(QStringLiteral("carol"));
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        ASSERT_TRUE(QFileInfo::exists(file + suffix)) << suffix.toStdString();
        // The -wal and -shm files carry only the owner's read and write permissions.
        EXPECT_EQ(QFileInfo(file + suffix).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadUser | QFileDevice::WriteUser)
            << suffix.toStdString();
    }

    // Written back while both connections stay open: the file alone has it.
    ASSERT_TRUE(AccountDb::checkpoint(QStringLiteral("carol")));
    // After the checkpoint the log is empty, so every committed change lives in the main file.
    EXPECT_EQ(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    const QString copy = DataFolder::filePath(QStringLiteral("copy.pl3"));
    // Only the main file is copied, without its -wal, so the row can be read from the copy only if
    // the checkpoint wrote it there.
    ASSERT_TRUE(QFile::copy(file, copy));
    Database copied;
    // OpenExisting is used so that a missing copy fails to open instead of creating an empty
    // database.
    ASSERT_TRUE(copied.open(copy, DataFolder::encryptionKey(), Database::OpenMode::OpenExisting));
    EXPECT_EQ(column(copied, QStringLiteral("select txtid from blacklist")), QStringList{"x"});
}
