#include "account/unfollowcandidates.h"

#include "platform/database.h"

namespace UnfollowCandidates {
namespace {

// A statement in the making: fixed text and the values bound to it, in order.
struct Query
{
    QString sql;
    SqlParams params;

    Query &add(const char *text)
    {
        sql += QLatin1String(text);
        return *this;
    }
    Query &add(const char *text, SqlValue value)
    {
        add(text);
        params.push_back(std::move(value));
        return *this;
    }
};

constexpr const char *kNotWhitelisted = "id not in (select id from whitelist where id not null)";

// The condition on `following` of the two criteria that refresh only their
// own candidates; nullopt for the others.
std::optional<Query> ownCandidates(Criterion criterion, const Options &options)
{
    Query q;
    if (criterion == Criterion::NotFollowingBack) {
        // Correlated look-ups by the followers' and ids' keys: one probe per
        // friend instead of a set built from every follower.
        q.add("not exists (select 1 from followers f where f.id = following.id and f.status = 1) and ")
            .add(kNotWhitelisted);
        if (options.onlyFollowedByProgram)
            q.add(" and exists (select 1 from ids i where i.id = following.id and i.status != 3)");
        if (options.hideRecentlyFollowed)
            q.add(" and exists (select 1 from ids i where i.id = following.id and date(i.followdate) < "
                  "date('now', '-' || ? || ' days', 'localtime'))",
                  options.recentDays);
        return q;
    }
    if (criterion == Criterion::UnFollowedMe) {
        q.add("exists (select 1 from followers f where f.id = following.id and f.status = 0 and f.datelost "
              "not null) "
              "and ")
            .add(kNotWhitelisted);
        return q;
    }
    return std::nullopt;
}

// The profile test of the other criteria.
Query profileTest(Criterion criterion, const Options &options)
{
    Query q;
    switch (criterion) {
    case Criterion::NoProfileImage:
        q.add("imageurl like '%default_profile%'");
        break;
    case Criterion::ForeignLanguage:
        q.add("lang != ?", options.language);
        break;
    case Criterion::HighRatio:
        q.add("friends > followers");
        break;
    case Criterion::Inactive:
        q.add("date(lasttweetdate) < date('now', '-' || ? || ' days', 'localtime')", options.inactiveDays);
        break;
    case Criterion::Talkative:
        q.add("updates / (julianday() - julianday(joined)) > ?", options.talkativePerDay);
        break;
    case Criterion::Quiet:
        q.add("updates / (julianday() - julianday(joined)) < ?", options.quietPerDay);
        break;
    case Criterion::NotFollowingBack:
    case Criterion::UnFollowedMe:
        break;
    }
    return q;
}

void append(Query &to, const Query &part)
{
    to.sql += part.sql;
    to.params.insert(to.params.end(), part.params.begin(), part.params.end());
}

} // namespace

DbResult<QStringList> staleIds(Database &db, Criterion criterion, const Options &options,
                               const QString &dataDays)
{
    Query q;
    q.add("select id from following where ");
    if (const std::optional<Query> own = ownCandidates(criterion, options)) {
        append(q, *own);
        q.add(" and ");
    }
    q.add("id not in (select id from userinfo where lastupdated > date('now', '-' || ? || ' days', "
          "'localtime'))",
          dataDays);
    return firstColumnOf(db.query(q.sql, q.params));
}

DbStatus read(Database &db, Criterion criterion, const Options &options,
              const Profiles::ProfileVisitor &visit, const std::atomic_bool *stop)
{
    Query q;
    q.add("select ").add(Profiles::kListColumns);
    if (const std::optional<Query> own = ownCandidates(criterion, options)) {
        // The friends in key order, each profile looked up as its friend
        // passes: the rows stream from the first one, where "id in (select
        // ...)" would first collect every candidate. The same rows in the
        // same order (by id).
        q.add(" from (select id as candidate from following where ");
        append(q, *own);
        q.add(") cross join userinfo where userinfo.id = candidate");
    } else {
        q.add(" from userinfo where id in (select id from following) and ");
        append(q, profileTest(criterion, options));
        q.add(" and ").add(kNotWhitelisted);
    }
    return Profiles::readProfiles(db, q.sql, q.params, visit, stop);
}

} // namespace UnfollowCandidates
