#include "support/accountfixture.h"
#include "workerfakes.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "worker/scheduler.h"

namespace {

using Task = Scheduler::Task;

TEST(SchedulerTest, WholeNumberIsTheNumberATextBeginsWith)
{
    const std::pair<const char *, int> cases[] = {
        {"120", 120}, {"1.2", 1}, {"", 0},    {"abc", 0},
        {" 7 ", 7},   {"-3", -3}, {"8:0", 8}, {"99999999999", INT_MAX}};
    for (const auto &[text, n] : cases)
        EXPECT_EQ(Scheduler::wholeNumber(QString::fromLatin1(text)), n) << text;
}

TEST(SchedulerTest, UpdatedelaysDrawsEveryTargetFromItsBoundsInOrder)
{
    AccountSettings settings;
    for (const auto &[key, value] : AccountSettings::defaults())
        settings.setCached(key, value);
    FakeRandom random([](int, int high) { return high; });
    Scheduler s;
    s._tweet_counter = 2;
    s.updatedelays(settings, random);
    EXPECT_EQ(random.draws(),
              (std::vector<std::pair<int, int>>{{120, 240}, {60, 120}, {20, 80}, {20, 40}, {3, 7}}));
    EXPECT_EQ(s._updatelists, 240);
    EXPECT_EQ(s._retweet, 120);
    EXPECT_EQ(s._rss, 80);
    EXPECT_EQ(s._thanks, 40);
    EXPECT_EQ(s._tweet, 7);
    EXPECT_EQ(s._tweet_counter, 2); // counters are left alone
}

TEST(SchedulerTest, DueStepFallsDueEveryTargetPassesAndRedrawsAtOnce)
{
    AccountSettings settings;
    settings.setCached(QStringLiteral("_tweetdelaymin"), QStringLiteral("3"));
    settings.setCached(QStringLiteral("_tweetdelaymax"), QStringLiteral("3"));
    FakeRandom random;
    Scheduler s;
    // A target of 0 (never drawn) is due in the first pass; then every 3rd.
    std::vector<bool> due;
    for (int pass = 0; pass < 7; ++pass)
        due.push_back(s.dueStep(Task::Tweet, settings, random));
    EXPECT_EQ(due, (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(s._tweet, 3);
    EXPECT_EQ(s._tweet_counter, 0);

    // An emptied minimum reads as 0: the redraw can give a target of 0 or 1.
    settings.setCached(QStringLiteral("_tweetdelaymin"), QString());
    settings.setCached(QStringLiteral("_tweetdelaymax"), QStringLiteral("1"));
    s._tweet = 2;
    s._tweet_counter = 1;
    EXPECT_TRUE(s.dueStep(Task::Tweet, settings, random));
    EXPECT_EQ(random.draws().back(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(s._tweet, 0);
    EXPECT_TRUE(s.dueStep(Task::Tweet, settings, random));
}

class DailyLimitTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("frank")).ok());
    }
    void add(int type, const char *when, int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(
                m_db.exec(QStringLiteral("insert into senttweets (tweet, type, datesent) values ('t', ?, ?)"),
                          {type, QString::fromLatin1(when)}));
    }
    Database m_db;
    AccountSettings m_settings;
    const QDate m_today{2024, 5, 6};
};

TEST_F(DailyLimitTest, CountsOnlyTodaysRowsOfTheJobsType)
{
    add(1, "2024-05-06 00:00:01", 19);
    add(1, "2024-05-05 23:59:59", 5); // yesterday
    add(2, "2024-05-06 10:00:00", 3);
    add(4, "2024-05-06 10:00:00", 1);
    m_settings.setCached(QStringLiteral("_tweetlimit"), QStringLiteral("20"));
    m_settings.setCached(QStringLiteral("_rsstweetlimit"), QStringLiteral("3"));
    m_settings.setCached(QStringLiteral("_retweetlimit"), QStringLiteral("0"));

    EXPECT_FALSE(Scheduler::dailyLimitReached(m_db, Task::Tweet, m_settings, m_today));
    add(1, "2024-05-06 23:59:59", 1);
    EXPECT_TRUE(Scheduler::dailyLimitReached(m_db, Task::Tweet, m_settings, m_today));
    EXPECT_FALSE(
        Scheduler::dailyLimitReached(m_db, Task::Tweet, m_settings, m_today.addDays(1))); // a new day

    EXPECT_TRUE(Scheduler::dailyLimitReached(m_db, Task::Rss, m_settings, m_today));
    EXPECT_TRUE(Scheduler::dailyLimitReached(m_db, Task::Retweet, m_settings, m_today.addDays(3))); // limit 0
    EXPECT_FALSE(Scheduler::dailyLimitReached(m_db, Task::Thanks, m_settings, m_today)); // no limit
    EXPECT_EQ(Scheduler::sentToday(m_db, 1, m_today), 20);
}

TEST_F(DailyLimitTest, FailedCountLetsTheJobRun)
{
    ASSERT_TRUE(m_db.exec(QStringLiteral("drop table senttweets")));
    m_settings.setCached(QStringLiteral("_tweetlimit"), QStringLiteral("0"));
    EXPECT_FALSE(Scheduler::dailyLimitReached(m_db, Task::Tweet, m_settings, m_today));
}

struct HoursCase
{
    const char *name;
    const char *start;
    const char *end;
    QTime at;
    bool inside;
};

class AutomationHours : public ::testing::TestWithParam<HoursCase>
{
};

TEST_P(AutomationHours, InsideOnlyStrictlyBetweenTodaysBounds)
{
    const HoursCase &c = GetParam();
    AccountSettings settings;
    settings.setCached(QStringLiteral("_starttime"), QString::fromLatin1(c.start));
    settings.setCached(QStringLiteral("_endtime"), QString::fromLatin1(c.end));
    const QDateTime now(QDate(2024, 5, 6), c.at);
    Scheduler s;
    EXPECT_EQ(s.insideAutomationHours(settings, now, now), c.inside);
    EXPECT_EQ(s._autoStart.date(), now.date());
    EXPECT_EQ(s._autoStop.time().second(), c.at.second());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationHours,
    ::testing::Values(HoursCase{"Noon", "8:0", "20:0", QTime(12, 0), true},
                      HoursCase{"BeforeStart", "8:0", "20:0", QTime(7, 59, 59), false},
                      HoursCase{"AtStartWithSeconds", "8:0", "20:0", QTime(8, 0, 30), false},
                      HoursCase{"MinuteAfterStart", "8:0", "20:0", QTime(8, 1, 0), true},
                      HoursCase{"LastMinute", "8:0", "20:0", QTime(19, 59, 59), true},
                      HoursCase{"AtEndWithSeconds", "8:0", "20:0", QTime(20, 0, 12), false},
                      HoursCase{"AfterEnd", "8:0", "20:0", QTime(20, 30), false},
                      HoursCase{"LeadingZeros", "08:05", "9:00", QTime(8, 30), true},
                      HoursCase{"AcrossMidnightLate", "22:0", "6:0", QTime(23, 0), false},
                      HoursCase{"AcrossMidnightEarly", "22:0", "6:0", QTime(3, 0), false},
                      HoursCase{"EqualBounds", "9:0", "9:0", QTime(9, 0, 30), false},
                      HoursCase{"StartWithoutColon", "8", "20:0", QTime(12, 0), false},
                      HoursCase{"StartWithTwoColons", "8:0:0", "20:0", QTime(12, 0), false},
                      HoursCase{"EndWithoutColon", "8:0", "20", QTime(12, 0), false},
                      HoursCase{"OutOfRangeClamped", "8:0", "25:99", QTime(23, 30), true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
