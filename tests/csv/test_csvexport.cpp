/*
 * Tests the CSV export of user lists. A table of cases covers field encoding, and further tests
 * cover the header and line layout, apostrophe guarding of formula-like cells, the suggested file
 * name, a round trip through CSVRecordSet, and what a failing write leaves on disk. Line and field
 * checks call the encoders directly on a buffer or string. The file-level tests call csvexport
 * inside a TempDataDir. The last test lowers the process's file-size limit around a single
 * csvexport call and restores it and the SIGXFSZ handler straight after.
 */
#include "csv/csvexport.h"
#include "csv/csvrecordset.h"
#include "support/tempdatadir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Reads the cells of the set's current row by 1-based index, 1 to FieldCount; the caller moves the
// set and checks Eof before calling.
QList<QString> readRecord(CSVRecordSet &set)
{
    QList<QString> cells;
    for (int i = 1; i <= set.FieldCount(); ++i)
        cells << set.IdxField(i)->StringValue();
    return cells;
}

// One table row: the input value, whether line breaks become spaces, and the exact text expected;
// name doubles as the test name.
struct EncodeCase
{
    const char *name;
    QString value;
    bool replaceLineBreaks;
    QString written;
};

// Lets gtest print a failing case by its name rather than dumping the struct's bytes.
void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvEncodeTable : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(CsvEncodeTable, WritesValue)
{
    EXPECT_EQ(csvEncodeField(GetParam().value, GetParam().replaceLineBreaks), GetParam().written);
}

// Worked case LineBreaksBecomeSpaces: "\r\n" becomes one space, "\n\r" two spaces and "\r" one, so
// "two\n\rthree" comes out as "two  three". In TwoQuotes each quote is doubled and the whole is
// wrapped. A tab alone is not quoted.
INSTANTIATE_TEST_SUITE_P(
    Values, CsvEncodeTable,
    ::testing::Values(EncodeCase{"Plain", "alice", false, "alice"}, EncodeCase{"Empty", "", false, ""},
                      EncodeCase{"Comma", "Smith, John", true, "\"Smith, John\""},
                      EncodeCase{"TwoQuotes", "a\"\"b", false, "\"a\"\"\"\"b\""},
                      EncodeCase{"SingleSpace", " ", false, "\" \""},
                      EncodeCase{"TrailingSpace", "x ", false, "\"x \""},
                      EncodeCase{"TabAlone", "a\tb", false, "a\tb"},
                      EncodeCase{"CarriageReturn", "a\rb", false, "\"a\rb\""},
                      // Quoted so that the file can be read back as one cell.
                      EncodeCase{"LineFeed", "a\nb", false, "\"a\nb\""},
                      EncodeCase{"LineBreaksBecomeSpaces", "one\r\ntwo\n\rthree\rfour", true,
                                 "one two  three four"},
                      EncodeCase{"LeadingLineBreakIsQuotedSpace", "\nBerlin", true, "\" Berlin\""}),
    [](const ::testing::TestParamInfo<EncodeCase> &info) { return std::string(info.param.name); });

TEST(CsvExport, HeaderAndLines)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // An empty record list still writes the header, ending in "\n".
    ASSERT_TRUE(writeUserListCsv(buffer, {}));
    const QByteArray header = "id,screenname,name,imageurl,joined,url,lang,location,description,followers,"
                              "friends,updates,listed,protect,verified,lasttweet,lasttweetdate\n";
    EXPECT_EQ(buffer.data(), header);

    UserRecord record;
    record.id = "42";
    record.lasttweetdate = "2014-03-09 10:00:00";
    // An empty record is 17 empty columns joined by 16 commas; with id and lasttweetdate set, 15
    // commas separate "42" from the empty last-but-one column, and a 16th precedes the date.
    EXPECT_EQ(userListCsvLine(UserRecord{}), QString(16, u','));
    EXPECT_EQ(userListCsvLine(record), "42" + QString(15, u',') + ",2014-03-09 10:00:00");
}

// Values other users wrote never reach a spreadsheet as formulas: every
// column but the id gets an apostrophe before "=", "+", "-" or "@" (also
// after line breaks became blanks: a blank first is not a formula).
TEST(CsvExport, FormulaLikeValuesAreWrittenAsText)
{
    UserRecord record;
    record.id = "42";
    record.screenname = "@alice";
    record.name = "=HYPERLINK(\"http://x\",\"y\")";
    record.location = "+49 Berlin";
    record.description = "-1, really";
    record.lasttweet = "\n=1+1";
    record.followers = "5";
    // Traced: the name gets an apostrophe, then quoting because it holds a comma and quotes, with
    // each quote doubled. "\n=1+1" first becomes " =1+1", which is quoted for its leading blank
    // and gets no apostrophe. The id "42" and the number "5" pass unchanged.
    EXPECT_EQ(userListCsvLine(record),
              "42,'@alice,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",,,,,'+49 Berlin,"
              "\"'-1, really\",5,,,,,,\" =1+1\",");

    // Tabs and carriage returns in front do not hide a formula.
    struct Case
    {
        QString value, cell;
    };
    // Leading tabs and carriage returns are skipped when looking for a formula sign. A carriage
    // return also forces quoting, a tab alone does not. "\tplain" has no sign after the blanks, so
    // it gets no apostrophe.
    const Case cases[] = {
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"\t+49", "'\t+49"},
        {"\r-1", "\"'\r-1\""},
        {"\t\r\t@SUM(A1)", "\"'\t\r\t@SUM(A1)\""},
        {"\tplain", "\tplain"},
        {"\t\r", "\"\t\r\""},
    };
    for (const Case &c : cases) {
        UserRecord one;
        one.id = "1";
        one.screenname = c.value;
        EXPECT_EQ(userListCsvLine(one), "1," + c.cell + QString(15, u',')) << c.value.toStdString();
    }
}

TEST(CsvExport, SuggestedFileName)
{
    EXPECT_EQ(suggestedExportFileName("Search Results", QDate(2014, 3, 9)), "Search Results 2014-03-09.csv");
    EXPECT_EQ(suggestedExportFileName("jo Follow Later", QDate(2015, 12, 31)),
              "jo Follow Later 2015-12-31.csv");
}

TEST(CsvExport, RoundTripThroughReader)
{
    const QString tricky[] = {"Smith, John",
                              "say \"hi\"",
                              "cr\rinside",
                              "lf\ninside",
                              "crlf\r\nin",
                              "  leading",
                              "trailing  ",
                              " ",
                              "",
                              QString::fromUtf8("Zürich ☃ 𝄞"),
                              "\"\"",
                              ",",
                              "\"quoted\" tail",
                              "\n",
                              "end\r",
                              QString::fromUtf8("日本語, テキスト"),
                              "tab\tin"};
    QList<UserRecord> records;
    for (int r = 0; r < 4; ++r) {
        UserRecord record;
        const auto values = record.columns();
        // Cell (r, c) takes tricky[(r*5+c) % 17], so row 1 starts at "  leading". Across the 4
        // rows each column sees several different awkward values.
        for (int c = 0; c < UserRecord::columnCount; ++c)
            *values[c] = tricky[(r * 5 + c) % std::size(tricky)];
        records << record;
    }

    TempDataDir dir;
    const QString path = dir.file("Search Results 2014-03-09.csv");
    QString error;
    ASSERT_TRUE(csvexport(path, records, &error)) << error.toStdString();

    CSVRecordSet set(path);
    ASSERT_FALSE(set.Eof());
    EXPECT_EQ(readRecord(set).join(u','), userListCsvHeader());
    for (const UserRecord &record : records) {
        set.MoveNext();
        ASSERT_FALSE(set.Eof());
        const QList<QString> cells = readRecord(set);
        ASSERT_EQ(cells.size(), UserRecord::columnCount);
        const auto values = record.columns();
        for (int c = 0; c < UserRecord::columnCount; ++c) {
            QString expected = *values[c];
            const QString column = QLatin1String(UserRecord::columnNames[c]);
            // Only these four columns have their line breaks turned into spaces by the export, so
            // the expected value is changed the same way, e.g. "crlf\r\nin" to "crlf in". Every
            // other column must come back exactly.
            if (column == "name" || column == "location" || column == "description" || column == "lasttweet")
                expected.replace("\r\n", " ").replace(u'\r', u' ').replace(u'\n', u' ');
            EXPECT_EQ(cells[c], expected) << "column " << UserRecord::columnNames[c];
        }
    }
    set.MoveNext();
    EXPECT_TRUE(set.Eof());
}

TEST(CsvExport, ReplacesExistingFile)
{
    TempDataDir dir;
    const QString path = dir.file("list.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old text is longer than the new header, so any leftover tail would show if the file were
    // overwritten without truncating.
    old.write("old content that is longer than the new one, old content, old content\n"
              "old content that is longer than the new one, old content, old content\n");
    old.close();
    ASSERT_TRUE(csvexport(path, {}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), userListCsvHeader().toUtf8() + '\n');
}

TEST(CsvExport, UnwritableFolderLeavesNoFileAndReportsError)
{
    TempDataDir dir;
    // A regular file where the folder should be: no one can create files in it.
    QFile blocker(dir.file("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Two ways the parent folder is unusable: it is a regular file, or it does not exist. Each
    // must fail, name list.csv in the error and create nothing.
    for (const QString &path : {dir.file("notafolder/list.csv"), dir.file("missing/list.csv")}) {
        QString error;
        EXPECT_FALSE(csvexport(path, {UserRecord{}}, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains("list.csv")) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Only the blocker remains, so neither failed export left a temporary file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notafolder"});
}

// A write that fails part way keeps the file that was there and leaves no
// partial or temporary file. The failure comes from the process's file-size
// limit, which binds the super-user too (folder permissions do not).
TEST(CsvExport, AFailedWriteKeepsTheOldFileAndReportsError)
{
    TempDataDir dir;
    const QString path = dir.file("list.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    // 200 records with 100-character descriptions come to well over 4096 bytes, so the write
    // crosses the limit part way through.
    QList<UserRecord> records(200);
    for (UserRecord &r : records)
        r.description = QString(100, u'x');

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    // With SIGXFSZ ignored, going past the limit makes the write return an error instead of ending
    // the process; the handler is set before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = csvexport(path, records, &error);
    // Limit and handler are put back right after the call, so the reads and checks below run under
    // the original limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains("list.csv")) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old\n"));
    // Only list.csv is left, so the failed export left no partial or temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"list.csv"});
}

} // namespace
