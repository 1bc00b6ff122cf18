/*
 * Tests the CSV reader through its record cursor. Each test wraps bytes in a QBuffer or names a
 * file, builds a CSVRecordSet over it, and walks records with Eof, FieldCount, IdxField and
 * MoveNext, where fields are numbered from 1. A parameterised table checks line ends, empty cells,
 * quoting and unterminated quotes against the records expected. Single tests cover the cursor's
 * end state, out-of-range indexes, missing files, rewinding with MoveFirst after Close, per-record
 * limits, a device that fails part-way, and CSVField's UTF-8 decoding.
 */
#include "csv/csvrecordset.h"
#include "support/failingdevice.h"
#include "support/tempdatadir.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Records = QList<QList<QByteArray>>;

// Every record of `set` from the current one on, as the importers walk it.
Records readAll(CSVRecordSet &set)
{
    // Reads the current record's fields by 1-based index before MoveNext advances; a record is
    // taken while Eof is false, so the last one is read too.
    Records records;
    while (!set.Eof()) {
        QList<QByteArray> row;
        for (int i = 1; i <= set.FieldCount(); ++i)
            row.append(set.IdxField(i)->bytes());
        records.append(row);
        set.MoveNext();
        // Stops after 1001 records, so a cursor that never reaches Eof ends the loop with a list
        // that matches no expected value.
        if (records.size() > 1000)
            break; // a reader that never reaches the end fails below
    }
    return records;
}

Records readBytes(const QByteArray &input)
{
    // QBuffer needs a non-const QByteArray to point at, so the input is copied; the copy, buffer
    // and set all live until the set is read out.
    QByteArray data = input;
    QBuffer buffer(&data);
    CSVRecordSet set(&buffer);
    return readAll(set);
}

struct ReaderCase
{
    const char *name;
    QByteArray input;
    Records expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class CSVReaderTable : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(CSVReaderTable, YieldsExpectedRecords)
{
    EXPECT_EQ(readBytes(GetParam().input), GetParam().expected);
}

// The ByteOrderMarkStaysInFirstCell case expects these three bytes to stay at the start of the
// first cell.
const QByteArray bom("\xEF\xBB\xBF");

// The last lambda makes each case name the test's suffix, so names must be unique identifiers. A
// comma as the last byte adds no cell, while "b,\r\n" gives {"b", ""}. An empty line is one empty
// cell, but an empty file gives no records, and a quoted empty cell at the end of the file is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CSVReaderTable,
    ::testing::Values(
        ReaderCase{"LineFeed", "a,b,c\n", {{"a", "b", "c"}}},
        ReaderCase{"CarriageReturn", "a,b,c\r", {{"a", "b", "c"}}},
        ReaderCase{"CrLf", "a,b,c\r\n", {{"a", "b", "c"}}},
        ReaderCase{"MixedLineEnds", "a\rb\nc\r\nd,e\n", {{"a"}, {"b"}, {"c"}, {"d", "e"}}},
        ReaderCase{"EmptyCellsStartMiddleEnd", ",a,,b,\n", {{"", "a", "", "b", ""}}},
        ReaderCase{"CommaAsLastByteAddsNoCell", "a,b,", {{"a", "b"}}},
        ReaderCase{"EmptyLineIsOneEmptyCell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        ReaderCase{"CrLfEmptyLineAndTrailingComma", "a\r\n\r\nb,\r\nc\r\n", {{"a"}, {""}, {"b", ""}, {"c"}}},
        ReaderCase{"QuotedSeparatorsAndLineBreaks",
                   "\"a,b\",\"c\nd\",\"e\rf\",\"g\r\nh\"\nnext\n",
                   {{"a,b", "c\nd", "e\rf", "g\r\nh"}, {"next"}}},
        ReaderCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
        ReaderCase{"QuotedEmptyCell", "\"\",a,\"\"\n", {{"", "a", ""}}},
        ReaderCase{"ClosingQuoteThenCrOrCrLf", "\"a\"\r\n\"b\"\r\"c\"", {{"a"}, {"b"}, {"c"}}},
        ReaderCase{"QuotedEmptyCellAtEndOfFile", "a,\"\"", {{"a"}}},
        ReaderCase{"StrayQuoteKeptLiterally", "ab\"c,d\"\n", {{"ab\"c", "d\""}}},
        ReaderCase{
            "TextAfterClosingQuoteStaysInCell", "\"ab\"cd,e\n\"x\" y\nz\n", {{"abcd", "e"}, {"x y"}, {"z"}}},
        ReaderCase{"UnterminatedQuoteKeepsWhatWasRead", "a,\"bc\nd,e", {{"a", "bc\nd,e"}}},
        ReaderCase{"UnterminatedQuoteOnly", "\"abc", {{"abc"}}},
        ReaderCase{"UnterminatedQuoteWithNothingRead", "a\n\"", {{"a"}}},
        ReaderCase{"ByteOrderMarkStaysInFirstCell", bom + "id,x\n1\n", {{bom + "id", "x"}, {"1"}}},
        ReaderCase{"NonAsciiBytesUnchanged", "\xC3\xA9t\xC3\xA9,\xE9\n", {{"\xC3\xA9t\xC3\xA9", "\xE9"}}},
        ReaderCase{"EmptyFile", "", {}}, ReaderCase{"NoFinalLineEnd", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        ReaderCase{"LoneCrAtEnd", "a\r", {{"a"}}}),
    [](const ::testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// With "a\nb", after one MoveNext the cursor is on "b" and Eof is still false; only the next
// MoveNext passes the end, where FieldCount drops to 0.
TEST(CSVRecordSet, LastRecordIsCurrentWhileEofIsFalse)
{
    QByteArray data("a\nb");
    QBuffer buffer(&data);
    CSVRecordSet set(&buffer);
    ASSERT_FALSE(set.Eof());
    set.MoveNext();
    EXPECT_FALSE(set.Eof());
    ASSERT_NE(set.IdxField(1), nullptr);
    EXPECT_EQ(set.IdxField(1)->StringValue(), "b");
    set.MoveNext();
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(set.FieldCount(), 0);
}

// Valid indexes run from 1 to FieldCount; 0, negative and past-the-end indexes give null.
TEST(CSVRecordSet, IdxFieldOutOfRangeIsNull)
{
    QByteArray data("a,b\n");
    QBuffer buffer(&data);
    CSVRecordSet set(&buffer);
    EXPECT_EQ(set.IdxField(0), nullptr);
    EXPECT_EQ(set.IdxField(-1), nullptr);
    EXPECT_EQ(set.IdxField(3), nullptr);
    ASSERT_NE(set.IdxField(2), nullptr);
    EXPECT_EQ(set.IdxField(2)->StringValue(), "b");

    // A set over empty input starts at Eof, so even index 1 gives null.
    QByteArray empty;
    QBuffer emptyBuffer(&empty);
    CSVRecordSet emptySet(&emptyBuffer);
    EXPECT_TRUE(emptySet.Eof());
    EXPECT_EQ(emptySet.IdxField(1), nullptr);
}

// An empty path and a path to a file that does not exist both give a set that starts at its end;
// MoveFirst and MoveNext leave it there.
TEST(CSVRecordSet, NoFileOrUnreadableFileIsAnEmptySet)
{
    TempDataDir dir;
    for (const QString &path : {QString(), dir.file("missing.csv")}) {
        CSVRecordSet set(path);
        EXPECT_TRUE(set.Eof());
        EXPECT_EQ(set.FieldCount(), 0);
        EXPECT_EQ(set.IdxField(1), nullptr);
        set.MoveFirst();
        set.MoveNext();
        EXPECT_TRUE(set.Eof());
    }
}

// The file is written and closed before the set opens it by name.
TEST(CSVRecordSet, MoveFirstRewindsAndReopensAfterClose)
{
    TempDataDir dir;
    QFile file(dir.file("list.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first,1\r\nsecond,2\r\n");
    file.close();

    // myFile keeps the name, so MoveFirst can reopen the file after Close has emptied the cursor,
    // and a read from there returns both records again.
    CSVRecordSet set(file.fileName());
    EXPECT_EQ(set.myFile, file.fileName());
    set.MoveNext();
    set.MoveNext();
    EXPECT_TRUE(set.Eof());
    set.MoveFirst();
    ASSERT_FALSE(set.Eof());
    EXPECT_EQ(set.IdxField(1)->StringValue(), "first");

    set.Close();
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(set.IdxField(1), nullptr);
    set.MoveFirst();
    ASSERT_FALSE(set.Eof());
    EXPECT_EQ(set.IdxField(1)->StringValue(), "first");
    EXPECT_EQ(readAll(set), (Records{{"first", "1"}, {"second", "2"}}));
}

// With limits a record keeps its first cells only, each cut at the byte
// limit, and says which were cut; the records and their ends stay as they
// are without limits, also across the blocks the input is read in.
TEST(CSVRecordSet, LimitsBoundWhatARecordHolds)
{
    // With at most 2 cells of 4 bytes, "abcdef" comes back as "abcd" marked cut, and "k,\nl" is
    // exactly 4 bytes and not cut. The long quoted cell comes back as "xxxx", and the CR after its
    // closing quote still ends that record, so "end" is a record of its own.
    QByteArray data = "abcdef,gh\nij,\"k,\nl\"\r\n\"" + QByteArray(200000, 'x') + "\"\rend";
    QBuffer buffer(&data);
    CSVRecordSet set(&buffer, CSVRecordSet::Limits{2, 4});
    Records records;
    QList<QList<bool>> cut;
    while (!set.Eof()) {
        QList<QByteArray> row;
        QList<bool> rowCut;
        for (int i = 1; i <= set.FieldCount(); ++i) {
            row.append(set.IdxField(i)->bytes());
            rowCut.append(set.cellCut(i));
        }
        records.append(row);
        cut.append(rowCut);
        set.MoveNext();
    }
    EXPECT_EQ(records, (Records{{"abcd", "gh"}, {"ij", "k,\nl"}, {"xxxx"}, {"end"}}));
    EXPECT_EQ(cut, (QList<QList<bool>>{{true, false}, {false, false}, {true}, {false}}));
    // The set is at its end here, and both out-of-range indexes read as not cut.
    EXPECT_FALSE(set.cellCut(0));
    EXPECT_FALSE(set.cellCut(2));
}

// A read that fails part-way ends the set and says so: the records read
// before it are handed out whole, the one it cut short not at all (its cut
// cell would read as another value), and the set is at its end.
TEST(CSVRecordSet, AReadThatFailsPartWayEndsTheSetAndSaysSo)
{
    // Each line is a seven-digit number and a quoted cell holding a line feed, so each record
    // spans two lines.
    QByteArray data;
    for (int i = 1; i <= 5000; ++i)
        data += QByteArray::number(1000000 + i) + ",\"a\nb\"\n";
    const qint64 half = data.size() / 2 + 3; // inside a line
    // Counts the records that end before the failure point: a quote followed by LF occurs only at
    // the end of each record.
    const int whole = static_cast<int>(data.left(half).count("\"\n"));
    FailingDevice device(data, half);
    CSVRecordSet set(&device);
    int records = 0;
    QByteArray last;
    // The bound of 5000 keeps a cursor that never reaches Eof from looping forever.
    for (; !set.Eof() && records <= 5000; set.MoveNext()) {
        ASSERT_EQ(set.FieldCount(), 2) << "record " << records;
        last = set.IdxField(1)->bytes();
        ++records;
    }
    EXPECT_EQ(records, whole);
    // Records are numbered from 1, so the last whole record begins with 1000000 + whole.
    EXPECT_EQ(last, QByteArray::number(1000000 + whole));
    EXPECT_TRUE(set.readFailed());
    EXPECT_EQ(set.readError(), "Input/output error");
    set.MoveNext();
    EXPECT_TRUE(set.Eof());

    // The same bytes read in full from a buffer raise no failure, so the flag comes from the
    // device and not from the data.
    QByteArray complete = data;
    QBuffer buffer(&complete);
    CSVRecordSet read(&buffer);
    while (!read.Eof())
        read.MoveNext();
    EXPECT_FALSE(read.readFailed());
}

TEST(CSVRecordSet, FieldDecodesUtf8AndCanBeReplaced)
{
    // StringValue decodes the stored bytes as UTF-8, and the overload taking a QString replaces
    // the bytes with that text.
    CSVField field(QByteArray("Z\xC3\xBCrich"));
    EXPECT_EQ(field.StringValue(), QString::fromUtf8("Zürich"));
    field.StringValue(QStringLiteral("neu"));
    EXPECT_EQ(field.bytes(), "neu");
}

} // namespace
