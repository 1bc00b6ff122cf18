#pragma once
#include "account/profiles.h"
#include "platform/database.h"
#include "platform/jsonnode.h"

#include <QString>

#include <optional>

// Profile rows of the account tables `userinfo` and `tempsearch` (the same 19
// columns) as the searches and the profile downloader write them: the
// mapping of a user object is the account's one mapping
// (Profiles::rowValues), with a check before it; the account's writer
// (ProfileRowWriter in account/profiles.h) stores the rows.
//
// Thread: any.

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
    SqlParams values;          // the 19 values in column order; empty on a problem
    std::optional<QString> id; // `id_str` as the reply gives it
    std::optional<QString> screenname;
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

} // namespace ProfileRows
