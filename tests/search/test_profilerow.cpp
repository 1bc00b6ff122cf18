/*
 * Tests how service user and tweet JSON become the 19-value row stored for a profile, and which
 * malformed users give no row and with what problem. It also tests how ProfileRowWriter stores
 * rows, and the rate-limit helpers that turn a reset time into minutes, a message and a wait.
 * Helpers build the local-time text the rows hold for a given UTC time and read row values back as
 * strings.
 */
#include "search/profilerow.h"
#include "search/ratelimittext.h"
#include "searchfixture.h"

namespace {

QString localSql(int y, int mo, int d, int h, int mi, int s)
{
    // Row dates are in local time, so the expected text is built from the UTC instant and then
    // converted, and the check holds in any time zone.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
}

QStringList texts(const SqlParams &values)
{
    QStringList out;
    for (const SqlValue &v : values)
        out.append(v.toString());
    return out;
}

} // namespace

TEST(ProfileRowRead, FixtureUsersBecomeRows)
{
    if (fixturesDir().isEmpty())
        GTEST_SKIP() << "recorded service replies are absent";
    const JsonDocument doc = JsonDocument::parse(fixtureFile(QStringLiteral("users-lookup.body")));
    const JsonNode first = doc.root().ChildNode();
    const ProfileRowRead read = ProfileRows::fromUser(first, "2024-05-06 12:00:00", "txn");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.id, "6844292");
    EXPECT_EQ(read.screenname, "TwitterEng");
    const QStringList row = texts(read.values);
    // Layout as checked here: 0 id, 1 screen name, 2 name, 4 creation date, 5 url, 9 to 14 the
    // numeric fields with the flags as 0 or 1, 15 and 16 the last status and its date, 17 the time
    // passed in, 18 the transaction text.
    ASSERT_EQ(row.size(), 19);
    EXPECT_EQ(row.mid(0, 3), (QStringList{"6844292", "TwitterEng", "Twitter Engineering"}));
    EXPECT_EQ(row[4], localSql(2007, 6, 16, 0, 14, 36));
    // A JSON null becomes empty text.
    EXPECT_EQ(row[5], ""); // "url":null
    EXPECT_EQ(row.mid(9, 6), (QStringList{"1302441", "14", "499", "4314", "0", "1"}));
    EXPECT_TRUE(row[15].startsWith("RT @TwitterOSS: When reasoning"));
    EXPECT_TRUE(row[15].endsWith(QChar(0x2026))); // the \u2026 escape decoded
    EXPECT_EQ(row[16], localSql(2019, 8, 19, 16, 55, 31));
    EXPECT_EQ(row.mid(17), (QStringList{"2024-05-06 12:00:00", "txn"}));
    // The id is held as an integer value, not as text.
    EXPECT_EQ(read.values[0].type(), SqlValue::Type::Integer);
}

TEST(ProfileRowRead, TweetIsTheAuthorsLastStatus)
{
    if (fixturesDir().isEmpty())
        GTEST_SKIP() << "recorded service replies are absent";
    const JsonDocument doc = JsonDocument::parse(fixtureFile(QStringLiteral("search-tweets.body")));
    const JsonNode tweet = doc.root().value("statuses").ChildNode();
    // fromTweet takes the profile from the tweet's author, but takes the last status and its date
    // from the tweet itself.
    const ProfileRowRead read = ProfileRows::fromTweet(tweet, "2024-05-06 12:00:00", "txn");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.values[15].toString(), tweet.value("text").toString());
    EXPECT_EQ(read.values[16].toString(), localSql(2019, 7, 12, 23, 40, 37));
}

struct BadUserCase
{
    const char *name;
    const char *json;
    ProfileRowProblem problem;
};

class ProfileRowBadUser : public ::testing::TestWithParam<BadUserCase>
{
};

TEST_P(ProfileRowBadUser, GivesNoRow)
{
    const JsonDocument doc = JsonDocument::parse(QByteArray(GetParam().json));
    ASSERT_TRUE(doc.isValid());
    const ProfileRowRead read = ProfileRows::fromUser(doc.root(), "now", "txn");
    EXPECT_EQ(read.problem, GetParam().problem);
    // A rejected user carries its problem and no values at all, so no partial row can be written.
    EXPECT_TRUE(read.values.empty());
}

// These are the four counts a valid user needs. Each case below breaks one field and keeps the
// rest valid, so the problem seen is the one meant.
#define COUNTS "\"followers_count\":1,\"friends_count\":2,\"statuses_count\":3,\"listed_count\":4"
#define FLAGS "\"protected\":false,\"verified\":true"

// An error object reads as having no id. Ids must be digits within the 64-bit range, and twenty
// nines is past it. Counts must be present JSON integers, not strings or fractions. Flags must be
// JSON booleans, not strings or null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRowBadUser,
    ::testing::Values(
        BadUserCase{"NoId", "{\"screen_name\":\"a\"," COUNTS "," FLAGS "}", ProfileRowProblem::NoId},
        BadUserCase{"ErrorObject", "{\"errors\":[{\"code\":17}]}", ProfileRowProblem::NoId},
        BadUserCase{"IdWithSql", "{\"id_str\":\"1 or 1=1\"," COUNTS "," FLAGS "}", ProfileRowProblem::BadId},
        BadUserCase{"IdTooLarge", "{\"id_str\":\"99999999999999999999\"," COUNTS "," FLAGS "}",
                    ProfileRowProblem::BadId},
        BadUserCase{"CountAsString",
                    "{\"id_str\":\"5\",\"followers_count\":\"12\",\"friends_count\":2,\"statuses_count\":3,"
                    "\"listed_count\":4," FLAGS "}",
                    ProfileRowProblem::BadCount},
        BadUserCase{"CountMissing",
                    "{\"id_str\":\"5\",\"friends_count\":2,\"statuses_count\":3,\"listed_count\":4," FLAGS
                    "}",
                    ProfileRowProblem::BadCount},
        BadUserCase{"CountFraction",
                    "{\"id_str\":\"5\",\"followers_count\":1.5,\"friends_count\":2,\"statuses_count\":3,"
                    "\"listed_count\":4," FLAGS "}",
                    ProfileRowProblem::BadCount},
        BadUserCase{"FlagAsString", "{\"id_str\":\"5\"," COUNTS ",\"protected\":\"false\",\"verified\":true}",
                    ProfileRowProblem::BadFlag},
        BadUserCase{"FlagNull", "{\"id_str\":\"5\"," COUNTS ",\"protected\":false,\"verified\":null}",
                    ProfileRowProblem::BadFlag}),
    [](const auto &info) { return std::string(info.param.name); });

class ProfileRowWriterTest : public SearchFixture
{
};

TEST_F(ProfileRowWriterTest, StoresHostileTextVerbatimAndReplacesByIdAndName)
{
    ProfileRowWriter writer(m_db);
    // Quotes and SQL-shaped text must come back unchanged from both tables.
    const QString name = QStringLiteral("Robert\"); DROP TABLE userinfo; --");
    // The 19 values in the layout read above; the same row is written again below under id 43.
    SqlParams row = {42,   "quoted", name, "", "", "", "", "", "it's \"fine\"",
                     7,    1,        2,    3,  0,  1,  "", "", "2024-05-06 12:00:00",
                     "txn"};
    ASSERT_TRUE(writer.write(row, ProfileRowWriter::Tables::UserinfoAndTempsearch).ok());
    EXPECT_EQ(column(QStringLiteral("select name from userinfo where id = 42")), QStringList{name});
    EXPECT_EQ(column(QStringLiteral("select description from tempsearch where id = 42")),
              QStringList{"it's \"fine\""});

    // A new user with the same screen name replaces the old row in userinfo;
    // tempsearch is unique by id only.
    row[0] = 43;
    // UserinfoOnly leaves tempsearch alone, which is why tempsearch still holds only 42.
    ASSERT_TRUE(writer.write(row, ProfileRowWriter::Tables::UserinfoOnly).ok());
    EXPECT_EQ(column(QStringLiteral("select id from userinfo")), QStringList{"43"});
    EXPECT_EQ(column(QStringLiteral("select id from tempsearch")), QStringList{"42"});
}

TEST(RateLimitTest, MinutesTruncateTowardZero)
{
    // minutesUntil(reset, now) is the seconds left divided by 60, truncated toward zero, plus one:
    // 899 gives 14 + 1 = 15, -30 gives 0 + 1 = 1, and -60 gives -1 + 1 = 0.
    const std::pair<qint64, qint64> cases[] = {{0, 1},    {59, 1},  {60, 2}, {899, 15},
                                               {900, 16}, {-30, 1}, {-60, 0}};
    for (const auto &[difference, minutes] : cases)
        EXPECT_EQ(RateLimit::minutesUntil(1000 + difference, 1000), minutes) << difference;
    // 900 seconds left reads as 16 minutes in the message.
    EXPECT_EQ(rateLimitMessage(1900, 1000),
              "Twitter Rate Limit reached.  The rate limit will be reset in approximately 16 minutes.");
}

TEST(RateLimitTest, MissingHeadersAreNoLimit)
{
    EXPECT_FALSE(RateLimit::fromHead("HTTP/1.1 200 OK\r\ncontent-type: x\r\n\r\n").exhausted());
    EXPECT_FALSE(RateLimit::fromHead("").exhausted());
    // A remaining count of zero without a reset header is not treated as exhausted.
    EXPECT_FALSE(RateLimit::fromHead("HTTP/1.1 200 OK\r\nx-rate-limit-remaining: 0\r\n\r\n").exhausted());

    // Header names match in any letter case.
    const RateLimit limit = RateLimit::fromHead(
        "HTTP/1.1 200 OK\r\nX-Rate-Limit-Remaining: 0\r\nx-rate-limit-reset: 1562984895\r\n\r\n");
    EXPECT_TRUE(limit.exhausted());
    // The reset is 95 s ahead, yet the wait is 105 s: ten seconds are added beyond the reset.
    EXPECT_EQ(limit.waitSeconds(1562984800), 105);
}
