#pragma once
// The work pages of the main view (work-page container values) and the side
// panel's categories and nodes, with the page each node opens and when the
// page's loader runs.
//
// Navigation goes by a node's role, its catalogue key: the side panel's node
// carries the key as its item data, and a clicked node is found by it (keys
// are unique among nodes), whatever caption it shows. Captions are
// catalogue texts, looked up afresh on every use.
#include "platform/widgets/layouttable.h"

#include <optional>
#include <span>

namespace Nav {

// The work-page container's values (page N of the container shows at value
// N - 1).
enum WorkPage : int {
    AccountSettings = 0,
    Followers = 1,
    Friends = 2,
    FollowLater = 3,
    TweetSearch = 4, // also the location search
    ProfileSearch = 5,
    LocationSearch = 6, // reached by no node
    FollowersOfUser = 7,
    FriendsOfUser = 8,
    ListMembers = 9,
    FollowBackList = 10,
    Page12 = 11,
    FollowBack = 12, // reached by no node
    Page14 = 13,
    ThankYou = 14,
    DirectMessages = 15,
    TweetQueue = 16,
    RssFeeds = 17,
    SearchResults = 18, // shown by the searches
    ReTweets = 19,
    BlackList = 20,
    Trends = 21,
    WhiteList = 22,
    NotFollowingBack = 23,
    NoProfileImage = 24,
    ForeignLanguage = 25,
    HighRatio = 26,
    Inactive = 27,
    Talkative = 28,
    Quiet = 29,
    UnFollowedMe = 30,
    WorkPageCount = 31,
};

// When a node's page loader (Page::load) runs relative to the page switch.
enum class Load { None, Before, After };

struct Category
{
    const char *key; // catalogue key of the caption
    bool expanded;   // expanded when the panel is built
};

struct Node
{
    int category;        // index into categories()
    const char *key;     // catalogue key of the caption
    const char *picture; // named picture ("off"), or nullptr for none
    int page;            // the work-page container value it shows
    Load load;
    const char *titleKey; // a text the page's title takes after the switch, or nullptr
};

// In panel order; indices are the panel's 0-based category and node indices.
std::span<const Category> categories();
std::span<const Node> nodes();
// The nodes of one category, in panel order.
std::vector<const Node *> nodesOf(int category);

QString caption(const Category &category);
QString caption(const Node &node);
// The node whose catalogue key is `key`, if any.
const Node *nodeForKey(QStringView key);

// The title row of each work page that has one (built by the page's base
// before its own table; a page not built yet shows just its title). The
// title rows are tables of one row each, for the table-walking test.
std::span<const ControlRow> titleRows(int page);

// Window coordinates of the work-page container in the main view.
inline constexpr QRect kWorkPanelRect{219, 0, 579, 524};

} // namespace Nav

class PageRegistry;

namespace Nav {
// A click on the side panel's node of catalogue key `key`: the shown work
// page saves, then the node's page is shown, with its loader before or after
// the switch and its title text as the node table says. False (nothing
// shown) when no node has that key.
bool openNodeByKey(PageRegistry &workPages, QStringView key);
} // namespace Nav
