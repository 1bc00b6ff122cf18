#include "search/profilerow.h"
#include "search/ratelimit.h"
#include "searchfixture.h"

#include <QFile>

namespace {

QString localSql(int y, int mo, int d, int h, int mi, int s)
{
    return ProfileRows::sqlDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toLocalTime());
}

} // namespace

TEST(ProfileRowRead, FixtureUsersBecomeRows)
{
    if (fixturesDir().isEmpty())
        GTEST_SKIP() << "recorded service replies are absent";
    QFile f(fixturesDir() + QStringLiteral("/service-replies/users-lookup.body"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const JsonDocument doc = JsonDocument::parse(f.readAll());
    const JsonNode first = doc.root().ChildNode();
    const ProfileRowRead read = ProfileRows::fromUser(first, first.value(QStringLiteral("status")));
    ASSERT_TRUE(read.ok());
    const ProfileRow &row = read.row;
    EXPECT_EQ(row.id, "6844292");
    EXPECT_EQ(row.screenname, "TwitterEng");
    EXPECT_EQ(row.name, "Twitter Engineering");
    EXPECT_EQ(row.joined, localSql(2007, 6, 16, 0, 14, 36));
    EXPECT_EQ(row.url, ""); // null reads as the empty text
    EXPECT_EQ(row.followers, 1302441);
    EXPECT_EQ(row.friends, 14);
    EXPECT_EQ(row.listed, 4314);
    EXPECT_EQ(row.updates, 499);
    EXPECT_EQ(row.protect, 0);
    EXPECT_EQ(row.verified, 1);
    EXPECT_TRUE(row.lasttweet.startsWith("RT @TwitterOSS: When reasoning"));
    EXPECT_TRUE(row.lasttweet.endsWith(QChar(0x2026))); // the \u2026 escape decoded
    EXPECT_EQ(row.lasttweetdate, localSql(2019, 8, 19, 16, 55, 31));

    const JsonNode second = first.NextNode();
    const ProfileRowRead withoutStatus = ProfileRows::fromUser(second, JsonNode());
    ASSERT_TRUE(withoutStatus.ok());
    EXPECT_EQ(withoutStatus.row.url, "https://t.co/8IkCzCDr19"); // "\/" decoded
    EXPECT_EQ(withoutStatus.row.lasttweet, "");
    EXPECT_EQ(withoutStatus.row.lasttweetdate, "");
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
    EXPECT_EQ(ProfileRows::fromUser(doc.root(), JsonNode()).problem, GetParam().problem);
}

#define COUNTS "\"followers_count\":1,\"friends_count\":2,\"statuses_count\":3,\"listed_count\":4"
#define FLAGS "\"protected\":false,\"verified\":true"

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
    ProfileRowWriter writer(m_db, QStringLiteral("2024-05-06 12:00:00"), QStringLiteral("txn"));
    ProfileRow row;
    row.id = QStringLiteral("42");
    row.screenname = QStringLiteral("quoted");
    row.name = QStringLiteral("Robert\"); DROP TABLE userinfo; --");
    row.description = QStringLiteral("it's \"fine\"");
    row.followers = 7;
    ASSERT_TRUE(writer.write(row, ProfileRowWriter::Tables::UserinfoAndTempsearch).ok());
    EXPECT_EQ(column(QStringLiteral("select name from userinfo where id = 42")), QStringList{row.name});
    EXPECT_EQ(column(QStringLiteral("select description from tempsearch where id = 42")),
              QStringList{row.description});
    EXPECT_EQ(column(QStringLiteral("select typeof(id) || typeof(followers) from userinfo")),
              QStringList{"integerinteger"});

    // A new user with the same screen name replaces the old row in userinfo;
    // tempsearch is unique by id only.
    ProfileRow renamed = row;
    renamed.id = QStringLiteral("43");
    ASSERT_TRUE(writer.write(renamed, ProfileRowWriter::Tables::UserinfoOnly).ok());
    EXPECT_EQ(column(QStringLiteral("select id from userinfo")), QStringList{"43"});
    EXPECT_EQ(column(QStringLiteral("select lastupdated || '/' || txnid from userinfo")),
              QStringList{"2024-05-06 12:00:00/txn"});
    EXPECT_EQ(count(QStringLiteral("select count(*) from tempsearch")), 1);
}

TEST(RateLimitTest, MinutesTruncateTowardZero)
{
    const std::pair<qint64, qint64> cases[] = {{0, 1},    {59, 1},  {60, 2}, {899, 15},
                                               {900, 16}, {-30, 1}, {-60, 0}};
    for (const auto &[difference, minutes] : cases)
        EXPECT_EQ(RateLimit::minutesUntil(1000 + difference, 1000), minutes) << difference;
    EXPECT_EQ(rateLimitMessage(1900, 1000),
              "Twitter Rate Limit reached.  The rate limit will be reset in approximately 16 minutes.");
}

TEST(RateLimitTest, MissingHeadersAreNoLimit)
{
    EXPECT_FALSE(RateLimit::fromHead("HTTP/1.1 200 OK\r\ncontent-type: x\r\n\r\n").exhausted());
    EXPECT_FALSE(RateLimit::fromHead("").exhausted());
    EXPECT_FALSE(RateLimit::fromHead("HTTP/1.1 200 OK\r\nx-rate-limit-remaining: 0\r\n\r\n").exhausted());

    const RateLimit limit = RateLimit::fromHead(
        "HTTP/1.1 200 OK\r\nX-Rate-Limit-Remaining: 0\r\nx-rate-limit-reset: 1562984895\r\n\r\n");
    EXPECT_TRUE(limit.exhausted());
    EXPECT_EQ(limit.waitSeconds(1562984800), 105);
}
