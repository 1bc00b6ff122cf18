/*
 * Holds the side panel's fixed catalogue of six categories and 27 nodes, and opens a node's work
 * page. Each node gives its category's index in the category table, its caption key, the work page
 * it shows, whether that page loads before or after it is shown, and an optional title key.
 * Lookups scan the node table in order, so table order is side-panel order and the first node with
 * a key wins.
 */
#include "pages/navigation.h"

#include "text/catalogue.h"

#include <QLabel>

namespace Nav {

namespace {
// clang-format off
constexpr Category kCategories[] = {
    {"Module1.Account", false},
    {"Module1.Search_Users_to_Follow", true},
    {"Module1.Follow_Unfollow_Users", true},
    {"Module1.Tweets", true},
    {"Module1.Messages", true},
    {"Module1.Trends", true},
};

// Two nodes share the TweetSearch page and differ only in the title they give it. Every other page
// has exactly one node.
constexpr Node kNodes[] = {
    {0, "Module1.Settings1", nullptr, AccountSettings, Load::None, nullptr},
    {0, "App.kBlack_List", nullptr, BlackList, Load::After, nullptr},
    {0, "App.kWhite_List", nullptr, WhiteList, Load::After, nullptr},
    {0, "Module1.Followers", nullptr, Followers, Load::After, nullptr},
    {0, "Module1.Following", nullptr, Friends, Load::After, nullptr},
    {1, "App.kFollow_Back_List", nullptr, FollowBackList, Load::After, nullptr},
    {1, "Module1.To_Follow_List", nullptr, FollowLater, Load::After, nullptr},
    {1, "Module1.Tweet_Search", nullptr, TweetSearch, Load::None, "App.kTitle_Tweet_Search"},
    {1, "Module1.Profile_Data_Search", nullptr, ProfileSearch, Load::None, nullptr},
    {1, "Module1.Location_Search", nullptr, TweetSearch, Load::None, "App.kTitle_Location_Search"},
    {1, "Module1.Followers_of_a_User", nullptr, FollowersOfUser, Load::None, nullptr},
    {1, "Module1.Followed_by_a_User", nullptr, FriendsOfUser, Load::None, nullptr},
    {1, "Module1.Twitter_Lists", nullptr, ListMembers, Load::None, nullptr},
    {2, "App.kNot_Following_Back", nullptr, NotFollowingBack, Load::After, nullptr},
    {2, "App.kUnFollowed_Me", nullptr, UnFollowedMe, Load::After, nullptr},
    {2, "App.kNo_Profile_Image", nullptr, NoProfileImage, Load::After, nullptr},
    {2, "App.kForeign_Language", nullptr, ForeignLanguage, Load::After, nullptr},
    {2, "App.kHigh_Ratio", nullptr, HighRatio, Load::After, nullptr},
    {2, "App.kInactive", nullptr, Inactive, Load::After, nullptr},
    {2, "App.kTalkative", nullptr, Talkative, Load::After, nullptr},
    {2, "App.kQuiet", nullptr, Quiet, Load::After, nullptr},
    {3, "Module1.Tweets", "off", TweetQueue, Load::Before, nullptr},
    {3, "Module1.RSS_Feed", "off", RssFeeds, Load::Before, nullptr},
    {3, "Module1.Re_Tweets", "off", ReTweets, Load::Before, nullptr},
    {4, "Module1.Thank_You_Message", "off", ThankYou, Load::Before, nullptr},
    {4, "Module1.Other_Messages", nullptr, DirectMessages, Load::Before, nullptr},
    // The page's loader starts the trends download.
    {5, "Module1.Search_Trends", nullptr, Trends, Load::After, nullptr},
};
// clang-format on

} // namespace

std::span<const Category> categories()
{
    return kCategories;
}

std::span<const Node> nodes()
{
    return kNodes;
}

// Keeps table order. A category index with no nodes gives an empty list.
std::vector<const Node *> nodesOf(int category)
{
    std::vector<const Node *> out;
    for (const Node &node : kNodes)
        if (node.category == category)
            out.push_back(&node);
    return out;
}

QString caption(const Category &category)
{
    return Text::get(QString::fromLatin1(category.key));
}

QString caption(const Node &node)
{
    return Text::get(QString::fromLatin1(node.key));
}

// Matches the catalogue key exactly, with letter case, and not the shown caption. Returns null
// when no key matches.
const Node *nodeForKey(QStringView key)
{
    for (const Node &node : kNodes)
        if (key == QLatin1StringView(node.key))
            return &node;
    return nullptr;
}

} // namespace Nav

#include "pages/pageregistry.h"
#include "platform/widgets/pagepanel.h"

bool Nav::openNodeByKey(PageRegistry &workPages, QStringView key)
{
    // Saving comes before the lookup, so even an unknown key writes the shown page.
    workPages.saveShown();
    const Node *node = nodeForKey(key);
    if (!node)
        return false;
    // ensure() may return null, so every step below checks the page.
    Page *page = workPages.ensure(node->page);
    // A Before page loads while the previous page is still shown. An After page loads once it has
    // been shown and titled.
    if (page && node->load == Load::Before)
        page->load();
    workPages.panel()->setValue(node->page); // the shown page saved above
    // Only a node with a title key retitles its page, and only when the page's title label is a
    // QLabel. This is what sets the two TweetSearch nodes apart.
    if (page && node->titleKey)
        if (auto *label = qobject_cast<QLabel *>(page->titleLabel()))
            label->setText(Text::get(QString::fromLatin1(node->titleKey)));
    if (page && node->load == Load::After)
        page->load();
    return true;
}
