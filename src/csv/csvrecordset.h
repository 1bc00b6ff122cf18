#pragma once
#include "csv/csvfield.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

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
//    bytes read so far.
//
// Not thread-safe; use from one thread. Errors are not reported: a file that
// cannot be opened reads as an empty set (EOF true, no cells).
class CSVRecordSet final
{
public:
    // Reads the file at `file`. An empty path stands for no file.
    explicit CSVRecordSet(const QString &file);
    // Reads `device`, which the caller owns and which must outlive the set.
    // It is opened read-only when it is not open yet; Close closes it and
    // MoveFirst opens it again.
    explicit CSVRecordSet(QIODevice *device);
    ~CSVRecordSet();
    CSVRecordSet(const CSVRecordSet &) = delete;
    CSVRecordSet &operator=(const CSVRecordSet &) = delete;

    bool BOF() const { return false; }
    // True when no stream is open, or when the input is at its end and the
    // current record has no cells. (Named Eof: EOF is a C library macro.)
    bool Eof() const;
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

    std::unique_ptr<QFile> m_file; // the opened file when reading from a path
    QPointer<QIODevice> m_device;  // the caller's device when reading from one
};
