/*
 * Tests the Trends helpers that read a place id from an account-settings reply and trend names
 * from a trends reply, and the whole fetch against a fake service. placeId yields an integer woeid
 * or nothing; names yields names in order, 'none' for an element without one, or nothing for a
 * reply that is not a trends array. fetch asks for settings first, then for trends at that place
 * and at id 1. It keeps the worldwide list when settings fail or hold no place, and reports which
 * case happened through settingsRead and localUnavailable.
 */
#include "jobs/trends.h"

#include "platform/endpoints.h"
#include "support/fakeservice.h"
#include "support/fakeservice_search.h"

#include <gtest/gtest.h>

namespace {

// --- the settings reply: the place id

struct PlaceCase
{
    const char *name;
    const char *body;
    std::optional<qint64> place;
};

class SettingsReply : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(SettingsReply, GivesTheIntegerWoeid)
{
    EXPECT_EQ(Trends::placeId(GetParam().body), GetParam().place);
}

// The woeid is found first or last in its object; text, a fraction, non-JSON and an empty body
// give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Trends, SettingsReply,
    ::testing::Values(
        // No comma follows the woeid when it is last in its object.
        PlaceCase{
            "WoeidLastInItsObject",
            R"({"screen_name":"a","trend_location":[{"name":"Leeds","countryCode":"GB","woeid":26042}]})",
            26042},
        PlaceCase{"WoeidFirst", R"({"trend_location":[{"woeid":23424977,"name":"United States"}],"x":1})",
                  23424977},
        PlaceCase{"NoTrendLocation", R"({"screen_name":"a","time_zone":{"name":"UTC"}})", std::nullopt},
        PlaceCase{"WoeidAsText", R"({"trend_location":[{"woeid":"1 or 1"}]})", std::nullopt},
        PlaceCase{"WoeidNotWhole", R"({"trend_location":[{"woeid":1.5}]})", std::nullopt},
        PlaceCase{"NotJson", "<html>over capacity</html>", std::nullopt},
        PlaceCase{"Empty", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// --- a trends reply: the names

struct NamesCase
{
    const char *name;
    const char *body;
    std::optional<QStringList> names;
};

class TrendsReply : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(TrendsReply, GivesTheNamesInOrder)
{
    EXPECT_EQ(Trends::names(GetParam().body), GetParam().names);
}

// An error object, non-JSON and an empty body give nullopt, while an empty trends array gives an
// empty list; the JSON escape in the second name is decoded into its character.
INSTANTIATE_TEST_SUITE_P(
    Trends, TrendsReply,
    ::testing::Values(
        NamesCase{"Names", R"([{"trends":[{"name":"#one","url":"u"},{"name":"Caf\u00e9"}],"locations":[]}])",
                  QStringList{"#one", QString::fromUtf8("Caf\xC3\xA9")}},
        NamesCase{"ElementWithoutName", R"([{"trends":[{"url":"u"},{"name":"b"}]}])",
                  QStringList{"none", "b"}},
        NamesCase{"NoTrends", R"([{"trends":[]}])", QStringList{}},
        NamesCase{"ErrorObject", R"({"errors":[{"code":34,"message":"Sorry"}]})", std::nullopt},
        NamesCase{"NotJson", "Service Unavailable", std::nullopt}, NamesCase{"Empty", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// --- one fetch against the fake service

class TrendsFetch : public ::testing::Test
{
protected:
    // Every endpoint goes to the fake, and TearDown restores them so other suites keep their
    // hosts.
    void SetUp() override { Endpoints::pointAllAt(m_service.baseUrl()); }
    void TearDown() override { Endpoints::reset(); }
    FakeService m_service;
};

TEST_F(TrendsFetch, AsksTheAccountsPlaceThenTheWorld)
{
    m_service.on("GET", "/1.1/account/settings.json",
                 FakeReply::json(R"({"trend_location":[{"name":"Leeds","woeid":26042}]})"));
    // The reply echoes the queried id, so each list shows which place it came from.
    m_service.on("GET", "/1.1/trends/place.json", [](const FakeRequest &r) {
        return FakeReply::json(R"([{"trends":[{"name":"place )" + r.queryValue("id") + R"("}]}])");
    });
    const Trends::Result result = Trends::fetch(unsignedRequests());
    EXPECT_TRUE(result.settingsRead);
    EXPECT_FALSE(result.localUnavailable);
    EXPECT_EQ(result.local, QStringList{"place 26042"});
    EXPECT_EQ(result.worldwide, QStringList{"place 1"});
}

// Settings without trend_location mark local as unavailable yet still fetch the world list.
TEST_F(TrendsFetch, NoPlaceOrAFailedSettingsRequestStillGivesTheWorld)
{
    m_service.on("GET", "/1.1/account/settings.json", FakeReply::json(R"({"screen_name":"a"})"));
    m_service.on("GET", "/1.1/trends/place.json", FakeReply::json(R"([{"trends":[{"name":"w"}]}])"));
    Trends::Result result = Trends::fetch(unsignedRequests());
    EXPECT_TRUE(result.localUnavailable);
    EXPECT_EQ(result.local, std::nullopt);
    EXPECT_EQ(result.worldwide, QStringList{"w"});

    // A 401 on settings clears settingsRead and leaves localUnavailable false, keeping the two
    // failures apart.
    m_service.on("GET", "/1.1/account/settings.json", FakeReply::json(R"({"errors":[]})", 401));
    result = Trends::fetch(unsignedRequests());
    EXPECT_FALSE(result.settingsRead);
    EXPECT_FALSE(result.localUnavailable);
    EXPECT_EQ(result.worldwide, QStringList{"w"});
}

} // namespace
