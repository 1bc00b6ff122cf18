#pragma once
#include <QString>
#include <QStringList>

class CSVRecordSet;
class QIODevice;

// Reading the file of a list import (follow-later, black list, white list):
// any text or CSV file, of which only the first cell of each record counts.
//  - A first record whose first cell is "id" (any letter case) is a header
//    and is skipped; the user list CSV export writes such a header.
//  - The first cell of the second record decides for the whole file: all
//    values are user ids when it is numeric (a run of ASCII digits), else all
//    are screen names. A file of one record is judged by that record.
//  - Values are taken as they stand (no trimming, no "@" removal); empty
//    cells (blank lines) are left out, as they name no user.
//  - A UTF-8 byte-order mark before the first cell is dropped, so that a
//    header saved with one is still known as the header.
// Any thread; the caller stores the values and shows any error.
struct ImportedList
{
    bool numeric = false; // true: the values are user ids; false: screen names
    QStringList values;   // in file order
};

// True when `value` counts as a user id: one or more ASCII digits, nothing else.
bool isNumericId(const QString &value);

// Runs the import over `set`, its first record current; closes the set.
ImportedList readImportList(CSVRecordSet &set);

// Reads the file at `path`. Returns false when it cannot be opened, with the
// reason in `error` when it is given.
bool readImportListFile(const QString &path, ImportedList *list, QString *error = nullptr);
