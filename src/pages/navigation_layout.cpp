// The titles of the work pages (PagePanel2 pages): one row each, on the
// page it titles.
#include "pages/navigation.h"

#include <array>
#include <map>

using namespace AnchorSet;

namespace Nav {

namespace {
// A work page's title: bold, centred, 20 high, on its own page, widening
// with the window unless the row says otherwise.
ControlRow title(const char *name, int x, int y, int w, const char *key, Anchors anchors = LTR)
{
    // Each call makes its own LayoutScope. `key` is the catalogue key of the title text, and
    // `name` is the object name the title label gets. Page's constructor keeps the first title
    // row's name, which is how titleLabel() finds this label later.
    return LayoutScope().label(name, {x, y, w, 20}, key, anchors).set({.bold = true, .align = 1});
}

// The table is a function-local static, built on first use and kept for the program's life, so the
// spans titleRows hands out stay valid. The keys are WorkPage values. Pages 11, 13 and 18 (Page12,
// Page14, SearchResults) have no entry and so get no title row. Each value is a one-element array,
// so it can be viewed as a span of one row.
const std::map<int, std::array<ControlRow, 1>> &titles()
{
    // clang-format off
    static const std::map<int, std::array<ControlRow, 1>> table = {
        {AccountSettings, {title("StaticText9", 230, 8, 559, "Module1.Account_Settings", LT)}},
        {Followers, {title("StaticText10", 248, 8, 498, "Module1.Followers")}},
        {Friends, {title("StaticText11", 225, 8, 573, "Module1.Following")}},
        {FollowLater, {title("StaticText12", 231, 8, 515, "Module1.To_Follow_List")}},
        {TweetSearch, {title("StaticText13", 230, 8, 548, "Module1.Tweet_Search")}},
        {ProfileSearch, {title("StaticText14", 219, 8, 579, "Module1.Profile_Data_Bio_Searc")}},
        {LocationSearch, {title("StaticText15", 228, 8, 561, "Module1.Location_Search")}},
        {FollowersOfUser, {title("StaticText16", 230, 8, 557, "Module1.Find_Followers_of_a_User")}},
        {FriendsOfUser, {title("StaticText17", 230, 8, 560, "Module1.Find_Users_Followed_by_a")}},
        {ListMembers, {title("StaticText18", 227, 8, 568, "Module1.Find_Members_of_a_Twitte")}},
        {FollowBackList, {title("StaticText107", 247, 5, 498, "App.kFollow_Back_List")}},
        {FollowBack, {title("StaticText21", 230, 8, 560, "Module1.Follow_Back")}},
        {ThankYou, {title("StaticText23", 230, 8, 558, "Module1.Thank_You_Direct_Message")}},
        {DirectMessages, {title("StaticText24", 230, 8, 559, "Module1.Send_Direct_Messages")}},
        {TweetQueue, {title("StaticText25", 230, 8, 559, "Module1.Tweets")}},
        {RssFeeds, {title("StaticText26", 230, 8, 559, "Module1.RSS_Feed_Tweets")}},
        {ReTweets, {title("StaticText28", 230, 8, 559, "Module1.Re_Tweets")}},
        {BlackList, {title("Label9", 231, 8, 514, "App.kBlack_List")}},
        {Trends, {title("StaticText30", 230, 8, 560, "Module1.Search_Trends")}},
        {WhiteList, {title("Label10", 234, 9, 514, "App.kWhite_List")}},
        {NotFollowingBack, {title("Label11", 240, 6, 514, "App.kTitle_Not_Following_Back")}},
        {NoProfileImage, {title("Label13", 241, 6, 514, "App.kTitle_No_Profile_Image")}},
        {ForeignLanguage, {title("Label14", 239, 7, 514, "App.kTitle_Foreign_Language")}},
        {HighRatio, {title("Label15", 240, 10, 514, "App.kTitle_High_Ratio")}},
        {Inactive, {title("Label17", 239, 7, 514, "App.kTitle_Inactive")}},
        {Talkative, {title("Label19", 240, 7, 514, "App.kTitle_Talkative")}},
        {Quiet, {title("Label21", 239, 7, 514, "App.kTitle_Quiet")}},
        {UnFollowedMe, {title("Label22", 239, 10, 514, "App.kTitle_UnFollowed_Me")}},
    };
    // clang-format on
    return table;
}
} // namespace

// A page with no entry (e.g. 18) or a value outside the enum (e.g. 31) gives an empty span. Page's
// constructor then builds no title, and titleLabel() returns null.
std::span<const ControlRow> titleRows(int page)
{
    auto it = titles().find(page);
    if (it == titles().end())
        return {};
    // The array converts to a span of size 1 over the static table's own storage.
    return it->second;
}

} // namespace Nav
