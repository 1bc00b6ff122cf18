#pragma once
#include "platform/database.h"
#include "platform/jsonnode.h"

#include <QString>

// Profile rows of the account tables `userinfo` and `tempsearch` (the same 19
// columns) as the searches and the profile downloader write them: the
// mapping of a user object is the account's one mapping
// (Profiles::rowValues), with a check before it, and one writer stores a row
// in either or both tables with bound values.
//
// Thread: any; a ProfileRowWriter belongs to the thread of its Database.

// Why a user object gave no row.
enum class ProfileRowProblem {
    None,
    NoId,     // no `id_str` member (also every member of an error object)
    BadId,    // `id_str` is not a whole number of decimal digits
    BadCount, // a count is missing or not an integer number
    BadFlag,  // `protected` or `verified` is missing or not true/false
};

// One user object read for writing.
struct ProfileRowRead
{
    SqlParams values; // the 19 values in column order; empty on a problem
    QString id;       // `id_str` as the reply gives it ("none" when missing)
    QString screenname;
    ProfileRowProblem problem = ProfileRowProblem::None;
    bool ok() const { return problem == ProfileRowProblem::None; }
};

namespace ProfileRows {

// Reads user object `user` of the REST API with its own `status` member as
// its last status. Counts must be integer numbers and flags true or false,
// or the row is not usable (the service always sends them so; anything else
// is a broken or forged reply, and no row is better than a wrong one).
ProfileRowRead fromUser(const JsonNode &user, const QString &lastupdated, const QString &txnid);
// The author of `tweet` (its `user` member), with the tweet itself as the
// author's last status.
ProfileRowRead fromTweet(const JsonNode &tweet, const QString &lastupdated, const QString &txnid);

// The check alone.
ProfileRowProblem check(const JsonNode &user);

// True for decimal digits only (at least one) that fit in a signed 64-bit
// number: a user id, or a count as a text source gives it.
bool isDigits(const QString &text);

// The end of every search: users the account has already acted on (an `ids`
// row with a status other than 0) and blacklisted users leave `tempsearch`.
// Runs in the caller's transaction, if any; stops at the first failure.
DbStatus purgeSearchResults(Database &db);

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

    explicit ProfileRowWriter(Database &db);

    // `values`: the 19 values in column order (ProfileRowRead::values).
    DbStatus write(const SqlParams &values, Tables tables);

private:
    DbStatus writeTo(SqlStatement &statement, bool tempsearch, const SqlParams &values);

    Database &m_db;
    SqlStatement m_userinfo;
    SqlStatement m_tempsearch;
};
