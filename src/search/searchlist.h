#pragma once
#include "search/searchrun.h"

#include <QString>

// The list member search: pages through the members of list `listname` (its
// slug) owned by `screenname` with the service's cursors and writes every
// member as a profile row into `userinfo` and `tempsearch`.
//
// Paging ends on a `next_cursor_str` that is "0", missing, empty or one
// already sent (so a broken reply cannot make it ask the same page for ever),
// on a reply without a `users` list (said as a reply that could not be read),
// on a stop at a page end, and on the ends of the frame (SearchRun).
//
// Thread: as SearchRun.
class searchlist final : public SearchRun
{
public:
    searchlist(SearchHost &host, SearchAccount account, QString screenname, QString listname,
               RunOptions options = {});
    ~searchlist() override;

    // The parameter text of one request: slug, owner and cursor, each encoded.
    static QString parameters(const QString &listname, const QString &screenname, const QString &cursor);

protected:
    void work() override;

private:
    QString m_screenname;
    QString m_listname;
};
