#include "support/openaccountfixture.h"

#include "account/unfollowcandidates.h"

#include <set>
#include <vector>

namespace {

using UnfollowCandidates::Criterion;
using UnfollowCandidates::Options;

// An account that follows one user per edge case. Every friend has a fresh
// profile that meets no criterion and follows the account back, unless its
// lines say otherwise.
class UnfollowCandidatesTest : public OpenAccountFixture
{
protected:
    void SetUp() override
    {
        OpenAccountFixture::SetUp();
        exec("begin");
        for (qint64 id = 1; id <= 40; ++id)
            addFriend(id);
        // Not Following Back and UnFollowed Me.
        exec("delete from followers where id in (1, 3, 4, 5, 20, 21, 22, 23)");
        exec("insert into followers (id, status, datelost) values (3, 0, '2024-01-01 10:00:00')");
        exec("insert into followers (id, status, datelost) values (4, 0, null)");
        exec("insert into whitelist (txtid, id) values ('w5', '5')"); // ids as text
        exec("delete from userinfo where id = 6");                    // never stored
        exec("delete from followers where id = 6");
        // Follow history of the Not Following Back options.
        exec("insert into ids (id, txtid, status, followdate) values (20, 'u20', 1, datetime('now', '-10 "
             "days', 'localtime'))");
        exec("insert into ids (id, txtid, status, followdate) values (21, 'u21', 3, datetime('now', '-10 "
             "days', 'localtime'))");
        exec("insert into ids (id, txtid, status, followdate) values (22, 'u22', 1, datetime('now', '-1 "
             "days', 'localtime'))");
        exec("insert into ids (id, txtid, status, followdate) values (23, 'u23', 2, datetime('now', "
             "'localtime'))");
        // Profile data.
        exec("update userinfo set imageurl = 'http://a/sticky/DEFAULT_PROFILE_images/x.png' where id = 7");
        exec("update userinfo set imageurl = 'http://a/default_profile_images/default_profile_1.png' where "
             "id = 8");
        exec("update userinfo set imageurl = null where id = 9");
        exec("update userinfo set lang = 'en-gb' where id = 10");
        exec("update userinfo set lang = '' where id = 11");
        exec("update userinfo set lang = null where id = 12");
        exec("update userinfo set lang = 'EN' where id = 13");
        exec("update userinfo set friends = 10, followers = 9 where id = 14");
        exec("update userinfo set friends = 9, followers = 9 where id = 15");
        exec("update userinfo set friends = null where id = 16");
        // Tweeting activity (joined 100 days ago, 500 posts: 5 a day).
        exec("update userinfo set lasttweetdate = datetime('now', '-30 days', 'localtime') where id = 24");
        exec("update userinfo set lasttweetdate = datetime('now', '-31 days', 'localtime') where id = 25");
        exec("update userinfo set lasttweetdate = '' where id = 26");
        exec("update userinfo set updates = 3000 where id = 27"); // 30 a day
        exec("update userinfo set updates = 1990 where id = 28"); // just under 20 a day
        exec("update userinfo set updates = 0 where id = 29");    // none
        exec("update userinfo set updates = 40 where id = 30");   // 0.4 a day
        exec("update userinfo set updates = 70 where id = 31");   // 0.7 a day
        exec("update userinfo set joined = '' where id = 32");
        exec("update userinfo set updates = 101 where id = 33"); // just over 1 a day
        // Stale profiles for the refresh.
        exec("update userinfo set lastupdated = datetime('now', '-10 days', 'localtime') where id in (1, 2)");
        exec("commit");
    }

    void addFriend(qint64 id)
    {
        exec("insert into following (id) values (?)", {id});
        exec("insert into followers (id, status, dateadded) values (?, 1, '2024-01-01 10:00:00')", {id});
        exec("insert into userinfo (id, screenname, imageurl, joined, lang, followers, friends, updates, "
             "lasttweetdate, lastupdated) values (?, ?, 'http://a/p.png', datetime('now', '-100 days', "
             "'localtime'), 'en', 100, 10, 500, datetime('now', 'localtime'), datetime('now', 'localtime'))",
             {id, QStringLiteral("u%1").arg(id)});
    }

    std::set<qint64> listed(Criterion criterion, const Options &options)
    {
        std::set<qint64> out;
        const DbStatus st =
            UnfollowCandidates::read(m_db, criterion, options, [&](Profiles::PackedProfile &&row) {
                out.insert(QByteArray(row.text.constData(), row.ends[0]).toLongLong());
            });
        EXPECT_TRUE(st) << st.error().message().toStdString();
        return out;
    }
};

// The criteria controls as a page holds them.
Options followed(bool onlyByProgram, bool hideRecent, const char *days = "")
{
    Options o;
    o.onlyFollowedByProgram = onlyByProgram;
    o.hideRecentlyFollowed = hideRecent;
    o.recentDays = QString::fromUtf8(days);
    return o;
}
Options threshold(qint64 whole, double fraction = 0)
{
    Options o;
    o.inactiveDays = whole;
    o.talkativePerDay = whole;
    o.quietPerDay = fraction;
    return o;
}
Options language(const char *code)
{
    Options o;
    o.language = QString::fromLatin1(code);
    return o;
}

struct CriterionCase
{
    const char *name;
    Criterion criterion;
    Options options;
    std::set<qint64> listed;
};

// Each criterion against the whole account: exactly these friends are listed.
// Friend 5 (whitelisted) and friend 6 (no stored profile) are never listed.
const CriterionCase kCases[] = {
    {"NotFollowingBack", Criterion::NotFollowingBack, {}, {1, 3, 4, 20, 21, 22, 23}},
    {"NotFollowingBackOnlyFollowedByProgram",
     Criterion::NotFollowingBack,
     followed(true, false),
     {20, 22, 23}},
    {"NotFollowingBackFollowedOver3DaysAgo",
     Criterion::NotFollowingBack,
     followed(false, true, "3"),
     {20, 21}},
    {"NotFollowingBackBothOptions", Criterion::NotFollowingBack, followed(true, true, "3"), {20}},
    {"NotFollowingBackZeroDays", Criterion::NotFollowingBack, followed(false, true, "0"), {20, 21, 22}},
    {"NotFollowingBackEmptyDaysListsNobody", Criterion::NotFollowingBack, followed(false, true, ""), {}},
    {"NotFollowingBackHostileDaysListsNobody",
     Criterion::NotFollowingBack,
     followed(false, true, "3 days')) or 1=1 or date('now"),
     {}},
    {"UnFollowedMe", Criterion::UnFollowedMe, {}, {3}},
    {"NoProfileImage", Criterion::NoProfileImage, {}, {7, 8}},
    {"ForeignLanguageEnglish", Criterion::ForeignLanguage, language("en"), {10, 11, 13}},
    {"HighRatio", Criterion::HighRatio, {}, {14}},
    {"Inactive30", Criterion::Inactive, threshold(30), {25}},
    {"InactiveZeroDays", Criterion::Inactive, threshold(0), {24, 25}},
    {"InactiveNegativeDaysListsNobody", Criterion::Inactive, threshold(-5), {}},
    {"Talkative20", Criterion::Talkative, threshold(20), {27}},
    {"Quiet1", Criterion::Quiet, threshold(0, 1), {29, 30, 31}},
    {"QuietHalf", Criterion::Quiet, threshold(0, 0.5), {29, 30}},
};

class CriterionTest : public UnfollowCandidatesTest, public testing::WithParamInterface<CriterionCase>
{
};

TEST_P(CriterionTest, ListsExactlyTheFriendsThatMeetIt)
{
    const CriterionCase &c = GetParam();
    EXPECT_EQ(listed(c.criterion, c.options), c.listed);
}

INSTANTIATE_TEST_SUITE_P(Criteria, CriterionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CriterionCase> &info) { return info.param.name; });

// Not Following Back lists by id, whatever order the profiles were stored in.
TEST_F(UnfollowCandidatesTest, NotFollowingBackListsById)
{
    // Profiles 4 and 1 stored again, in that order: the newest rows.
    exec("create temp table kept as select * from userinfo where id in (1, 4)");
    exec("delete from userinfo where id in (1, 4)");
    exec("insert into userinfo select * from kept order by id desc");
    std::vector<qint64> order;
    ASSERT_TRUE(
        UnfollowCandidates::read(m_db, Criterion::NotFollowingBack, {}, [&](Profiles::PackedProfile &&row) {
            order.push_back(QByteArray(row.text.constData(), row.ends[0]).toLongLong());
        }));
    EXPECT_EQ(order, (std::vector<qint64>{1, 3, 4, 20, 21, 22, 23}));
}

TEST_F(UnfollowCandidatesTest, HostileDaysChangeNothing)
{
    const Options options = followed(false, true, "1')); delete from following; --");
    EXPECT_TRUE(listed(Criterion::NotFollowingBack, options).empty());
    EXPECT_TRUE(
        UnfollowCandidates::staleIds(m_db, Criterion::HighRatio, {}, "7'); delete from following; --").ok());
    EXPECT_EQ(count(m_db, "select count(*) from following"), 40);
}

TEST_F(UnfollowCandidatesTest, StaleProfilesAreMissingOrOlderThanTheDataDays)
{
    const auto ids = [&](Criterion c, const Options &o, const QString &days) {
        const auto r = UnfollowCandidates::staleIds(m_db, c, o, days);
        EXPECT_TRUE(r.ok());
        return r.ok() ? *r : QStringList{QStringLiteral("failed")};
    };
    // Every friend for the profile criteria, whether it meets the criterion or not.
    EXPECT_EQ(ids(Criterion::HighRatio, {}, "7"), (QStringList{"1", "2", "6"}));
    // Only their own candidates for Not Following Back (1 and 6 do not
    // follow back; 5 is whitelisted) and UnFollowed Me.
    EXPECT_EQ(ids(Criterion::NotFollowingBack, {}, "7"), (QStringList{"1", "6"}));
    EXPECT_EQ(ids(Criterion::UnFollowedMe, {}, "7"), QStringList{});
    // A day count of 0 keeps today's profiles fresh; an empty or hostile one
    // makes every profile stale.
    EXPECT_EQ(ids(Criterion::Quiet, {}, "0"), (QStringList{"1", "2", "6"}));
    EXPECT_EQ(ids(Criterion::Quiet, {}, "").size(), 40);
    EXPECT_EQ(ids(Criterion::Quiet, {}, "7 days')) or ('1").size(), 40);
}

TEST_F(UnfollowCandidatesTest, AFailedReadIsAnError)
{
    Database closed;
    EXPECT_FALSE(UnfollowCandidates::staleIds(closed, Criterion::Inactive, {}, "7").ok());
    EXPECT_FALSE(
        UnfollowCandidates::read(closed, Criterion::Inactive, {}, [](Profiles::PackedProfile &&) {}));
}

} // namespace
