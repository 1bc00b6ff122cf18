#pragma once
#include <QString>
#include <QStringList>

#include <memory>

class CSVRecordSet;
class QIODevice;

// Reading the file of a list import (follow-later, black list, white list):
// any text or CSV file, of which only the first cell of each record counts.
// The reader hands the first cells out in batches, in file order, so that an
// import holds one batch at a time whatever the file's size:
//  - a first record whose first cell is "id" (any letter case) is a header
//    and is skipped; the user list CSV export writes such a header;
//  - a UTF-8 byte-order mark before the first cell is dropped, so that a
//    header saved with one is still known as the header;
//  - empty first cells (blank lines) are left out, as they name no user;
//  - each line is one record: every cell ends at its line's end, also inside
//    a double quote that is not closed on its line, so a stray quote in any
//    cell costs its own line at most, never the lines after it (a line break
//    inside a quoted cell of an export, in a column that keeps them, starts
//    a record whose first cell names no user);
//  - what a record may hold is bounded: cells after the first are read past
//    and never kept, and a first cell longer than kMaxCellBytes is read past
//    and counted (overlong()) instead of handed out: no user id or screen
//    name comes near that length. A file of any length on one line, or of
//    random bytes, costs one read block and one short cell.
// Values are decoded from UTF-8 and taken as they stand; whether the file
// holds user ids or screen names, and whether a value is one, is the
// importer's decision.
//
// Thread: any; one reader is used by one thread.
class ListImportReader final
{
public:
    static constexpr qsizetype kMaxCellBytes = 256;

    // Reads `device`, which the caller owns, keeps open for reading and
    // keeps alive while the reader is used.
    explicit ListImportReader(QIODevice &device);
    ~ListImportReader();
    ListImportReader(const ListImportReader &) = delete;
    ListImportReader &operator=(const ListImportReader &) = delete;

    // Appends up to `max` further values; false when the file had none left.
    bool read(QStringList &values, int max);
    // First cells read past for their length so far.
    qint64 overlong() const { return m_overlong; }
    // True once the first record was read and was the "id" header.
    bool headerSkipped() const { return m_header; }
    // True once a read of the file failed: read() then returns false, and
    // the values handed out before are all the file gave. readError() says why.
    bool readFailed() const;
    QString readError() const;

private:
    std::unique_ptr<CSVRecordSet> m_set;
    bool m_first = true;
    bool m_header = false;
    qint64 m_overlong = 0;
};

// Every value of `device`, as ListImportReader hands them out (small files,
// tests).
QStringList readImportValues(QIODevice &device, qint64 *overlong = nullptr);
