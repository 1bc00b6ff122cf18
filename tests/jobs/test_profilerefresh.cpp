/*
 * Runs Profiles::loadfollowerdata and loadfollowingdata. Each asks the lookup endpoint for stored
 * followers or friends whose userinfo rows are missing or stale, and stores each returned user as
 * a userinfo row. SetUp fixes the clock at kNow and records waits, overview texts and message
 * boxes. addFollowers stores a range of ids, and lookedUp() reads back the user_id lists that were
 * posted. The tests cover batching and order, the staleness cutoff, how user fields become
 * columns, and waits for rate limits and quits.
 */
#include "support/followfixture.h"

#include "jobs/profilerefresh.h"
#include "platform/jsonnode.h"

namespace {

const QDateTime kNow(QDate(2024, 5, 10), QTime(12, 0, 0));

class ProfileRefreshTest : public FollowFixture
{
protected:
    void SetUp() override
    {
        FollowFixture::SetUp();
        m_ctx.now = [] { return kNow; };
        m_ctx.sleepMs = [this](int ms) {
            m_sleeps.push_back(ms);
            return true;
        };
        m_ctx.updateoverview = [this](const QString &t) { m_overview.append(t); };
        m_hooks.messageBox = [this](const QString &t) { m_boxes.append(t); };
    }

    void addFollowers(int first, int last)
    {
        // A recursive CTE counts from first to last inclusive, inserting one current follower per
        // id.
        exec(QStringLiteral("with recursive n(x) as (select ? union all select x + 1 from n where x < ?) "
                            "insert into followers (id, status) select x, 1 from n"),
             {first, last});
    }
    // The user_id form value of each lookup request, in order.
    QStringList lookedUp()
    {
        QStringList out;
        for (const FakeRequest &r : requestsTo("/1.1/users/lookup.json"))
            out.append(QString::fromStdString(r.formValue("user_id")));
        return out;
    }
    // Ids from `from` to `to` inclusive, stepping up or down: idRange(250, 151) gives
    // "250,249,...,151", and idRange(3, 3) gives "3".
    static QString idRange(int from, int to)
    {
        QStringList ids;
        for (int id = from; from <= to ? id <= to : id >= to; id += from <= to ? 1 : -1)
            ids.append(QString::number(id));
        return ids.join(u',');
    }

    std::vector<int> m_sleeps;
    QStringList m_overview;
    QStringList m_boxes;
    Profiles::RefreshHooks m_hooks;
};

TEST_F(ProfileRefreshTest, StaleIdsGoInBatchesOfAHundredFromTheEndOfTheSelection)
{
    addFollowers(1, 250);

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    // 250 ids go in three batches of 100, 100 and 50, each running from the highest id down.
    EXPECT_EQ(lookedUp(), (QStringList{idRange(250, 151), idRange(150, 51), idRange(50, 1)}));
    EXPECT_EQ(requestsTo("/1.1/users/lookup.json").at(0).method, "POST");
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from userinfo")), 250);
    // The rows stamped at kNow share a single 32-character txnid.
    EXPECT_EQ(
        count(m_db, QStringLiteral("select count(distinct txnid) from userinfo where length(txnid) = 32 "
                                   "and lastupdated = '2024-05-10 12:00:00'")),
        1);
    EXPECT_EQ(logLines(), (QStringList{"Downloading profile data of your followers..",
                                       "Finished downloading profile data of your followers."}));
    EXPECT_EQ(m_overview, QStringList{"Idle"});
    EXPECT_TRUE(m_sleeps.empty());
}

TEST_F(ProfileRefreshTest, OnlyProfilesOlderThanTheSettingAreAsked)
{
    set(QStringLiteral("_datadays"), QStringLiteral("7"));
    // With _datadays 7 and kNow on 2024-05-10, the cutoff falls at 2024-05-03 00:00:00. Row 1 at
    // 00:00:01 and row 3 are fresh; row 2, one second before the cutoff, is stale; 4 has no row at
    // all.
    exec(QStringLiteral("insert into following (id) values (1), (2), (3), (4)"));
    exec(QStringLiteral(
        "insert into userinfo (id, screenname, lastupdated) values "
        "(1, 'a', '2024-05-03 00:00:01'), (2, 'b', '2024-05-02 23:59:59'), (3, 'c', '2024-05-09 08:00:00')"));

    EXPECT_TRUE(Profiles::loadfollowingdata(m_ctx, m_hooks));

    // Stale ids go highest first, giving "4,2".
    EXPECT_EQ(lookedUp(), QStringList{"4,2"});
    EXPECT_EQ(logLines(), (QStringList{"Downloading friend's profile data..",
                                       "Finished downloading friend's profile data."}));
}

TEST_F(ProfileRefreshTest, UserObjectsBecomeRowsIntact)
{
    addFollowers(7, 8);
    m_lists.setProfile(
        7, R"({"id":7,"id_str":"7","name":"Say \"hi\" \u00e9","screen_name":"Seven",)"
           R"("profile_image_url":"http:\/\/p\/7.jpg","created_at":"Mon Dec 10 22:03:43 +0000 2018",)"
           R"("url":null,"lang":"en","location":"O'Town","description":"a, b; c",)"
           R"("followers_count":1,"friends_count":2,"statuses_count":3,"listed_count":4,)"
           R"("protected":true,"verified":true})");
    m_lists.setProfile(8, R"({"id":8,"id_str":"8","screen_name":"Eight","protected":false,"verified":false,)"
                          R"("status":{"text":"x \u003c3","created_at":"Mon Aug 19 16:55:31 +0000 2019"}})");

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    // created_at is read as UTC and stored in local time, so the expected value is converted the
    // same way.
    const QString joined = QDateTime(QDate(2018, 12, 10), QTime(22, 3, 43), Qt::UTC)
                               .toLocalTime()
                               .toString("yyyy-MM-dd HH:mm:ss");
    // A null url is stored empty; true protected and verified become 1.
    EXPECT_EQ(
        row(QStringLiteral("select id, screenname, name, imageurl, joined, url, lang, location, description, "
                           "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate "
                           "from userinfo where id = 7")),
        QStringLiteral("7|Seven|Say \"hi\" \u00e9|http://p/7.jpg|") + joined +
            "||en|O'Town|a, b; c|1|2|3|4|1|1||");
    const QString tweeted = QDateTime(QDate(2019, 8, 19), QTime(16, 55, 31), Qt::UTC)
                                .toLocalTime()
                                .toString("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(row(QStringLiteral("select name, followers, protect, verified, lasttweet, lasttweetdate "
                                 "from userinfo where id = 8")),
              "none|<null>|0|0|x <3|" + tweeted);
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(ProfileRefreshTest, RecordedLookupReplyIsStored)
{
    // GTEST_SKIP ends the test when the recorded reply file is absent.
    const QByteArray body = fixtureFile(QStringLiteral("users-lookup.body"));
    if (body.isEmpty())
        GTEST_SKIP() << "recorded service replies are not present";
    addFollowers(6844292, 6844292);
    m_service.on("POST", "/1.1/users/lookup.json", FakeReply::json(body.toStdString()));

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    EXPECT_EQ(row(QStringLiteral("select screenname, name, url, lang, verified, protect from userinfo "
                                 "where id = 6844292")),
              "TwitterEng|Twitter Engineering|||1|0");
    EXPECT_GE(count(m_db, QStringLiteral("select count(*) from userinfo")), 1);
}

TEST_F(ProfileRefreshTest, RateLimitWaitsBeforeTheNextBatchOnly)
{
    const long long reset = kNow.toSecsSinceEpoch() + 50;
    // Every lookup reply reports no calls left and a reset 50 seconds after kNow.
    m_lists.setLookupRateLimit([reset](int) { return std::pair{0LL, reset}; });
    // 150 ids make two batches, with one wait between them.
    addFollowers(1, 150);
    exec(QStringLiteral("insert into following select id from followers"));

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));
    // The follower refresh waits 51 one-second sleeps; the friend refresh of the same ids below
    // waits 61.
    EXPECT_EQ(m_sleeps.size(), 51u);
    EXPECT_TRUE(
        logLines().contains("Downloading profile data of your followers - waiting for rate limit to reset."));

    // Emptying userinfo makes every id stale again.
    exec(QStringLiteral("delete from userinfo"));
    m_sleeps.clear();
    EXPECT_TRUE(Profiles::loadfollowingdata(m_ctx, m_hooks));
    EXPECT_EQ(m_sleeps.size(), 61u);

    // Quitting during the wait leaves at once, without the end texts.
    exec(QStringLiteral("delete from userinfo"));
    m_overview.clear();
    // quitting turns true after two sleeps, so this run returns false and writes no closing
    // overview.
    m_hooks.quitting = [this] { return m_sleeps.size() >= 2; };
    m_sleeps.clear();
    EXPECT_FALSE(Profiles::loadfollowerdata(m_ctx, m_hooks));
    EXPECT_EQ(m_sleeps.size(), 2u);
    EXPECT_TRUE(m_overview.isEmpty());
}

TEST_F(ProfileRefreshTest, ARefusalWithoutHeadersWaitsAMinuteAndAsksForTheBatchAgain)
{
    addFollowers(1, 2);
    // The first reply is a 429 without rate headers; the second carries both profiles.
    m_service.onSequence(
        "POST", "/1.1/users/lookup.json",
        {FakeReply::json(FakeLists::errorBody(88, "Rate limit exceeded"), 429),
         FakeReply::json("[" + FakeLists::madeUpProfile(1) + "," + FakeLists::madeUpProfile(2) + "]")});

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    // The same batch is asked for twice, with a wait of at least 60 sleeps between.
    EXPECT_EQ(lookedUp(), (QStringList{"2,1", "2,1"}));
    EXPECT_GE(m_sleeps.size(), 60u);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from userinfo")), 2);
}

TEST_F(ProfileRefreshTest, UsersWhoseIdIsNotDigitsAreSkipped)
{
    addFollowers(7, 8);
    // 8's id_str is not all digits, so only 7 is stored.
    m_lists.setProfile(8,
                       R"({"id":8,"id_str":"8x","screen_name":"Eight","protected":false,"verified":false})");

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from userinfo")), 1);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from userinfo where id = 7")), 1);
}

TEST_F(ProfileRefreshTest, AReplyWithoutUsersEndsTheRefreshWithItsTexts)
{
    addFollowers(1, 150);
    m_service.on("POST", "/1.1/users/lookup.json", FakeReply::json("[]"));

    EXPECT_TRUE(Profiles::loadfollowerdata(m_ctx, m_hooks));

    // The first empty reply ends the refresh though 50 ids remain, and the closing texts are still
    // written.
    EXPECT_EQ(lookedUp().size(), 1);
    EXPECT_EQ(logLines().last(), "Finished downloading profile data of your followers.");
    EXPECT_EQ(m_overview, QStringList{"Idle"});
}

} // namespace
