/*
 * Tests the JSON reader: JsonDocument::parse turns bytes into a tree, and JsonNode values walk it.
 * An object's children are Label nodes in source order, and each label has exactly one child, its
 * value. ChildNode and NextNode step down and across, and they yield an invalid node when there is
 * nothing there, which chains safely. Text returns the source as written, while toString, toInt64
 * and Unescape decode it. The tests also cover malformed input, the MaxDepth nesting limit, nodes
 * outliving a move of their document, and the recorded replies under the fixtures directory.
 */
#include "platform/jsonnode.h"
#include "support/tempdatadir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Records a failure together with the parser's error but still returns the document, so the
// caller's checks also run and report on an invalid one.
JsonDocument parsed(const char *text)
{
    JsonDocument doc = JsonDocument::parse(QByteArray(text));
    EXPECT_TRUE(doc.isValid()) << text << ": " << doc.errorString().toStdString();
    return doc;
}

// For an object the children are labels, so this collects member names. For an array it collects
// each element's source text.
QStringList childTexts(JsonNode n)
{
    QStringList out;
    for (JsonNode c : n.children())
        out << c.Text();
    return out;
}

} // namespace

TEST(JsonNode, TreeShapeFollowsReplyOrder)
{
    const JsonDocument doc = parsed(R"({"b":1,"a":[true,false,null,"x"],"c":{"d":2}})");
    const JsonNode root = doc.root();
    ASSERT_EQ(root.Type(), JsonType::Object);
    EXPECT_EQ(childTexts(root), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(root.childCount(), 3);

    // The root's first child is label "b", and its next sibling is label "a".
    const JsonNode labelA = root.ChildNode().NextNode();
    EXPECT_EQ(labelA.Type(), JsonType::Label);
    EXPECT_EQ(labelA.name(), "a");
    const JsonNode arr = labelA.ChildNode();
    ASSERT_EQ(arr.Type(), JsonType::Array);
    EXPECT_FALSE(arr.NextNode().isValid()) << "a label has exactly one child";
    std::vector<JsonType> types;
    for (JsonNode e : arr.children())
        types.push_back(e.Type());
    EXPECT_EQ(types,
              (std::vector<JsonType>{JsonType::True, JsonType::False, JsonType::Null, JsonType::String}));
    EXPECT_EQ(childTexts(arr), (QStringList{"true", "false", "null", "x"}));

    // Root, then label "b", then the number 1: a number has no child, so the chain ends in an
    // invalid node.
    EXPECT_FALSE(root.ChildNode().ChildNode().ChildNode().isValid());
    EXPECT_FALSE(JsonNode().ChildNode().isValid());
    EXPECT_FALSE(JsonNode().NextNode().isValid());
    EXPECT_EQ(JsonNode().Type(), JsonType::None);
}

// The lookup scans only the object's direct members. The "id" inside "user" or inside "list" is
// never reached from the root. Duplicate keys are both kept, and the first one is returned.
TEST(JsonNode, FindFirstLabelSearchesOwnMembersOnly)
{
    const JsonDocument doc = parsed(R"({"user":{"id":7},"id":1,"id":2,"list":[{"id":3}]})");
    const JsonNode root = doc.root();
    EXPECT_EQ(root.FindFirstLabel("id").ChildNode().Text(), "1") << "the first of two members wins";
    EXPECT_FALSE(root.FindFirstLabel("ID").isValid()) << "member names match exactly";
    EXPECT_FALSE(root.value("list").FindFirstLabel("id").isValid()) << "an array has no members";
    EXPECT_FALSE(root.FindFirstLabel("id").FindFirstLabel("id").isValid()) << "a label has no members";
    EXPECT_EQ(root.value("user").value("id").toInt64(), 7);
    EXPECT_FALSE(root.value("nope").isValid());
}

TEST(JsonNode, LabelsWithEscapesAndNonAsciiNames)
{
    const JsonDocument doc = parsed(R"({"caf\u00e9":1,"na\u00efve":2,"naïve":3})");
    EXPECT_EQ(doc.root().value(QString::fromUtf8("café")).Text(), "1");
    EXPECT_EQ(doc.root().value(QString::fromUtf8("naïve")).Text(), "2");
    EXPECT_EQ(doc.root().FindFirstLabel(QString::fromUtf8("naïve")).NextNode().name(),
              QString::fromUtf8("naïve"));
}

// Text keeps string escapes and the number spelling "-12.50e+3". The 19-digit id is beyond the
// integers a double holds exactly, yet toInt64 returns it exactly. The surrogate pair decodes to a
// single code point.
TEST(JsonNode, TextKeepsEscapesAndNumbersAsWritten)
{
    const JsonDocument doc = parsed(
        R"({"t":"a\u003cb\/c \"q\"","n":-12.50e+3,"id":1149867886946783232,"u":"\u00e9 \ud83c\uddec"})");
    const JsonNode root = doc.root();
    EXPECT_EQ(root.value("t").Text(), R"(a\u003cb\/c \"q\")");
    EXPECT_EQ(root.value("t").toString(), R"(a<b/c "q")");
    EXPECT_EQ(root.value("n").Text(), "-12.50e+3");
    EXPECT_EQ(root.value("id").Text(), "1149867886946783232");
    EXPECT_EQ(root.value("id").toInt64(), Q_INT64_C(1149867886946783232));
    EXPECT_EQ(root.value("u").toString(), QString::fromUtf8("é \xF0\x9F\x87\xAC"));
    EXPECT_EQ(root.value("id").rawUtf8(), QByteArrayView("1149867886946783232"));
}

TEST(JsonNode, UnescapeResolvesEveryEscape)
{
    struct Case
    {
        const char *in;
        QString out;
    } cases[] = {
        {R"(plain)", "plain"},
        {R"(\"\\\/\b\f\n\r\t)", QString("\"\\/\b\f\n\r\t")},
        {R"(\u0041\u00e9\u4e2D)", QString::fromUtf8("Aé中")},
        {R"(\ud83d\ude00!)", QString::fromUtf8("\xF0\x9F\x98\x80!")},
        {R"(\ud83d x)", QString::fromUtf8("\xEF\xBF\xBD x")}, // lone high surrogate
        {R"(\ude00)", QString::fromUtf8("\xEF\xBF\xBD")},     // lone low surrogate
        {R"(\ud83d\u0041)", QString::fromUtf8("\xEF\xBF\xBD"
                                              "A")}, // high then non-surrogate
        {R"(a\x \u12 end\)", R"(a\x \u12 end\)"},    // not escapes: kept
        {R"(\u0000)", QString(QChar(0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JsonNode::Unescape(QString::fromUtf8(c.in)), c.out) << c.in;
}

// toInt64 returns its fallback and clears ok when the value does not fit: 9223372036854775808 is
// one above the qint64 maximum. It also returns the fallback for a fraction ("1.5"), trailing junk
// ("12a") and null. A digit string converts. toBool reads only the true and false literals, so a
// string gives back the fallback.
TEST(JsonNode, ConversionHelpers)
{
    const JsonDocument doc = parsed(R"({"big":9223372036854775807,"min":-9223372036854775808,
        "over":9223372036854775808,"s":"1072250532645998596","f":1.5,"b":true,"nul":null,"bad":"12a"})");
    const JsonNode r = doc.root();
    bool ok = false;
    EXPECT_EQ(r.value("big").toInt64(0, &ok), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.value("min").toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.value("over").toInt64(-1, &ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.value("s").toInt64(), Q_INT64_C(1072250532645998596));
    EXPECT_EQ(r.value("f").toInt64(-1), -1);
    EXPECT_EQ(r.value("bad").toInt64(-1), -1);
    EXPECT_EQ(r.value("nul").toInt64(-1), -1);
    EXPECT_TRUE(r.value("b").toBool());
    EXPECT_TRUE(r.value("s").toBool(true)) << "only literals are booleans";
    EXPECT_TRUE(r.value("b").isBool());
    EXPECT_TRUE(r.value("nul").isNull());
    EXPECT_EQ(r.value("nul").toString(), QString());
    EXPECT_EQ(r.value("b").toString(), "true");
}

// Covers empty input, unclosed values, trailing commas, unquoted keys, cut-off literals, the
// leading zero in "01", "1." and "1e" with no digits after, bad escapes, a raw newline inside a
// string, missing separators, two top-level values, a stray closing brace, mismatched brackets,
// "+1" and NaN. Each must give an invalid root and a non-empty error.
TEST(JsonNode, MalformedInputGivesNoRoot)
{
    const char *cases[] = {
        "",        "   ",         "{",          "[1,]",  "{\"a\" 1}", "{\"a\":1,}", "{a:1}",
        "tru",     "nul",         "01",         "1.",    "-",         "1e",         "\"abc",
        "\"\\x\"", "\"\\u12g4\"", "\"a\nb\"",   "[1 2]", "1 2",       "{\"a\":}",   "[\"a\":1]",
        "\"\\",    "{\"a\":1}}",  "{\"a\":[1}", "+1",    "NaN",
    };
    for (const char *c : cases) {
        const JsonDocument doc = JsonDocument::parse(QByteArray(c));
        EXPECT_FALSE(doc.isValid()) << "accepted: " << c;
        EXPECT_FALSE(doc.root().isValid());
        EXPECT_FALSE(doc.errorString().isEmpty()) << c;
    }
    // Bytes after a NUL are still input, not an end.
    EXPECT_FALSE(JsonDocument::parse(QByteArray("1\0 2", 4)).isValid());
}

// Surrounding whitespace and a UTF-8 BOM are skipped. An empty string is a valid value with empty
// Text. For an object element, Text is its source span.
TEST(JsonNode, AcceptsWhitespaceBomAndScalars)
{
    EXPECT_EQ(parsed(" \t\r\n 42 \n").root().Text(), "42");
    EXPECT_EQ(parsed("\xEF\xBB\xBF{\"a\":\"b\"}").root().value("a").Text(), "b");
    EXPECT_EQ(parsed("\"\"").root().Text(), "");
    EXPECT_EQ(parsed("[]").root().childCount(), 0);
    EXPECT_EQ(parsed("{}").root().childCount(), 0);
    EXPECT_EQ(parsed("{ \"a\" : [ ] , \"b\" : { } }").root().value("b").Type(), JsonType::Object);
    EXPECT_EQ(parsed("[1,{\"x\":[2]}]").root().ChildNode().NextNode().Text(), "{\"x\":[2]}");
}

// Nesting exactly MaxDepth deep parses, and one level more fails. The million-deep inputs must be
// rejected without exhausting the stack. The repeated {"a": prefix checks that objects nested
// through labels count toward the same depth.
TEST(JsonNode, NestingIsBounded)
{
    const int limit = JsonDocument::MaxDepth;
    const QByteArray ok = QByteArray(limit, '[') + QByteArray(limit, ']');
    EXPECT_TRUE(JsonDocument::parse(ok).isValid());
    const QByteArray deep = QByteArray(limit + 1, '[') + QByteArray(limit + 1, ']');
    EXPECT_FALSE(JsonDocument::parse(deep).isValid());
    // Hostile input far deeper than any stack would survive unbounded.
    EXPECT_FALSE(JsonDocument::parse(QByteArray(1000000, '[')).isValid());
    EXPECT_FALSE(JsonDocument::parse(QByteArray(1000000, '{')).isValid());
    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    EXPECT_FALSE(JsonDocument::parse(objects).isValid());
}

// A node taken before the move still reads its text afterwards and compares equal to the same node
// reached through the moved document.
TEST(JsonNode, NodesSurviveMovingTheDocument)
{
    JsonDocument doc = parsed(R"({"name":"kept"})");
    const JsonNode value = doc.root().value("name");
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(value.Text(), "kept");
    EXPECT_EQ(moved.root().value("name"), value);
}

// The test is skipped when fixturesDir finds no recorded replies. Otherwise every *.body file must
// parse, and two of them are then checked field by field.
TEST(JsonNode, ParsesEveryRecordedReply)
{
    const QString dir = fixturesDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "recorded service replies not found beside the project";
    const QDir replies(dir + "/service-replies");
    const QStringList bodies = replies.entryList({"*.body"}, QDir::Files);
    ASSERT_FALSE(bodies.isEmpty());
    for (const QString &name : bodies) {
        QFile f(replies.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const JsonDocument doc = JsonDocument::parse(f.readAll());
        EXPECT_TRUE(doc.isValid()) << name.toStdString() << ": " << doc.errorString().toStdString();
    }

    QFile ids(replies.filePath("retweeters-ids.body"));
    ASSERT_TRUE(ids.open(QIODevice::ReadOnly));
    const JsonDocument idsDoc = JsonDocument::parse(ids.readAll());
    const JsonNode list = idsDoc.root().value("ids");
    EXPECT_EQ(list.childCount(), 72);
    EXPECT_EQ(list.ChildNode().toInt64(), 2390428970);
    EXPECT_EQ(idsDoc.root().value("next_cursor_str").Text(), "0");
    EXPECT_TRUE(idsDoc.root().value("total_count").isNull());

    QFile members(replies.filePath("lists-members.body"));
    ASSERT_TRUE(members.open(QIODevice::ReadOnly));
    const JsonDocument membersDoc = JsonDocument::parse(members.readAll());
    // Starts invalid, so the ASSERT below catches a missing user. If the screen name occurs more
    // than once, the last match is kept.
    JsonNode video;
    for (JsonNode user : membersDoc.root().value("users").children())
        if (user.value("screen_name").toString() == "TwitterVideo")
            video = user;
    ASSERT_TRUE(video.isValid());
    // id_str is a JSON string, and toInt64 converts it the same way as a number.
    EXPECT_EQ(video.value("id_str").toInt64(), 3282859598);
    EXPECT_EQ(video.value("description").Text(), R"(\u00af\\_(\u30c4)_\/\u00af)");
    EXPECT_EQ(video.value("description").toString(), QString::fromUtf8("¯\\_(ツ)_/¯"));
}
