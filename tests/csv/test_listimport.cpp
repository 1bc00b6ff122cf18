#include "csv/csvexport.h"
#include "csv/csvrecordset.h"
#include "csv/listimport.h"
#include "support/tempdatadir.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString dataFile(const char *name)
{
    return QStringLiteral(PLUMORA_TESTS_DIR "/csv/data/") + QLatin1String(name);
}

struct ImportCase
{
    const char *file;
    QStringList values;
};

void PrintTo(const ImportCase &c, std::ostream *os)
{
    *os << c.file;
}

class ListImportFixtures : public ::testing::TestWithParam<ImportCase>
{
};

TEST_P(ListImportFixtures, ReadsFirstColumn)
{
    QFile file(dataFile(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(readImportValues(file), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListImportFixtures,
    ::testing::Values(ImportCase{"export_with_header.csv", {"12345", "67890"}},
                      ImportCase{"screen_names.txt", {"alice", "bob", "@carol", "12345"}},
                      ImportCase{"id_then_name.txt", {"12345", "alice"}},
                      ImportCase{"name_then_id.txt", {"alice", "12345"}},
                      ImportCase{"single_id.txt", {"12345"}}, ImportCase{"single_name.txt", {"alice"}},
                      ImportCase{"header_only.csv", {}}, ImportCase{"empty.txt", {}},
                      ImportCase{"bom_header.csv", {"111", "222"}},
                      ImportCase{"blank_lines.txt", {"alice", "bob"}},
                      ImportCase{"cr_ids.csv", {"111", "222", "333"}}),
    [](const ::testing::TestParamInfo<ImportCase> &info) {
        std::string name = info.param.file;
        for (char &c : name) {
            if (c == '.')
                c = '_';
        }
        return name;
    });

TEST(ListImport, ExportedListImportsAsIds)
{
    UserRecord a;
    a.id = "1001";
    a.screenname = "first";
    a.description = "line\nbreak, \"quoted\"";
    UserRecord b;
    b.id = "1002";
    UserRecord c;
    c.id = "1003";
    c.screenname = "third\nname"; // a line feed that is not replaced on export
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(writeUserListCsv(buffer, {a, b, c}));
    buffer.seek(0);
    // The import takes each line as a record, so the line that the quoted
    // line feed begins is a value of its own, which names no user.
    EXPECT_EQ(readImportValues(buffer), (QStringList{"1001", "1002", "1003", "name\""}));
}

// Each line holds one value: a quote left open in any cell ends that cell
// at its line's end (LF, CR or CR LF) instead of taking in every later line.
TEST(ListImport, AnOpenQuoteEndsItsLinesValue)
{
    const struct
    {
        const char *name;
        QByteArray file;
        QStringList values;
    } cases[] = {
        {"StrayQuoteAtALinesStart",
         "alice\n\"bob\ncarol\ndave\nerin\n",
         {"alice", "bob", "carol", "dave", "erin"}},
        {"OpenQuoteHoldsAComma", "\"x,y\r\nz\r\"w\rv", {"x,y", "z", "w", "v"}},
        {"ClosedQuotesStayCsv", "\"a\"\"b\",c\n\"d\"\n", {"a\"b", "d"}},
        {"OpenQuoteInALaterCell", "10,\"x\n11\n12\r\n13\r", {"10", "11", "12", "13"}},
        {"OpenQuoteInALaterCellBeforeAComma", "1,\"a,b\n2,\"\"\"c\n3\n", {"1", "2", "3"}},
        {"QuotedLaterCellEndsAtItsLine", "1,\"two\nlines\"\n2\n", {"1", "lines\"", "2"}},
    };
    for (const auto &c : cases) {
        QByteArray data = c.file;
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(readImportValues(buffer), c.values) << c.name;
    }
}

// Batches of at most the size asked for, in file order; a first cell too
// long for any user is read past and counted, and a header only counts as
// one in the first record.
TEST(ListImport, ReadsInBatchesAndCountsOverlongCells)
{
    QByteArray data = "id\n" + QByteArray(ListImportReader::kMaxCellBytes, 'a') + ",x\n" +
                      QByteArray(ListImportReader::kMaxCellBytes + 1, 'b') + "\nid\nc\n\"" +
                      QByteArray(3 * ListImportReader::kMaxCellBytes, ',') + "\"\nd\ne\n";
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ListImportReader reader(buffer);
    QStringList values;
    ASSERT_TRUE(reader.read(values, 2));
    EXPECT_EQ(values, (QStringList{QString(ListImportReader::kMaxCellBytes, u'a'), "id"}));
    EXPECT_EQ(reader.overlong(), 1);
    ASSERT_TRUE(reader.read(values, 10));
    EXPECT_EQ(values.mid(2), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(reader.overlong(), 2);
    EXPECT_FALSE(reader.read(values, 10));
}

} // namespace
