#pragma once
#include "search/searchrun.h"

#include <QString>
#include <QStringList>

// The followers search and the friends search: one request for the id list
// of `screenname`'s followers (or friends), then the profiles of those ids in
// lookups of up to 100, the last ids first, each lookup one page. Every user
// of a lookup reply becomes a profile row in `userinfo` and `tempsearch`.
//
// The id list is the first page the service gives (no cursor is sent). The
// run ends when the ids are used up, on a stop at a page end, on the ends of
// the frame (SearchRun), and on an id list or lookup reply that cannot be
// read, which it says (showUnreadable). A lookup reply that holds no users
// (an error object, an empty list) leaves the next batch to follow.
//
// Thread: as SearchRun.
class IdListSearch : public SearchRun
{
public:
    ~IdListSearch() override;

    // The ids of an id-list reply ({"ids":[...]}) in the reply's order.
    static QStringList idsOf(const QByteArray &body);

protected:
    // `kind` is Followers or Following.
    IdListSearch(SearchKind kind, SearchHost &host, SearchAccount account, QString screenname,
                 RunOptions options);
    void work() override;

private:
    // Whether `body` holds an id list ({"ids":[ ... ]}), empty or not.
    static bool idListReadable(const QByteArray &body);

    QString m_screenname;
};

// The followers of `screenname`.
class searchfollowers final : public IdListSearch
{
public:
    searchfollowers(SearchHost &host, SearchAccount account, QString screenname, RunOptions options = {})
        : IdListSearch(SearchKind::Followers, host, std::move(account), std::move(screenname), options)
    {
    }
};

// The users `screenname` follows.
class searchfollowing final : public IdListSearch
{
public:
    searchfollowing(SearchHost &host, SearchAccount account, QString screenname, RunOptions options = {})
        : IdListSearch(SearchKind::Following, host, std::move(account), std::move(screenname), options)
    {
    }
};
