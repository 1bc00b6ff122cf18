/*
 * Drives searchlist against a fake service to check how it pages through list members by cursor,
 * what it stores and what it tells the host. Each test sets up the fake's replies, runs the search
 * to completion with runToEnd, then inspects three things: the cursor of every members request,
 * row counts in the userinfo and tempsearch tables, and the lines the host received.
 */
#include "search/searchlist.h"
#include "searchfixture.h"

namespace {

class SearchListTest : public SearchFixture
{
protected:
    // Collects the cursor query value of every request sent to the list-members path, in send
    // order, so a test can check both how many pages were asked for and which cursors drove them.
    std::vector<std::string> cursors()
    {
        std::vector<std::string> out;
        for (const FakeRequest &r : requestsTo("/1.1/lists/members.json"))
            out.push_back(r.queryValue("cursor"));
        return out;
    }
    // Builds a members reply from the given user JSON; an empty next leaves out next_cursor_str
    // altogether, modelling a reply with no cursor rather than one with an empty cursor.
    static FakeReply page(const std::string &users, const std::string &next)
    {
        std::string body = "{\"users\":[" + users + "]";
        if (!next.empty())
            body += ",\"next_cursor_str\":\"" + next + "\"";
        return FakeReply::json(body + "}");
    }
};

TEST_F(SearchListTest, PagesByCursorUntilZero)
{
    std::vector<long long> members;
    for (long long id = 1; id <= 45; ++id)
        members.push_back(id);
    // 45 members served 20 per page gives pages of 20, 20 and 5, hence the three requests checked
    // below, starting from cursor -1.
    m_fake.setListMembers("Owner", "my-list", members, 20);
    // Blacklisting member 3 shows its profile is still stored in userinfo (45 rows) but left out
    // of the results in tempsearch (44 rows).
    exec("insert into blacklist (txtid, id) values ('member3', '3')");
    searchlist run(m_host, account(), QStringLiteral("owner"), QStringLiteral("my-list"), options());
    runToEnd(run);
    EXPECT_EQ(cursors(), (std::vector<std::string>{"-1", "1001", "1002"}));
    EXPECT_EQ(count("select count(*) from userinfo"), 45);
    EXPECT_EQ(count("select count(*) from tempsearch"), 44);
    EXPECT_EQ(m_host.linesStartingWith("status:"),
              (QStringList{"Searching for list...", "Getting user data from page 1",
                           "Getting user data from page 2", "Getting user data from page 3"}));
}

TEST_F(SearchListTest, EndsOnAMissingEmptyOrRepeatedCursor)
{
    const std::string user = FakeSearch::userJson(1, "one");
    for (const std::string &next : {std::string(), std::string("7"), std::string("-1")}) {
        // Clearing the recorded requests and using a fresh host per pass keeps each cursor count
        // and each host's output to that pass alone.
        m_service.clearRequests();
        // "7" then "7" again is repeated; "-1" repeats the first cursor.
        m_fake.intercept([user, next](const FakeRequest &, int) -> std::optional<FakeReply> {
            return page(user, next.empty() ? "" : next);
        });
        FakeHost host;
        searchlist run(host, account(), QStringLiteral("owner"), QStringLiteral("list"), options());
        runToEnd(run);
        // Only the 7 pass sends a second request, with cursor 7; the other two passes stop after
        // the first. Each pass leaves exactly one results row.
        EXPECT_EQ(cursors().size(), next == "7" ? 2u : 1u) << next;
        EXPECT_EQ(count("select count(*) from tempsearch"), 1);
    }
}

TEST_F(SearchListTest, SlugAndOwnerAreEncodedIntoExactlyThreeParameters)
{
    // A single page whose next cursor is 0 ends the run after one request.
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> { return page("", "0"); });
    // The slug carries a blank, an ampersand and an equals sign that would otherwise smuggle a
    // second cursor parameter into the query.
    searchlist run(m_host, account(), QStringLiteral("owner"), QStringLiteral("a b&cursor=5"), options());
    runToEnd(run);
    const std::vector<FakeRequest> sent = requestsTo("/1.1/lists/members.json");
    ASSERT_EQ(sent.size(), 1u);
    // Parameters go out in the order slug, owner_screen_name, cursor, with the owner passed as
    // given.
    EXPECT_EQ(sent[0].rawQuery, "slug=a%20b%26cursor%3D5&owner_screen_name=owner&cursor=-1");
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(SearchListTest, AReplyWithoutUsersEndsTheRun)
{
    // No members are configured for this owner and slug, so the fake's reply carries no users
    // list; the run stops after one request, stores nothing and still reports a raw line and the
    // results.
    searchlist run(m_host, account(), QStringLiteral("nobody"), QStringLiteral("nothing"), options());
    runToEnd(run);
    EXPECT_EQ(cursors().size(), 1u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 0);
    EXPECT_TRUE(m_host.lines().contains("raw"));
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(SearchListTest, UnauthorizedEndsWithTheServicesMessage)
{
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> {
        return FakeReply::json(FakeSearch::errorBody(89, "Invalid or expired token."), 401);
    });
    searchlist run(m_host, account(), QStringLiteral("owner"), QStringLiteral("list"), options());
    runToEnd(run);
    EXPECT_EQ(cursors().size(), 1u);
    // A 401 with an error body stops paging at once; the host gets one message combining the HTTP
    // status with the service's own error text.
    EXPECT_EQ(m_host.linesStartingWith("message:"),
              QStringList{"Twitter refused the request: HTTP 401 - Invalid or expired token."});
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(SearchListTest, FixturePageIsWritten)
{
    // Uses a recorded reply when one is available and skips otherwise, so the suite still passes
    // without it.
    const std::optional<FakeReply> recorded = fixtureReply(QStringLiteral("lists-members"));
    if (!recorded)
        GTEST_SKIP() << "recorded service replies are absent";
    m_service.on("GET", "/1.1/lists/members.json", *recorded);
    // Clearing the intercept lets the route registered on m_service answer every members request
    // with the recorded page.
    m_fake.intercept(nullptr);
    searchlist run(m_host, account(), QStringLiteral("Twitter"), QStringLiteral("Official-Twitter-Accounts"),
                   options());
    runToEnd(run);
    // The recorded page points on to a next page; the fake repeats the same
    // page, whose cursor is then a repeated one.
    EXPECT_EQ(cursors(), (std::vector<std::string>{"-1", "4611686021442659676"}));
    // The recorded page yields 20 result rows, and a member's screen name is stored under its full
    // 64-bit id.
    EXPECT_EQ(count("select count(*) from tempsearch"), 20);
    EXPECT_EQ(column("select screenname from userinfo where id = 766296039036948480"),
              QStringList{"momentsmena"});
}

} // namespace
