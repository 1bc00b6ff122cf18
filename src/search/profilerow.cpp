/*
 * Checks a user object, then maps it to the 19 values of a profile row through
 * Profiles::rowValues. For a tweet, it then overwrites the last-status values with the tweet's own
 * text and date. Any check problem, or a mapping that does not give exactly 19 values, leaves the
 * values empty; fromTweet tests this before it writes the two slots.
 */
#include "search/profilerow.h"

#include "account/profiles.h"
#include "platform/asciidigits.h"
#include "platform/jsonvalue.h"
#include "store/storedtext.h"
#include "store/timehelpers.h"

namespace {

// A count must be a JSON number that also converts to a 64-bit integer. A string of digits fails
// isNumber.
bool isCount(const JsonNode &user, const char *name)
{
    const JsonNode value = user.value(QString::fromLatin1(name));
    bool ok = false;
    value.toInt64(0, &ok);
    return value.isNumber() && ok;
}

// Only JSON true or false pass; 0, 1 or the string "true" do not.
bool isFlag(const JsonNode &user, const char *name)
{
    return user.value(QString::fromLatin1(name)).isBool();
}

// Where the 16th and 17th values (the last status) stand in a row.
constexpr size_t kLastTweet = 15;
// Zero-based positions in the row: 15 is lasttweet and 16 is lasttweetdate.
constexpr size_t kLastTweetDate = 16;

} // namespace

namespace ProfileRows {

bool isDigits(const QString &text)
{
    return asciiDigitsValue(text).has_value();
}

ProfileRowProblem check(const JsonNode &user)
{
    // The order decides which problem is reported: a missing id first, then a bad id, then the
    // first failing count, then the flags.
    const std::optional<QString> id = Json::getJsonValueU(user, QStringLiteral("id_str"));
    if (!id)
        return ProfileRowProblem::NoId;
    if (!isDigits(*id))
        return ProfileRowProblem::BadId;
    for (const char *count : {"followers_count", "friends_count", "statuses_count", "listed_count"})
        if (!isCount(user, count))
            return ProfileRowProblem::BadCount;
    if (!isFlag(user, "protected") || !isFlag(user, "verified"))
        return ProfileRowProblem::BadFlag;
    return ProfileRowProblem::None;
}

ProfileRowRead fromUser(const JsonNode &user, const QString &lastupdated, const QString &txnid)
{
    ProfileRowRead read;
    // The id and screen name are read even when the check fails, so a caller can still match the
    // entry against what it asked for.
    read.id = Json::getJsonValueU(user, QStringLiteral("id_str"));
    read.screenname = Json::getJsonValueU(user, QStringLiteral("screen_name"));
    read.problem = check(user);
    if (read.ok())
        read.values = Profiles::rowValues(user, lastupdated, txnid).value_or(SqlParams());
    // This size check is what lets fromTweet index slots 15 and 16 without going out of range.
    if (read.values.size() != 19)
        read.values.clear();
    return read;
}

ProfileRowRead fromTweet(const JsonNode &tweet, const QString &lastupdated, const QString &txnid)
{
    ProfileRowRead read = fromUser(tweet.value(QStringLiteral("user")), lastupdated, txnid);
    if (!read.values.empty()) {
        read.values[kLastTweet] =
            Json::getJsonValueU(tweet, QStringLiteral("text")).value_or(StoredText::none());
        // An unreadable date is the moment of writing, as for every profile row.
        const QDateTime date = Module1::twittertime(
            Json::getJsonValueU(tweet, QStringLiteral("created_at")).value_or(QString()));
        read.values[kLastTweetDate] = Module1::sqlDateTimeOrNow(date);
    }
    return read;
}

} // namespace ProfileRows
