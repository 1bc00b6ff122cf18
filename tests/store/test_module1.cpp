/*
 * Checks the Module1 helpers: text pulled out of markup and reply headers, member lookup in parsed
 * JSON, percent encodings, Boolean texts, the operating system name, text width, encodings by name
 * and rounding. Most tests loop over a table of inputs and expected outputs and print the input
 * when a case fails. Many helpers report "not found" as the literal text none, which the tests
 * keep apart from a real empty value. The last test reads recorded service replies from a fixtures
 * folder and is skipped when that folder cannot be found.
 */
#include "store/module1.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace Module1;

// Only double quotes are doubled, so the result fits inside a double-quoted literal; single quotes
// pass through unchanged.
TEST(Module1, DbQuoteDoublesDoubleQuotesOnly)
{
    EXPECT_EQ(DbQuote("plain 'single'"), "plain 'single'");
    EXPECT_EQ(DbQuote("\""), "\"\"");
    EXPECT_EQ(DbQuote("a\"b\"\"c"), "a\"\"b\"\"\"\"c");
    EXPECT_EQ(DbQuote(""), "");
}

TEST(Module1, GetTextBetween)
{
    // Each case gives a start mark, an end mark, the source, and the text expected between the
    // marks, or none when no non-empty text is found.
    struct Case
    {
        const char *start, *end, *source, *expected;
    } cases[] = {
        {"<id>", "</id>", "x<id>42</id>y", "42"},
        {"<ID>", "</Id>", "x<id>42</iD>y", "42"},                // letter case ignored
        {"<id>", "</id>", "no marks here", "none"},              // start missing
        {"<id>", "</id>", "<id>42", "none"},                     // no end after start
        {"<id>", "</id>", "</id><id>42", "none"},                // end only before start
        {"<id>", "</id>", "<id></id>", "none"},                  // adjacent marks
        {"<id>", "</id>", "<id>1</id><id>2</id>", "1"},          // first start mark wins
        {"<id>", "</id>", "<id>1<id>2</id>", "1<id>2"},          // later starts are content
        {"<a>", "</b>", "<a>x<a>y", "none"},                     // no retry with a later start
        {"ab", "ba", "aba", "none"},                             // end not searched inside start
        {"ids\":[", "]", "{\"ids\":[1,2,3],\"x\":[]}", "1,2,3"}, // the id list of a reply
        {"x", "y", "xÄy", "Ä"},                                  // counts characters, not bytes
    };
    // gettextbetween finds the first start mark, ignoring letter case, then the first end mark
    // after it. For example, with ab and ba in aba, the search for ba starts at index 2, sees only
    // "a", and gives none.
    for (const Case &c : cases)
        EXPECT_EQ(
            gettextbetween(QString::fromUtf8(c.start), QString::fromUtf8(c.end), QString::fromUtf8(c.source)),
            QString::fromUtf8(c.expected))
            << c.start << " " << c.end << " in " << c.source;
}

TEST(Module1, GetHeaderValue)
{
    // CRLF lines: the last line has no line end, and the empty header has no value after its
    // blank.
    const QString block = "HTTP/1.1 200 OK\r\n"
                          "content-type: application/json;charset=utf-8\r\n"
                          "x-rate-limit-remaining: 867\r\n"
                          "empty: \r\n"
                          "date: Sat, 13 Jul 2019 02:27:47 GMT\r\n"
                          "x-rate-limit-reset: 1562984884";
    // Each case gives a header name and its expected value, or none.
    struct Case
    {
        const char *name, *expected;
    } cases[] = {
        {"X-Rate-Limit-Remaining", "867"}, // lower-case header asked in mixed case
        {"date", "Sat, 13 Jul 2019 02:27:47 GMT"},
        {"Content-Type", "application/json;charset=utf-8"},
        {"x-rate-limit-reset", "none"}, // last line without a line end
        {"empty", "none"},
        {"x-missing", "none"},
        {"limit-remaining", "867"}, // matched anywhere, not only at a line start
    };
    // The name is matched without case and may sit inside a longer name, as limit-remaining shows.
    // A value is found only when a line end follows it.
    for (const Case &c : cases)
        EXPECT_EQ(GetHeaderValue(c.name, block), c.expected) << c.name;

    // Lone CR and lone LF end lines too.
    EXPECT_EQ(GetHeaderValue("a", "HTTP/1.1 200 OK\na: 1\rb: 2\n"), "1");
    // After the single blank that follows the colon, the value runs to the next CR or LF, so b is
    // still found after a lone CR.
    EXPECT_EQ(GetHeaderValue("b", "HTTP/1.1 200 OK\na: 1\rb: 2\n"), "2");
    // The value is not trimmed beyond the one blank after the colon.
    EXPECT_EQ(GetHeaderValue("a", "a:  x \r\n"), " x ");
}

// When a proxy's connect reply comes first, headers in the later block are still found. When a
// name appears in both blocks, the first block's value is returned.
TEST(Module1, GetHeaderValueTakesTheFirstOfSeveralBlocks)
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

TEST(Module1, JsonValueReaders)
{
    // One object holding Booleans, an escaped string, null, a large integer id, zero, a nested
    // object, an array, an empty string and the word none.
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"protected":false,"verified":true,"text":"a \u003cb\u003e \/ \ud83d\ude00","url":null,)"
        R"("id":1149867886946783232,"id_str":"1149867886946783232","count":0,)"
        R"("status":{"nested":"x"},"list":[1],"empty":"","word":"none"})"));
    ASSERT_TRUE(doc.isValid());
    const JsonNode r = doc.root();
    struct Case
    {
        const char *member;
        // plain is what getJsonValue returns; unescaped is what getJsonValueU returns.
        QString plain, unescaped;
    } cases[] = {
        {"protected", "0", "false"},
        {"verified", "1", "true"},
        {"text", R"(a \u003cb\u003e \/ \ud83d\ude00)", QString::fromUtf8("a <b> / \xF0\x9F\x98\x80")},
        {"url", "", ""}, // null reads as the empty text
        {"id", "1149867886946783232", "1149867886946783232"},
        {"id_str", "1149867886946783232", "1149867886946783232"},
        {"count", "0", "0"},
        {"empty", "", ""},
        {"word", "none", "none"},
        {"nested", "none", "none"}, // member of a nested object: not found
        {"missing", "none", "none"},
        {"list", "[1]", "[1]"},
    };
    // getJsonValue gives Booleans as 0 or 1 and strings with their escapes as written.
    // getJsonValueU gives false or true and resolves escapes, turning a surrogate pair into one
    // character. Neither looks inside nested objects, and an array member comes back as its JSON
    // text.
    for (const Case &c : cases) {
        EXPECT_EQ(getJsonValue(r, c.member), c.plain) << c.member;
        EXPECT_EQ(getJsonValueU(r, c.member), c.unescaped) << c.member;
    }
    // An invalid node and an array both give none; a nested object's members are reached by first
    // taking that object with value().
    EXPECT_EQ(getJsonValue(JsonNode(), "id"), "none");
    EXPECT_EQ(getJsonValueU(JsonNode(), "id"), "none");
    EXPECT_EQ(getJsonValue(r.value("list"), "id"), "none") << "an array has no members";
    EXPECT_EQ(getJsonValue(r.value("status"), "nested"), "x");
}

// FindFirstLabelRecursive searches depth-first in document order, but it checks an object's own
// members before descending into them. It returns the label node, whose ChildNode is the value.
TEST(Module1, FindFirstLabelRecursiveOrder)
{
    const JsonDocument doc = JsonDocument::parse(
        QByteArray(R"([{"a":{"trends":"deep"}},{"trends":"second"},{"trends":"third"}])"));
    ASSERT_TRUE(doc.isValid());
    // Depth-first in reply order: the first element's nested member comes first.
    EXPECT_EQ(FindFirstLabelRecursive(doc.root(), "trends").ChildNode().Text(), "deep");

    const JsonDocument own = JsonDocument::parse(QByteArray(R"({"x":{"k":"nested"},"k":"own"})"));
    EXPECT_EQ(FindFirstLabelRecursive(own.root(), "k").ChildNode().Text(), "own") << "own members first";

    const JsonDocument trends =
        JsonDocument::parse(QByteArray(R"([{"trends":[{"name":"#one"},{"name":"two"}],"as_of":"2019"}])"));
    // The label's value here is an array, so a second ChildNode reaches its first element.
    const JsonNode label = FindFirstLabelRecursive(trends.root(), "trends");
    ASSERT_EQ(label.Type(), JsonType::Label);
    EXPECT_EQ(getJsonValueU(label.ChildNode().ChildNode(), "name"), "#one");
    // A name that is not found and an invalid start node both give an invalid node.
    EXPECT_FALSE(FindFirstLabelRecursive(trends.root(), "nothing").isValid());
    EXPECT_FALSE(FindFirstLabelRecursive(JsonNode(), "trends").isValid());
}

// CDATA markers are removed in any letter case and at any position; a closing marker with no
// opener stays.
TEST(Module1, RemoveCdata)
{
    EXPECT_EQ(removecdata("<![CDATA[Title]]>"), "Title");
    EXPECT_EQ(removecdata("a <![cdata[b]]> c <![CDATA[d]]>"), "a b c d");
    EXPECT_EQ(removecdata("text ]]> stays"), "text ]]> stays");
    EXPECT_EQ(removecdata("plain"), "plain");
}

// oauthencode leaves the unreserved set as it is and percent-encodes every other UTF-8 byte in
// upper-case hex. In every case here, urlComponentEncode differs from it only by also encoding the
// tilde. A percent sign is encoded again, so text that is already encoded gets encoded twice.
TEST(Module1, PercentEncodings)
{
    const QString unreserved = "ABCXYZabcxyz0123456789-._~";
    EXPECT_EQ(oauthencode(unreserved), unreserved);
    struct Case
    {
        const char *in, *oauth, *url;
    } cases[] = {
        {" ", "%20", "%20"},
        {"+", "%2B", "%2B"},
        {"/", "%2F", "%2F"},
        {"~", "~", "%7E"},
        {"%7E", "%257E", "%257E"},
        {"a=b&c", "a%3Db%26c", "a%3Db%26c"},
        {"é", "%C3%A9", "%C3%A9"},
        {"€", "%E2%82%AC", "%E2%82%AC"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80", "%F0%9F%98%80"},
        {"!*'();:@$,?#[]", "%21%2A%27%28%29%3B%3A%40%24%2C%3F%23%5B%5D",
         "%21%2A%27%28%29%3B%3A%40%24%2C%3F%23%5B%5D"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(oauthencode(QString::fromUtf8(c.in)), c.oauth) << c.in;
        EXPECT_EQ(urlComponentEncode(QString::fromUtf8(c.in)), c.url) << c.in;
    }
}

// dic2post keeps the pairs in the order given and leaves keys unencoded (the blank in "z key"
// stays). Values are encoded the way urlComponentEncode does it, so ~ becomes %7E. An empty value
// still gives "key=".
TEST(Module1, Dic2Post)
{
    EXPECT_EQ(dic2post({}), "");
    EXPECT_EQ(dic2post({{"z key", "a b~c"}, {"a", "ü&="}, {"m", ""}}), "z key=a%20b%7Ec&a=%C3%BC%26%3D&m=");
}

// Str2Bool accepts only the word true, in any letter case and with nothing around it; Bool2Str
// writes lower case.
TEST(Module1, BooleanTexts)
{
    for (const char *t : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(Str2Bool(t)) << t;
    for (const char *t : {"", "1", "yes", " true", "true ", "false", "truex"})
        EXPECT_FALSE(Str2Bool(t)) << t;
    EXPECT_EQ(Bool2Str(true), "true");
    EXPECT_EQ(Bool2Str(false), "false");
}

// The PRETTY_NAME value is taken bare or with its double or single quotes removed, with backslash
// escapes inside double quotes resolved; it is an empty string when the key is absent. On Linux,
// getos must end with a blank and the kernel version, and begin with the pretty name when
// os-release provides one.
TEST(Module1, OperatingSystemName)
{
    EXPECT_EQ(prettyNameFromOsRelease(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME='Single'\n"), "Single");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME=Bare\n"), "Bare");
    EXPECT_EQ(prettyNameFromOsRelease("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"), "Say \"hi\"");
    EXPECT_EQ(prettyNameFromOsRelease("NAME=x\n"), "");
#if defined(Q_OS_LINUX)
    const QString os = getos();
    EXPECT_TRUE(os.endsWith(" " + QSysInfo::kernelVersion())) << os.toStdString();
    QFile release("/etc/os-release");
    if (release.open(QIODevice::ReadOnly)) {
        const QString pretty = prettyNameFromOsRelease(release.readAll());
        if (!pretty.isEmpty()) {
            EXPECT_TRUE(os.startsWith(pretty + " ")) << os.toStdString();
        }
    }
#endif
}

// Width grows with point size and with text length. An empty text measures 0, and size 0 with a
// System font still gives a positive width.
TEST(Module1, TextWidthInPixels)
{
    EXPECT_EQ(GetTextSizeinPixels("", "Sans", 12), 0);
    const int small = GetTextSizeinPixels("A fairly long name label", "Sans", 10);
    const int large = GetTextSizeinPixels("A fairly long name label", "Sans", 20);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    EXPECT_GT(GetTextSizeinPixels("WWWWWWWWWW", "Sans", 12), GetTextSizeinPixels("W", "Sans", 12));
    EXPECT_GT(GetTextSizeinPixels("text", "System", 0), 0);
}

// Names match without letter case. none, an empty name, unknown names and Locale all give an
// invalid encoding, and decoding with an invalid encoding gives a null QString.
TEST(Module1, EncodingByName)
{
    struct Case
    {
        const char *name;
        bool found;
    } cases[] = {
        {"UTF-8", true},         {"utf-8", true},        {"ISO-8859-1", true}, {"iso-8859-1", true},
        {"UTF-16LE", true},      {"windows-1252", true}, {"none", false},      {"", false},
        {"no-such-code", false}, {"Locale", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetEncodingByName(c.name).isValid(), c.found) << c.name;

    EXPECT_EQ(decode(QByteArray("caf\xC3\xA9"), GetEncodingByName("UTF-8")), QString::fromUtf8("café"));
    EXPECT_EQ(decode(QByteArray("caf\xE9"), GetEncodingByName("ISO-8859-1")), QString::fromUtf8("café"));
    // Windows-1252 maps byte 0x80 to the euro sign.
    EXPECT_EQ(decode(QByteArray("\x80 5"), GetEncodingByName("Windows-1252")), QString::fromUtf8("€ 5"));
    EXPECT_EQ(decode(QByteArray("x"), GetEncodingByName("none")), QString());
    // name() returns the canonical spelling, not the spelling that was asked for.
    EXPECT_EQ(GetEncodingByName("iso-8859-1").name(), "ISO-8859-1");
}

// Rounds to two decimals; 0.125 is an exact half in binary and goes up to 0.13.
TEST(Module1, MyRound)
{
    EXPECT_DOUBLE_EQ(myround(1.234), 1.23);
    EXPECT_DOUBLE_EQ(myround(1.235001), 1.24);
    EXPECT_DOUBLE_EQ(myround(-1.239), -1.24);
    EXPECT_DOUBLE_EQ(myround(0.125), 0.13);
    EXPECT_DOUBLE_EQ(myround(42), 42);
}

// Members read from replies recorded from the real service.
TEST(Module1, ReadsRecordedReplies)
{
    // fixturesDir gives an empty string when the folder is not found, and the test then skips
    // instead of failing.
    const QString dir = fixturesDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "recorded service replies not found beside the project";
    // A file that cannot be opened is reported as a failure and reads as empty, so the parse check
    // after it fails too.
    auto load = [&](const char *name) {
        QFile f(dir + "/service-replies/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };

    const JsonDocument show = JsonDocument::parse(load("users-show.body"));
    ASSERT_TRUE(show.isValid());
    // The number and the string form read as the same digits, so the large id loses no precision.
    EXPECT_EQ(getJsonValueU(show.root(), "id_str"), "1072250532645998596");
    EXPECT_EQ(getJsonValueU(show.root(), "id"), "1072250532645998596");
    EXPECT_EQ(getJsonValueU(show.root(), "screen_name"), "TweepyDev");
    EXPECT_EQ(getJsonValue(show.root(), "protected"), "0");
    // The raw reader keeps the escaped slashes of the reply; the unescaping reader removes them.
    EXPECT_EQ(getJsonValue(show.root(), "url"), R"(https:\/\/t.co\/XRfax6xExn)");
    EXPECT_EQ(getJsonValueU(show.root(), "url"), "https://t.co/XRfax6xExn");
    EXPECT_EQ(getJsonValueU(show.root(), "time_zone"), "");
    const JsonNode status = show.root().value("status");
    EXPECT_EQ(getJsonValue(status, "id_str"), "1149867886946783232");
    // text exists only inside status, so looking it up on the user object gives none.
    EXPECT_EQ(getJsonValue(show.root(), "text"), "none") << "a status member is not the user's";

    const QString headers = QString::fromLatin1(load("users-show.headers"));
    EXPECT_EQ(GetHeaderValue("X-Rate-Limit-Remaining", headers), "867");
    EXPECT_EQ(GetHeaderValue("X-Rate-Limit-Reset", headers), "1562984884");
    EXPECT_EQ(GetHeaderValue("Date", headers), "Sat, 13 Jul 2019 02:27:47 GMT");

    const JsonDocument lookup = JsonDocument::parse(load("users-lookup.body"));
    ASSERT_TRUE(lookup.isValid());
    // The lookup reply is an array, and ChildNode gives its first user object.
    const JsonNode first = lookup.root().ChildNode();
    EXPECT_EQ(getJsonValueU(first, "screen_name"), "TwitterEng");
    EXPECT_EQ(getJsonValueU(first, "url"), "") << "\"url\":null";
    EXPECT_EQ(getJsonValue(lookup.root(), "screen_name"), "none") << "an array has no members";

    const JsonDocument members = JsonDocument::parse(load("lists-members.body"));
    ASSERT_TRUE(members.isValid());
    bool sawEscape = false;
    // Looks for the one user whose description holds an escaped apostrophe and checks both readers
    // on it; sawEscape confirms that user was present.
    for (JsonNode user : members.root().value("users").children()) {
        if (getJsonValueU(user, "screen_name") != "MomentsAU")
            continue;
        sawEscape = true;
        EXPECT_EQ(getJsonValueU(user, "id_str"), "4588114813");
        EXPECT_TRUE(getJsonValue(user, "description").contains(R"(what\u2019s)"));
        EXPECT_TRUE(getJsonValueU(user, "description").contains(QString::fromUtf8("what’s")));
    }
    EXPECT_TRUE(sawEscape);
    // The cursor is read as its string of digits.
    EXPECT_EQ(getJsonValue(members.root(), "next_cursor_str"), "4611686021442659676");
}
