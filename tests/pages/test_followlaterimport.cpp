// The follow-later import: a file as the list import reads it (header, BOM,
// one kind of value per file), then the queue's checks and counts.
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/listimports.h"
#include "account/peoplelists.h"

#include <QBuffer>

namespace {

// --- import: the file as the list import reads it, then the queue

struct ImportCase
{
    // Used by the instantiation's name generator as the test's name, so it must be unique and a
    // valid test name.
    const char *name;
    QByteArray file;
    // Expected values of the Counts that ListImports::run returns.
    int added, duplicates, rejected;
    QStringList stored; // "id:txtid" of the rows, in order
};

// Each test opens account "erin"'s database, so every case starts from an empty ids table plus the
// row the test inserts.
class ImportTable : public AccountFixture, public ::testing::WithParamInterface<ImportCase>
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
    }
    // Asserts inside the helper end only this helper, not the test, which is why the test calls it
    // before anything it depends on.
    void exec(const QString &sql) { ASSERT_TRUE(m_db.exec(sql)) << m_db.lastError().message().toStdString(); }
    Database m_db;
};

TEST_P(ImportTable, QueuesCheckedValuesAndCountsTheRest)
{
    // Row 111 'Known' has status 1, so it counts toward duplicates (111 by id, KNOWN by name in
    // another case) but never shows among the status 0 rows that stored lists.
    exec("insert into ids (id, txtid, status) values (111, 'Known', 1)");
    // A copy, because QBuffer needs a non-const QByteArray and GetParam() gives a const one.
    QByteArray contents = GetParam().file;
    QBuffer file(&contents);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ListImports::Outcome result = ListImports::run(
        m_db, file,
        [](Database &db, const std::vector<ListImports::User> &users, ListImports::Counts &counts) {
            return PeopleLists::queueImported(db, users, "Imported from file:list.csv",
                                              "Imported from file: list.csv", counts);
        });
    ASSERT_FALSE(result.error.isError()) << result.error.message().toStdString();
    EXPECT_EQ(result.counts.added, GetParam().added);
    EXPECT_EQ(result.counts.duplicates, GetParam().duplicates);
    EXPECT_EQ(result.counts.rejected, GetParam().rejected);
    // A null id or name becomes an empty side, and rowid order is insertion order: "Names" yields
    // ":alice", ":bob", ":carol_1" with the '@' gone.
    EXPECT_EQ(column(m_db, "select ifnull(id, '') || ':' || ifnull(txtid, '') from ids where status = 0 "
                           "order by rowid"),
              GetParam().stored);
    // Every queued row that has an id carries the import's source text, so no id row comes from
    // elsewhere.
    EXPECT_EQ(count(m_db,
                    "select count(*) from ids where status = 0 and source = 'Imported from file:list.csv' "
                    "and id notnull"),
              count(m_db, "select count(*) from ids where status = 0 and id notnull"));
}

// The first value sets the file's kind: in "NameInAFileOfIds" 222 makes it a file of ids, so alice
// is rejected (2 added, 1 rejected). In "IdThenNameIsAFileOfNames", with a name on its second
// line, the table instead expects 222 stored as a name.
INSTANTIATE_TEST_SUITE_P(
    FollowLater, ImportTable,
    ::testing::Values(
        ImportCase{"Ids", "222\n333\n", 2, 0, 0, {"222:", "333:"}},
        ImportCase{"IdAlreadyKnown", "111\n444\n", 1, 1, 0, {"444:"}},
        ImportCase{"Names", "alice\n@bob\ncarol_1\n", 3, 0, 0, {":alice", ":bob", ":carol_1"}},
        ImportCase{"NameKnownInOtherCase", "KNOWN\nalice\nAlice\n", 1, 2, 0, {":alice"}},
        ImportCase{"IdThenNameIsAFileOfNames", "222\nalice\n", 2, 0, 0, {":222", ":alice"}},
        ImportCase{"NamesWithDigitsOnlyNames", "alice\nbob\n12345\n", 3, 0, 0, {":alice", ":bob", ":12345"}},
        ImportCase{"NameInAFileOfIds", "222\n333\nalice\n", 2, 0, 1, {"222:", "333:"}},
        ImportCase{"ExportWithBomAndHeader", "\xEF\xBB\xBFid,screenname\n5,a\n6,b\n", 2, 0, 0, {"5:", "6:"}},
        ImportCase{"OneRecord", "777\n", 1, 0, 0, {"777:"}},
        ImportCase{"HeaderOnly", "id,screenname\n", 0, 0, 0, {}}, ImportCase{"Empty", "", 0, 0, 0, {}},
        ImportCase{"HostileNames",
                   "name\n\"x\"\" ); drop table ids; --\"\nRobert'); DROP TABLE ids;--\nwaytoolongname_16\n",
                   1,
                   0,
                   3,
                   {":name"}},
        ImportCase{"StrayQuotesEndTheirLines",
                   "alice\n\"bob\ncarol\n\"not a name\ndave\nerin\n",
                   5,
                   0,
                   1,
                   {":alice", ":bob", ":carol", ":dave", ":erin"}},
        ImportCase{"OpenQuoteInALaterCell", "10,\"x\n11\n12\r\n13\n", 4, 0, 0, {"10:", "11:", "12:", "13:"}},
        ImportCase{"HostileIds", "1\n2\n3 or 1=1\n-5\n99999999999999999999999\n", 2, 0, 3, {"1:", "2:"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
