/*
 * Tests the keyword search, which pages through the service's tweet search newest first and writes
 * each tweet's author once to userinfo and tempsearch. Each later page asks for tweets up to the
 * previous page's last id plus one, so it repeats that tweet. Paging ends on a page that brings
 * nothing older, or when Max Results is reached. The KeywordSearch fixture fills the fake with
 * tweets and reads back each request's max_id.
 */
#include "platform/mycurl.h"
#include "search/searchkeyword.h"
#include "searchfixture.h"
#include "service/twittercurl.h"
#include "support/guithreaduses.h"
#include "text/catalogue.h"

#include <QUrlQuery>

namespace {

struct QueryCase
{
    const char *name;
    KeywordCriteria criteria;
    const char *query;
};

class KeywordQuery : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(KeywordQuery, IsBuiltInTheServiceOrder)
{
    EXPECT_EQ(searchkeyword::baseQuery(GetParam().criteria), QString::fromUtf8(GetParam().query));
}

// Criteria are keywords, place, radius, result type, language and Max Results. The query puts
// result_type first, then lang only when it is set, then the place with the radius in miles as
// geocode, then count=100, and last the percent-encoded keywords as q. With neither keywords nor a
// place the query is empty, whatever the rest holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordQuery,
    ::testing::Values(QueryCase{"KeywordsOnly",
                                {"coffee shop", "", "25", "recent", "", "500"},
                                "result_type=recent&count=100&q=coffee%20shop"},
                      QueryCase{"PlaceOnly",
                                {"", "51.5,-0.12", "25", "mixed", "", "500"},
                                "result_type=mixed&geocode=51.5%2C-0.12%2C25mi&count=100&q="},
                      QueryCase{
                          "Everything",
                          {"a&b=c", "51.5,-0.12", "5", "popular", "zh-tw", "500"},
                          "result_type=popular&lang=zh-tw&geocode=51.5%2C-0.12%2C5mi&count=100&q=a%26b%3Dc"},
                      QueryCase{"Nothing", {"", "", "25", "recent", "en", "500"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

class KeywordSearch : public SearchFixture
{
protected:
    // `authors` users, each with `perAuthor` tweets; tweet ids fall by 10 from
    // one tweet to the next, as the service's ids are not consecutive.
    void addTweets(int authors, int perAuthor)
    {
        // Ten is taken off before each use, so the first tweet gets 1149825924029980674.
        long long tweetId = 1149825924029980684LL;
        for (int a = 0; a < authors; ++a)
            m_fake.addUser(1000 + a, "author" + std::to_string(a));
        // Tweets go in round by round, so every author's tweet t is newer than any author's tweet
        // t + 1.
        for (int t = 0; t < perAuthor; ++t)
            for (int a = 0; a < authors; ++a)
                m_fake.addTweet(tweetId -= 10, 1000 + a,
                                "tweet " + std::to_string(t) + " of " + std::to_string(a));
    }
    KeywordCriteria criteria(const char *maxResults = "500")
    {
        // The criteria are keywords "coffee", no place, a 25-mile radius, recent tweets and any
        // language.
        return {"coffee", "", "25", "recent", "", maxResults};
    }
    std::vector<std::string> maxIds()
    {
        std::vector<std::string> out;
        for (const FakeRequest &r : requestsTo("/1.1/search/tweets.json"))
            out.push_back(r.queryValue("max_id"));
        return out;
    }
};

TEST_F(KeywordSearch, WritesEachAuthorOnceAndPagesByExactMaxId)
{
    addTweets(150, 2); // 300 tweets: three full pages, newest first
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);

    // 150 authors with two tweets each give 150 rows: an author's second tweet adds no row.
    EXPECT_EQ(count("select count(*) from tempsearch"), 150);
    EXPECT_EQ(count("select count(*) from userinfo"), 150);
    // The first tweet read of an author supplies the last status.
    EXPECT_EQ(column("select lasttweet from tempsearch where screenname = 'author7'"),
              QStringList{"tweet 0 of 7"});
    // "1/1" means that all rows of the run share one transaction id and one update time.
    EXPECT_EQ(column("select count(distinct txnid) || '/' || count(distinct lastupdated) from userinfo"),
              QStringList{"1/1"});

    // Each page starts again with the last tweet of the page before, so the
    // pages bring 100, 99, 99, 2 and then only that repeated tweet: nothing
    // older, so no sixth request although Max Results allows it.
    const std::vector<std::string> ids = maxIds();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], "");
    EXPECT_EQ(ids[1], "1149825924029979685"); // the 100th tweet, 1149825924029979684, + 1, exactly
    // Page 2 ends at the 199th tweet, 1149825924029980684 - 1990 = 1149825924029978694, so page 3
    // asks for that id + 1.
    EXPECT_EQ(ids[2], "1149825924029978695");
    // The fifth request still shows its page status, though it brings no new tweet.
    EXPECT_EQ(m_host.linesStartingWith("status:").last(), "Searching page 5...");
    const QStringList lines = m_host.lines();
    EXPECT_EQ(lines.first(), "busy:1");
    // The run opens with busy:1 and closes with start:1, label:0, busy:0 and then the results.
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"start:1", "label:0", "busy:0", "results"}));
    EXPECT_TRUE(m_host.linesStartingWith("message:").isEmpty());
}

TEST_F(KeywordSearch, PageCountComesFromMaxResults)
{
    addTweets(300, 1);
    searchkeyword run(m_host, account(), criteria("100"), options());
    runToEnd(run);
    // A Max Results of 100 fits one page of count=100, so there is a single request and 100 rows.
    EXPECT_EQ(requestsTo("/1.1/search/tweets.json").size(), 1u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 100);
}

TEST_F(KeywordSearch, EmptyCriteriaMakeNoRequestAndShowEmptyResults)
{
    exec("insert into tempsearch (id, screenname) values (1, 'old')");
    searchkeyword run(m_host, account(), {"", "", "25", "recent", "", "500"}, options());
    runToEnd(run);
    EXPECT_EQ(m_service.requestCount(), 0u);
    // Unlike the profile search, empty criteria clear the results shown: the old row is gone and
    // "clear" is sent.
    EXPECT_EQ(count("select count(*) from tempsearch"), 0);
    EXPECT_TRUE(m_host.lines().contains("clear"));
    EXPECT_EQ(m_host.lines().last(), "results");
}

// A search of an account that cannot sign (no consumer key and secret, the
// case of an account that never logged in) or that must not go out (proxies
// on, none chosen) sends nothing and ends with a message saying why, never
// with the transfer library's abort text.
struct UnsentCase
{
    const char *name;
    bool consumer;
    bool proxyOn;
    const char16_t *key;
};

class UnsentSearch : public KeywordSearch, public ::testing::WithParamInterface<UnsentCase>
{
};

TEST_P(UnsentSearch, EndsWithAClearMessage)
{
    const UnsentCase &c = GetParam();
    addTweets(3, 1);
    SigningState state;
    state.login = QStringLiteral("tester");
    if (c.consumer)
        state.consumer = {QStringLiteral("ckey"), QStringLiteral("csecret")};
    state.token = QStringLiteral("token");
    state.tokenSecret = QStringLiteral("secret");
    state.proxy.use = c.proxyOn;
    // The account builds each request through GetTwitterCURL with this state.
    const SearchAccount signing{QStringLiteral("tester"), [state](const QString &method, const QString &url,
                                                                  const QString &parameterText) {
                                    return GetTwitterCURL(state, method, url, parameterText);
                                }};
    searchkeyword run(m_host, signing, criteria(), options());
    runToEnd(run);
    EXPECT_EQ(m_service.requestCount(), 0u);
    // Exactly one message is shown, the catalogue text for the case's key.
    EXPECT_EQ(m_host.linesStartingWith("message:"), QStringList{Text::get(c.key)});
    EXPECT_EQ(m_host.lines().last(), "results");
}

INSTANTIATE_TEST_SUITE_P(
    KeywordSearch, UnsentSearch,
    ::testing::Values(UnsentCase{"NoConsumerKey", false, false, u"App.kRequest_no_consumer"},
                      UnsentCase{"ProxiesOnButNoneChosen", true, true, u"App.kRequest_no_proxy"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeywordSearch, PurgeDropsUsersActedOnAndBlacklisted)
{
    addTweets(4, 1);
    // Status 1 in ids drops author0, and the blacklist drops author2. Status 0 does not count as
    // acted on, so author1 stays. All four are still stored in userinfo.
    exec("insert into ids (id, txtid, status) values (1000, 'author0', 1)");
    exec("insert into ids (id, txtid, status) values (1001, 'author1', 0)");
    exec("insert into blacklist (txtid, id) values ('author2', '1002')");
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(column("select screenname from tempsearch order by id"), (QStringList{"author1", "author3"}));
    EXPECT_EQ(count("select count(*) from userinfo"), 4);
}

TEST_F(KeywordSearch, StopBetweenPagesEndsAfterThatPage)
{
    addTweets(400, 1);
    m_host.onLine = [this](const QString &line) {
        // Stop is pressed as page 2's status appears, so page 2 is still requested and written.
        if (line == "status:Searching page 2...")
            m_host.stop = true;
    };
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(requestsTo("/1.1/search/tweets.json").size(), 2u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 199); // page 2 starts with page 1's last author
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(KeywordSearch, RateLimitRefusalWaitsForTheResetAndGoesOn)
{
    addTweets(150, 1);
    const qint64 reset = m_clock.unixNow() + 120;
    m_fake.intercept([reset](const FakeRequest &, int n) -> std::optional<FakeReply> {
        // Only the second request is refused, with no calls left and the reset 120 s ahead.
        if (n != 1)
            return std::nullopt;
        FakeReply refused = FakeReply::json(FakeSearch::errorBody(88, "Rate limit exceeded"), 429);
        refused.headers = {{"x-rate-limit-remaining", "0"}, {"x-rate-limit-reset", std::to_string(reset)}};
        return refused;
    });
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);

    const std::vector<std::string> ids = maxIds();
    ASSERT_EQ(ids.size(), 4u); // page 1, the refused page 2, page 2 again, the last page
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_EQ(count("select count(*) from tempsearch"), 150);
    // The pause lasts past the reset plus ten seconds: 120 + 10 = 130 s on the fake clock.
    EXPECT_GE(m_clock.sleptMs(), 130 * 1000);
    // There is one paused status, and the refusal shows no message because the run goes on.
    EXPECT_EQ(m_host.linesStartingWith("status:Paused.  Waiting for Twitter rate limit to reset at ").size(),
              1);
    EXPECT_TRUE(m_host.linesStartingWith("message:").isEmpty());
}

TEST_F(KeywordSearch, UsedUpLimitMakesTheNextPageWait)
{
    addTweets(150, 1);
    const qint64 reset = m_clock.unixNow() + 60;
    // The first reply reports no calls left with the reset 60 s ahead; the next page waits at
    // least 60 + 10 = 70 s.
    m_fake.setRateLimit([reset](int n) { return std::pair<long long, long long>(n == 0 ? 0 : 50, reset); });
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(count("select count(*) from tempsearch"), 150);
    EXPECT_GE(m_clock.sleptMs(), 70 * 1000);
}

TEST_F(KeywordSearch, StopDuringRateLimitWaitEndsTheRun)
{
    addTweets(150, 1);
    // Every reply reports none left with the reset 900 s ahead, so the run pauses after page 1.
    // The stop set on the paused status ends it with page 1's 100 rows.
    m_fake.setRateLimit([this](int) { return std::pair<long long, long long>(0, m_clock.unixNow() + 900); });
    m_host.onLine = [this](const QString &line) {
        if (line.startsWith("status:Paused."))
            m_host.stop = true;
    };
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(requestsTo("/1.1/search/tweets.json").size(), 1u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 100);
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(KeywordSearch, OverCapacityEndsWithWhatEarlierPagesWrote)
{
    addTweets(150, 1);
    // The second request answers 503 with code 130. Page 1's 100 rows stay, and the message is the
    // fixed over-capacity text.
    m_fake.intercept([](const FakeRequest &, int n) -> std::optional<FakeReply> {
        if (n != 1)
            return std::nullopt;
        return FakeReply::json(FakeSearch::errorBody(130, "Over capacity"), 503);
    });
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(m_host.linesStartingWith("message:"), QStringList{"Twitter is over capacity"});
    EXPECT_EQ(count("select count(*) from tempsearch"), 100);
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(KeywordSearch, UnauthorizedEndsWithTheServicesMessage)
{
    addTweets(150, 1);
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> {
        // Every request is refused with 401, so the run ends after its first request.
        return FakeReply::json(FakeSearch::errorBody(89, "Invalid or expired token."), 401);
    });
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(requestsTo("/1.1/search/tweets.json").size(), 1u);
    // The message joins the HTTP status and the service's own message text.
    EXPECT_EQ(m_host.linesStartingWith("message:"),
              QStringList{"Twitter refused the request: HTTP 401 - Invalid or expired token."});
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(KeywordSearch, OverCapacityWordsInAUsersTextAreJustText)
{
    // The over-capacity words sit only in a user's name and a tweet's text; the run shows no
    // message and stores the name as it is.
    m_fake.addRawUser(7, "busy", FakeSearch::userJson(7, "busy", "We are OVER CAPACITY today"));
    m_fake.addTweet(5000, 7, "over capacity again");
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_TRUE(m_host.linesStartingWith("message:").isEmpty());
    EXPECT_EQ(column("select name from tempsearch"), QStringList{"We are OVER CAPACITY today"});
}

TEST_F(KeywordSearch, FailedTransferIsAConnectionFailure)
{
    EndpointSet hosts = Endpoints::get();
    hosts.api = QStringLiteral("http://127.0.0.1:1"); // nothing listens there
    Endpoints::set(hosts);
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    const QStringList messages = m_host.linesStartingWith("message:");
    ASSERT_EQ(messages.size(), 1);
    // A failed transfer is reported as a connection failure, with text starting "Could not connect
    // to Twitter".
    EXPECT_TRUE(messages[0].startsWith("Could not connect to Twitter")) << messages[0].toStdString();
    EXPECT_EQ(m_host.lines().last(), "results");
}

TEST_F(KeywordSearch, StringWhereACountBelongsWritesNoRowAndHarmsNoTable)
{
    // This earlier row must outlive the run.
    exec("insert into userinfo (id, screenname, followers) values (9, 'kept', 5)");
    std::string forged = FakeSearch::userJson(8, "forged");
    const std::string count = "\"followers_count\":8";
    // Turns the followers count into a string holding SQL text. The user must be rejected as a
    // whole, so neither table gains a forged row and 'kept' is still there.
    forged.replace(forged.find(count), count.size(), "\"followers_count\":\"8); DELETE FROM userinfo; --\"");
    m_fake.addRawUser(8, "forged", forged);
    m_fake.addUser(10, "fine");
    // Tweet 5001 is newer, so the forged author is read before 'fine'; its rejection must not keep
    // 'fine' from being written.
    m_fake.addTweet(5001, 8, "a");
    m_fake.addTweet(5000, 10, "b");
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(column("select screenname from userinfo order by id"), (QStringList{"kept", "fine"}));
    EXPECT_EQ(column("select screenname from tempsearch"), QStringList{"fine"});
}

TEST_F(KeywordSearch, WithoutAnAccountNothingStarts)
{
    searchkeyword run(m_host, SearchAccount{}, criteria(), options());
    // Without an account, begin refuses with this text and the host gets no line.
    EXPECT_EQ(run.begin(), "You must select a user first");
    EXPECT_TRUE(m_host.lines().isEmpty());
}

// The account's file is opened on the run's own thread, never on the thread
// that starts it (the GUI thread, which must not wait on a worker's lock); a
// file that cannot be opened ends the run there, the page put back and the
// message told, with nothing asked of the service.
TEST_F(KeywordSearch, OpensTheAccountOnItsOwnThreadAndEndsWhenItCannot)
{
    GuiThreadUses uses;
    // The fixture's own connection is exempt; any other use of the database on the calling thread
    // is recorded.
    uses.exempt(m_db);
    m_fake.addUser(10, "fine");
    m_fake.addTweet(5000, 10, "b");
    searchkeyword run(m_host, account(), criteria(), options());
    runToEnd(run);
    // An empty text means the account file opened.
    EXPECT_EQ(run.notConnectedMessage(), QString());
    EXPECT_EQ(column("select screenname from tempsearch"), QStringList{"fine"});
    EXPECT_TRUE(uses.uses().isEmpty()) << uses.text();

    FakeHost host;
    // "nobody" has no account file, so opening it on the run's thread fails.
    searchkeyword unknown(host, {QStringLiteral("nobody"), unsignedRequests()}, criteria(), options());
    // Taken before the run, so the check below sees only this run's requests.
    const size_t requests = m_service.requestCount();
    // begin still returns empty text: the failure comes later, on the run's thread.
    ASSERT_EQ(unknown.begin(), QString());
    ASSERT_TRUE(unknown.wait(20000));
    EXPECT_EQ(host.lines(), (QStringList{"start:1", "busy:0", "message:Could not connect to database"}));
    EXPECT_EQ(unknown.notConnectedMessage(), "Could not connect to database");
    EXPECT_EQ(m_service.requestCount(), requests);
    EXPECT_TRUE(uses.uses().isEmpty()) << uses.text();
}

} // namespace

// A search whose statements wait on a file another connection keeps locked:
// the user's Stop ends the run while the lock is still held, and nothing is
// told of the statements it cut short; a lock that outlasts the wait is told
// once (not once per statement) and ends the run.
struct LockedFileCase
{
    const char *name;
    bool userStops;
};

class LockedFile : public KeywordSearch, public ::testing::WithParamInterface<LockedFileCase>
{
};

TEST_P(LockedFile, StopEndsTheWaitAndOneFailureIsToldOnce)
{
    addTweets(150, 2);
    // begin immediate takes SQLite's reserved lock through the fixture's connection, so the run's
    // writes wait on it.
    exec(QStringLiteral("begin immediate")); // held until the run has ended
    RunOptions opts = options();
    if (GetParam().userStops)
        m_host.onLine = [this](const QString &line) {
            // The stop is set as soon as the run reports busy, before its statements get past the
            // lock.
            if (line == "busy:1")
                m_host.stop = true;
        };
    else
        opts.busyTimeoutMs = 200; // stands in for the connection's 20 s
    searchkeyword run(m_host, account(), criteria(), opts);
    ASSERT_EQ(run.begin(), QString());
    // Well under one statement's default wait of 20 s.
    EXPECT_TRUE(run.wait(10000)) << "the run waited out the lock";
    // Releases the lock so that a run still waiting can finish.
    exec(QStringLiteral("commit"));
    ASSERT_TRUE(run.wait(60000));
    const QStringList told = m_host.linesStartingWith("message:");
    if (GetParam().userStops)
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    else
        EXPECT_EQ(told, QStringList{"Database Error 5 - database is locked"});
    // At most one search request goes out before the run ends.
    EXPECT_LE(requestsTo("/1.1/search/tweets.json").size(), 1u);
    EXPECT_EQ(m_host.lines().last(), "results");
}

INSTANTIATE_TEST_SUITE_P(KeywordSearch, LockedFile,
                         ::testing::Values(LockedFileCase{"UserStops", true},
                                           LockedFileCase{"LockOutlastsTheWait", false}),
                         [](const auto &info) { return std::string(info.param.name); });
