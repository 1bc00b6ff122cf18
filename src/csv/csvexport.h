#pragma once
#include "csv/userrecord.h"

#include <QDate>
#include <QList>
#include <QString>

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

// The line of one user, without its line end.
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
