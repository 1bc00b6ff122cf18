/*
 * Drives a local fake HTTP service through the program's curl wrapper: each test scripts routes or
 * replies on a FakeService, sends requests with MyCURL via the fetch helper, and checks both the
 * reply and what the fake recorded. Routes match on method and path, as exact, prefix or
 * whole-path regex, and registering the same exact route again replaces its reply. Unmatched
 * requests get a 404 error body and are still counted. Replies can be sequences, handlers that
 * read the decoded request, extra headers, a delay, or a stall that never finishes, and the fake
 * must still shut down during a stall.
 */
#include "platform/mycurl.h"
#include "support/fakeservice.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Gathers the outcome of one fetch, so a test can check the curl result, the status, the body and
// the raw header block separately.
struct Reply
{
    int rc = -1;
    int status = 0;
    std::string body;
    // The raw response header block, with its CRLF line endings, which
    // SendsScriptedHeadersInLowerCaseOnce searches by substring.
    QByteArray head;
};

// Uses a fresh MyCURL per call, so no options or output carry over between requests. The method is
// always sent as a custom verb, but post fields are set only for POST, so a GET never carries a
// body. Perform runs synchronously, and everything is copied out before the handle is destroyed.
Reply fetch(const FakeService &fake, const std::string &method, const std::string &pathAndQuery,
            const QByteArray &postFields = {}, const QStringList &headers = {})
{
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + QString::fromStdString(pathAndQuery));
    t.setOptionCustomRequest(QString::fromStdString(method));
    if (method == "POST")
        t.setOptionPostFields(postFields);
    t.setOptionHTTPHeader(headers);
    Reply r;
    r.rc = t.Perform();
    r.status = t.GetInfoResponseCode();
    r.body = t.output.toStdString();
    r.head = t.head;
    return r;
}

} // namespace

// An unmatched path gets status 404 with the service's error JSON, and the request is still
// counted.
TEST(FakeService, UnknownPathGetsTheServiceErrorBody)
{
    FakeService fake;
    const Reply r = fetch(fake, "GET", "/1.1/nothing/here.json");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, R"({"errors":[{"code":34,"message":"Sorry, that page does not exist."}]})");
    EXPECT_EQ(fake.requestCount(), 1u); // unmatched requests are recorded too
}

// An exact route refuses "/a.json.extra". A prefix route takes any path that starts with its
// prefix, but only for its own method. A regex must match the whole path, so ".jsonx" falls
// through to 404. Registering "/a.json" again replaces the first reply, and clearRoutes empties
// the table, so the path goes back to 404.
TEST(FakeService, MatchesExactPrefixAndRegexRoutesLastRegisteredFirst)
{
    FakeService fake;
    fake.on("GET", "/a.json", FakeReply::json("\"exact\""));
    fake.onPrefix("POST", "/1.1/statuses/retweet/", FakeReply::json("\"prefix\""));
    fake.onRegex("GET", R"(/1\.1/statuses/show/\d+\.json)", FakeReply::json("\"regex\""));

    EXPECT_EQ(fetch(fake, "GET", "/a.json").body, "\"exact\"");
    EXPECT_EQ(fetch(fake, "GET", "/a.json.extra").status, 404);
    EXPECT_EQ(fetch(fake, "POST", "/1.1/statuses/retweet/123.json").body, "\"prefix\"");
    EXPECT_EQ(fetch(fake, "GET", "/1.1/statuses/retweet/123.json").status, 404); // method matters
    EXPECT_EQ(fetch(fake, "GET", "/1.1/statuses/show/99.json").body, "\"regex\"");
    EXPECT_EQ(fetch(fake, "GET", "/1.1/statuses/show/99.jsonx").status, 404); // whole path

    fake.on("GET", "/a.json", FakeReply::json("\"override\"", 201));
    const Reply overridden = fetch(fake, "GET", "/a.json");
    EXPECT_EQ(overridden.status, 201);
    EXPECT_EQ(overridden.body, "\"override\"");

    fake.clearRoutes();
    EXPECT_EQ(fetch(fake, "GET", "/a.json").status, 404);
}

// Replies are served in order. Once the list runs out, the last one repeats, so calls three and
// four both get "last" with status 429.
TEST(FakeService, SequenceRepeatsItsLastReply)
{
    FakeService fake;
    fake.onSequence("GET", "/1.1/followers/ids.json",
                    {FakeReply::json("1"), FakeReply::json("2"), FakeReply::json("last", 429)});
    EXPECT_EQ(fetch(fake, "GET", "/1.1/followers/ids.json").body, "1");
    EXPECT_EQ(fetch(fake, "GET", "/1.1/followers/ids.json").body, "2");
    EXPECT_EQ(fetch(fake, "GET", "/1.1/followers/ids.json").status, 429);
    EXPECT_EQ(fetch(fake, "GET", "/1.1/followers/ids.json").body, "last");
}

// The handler receives decoded fields: "%2F" becomes "/" and "+" becomes a space. A repeated key
// such as "b" stays as two entries in arrival order. rawQuery and body keep the bytes exactly as
// sent.
TEST(FakeService, HandlerSeesTheDecodedRequest)
{
    FakeService fake;
    fake.on("GET", "/1.1/friends/ids.json", [](const FakeRequest &r) {
        return FakeReply::json(R"({"cursor":")" + r.queryValue("cursor") + "\"}");
    });
    EXPECT_EQ(fetch(fake, "GET", "/1.1/friends/ids.json?cursor=1234&screen_name=x").body,
              R"({"cursor":"1234"})");

    fake.on("POST", "/form", [](const FakeRequest &r) { return FakeReply::json(r.formValue("text")); });
    const Reply posted = fetch(fake, "POST", "/form?b=%2F&a=1+2&b=two", "text=a+b%26c&user_id=1%2C2",
                               {"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(posted.body, "a b&c");
    const FakeRequest r = fake.lastRequest();
    EXPECT_EQ(r.rawQuery, "b=%2F&a=1+2&b=two");
    EXPECT_EQ(r.query, (FakeFields{{"b", "/"}, {"a", "1 2"}, {"b", "two"}}));
    EXPECT_EQ(r.form, (FakeFields{{"text", "a b&c"}, {"user_id", "1,2"}}));
    EXPECT_EQ(r.body, "text=a+b%26c&user_id=1%2C2");
}

// Header lookup ignores case. Surrounding spaces are trimmed ("  padded  " gives "padded"), but
// percent escapes are not decoded. An absent header reads as an empty string, so only hasHeader
// tells absent from empty. Host is present even though the test never set it.
TEST(FakeService, RecordsHeaderValuesAsSentWithoutRegardToCase)
{
    FakeService fake;
    const std::string auth = R"(OAuth oauth_nonce="abc", oauth_signature="tnnArxj06cWHq44gCs1OSKk%2FjLY%3D")";
    fetch(fake, "GET", "/x", {},
          {QString::fromStdString("Authorization: " + auth), "X-Mixed-Case:  padded  "});
    const FakeRequest r = fake.lastRequest();
    EXPECT_EQ(r.header("authorization"), auth); // the percent escapes are kept
    EXPECT_EQ(r.header("AUTHORIZATION"), auth);
    EXPECT_EQ(r.header("x-mixed-case"), "padded");
    EXPECT_TRUE(r.hasHeader("Host"));
    EXPECT_FALSE(r.hasHeader("X-Absent"));
    EXPECT_EQ(r.header("X-Absent"), "");
}

// The 2000 ids run from 1000000000000 to 1000000001999, 13 digits each, joined by "%2C". The raw
// body must arrive intact. After decoding, each "%2C" becomes one comma, giving 2000*13 + 1999 =
// 27999 characters.
TEST(FakeService, AcceptsLargeFormBodies)
{
    FakeService fake;
    fake.on("POST", "/1.1/users/lookup.json", FakeReply::json("[]"));
    std::string ids;
    for (int i = 0; i < 2000; ++i)
        ids += (i ? "%2C" : "") + std::to_string(1000000000000LL + i);
    const Reply r = fetch(fake, "POST", "/1.1/users/lookup.json", QByteArray::fromStdString("user_id=" + ids),
                          {"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(fake.lastRequest().body, "user_id=" + ids);
    EXPECT_EQ(fake.lastRequest().formValue("user_id").size(), 2000u * 13 + 1999);
}

// Scripted headers appear exactly as written, lowercase. Counting case-insensitively checks that
// no second content-type line, in any case, is sent beside the scripted one.
TEST(FakeService, SendsScriptedHeadersInLowerCaseOnce)
{
    FakeService fake;
    FakeReply reply = FakeReply::json("{}");
    reply.headers = {{"x-rate-limit-remaining", "0"}, {"content-type", "text/plain"}};
    fake.on("GET", "/x", reply);
    const QByteArray head = fetch(fake, "GET", "/x").head;
    EXPECT_TRUE(head.contains("\r\nx-rate-limit-remaining: 0\r\n"));
    EXPECT_TRUE(head.contains("\r\ncontent-type: text/plain\r\n"));
    EXPECT_EQ(head.toLower().count("content-type:"), 1);
}

// A 200 ms delay before the reply must still end in a complete body rather than a client error.
TEST(FakeService, DelayedReplyStillArrives)
{
    FakeService fake;
    FakeReply reply = FakeReply::json("\"late\"");
    reply.delay = 200ms;
    fake.on("GET", "/slow", reply);
    EXPECT_EQ(fetch(fake, "GET", "/slow").body, "\"late\"");
}

// waitForRequests confirms the stalled request has reached the fake before teardown starts, so the
// reset really interrupts a reply in flight. Destroying the fake on its own thread turns a hang
// into a ten-second failure instead of a blocked test run. The client then has to return a non-OK
// code, because the body never finished.
TEST(FakeService, StopsWhileAReplyStalls)
{
    auto fake = std::make_unique<FakeService>();
    FakeReply reply;
    reply.stall = true;
    fake->on("GET", "/stall", reply);
    MyCURL t;
    t.setOptionURL(fake->baseUrl() + "/stall");
    auto result = std::async(std::launch::async, [&t] { return t.Perform(); });
    ASSERT_TRUE(fake->waitForRequests(1, 5s));

    auto stopped = std::async(std::launch::async, [&fake] { fake.reset(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready) << "the fake did not stop";
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_NE(result.get(), CURLE_OK); // the body never completed
}
