// The list imports: each value judged on its own row, hostile bytes refused
// and counted, files stored batch by batch.
#include "support/openaccountfixture.h"

#include "account/listimports.h"
#include "account/peoplelists.h"
#include "account/userlists.h"

#include <QBuffer>

namespace {

struct ClassifyCase
{
    const char *name;
    QByteArray value;
    std::optional<ListImports::User> user;
};

void PrintTo(const ClassifyCase &c, std::ostream *os)
{
    *os << c.name;
}

class Classify : public ::testing::TestWithParam<ClassifyCase>
{
};

TEST_P(Classify, JudgesEachValueOnItsOwn)
{
    const std::optional<ListImports::User> got = ListImports::classify(QString::fromUtf8(GetParam().value));
    ASSERT_EQ(got.has_value(), GetParam().user.has_value());
    if (got) {
        EXPECT_EQ(got->isId, GetParam().user->isId);
        EXPECT_EQ(got->value, GetParam().user->value);
    }
}

using ListImports::User;

INSTANTIATE_TEST_SUITE_P(
    Values, Classify,
    ::testing::Values(ClassifyCase{"Id", "12345", User{true, "12345"}},
                      ClassifyCase{"IdWithBlanksAndLeadingZeros", " 007 ", User{true, "7"}},
                      ClassifyCase{"LargestId", "9223372036854775807", User{true, "9223372036854775807"}},
                      ClassifyCase{"IdTooLarge", "9223372036854775808", std::nullopt},
                      ClassifyCase{"ZeroIsNoId", "0", std::nullopt},
                      ClassifyCase{"Name", "alice_1", User{false, "alice_1"}},
                      ClassifyCase{"NameWithAtAndBlanks", " @@Bob ", User{false, "Bob"}},
                      ClassifyCase{"FifteenCharacters", "abcdefghijklmno", User{false, "abcdefghijklmno"}},
                      ClassifyCase{"SixteenCharacters", "abcdefghijklmnop", std::nullopt},
                      ClassifyCase{"AtAlone", "@", std::nullopt},
                      ClassifyCase{"Words", "john doe", std::nullopt},
                      ClassifyCase{"SqlText", "a'); drop table ids;--", std::nullopt},
                      ClassifyCase{"NegativeNumber", "-5", std::nullopt},
                      ClassifyCase{"NulBytes", QByteArray("ab\0cd", 5), std::nullopt},
                      ClassifyCase{"InvalidUtf8", "ab\xC3\x28", std::nullopt},
                      ClassifyCase{"OtherScriptDigits", "\xD9\xA3\xD9\xA4", std::nullopt},
                      ClassifyCase{"NonAsciiLetters", "\xC3\xA9t\xC3\xA9", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

class ListImportRun : public OpenAccountFixture
{
protected:
    ListImports::Outcome importInto(UserLists::Table table, QByteArray contents)
    {
        QBuffer file(&contents);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ListImports::run(m_db, file,
                                [table](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
                                    return UserLists::importEntries(db, table, users, counts);
                                });
    }
    QStringList rows(const char *table)
    {
        return column(m_db, QStringLiteral("select ifnull(txtid, '-') || ' ' || ifnull(id, '-') from %1 order by rowid")
                                .arg(QLatin1String(table)));
    }
};

// Ids and names side by side, each row judged on its own; what is neither is
// counted and never stored; header and blank lines are not counted.
TEST_F(ListImportRun, StoresOnlyIdsAndNamesRowByRow)
{
    QByteArray file = "\xEF\xBB\xBFid,screenname\n111,x\nalice\n\n@bob,\"more, cells\"\n222\nnot a name\n";
    file += QByteArray("n\0ul\n", 5);
    file += "bad\xFF\xFE\n" + QByteArray(5000, '9') + "\n\"quoted\nline\"\n";
    const ListImports::Outcome out = importInto(UserLists::Table::Whitelist, file);
    EXPECT_FALSE(out.error.isError());
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.counts.added, 4);
    EXPECT_EQ(out.counts.duplicates, 0);
    EXPECT_EQ(out.counts.rejected, 5); // words, NUL, invalid UTF-8, 5,000 digits, a line break inside
    EXPECT_EQ(rows("whitelist"), (QStringList{"- 111", "alice -", "bob -", "- 222"}));
}

// More values than one batch: every batch is its own transaction, none is
// open between them, and the counts add up over all of them.
TEST_F(ListImportRun, StoresBatchByBatch)
{
    QByteArray file;
    const int total = ListImports::kBatch * 2 + 10;
    for (int i = 0; i < total; ++i)
        file += (i % 3 ? "user_" + QByteArray::number(i) : QByteArray::number(1000 + i)) + (i % 100 ? "\n" : "x y\n");
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    std::vector<size_t> sizes;
    const ListImports::Outcome out =
        ListImports::run(m_db, buffer, [&](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
            EXPECT_FALSE(db.inTransaction());
            sizes.push_back(users.size());
            return UserLists::importEntries(db, UserLists::Table::Blacklist, users, counts);
        });
    const int refused = (total + 99) / 100;
    EXPECT_EQ(out.counts.added, total - refused);
    EXPECT_EQ(out.counts.rejected, refused);
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(count(m_db, "select count(*) from blacklist"), total - refused);
}

// A failing batch ends the import with its error; the batches before stay,
// and a stop asked for between batches ends it too.
TEST_F(ListImportRun, FailureOrStopEndsAfterTheStoredBatches)
{
    QByteArray file;
    for (int i = 0; i < ListImports::kBatch * 3; ++i)
        file += "user_" + QByteArray::number(i) + '\n';
    int batches = 0;
    const auto store = [&](Database &db, const std::vector<User> &users, ListImports::Counts &counts) -> DbStatus {
        if (++batches == 2)
            return DbError(DbError::Kind::Sql, 13, QStringLiteral("disk full"));
        return UserLists::importEntries(db, UserLists::Table::Blacklist, users, counts);
    };
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const ListImports::Outcome failed = ListImports::run(m_db, buffer, store);
    EXPECT_EQ(failed.error.message(), QStringLiteral("disk full"));
    EXPECT_EQ(failed.counts.added, ListImports::kBatch);
    EXPECT_EQ(count(m_db, "select count(*) from blacklist"), ListImports::kBatch);

    batches = 10;
    buffer.seek(0);
    int asked = 0;
    const ListImports::Outcome stopped = ListImports::run(m_db, buffer, store, [&] { return ++asked > 1; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.counts.duplicates, ListImports::kBatch); // the first batch, stored before
    EXPECT_EQ(stopped.counts.added, 0);
}

// The follow-later queue: ids and names of one file each get their source;
// a name queued already in another letter case, or an id known with any
// status, is a duplicate and stays as it was.
TEST_F(ListImportRun, FollowLaterQueuesWithTheSourceOfEachKind)
{
    exec("insert into ids (id, txtid, status) values (111, 'Known', 1)");
    QByteArray file = "KNOWN\n111\nalice\n222\nAlice\n@carol\nRobert'); DROP TABLE ids;--\n";
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const ListImports::Outcome out =
        ListImports::run(m_db, buffer, [](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
            return PeopleLists::queueImported(db, users, "from:f", "from: f", counts);
        });
    EXPECT_FALSE(out.error.isError());
    EXPECT_EQ(out.counts.added, 3);
    EXPECT_EQ(out.counts.duplicates, 3);
    EXPECT_EQ(out.counts.rejected, 1);
    EXPECT_EQ(column(m_db, "select ifnull(id, '') || ':' || ifnull(txtid, '') || ':' || source from ids "
                           "where status = 0 order by rowid"),
              (QStringList{":alice:from: f", "222::from:f", ":carol:from: f"}));
}

} // namespace
