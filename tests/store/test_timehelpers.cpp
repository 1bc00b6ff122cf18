/*
 * Checks the time helpers under several time zones set through the TZ variable: created-at texts
 * read as GMT and shown in local time, header dates kept in UTC, Unix timestamps, and SQL date
 * texts. TimeZoneScope sets TZ for one loop iteration and then restores or unsets it, so each case
 * sees its own zone and later tests see the old one.
 */
#include "store/timehelpers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ctime>

using namespace Module1;

namespace {

// Runs a test body in the time zone given as a POSIX TZ text and restores the
// previous zone afterwards.
class TimeZoneScope final
{
public:
    // Records whether TZ was set, and its old value, before overwriting it, so the destructor can
    // tell an unset variable from an empty one.
    explicit TimeZoneScope(const char *tz) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        // tzset makes the C library read TZ again; without it, local-time conversions would keep
        // using the previous zone.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Formats in local time for comparison, and gives "invalid" for an invalid QDateTime so such a
// result fails visibly.
QString local(const QDateTime &t)
{
    return t.isValid() ? t.toLocalTime().toString("yyyy-MM-dd HH:mm:ss") : QStringLiteral("invalid");
}

} // namespace

// A POSIX TZ offset has the opposite sign of a GMT offset: TST5 is five hours behind, so 23:30 GMT
// shows as 18:30. The +0200 written in the text is ignored and the time is taken as GMT, and an
// unknown month name falls back to January.
TEST(TimeHelpers, TwitterTimeShowsGmtInLocalTime)
{
    struct Case
    {
        const char *tz, *createdAt, *expected;
    } cases[] = {
        {"TST5", "Wed Mar 04 23:30:00 +0000 2015", "2015-03-04 18:30:00"},     // GMT-5
        {"TST-1", "Wed Mar 04 23:30:00 +0000 2015", "2015-03-05 00:30:00"},    // GMT+1: next day
        {"TST-5:30", "Thu Jan 01 00:00:00 +0000 2015", "2015-01-01 05:30:00"}, // GMT+5:30
        {"UTC0", "Mon Dec 10 22:03:43 +0200 2018", "2018-12-10 22:03:43"},     // written offset not read
        {"UTC0", "Mon Foo 10 22:03:43 +0000 2018", "2018-01-10 22:03:43"},     // unknown month: January
        {"UTC0", "mon DEC 31 23:59:59 +0000 1999", "1999-12-31 23:59:59"},     // month in any case
        {"TST5", "Sat Dec 31 23:59:59 +0000 2016", "2016-12-31 18:59:59"},
        {"TST-1TDT,M3.5.0,M10.5.0/3", "Mon Jul 01 12:00:00 +0000 2019", "2019-07-01 14:00:00"}, // summer time
        {"TST-1TDT,M3.5.0,M10.5.0/3", "Tue Jan 01 12:00:00 +0000 2019", "2019-01-01 13:00:00"},
    };
    for (const Case &c : cases) {
        TimeZoneScope zone(c.tz);
        // The result must be in local time, not UTC.
        const QDateTime t = twittertime(c.createdAt);
        EXPECT_EQ(t.timeSpec(), Qt::LocalTime) << c.createdAt;
        EXPECT_EQ(local(t), c.expected) << c.tz << " " << c.createdAt;
    }
}

// The text must have exactly six blank-separated fields, a real calendar date and a full hh:mm:ss
// time. Two-digit and signed years are refused. Any failure gives an invalid QDateTime rather than
// the current time.
TEST(TimeHelpers, UnreadableTextsAreInvalidNotNow)
{
    const char *texts[] = {
        "",
        "none",
        "Mon Dec 10 22:03:43 2018",        // five fields
        "Mon  Dec 10 22:03:43 +0000 2018", // a double blank makes seven
        "Mon Dec 10 22:03:43 +0000 2018 extra",
        "Mon Dec 32 22:03:43 +0000 2018", // no such day
        "Mon Feb 29 22:03:43 +0000 2019", // not a leap year
        "Mon Dec 10 24:03:43 +0000 2018", // no such hour
        "Mon Dec 10 22:03 +0000 2018",    // time without seconds
        "Mon Dec xx 22:03:43 +0000 2018",
        "Mon Dec 10 22:03:43 +0000 18", // two-digit year
        "Mon Dec 10 22:03:43 +0000 -2018",
        "Mon Dec 10 +22:03:43 +0000 2018",
    };
    for (const char *t : texts)
        EXPECT_FALSE(twittertime(t).isValid()) << t;
}

// The header form reads as UTC whatever TZ says, so its seconds since the epoch are the same in
// every zone tried.
TEST(TimeHelpers, HeaderTimeIsUtcInAnyZone)
{
    for (const char *tz : {"UTC0", "TST5", "TST-5:30", "TST-1TDT,M3.5.0,M10.5.0/3"}) {
        TimeZoneScope zone(tz);
        const QDateTime t = headertime("Sat, 13 Jul 2019 02:27:47 GMT");
        ASSERT_TRUE(t.isValid()) << tz;
        EXPECT_EQ(t.timeSpec(), Qt::UTC) << tz;
        EXPECT_EQ(t.toString("yyyy-MM-dd HH:mm:ss"), "2019-07-13 02:27:47") << tz;
        EXPECT_EQ(t.toSecsSinceEpoch(), 1562984867) << tz;
    }
    // Month names match in any letter case, and an unknown one falls back to January, as it does
    // for twittertime.
    EXPECT_EQ(headertime("Sun, 06 nov 1994 08:49:37 GMT").toString(Qt::ISODate), "1994-11-06T08:49:37Z");
    EXPECT_EQ(headertime("Sun, 06 Xyz 1994 08:49:37 GMT").toString(Qt::ISODate), "1994-01-06T08:49:37Z");
}

// Only the comma form with a four-digit year, a real date and an hh:mm:ss time is accepted.
TEST(TimeHelpers, HeaderTimeRejectsOtherForms)
{
    const char *texts[] = {
        "Saturday, 13-Jul-19 02:27:47 GMT", // obsolete RFC 850 form
        "Sat Jul 13 02:27:47 2019",         // asctime form
        "",
        "none",
        "Sat, 13 Jul 19 02:27:47 GMT",
        "Sat, 31 Jun 2019 02:27:47 GMT",
        "Sat, 13 Jul 2019 2:27 GMT",
    };
    for (const char *t : texts)
        EXPECT_FALSE(headertime(t).isValid()) << t;
}

// The stamp must be all digits and lie between the clock readings taken just before and just after
// it, in every zone, including one fourteen hours ahead, so it does not depend on local time.
TEST(TimeHelpers, MakeTimeStampIsUnixSecondsInAnyZone)
{
    static const QRegularExpression digits("^[0-9]+$");
    for (const char *tz : {"UTC0", "TST5", "TST-5:30", "TST-14"}) {
        TimeZoneScope zone(tz);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString stamp = MakeTimeStamp();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        EXPECT_TRUE(digits.match(stamp).hasMatch()) << stamp.toStdString();
        EXPECT_GE(stamp.toLongLong(), before) << tz;
        EXPECT_LE(stamp.toLongLong(), after) << tz;
    }
}

// sqlDateTime writes yyyy-MM-dd HH:mm:ss, and an empty string for an invalid time;
// sqlDateTimeOrNow writes the current time in that case. Comparing the results as strings works
// because this layout sorts in time order.
TEST(TimeHelpers, SqlDateTimeTextAndAnUnknownDate)
{
    const QDateTime at(QDate(2019, 7, 3), QTime(4, 5, 6));
    EXPECT_EQ(sqlDateTime(at), QStringLiteral("2019-07-03 04:05:06"));
    EXPECT_EQ(sqlDateTimeOrNow(at), QStringLiteral("2019-07-03 04:05:06"));
    EXPECT_EQ(sqlDateTime(QDateTime()), QString());
    // An unknown date is written as the moment of writing.
    const QString before = sqlDateTime(QDateTime::currentDateTime());
    const QString now = sqlDateTimeOrNow(QDateTime());
    EXPECT_GE(now, before);
    EXPECT_LE(now, sqlDateTime(QDateTime::currentDateTime()));
}
