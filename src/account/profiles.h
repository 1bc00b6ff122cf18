#pragma once
#include "platform/sqlstatement.h"

#include <QString>

#include <optional>

class JsonNode;

// The mapping from one user object of the service to one profile row of the
// account tables `userinfo` and `tempsearch` (the same 19 columns), which
// every writer of those tables uses.
//
// Thread: any; values only.
namespace Profiles {

// "REPLACE INTO userinfo (...) values (?, ... ?)" with the 19 columns in the
// order of rowValues(). A row with the same id or the same screen name is
// replaced.
const QString &replaceSql();

// The values of one profile row for `replaceSql()`, from a user object of the
// service: id, screen name, name, picture address, join date, web address,
// language, location, description, the four counts, protected and verified
// (1 or 0), the latest post's text and date ("" and "" without a "status"
// member), then `lastupdated` and `txnid` as given. Dates are SQL date-time
// texts in local time (a date that cannot be read gives the current time).
// A missing text member reads "none" (null reads ""); a count or flag that
// is not a number is stored as null instead of failing the row. nullopt when
// the object has no "id_str" (an error reply) or one that is not plain
// digits.
std::optional<SqlParams> rowValues(const JsonNode &user, const QString &lastupdated, const QString &txnid);

} // namespace Profiles
