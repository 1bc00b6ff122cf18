#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class AccountSettings;
class Database;
class RandomSource;

// The account worker's scheduler: countdowns counted in passes of its loop,
// the daily limits of the posting jobs, and the daily automation hours.
//
// Each periodic task has a target and a pass counter; targets are drawn
// between the account's minimum and maximum settings. Settings are read from
// the cache at the moment of use; a value that reads as no number counts as 0.
//
// Thread: the account worker's own thread (one scheduler per worker).
class Scheduler final
{
public:
    enum class Task { UpdateLists, Tweet, Thanks, Rss, Retweet };

    // The number a text begins with, after leading blanks: "120" 120, "1.2" 1,
    // "-3" -3, "" or "abc" 0.
    static int wholeNumber(const QString &text);

    // The settings keys of a task's minimum and maximum.
    static QString minKey(Task task);
    static QString maxKey(Task task);
    // The daily limit of a posting job: its `senttweets` type and limit key
    // (none for the list refresh and the thank-you messages).
    struct Limit
    {
        int type;
        QString key;
    };
    static std::optional<Limit> limit(Task task);

    // Countdown targets and pass counters, all 0 at first.
    int _updatelists = 0, _updatelists_counter = 0;
    int _tweet = 0, _tweet_counter = 0;
    int _thanks = 0, _thanks_counter = 0;
    int _rss = 0, _rss_counter = 0;
    int _retweet = 0, _retweet_counter = 0;
    // Today's automation hours, rebuilt at every test.
    QDateTime _autoStart, _autoStop;

    int &target(Task task);
    int &counter(Task task);

    void resetCounters();
    // Draws the targets of all five countdowns (list refresh, retweets, RSS,
    // thank-you, tweets) from their minimum and maximum; counters stay.
    void updatedelays(const AccountSettings &settings, RandomSource &random);
    // One pass of a switched-on countdown: the counter goes up; when it has
    // reached the target, the target is drawn anew, the counter goes back to
    // 0 and the task is due (true).
    bool dueStep(Task task, const AccountSettings &settings, RandomSource &random);

    // Today's rows of `senttweets` of a type (by the date part of `datesent`
    // against `today`); nullopt when the count failed.
    static std::optional<qint64> sentToday(Database &db, int type, const QDate &today);
    // Whether a posting job has reached its daily limit: the count of today's
    // rows of its type is at least the limit key's value (a limit of 0 is
    // always reached). A failed count lets the job run (false). Tasks without
    // a limit are never limited.
    static bool dailyLimitReached(Database &db, Task task, const AccountSettings &settings,
                                  const QDate &today);

    // Sets _autoStart and _autoStop to today at the hour and minute of
    // `_starttime` and `_endtime` ("8:0"), keeping the seconds of `now`. A
    // text without exactly one colon leaves its bound at `now`; an hour or
    // minute out of range is clamped into it.
    void updateStartStop(const AccountSettings &settings, const QDateTime &now);
    // The automation-hours test: bounds from `boundsAt`, then inside when
    // `now` lies strictly between them. Hours across midnight, or with equal
    // bounds, are never inside.
    bool insideAutomationHours(const AccountSettings &settings, const QDateTime &boundsAt,
                               const QDateTime &now);
};
