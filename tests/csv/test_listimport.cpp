#include "csv/csvexport.h"
#include "csv/csvrecordset.h"
#include "csv/listimport.h"
#include "support/tempdatadir.h"

#include <QBuffer>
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
    bool numeric;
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
    ImportedList list;
    QString error;
    ASSERT_TRUE(readImportListFile(dataFile(GetParam().file), &list, &error)) << error.toStdString();
    EXPECT_EQ(list.numeric, GetParam().numeric);
    EXPECT_EQ(list.values, GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListImportFixtures,
    ::testing::Values(ImportCase{"export_with_header.csv", true, {"12345", "67890"}},
                      ImportCase{"screen_names.txt", false, {"alice", "bob", "@carol", "12345"}},
                      // The second record decides for the whole file.
                      ImportCase{"id_then_name.txt", false, {"12345", "alice"}},
                      ImportCase{"name_then_id.txt", true, {"alice", "12345"}},
                      ImportCase{"single_id.txt", true, {"12345"}},
                      ImportCase{"single_name.txt", false, {"alice"}},
                      ImportCase{"header_only.csv", false, {}}, ImportCase{"empty.txt", false, {}},
                      ImportCase{"bom_header.csv", true, {"111", "222"}},
                      ImportCase{"blank_lines.txt", false, {"alice", "bob"}},
                      ImportCase{"cr_ids.csv", true, {"111", "222", "333"}}),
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
    b.screenname = "second\nname"; // a line feed that is not replaced on export
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(writeUserListCsv(buffer, {a, b}));
    buffer.close();

    CSVRecordSet set(&buffer);
    const ImportedList list = readImportList(set);
    EXPECT_TRUE(list.numeric);
    EXPECT_EQ(list.values, (QStringList{"1001", "1002"}));
}

TEST(ListImport, UnreadableFileIsAnError)
{
    TempDataDir dir;
    ImportedList list;
    QString error;
    EXPECT_FALSE(readImportListFile(dir.file("missing.csv"), &list, &error));
    EXPECT_TRUE(error.contains("missing.csv")) << error.toStdString();
}

TEST(ListImport, NumericIdIsARunOfDigits)
{
    EXPECT_TRUE(isNumericId("0"));
    EXPECT_TRUE(isNumericId("1234567890123456789"));
    for (const char *text : {"", "12a", "1_2", "-5", "+5", "1.5", " 12", "12 ", "1e5", "\xD9\xA3"})
        EXPECT_FALSE(isNumericId(QString::fromUtf8(text))) << text;
}

} // namespace
