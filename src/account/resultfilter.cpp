/*
 * Turns a ResultFilter into SQL condition text and the values bound to its placeholders, followed
 * by an ORDER BY clause taken from a fixed table. Each clause is appended at the same moment its
 * value is pushed, so params always follow placeholder order. The sequence changes only where the
 * tweets-per-day pair lands.
 */
#include "account/resultfilter.h"

namespace {

using Sql = ResultFilter::Sql;

void bound(Sql &out, const char *clause, const std::optional<qint64> &value)
{
    // Only a present, positive bound adds a clause; 0 or a negative value sets no limit. Example:
    // followersMin 100 appends " and followers > ?" and pushes 100.
    if (value && *value > 0) {
        out.text += QLatin1String(clause);
        out.params.push_back(*value);
    }
}

void bound(Sql &out, const char *clause, const std::optional<double> &value)
{
    if (value && *value > 0) {
        out.text += QLatin1String(clause);
        out.params.push_back(*value);
    }
}

const char *orderClause(ResultFilter::Order order)
{
    switch (order) {
    case ResultFilter::Order::None:
        return "";
    case ResultFilter::Order::Name:
        return " order by name asc";
    case ResultFilter::Order::ScreenName:
        return " order by screenname asc";
    case ResultFilter::Order::Followers:
        return " order by followers desc";
    case ResultFilter::Order::Friends:
        return " order by friends desc";
    case ResultFilter::Order::Tweets:
        return " order by updates desc";
    case ResultFilter::Order::LastTweetDate:
        return " order by lasttweetdate desc";
    case ResultFilter::Order::JoinDate:
        return " order by joined asc";
    case ResultFilter::Order::Location:
        return " order by location asc";
    }
    // Reached only for a value outside the listed cases, which then adds no ordering.
    return "";
}

} // namespace

Sql ResultFilter::sql(Sequence sequence) const
{
    Sql out;
    bound(out, " and followers > ?", followersMin);
    bound(out, " and followers < ?", followersMax);
    bound(out, " and friends > ?", friendsMin);
    bound(out, " and friends < ?", friendsMax);
    bound(out, " and updates > ?", updatesMin);
    bound(out, " and updates < ?", updatesMax);
    // A join date SQLite cannot read gives NULL, and the user drops out, as
    // before; the division is by days with their fraction.
    const auto perDay = [&] {
        bound(out, " and updates/(julianday() - julianday(joined)) > ?", perDayMin);
        bound(out, " and updates/(julianday() - julianday(joined)) < ?", perDayMax);
    };
    // For FollowBack the per-day clauses come right after the tweet counts; for SearchResults they
    // come after the date test below.
    if (sequence == Sequence::FollowBack)
        perDay();
    if (defaultImage == YesNo::Yes)
        out.text += QLatin1String(" and imageurl like '%default_profile%'");
    else if (defaultImage == YesNo::No)
        out.text += QLatin1String(" and imageurl not like '%default_profile%'");
    if (hasUrl == YesNo::Yes)
        out.text += QLatin1String(" and url != ''");
    else if (hasUrl == YesNo::No)
        out.text += QLatin1String(" and url = ''");
    if (followersVsFriends == Compare::Greater)
        out.text += QLatin1String(" and followers > friends");
    else if (followersVsFriends == Compare::Less)
        out.text += QLatin1String(" and followers < friends");
    if (hidePrivate)
        out.text += QLatin1String(" and protect = 0");
    if (!lang.isEmpty()) {
        out.text += QLatin1String(" and lang = ?");
        out.params.push_back(lang);
    }
    // Example: days 7 with Greater compares the date seven days ago with the last tweet's date. It
    // keeps users whose last tweet falls before that day. Days 0 is allowed.
    if (days && *days >= 0 && lastTweet != Compare::None) {
        out.text +=
            lastTweet == Compare::Greater
                ? QLatin1String(" and date('now', '-' || ? || ' days', 'localtime') > date(lasttweetdate)")
                : QLatin1String(" and date('now', '-' || ? || ' days', 'localtime') < date(lasttweetdate)");
        out.params.push_back(*days);
    }
    if (sequence == Sequence::SearchResults)
        perDay();
    // The ordering goes last because every earlier piece is a condition that starts with " and ".
    out.text += QLatin1String(orderClause(order));
    return out;
}
