/*
 * Tests Posting::doRSS and its feed helpers against the fixture's fake service and database. Each
 * doRSS call takes one autorss row, preferring a row whose last is null, fetches the feed, decodes
 * it, and takes its first item. It cleans the item's title or description of markup and entities
 * and posts prefix, text, suffix and link, the link optionally shortened, within a character
 * budget. rsshist keeps each posted item so the same first item is skipped next time, senttweets
 * records posts with type 2, and the row's last is stamped even when the item is skipped.
 */
#include "support/postingfixture.h"

#include "jobs/rssjob.h"
#include "store/storedtext.h"

namespace {

// Builds an RSS 2.0 feed whose first item has the given title inside CDATA, the given link as XML
// text (so &amp; stands for &) and an escaped HTML description; a second item follows, which no
// test ever sees posted.
std::string rssFeed(const std::string &title, const std::string &link,
                    const std::string &date = "Mon, 01 Jan 2024 10:00:00 GMT")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Channel title</title><link>http://example.com/</link>
<description>The channel</description>
<item><title><![CDATA[)" +
           title + R"(]]></title><link>)" + link +
           R"(</link><description>&lt;p&gt;Body &amp;amp; more&lt;/p&gt;</description><pubDate>)" + date +
           R"(</pubDate></item>
<item><title>Older</title><link>http://example.com/older</link></item>
</channel></rss>
)";
}

// An Atom feed in ISO-8859-1 whose entry links through an href in single quotes.
std::string atomFeedLatin1(const std::string &title, const std::string &href)
{
    // The title bytes go in as given, so callers pass Latin-1 bytes to match the declaration.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
           "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atom channel</title>"
           "<link href=\"http://example.org/\"/><updated>2024-01-01T10:00:00Z</updated>"
           "<entry><title>" +
           title + "</title><link rel='alternate' href='" + href +
           "'/><id>urn:1</id><updated>2024-01-01T10:00:00Z</updated><summary>Sum</summary></entry></feed>\n";
}

class RssJobTest : public PostingFixture
{
protected:
    // Inserts an autorss row for the fake feed's address; the title and description flags, stored
    // through StoredText::Bool2Str, say which item fields the feed needs.
    void addFeed(const std::string &name, const QString &prefix, const QString &suffix, bool title = true,
                 bool description = false)
    {
        exec(QStringLiteral("insert into autorss (url,title,description,prefix,suffix) values (?,?,?,?,?)"),
             {QString::fromStdString(m_fake.feedUrl(name)), StoredText::Bool2Str(title),
              StoredText::Bool2Str(description), prefix, suffix});
    }
    // Turns on link shortening with service setting 0; the fake hands out shortLink(n) for its nth
    // shortening.
    void shortenWithService0()
    {
        set(QStringLiteral("_rssshortenurl"), QStringLiteral("true"));
        set(QStringLiteral("shortener"), QStringLiteral("0"));
    }
    // Every sent row in insertion order, as text|type.
    QStringList sent()
    {
        return column(m_db, QStringLiteral("select tweet || '|' || type from senttweets order by rowid"));
    }
};

TEST_F(RssJobTest, Rss2FeedGivesOneTweetPerNewItemAndNothingTwice)
{
    shortenWithService0();
    addFeed("news", QStringLiteral("New:"), QStringLiteral("via"));
    // The title carries a tag and a doubled blank, and the link an escaped ampersand; the post
    // shows the tag gone and the blanks collapsed.
    m_fake.setFeed("news", rssFeed("First  <b>story</b>", "https://example.com/first?a=1&amp;b=2"));
    int refreshed = 0;
    m_ctx.autorssChanged = [&refreshed] { ++refreshed; };

    // The middle call finds the first item already in rsshist and only logs the skip; changing the
    // feed's first item lets the third call post.
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    EXPECT_FALSE(Posting::doRSS(m_ctx)); // the same first item again
    m_fake.setFeed("news", rssFeed("Second story", "http://example.com/second"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));

    const QString first =
        QStringLiteral("New: First story  via ") + QString::fromStdString(FakePosting::shortLink(1));
    const QString second =
        QStringLiteral("New: Second story  via ") + QString::fromStdString(FakePosting::shortLink(2));
    EXPECT_EQ(logLines(), (QStringList{"Post Tweet: " + first, "RSS Tweet Posted: " + first,
                                       "RSS Tweet skipped because there were no new RSS items to tweet.",
                                       "Post Tweet: " + second, "RSS Tweet Posted: " + second}));
    EXPECT_EQ(m_fake.statuses(), (std::vector<std::string>{first.toStdString(), second.toStdString()}));
    const auto shortened = m_fake.shortenings();
    ASSERT_EQ(shortened.size(), 2u);
    // The shortener receives the link with its XML escape undone.
    EXPECT_EQ(shortened[0].longUrl, "https://example.com/first?a=1&b=2");
    EXPECT_EQ(sent(), (QStringList{first + "|2", second + "|2"}));
    EXPECT_EQ(column(m_db, QStringLiteral(
                               "select title || '|' || link || '|' || pubdate from rsshist order by rowid")),
              (QStringList{"First story|https://example.com/first?a=1&b=2|Mon, 01 Jan 2024 10:00:00 GMT",
                           "Second story|http://example.com/second|Mon, 01 Jan 2024 10:00:00 GMT"}));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from autorss where last is not null")), 1);
    // Each of the three calls signals a change, the skipping one included.
    EXPECT_EQ(refreshed, 3);
}

TEST_F(RssJobTest, AtomFeedInIso88591GivesOneTweetPerNewItem)
{
    shortenWithService0();
    addFeed("atom", QStringLiteral("Blog"), QStringLiteral("more:"));
    // The post shows the Latin-1 title decoded through the declaration, and the single-quoted href
    // is shortened with &amp; undone.
    m_fake.setFeed("atom", atomFeedLatin1("Caf\xE9 na\xEFve", "http://example.org/2024/caf&amp;e"),
                   "application/atom+xml");

    EXPECT_TRUE(Posting::doRSS(m_ctx));
    EXPECT_FALSE(Posting::doRSS(m_ctx));
    m_fake.setFeed("atom", atomFeedLatin1("Sp\xE4ter", "http://example.org/2024/later"),
                   "application/atom+xml");
    EXPECT_TRUE(Posting::doRSS(m_ctx));

    const QString link1 = QString::fromStdString(FakePosting::shortLink(1));
    const QString link2 = QString::fromStdString(FakePosting::shortLink(2));
    EXPECT_EQ(m_fake.statuses(),
              (std::vector<std::string>{
                  (QStringLiteral(u"Blog Caf\u00e9 na\u00efve  more: ") + link1).toStdString(),
                  (QStringLiteral(u"Blog Sp\u00e4ter  more: ") + link2).toStdString()}));
    EXPECT_EQ(m_fake.shortenings().at(0).longUrl, "http://example.org/2024/caf&e");
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from rsshist")), 2);
}

TEST_F(RssJobTest, NoFeedDoesNothing)
{
    // No rows means no log line and no request.
    EXPECT_FALSE(Posting::doRSS(m_ctx));
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(m_service.requestCount(), 0u);
}

TEST_F(RssJobTest, FeedNeverTakenComesFirstThenTheOther)
{
    // The old row carries yesterday's stamp and the new one none, so the first call posts the new
    // feed and the second the old.
    exec(QStringLiteral("insert into autorss (url,title,description,prefix,suffix,last) values "
                        "(?,'true','false','','',?)"),
         {QString::fromStdString(m_fake.feedUrl("old")), yesterday()});
    addFeed("new", QString(), QString());
    m_fake.setFeed("old", rssFeed("Old one", "http://example.com/o"));
    m_fake.setFeed("new", rssFeed("New one", "http://example.com/n"));

    Posting::doRSS(m_ctx);
    Posting::doRSS(m_ctx);
    EXPECT_EQ(m_fake.statuses(),
              (std::vector<std::string>{"New one  http://example.com/n", "Old one  http://example.com/o"}));
}

TEST_F(RssJobTest, TextIsCutToTheBudgetAndTheLinkNever)
{
    const std::string longTitle(120, 'x');
    addFeed("long", QString(), QString());
    m_fake.setFeed("long", rssFeed(longTitle, "http://example.com/a-long-link-that-stays-whole"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    // Without shortening the text is cut to 90 characters, here 120 down to 90, and the link
    // follows whole after one blank, whatever its length.
    EXPECT_EQ(m_fake.statuses().at(0),
              std::string(90, 'x') + " http://example.com/a-long-link-that-stays-whole");
}

// The budget counts as the service does: "e" with a combining accent is one
// character (it composes to one), and a cut never leaves an accent behind.
TEST_F(RssJobTest, BudgetCountsComposedCharacters)
{
    const std::string accented = "e\xCC\x81";
    std::string title = "x";
    for (int i = 0; i < 100; ++i)
        title += accented;
    addFeed("long", QString(), QString());
    m_fake.setFeed("long", rssFeed(title, "http://example.com/a"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    // The title counts 101 (x plus 100 composed pairs); the cut keeps x and 89 pairs, 90 in all,
    // each accent with its e.
    std::string expected = "x";
    for (int i = 0; i < 89; ++i)
        expected += accented;
    EXPECT_EQ(m_fake.statuses().at(0), expected + " http://example.com/a");
}

TEST_F(RssJobTest, ShortenedBudgetLeavesRoomForTheLinkPart)
{
    shortenWithService0();
    addFeed("long", QString(), QStringLiteral("abc"));
    // Characters beyond the basic plane count once.
    m_fake.setFeed("long", rssFeed(std::string(30, 'y') + "\xF0\x9F\x98\x80" + std::string(120, 'y'),
                                   "http://example.com/l"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    const QString linkPart = QStringLiteral("abc ") + QString::fromStdString(FakePosting::shortLink(1));
    // With shortening the text gets 135 minus the length L of 'suffix, blank, short link', the
    // emoji counting once: 30 y, the emoji, then 135 - L - 31 y. If L were 20, that is 30 + 1 + 84
    // = 115 characters.
    const QString expected = QString(30, u'y') + QString::fromUtf8("\xF0\x9F\x98\x80") +
                             QString(135 - linkPart.size() - 31, u'y') + QLatin1Char(' ') + linkPart;
    EXPECT_EQ(QString::fromStdString(m_fake.statuses().at(0)), expected);
}

// A failed shortening and, with shortening off, an ftp link both leave the link slot empty, yet
// each item is still posted. The second call takes feed b, the row never taken.
TEST_F(RssJobTest, FailedShorteningAndOtherSchemesPostWithoutLink)
{
    shortenWithService0();
    m_fake.setShortenersFail(true);
    addFeed("a", QStringLiteral("P"), QString());
    m_fake.setFeed("a", rssFeed("Item", "http://example.com/a"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));

    set(QStringLiteral("_rssshortenurl"), QStringLiteral("false"));
    addFeed("b", QStringLiteral("P"), QString());
    m_fake.setFeed("b", rssFeed("Other", "ftp://example.com/b"));
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    EXPECT_EQ(m_fake.statuses(), (std::vector<std::string>{"P Item  ", "P Other  "}));
}

// A 403 duplicate error is logged as FAILED with the service's message and the call returns false,
// but the text still goes into senttweets and the item into rsshist, so it counts as taken.
TEST_F(RssJobTest, FailedPostIsRecordedButNotAnnounced)
{
    m_fake.failPosts(FakeReply::json(R"({"errors":[{"code":187,"message":"Status is a duplicate."}]})", 403));
    addFeed("a", QString(), QString());
    m_fake.setFeed("a", rssFeed("Item", "http://example.com/a"));

    EXPECT_FALSE(Posting::doRSS(m_ctx));
    EXPECT_EQ(logLines(),
              QStringList{"Post Tweet: Item  http://example.com/a FAILED - Status is a duplicate."});
    EXPECT_EQ(sent(), QStringList{"Item  http://example.com/a|2"});
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from rsshist")), 1);
}

// A feed body plus the row's title and description flags; every case must end with the
// no-valid-items line, no post, the row stamped and no history.
struct SkipCase
{
    const char *name;
    std::string body;
    bool title;
    bool description;
};

class RssSkipTest : public RssJobTest, public ::testing::WithParamInterface<SkipCase>
{
};

TEST_P(RssSkipTest, ItemWithoutWhatTheFeedUsesIsSkipped)
{
    const SkipCase &c = GetParam();
    addFeed("f", QStringLiteral("P"), QString(), c.title, c.description);
    m_fake.setFeed("f", c.body);
    EXPECT_FALSE(Posting::doRSS(m_ctx));
    EXPECT_EQ(logLines(), QStringList{"RSS Tweet skipped because there were no valid RSS items to tweet."});
    EXPECT_TRUE(m_fake.statuses().empty());
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from autorss where last is not null")), 1);
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from rsshist")), 0);
}

// A title element with attributes is not read as a title; a blank title, a missing description
// where one is required, a missing link and an empty body all leave no usable item.
INSTANTIATE_TEST_SUITE_P(
    Items, RssSkipTest,
    ::testing::Values(
        SkipCase{"TitleWithAttributes",
                 "<feed><entry><title type=\"html\">T</title><link href=\"http://a.b/c\"/></entry></feed>",
                 true, false},
        SkipCase{"TitleOnlyBlanks", "<rss><item><title>  </title><link>http://a.b/c</link></item></rss>",
                 true, false},
        SkipCase{"NoDescription", "<rss><item><title>T</title><link>http://a.b/c</link></item></rss>", true,
                 true},
        SkipCase{"NoLink", "<rss><item><title>T</title></item></rss>", true, false},
        SkipCase{"EmptyBody", "", false, false}),
    [](const ::testing::TestParamInfo<SkipCase> &info) { return std::string(info.param.name); });

// A title that reads "None" is a title like any other; a field the item lacks
// is kept in the history as "none".
TEST_F(RssJobTest, TitleThatReadsNoneIsPostedAndAMissingDateStoredAsNone)
{
    addFeed("f", QStringLiteral("P"), QString());
    m_fake.setFeed("f", "<rss><item><title>NONE</title><link>http://a.b/c</link></item></rss>");
    EXPECT_TRUE(Posting::doRSS(m_ctx));
    EXPECT_EQ(m_fake.statuses(), std::vector<std::string>{"P NONE  http://a.b/c"});
    EXPECT_EQ(column(m_db, QStringLiteral("select title || '|' || pubdate from rsshist")),
              QStringList{"NONE|none"});
}

TEST_F(RssJobTest, OnlyWebAddressesAreFetched)
{
    exec(QStringLiteral("insert into autorss (url,title,description,prefix,suffix) values "
                        "('file:///etc/passwd','true','false','','')"));
    // A file: address is never requested, and fetchFeed returns empty for an ftp address.
    EXPECT_FALSE(Posting::doRSS(m_ctx));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(Posting::fetchFeed(QStringLiteral("ftp://127.0.0.1/x")).isEmpty());
}

// An address stored as typed, with characters a transfer refuses, is fetched.
TEST_F(RssJobTest, AnAddressWithBlanksAndBracesIsFetched)
{
    m_fake.setFeed("my feed{1}|^", "<rss/>");
    EXPECT_EQ(Posting::fetchFeed(QString::fromStdString(m_fake.feedUrl("my feed{1}|^"))),
              QByteArray("<rss/>"));
}

TEST(FeedText, CharacterSetFromTheDeclarationElseUtf8ElseLatin1)
{
    // A lone high byte under a double-quoted Latin-1 declaration yields one character; under the
    // single-quoted declaration the UTF-8 pair also yields one character. With an unknown declared
    // name, valid UTF-8 is read as UTF-8 and other bytes fall back to Latin-1.
    EXPECT_EQ(Posting::decodeFeed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\xE9</t>"),
              u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>\u00e9</t>");
    EXPECT_EQ(Posting::decodeFeed("<?xml version='1.0' encoding='ISO-8859-1'?><t>\xC3\xA9</t>"),
              u"<?xml version='1.0' encoding='ISO-8859-1'?><t>\u00e9</t>");
    EXPECT_EQ(Posting::decodeFeed("<?xml encoding=\"x-no-such\"?><t>\xC3\xA9</t>"),
              u"<?xml encoding=\"x-no-such\"?><t>\u00e9</t>");
    EXPECT_EQ(Posting::decodeFeed("<?xml encoding=\"x-no-such\"?><t>\xE9</t>"),
              u"<?xml encoding=\"x-no-such\"?><t>\u00e9</t>");
}

TEST(FeedText, AtomLinkInSingleQuotesAndFirstItemOnly)
{
    // Only the first entry is read; the single-quoted href becomes the link, and the absent
    // description and date come back as nullopt rather than any placeholder text.
    const Posting::FeedItem item = Posting::firstFeedItem(QStringLiteral(
        "<feed><title>Feed</title><entry xml:lang='en'><title>One</title><link rel='alternate' "
        "href='http://e.org/1'/></entry><entry><title>Two</title></entry></feed>"));
    EXPECT_EQ(item.title, u"One");
    EXPECT_EQ(item.link, u"http://e.org/1");
    EXPECT_EQ(item.description, std::nullopt);
    EXPECT_EQ(item.pubDate, std::nullopt);
}

TEST(FeedText, RemoveCdata)
{
    // Markers are removed in either letter case and wherever they occur; a closing marker without
    // an opening one stays.
    EXPECT_EQ(Posting::removecdata("<![CDATA[Title]]>"), "Title");
    EXPECT_EQ(Posting::removecdata("a <![cdata[b]]> c <![CDATA[d]]>"), "a b c d");
    EXPECT_EQ(Posting::removecdata("text ]]> stays"), "text ]]> stays");
    EXPECT_EQ(Posting::removecdata("plain"), "plain");
}

struct CleanCase
{
    const char *name;
    const char16_t *in;
    const char16_t *out;
};

class CleanHtmlTest : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(CleanHtmlTest, GivesPlainText)
{
    EXPECT_EQ(Posting::CleanHTML(QString::fromUtf16(GetParam().in)), QString::fromUtf16(GetParam().out));
}

// Escaped tags are unescaped and then stripped, so the escaped bold gives 'word'. Numeric
// references decode only when closed by ';', and a surrogate or zero stays as written. Line ends
// become blanks, and ten blanks in a row collapse to one while eleven leave two.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanHtmlTest,
    ::testing::Values(
        CleanCase{"Ampersand", u"salt &amp; pepper", u"salt & pepper"},
        CleanCase{"NumericInsideAWord", u"don&#8217;t", u"don\u2019t"},
        CleanCase{"HexReference", u"caf&#xE9;", u"caf\u00e9"}, CleanCase{"LineBreakTag", u"a<br/>b", u"a b"},
        CleanCase{"EscapedBold", u"&lt;b&gt;word&lt;/b&gt;", u"word"},
        CleanCase{"BlanksAround", u"  word \t", u"word"},
        CleanCase{"NumberWithoutReference", u"12; 13;", u"12; 13;"},
        CleanCase{"BrokenReference", u"&#12&#65;", u"&#12A"},
        CleanCase{"InvalidCode", u"&#55296;x&#0;", u"&#55296;x&#0;"},
        CleanCase{"EscapedLessThan", u"a &amp;lt; b", u"a &lt; b"},
        CleanCase{"EscapedNbspAndQuote", u"&amp;nbsp;&amp;quot;x&QUOT;", u"\"x\""},
        CleanCase{"Raquo", u"a &raquo; b", u"a \u00bb b"}, CleanCase{"LineEnds", u"a\r\nb\rc\nd", u"a b c d"},
        CleanCase{"TenBlanks", u"a          b", u"a b"}, CleanCase{"ElevenBlanks", u"a           b", u"a  b"},
        CleanCase{"NestedMarkupFromEntities", u"&lt;&lt;i&gt;b&gt;x", u"x"}),
    [](const ::testing::TestParamInfo<CleanCase> &info) { return std::string(info.param.name); });

} // namespace
