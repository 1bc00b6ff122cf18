#pragma once
#include "platform/database.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

// The statements of the user list views on the account tables: the row
// buttons' edits of `tempsearch`, `ids` (follow-later rows), `blacklist` and
// `whitelist`, the redraw's look-ups that grey row buttons, and the reading
// of stored profiles into a list.
//
// Every value is bound; the list table is chosen from a fixed pair, never
// from text. A connection without an open transaction commits each write at
// once. Writes return their status with the database's message.
//
// Thread: any; each call works on the connection it is given, which belongs
// to the calling thread.
namespace ListRows {

enum class ListTable { Blacklist, Whitelist };

// "delete from tempsearch where id = ?": a search result leaves the results.
DbStatus deleteSearchResult(Database &db, qint64 id);
// A follow-later row: `ids` (id, screen name, status 0, empty source, no
// follow date). Fails with a constraint error when `ids` holds the id or the
// screen name already (the existing row is kept as it is).
DbStatus addFollowLater(Database &db, qint64 id, const QString &screenname);
// Deletes the user's `ids` row.
DbStatus deleteFollowLater(Database &db, qint64 id);

// A row (screen name, id) of the blacklist or whitelist. Fails with a
// constraint error when the table holds that screen name or id already.
DbStatus addToList(Database &db, ListTable table, const QString &screenname, const QString &id);
// Deletes the rows of one id from the blacklist or whitelist.
DbStatus removeFromList(Database &db, ListTable table, const QString &id);
// Whether the table holds the id; nullopt when the look-up failed.
std::optional<bool> isListed(Database &db, ListTable table, const QString &id);
// Whether the account follows the user (`following`); nullopt on failure.
std::optional<bool> isFollowing(Database &db, qint64 id);

// The 17 profile columns of a list row, in the order the list takes them:
// id, screenname, name, imageurl, joined, url, lang, location, description,
// followers, friends, updates, listed, protect, verified, lasttweet,
// lasttweetdate; each as UTF-8 text (null as empty), one after another in
// `text`, column i ending at `ends[i]`. A list keeps a row in this form, one
// allocation per user.
struct PackedProfile
{
    static constexpr int kColumns = 17;
    QByteArray text;
    std::array<quint32, kColumns> ends{};
};
using ProfileVisitor = std::function<void(PackedProfile &&row)>;

// The first 17 columns of the statement's current row (a reader's SELECT
// names the profile columns in the order above).
PackedProfile packProfile(const SqlStatement &row);

// The rows of a SELECT of the 17 profile columns (in the order above) with
// its values bound; stops early when `stop` turns true. The status of the read.
DbStatus readProfiles(Database &db, const QString &sql, const SqlParams &params, const ProfileVisitor &visit,
                      const std::atomic_bool *stop = nullptr);
// Every stored profile of `userinfo`, in the order stored; stops early when
// `stop` turns true. The status of the read.
DbStatus readUserinfo(Database &db, const ProfileVisitor &visit, const std::atomic_bool *stop = nullptr);

} // namespace ListRows
