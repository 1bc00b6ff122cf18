#include "platform/database.h"
#include "platform/sqlitememory.h"
#include "platform/transaction.h"
#include "support/loadedlibrary.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {
const QByteArray kKey = "Test key \"with' quotes";

// A keyed database with one table t(id, message), open for the test.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("t.pl3"));
        ASSERT_TRUE(db.open(path, kKey).ok()) << db.lastError().what();
        ASSERT_TRUE(db.execScript("create table t(id integer primary key, message text);"
                                  "create unique index imessage on t(message);")
                        .ok());
    }

    qint64 count(const QString &message)
    {
        return db.scalar("select count(*) from t where message = ?", {message}).value_or(-1).toInt64();
    }

    TempDataDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseTest, FileIsEncryptedAndOnlyItsKeyOpensIt)
{
    ASSERT_TRUE(db.exec("insert into t(message) values(?)", {"secret"}).ok());
    db.close();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(16);
    EXPECT_EQ(head.size(), 16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    file.close();

    Database other;
    DbStatus st = other.open(path, "another key");
    EXPECT_EQ(st.error().kind(), DbError::Kind::WrongKey);
    EXPECT_FALSE(st.error().message().isEmpty());
    EXPECT_FALSE(other.isOpen());

    EXPECT_EQ(other.open(path, QByteArray()).error().kind(), DbError::Kind::Usage);

    // A reader without a key does not see the schema either.
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, "select count(*) from sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_NOTADB);
    sqlite3_close(plain);

    ASSERT_TRUE(other.open(path, kKey).ok());
    EXPECT_FALSE(other.created());
    EXPECT_EQ(other.scalar("select message from t")->toString(), QStringLiteral("secret"));
}

// SQLCipher is not linked: a process that has used no database has not
// loaded it, and the first database opened loads it. Run in a fresh process,
// since other tests of this executable load it.
TEST(DatabaseLibrary, SqlcipherLoadsOnlyWithTheFirstDatabase)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (libraryLoaded("libsqlcipher.so.0"))
                std::_Exit(1);
            TempDataDir dir;
            Database db;
            if (!db.open(dir.file(QStringLiteral("t.pl3")), kKey).ok() ||
                db.scalar("select count(*) from sqlite_master").value_or(-1).toInt64() != 0)
                std::_Exit(2);
            std::_Exit(libraryLoaded("libsqlcipher.so.0") ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseTest, NewFileIsOwnerOnly)
{
    EXPECT_TRUE(db.created());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(DatabaseTest, OpenExistingDoesNotCreate)
{
    Database other;
    const QString missing = dir.file(QStringLiteral("missing.pl3"));
    EXPECT_EQ(other.open(missing, kKey, Database::OpenMode::OpenExisting).error().kind(),
              DbError::Kind::CannotOpen);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(other.open(dir.file(QStringLiteral("no/such/folder.pl3")), kKey).error().kind(),
              DbError::Kind::CannotOpen);
}

// Values that would change the statement if they were spliced into SQL text.
TEST_F(DatabaseTest, ValuesAreMatchedAsValuesNeverAsSql)
{
    const QStringList values = {QStringLiteral("plain"),
                                QStringLiteral("message"),
                                QStringLiteral("id"),
                                QStringLiteral("it's"),
                                QStringLiteral("say \"hi\""),
                                QStringLiteral("x'); drop table t; --"),
                                QStringLiteral("\" or \"\"=\""),
                                QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x90\xa6")};
    for (const QString &v : values)
        ASSERT_TRUE(db.exec("insert into t(message) values(?)", {v}).ok()) << v.toStdString();

    for (const QString &v : values) {
        EXPECT_EQ(count(v), 1) << v.toStdString();
        SqlStatement st = db.query("select message from t where message = ?", {v});
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.text("message"), v);
        EXPECT_FALSE(st.next());
        EXPECT_FALSE(st.failed());
    }
    EXPECT_EQ(count(QStringLiteral("nothing")), 0);
    EXPECT_EQ(db.scalar("select count(*) from t")->toInt64(), values.size());
}

TEST_F(DatabaseTest, EveryTypeRoundTrips)
{
    ASSERT_TRUE(db.execScript("create table v(i integer, r real, s text, b blob, n text, f integer)").ok());
    const qint64 big = (qint64(1) << 62) + 1;
    const QByteArray blob("\x00\x01\xff tail", 8);
    ASSERT_TRUE(db.exec("insert into v values(?,?,?,?,?,?)", {big, 2.5, "text", blob, nullptr, true}).ok());
    EXPECT_EQ(db.lastInsertRowId(), 1);
    EXPECT_EQ(db.changes(), 1);

    SqlStatement st = db.query("select i, r, s, b, n, f from v");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.columnCount(), 6);
    EXPECT_EQ(st.integer(0), big);
    EXPECT_EQ(st.integer("i"), big);
    EXPECT_EQ(st.text("i"), QString::number(big));
    EXPECT_DOUBLE_EQ(st.real("r"), 2.5);
    EXPECT_EQ(st.text(2), QStringLiteral("text"));
    EXPECT_EQ(st.bytes("b"), blob);
    EXPECT_TRUE(st.isNull("n"));
    EXPECT_EQ(st.value("n"), SqlValue());
    EXPECT_EQ(st.integer("f"), 1);
    EXPECT_EQ(st.value(0), SqlValue(big));
    EXPECT_EQ(st.value(3), SqlValue(blob));
    EXPECT_FALSE(st.next());

    // A statement runs again after reset() with new values.
    SqlStatement ins = db.prepare("insert into t(message) values(?)");
    for (const char *m : {"a", "b"}) {
        ASSERT_TRUE(ins.bind(1, m).ok());
        ASSERT_TRUE(ins.exec().ok());
        ASSERT_TRUE(ins.reset().ok());
    }
    EXPECT_EQ(db.scalar("select count(*) from t")->toInt64(), 2);
}

TEST_F(DatabaseTest, FailuresCarryTheDatabaseMessage)
{
    DbStatus st = db.exec("insert into nosuch values(?)", {1});
    EXPECT_FALSE(st);
    EXPECT_EQ(st.error().kind(), DbError::Kind::Sql);
    EXPECT_TRUE(st.error().message().contains("no such table: nosuch")) << st.error().what();
    EXPECT_EQ(db.lastError().message(), st.error().message());

    ASSERT_TRUE(db.exec("insert into t(message) values(?)", {"once"}).ok());
    EXPECT_FALSE(db.lastError().isError());
    st = db.exec("insert into t(message) values(?)", {"once"});
    EXPECT_TRUE(st.error().isConstraint());
    EXPECT_TRUE(st.error().message().contains("UNIQUE constraint failed")) << st.error().what();
    try {
        st.orThrow();
        ADD_FAILURE() << "no exception";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("UNIQUE constraint failed"));
    }

    // Errors of a query surface after its loop; a wrong number of values is refused.
    SqlStatement q = db.query("select * from t where message = ? and id = ?", {"x"});
    EXPECT_FALSE(q.next());
    EXPECT_EQ(q.error().kind(), DbError::Kind::Usage);
    EXPECT_FALSE(db.scalar("select nonsense(").has_value());
    EXPECT_TRUE(db.lastError().message().contains("syntax error"));
    // Two statements in one exec would drop the second silently.
    EXPECT_EQ(db.exec("delete from t; delete from t").error().kind(), DbError::Kind::Usage);
    EXPECT_EQ(db.exec("delete from t; garbage").error().kind(), DbError::Kind::Usage);
    EXPECT_TRUE(db.exec("select 1; -- a comment").ok());
    EXPECT_EQ(count("once"), 1);
    EXPECT_FALSE(db.execScript("create table s(a); create table s(a);").ok());
    EXPECT_TRUE(db.lastError().message().contains("already exists"));

    db.close();
    db.close();
    EXPECT_EQ(db.exec("select 1").error().kind(), DbError::Kind::NotOpen);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction tx(db);
        ASSERT_TRUE(tx.ok());
        ASSERT_TRUE(db.exec("insert into t(message) values(?)", {"dropped"}).ok());
        EXPECT_FALSE(db.exec("insert into t(message) values(?)", {"dropped"}).ok());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(db.lastError().isConstraint()); // the unwind keeps the reason
    EXPECT_EQ(count("dropped"), 0);

    {
        Transaction tx(db);
        ASSERT_TRUE(db.exec("insert into t(message) values(?)", {"kept"}).ok());
        Transaction nested(db);
        EXPECT_FALSE(nested.ok());
        ASSERT_TRUE(tx.commit().ok());
        EXPECT_FALSE(tx.isActive());
    }
    EXPECT_EQ(count("kept"), 1);
}

TEST_F(DatabaseTest, BusyWriterFailsAsBusy)
{
    Database second;
    ASSERT_TRUE(second.open(path, kKey).ok());
    ASSERT_TRUE(second.setBusyTimeout(0).ok());
    Transaction tx(db);
    ASSERT_TRUE(db.exec("insert into t(message) values(?)", {"first"}).ok());
    DbStatus st = second.exec("insert into t(message) values(?)", {"second"});
    EXPECT_TRUE(st.error().isBusy()) << st.error().what();
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_TRUE(second.exec("insert into t(message) values(?)", {"second"}).ok());
}
} // namespace

// A connection marked as one the GUI thread must not use reports its keyed
// open and its statements made on the GUI thread (the test's), and nothing
// made on another thread; an unmarked one reports nothing.
TEST_F(DatabaseTest, AMarkedConnectionReportsItsUseOnTheGuiThread)
{
    QStringList onGui;
    Database::GuiUseObserver previous = Database::setGuiUseObserver(
        [&onGui](const Database &used, const QString &sql) { onGui << used.path() + ' ' + sql; });

    Database plain;
    ASSERT_TRUE(plain.open(path, kKey));
    ASSERT_TRUE(plain.exec("select count(*) from t"));
    EXPECT_TRUE(onGui.isEmpty()) << onGui.join(" | ").toStdString();

    Database marked;
    marked.forbidGuiThread();
    ASSERT_TRUE(marked.open(path, kKey));
    ASSERT_TRUE(marked.exec("select count(*) from t"));
    EXPECT_EQ(onGui, (QStringList{path + " <keyed open>", path + " select count(*) from t"}));

    onGui.clear();
    std::thread off([&] {
        Database other;
        other.forbidGuiThread();
        if (other.open(path, kKey))
            (void)other.exec("select count(*) from t");
    });
    off.join();
    EXPECT_TRUE(onGui.isEmpty()) << onGui.join(" | ").toStdString();
    Database::setGuiUseObserver(std::move(previous));
}

// The process's resident memory, in MiB.
double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

TEST_F(DatabaseTest, PagesFreedOnAnyThreadGiveTheirMemoryBackToTheSystem)
{
    // A large list's pages, taken by connections reading on threads of
    // their own and freed on another thread: once all are freed, the
    // process's memory falls back to what it was.
    Database db;
    ASSERT_TRUE(db.open(path, kKey)); // the program's memory methods are in place
    constexpr int kThreads = 2;
    constexpr int kPerThread = 30000;
    constexpr int kPage = 1100; // a page of the file with SQLite's header
    std::vector<void *> pages(size_t(kThreads * kPerThread), nullptr);
    const double before = residentMiB();
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t)
        readers.emplace_back([&pages, t] {
            for (int i = 0; i < kPerThread; ++i) {
                void *page = sqlite3_malloc(kPage);
                if (page)
                    std::memset(page, 1, kPage);
                pages[size_t(t * kPerThread + i)] = page;
            }
        });
    for (std::thread &r : readers)
        r.join();
    ASSERT_TRUE(std::all_of(pages.begin(), pages.end(), [](void *p) { return p != nullptr; }));
    const double grown = residentMiB() - before;
    EXPECT_GT(grown, 50);
    for (void *page : pages)
        sqlite3_free(page);
    // Kept, the pages' memory would all stay. Some may stay all the same:
    // the list of pages itself, and under a sanitizer, the shadow memory it
    // keeps of what the pages were (up to a sixth of the growth seen).
    EXPECT_LT(residentMiB() - before, grown / 2) << "the freed pages' memory was kept";
}

TEST_F(DatabaseTest, ReleasedMemoryLeavesTheCacheEmptyAndTheRowsReadable)
{
    {
        Transaction tx(db);
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(db.exec("insert into t(message) values(?)",
                                {QString(500, QChar(u'a' + i % 26)) + QString::number(i)})
                            .ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    const QString total = QStringLiteral("select sum(length(message)) from t");
    const qint64 length = db.scalar(total).value_or(-1).toInt64();
    const qint64 filled = db.cacheBytes();
    EXPECT_GT(filled, 100 * 1024); // the rows' pages

    db.releaseMemory();
    EXPECT_LT(db.cacheBytes(), 4 * 1024) << "pages stayed in the cache";
    EXPECT_EQ(db.scalar(total).value_or(-1).toInt64(), length);

    // Pages a statement still uses stay: the statement reads on.
    SqlStatement rows = db.query("select message from t order by id");
    ASSERT_TRUE(rows.next());
    db.releaseMemory();
    int read = 1;
    while (rows.next())
        ++read;
    EXPECT_FALSE(rows.failed());
    EXPECT_EQ(read, 300);
}

TEST_F(DatabaseTest, ALargeCacheFilledAndEmptiedGivesBackEveryByteItTook)
{
    // Pages (taken from the page slots), statements and long texts (taken
    // from the heap, some grown by realloc) all go through the program's
    // memory methods; SQLite's count of its memory relies on their sizes.
    const sqlite3_int64 before = sqliteMemoryInUse();
    {
        Database other;
        ASSERT_TRUE(other.open(path, kKey).ok());
        ASSERT_TRUE(other.exec("PRAGMA cache_size = -65536").ok());
        Transaction tx(other);
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(other
                            .exec("insert into t(message) values(?)",
                                  {QString(200 + i % 3000, QChar(u'a' + i % 26)) + QString::number(i)})
                            .ok());
        ASSERT_TRUE(tx.commit().ok());
        EXPECT_EQ(
            other.scalar("select count(*) from t where substr(message, 1, 1) = 'z'").value_or(-1).toInt64(),
            5000 / 26);
        EXPECT_GT(sqliteMemoryInUse(), before + (5 << 20)); // the cache holds the file's pages
    }
    EXPECT_EQ(sqliteMemoryInUse(), before) << "the sizes the memory methods gave SQLite do not add up";
}
