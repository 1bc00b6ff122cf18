#pragma once
#include "platform/sqlstatement.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class JsonNode;

class Database;

// The account's profile rows: the stored profiles of users (table
// `userinfo`) and the results of the latest search (table `tempsearch`), the
// same 19 columns. Every statement on these tables lives here (the purge of
// profiles nothing refers to runs when the database opens, see
// accountdb.cpp); every value is bound. Also the mapping from one user object
// of the service to one row, which every writer of these tables uses.
//
// Thread: any; each call works on the connection it is given, and a
// ProfileRowWriter belongs to the thread of its connection.
namespace Profiles {

// The values of one profile row for ProfileRowWriter, from a user object of the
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

// "delete from tempsearch where id = ?": a search result leaves the results.
DbStatus deleteSearchResult(Database &db, qint64 id);

// The 17 profile columns a user list shows, in the order it takes them, as
// the select list of every list reader: id, screenname, name, imageurl,
// joined, url, lang, location, description, followers, friends, updates,
// listed, protect, verified, lasttweet, lasttweetdate.
inline constexpr const char *kListColumns =
    "id, screenname, name, imageurl, joined, url, lang, location, description, followers, friends, "
    "updates, listed, protect, verified, lasttweet, lasttweetdate";

// One list row: the 17 columns as UTF-8 text (null as empty), one after
// another in `text`, column i ending at `ends[i]`. A list keeps a row in
// this form, one allocation per user.
struct PackedProfile
{
    static constexpr int kColumns = 17;
    QByteArray text;
    std::array<quint32, kColumns> ends{};
};
using ProfileVisitor = std::function<void(PackedProfile &&row)>;

// The first 17 columns of the statement's current row (a reader's SELECT
// names kListColumns).
PackedProfile packProfile(const SqlStatement &row);
// The rows of a SELECT of kListColumns with its values bound, each handed to
// `visit`; stops early when `stop` turns true. The status of the read.
DbStatus readProfiles(Database &db, const QString &sql, const SqlParams &params, const ProfileVisitor &visit,
                      const std::atomic_bool *stop = nullptr);
// Every stored profile of `userinfo`, in the order stored.
DbStatus readUserinfo(Database &db, const ProfileVisitor &visit, const std::atomic_bool *stop = nullptr);

// Empties `tempsearch` (a new search begins).
DbStatus clearSearchResults(Database &db);
// The end of every search: users the account has already acted on (an `ids`
// row with a status other than 0) and blacklisted users leave `tempsearch`.
// Runs in the caller's transaction, if any; stops at the first failure.
DbStatus purgeSearchResults(Database &db);

} // namespace Profiles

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

    // Prepares the statements of `tables` now, so that a failure shows before
    // the first row (write() prepares them otherwise).
    DbStatus prepare(Tables tables);
    // `values`: the 19 values in column order (Profiles::rowValues).
    DbStatus write(const SqlParams &values, Tables tables);

private:
    DbStatus prepared(SqlStatement &statement, bool tempsearch);
    DbStatus writeTo(SqlStatement &statement, bool tempsearch, const SqlParams &values);

    Database &m_db;
    SqlStatement m_userinfo;
    SqlStatement m_tempsearch;
};
