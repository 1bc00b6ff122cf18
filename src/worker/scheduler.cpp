/*
 * Decides when an account's periodic tasks are due. Each task counts ticks up to a target drawn at
 * random between its minimum and maximum delay settings, then draws a new target. It also checks a
 * task's daily limit against the count of items sent today, and builds the day's automation window
 * from the start and end time settings. Targets and counters live in the Scheduler's fields and
 * are reached per task through target() and counter().
 */
#include "worker/scheduler.h"

#include "account/accountsettings.h"
#include "account/tweetqueue.h"
#include "platform/clock.h"
#include "platform/database.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

struct TaskInfo
{
    const char *minKey;
    const char *maxKey;
    int type; // senttweets type of the daily limit, 0 for none
    const char *limitKey;
};

const TaskInfo &info(Scheduler::Task task)
{
    // Indexed by the enum's value, so the rows must stay in the order of Scheduler::Task. The type
    // is the senttweets type counted for the daily limit.
    static const TaskInfo table[] = {
        {"_updatelistsmindelay", "_updatelistsmaxdelay", 0, nullptr},
        {"_tweetdelaymin", "_tweetdelaymax", 1, "_tweetlimit"},
        {"_thankyoucheckmin", "_thankyoucheckmax", 0, nullptr},
        {"_rsstweetdelaymin", "_rsstweetdelaymax", 2, "_rsstweetlimit"},
        {"_retweetdelaymin", "_retweetdelaymax", 4, "_retweetlimit"},
    };
    return table[static_cast<int>(task)];
}

int draw(Scheduler::Task task, const AccountSettings &settings, RandomSource &random)
{
    return random.between(Scheduler::wholeNumber(settings.value(Scheduler::minKey(task))),
                          Scheduler::wholeNumber(settings.value(Scheduler::maxKey(task))));
}

// `now` with the hour and minute of an "H:M" text, or `now` itself when the
// text has not exactly one colon.
QDateTime boundOf(const QString &text, const QDateTime &now)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return now;
    const int hour = std::clamp(Scheduler::wholeNumber(parts[0]), 0, 23);
    const int minute = std::clamp(Scheduler::wholeNumber(parts[1]), 0, 59);
    // Keeps the date, seconds and time spec of `now`. For example, "25:70" clamps to 23:59.
    return QDateTime(now.date(), QTime(hour, minute, now.time().second()), now.timeSpec());
}

} // namespace

int Scheduler::wholeNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    // Unlike leadingNumber, leading whitespace is skipped and the result saturates at int's range.
    // For example, " 42x" gives 42, "-99999999999" gives INT_MIN and "" gives 0.
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

QString Scheduler::minKey(Task task)
{
    return QString::fromLatin1(info(task).minKey);
}

QString Scheduler::maxKey(Task task)
{
    return QString::fromLatin1(info(task).maxKey);
}

std::optional<Scheduler::Limit> Scheduler::limit(Task task)
{
    const TaskInfo &i = info(task);
    if (!i.limitKey)
        return std::nullopt;
    return Limit{i.type, QString::fromLatin1(i.limitKey)};
}

int &Scheduler::target(Task task)
{
    switch (task) {
    case Task::UpdateLists:
        return _updatelists;
    case Task::Tweet:
        return _tweet;
    case Task::Thanks:
        return _thanks;
    case Task::Rss:
        return _rss;
    case Task::Retweet:
        // Retweet breaks out to the final return, which also catches any value not among the
        // enumerators.
        break;
    }
    return _retweet;
}

int &Scheduler::counter(Task task)
{
    switch (task) {
    case Task::UpdateLists:
        return _updatelists_counter;
    case Task::Tweet:
        return _tweet_counter;
    case Task::Thanks:
        return _thanks_counter;
    case Task::Rss:
        return _rss_counter;
    case Task::Retweet:
        break;
    }
    return _retweet_counter;
}

void Scheduler::resetCounters()
{
    _updatelists_counter = _tweet_counter = _thanks_counter = _rss_counter = _retweet_counter = 0;
}

void Scheduler::updatedelays(const AccountSettings &settings, RandomSource &random)
{
    for (Task task : {Task::UpdateLists, Task::Retweet, Task::Rss, Task::Thanks, Task::Tweet})
        target(task) = draw(task, settings, random);
}

bool Scheduler::dueStep(Task task, const AccountSettings &settings, RandomSource &random)
{
    int &c = counter(task);
    // With a target of 3, the first two calls return false. The third returns true, draws a new
    // target and restarts the counter at 0. A target of 1 or less makes every call due.
    ++c;
    if (c < target(task))
        return false;
    target(task) = draw(task, settings, random);
    c = 0;
    return true;
}

std::optional<qint64> Scheduler::sentToday(Database &db, int type, const QDate &today)
{
    const DbResult<qint64> sent = TweetQueue::sentOn(db, TweetQueue::SentType(type), today);
    if (!sent)
        return std::nullopt;
    return *sent;
}

bool Scheduler::dailyLimitReached(Database &db, Task task, const AccountSettings &settings,
                                  const QDate &today)
{
    const std::optional<Limit> l = limit(task);
    if (!l)
        return false;
    const std::optional<qint64> sent = sentToday(db, l->type, today);
    // A task without a limit, or a failed count query, is never blocked. Since the sent count is
    // never negative, a limit setting that reads 0 is reached at once.
    if (!sent)
        return false;
    return *sent >= wholeNumber(settings.value(l->key));
}

void Scheduler::updateStartStop(const AccountSettings &settings, const QDateTime &now)
{
    _autoStart = boundOf(settings.value(QStringLiteral("_starttime")), now);
    _autoStop = boundOf(settings.value(QStringLiteral("_endtime")), now);
}

bool Scheduler::insideAutomationHours(const AccountSettings &settings, const QDateTime &boundsAt,
                                      const QDateTime &now)
{
    // The bounds are rebuilt on the date of `boundsAt` and compared strictly. So a `now` exactly
    // at the start or stop time is outside, and an end time not after the start leaves no time
    // inside.
    updateStartStop(settings, boundsAt);
    return now > _autoStart && now < _autoStop;
}
