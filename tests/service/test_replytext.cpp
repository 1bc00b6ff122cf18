#include "service/replytext.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ReplyText;

TEST(ReplyText, GetTextBetween)
{
    struct Case
    {
        const char *start, *end, *source, *expected; // nullptr: no value
    } cases[] = {
        {"<id>", "</id>", "x<id>42</id>y", "42"},
        {"<ID>", "</Id>", "x<id>42</iD>y", "42"},                // letter case ignored
        {"<id>", "</id>", "no marks here", nullptr},             // start missing
        {"<id>", "</id>", "<id>42", nullptr},                    // no end after start
        {"<id>", "</id>", "</id><id>42", nullptr},               // end only before start
        {"<id>", "</id>", "<id></id>", nullptr},                 // adjacent marks
        {"<id>", "</id>", "<id>1</id><id>2</id>", "1"},          // first start mark wins
        {"<id>", "</id>", "<id>1<id>2</id>", "1<id>2"},          // later starts are content
        {"<a>", "</b>", "<a>x<a>y", nullptr},                    // no retry with a later start
        {"ab", "ba", "aba", nullptr},                            // end not searched inside start
        {"ids\":[", "]", "{\"ids\":[1,2,3],\"x\":[]}", "1,2,3"}, // the id list of a reply
        {"x", "y", "xÄy", "Ä"},                                  // counts characters, not bytes
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            gettextbetween(QString::fromUtf8(c.start), QString::fromUtf8(c.end), QString::fromUtf8(c.source)),
            c.expected ? std::optional<QString>(QString::fromUtf8(c.expected)) : std::nullopt)
            << c.start << " " << c.end << " in " << c.source;
}

TEST(ReplyText, GetHeaderValue)
{
    const QString block = "HTTP/1.1 200 OK\r\n"
                          "content-type: application/json;charset=utf-8\r\n"
                          "x-rate-limit-remaining: 867\r\n"
                          "empty: \r\n"
                          "date: Sat, 13 Jul 2019 02:27:47 GMT\r\n"
                          "x-rate-limit-reset: 1562984884";
    struct Case
    {
        const char *name, *expected; // nullptr: no value
    } cases[] = {
        {"X-Rate-Limit-Remaining", "867"}, // lower-case header asked in mixed case
        {"date", "Sat, 13 Jul 2019 02:27:47 GMT"},
        {"Content-Type", "application/json;charset=utf-8"},
        {"x-rate-limit-reset", nullptr}, // last line without a line end
        {"empty", nullptr},
        {"x-missing", nullptr},
        {"limit-remaining", "867"}, // matched anywhere, not only at a line start
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetHeaderValue(c.name, block),
                  c.expected ? std::optional<QString>(c.expected) : std::nullopt)
            << c.name;

    // Lone CR and lone LF end lines too.
    EXPECT_EQ(GetHeaderValue("a", "HTTP/1.1 200 OK\na: 1\rb: 2\n"), "1");
    EXPECT_EQ(GetHeaderValue("b", "HTTP/1.1 200 OK\na: 1\rb: 2\n"), "2");
    // The value is not trimmed beyond the one blank after the colon.
    EXPECT_EQ(GetHeaderValue("a", "a:  x \r\n"), " x ");
}

// A piece or header whose text is "none" is found like any other.
TEST(ReplyText, TheWordNoneIsAFoundText)
{
    EXPECT_EQ(gettextbetween("<id>", "</id>", "<id>none</id>"), "none");
    EXPECT_EQ(GetHeaderValue("x-note", "HTTP/1.1 200 OK\r\nx-note: none\r\n"), "none");
}

TEST(ReplyText, GetHeaderValueTakesTheFirstOfSeveralBlocks)
{
    const QString proxied = "HTTP/1.1 200 Connection established\r\n"
                            "\r\n"
                            "HTTP/1.1 200 OK\r\n"
                            "date: Sat, 13 Jul 2019 02:27:47 GMT\r\n"
                            "x-rate-limit-remaining: 14\r\n"
                            "\r\n";
    EXPECT_EQ(GetHeaderValue("Date", proxied), "Sat, 13 Jul 2019 02:27:47 GMT");
    EXPECT_EQ(GetHeaderValue("X-Rate-Limit-Remaining", proxied), "14");

    const QString twice = "HTTP/1.1 100 Continue\r\n"
                          "x-note: first\r\n"
                          "\r\n"
                          "HTTP/1.1 401 Unauthorized\r\n"
                          "x-note: second\r\n"
                          "\r\n";
    EXPECT_EQ(GetHeaderValue("x-note", twice), "first");
}

// Headers read from a block recorded from the real service.
TEST(ReplyText, ReadsRecordedHeaders)
{
    const QString dir = fixturesDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "recorded service replies not found beside the project";
    QFile f(dir + "/service-replies/users-show.headers");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString headers = QString::fromLatin1(f.readAll());
    EXPECT_EQ(GetHeaderValue("X-Rate-Limit-Remaining", headers), "867");
    EXPECT_EQ(GetHeaderValue("X-Rate-Limit-Reset", headers), "1562984884");
    EXPECT_EQ(GetHeaderValue("Date", headers), "Sat, 13 Jul 2019 02:27:47 GMT");
}
