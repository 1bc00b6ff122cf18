/*
 * Tests the profile-search run. It sends one query built from BioCriteria, reads the reply as
 * "|"-separated records of 17 fields, writes the usable ones to userinfo and tempsearch, and skips
 * the rest. It also checks the query text and how the run ends on an empty query, no
 * profile-search host, a stop by the user or a host that cannot be reached.
 */
#include "search/searchbio.h"
#include "searchfixture.h"
#include "text/catalogue.h"

namespace {

// A record of the profile-search service with 17 fields.
std::string record(const std::string &id, const std::string &name, const std::string &followers = "10",
                   const std::string &extra = {})
{
    // Fields in order: id, "sn" + id, name, image, then constant values up to the bio as field 10,
    // the joined date 11, followers 12, two more counts, and the last status with its date as 17;
    // `extra` adds fields after the 17th.
    return id + "|sn" + id + "|" + name + "|http://img/" + id + "|x|Paris|fr|http://site|x|bio of " + id +
           "|2010-01-02|" + followers + "|20|30|x|last words|2019-07-12" + extra;
}

struct BioQueryCase
{
    const char *name;
    BioCriteria criteria;
    const char *query;
};

class BioQuery : public ::testing::TestWithParam<BioQueryCase>
{
};

TEST_P(BioQuery, KeysInTheServiceOrder)
{
    EXPECT_EQ(searchbio::queryText(GetParam().criteria), QString::fromUtf8(GetParam().query));
}

// Sets just one text field through a member pointer, leaving every other criterion empty.
BioCriteria only(QString BioCriteria::*field, const char *value)
{
    BioCriteria c;
    c.*field = QString::fromUtf8(value);
    return c;
}

// A "0" count is left out. A count is trimmed but otherwise sent as typed. Keywords are trimmed
// and then percent-encoded, down to quotes, "&" and "=". Each key that is set goes out with a
// leading "&", in one fixed order.
INSTANTIATE_TEST_SUITE_P(
    Cases, BioQuery,
    ::testing::Values(
        BioQueryCase{"Nothing", BioCriteria{}, ""},
        BioQueryCase{"ZeroCountIsLeftOut", only(&BioCriteria::minfollowers, "0"), ""},
        BioQueryCase{"CountTextIsSentAsTyped", only(&BioCriteria::minfollowers, " 007 "),
                     "&minfollowers=007"},
        BioQueryCase{"DefaultImageYes", only(&BioCriteria::defimage, "yes"), "&defimage=yes"},
        BioQueryCase{"KeywordsTrimmedAndEncoded", only(&BioCriteria::keywords, "  coffee \"shop\"&x=1 "),
                     "&keywords=coffee%20%22shop%22%26x%3D1"},
        BioQueryCase{"AllInOrder", BioCriteria{"k", "l", "1", "2", "3", "4", "5", "6", "no", "yes", "zh-cn"},
                     "&keywords=k&location=l&minfollowers=1&maxfollowers=2&minfollowing=3&maxfollowing=4"
                     "&minupdates=5&maxupdates=6&defimage=no&hasurl=yes&lang=zh-cn"}),
    [](const auto &info) { return std::string(info.param.name); });

class SearchBioTest : public SearchFixture
{
protected:
    BioCriteria criteria()
    {
        BioCriteria c;
        c.keywords = QStringLiteral(" coffee ");
        c.location = QStringLiteral("Paris");
        return c;
    }
};

TEST_F(SearchBioTest, WritesUsableRecordsAndSkipsHostileOnes)
{
    // Records 1 and 2 are written, 2 with its SQL-shaped name kept as it is. Record 3, with a
    // non-numeric id, is skipped. Records 4 and 5, with unusable followers counts, are skipped.
    // Record 6, with four fields, and the empty last record are skipped. Record 7, with extra
    // fields, is written.
    m_fake.setBioRecords({
        record("1", "Plain"), record("2", "Say \"hi\"'); DROP TABLE userinfo; --"),
        record("3 or 1=1", "Bad id"), record("4", "Bad count", "10); DELETE FROM ids; --"),
        record("5", "Empty count", ""), "6|too|few|fields", record("7", "Extra fields", "10", "|a|b|c"),
        "", // a reply ending with "!|!" gives an empty last record
    });
    // The row must still be there after the run; the count of ids below checks it.
    exec("insert into ids (id, txtid, status) values (99, 'kept', 1)");
    searchbio run(m_host, account(), criteria(), options());
    runToEnd(run);

    EXPECT_EQ(column("select id from tempsearch order by id"), (QStringList{"1", "2", "7"}));
    EXPECT_EQ(column("select name from userinfo where id = 2"),
              QStringList{"Say \"hi\"'); DROP TABLE userinfo; --"});
    EXPECT_EQ(count("select count(*) from ids"), 1);
    // For this record, listed, protect and verified read back as 0 each, giving "000".
    EXPECT_EQ(column("select joined || '|' || followers || '|' || listed || protect || verified || '|' || "
                     "lasttweetdate from userinfo where id = 1"),
              QStringList{"2010-01-02|10|000|2019-07-12"});
    // One distinct transaction id and one distinct update time: the run stamps all its rows alike.
    EXPECT_EQ(column("select count(distinct txnid) || count(distinct lastupdated) from userinfo"),
              QStringList{"11"});

    const std::vector<FakeRequest> sent = requestsTo("/search.php");
    ASSERT_EQ(sent.size(), 1u);
    // The keywords go out trimmed, after a fixed "s=1".
    EXPECT_EQ(sent[0].rawQuery, "s=1&keywords=coffee&location=Paris");
    EXPECT_TRUE(m_host.linesStartingWith("status:").contains(
        "Searching for users with the search term:coffee:Paris . Please wait..."));
    const QStringList lines = m_host.lines();
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"start:1", "status:", "busy:0", "results"}));
    EXPECT_TRUE(m_host.linesStartingWith("message:").isEmpty());
}

// An empty query, or a build without a profile-search host: the run ends at
// once with its message, asks nothing and keeps the earlier results.
TEST_F(SearchBioTest, EmptyQueryOrNoServiceShowsAMessageAndTouchesNothing)
{
    exec("insert into tempsearch (id) values (1)");
    // Empty criteria end the run before any request, with the empty-query message.
    searchbio emptyQuery(m_host, account(), BioCriteria(), options());
    runToEnd(emptyQuery);
    EndpointSet hosts = Endpoints::get();
    // The profileSearch value of a default EndpointSet stands for no service.
    hosts.profileSearch = EndpointSet{}.profileSearch;
    Endpoints::set(hosts);
    searchbio noService(m_host, account(), criteria(), options());
    runToEnd(noService);
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_EQ(count("select count(*) from tempsearch"), 1);
    EXPECT_EQ(m_host.linesStartingWith("message:"),
              (QStringList{"The search query was empty", Text::get(u"App.kNo_such_service")}));
    EXPECT_FALSE(m_host.lines().contains("results"));
    // Neither run shows or clears the results, so the one tempsearch row above is still there.
    EXPECT_FALSE(m_host.lines().contains("clear")); // the results shown stay
}

TEST_F(SearchBioTest, StopWritesEverythingPurgesAndSaysStopped)
{
    m_fake.setBioRecords({record("1", "One"), record("2", "Two"), record("3", "Three")});
    exec("insert into ids (id, txtid, status) values (2, 'sn2', 2)");
    // All three users are stored in userinfo, but 2 is acted on in ids and sn3 is blacklisted, so
    // only 1 stays in tempsearch; a stopped run ends on its own status, with no results line.
    exec("insert into blacklist (txtid, id) values ('sn3', '3')");
    m_host.stop = true;
    searchbio run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(count("select count(*) from userinfo"), 3);
    EXPECT_EQ(column("select id from tempsearch"), QStringList{"1"});
    EXPECT_EQ(m_host.linesStartingWith("status:").last(), "Search was stopped by the user");
    EXPECT_FALSE(m_host.lines().contains("results"));
}

TEST_F(SearchBioTest, UnreachableServiceEndsWithEmptyResults)
{
    EndpointSet hosts = Endpoints::get();
    // Nothing is expected to answer on port 1 of the local host; the run shows one message and
    // empty results.
    hosts.profileSearch = QStringLiteral("http://127.0.0.1:1");
    Endpoints::set(hosts);
    searchbio run(m_host, account(), criteria(), options());
    runToEnd(run);
    EXPECT_EQ(m_host.linesStartingWith("message:").size(), 1);
    EXPECT_EQ(count("select count(*) from tempsearch"), 0);
    EXPECT_EQ(m_host.lines().last(), "results");
}

} // namespace
