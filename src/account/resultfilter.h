#pragma once
#include "platform/sqlstatement.h"

#include <QString>

#include <optional>

// The filters of a user list's filter panel (the search results and the
// follow-back list) as parsed values, and the SQL they add to the list's
// statement.
//
// Every value is bound: the clause text comes only from fixed pieces, the
// comparison operators and the order clauses from fixed tables chosen by
// enum, and the number of days sits as a bound value inside the date
// expression (date('now', '-' || ? || ' days', 'localtime')). A panel parses
// its fields into this struct and refuses anything that does not parse, so
// no text of a control ever reaches the statement.
//
// Thread: any; values.
struct ResultFilter
{
    enum class YesNo { Unspecified, Yes, No };
    enum class Compare { None, Greater, Less };
    // The Order By menu of a user list, row by row.
    enum class Order {
        None,
        Name,
        ScreenName,
        Followers,
        Friends,
        Tweets,
        LastTweetDate,
        JoinDate,
        Location
    };

    // Range bounds (exclusive); a bound of 0 or none sets no limit.
    std::optional<qint64> followersMin, followersMax;
    std::optional<qint64> friendsMin, friendsMax;
    std::optional<qint64> updatesMin, updatesMax;
    std::optional<double> perDayMin, perDayMax; // tweets per day since joining
    YesNo defaultImage = YesNo::Unspecified;    // picture address holds "default_profile"
    YesNo hasUrl = YesNo::Unspecified;          // profile web address set
    Compare followersVsFriends = Compare::None;
    bool hidePrivate = false;
    QString lang; // a language code; empty for any
    // Days since the last tweet: set when both are given (0 days counts).
    Compare lastTweet = Compare::None;
    std::optional<qint64> days;
    Order order = Order::None;

    // Which clauses, in the fixed order of the search-results panel
    // (tweets per day last) or of the follow-back panel (tweets per day right
    // after the tweet counts). The rows selected are the same either way.
    enum class Sequence { SearchResults, FollowBack };

    // The clause text (every piece starts with " and " or " order by ") and
    // its values, appended to a statement that ends in a WHERE condition.
    struct Sql
    {
        QString text;
        SqlParams params;
    };
    Sql sql(Sequence sequence) const;
};
