// Every search kind says so when a reply cannot be read (a cut body, an error
// page, a refusal) instead of ending silently with no results.
#include "search/idlistsearch.h"
#include "search/searchbio.h"
#include "search/searchkeyword.h"
#include "search/searchlist.h"
#include "searchfixture.h"
#include "text/catalogue.h"

namespace {

// One row of the parameterised test: which search to run, which request path to spoil and how, and
// what the run must then show.
struct UnreadableCase
{
    const char *name;
    SearchKind kind;
    const char *path; // the request answered with status and body
    // HTTP status of the spoiled reply, so a 200 with a broken body can be told apart from a
    // refusal.
    int status;
    const char *body;
    const char *message; // the message shown; "" none
    int found;           // users in the results
};

// Expected message for any reply body that cannot be parsed, whatever its status or search kind.
const char *const kNotRead = "The service's reply could not be read.";

class UnreadableReply : public SearchFixture, public ::testing::WithParamInterface<UnreadableCase>
{
protected:
    // Builds a run of the given kind on the shared host, account and options; keyword and bio runs
    // both look for coffee, matching the seeded tweets, while the follower, following and list
    // runs target the ids seeded for source and for owner and slug.
    std::unique_ptr<SearchRun> makeRun(SearchKind kind)
    {
        switch (kind) {
        case SearchKind::Keyword: {
            KeywordCriteria k;
            k.keywords = QStringLiteral("coffee");
            k.maxResults = QStringLiteral("300");
            return std::make_unique<searchkeyword>(m_host, account(), k, options());
        }
        case SearchKind::Bio: {
            BioCriteria b;
            b.keywords = QStringLiteral("coffee");
            return std::make_unique<searchbio>(m_host, account(), b, options());
        }
        case SearchKind::Followers:
            return std::make_unique<searchfollowers>(m_host, account(), QStringLiteral("source"), options());
        case SearchKind::Following:
            return std::make_unique<searchfollowing>(m_host, account(), QStringLiteral("source"), options());
        case SearchKind::List:
            return std::make_unique<searchlist>(m_host, account(), QStringLiteral("owner"),
                                                QStringLiteral("slug"), options());
        }
        // Reached only for a value no case above handles.
        return nullptr;
    }
};

} // namespace

TEST_P(UnreadableReply, IsSaidAndTheRunEndsWithWhatItRead)
{
    const UnreadableCase &c = GetParam();
    // Two users everywhere the service is asked normally.
    std::vector<long long> ids;
    for (long long id : {1, 2}) {
        // Each user gets one tweet whose id is 100 plus the user id, so a keyword search finds two
        // matches when nothing is spoiled.
        m_fake.addUser(id, "user" + std::to_string(id));
        m_fake.addTweet(100 + id, id, "coffee");
        ids.push_back(id);
    }
    m_fake.setFollowers("source", ids);
    m_fake.setFriends("source", ids);
    // Seeding every lookup means a failure can only come from the one spoiled path.
    m_fake.setListMembers("owner", "slug", ids);
    const std::string path = c.path;
    const int status = c.status;
    const std::string body = c.body;
    if (c.kind == SearchKind::Bio) // the profile-search service is no API path
        m_service.on("GET", path, FakeReply::json(body, status));
    else
        m_fake.intercept([path, status, body](const FakeRequest &r, int) -> std::optional<FakeReply> {
            // Declining other paths hands them back to the fake's normal answers, so only the
            // chosen step of a multi-request search is spoiled, such as the users lookup after the
            // follower ids.
            if (r.path != path)
                return std::nullopt;
            return FakeReply::json(body, status);
        });

    const std::unique_ptr<SearchRun> run = makeRun(c.kind);
    runToEnd(*run);
    const QStringList messages = m_host.linesStartingWith("message:");
    // An empty expected message means the run must show none; otherwise exactly one, equal to the
    // expected text.
    if (*c.message)
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
    else
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // Found is zero in every listed case, so a spoiled reply leaves no partial rows, even when an
    // earlier request such as the follower ids succeeded.
    EXPECT_EQ(count("select count(*) from tempsearch"), c.found);
    // Whatever went wrong, the last host line shows the run still ended by presenting results.
    EXPECT_EQ(m_host.lines().last(), "results");
}

// Cases pair broken replies with well-formed empty ones. A cut body or an HTML page gives the
// unreadable message. A 404 or 503 gives the refusal text, with the service's message appended
// when the body carries one. An empty but valid reply, including a bio reply with no body, ends
// quietly with no message. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableReply,
    ::testing::Values(
        UnreadableCase{"KeywordCutBody", SearchKind::Keyword, "/1.1/search/tweets.json", 200,
                       R"({"statuses":[{"id":101,"id_str":"101","text":"cof)", kNotRead, 0},
        UnreadableCase{"KeywordNotFound", SearchKind::Keyword, "/1.1/search/tweets.json", 404,
                       R"({"errors":[{"code":34,"message":"Sorry, that page does not exist."}]})",
                       "The service refused the request: HTTP 404 - Sorry, that page does not exist.", 0},
        UnreadableCase{"KeywordNoTweets", SearchKind::Keyword, "/1.1/search/tweets.json", 200,
                       R"({"statuses":[],"search_metadata":{}})", "", 0},
        UnreadableCase{"FollowersCutIdList", SearchKind::Followers, "/1.1/followers/ids.json", 200,
                       R"({"ids":[1,2,)", kNotRead, 0},
        UnreadableCase{"FriendsCutIdList", SearchKind::Following, "/1.1/friends/ids.json", 200, R"({"ids)",
                       kNotRead, 0},
        UnreadableCase{"FollowersUnknownUser", SearchKind::Followers, "/1.1/followers/ids.json", 404,
                       R"({"errors":[{"code":34,"message":"Sorry, that page does not exist."}]})",
                       "The service refused the request: HTTP 404 - Sorry, that page does not exist.", 0},
        UnreadableCase{"FollowersCutLookup", SearchKind::Followers, "/1.1/users/lookup.json", 200,
                       R"([{"id":2,"id_str":"2","screen_name":"us)", kNotRead, 0},
        UnreadableCase{"FollowersNoLookupMatch", SearchKind::Followers, "/1.1/users/lookup.json", 200, "[]",
                       "", 0},
        UnreadableCase{"ListCutBody", SearchKind::List, "/1.1/lists/members.json", 200,
                       R"({"users":[{"id":1,"id_str":"1")", kNotRead, 0},
        UnreadableCase{"ListEmpty", SearchKind::List, "/1.1/lists/members.json", 200,
                       R"({"users":[],"next_cursor_str":"0"})", "", 0},
        UnreadableCase{"BioErrorPage", SearchKind::Bio, "/search.php", 200, "<html>Busy, try later</html>",
                       kNotRead, 0},
        UnreadableCase{"BioRefused", SearchKind::Bio, "/search.php", 503, "",
                       "The service refused the request: HTTP 503", 0},
        UnreadableCase{"BioNothingFound", SearchKind::Bio, "/search.php", 200, "", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });
