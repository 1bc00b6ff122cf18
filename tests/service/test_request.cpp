#include "service/postingcontext.h"
#include "service/request.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "platform/transfersettings.h"
#include "store/globaldb.h"
#include "store/globalsettings.h"
#include "support/fakeservice.h"
#include "support/tempdatadir.h"

#include <gtest/gtest.h>

#include <optional>

// The searches read the headers as whole numbers; the list download and the
// profile refresh take each value's leading number. Both tell a missing
// header from 0.
TEST(RateLimitReading, WholeAndLeadingNumbers)
{
    struct Case
    {
        const char *value; // nullptr: no such header
        std::optional<qint64> whole;
        std::optional<qint64> leading;
    };
    const Case cases[] = {
        {"867", 867, 867},
        {" 0 ", 0, 0},
        {"-5", -5, -5},
        {"12abc", std::nullopt, 12},
        {"abc", std::nullopt, 0},
        {"99999999999999999999", std::nullopt, 922337203685477579},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        if (c.value)
            head += QByteArray("x-rate-limit-remaining: ") + c.value + "\r\n";
        head += "x-rate-limit-reset: 1562984895\r\n\r\n";
        const RateLimit whole = RateLimit::fromHead(head);
        const RateLimit leading = RateLimit::fromHead(head, RateLimit::Reading::LeadingNumber);
        EXPECT_EQ(whole.remaining, c.whole) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(leading.remaining, c.leading) << (c.value ? c.value : "(missing)");
        EXPECT_EQ(whole.reset, 1562984895);
        EXPECT_EQ(leading.reset, 1562984895);
    }
}

// Every reader of the service's "message" field goes through this one: the
// first message's text, JSON escapes resolved, no message without one; a
// failure's log line ends in "none" then.
TEST(ServiceMessage, FirstMessageWithEscapesResolved)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {R"({"errors":[{"code":161,"message":"You are unable to follow more people at this time."}]})",
         QStringLiteral("You are unable to follow more people at this time.")},
        {R"({"errors":[{"message":"Can\u2019t \/ won't"},{"message":"second"}]})",
         QString::fromUtf8("Can\u2019t / won't")},
        {R"({"errors":[{"message":"none"}]})", QStringLiteral("none")},
        {R"({"errors":[{"code":34}]})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[body, message] : cases) {
        EXPECT_EQ(Request::serviceMessage(QString::fromUtf8(body)), message) << body;
        ServiceReply reply;
        reply.body = body;
        EXPECT_EQ(reply.serviceMessage(), message) << body;
        EXPECT_EQ(reply.failureMessage(), message.value_or(QStringLiteral("none"))) << body;
    }
}

// The wait sleeps `seconds` + 1 one-second rounds and ends at once on a stop.
TEST(RateLimitWait, CountsRoundsAndEndsOnStop)
{
    struct Case
    {
        const char *name;
        qint64 seconds;
        int stopAfterSleeps; // -1: never; the `stopped` check turns true after this many sleeps
        bool sleepRefuses;   // the sleep itself reports a stop
        bool waited;
        int sleeps;
    };
    const Case cases[] = {
        {"passed reset", -5, -1, false, true, 0},  {"zero seconds sleeps once", 0, -1, false, true, 1},
        {"three seconds", 3, -1, false, true, 4},  {"stopped before", 3, 0, false, false, 0},
        {"stopped midway", 3, 2, false, false, 2}, {"sleep reports stop", 3, -1, true, false, 1},
    };
    for (const Case &c : cases) {
        int sleeps = 0;
        int total = 0;
        const bool waited = Request::waitForReset(
            c.seconds,
            [&](int ms) {
                ++sleeps;
                total += ms;
                return !c.sleepRefuses;
            },
            [&] { return c.stopAfterSleeps >= 0 && sleeps >= c.stopAfterSleeps; });
        EXPECT_EQ(waited, c.waited) << c.name;
        EXPECT_EQ(sleeps, c.sleeps) << c.name;
        EXPECT_EQ(total, sleeps * 1000) << c.name;
    }
    // Without a sleep or a stop check the wait only counts.
    EXPECT_TRUE(Request::waitForReset(2, {}, {}));
}

TEST(ServiceRequest, PerformReadsTheReplyAndABuilderWithoutTransferFails)
{
    FakeService service;
    FakeReply limited = FakeReply::json(R"({"errors":[{"message":"Rate limit exceeded"}]})");
    limited.status = 429;
    limited.headers = {{"x-rate-limit-remaining", "0"}, {"x-rate-limit-reset", "1562984895"}};
    service.on("GET", "/1.1/users/show.json", limited);
    Endpoints::pointAllAt(service.baseUrl());
    const QString url = Request::apiUrl(QStringLiteral("/1.1/users/show.json"));
    Endpoints::reset();
    EXPECT_EQ(url, service.baseUrl() + QStringLiteral("/1.1/users/show.json"));

    const RequestBuilder build = [](const QString &, const QString &address, const QString &parameters) {
        auto transfer = std::make_unique<MyCURL>();
        transfer->setOptionURL(address + QLatin1Char('?') + parameters);
        return transfer;
    };
    const ServiceReply reply =
        Request::perform(build, QStringLiteral("GET"), url, QStringLiteral("user_id=1"));
    EXPECT_FALSE(reply.transferFailed());
    EXPECT_EQ(reply.status, 429);
    EXPECT_EQ(reply.serviceMessage(), "Rate limit exceeded");
    EXPECT_TRUE(reply.limit().exhausted());
    EXPECT_EQ(reply.limit().reset, 1562984895);
    EXPECT_EQ(service.lastRequest().path, "/1.1/users/show.json");

    const ServiceReply none = Request::perform(
        [](const QString &, const QString &, const QString &) { return std::unique_ptr<MyCURL>(); },
        QStringLiteral("GET"), url, QString());
    EXPECT_TRUE(none.transferFailed());
    EXPECT_EQ(none.status, 0);
    EXPECT_FALSE(none.errorText.isEmpty());
    EXPECT_EQ(Request::perform(RequestBuilder(), QStringLiteral("GET"), url, QString()).result, -1);
}

// The stored `multithread` setting, once loaded into the program's settings,
// chooses the perform of every request; a change of the setting reaches the
// next request. The setting, not the transfers' own switch, is what the test
// sets, so it fails when the setting stops reaching the transfers.
class MultithreadSetting : public testing::TestWithParam<bool>
{
};

TEST_P(MultithreadSetting, ReachesTheRequestsPerform)
{
    const bool stored = GetParam();
    TempDataDir dir;
    GlobalDb db;
    ASSERT_EQ(db.openDB(dir.file(QStringLiteral("settings.pl3")), "key"), GlobalDb::OpenResult::Ok);
    ASSERT_TRUE(db.saveSetting(QStringLiteral("multithread"), stored ? "true" : "false"));
    GlobalSettings settings(GlobalSettings::Transfers::Drive);
    settings.setMultithread(!stored);
    ASSERT_EQ(TransferSettings::multithread(), !stored);

    FakeService service;
    service.on("GET", "/1.1/users/show.json", FakeReply::json(R"({"id":7})"));
    const RequestBuilder build = [](const QString &, const QString &address, const QString &parameters) {
        auto transfer = std::make_unique<MyCURL>();
        transfer->setOptionURL(address + QLatin1Char('?') + parameters);
        return transfer;
    };
    const QString url = service.baseUrl() + QStringLiteral("/1.1/users/show.json");
    const auto expectAnswered = [&] {
        const ServiceReply reply =
            Request::perform(build, QStringLiteral("GET"), url, QStringLiteral("user_id=7"));
        EXPECT_EQ(reply.result, 0) << reply.errorText.toStdString();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, R"({"id":7})");
    };

    db.loadsettings(settings);
    EXPECT_EQ(TransferSettings::multithread(), stored);
    expectAnswered();
    settings.setMultithread(!stored); // the check box
    EXPECT_EQ(TransferSettings::multithread(), !stored);
    expectAnswered();
    settings.setMultithread(true); // the layout's default, for the tests after this one
}

INSTANTIATE_TEST_SUITE_P(Stored, MultithreadSetting, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("On") : std::string("Off");
                         });

// A wake (the window's request to the worker) cuts a sleep short; the wait
// for a rate limit still lasts its full time by the context's clock.
TEST(ServiceRequest, AWakeDoesNotShortenARateLimitWait)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000);
    qint64 elapsed = 0;
    int sleeps = 0;
    PostingContext ctx;
    ctx.now = [&] { return start.addMSecs(elapsed); };
    ctx.sleepMs = [&](int ms) {
        // The first two sleeps are woken after 10 ms.
        elapsed += ++sleeps <= 2 ? 10 : ms;
        return true;
    };
    EXPECT_TRUE(Posting::waitForReset(ctx, start.toSecsSinceEpoch() + 2, 0, {}));
    EXPECT_GE(elapsed, 3000);
    EXPECT_LT(elapsed, 3100);
}
