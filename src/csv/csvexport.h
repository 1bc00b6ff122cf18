#pragma once
#include "csv/userrecord.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Writer of the user list CSV file: a header line naming the 17 columns, then
// one line per user, each line ended by "\n", UTF-8 without a byte-order mark.
// Importers read the file back through CSVRecordSet, header included.
// Any thread; no widgets: the caller chooses the path and shows errors.

// The header line, without its line end.
QString userListCsvHeader();

// One value as the file holds it. With `replaceLineBreaks` (the display name,
// location, description and last tweet), every CR LF, CR and LF becomes one
// space first. The value is then put between double quotes, inner quotes
// doubled, when it contains a double quote, a comma, a CR or a LF, or begins
// or ends with a space; otherwise it is written as it stands.
QString csvEncodeField(QString value, bool replaceLineBreaks);

// The line of one user, without its line end. Names, locations, profile
// texts and tweets come from other users of the service: a value of any
// column but the first (the id, which the importers read and which never
// begins so) that begins with "=", "+", "-" or "@" is written with an
// apostrophe in front, so that a spreadsheet opening the file shows it as
// text instead of running it as a formula.
QString userListCsvLine(const UserRecord &record);

// Writes the header and the records, in order, to `out` (open for writing).
// Returns false when a write fails.
bool writeUserListCsv(QIODevice &out, const QList<UserRecord> &records);

// The name offered in the save dialog: the list name, a blank, the date as
// yyyy-MM-dd and ".csv", e.g. "Search Results 2014-03-09.csv".
QString suggestedExportFileName(const QString &listName, const QDate &today = QDate::currentDate());

// Writes the user list CSV file at `path`, replacing a file of that name. The
// file is written beside its final place and moved there only once complete,
// so a failure leaves neither a partial file nor a changed old one. Returns
// false on failure, with the reason in `error` when it is given.
bool csvexport(const QString &path, const QList<UserRecord> &records, QString *error = nullptr);
// The same for `count` records that `record` hands out one at a time, by
// index, as the file is written (the whole list is never held as records).
bool csvexport(const QString &path, qsizetype count, const std::function<UserRecord(qsizetype index)> &record,
               QString *error = nullptr);
