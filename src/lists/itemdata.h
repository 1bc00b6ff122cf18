#pragma once
#include "account/profiles.h"
#include "csv/userrecord.h"
#include "platform/memoryarena.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>

// One user of a user list (`itemdata`): the 17 text columns of a stored
// profile row, each exactly as the list's loader read it. Nothing is
// converted or checked; no field changes after the record is made.
//
// Records are shared by reference: the list's array, the card that shows the
// record and a picture request hold the same object, and a list removes a
// record by that identity (the pointer), never by a position that may have
// gone stale.
//
// The 17 texts are kept as one UTF-8 buffer with the end of each field, so a
// list of 100,000 users costs one allocation per record instead of seventeen.
// A list's loader makes its records and their texts in one arena per fill
// (makeItem), which lives as long as any of its records.
//
// Thread: a record is immutable once made; any thread may read it.
class itemdata final
{
public:
    // The columns in the order of AddItem's arguments (the loaders' SELECT order).
    enum Column {
        Id,
        ScreenName,
        Name,
        ImageUrl,
        Joined,
        Url,
        Lang,
        Location,
        Description,
        Followers,
        Friends,
        Updates,
        Listed,
        Protect,
        Verified,
        LastTweet,
        LastTweetDate,
        ColumnCount
    };
    using Columns = std::array<QString, ColumnCount>;

    explicit itemdata(const Columns &columns);
    // A row as a reader packed it, its text copied into `arena`, which must
    // outlive the record.
    itemdata(const Profiles::PackedProfile &packed, MemoryArena &arena);
    explicit itemdata(const UserRecord &record);

    QString field(Column column) const;
    QString id() const { return field(Id); }
    QString screenname() const { return field(ScreenName); }
    QString name() const { return field(Name); }
    QString imageurl() const { return field(ImageUrl); }
    QString joined() const { return field(Joined); }
    QString url() const { return field(Url); }
    QString location() const { return field(Location); }
    QString description() const { return field(Description); }
    QString followers() const { return field(Followers); }
    QString friends() const { return field(Friends); }
    QString updates() const { return field(Updates); }
    QString lasttweet() const { return field(LastTweet); }
    QString lasttweetdate() const { return field(LastTweetDate); }
    bool isEmpty(Column column) const { return begin(column) == m_end[column]; }

    // The 17 texts as the CSV export takes them.
    UserRecord toUserRecord() const;
    // Bytes held by the record (the benchmark's memory figure).
    qsizetype byteSize() const { return sizeof(*this) + std::max(m_text.capacity(), m_text.size()); }

private:
    quint32 begin(Column column) const { return column == 0 ? 0 : m_end[column - 1]; }

    QByteArray m_text;
    std::array<quint32, ColumnCount> m_end{};
    static_assert(ColumnCount == Profiles::PackedProfile::kColumns);
};

using ItemPtr = std::shared_ptr<const itemdata>;

// AddItem's record: the 17 texts in argument order.
ItemPtr makeItem(const itemdata::Columns &columns);
// A row as a reader packed it, the record and its text made in `arena` (the
// record keeps the arena alive).
ItemPtr makeItem(const Profiles::PackedProfile &packed, const std::shared_ptr<MemoryArena> &arena);
