/*
 * Tests the follower and friend id-list searches against the fixture's fake service. A run asks
 * once for the id list, then looks users up in batches of up to hundred ids taken backwards from
 * the end of the list. It writes them to userinfo and, unless already acted on, to tempsearch, and
 * reports its progress as lines to the fake host. The fixture adds numbered users and reads back
 * the ids of each lookup in the order they were sent.
 */
#include "search/idlistsearch.h"
#include "searchfixture.h"

namespace {

class IdListSearchTest : public SearchFixture
{
protected:
    // Users 1..n, followers (or friends) of "source" in that order.
    std::vector<long long> addUsers(int n)
    {
        std::vector<long long> ids;
        for (int i = 1; i <= n; ++i) {
            // User i gets the screen name "user" + i, so the 'user5' row added below for id 5
            // names the same user.
            m_fake.addUser(i, "user" + std::to_string(i));
            ids.push_back(i);
        }
        return ids;
    }
    std::vector<std::string> lookupBatches()
    {
        std::vector<std::string> out;
        // One string per lookup request, its user_id form value as sent, in the order the requests
        // went out.
        for (const FakeRequest &r : requestsTo("/1.1/users/lookup.json"))
            out.push_back(r.formValue("user_id"));
        return out;
    }
};

// Builds the descending comma list the search sends, from `from` down to `downTo`: joined(5, 3) is
// "5,4,3", and a `from` below `downTo` gives "".
std::string joined(int from, int downTo)
{
    std::string out;
    for (int i = from; i >= downTo; --i) {
        if (!out.empty())
            out += ",";
        out += std::to_string(i);
    }
    return out;
}

TEST_F(IdListSearchTest, LooksUpTheLastIdsFirstInBatchesOfHundred)
{
    // 250 ids are split from the end: 250..151, then 150..51, then the remaining 50 ids, 50..1.
    m_fake.setFollowers("source", addUsers(250));
    // Status 3 in ids marks user5 as acted on, so it is dropped from tempsearch but still stored
    // in userinfo: 250 rows against 249 below.
    exec("insert into ids (id, txtid, status) values (5, 'user5', 3)");
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);

    const std::vector<FakeRequest> list = requestsTo("/1.1/followers/ids.json");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rawQuery, "screen_name=source");
    EXPECT_EQ(lookupBatches(), (std::vector<std::string>{joined(250, 151), joined(150, 51), joined(50, 1)}));
    EXPECT_EQ(count("select count(*) from userinfo"), 250);
    EXPECT_EQ(count("select count(*) from tempsearch"), 249); // user5 was already acted on
    EXPECT_EQ(column("select lasttweet from tempsearch where id = 7"), QStringList{"Last words of user7"});
    EXPECT_EQ(m_host.linesStartingWith("status:"),
              (QStringList{"Searching for followers...", "Getting user data from page 1",
                           "Getting user data from page 2", "Getting user data from page 3"}));
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(IdListSearchTest, FriendsComeFromTheFriendsList)
{
    // The list is stored under "Source" while the run asks for "source", and the run is still
    // expected to find it.
    m_fake.setFriends("Source", addUsers(3));
    searchfollowing run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    EXPECT_TRUE(requestsTo("/1.1/followers/ids.json").empty());
    EXPECT_EQ(lookupBatches(), std::vector<std::string>{"3,2,1"});
    EXPECT_EQ(m_host.linesStartingWith("status:").first(), "Searching for friends...");
    EXPECT_EQ(count("select count(*) from tempsearch"), 3);
}

TEST_F(IdListSearchTest, AnEmptyListMakesNoLookup)
{
    // An empty list ends the run without any lookup, yet the results are still shown last.
    m_fake.setFollowers("lonely", {});
    searchfollowers run(m_host, account(), QStringLiteral("lonely"), options());
    runToEnd(run);
    EXPECT_TRUE(lookupBatches().empty());
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(IdListSearchTest, ABatchWithoutUsersIsSkippedAndTheNextFollows)
{
    std::vector<long long> ids = addUsers(150);
    // Lookups start from the end, so the first batch is exactly these 100 missing ids; it finds no
    // user and the run goes on to 150..51 and 50..1, three lookups in all.
    for (long long missing = 1001; missing <= 1100; ++missing)
        ids.push_back(missing); // the last hundred: none of them exists
    m_fake.setFollowers("source", ids);
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    EXPECT_EQ(lookupBatches().size(), 3u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 150);
}

TEST_F(IdListSearchTest, StopTakesEffectAtThePageEnd)
{
    m_fake.setFollowers("source", addUsers(250));
    m_host.stop = true; // pressed while the id list was asked for
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    // The stop is already set when the run starts, yet one full batch of 100 is looked up and
    // written before the run ends.
    EXPECT_EQ(lookupBatches().size(), 1u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 100);
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(IdListSearchTest, OverCapacityIdListShowsTheBodyAndEndsEmpty)
{
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> {
        return FakeReply::json(FakeSearch::errorBody(130, "Over capacity"), 503);
    });
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    const QStringList lines = m_host.lines();
    const qsizetype raw = lines.indexOf("raw");
    ASSERT_GE(raw, 0);
    // Every request fails with 503 and code 130: the raw reply line comes before the over-capacity
    // message, and with no id list no lookup is sent.
    EXPECT_LT(raw, lines.indexOf("message:Twitter is over capacity"));
    EXPECT_TRUE(lookupBatches().empty());
    EXPECT_EQ(lines.last(), "results");
}

// Lookups that fail on the service's side: a 401 ends the search with the
// service's message; server errors are sent again and end the search with a
// message after a few in a row; one that passes lets the search go on.
struct LookupFailure
{
    const char *name;
    int status;
    int failures;        // lookups that fail before the service answers again
    size_t lookups;      // lookups sent
    const char *message; // the start of the message shown; "" none
    int found;           // users in the results
};

class LookupFailureTest : public IdListSearchTest, public testing::WithParamInterface<LookupFailure>
{
};

TEST_P(LookupFailureTest, EndsOrGoesOnAsTheReplySays)
{
    const LookupFailure &c = GetParam();
    m_fake.setFollowers("source", addUsers(250));
    // Held through a shared pointer so that every copy of the capturing lambda counts into one
    // value.
    auto failed = std::make_shared<std::atomic_int>(0);
    m_fake.intercept([c, failed](const FakeRequest &r, int) -> std::optional<FakeReply> {
        if (r.path != "/1.1/users/lookup.json")
            return std::nullopt;
        // A negative count fails every lookup; otherwise fetch_add returns the count before this
        // call, so with failures 1 the first lookup sees 0 and fails, and the second sees 1 and
        // passes to the fake.
        if (c.failures >= 0 && failed->fetch_add(1) >= c.failures)
            return std::nullopt;
        // Code 89 goes with the 401 and 131 with the server errors; the message shown must carry
        // the "Refused here" text.
        return FakeReply::json(FakeSearch::errorBody(c.status == 401 ? 89 : 131, "Refused here"), c.status);
    });
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    EXPECT_EQ(lookupBatches().size(), c.lookups);
    const QStringList messages = m_host.linesStartingWith("message:");
    if (*c.message) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("Refused here"));
    } else {
        EXPECT_TRUE(messages.isEmpty());
    }
    EXPECT_EQ(count("select count(*) from tempsearch"), c.found);
    EXPECT_EQ(m_host.lines().last(), "results");
}

// The 401 ends the run after its single lookup. A 500 on every lookup is sent three times for the
// first batch, then the run ends with no rows. One 502 is sent again, and then all three batches
// pass: four lookups and 250 rows.
INSTANTIATE_TEST_SUITE_P(
    Replies, LookupFailureTest,
    testing::Values(LookupFailure{"Unauthorized", 401, -1, 1, "Twitter refused the request: HTTP 401", 0},
                    LookupFailure{"ServerErrorsInARow", 500, -1, 3, "Twitter failed to answer 3 times", 0},
                    LookupFailure{"BadGatewayOnce", 502, 1, 4, "", 250}),
    [](const testing::TestParamInfo<LookupFailure> &info) { return std::string(info.param.name); });

TEST_F(IdListSearchTest, UsedUpIdListLimitDoesNotHoldTheLookups)
{
    m_fake.setFollowers("source", addUsers(150));
    const qint64 reset = m_clock.unixNow() + 900;
    // The first request, the id list, reports no calls left with the reset 900 s ahead; later ones
    // report 50 left.
    m_fake.setRateLimit([reset](int n) { return std::pair<long long, long long>(n == 0 ? 0 : 50, reset); });
    searchfollowers run(m_host, account(), QStringLiteral("source"), options());
    runToEnd(run);
    EXPECT_EQ(m_clock.sleptMs(), 0); // followers/ids and users/lookup are counted apart
    EXPECT_EQ(count("select count(*) from tempsearch"), 150);
    // Asking a run that has ended to begin again gives this text instead of starting it.
    EXPECT_EQ(run.begin(), "This search has already run");
}

TEST(IdListOf, ReadsTheFixture)
{
    if (fixturesDir().isEmpty())
        GTEST_SKIP() << "recorded service replies are absent";
    // Ids come back as strings; an error object and an empty "ids" array both give an empty list.
    const QStringList ids = IdListSearch::idsOf(fixtureFile(QStringLiteral("retweeters-ids.body")));
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.first(), "2390428970");
    EXPECT_TRUE(IdListSearch::idsOf(R"({"errors":[{"code":34}]})").isEmpty());
    EXPECT_TRUE(IdListSearch::idsOf(R"({"ids":[],"next_cursor":0})").isEmpty());
}

} // namespace
