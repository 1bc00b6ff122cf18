#pragma once
#include "platform/database.h"
#include "platform/jsonnode.h"

#include <QDateTime>
#include <QString>

// One user profile row of the account tables `userinfo` and `tempsearch` (19
// columns, the same in both), how it is read from a user object of the
// service, and the writer that stores it with bound values.
//
// Thread: any; a ProfileRowWriter belongs to the thread of its Database.

struct ProfileRow
{
    QString id; // the user id: decimal digits only, fits in 64 bits
    QString screenname;
    QString name;
    QString imageurl;
    QString joined; // SQL date-time text, or as the source gave it
    QString url;
    QString lang;
    QString location;
    QString description;
    qint64 followers = 0;
    qint64 friends = 0;
    qint64 updates = 0;
    qint64 listed = 0;
    qint64 protect = 0;  // 1 or 0
    qint64 verified = 0; // 1 or 0
    QString lasttweet;
    QString lasttweetdate;
};

// Why a user object gave no row.
enum class ProfileRowProblem {
    None,
    NoId,     // no `id_str` member (also every member of an error object)
    BadId,    // `id_str` is not a whole number of decimal digits
    BadCount, // a count is missing or not an integer number
    BadFlag,  // `protected` or `verified` is missing or not true/false
};

struct ProfileRowRead
{
    ProfileRow row; // filled as far as it could be read, also on a problem
    ProfileRowProblem problem = ProfileRowProblem::None;
    bool ok() const { return problem == ProfileRowProblem::None; }
};

namespace ProfileRows {

// Reads user object `user` of the REST API, with `status` as the user's last
// status (no node, or anything but an object: no status). Text members are
// read with Module1::getJsonValueU (a missing one reads "none", null reads
// empty); `created_at` texts become SQL date-time text (empty when
// unreadable); `lasttweet` and `lasttweetdate` are empty without a status.
// Counts must be integer numbers and flags true or false, or the row is not
// usable (the service always sends them so; anything else is a broken or
// forged reply).
ProfileRowRead fromUser(const JsonNode &user, const JsonNode &status);

// True for decimal digits only (at least one) that fit in a signed 64-bit number:
// a user id, or a count as a text source gives it.
bool isDigits(const QString &text);

// "YYYY-MM-DD HH:MM:SS", or empty for an invalid date.
QString sqlDateTime(const QDateTime &when);

} // namespace ProfileRows

// Writes profile rows by REPLACE (a row replaces the stored rows with the
// same id, and in `userinfo` also the one with the same screen name). Every
// value is bound; the statements are prepared once per writer.
//
// Errors: write() returns the first failure (the other table is still
// written), with the database's own code and message.
class ProfileRowWriter final
{
public:
    enum class Tables { UserinfoOnly, UserinfoAndTempsearch };

    // `lastupdated` and `txnid` are the run's values, the same in every row.
    ProfileRowWriter(Database &db, const QString &lastupdated, const QString &txnid);

    DbStatus write(const ProfileRow &row, Tables tables);

private:
    DbStatus writeTo(SqlStatement &statement, const char *table, const SqlParams &values);

    Database &m_db;
    QString m_lastupdated;
    QString m_txnid;
    SqlStatement m_userinfo;
    SqlStatement m_tempsearch;
};
