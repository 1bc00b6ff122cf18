#pragma once
#include "platform/database.h"

#include <QByteArray>
#include <QString>

// The per-account encrypted database: the file <login in lower case>.pl3 in
// the data folder, its schema (25 tables, 11 indexes) and the steps that open,
// create and upgrade it.
//
// A login names a file only after it passed the screen-name rule (letters,
// digits, underscore; 1 to 15 characters); any other login yields no path and
// nothing is created.
//
// Thread: any. Every function works on the connection it is given, which
// belongs to the calling thread (a connection is never shared across threads:
// the account worker owns one, and each other thread that works on the
// account opens its own with openConnection()).
// The GUI thread never opens one: every connection these functions open is
// marked with Database::forbidGuiThread, so its keyed open and its statements
// on the GUI thread are reported.
namespace AccountDb {

enum class OpenResult {
    Ok,
    InvalidLogin,    // not a screen name: no file was named or touched
    CouldNotConnect, // the file exists but could not be opened (wrong key, not a database)
    ErrorCreating,   // the file did not exist and could not be made
};

struct OpenOutcome
{
    OpenResult result = OpenResult::Ok;
    DbError error;        // why the connection failed (result not Ok)
    bool created = false; // the file was made by this opening
    DbError purgeError;   // the purge of unreferenced profiles failed (the opening went on)
    bool ok() const { return result == OpenResult::Ok; }
};

// "<login in lower case>.pl3", or "" when the login is not a screen name.
QString fileName(const QString &login);
// The file's absolute path in the data folder, or "" when the login is not a
// screen name.
QString filePath(const QString &login);

// The catalogue key of the message for a failed opening
// ("Could not connect to database" / "Error creating database"); empty for Ok.
QString messageKey(OpenResult result);

// Opens (creating the data folder and the file when missing) the account's
// database with the program's key and brings it up to date: journal mode
// WAL (write-ahead log; TRUNCATE where the file system cannot share it), every missing table and index
// created in one transaction, the profiles that nothing references purged, a two-column proxies table given
// its user and pass columns. The default settings are the settings store's
// (AccountSettings::writeDefaultsIfFew). On failure `db` stays closed.
// With `purge` false the purge is left to purgeProfiles(), so that the
// opening does not wait for its read of the whole profile table.
OpenOutcome open(Database &db, const QString &login, bool purge = true);
// The same with an explicit file path and key (tests, the rename copy).
OpenOutcome openPath(Database &db, const QString &path, const QByteArray &key, bool purge = true);
// The purge of open(): deletes the profiles that nothing references.
DbStatus purgeProfiles(Database &db);

// Another connection to an existing account database, with the program's
// key, for a thread other than the account worker's. Nothing is created or
// changed; a missing file fails with CannotOpen.
DbStatus openConnection(Database &db, const QString &login);

// Writes the account's write-ahead log back into its file and empties it,
// so that the file alone holds every committed change (before it is copied).
// Fails while another connection is in the middle of a read or write.
DbStatus checkpoint(const QString &login);

// Creates or upgrades the file of `login` with the schema and closes it again
// (no proxy upgrade, no default settings: those follow when a worker opens it).
OpenOutcome openUserDB(const QString &login);

// The names of the 25 tables and 11 indexes, in the order they are created.
const QStringList &tableNames();
const QStringList &indexNames();

} // namespace AccountDb
