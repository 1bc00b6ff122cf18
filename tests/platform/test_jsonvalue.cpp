/*
 * Checks the JSON member readers against inline documents and, when they are present, against
 * recorded service replies. getJsonValue returns a member's text with JSON escapes kept as
 * written, and getJsonValueU returns it with them resolved. Both return no value for a missing
 * member, an invalid node or an array. FindFirstLabelRecursive is checked for its search order,
 * which takes an object's own members before nested ones and array elements in order. Each test
 * parses a document and asserts that it is valid before reading from its root.
 */
#include "platform/jsonvalue.h"
#include "support/tempdatadir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Json;

TEST(JsonValue, JsonValueReaders)
{
    // The id is wider than a double can hold exactly, so its expected digits only match if the
    // readers keep the member's source text instead of passing it through a number.
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"protected":false,"verified":true,"text":"a \u003cb\u003e \/ \ud83d\ude00","url":null,)"
        R"("id":1149867886946783232,"id_str":"1149867886946783232","count":0,)"
        R"("status":{"nested":"x"},"list":[1],"empty":"","word":"none"})"));
    ASSERT_TRUE(doc.isValid());
    const JsonNode r = doc.root();
    // A case pairs a member name with what each reader should return. The booleans show the
    // readers differ beyond escapes: getJsonValue gives 0 or 1, getJsonValueU gives false or true.
    // An array member comes back as its source text, "[1]".
    struct Case
    {
        const char *member;
        std::optional<QString> plain, unescaped; // no value: the member is missing
    } cases[] = {
        {"protected", "0", "false"},
        {"verified", "1", "true"},
        {"text", R"(a \u003cb\u003e \/ \ud83d\ude00)", QString::fromUtf8("a <b> / \xF0\x9F\x98\x80")},
        {"url", "", ""}, // null reads as the empty text
        {"id", "1149867886946783232", "1149867886946783232"},
        {"id_str", "1149867886946783232", "1149867886946783232"},
        {"count", "0", "0"},
        {"empty", "", ""},
        {"word", "none", "none"},               // a member whose text is "none" is found like any other
        {"nested", std::nullopt, std::nullopt}, // member of a nested object: not found
        {"missing", std::nullopt, std::nullopt},
        {"list", "[1]", "[1]"},
    };
    // Every case goes through both readers, and streaming the member name marks which case failed.
    for (const Case &c : cases) {
        EXPECT_EQ(getJsonValue(r, c.member), c.plain) << c.member;
        EXPECT_EQ(getJsonValueU(r, c.member), c.unescaped) << c.member;
    }
    // A default-constructed JsonNode is not valid, and both readers must answer it with no value.
    EXPECT_EQ(getJsonValue(JsonNode(), "id"), std::nullopt);
    EXPECT_EQ(getJsonValueU(JsonNode(), "id"), std::nullopt);
    EXPECT_EQ(getJsonValue(r.value("list"), "id"), std::nullopt) << "an array has no members";
    // Lookup reads only the node's own members: "nested" is missing from the root but found once
    // its own object is the node.
    EXPECT_EQ(getJsonValue(r.value("status"), "nested"), "x");
}

TEST(JsonValue, FindFirstLabelRecursiveOrder)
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
    // The node found is the label itself. Its child is the array, and the array's child is the
    // first element, so "name" reads "#one" and not "two".
    const JsonNode label = FindFirstLabelRecursive(trends.root(), "trends");
    ASSERT_EQ(label.Type(), JsonType::Label);
    EXPECT_EQ(getJsonValueU(label.ChildNode().ChildNode(), "name"), "#one");
    // A label that is never found, or a search from an invalid node, gives an invalid node.
    EXPECT_FALSE(FindFirstLabelRecursive(trends.root(), "nothing").isValid());
    EXPECT_FALSE(FindFirstLabelRecursive(JsonNode(), "trends").isValid());
}

// Members read from replies recorded from the real service.
TEST(JsonValue, ReadsRecordedReplies)
{
    // Without the fixtures directory the test skips, so builds lacking the recorded replies do not
    // fail.
    const QString dir = fixturesDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "recorded service replies not found beside the project";
    // A failed open is recorded as a test failure, but the lambda still returns whatever readAll
    // gives.
    auto load = [&](const char *name) {
        QFile f(dir + "/service-replies/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };

    const JsonDocument show = JsonDocument::parse(load("users-show.body"));
    ASSERT_TRUE(show.isValid());
    // The numeric id and id_str must give the same digits.
    EXPECT_EQ(getJsonValueU(show.root(), "id_str"), "1072250532645998596");
    EXPECT_EQ(getJsonValueU(show.root(), "id"), "1072250532645998596");
    EXPECT_EQ(getJsonValueU(show.root(), "screen_name"), "TweepyDev");
    EXPECT_EQ(getJsonValue(show.root(), "protected"), "0");
    // The plain reader keeps the escaped slashes from the reply body, while the unescaping reader
    // resolves them.
    EXPECT_EQ(getJsonValue(show.root(), "url"), R"(https:\/\/t.co\/XRfax6xExn)");
    EXPECT_EQ(getJsonValueU(show.root(), "url"), "https://t.co/XRfax6xExn");
    EXPECT_EQ(getJsonValueU(show.root(), "time_zone"), "");
    const JsonNode status = show.root().value("status");
    EXPECT_EQ(getJsonValue(status, "id_str"), "1149867886946783232");
    // "text" exists only inside "status", so reading it from the user's root must find nothing.
    EXPECT_EQ(getJsonValue(show.root(), "text"), std::nullopt) << "a status member is not the user's";

    const JsonDocument lookup = JsonDocument::parse(load("users-lookup.body"));
    ASSERT_TRUE(lookup.isValid());
    // ChildNode of the array root is its first element.
    const JsonNode first = lookup.root().ChildNode();
    EXPECT_EQ(getJsonValueU(first, "screen_name"), "TwitterEng");
    EXPECT_EQ(getJsonValueU(first, "url"), "") << "\"url\":null";
    EXPECT_EQ(getJsonValue(lookup.root(), "screen_name"), std::nullopt) << "an array has no members";

    const JsonDocument members = JsonDocument::parse(load("lists-members.body"));
    ASSERT_TRUE(members.isValid());
    // sawEscape proves that the loop met the expected user at all; without it, a missing user
    // would pass silently.
    bool sawEscape = false;
    for (JsonNode user : members.root().value("users").children()) {
        if (getJsonValueU(user, "screen_name") != "MomentsAU")
            continue;
        sawEscape = true;
        EXPECT_EQ(getJsonValueU(user, "id_str"), "4588114813");
        // value_or(QString()) turns a missing description into empty text, so contains() fails the
        // check instead of value() throwing.
        EXPECT_TRUE(getJsonValue(user, "description").value_or(QString()).contains(R"(what\u2019s)"));
        EXPECT_TRUE(
            getJsonValueU(user, "description").value_or(QString()).contains(QString::fromUtf8("what’s")));
    }
    EXPECT_TRUE(sawEscape);
    // The paging cursor's digits are read from the root object.
    EXPECT_EQ(getJsonValue(members.root(), "next_cursor_str"), "4611686021442659676");
}
