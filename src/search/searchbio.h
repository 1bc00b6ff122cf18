#pragma once
#include "search/searchrun.h"

#include <QString>

// What the profile text search page holds when its search starts. Counts are
// the fields' texts; the yes/no and language values are the codes sent
// ("yes", "no", "en", ...), empty for "Unspecified" and "Any Language".
struct BioCriteria
{
    QString keywords;
    QString location;
    QString minfollowers;
    QString maxfollowers;
    QString minfollowing;
    QString maxfollowing;
    QString minupdates;
    QString maxupdates;
    QString defimage;
    QString hasurl;
    QString lang;
};

// The profile text search: one GET of /search.php on the profile-search
// service (Endpoints::profileSearch), 60 s at most, whose reply is records
// separated by "!|!" with fields separated by "|". Every usable record
// becomes a profile row in `userinfo` and `tempsearch`; the run then ends
// with the finishing steps, or, when the page's Stop was pressed meanwhile,
// with "Search was stopped by the user" (the rows stay, purged of users
// already acted on and blacklisted users; the results page is not shown).
//
// In a build without a host for the profile-search service nothing is asked:
// the run ends at once, saying so, as an empty query does, and leaves the
// results shown as they are.
//
// A record is used only with at least 17 fields, an all-digit id and all-digit
// counts; every value is bound. A reply with a status other than 2xx, or a
// body of which no record can be used, is said (showUnreadable); an empty
// body is a search that found no one.
//
// Thread: as SearchRun.
class searchbio final : public SearchRun
{
public:
    searchbio(SearchHost &host, SearchAccount account, BioCriteria criteria, RunOptions options = {});
    ~searchbio() override;

    // "&key=value" for every key that is set, in the service's order; empty
    // when none is.
    static QString queryText(const BioCriteria &criteria);
    // The record as the 19 values of a profile row; nullopt when it is not
    // usable. `listed`, `protect` and `verified` are 0, the dates as received.
    static std::optional<SqlParams> rowOf(const QString &record, const QString &lastupdated,
                                          const QString &txnid);

protected:
    void work() override;

private:
    BioCriteria m_criteria;
};
