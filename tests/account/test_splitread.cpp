#include "support/openaccountfixture.h"

#include "account/accountreader.h"
#include "account/peoplelists.h"
#include "account/splitread.h"
#include "platform/fileholders.h"
#include "platform/transaction.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Lists of a file read in parts on the reader's spares (every
// file counts as large here).
class SplitReadTest : public OpenAccountFixture
{
protected:
    void SetUp() override
    {
        OpenAccountFixture::SetUp();
        Profiles::setSplitThresholdForTests(0);
    }
    void TearDown() override
    {
        Profiles::setSplitThresholdForTests(-1);
        Database::setOpenObserver({});
        OpenAccountFixture::TearDown();
    }

    static bool splits() { return std::thread::hardware_concurrency() >= 2; }

    // 2,000 followers and 2,000 friends whose dates are values of every kind
    // SQLite orders (many users share one), some with ids past the integers
    // a double holds; every tenth follower left, every thirteenth user has no
    // profile. The profiles' rows are spread over the file's parts.
    void fill()
    {
        const SqlValue dates[] = {SqlValue(),
                                  5,
                                  4.5,
                                  QStringLiteral("2020-01-01"),
                                  QStringLiteral("2020-01-01 10:00:00"),
                                  QStringLiteral("2021-06-01 10:00:00"),
                                  QByteArray("\x01", 1)};
        Transaction tx(m_db);
        qint64 row = 0;
        for (qint64 i = 0; i < 2000; ++i) {
            const qint64 id = i % 5 == 0 ? 9007199254740992LL + (i * 7919) % 2003 : 1 + (i * 7919) % 2003;
            const SqlValue &date = dates[(i * 31) % 7];
            exec("insert into followers (id, status, dateadded) values (?, ?, ?)",
                 {id, i % 10 ? 1 : 0, date});
            const qint64 friendId = id + 100000;
            exec("insert into following (id) values (?)", {friendId});
            exec("insert into ids (id, status, followdate, source) values (?, 1, ?, '')", {friendId, date});
            for (const qint64 user : {id, friendId})
                if (i % 13)
                    exec(
                        "insert into userinfo (rowid, id, screenname, name) values (?, ?, ?, ?)",
                        {++row * 97, user, QStringLiteral("u%1").arg(user), QStringLiteral("n%1").arg(user)});
        }
        ASSERT_TRUE(tx.commit().ok());
    }

    static QStringList ids(const std::function<DbStatus(const Profiles::ProfileVisitor &)> &read,
                           const std::function<void(int row)> &each = {})
    {
        QStringList out;
        const DbStatus st = read([&](Profiles::PackedProfile &&row) {
            out.append(QString::fromUtf8(row.text.left(int(row.ends[0]))));
            if (each)
                each(int(out.size()));
        });
        EXPECT_TRUE(st.ok()) << st.error().message().toStdString();
        return out;
    }

    // The followers read in parts on `pages`.
    QStringList splitFollowers(AccountReader &pages, const std::function<void(int row)> &each = {},
                               const std::atomic_bool *stop = nullptr)
    {
        return ids(
            [&](const Profiles::ProfileVisitor &visit) {
                return pages.useSplit(nullptr, [&](Database &db, const SpareConnections &spares) {
                    return PeopleLists::readFollowers(db, visit, stop, spares);
                });
            },
            each);
    }
};

// The parts merged give the rows of the read in one piece, in its order:
// values of every kind ordered as SQLite orders them, large ids exactly. The
// spares open with the connection's first split read and stay open until
// the connection gives its pages back; they close with it.
TEST_F(SplitReadTest, GivesTheRowsOfTheWholeReadInItsOrder)
{
    if (!splits())
        GTEST_SKIP() << "one processor: lists are read whole";
    fill();
    const QStringList followers = ids([&](const auto &v) { return PeopleLists::readFollowers(m_db, v); });
    const QStringList friends = ids([&](const auto &v) { return PeopleLists::readFriends(m_db, v); });
    ASSERT_GT(followers.size(), 1600);
    ASSERT_GT(friends.size(), 1800);

    const int parts = int(std::min(4U, std::thread::hardware_concurrency()));
    std::atomic_int opens{0};
    Database::setOpenObserver([&](const QString &) { ++opens; });
    AccountReader pages(QStringLiteral("erin"));
    EXPECT_EQ(splitFollowers(pages), followers);
    EXPECT_EQ(opens.load(), 1 + parts) << "the connection and its spares";
    EXPECT_EQ(ids([&](const Profiles::ProfileVisitor &visit) {
                  return pages.useSplit(nullptr, [&](Database &db, const SpareConnections &spares) {
                      EXPECT_EQ(Profiles::splitParts(db), parts);
                      return PeopleLists::readFriends(db, visit, nullptr, spares);
                  });
              }),
              friends);
    EXPECT_EQ(opens.load(), 1 + parts);
    // Once the account is no longer shown the spares close; they open again
    // for its next split read.
    EXPECT_TRUE(pages.release(nullptr).ok());
    EXPECT_EQ(splitFollowers(pages), followers);
    EXPECT_EQ(opens.load(), 1 + 2 * parts);
    // Closed, the connection lets the file go with every spare.
    const QString file = AccountDb::filePath(QStringLiteral("erin"));
    EXPECT_EQ(FileHolders::count(file), 2 + parts);
    pages.close();
    EXPECT_EQ(FileHolders::count(file), 1) << "the test's own connection only";
}

// The parts read the file as it stood when they started: a write committed
// while they read shows in none of them, and in the next read.
TEST_F(SplitReadTest, AWriteDuringTheReadShowsInTheNextRead)
{
    fill();
    const QStringList before = ids([&](const auto &v) { return PeopleLists::readFollowers(m_db, v); });
    AccountReader pages(QStringLiteral("erin"));
    const QStringList read = splitFollowers(pages, [&](int row) {
        if (row != 1)
            return;
        exec("insert into followers (id, status, dateadded) values (50000, 1, null)");
        exec("insert into userinfo (id, screenname) values (50000, 'new')");
        exec("update followers set status = 0 where id = ?", {before.last().toLongLong()});
    });
    EXPECT_EQ(read, before);
    const QStringList after = splitFollowers(pages);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.contains("50000"));
    EXPECT_FALSE(after.contains(before.last()));
}

// A stop ends the read early; a part that fails fails the read; spares that
// cannot open leave the read to the connection itself.
TEST_F(SplitReadTest, StopsFailsAndFallsBack)
{
    if (!splits())
        GTEST_SKIP() << "one processor: lists are read whole";
    fill();
    const QStringList whole = ids([&](const auto &v) { return PeopleLists::readFollowers(m_db, v); });
    AccountReader pages(QStringLiteral("erin"));

    std::atomic_bool stop{false};
    const QStringList stopped = splitFollowers(
        pages,
        [&](int row) {
            if (row == 10)
                stop = true;
        },
        &stop);
    EXPECT_EQ(stopped, whole.mid(0, 10));

    const Profiles::SplitQuery broken{.whole = QStringLiteral("select id from userinfo"),
                                      .part = QStringLiteral("select nothing from userinfo where ? + ?"),
                                      .keys = 1};
    const DbStatus failed = pages.useSplit(nullptr, [&](Database &db, const SpareConnections &spares) {
        return Profiles::readProfilesSplit(
            db, spares, broken, [](Profiles::PackedProfile &&) {}, nullptr);
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().message().contains("nothing")) << failed.error().message().toStdString();

    const SpareConnections none = [](int) -> DbResult<std::vector<Database *>> {
        return DbError(DbError::Kind::CannotOpen, 0, QStringLiteral("no spares"));
    };
    EXPECT_EQ(ids([&](const Profiles::ProfileVisitor &visit) {
                  return pages.use(nullptr, [&](Database &db) {
                      return PeopleLists::readFollowers(db, visit, nullptr, none);
                  });
              }),
              whole);
}

} // namespace
