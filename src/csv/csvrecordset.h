#pragma once
#include "csv/csvfield.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

// What one record of a CSVRecordSet may hold; unbounded by default.
struct CSVRecordLimits
{
    std::int32_t maxCells = INT32_MAX; // at least 1
    qsizetype maxCellBytes = -1;       // -1: unbounded; else at least 1
    // One record per line: a line break ends the record also inside a
    // quoted cell, so a quote left open in any cell ends that cell at its
    // line's end instead of taking in every later line. Without it, quoted
    // cells span lines (an export's cells may hold line breaks).
    bool recordPerLine = false;
};

// Forward-only reader of comma-separated text, one record at a time, offered
// through record-set style operations. The first record is current once the
// set is constructed; MoveNext reads the next one; end of file becomes true only after
// a MoveNext past the last record (see Eof).
//
// The reader works on bytes: a comma separates cells, a double quote opens and
// closes a quoted cell (a doubled quote inside one stands for one quote), and
// CR, LF or CR LF ends a record outside quotes. No character set is assumed; a
// byte-order mark at the start of the file stays in the first cell. Lenient
// where the input is malformed, and never drops what it read:
//  - a double quote inside a cell that did not begin with one is kept as a
//    literal character;
//  - text after a closing quote is added to that cell, which then goes on as
//    an unquoted cell up to the next separator;
//  - a quoted cell still open at the end of the input ends its record with the
//    bytes read so far (with Limits::recordPerLine, a quoted cell also ends
//    at the end of its line).
//
// What a record may hold can be bounded (Limits): cells after the first
// `maxCells` are read past and not kept, and a kept cell keeps its first
// `maxCellBytes` bytes (cellCut() tells which were cut). The input is read in
// blocks, so a file of any length, on one line or not, costs one block and
// the kept cells of one record.
//
// Not thread-safe; use from one thread. A file that cannot be opened reads as
// an empty set (EOF true, no cells). A read that fails part-way ends the set
// there: the record it cut short is dropped, EOF turns true and readFailed()
// tells it, so that a caller never takes a damaged file for a complete one.
class CSVRecordSet final
{
public:
    using Limits = CSVRecordLimits;

    // Reads the file at `file`. An empty path stands for no file.
    explicit CSVRecordSet(const QString &file);
    // Reads `device`, which the caller owns and which must outlive the set.
    // It is opened read-only when it is not open yet; Close closes it and
    // MoveFirst opens it again.
    explicit CSVRecordSet(QIODevice *device, Limits limits = {});
    ~CSVRecordSet();
    CSVRecordSet(const CSVRecordSet &) = delete;
    CSVRecordSet &operator=(const CSVRecordSet &) = delete;

    bool BOF() const { return false; }
    // True when no stream is open, or when the input is at its end and the
    // current record has no cells. (Named Eof: EOF is a C library macro.)
    bool Eof() const;
    // The cells kept of the current record.
    std::int32_t FieldCount() const { return static_cast<std::int32_t>(currentRow.size()); }
    std::int32_t RecordCount() const { return -1; }
    // Closes the stream and forgets the current record; the file is kept so
    // that MoveFirst can reopen it.
    void Close();
    void DeleteRecord() {}
    void Edit() {}
    // Cells have no names: always nullptr.
    std::unique_ptr<CSVField> Field(const QString &) const { return nullptr; }
    // Cell `index` of the current record, counted from 1; nullptr when out of range.
    std::unique_ptr<CSVField> IdxField(std::int32_t index) const;
    // Back to the first record, reopening the input after Close. Without a
    // file, or when it can no longer be opened, the set stays empty.
    void MoveFirst();
    void MoveLast() {}
    void MoveNext();
    void MovePrevious() {}
    void Update() {}

    // True when cell `index` (from 1) of the current record lost bytes to the
    // limit; false for a cell out of range.
    bool cellCut(std::int32_t index) const;
    // True when a read of the input failed: the records before it were
    // handed out, the rest of the input was not read. readError() says why.
    bool readFailed() const { return m_readFailed; }
    const QString &readError() const { return m_readError; }

    // The file given to the constructor ("" for a device or no file).
    QString myFile;

protected:
    void newField(const QByteArray &value) { currentRow.append(value); }

    QIODevice *inputFile = nullptr; // the open input; nullptr when none is open
    QList<QByteArray> currentRow;
    QByteArray fieldBuffer;
    std::int32_t state = 0;

private:
    bool openInput();
    // The next byte of the input, or false at its end.
    bool nextByte(char &c);
    bool inputAtEnd() const;
    void emitCell();
    void appendByte(char c);

    std::unique_ptr<QFile> m_file; // the opened file when reading from a path
    QPointer<QIODevice> m_device;  // the caller's device when reading from one
    QByteArray m_block;            // the block of input being read
    qsizetype m_pos = 0;           // the next byte of m_block
    Limits m_limits;
    bool m_readFailed = false;
    QString m_readError;     // the input's error string once a read failed
    bool m_fieldCut = false; // fieldBuffer lost bytes to the limit
    QList<bool> m_cut;       // per kept cell of currentRow
};
