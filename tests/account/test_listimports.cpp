// The list imports: one kind (ids or screen names) per file, what is not of
// that kind and hostile bytes refused and counted, files stored batch by
// batch.
#include "support/failingdevice.h"
#include "support/openaccountfixture.h"

#include "account/listimports.h"
#include "account/peoplelists.h"
#include "account/userlists.h"

#include <QBuffer>

namespace {

using ListImports::Kind;
using ListImports::User;

struct ClassifyCase
{
    const char *name;
    Kind kind;
    QByteArray value;
    std::optional<User> user;
};

void PrintTo(const ClassifyCase &c, std::ostream *os)
{
    *os << c.name;
}

class Classify : public ::testing::TestWithParam<ClassifyCase>
{
};

TEST_P(Classify, TakesOnlyWhatTheFileHolds)
{
    const std::optional<User> got =
        ListImports::classify(QString::fromUtf8(GetParam().value), GetParam().kind);
    ASSERT_EQ(got.has_value(), GetParam().user.has_value());
    if (got) {
        EXPECT_EQ(got->isId, GetParam().user->isId);
        EXPECT_EQ(got->value, GetParam().user->value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Classify,
    ::testing::Values(
        ClassifyCase{"Id", Kind::Ids, "12345", User{true, "12345"}},
        ClassifyCase{"IdWithBlanksAndLeadingZeros", Kind::Ids, " 007 ", User{true, "7"}},
        ClassifyCase{"LargestId", Kind::Ids, "9223372036854775807", User{true, "9223372036854775807"}},
        ClassifyCase{"IdTooLarge", Kind::Ids, "9223372036854775808", std::nullopt},
        ClassifyCase{"ZeroIsNoId", Kind::Ids, "0", std::nullopt},
        ClassifyCase{"NameAmongIds", Kind::Ids, "alice", std::nullopt},
        ClassifyCase{"NegativeNumber", Kind::Ids, "-5", std::nullopt},
        ClassifyCase{"OtherScriptDigits", Kind::Ids, "\xD9\xA3\xD9\xA4", std::nullopt},
        ClassifyCase{"Name", Kind::Names, "alice_1", User{false, "alice_1"}},
        ClassifyCase{"DigitsAmongNames", Kind::Names, "12345", User{false, "12345"}},
        ClassifyCase{"DigitsWithLeadingZeroAmongNames", Kind::Names, "007", User{false, "007"}},
        ClassifyCase{"NameWithAtAndBlanks", Kind::Names, " @@Bob ", User{false, "Bob"}},
        ClassifyCase{"FifteenCharacters", Kind::Names, "abcdefghijklmno", User{false, "abcdefghijklmno"}},
        ClassifyCase{"SixteenCharacters", Kind::Names, "abcdefghijklmnop", std::nullopt},
        ClassifyCase{"AtAlone", Kind::Names, "@", std::nullopt},
        ClassifyCase{"Words", Kind::Names, "john doe", std::nullopt},
        ClassifyCase{"SqlText", Kind::Names, "a'); drop table ids;--", std::nullopt},
        ClassifyCase{"NulBytes", Kind::Names, QByteArray("ab\0cd", 5), std::nullopt},
        ClassifyCase{"InvalidUtf8", Kind::Names, "ab\xC3\x28", std::nullopt},
        ClassifyCase{"NonAsciiLetters", Kind::Names, "\xC3\xA9t\xC3\xA9", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The kind of a whole file, from its second record (the first after a
// header), and what each file then stores and refuses.
struct FileCase
{
    const char *name;
    QByteArray file;
    Kind kind;
    int added, rejected;
    QStringList stored; // "txtid id" of the whitelist's rows, in order ("-" for null)
};

void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListImportRun : public OpenAccountFixture
{
protected:
    ListImports::Outcome importInto(UserLists::Table table, QByteArray contents)
    {
        QBuffer file(&contents);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ListImports::run(
            m_db, file, [table](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
                return UserLists::importEntries(db, table, users, counts);
            });
    }
    QStringList rows(const char *table)
    {
        return column(
            m_db, QStringLiteral("select ifnull(txtid, '-') || ' ' || ifnull(id, '-') from %1 order by rowid")
                      .arg(QLatin1String(table)));
    }
};

class ImportFiles : public ListImportRun, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(ImportFiles, DecideTheKindOnceAndRefuseTheRest)
{
    const ListImports::Outcome out = importInto(UserLists::Table::Whitelist, GetParam().file);
    EXPECT_FALSE(out.error.isError());
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.kind, GetParam().kind);
    EXPECT_EQ(out.counts.added, GetParam().added);
    EXPECT_EQ(out.counts.duplicates, 0);
    EXPECT_EQ(out.counts.rejected, GetParam().rejected);
    EXPECT_EQ(rows("whitelist"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFiles,
    ::testing::Values(
        // Screen names made of digits stay screen names in a file of names.
        FileCase{"NamesWithDigitsOnlyNames",
                 "alice\n@bob\n12345\n007\n",
                 Kind::Names,
                 4,
                 0,
                 {"alice -", "bob -", "12345 -", "007 -"}},
        FileCase{"IdThenNameIsAFileOfNames", "12345\nalice\n", Kind::Names, 2, 0, {"12345 -", "alice -"}},
        FileCase{"Ids", "111\n222\n 007 \n", Kind::Ids, 3, 0, {"- 111", "- 222", "- 7"}},
        // A file of ids keeps no names: they are refused and counted.
        FileCase{"NamesInAFileOfIds", "111\n222\nalice\n@bob\n", Kind::Ids, 2, 2, {"- 111", "- 222"}},
        FileCase{"SecondRecordDecides", "alice\n222\nbob\n", Kind::Ids, 1, 2, {"- 222"}},
        FileCase{"ExportWithBomAndHeader",
                 "\xEF\xBB\xBFid,screenname\n111,x\n222,y\nalice,z\n",
                 Kind::Ids,
                 2,
                 1,
                 {"- 111", "- 222"}},
        FileCase{"HeaderThenNames", "ID\nalice\n333\n", Kind::Names, 2, 0, {"alice -", "333 -"}},
        FileCase{"BlankLinesAreNoRecords", "111\n\n\n222\n", Kind::Ids, 2, 0, {"- 111", "- 222"}},
        FileCase{"SingleId", "777", Kind::Ids, 1, 0, {"- 777"}},
        FileCase{"SingleName", "alice\n", Kind::Names, 1, 0, {"alice -"}},
        FileCase{"HeaderOnly", "id,screenname\n", Kind::Names, 0, 0, {}},
        FileCase{"Empty", "", Kind::Names, 0, 0, {}},
        // Junk is refused and counted whatever the kind: words, NUL,
        // invalid UTF-8, 5,000 digits. A quoted first cell ends at its
        // line's end: the line after it is a line of its own (refused here).
        FileCase{"JunkAmongNames",
                 "carol\nnot a name\n" + QByteArray("n\0ul\n", 5) + "bad\xFF\xFE\n" + QByteArray(5000, '9') +
                     "\n\"quoted\nline\"\ndave,\"more, cells\"\n",
                 Kind::Names,
                 3,
                 5,
                 {"carol -", "quoted -", "dave -"}},
        FileCase{"JunkAmongIds",
                 "1\n2\n3 or 1=1\n-5\n99999999999999999999999\n0\n",
                 Kind::Ids,
                 2,
                 4,
                 {"- 1", "- 2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// More values than one batch: every batch is its own transaction, none is
// open between them, and the counts add up over all of them.
TEST_F(ListImportRun, StoresBatchByBatch)
{
    QByteArray file;
    const int total = ListImports::kBatch * 2 + 10;
    for (int i = 0; i < total; ++i)
        file += (i % 3 ? "user_" + QByteArray::number(i) : QByteArray::number(1000 + i)) +
                (i % 100 ? "\n" : "x y\n");
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    std::vector<size_t> sizes;
    const ListImports::Outcome out = ListImports::run(
        m_db, buffer, [&](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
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
    const auto store = [&](Database &db, const std::vector<User> &users,
                           ListImports::Counts &counts) -> DbStatus {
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

// A read of the file that fails part-way ends the import as a failure that
// names the reason; the values read before it are stored, the line it cut
// short is not (its digits so far would name another user).
TEST_F(ListImportRun, AReadThatFailsPartWayIsAFailureAfterWhatWasStored)
{
    QByteArray file;
    for (int i = 1; i <= 5000; ++i)
        file += QByteArray::number(100000 + i) + '\n';
    const qint64 failAt = file.size() / 2 + 3; // "102501" cut after "102"
    FailingDevice device(file, failAt);
    const ListImports::Outcome out = ListImports::run(
        m_db, device, [](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
            return UserLists::importEntries(db, UserLists::Table::Blacklist, users, counts);
        });
    EXPECT_TRUE(out.readFailed);
    EXPECT_EQ(out.readError, QStringLiteral("Input/output error"));
    EXPECT_FALSE(out.error.isError());
    EXPECT_EQ(out.counts.added, 2500);
    EXPECT_EQ(count(m_db, "select count(*) from blacklist"), 2500);
    EXPECT_EQ(count(m_db, "select max(id) from blacklist"), 102500);
}

// The follow-later queue: the ids and names of a file each get their
// source; a name queued already in another letter case, or an id known with
// any status, is a duplicate and stays as it was.
TEST_F(ListImportRun, FollowLaterQueuesWithTheSourceOfEachKind)
{
    exec("insert into ids (id, txtid, status) values (111, 'Known', 1)");
    const auto queue = [this](QByteArray file) {
        QBuffer buffer(&file);
        EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
        return ListImports::run(
            m_db, buffer, [](Database &db, const std::vector<User> &users, ListImports::Counts &counts) {
                return PeopleLists::queueImported(db, users, "from:f", "from: f", counts);
            });
    };
    const ListImports::Outcome names =
        queue("KNOWN\nalice\nAlice\n@carol\n222\nRobert'); DROP TABLE ids;--\n");
    EXPECT_FALSE(names.error.isError());
    EXPECT_EQ(names.counts.added, 3);
    EXPECT_EQ(names.counts.duplicates, 2);
    EXPECT_EQ(names.counts.rejected, 1);
    const ListImports::Outcome ids = queue("111\n333\n");
    EXPECT_EQ(ids.counts.added, 1);
    EXPECT_EQ(ids.counts.duplicates, 1);
    EXPECT_EQ(column(m_db, "select ifnull(id, '') || ':' || ifnull(txtid, '') || ':' || source from ids "
                           "where status = 0 order by rowid"),
              (QStringList{":alice:from: f", ":carol:from: f", ":222:from: f", "333::from:f"}));
}

} // namespace
