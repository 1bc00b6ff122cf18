/*
 * Runs downloadProfiles against the fake service and checks what it sends, what it writes to the
 * account database, and the lines it gives the host. Lookups are sent in batches of up to 100,
 * starting from the end of the list, and the names or ids returned are written back into the named
 * table. With deletebad set, entries the service leaves out are deleted. Refusals, server errors
 * and unauthorized replies delete nothing and leave the list in remaining(). Rate-limit waits go
 * through StepClock, so they take no real time. The helpers read the form values the fake received
 * and seed users and table rows.
 */
#include "search/downloadprofiles.h"
#include "searchfixture.h"

namespace {

class DownloadTest : public SearchFixture
{
protected:
    // Returns one comma-joined value per request made to the lookup path, in the order the fake
    // received them.
    std::vector<std::string> lookups(const char *key = "user_id")
    {
        std::vector<std::string> out;
        for (const FakeRequest &r : requestsTo("/1.1/users/lookup.json"))
            out.push_back(r.formValue(key));
        return out;
    }
    static QStringList numbers(int from, int to)
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out.append(QString::number(i));
        return out;
    }
    void addUsers(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            m_fake.addUser(i, "user" + std::to_string(i));
    }
    // The rows go in inside one transaction with a null txtid, so a filled-in txtid afterwards
    // shows the run wrote the name back.
    void fillBlacklist(const QStringList &ids)
    {
        exec("begin");
        for (const QString &id : ids)
            exec("insert into blacklist (txtid, id) values (null, ?)", {id});
        exec("commit");
    }
};

TEST_F(DownloadTest, RefreshesInBatchesOfHundredAndBackFillsNames)
{
    addUsers(1, 250);
    fillBlacklist(numbers(1, 250));
    // The options used here are the ids, a flag that is true for numeric ids and false for screen
    // names in these tests, the table, deletebad, and the column to match.
    downloadProfiles run(m_host, account(), {numbers(1, 250), true, "blacklist", false, "id"}, options());
    runToEnd(run);

    const std::vector<std::string> sent = lookups();
    ASSERT_EQ(sent.size(), 3u);
    // 250 ids give batches of 100, 100 and 50, taken from the end of the list. So the first batch
    // starts 250,249,248 and the last ends with 2,1.
    EXPECT_EQ(sent[0].substr(0, 12), "250,249,248,");
    EXPECT_EQ(sent[2].substr(sent[2].size() - 4), ",2,1");
    EXPECT_EQ(count("select count(*) from userinfo"), 250);
    EXPECT_EQ(count("select count(*) from tempsearch"), 0);
    EXPECT_EQ(column("select txtid from blacklist where id = '17'"), QStringList{"user17"});
    EXPECT_TRUE(run.remaining().isEmpty());

    const QStringList progress = m_host.linesStartingWith("progress:");
    EXPECT_EQ(progress.first(), "Downloading profile 1 of 250");
    EXPECT_EQ(progress.last(), "Downloading profile 250 of 250");
    EXPECT_EQ(m_host.lines().first(), "max:250");
    EXPECT_EQ(m_host.lines().count("close"), 1);
    EXPECT_EQ(m_host.lines().last(), "close");
}

TEST_F(DownloadTest, NoUserMatchesRemovesExactlyTheMissingEntries)
{
    addUsers(1, 100);
    fillBlacklist(numbers(1, 100) + numbers(901, 902) + QStringList{"555"});
    // The last two entries form a batch of their own that the service answers
    // with 404 "No user matches"; 555 is not asked for.
    downloadProfiles run(m_host, account(),
                         {numbers(901, 902) + numbers(1, 100), true, "blacklist", true, "id"}, options());
    runToEnd(run);
    // Taken from the end, the 102 ids form one batch of 100 down to 1 and a second batch of 902
    // and 901. Only the second batch is answered with 404.
    EXPECT_EQ(lookups().size(), 2u);
    EXPECT_EQ(count("select count(*) from blacklist where id in ('901', '902')"), 0);
    // 100 entries plus 555 remain: 555 was never asked for, so it is kept even with deletebad set.
    EXPECT_EQ(count("select count(*) from blacklist"), 101);
}

TEST_F(DownloadTest, UsersLeftOutOfAReplyAreDeletedWithDeletebadOnly)
{
    addUsers(1, 3);
    // 8 and 9 are in the request, but the fake has no such users, so they are missing from the
    // reply. They are deleted only when deletebad is true, and in both passes 2 gets its name.
    for (const bool deletebad : {false, true}) {
        exec("delete from ids");
        for (int id : {1, 2, 3, 8, 9})
            exec("insert into ids (id, status) values (?, 0)", {id});
        FakeHost host;
        downloadProfiles run(host, account(), {{"1", "2", "8", "3", "9"}, true, "ids", deletebad, "id"},
                             options());
        runToEnd(run);
        const QStringList expected =
            deletebad ? QStringList{"1", "2", "3"} : QStringList{"1", "2", "3", "8", "9"};
        EXPECT_EQ(column("select id from ids order by id"), expected);
        EXPECT_EQ(column("select txtid from ids where id = 2"), QStringList{"user2"});
    }
}

TEST_F(DownloadTest, DuplicateEntriesOfAReturnedUserAreAllKept)
{
    addUsers(1, 3);
    for (int id : {1, 8})
        exec("insert into ids (id, status) values (?, 0)", {id});
    // The request names 1 three times and 8 once. Only 8 is left out of the reply, so 8 is the
    // only id deleted.
    downloadProfiles run(m_host, account(), {{"1", "8", "1", "1"}, true, "ids", true, "id"}, options());
    runToEnd(run);
    EXPECT_EQ(column("select id from ids order by id"), QStringList{"1"});
}

TEST_F(DownloadTest, RefusedOrFailedBatchesDeleteNothing)
{
    fillBlacklist(numbers(1, 5));
    for (const int status : {429, 500}) {
        m_service.clearRequests();
        const qint64 reset = m_clock.unixNow() + 60;
        // Every lookup gets the error status with no calls remaining and a reset 60 s ahead of the
        // step clock.
        m_fake.intercept([status, reset](const FakeRequest &, int) -> std::optional<FakeReply> {
            FakeReply reply =
                FakeReply::json(FakeSearch::errorBody(status == 429 ? 88 : 131, "refused"), status);
            reply.headers = {{"x-rate-limit-remaining", "0"}, {"x-rate-limit-reset", std::to_string(reset)}};
            return reply;
        });
        FakeHost host;
        // After a 429 the run pauses until the reset. Setting stopDownload at the second pause
        // line ends the run after two lookups.
        if (status == 429) // cancelled during the second wait
            host.onLine = [&host](const QString &line) {
                if (line.startsWith("progress:Paused.") &&
                    host.linesStartingWith("progress:Paused.").size() == 2)
                    host.stopDownload = true;
            };
        downloadProfiles run(host, account(), {numbers(1, 5), true, "blacklist", true, "id"}, options());
        runToEnd(run);
        EXPECT_EQ(count("select count(*) from blacklist"), 5) << status;
        EXPECT_EQ(run.remaining(), numbers(1, 5)) << status; // back in their order
        // A server error is sent again until the third in a row ends the run with a message.
        EXPECT_EQ(lookups().size(), status == 429 ? 2u : 3u) << status;
        EXPECT_EQ(host.linesStartingWith("message:").size(), status == 429 ? 0 : 1) << status;
        EXPECT_EQ(host.lines().last(), "close") << status;
    }
}

TEST_F(DownloadTest, UnauthorizedEndsWithTheServicesMessageAndDeletesNothing)
{
    fillBlacklist(numbers(1, 5));
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> {
        return FakeReply::json(FakeSearch::errorBody(89, "Invalid or expired token."), 401);
    });
    downloadProfiles run(m_host, account(), {numbers(1, 5), true, "blacklist", true, "id"}, options());
    runToEnd(run);
    // A 401 is not retried: one lookup, and the message is built from the status and the service's
    // error text.
    EXPECT_EQ(lookups().size(), 1u);
    EXPECT_EQ(m_host.linesStartingWith("message:"),
              QStringList{"Twitter refused the request: HTTP 401 - Invalid or expired token."});
    EXPECT_EQ(count("select count(*) from blacklist"), 5);
    EXPECT_EQ(run.remaining(), numbers(1, 5));
}

TEST_F(DownloadTest, RateLimitedReplyIsReadThenTheNextBatchWaits)
{
    addUsers(1, 150);
    const qint64 reset = m_clock.unixNow() + 120;
    // The first reply reports 0 calls remaining and later replies report 10, all with a reset 120
    // s ahead. The first batch is still read, and the second batch waits.
    m_fake.setRateLimit([reset](int n) { return std::pair<long long, long long>(n == 0 ? 0 : 10, reset); });
    downloadProfiles run(m_host, account(), {numbers(1, 150), true, "", false, "id"}, options());
    runToEnd(run);
    EXPECT_EQ(count("select count(*) from userinfo"), 150);
    // The wait runs on the step clock, which counts at least 131 s slept, more than the 120 s to
    // the reset, without taking real time.
    EXPECT_GE(m_clock.sleptMs(), 131 * 1000);
    EXPECT_EQ(
        m_host.linesStartingWith("progress:Paused.  Waiting for Twitter rate limit to reset at ").size(), 1);
}

TEST_F(DownloadTest, ScreenNamesMatchAsNamesNotPatterns)
{
    m_fake.addUser(5, "A_b");
    exec("insert into blacklist (txtid, id) values ('a_b', null), ('axb', null), ('c_d', null), ('cxd', "
         "null)");
    downloadProfiles run(m_host, account(), {{"c_d", "a_b"}, false, "blacklist", true, "txtid"}, options());
    runToEnd(run);
    // The names go out as given and from the end of the list, so c_d, a_b becomes "a_b,c_d".
    EXPECT_EQ(lookups("screen_name"), std::vector<std::string>{"a_b,c_d"});
    // a_b matches the service's A_b despite letter case and gets id 5. c_d is not returned and is
    // deleted. axb and cxd stay, which shows the underscore is not treated as a wildcard.
    EXPECT_EQ(column("select txtid || '=' || ifnull(id, '-') from blacklist order by txtid"),
              (QStringList{"a_b=5", "axb=-", "cxd=-"}));
}

TEST_F(DownloadTest, UnknownTableIsNeverTouched)
{
    addUsers(1, 1);
    // The table name carries SQL. Profiles still reach userinfo, but no statement runs against
    // that name, so ids survives.
    downloadProfiles run(m_host, account(), {{"1", "2"}, true, "settings; drop table ids", true, "id"},
                         options());
    runToEnd(run);
    EXPECT_EQ(count("select count(*) from userinfo"), 1);
    EXPECT_EQ(count("select count(*) from sqlite_master where name = 'ids'"), 1);
}

TEST_F(DownloadTest, EmptyListClosesAtOnceAndNoAccountStartsNothing)
{
    downloadProfiles run(m_host, account(), {}, options());
    runToEnd(run);
    EXPECT_EQ(m_service.requestCount(), 0u);
    // An empty list sends nothing: the host sees a maximum of 0, one progress line and the close.
    EXPECT_EQ(m_host.lines(), (QStringList{"max:0", "progress:Downloading profile 1 of 0", "close"}));

    FakeHost host;
    downloadProfiles none(host, SearchAccount(), {{"1"}, true, "", false, "id"}, options());
    // Without an account, begin() refuses at once and returns the message instead of starting a
    // thread.
    EXPECT_EQ(none.begin(), "You must select a user first");

    // A file that cannot be opened (on the run's thread) closes the window
    // and asks nothing; the owner reads why.
    FakeHost closed;
    downloadProfiles unknown(closed, {QStringLiteral("nobody"), unsignedRequests()},
                             {{"1"}, true, "", false, "id"}, options());
    ASSERT_EQ(unknown.begin(), QString());
    ASSERT_TRUE(unknown.wait(20000));
    // The account "nobody" has no database file here, so the run closes the window without any
    // other host line and leaves its reason in notConnectedMessage().
    EXPECT_EQ(closed.lines(), QStringList{"close"});
    EXPECT_EQ(unknown.notConnectedMessage(), "Could not connect to database");
    EXPECT_EQ(m_service.requestCount(), 0u);
}

} // namespace
