/*
 * Exercises MyCURL and DownloadCURL transfers against a local FakeService. The tests cover
 * collecting the body and raw header block, chunked and stalled replies, posting, custom methods,
 * uploading from data, stopping, TLS verification, protocol and redirect limits, proxy
 * credentials, header redaction and replaying recorded replies. A transfer is set up with
 * setOption calls, then performed, then read through output, head, GetInfoResponseCode and
 * errorText. The Mode parameter runs the shared cases under both Perform and PerformMT. Stop tests
 * run the transfer on another thread while the test thread sets the Cancel flag or calls abort().
 */
#include "platform/cancel.h"
#include "platform/certificatestore.h"
#include "platform/curllibrary.h"
#include "platform/downloadcurl.h"
#include "platform/mycurl.h"
#include "support/fakeservice.h"
#include "support/loadedlibrary.h"
#include "support/tempdatadir.h"

#include <QBuffer>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The two performs; the choice between them by the `multithread` setting is
// tested through the setting (tests/service, MultithreadSetting).
enum class Mode { Perform, PerformMT };

// Dispatches to the perform chosen by the test parameter. The trailing -1 is reached only for a
// value outside the enum, which no instantiation passes.
int perform(CurlTransfer &t, Mode mode)
{
    switch (mode) {
    case Mode::Perform:
        return t.Perform();
    case Mode::PerformMT:
        return t.PerformMT();
    }
    return -1;
}

// Names the instantiated tests after the mode, so a failure reads as, for example,
// TransferModes.StalledServerHitsTheTimeOut/PerformMT.
std::string modeName(const testing::TestParamInfo<Mode> &info)
{
    switch (info.param) {
    case Mode::Perform:
        return "Perform";
    case Mode::PerformMT:
        return "PerformMT";
    }
    return "Unknown";
}

QByteArray bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

// Every line of a raw header block ends with CR LF and the block ends with an empty line.
void expectRawHeaderBlock(const QByteArray &head, const QByteArray &statusLine)
{
    EXPECT_TRUE(head.startsWith(statusLine + "\r\n")) << head.constData();
    EXPECT_TRUE(head.endsWith("\r\n\r\n")) << head.constData();
    // Splitting on LF leaves each CR at the end of its piece. For "HTTP/1.1 200 OK\r\n\r\n" the
    // pieces are "HTTP/1.1 200 OK\r", "\r" and "", so every piece but the last must end in CR and
    // the last must be empty.
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i << ": " << lines[i].constData();
    EXPECT_TRUE(lines.last().isEmpty());
}

// Each test instance builds its own FakeService, so replies registered under one mode never leak
// into the other.
class TransferModes : public testing::TestWithParam<Mode>
{
protected:
    FakeService fake;
};

} // namespace

TEST_P(TransferModes, CollectsBodyAndRawHeaderBlock)
{
    // The id exceeds double precision, so comparing bytes confirms the body is handed over
    // untouched.
    FakeReply reply = FakeReply::json(R"({"id":1234567890123456789,"text":"caf\u00e9"})");
    reply.headers = {{"x-rate-limit-remaining", "70"}, {"x-rate-limit-reset", "1562984896"}};
    fake.on("GET", "/1.1/users/show.json", reply);

    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/users/show.json?screen_name=someone");
    ASSERT_EQ(perform(t, GetParam()), CURLE_OK) << t.errorText().toStdString();

    EXPECT_EQ(t.GetInfoResponseCode(), 200);
    EXPECT_EQ(t.output, bytes(reply.body));
    expectRawHeaderBlock(t.head, "HTTP/1.1 200 OK");
    EXPECT_TRUE(t.head.contains("\r\nx-rate-limit-remaining: 70\r\n"));
    EXPECT_TRUE(t.head.contains("\r\nx-rate-limit-reset: 1562984896\r\n"));
    EXPECT_TRUE(t.head.contains("\r\ncontent-type: application/json;charset=utf-8\r\n"));
    EXPECT_TRUE(t.errorText().isEmpty());
}

TEST_P(TransferModes, JoinsChunkedBodyInOrder)
{
    FakeReply reply;
    // A 100000-byte chunk between small ones, spread out by chunkDelay, makes the body arrive in
    // several pieces; output must be their concatenation in order.
    reply.chunks = {R"({"ids":[1,)", "2,3,", std::string(100000, ' '), R"(4]})"};
    reply.chunkDelay = 20ms;
    fake.on("GET", "/1.1/followers/ids.json", reply);

    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/followers/ids.json?cursor=-1");
    ASSERT_EQ(perform(t, GetParam()), CURLE_OK);
    EXPECT_EQ(t.output, bytes(reply.chunks[0] + reply.chunks[1] + reply.chunks[2] + reply.chunks[3]));
    // Lowercasing lets the check pass whatever case the header name arrives in.
    EXPECT_TRUE(t.head.toLower().contains("\r\ntransfer-encoding: chunked\r\n"));
}

TEST_P(TransferModes, StalledServerHitsTheTimeOut)
{
    FakeReply reply;
    reply.stall = true;
    fake.on("GET", "/stall", reply);

    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/stall");
    // The stalled reply sends its status line but no body, so the time-out ends the transfer with
    // head already filled and output still empty.
    t.setOptionTimeOut(2);
    EXPECT_EQ(perform(t, GetParam()), CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(t.head.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(t.output.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Transfer, TransferModes, testing::Values(Mode::Perform, Mode::PerformMT), modeName);

TEST(Transfer, EmptyBodyLeavesOutputEmptyAndFillsHead)
{
    FakeService fake;
    fake.on("POST", "/1.1/friendships/create.json", FakeReply::json("", 200));
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/friendships/create.json");
    t.setOptionCustomRequest("POST");
    t.setOptionPostFields("screen_name=someone");
    ASSERT_EQ(t.Perform(), CURLE_OK);
    EXPECT_EQ(t.GetInfoResponseCode(), 200);
    EXPECT_TRUE(t.output.isEmpty());
    expectRawHeaderBlock(t.head, "HTTP/1.1 200 OK");
}

TEST(Transfer, SendsPostFieldsMethodAndHeaderLines)
{
    FakeService fake;
    fake.on("POST", "/1.1/statuses/update.json", FakeReply::json("{}"));
    // The fields are already percent-encoded. They must reach the server byte for byte, and
    // decoding them must give the UTF-8 text, the ampersand and the comma.
    const QByteArray fields = "status=caf%C3%A9%20%26%20more&user_id=1%2C2";

    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/statuses/update.json");
    t.setOptionCustomRequest("POST");
    t.setOptionPostFields(fields);
    t.setOptionHTTPHeader({"Content-Type: application/x-www-form-urlencoded",
                           R"(Authorization: OAuth oauth_consumer_key="k", oauth_signature="a%2Bb")"});
    ASSERT_EQ(t.Perform(), CURLE_OK);

    ASSERT_EQ(fake.requestCount(), 1u);
    const FakeRequest r = fake.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/1.1/statuses/update.json");
    EXPECT_EQ(r.body, fields.toStdString());
    EXPECT_EQ(r.formValue("status"), "caf\xC3\xA9 & more");
    EXPECT_EQ(r.formValue("user_id"), "1,2");
    EXPECT_EQ(r.header("authorization"), R"(OAuth oauth_consumer_key="k", oauth_signature="a%2Bb")");
    // libcurl can add an Expect line to POST requests, and this request must arrive without one.
    EXPECT_FALSE(r.hasHeader("Expect"));
}

TEST(Transfer, PostWithEmptyFieldsSendsEmptyBody)
{
    FakeService fake;
    fake.onPrefix("POST", "/1.1/statuses/retweet/", FakeReply::json("{}"));
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/statuses/retweet/266367358078169089.json");
    t.setOptionCustomRequest("POST");
    // Empty fields still make a POST, announced with a Content-Length of 0.
    t.setOptionPostFields("");
    ASSERT_EQ(t.Perform(), CURLE_OK);
    EXPECT_EQ(t.GetInfoResponseCode(), 200);
    const FakeRequest r = fake.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.header("content-length"), "0");
}

TEST(Transfer, GetKeepsQueryAsSentAndCustomMethodsReachTheServer)
{
    FakeService fake;
    MyCURL get;
    // No handler is registered, so the fake answers 404, yet Perform returns CURLE_OK because an
    // HTTP error status is not a transfer failure. The query keeps %5F as sent in rawQuery, and
    // only the fake's parsed view decodes it.
    get.setOptionURL(fake.baseUrl() + "/1.1/friends/ids.json?cursor=-1&screen_name=a%5Fb");
    get.setOptionCustomRequest("GET");
    ASSERT_EQ(get.Perform(), CURLE_OK);
    EXPECT_EQ(get.GetInfoResponseCode(), 404);
    FakeRequest r = fake.lastRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.rawQuery, "cursor=-1&screen_name=a%5Fb");
    EXPECT_EQ(r.query, (FakeFields{{"cursor", "-1"}, {"screen_name", "a_b"}}));

    MyCURL del;
    del.setOptionURL(fake.baseUrl() + "/1.1/x.json");
    del.setOptionCustomRequest("DELETE");
    ASSERT_EQ(del.Perform(), CURLE_OK);
    EXPECT_EQ(fake.lastRequest().method, "DELETE");
}

TEST(Transfer, ReadHandsOverDataOnceAndUploadsIt)
{
    MyCURL direct;
    // Read hands over all of data on the first call and empties it, so a second call gets nothing;
    // the argument 1 does not cap the 3 bytes returned.
    direct.data = "abc";
    EXPECT_EQ(direct.Read(1), QByteArray("abc"));
    EXPECT_TRUE(direct.Read(1).isEmpty());
    EXPECT_TRUE(direct.data.isEmpty());

    FakeService fake;
    fake.on("POST", "/upload", FakeReply::json("{}"));
    MyCURL t;
    // No method is set here: filling data alone must make the transfer upload it to the POST
    // handler, all 70003 bytes, and leave data empty.
    t.data = QByteArray(70000, 'x') + "end";
    t.setOptionURL(fake.baseUrl() + "/upload");
    ASSERT_EQ(t.Perform(), CURLE_OK);
    EXPECT_EQ(fake.lastRequest().body, std::string(70000, 'x') + "end");
    EXPECT_TRUE(t.data.isEmpty());
}

namespace {
// A transfer is stopped either through the Cancel flag its thread watches or by calling abort() on
// it from another thread.
enum class StopBy { Flag, Abort };
struct StopCase
{
    StopBy by;
    Mode mode;
};

class TransferStop : public testing::TestWithParam<StopCase>
{
};
} // namespace

TEST_P(TransferStop, EndsARunningTransfer)
{
    FakeService fake;
    FakeReply reply;
    reply.stall = true;
    fake.on("GET", "/stall", reply);

    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/stall");
    std::atomic_bool stop{false};
    // The transfer runs on its own thread inside a Cancel::Scope bound to stop, so setting stop
    // reaches that thread's transfer.
    auto result = std::async(std::launch::async, [&] {
        Cancel::Scope scope(&stop);
        return perform(t, GetParam().mode);
    });
    // Waiting for the request, then for the headers, makes the stop land mid-transfer instead of
    // before it starts.
    ASSERT_TRUE(fake.waitForRequests(1, 5s));
    std::this_thread::sleep_for(100ms); // let the reply's headers arrive
    if (GetParam().by == StopBy::Flag)
        stop = true;
    else
        t.abort();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready) << "the transfer did not stop";
    // Both ways of stopping must end with CURLE_ABORTED_BY_CALLBACK.
    EXPECT_EQ(result.get(), CURLE_ABORTED_BY_CALLBACK);
}

// What the stopping thread wrote before it set the flag is seen by the thread
// whose transfer stopped on it (the thread-sanitizer run reports a race on
// `written` when the transfer reads the flag without acquire order).
TEST(Transfer, AStopOrdersWhatTheStopperWroteBefore)
{
    FakeService fake;
    FakeReply reply;
    reply.stall = true;
    fake.on("GET", "/stall", reply);
    for (const Mode mode : {Mode::Perform, Mode::PerformMT}) {
        fake.clearRequests();
        std::atomic_bool stop{false};
        int written = 0; // plain on purpose
        std::thread stopper([&] {
            // If the request never arrives, stop is still set so the transfer ends, and written
            // stays 0, failing the check below instead of hanging.
            if (fake.waitForRequests(1, 5s))
                written = 1;
            stop = true;
        });
        {
            const Cancel::Scope scope(&stop);
            MyCURL t;
            t.setOptionURL(fake.baseUrl() + "/stall");
            EXPECT_EQ(perform(t, mode), CURLE_ABORTED_BY_CALLBACK);
        }
        // written is read only after the transfer returned on the stop, so this read is ordered
        // after the stopper's write only through that flag.
        EXPECT_EQ(written, 1);
        stopper.join();
    }
}

INSTANTIATE_TEST_SUITE_P(Transfer, TransferStop,
                         testing::Values(StopCase{StopBy::Flag, Mode::Perform},
                                         StopCase{StopBy::Flag, Mode::PerformMT},
                                         StopCase{StopBy::Abort, Mode::Perform},
                                         StopCase{StopBy::Abort, Mode::PerformMT}),
                         [](const testing::TestParamInfo<StopCase> &info) {
                             // Names combine the stop way and the mode, for example FlagPerformMT.
                             return std::string(info.param.by == StopBy::Flag ? "Flag" : "Abort") +
                                    (info.param.mode == Mode::Perform ? "Perform" : "PerformMT");
                         });

TEST(Transfer, StopRequestedBeforeStartSendsNothing)
{
    FakeService fake;
    // The flag is set before the scope opens, so both performs must return the abort code with no
    // request reaching the fake.
    const std::atomic_bool stop{true};
    Cancel::Scope scope(&stop);
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/x");
    EXPECT_EQ(t.Perform(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(t.PerformMT(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(fake.requestCount(), 0u);
}

TEST(Transfer, RefusesSelfSignedTlsPeer)
{
    // The fake's certificate is not trusted by default, so verification fails before any request
    // is sent and the fake counts none.
    FakeService fake(FakeService::Scheme::Https);
    fake.on("GET", "/x", FakeReply::json("{}"));
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/x");
    EXPECT_EQ(t.Perform(), CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_TRUE(t.output.isEmpty());
    EXPECT_EQ(fake.requestCount(), 0u);
}

// Every transfer verifies against the one shared store: trusting the fake's
// certificate there lets transfers reach it (still verifying the host name),
// the store is loaded once for many transfers, and back on the system store
// the fake is refused again.
TEST(Transfer, TlsPeersAreVerifiedAgainstOneSharedStore)
{
    FakeService fake(FakeService::Scheme::Https);
    fake.on("GET", "/x", FakeReply::json("{}"));
    // Reset restores the default store when the scope ends, even if an ASSERT leaves the test
    // early.
    struct Reset
    {
        ~Reset() { CertificateStore::reset(); }
    } reset;
    ASSERT_TRUE(CertificateStore::trustOnly(QByteArray::fromStdString(fake.certificatePem())));
    // Sampling loads() after trustOnly lets the check below show that four concurrent transfers
    // reuse the loaded store without loading it again.
    const int loads = CertificateStore::loads();
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            MyCURL t;
            t.setOptionURL(fake.baseUrl() + "/x");
            // ok gains 1 only for a transfer that succeeded with status 200, so 4 means all
            // threads got through.
            ok += t.Perform() == CURLE_OK && t.GetInfoResponseCode() == 200;
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 4);
    EXPECT_EQ(CertificateStore::loads(), loads);

    // The certificate names 127.0.0.1, not localhost.
    MyCURL otherName;
    otherName.setOptionURL(QStringLiteral("https://localhost:%1/x").arg(fake.port()));
    // With the certificate trusted, connecting by another host name still fails, which shows the
    // host name is verified.
    EXPECT_EQ(otherName.Perform(), CURLE_PEER_FAILED_VERIFICATION);

    // After reset, the two refused transfers load the system store once between them, so loads
    // rises by exactly one.
    CertificateStore::reset();
    for (int i = 0; i < 2; ++i) {
        MyCURL refused;
        refused.setOptionURL(fake.baseUrl() + "/x");
        EXPECT_EQ(refused.Perform(), CURLE_PEER_FAILED_VERIFICATION);
    }
    EXPECT_EQ(CertificateStore::loads(), loads + 1);
    // Only the four trusted transfers reached the fake; every refused one stopped during the TLS
    // handshake.
    EXPECT_EQ(fake.requestCount(), 4u);
}

TEST(Transfer, FetchesOnlyHttpAndHttps)
{
    // Each non-HTTP scheme must be refused as CURLE_UNSUPPORTED_PROTOCOL with nothing read.
    for (const char *url :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "dict://127.0.0.1/", "gopher://127.0.0.1/"}) {
        MyCURL t;
        t.setOptionURL(QString::fromLatin1(url));
        EXPECT_EQ(t.Perform(), CURLE_UNSUPPORTED_PROTOCOL) << url;
        EXPECT_TRUE(t.output.isEmpty()) << url;
    }
}

TEST(Transfer, RedirectsOnlyWhenAskedAndNeverToOtherSchemes)
{
    FakeService fake;
    FakeReply toFile;
    toFile.status = 302;
    toFile.headers = {{"location", "file:///etc/passwd"}};
    fake.on("GET", "/to-file", toFile);
    FakeReply toHttp = toFile;
    toHttp.headers = {{"location", "/target"}};
    fake.on("GET", "/to-http", toHttp);
    fake.on("GET", "/target", FakeReply::json("\"arrived\""));

    // Without setOptionFollowLocation the 302 itself is the result.
    MyCURL notFollowed;
    notFollowed.setOptionURL(fake.baseUrl() + "/to-http");
    ASSERT_EQ(notFollowed.Perform(), CURLE_OK);
    EXPECT_EQ(notFollowed.GetInfoResponseCode(), 302);

    MyCURL followed;
    followed.setOptionURL(fake.baseUrl() + "/to-http");
    followed.setOptionFollowLocation(true);
    ASSERT_EQ(followed.Perform(), CURLE_OK);
    EXPECT_EQ(followed.output, QByteArray("\"arrived\""));

    MyCURL refused;
    refused.setOptionURL(fake.baseUrl() + "/to-file");
    refused.setOptionFollowLocation(true);
    // Following to a file URL must fail, and output must not carry that file's text.
    EXPECT_NE(refused.Perform(), CURLE_OK);
    EXPECT_FALSE(refused.output.contains("root:"));
}

TEST(Transfer, ProxyCredentialsGoToTheProxyOnly)
{
    FakeService proxy; // answers like a plain HTTP proxy would receive the request
    MyCURL t;
    t.setOptionURL("http://api.example.invalid/1.1/account/verify_credentials.json");
    t.setOptionProxy("127.0.0.1");
    t.setOptionProxyPort(proxy.port());
    t.setOptionProxyUsername("user");
    t.setOptionProxyPassword("secret");
    ASSERT_EQ(t.Perform(), CURLE_OK) << t.errorText().toStdString();
    const FakeRequest r = proxy.lastRequest();
    // Through a plain HTTP proxy the request target is the absolute URL, so the fake acting as
    // proxy sees the full address and the client never has to resolve the .invalid host.
    EXPECT_EQ(r.target, "http://api.example.invalid/1.1/account/verify_credentials.json");
    EXPECT_EQ(r.header("Proxy-Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

TEST(Transfer, ProxyAuthorizationHeaderLineIsNeverSentToTheServer)
{
    FakeService fake;
    MyCURL t;
    t.setOptionURL(fake.baseUrl() + "/1.1/x.json");
    // Given as an ordinary header line with no proxy in use, Proxy-Authorization must be dropped,
    // while other custom lines pass through.
    t.setOptionHTTPHeader({"Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=", "X-Kept: yes"});
    ASSERT_EQ(t.Perform(), CURLE_OK);
    EXPECT_FALSE(fake.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_EQ(fake.lastRequest().header("x-kept"), "yes");
}

TEST(Transfer, DownloadWritesBodyIntoDevice)
{
    FakeService fake;
    std::string picture;
    // The body cycles through every byte value, zero included, so any text handling along the way
    // would corrupt it.
    for (int i = 0; i < 5000; ++i)
        picture += char(i % 256);
    FakeReply reply;
    reply.body = picture;
    reply.contentType = "image/jpeg";
    fake.on("GET", "/pic.jpg", reply);

    for (const Mode mode : {Mode::Perform, Mode::PerformMT}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The device already holds "prefix": the download must append after it and leave the
        // device open.
        buffer.write("prefix");
        DownloadCURL d;
        d.b = &buffer;
        d.setOptionURL(fake.baseUrl() + "/pic.jpg");
        d.setOptionTimeOut(3);
        ASSERT_EQ(perform(d, mode), CURLE_OK);
        EXPECT_TRUE(buffer.isOpen());
        EXPECT_EQ(buffer.data(), "prefix" + bytes(picture));
    }

    DownloadCURL noDevice;
    noDevice.setOptionURL(fake.baseUrl() + "/pic.jpg");
    // Without the assignment to b made in the loop above, the transfer fails with
    // CURLE_WRITE_ERROR.
    EXPECT_EQ(noDevice.Perform(), CURLE_WRITE_ERROR);
}

TEST(Transfer, RedactHeadersMasksCredentialValues)
{
    // The block mixes header name cases, a line ending in LF only and a value with no space after
    // the colon. Redaction keeps a leading scheme word such as OAuth or Basic and replaces the
    // rest, or replaces the whole value when it is a single word, adding the space after the
    // colon.
    const QByteArray block = "GET /1.1/x.json HTTP/1.1\r\n"
                             "Authorization: OAuth oauth_token=\"tok123\", oauth_signature=\"sig456\"\r\n"
                             "proxy-authorization: Basic dXNlcjpzZWNyZXQ=\r\n"
                             "X-Rate-Limit-Remaining: 5\r\n"
                             "AUTHORIZATION:bare-secret\n"
                             "\r\n";
    const QByteArray redacted = redactHeaders(block);
    EXPECT_EQ(redacted, QByteArray("GET /1.1/x.json HTTP/1.1\r\n"
                                   "Authorization: OAuth [redacted]\r\n"
                                   "proxy-authorization: Basic [redacted]\r\n"
                                   "X-Rate-Limit-Remaining: 5\r\n"
                                   "AUTHORIZATION: [redacted]\n"
                                   "\r\n"));
    for (const char *secret : {"tok123", "sig456", "dXNlcjpzZWNyZXQ=", "bare-secret"})
        EXPECT_FALSE(redacted.contains(secret)) << secret;
    // A header line with no line ending at all is redacted too.
    EXPECT_EQ(redactHeaders("Authorization: Bearer abc"), QByteArray("Authorization: Bearer [redacted]"));
}

TEST(Transfer, ReplaysRecordedRepliesByteExact)
{
    if (fixturesDir().isEmpty())
        GTEST_SKIP() << "recorded service replies not found beside the project";
    for (const char *name : {"account-verify_credentials", "users-show", "users-lookup", "statuses-update",
                             "statuses-retweet", "search-tweets", "lists-members", "retweeters-ids"}) {
        SCOPED_TRACE(name);
        const std::optional<FakeReply> reply = fixtureReply(QString::fromLatin1(name));
        ASSERT_TRUE(reply.has_value());
        FakeService fake;
        // onPrefix on "/" answers every GET with the recorded reply, so the request path does not
        // matter.
        fake.onPrefix("GET", "/", *reply);

        MyCURL t;
        t.setOptionURL(fake.baseUrl() + "/1.1/replay.json");
        ASSERT_EQ(t.Perform(), CURLE_OK);
        EXPECT_EQ(t.GetInfoResponseCode(), reply->status);
        EXPECT_EQ(t.output, fixtureFile(QString::fromLatin1(name) + ".body"));
        // Guards against both sides being empty, which the byte comparison above would accept.
        EXPECT_FALSE(t.output.isEmpty());
        // The recorded headers arrive as recorded; the framing is the fake's own, once.
        for (const auto &[header, value] : reply->headers)
            EXPECT_TRUE(t.head.contains(bytes("\r\n" + header + ": " + value + "\r\n"))) << header;
        // Counting in lowercased text catches a duplicated framing header whatever its case.
        EXPECT_EQ(t.head.toLower().count("\r\ncontent-length: "), 1);
        EXPECT_EQ(t.head.toLower().count("\r\ncontent-type: "), 1);
    }
}

// libcurl is not linked: a process that has made no transfer has not loaded
// it, and the first transfer loads it. Run in a fresh process, since other
// tests of this executable load it.
TEST(Transfer, LibcurlLoadsOnlyWithTheFirstTransfer)
{
    // The threadsafe style runs the death test's body in a freshly executed copy of the binary, so
    // the child starts without the libcurl that earlier tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each exit code marks a stage: 1 means libcurl was loaded before any transfer, 2 that the
    // transfer failed, and 3 that it succeeded without libcurl loaded; only 0 passes. std::_Exit
    // ends the child at once, without running destructors.
    EXPECT_EXIT(
        {
            if (libraryLoaded("libcurl.so.4"))
                std::_Exit(1);
            FakeService fake;
            fake.on("GET", "/ping", FakeReply::json("pong"));
            MyCURL t;
            t.setOptionURL(fake.baseUrl() + "/ping");
            if (t.Perform() != CURLE_OK || t.output != "pong")
                std::_Exit(2);
            std::_Exit(libraryLoaded("libcurl.so.4") ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Transfer, ResultCodesReadAsLibcurlsTexts)
{
    // Result codes map to libcurl's own message texts.
    EXPECT_EQ(curlErrorText(CURLE_OK), QStringLiteral("No error"));
    EXPECT_EQ(curlErrorText(CURLE_COULDNT_RESOLVE_HOST), QStringLiteral("Couldn't resolve host name"));
}
