#pragma once
#include "search/searchrun.h"

#include <QString>

// What the tweet search page holds when its search starts.
struct KeywordCriteria
{
    QString keywords;              // the search words (query key `q`)
    QString place;                 // "latitude,longitude", or empty
    QString radius = "25";         // miles around the place: "1" .. "100"
    QString resultType = "recent"; // "recent", "popular" or "mixed"
    QString language;              // a language code ("en", "zh-tw"), empty for any
    QString maxResults = "500";    // "100" .. "5000": pages of 100 tweets
};

// The keyword and location search: pages backwards through the recent tweets
// that match the criteria (`max_id` from each page's last tweet) and writes
// the author of every tweet, once per run, as a profile row into `userinfo`
// and `tempsearch`, with the found tweet as the author's last status.
//
// Paging ends at the page count of Max Results, when a page brings no tweet
// older than the page before (so the same request is never repeated), when a
// reply has no `statuses` list (said as a reply that could not be read), on a
// stop at a page end, and on the ends of the frame (SearchRun).
//
// Thread: as SearchRun.
class searchkeyword final : public SearchRun
{
public:
    searchkeyword(SearchHost &host, SearchAccount account, KeywordCriteria criteria, RunOptions options = {});
    ~searchkeyword() override;

    // The parameter text of the first request; empty when neither keywords
    // nor a place are given (the search then makes no request).
    static QString baseQuery(const KeywordCriteria &criteria);

protected:
    void work() override;

private:
    KeywordCriteria m_criteria;
};
