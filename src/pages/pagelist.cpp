// One line per page class: `registry.add(<value>, pageFactory<<Class>>());`
// Keep one value per line, in value order, under its comment line, so that
// pages added side by side touch separate lines.
#include "pages/pagelist.h"

#include "pages/accountsettings.h"
#include "pages/activity.h"
#include "pages/appsettings.h"
#include "pages/blackwhitelist.h"
#include "pages/directmessages.h"
#include "pages/followback.h"
#include "pages/followers.h"
#include "pages/followlater.h"
#include "pages/friends.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/onlinehelp.h"
#include "pages/overview.h"
#include "pages/pageregistry.h"
#include "pages/profilesearch.h"
#include "pages/rawreply.h"
#include "pages/retweets.h"
#include "pages/rssfeeds.h"
#include "pages/searchresults.h"
#include "pages/support.h"
#include "pages/thankyou.h"
#include "pages/tools.h"
#include "pages/trends.h"
#include "pages/tweets.h"
#include "pages/tweetsearch.h"
#include "pages/unfollow.h"
#include "pages/usersearch.h"
#include "platform/widgets/pagepanel.h"
#include "program/searchcentre.h"

// The pictures are compiled into this library; referring to their resource
// here links them in wherever the screens are used.
static void linkPictureResources()
{
    Q_INIT_RESOURCE(plumora);
}

void registerScreens(PageRegistry &registry)
{
    linkPictureResources();
    registry.add(Screen::Overview, pageFactory<OverviewPage>());
    registry.add(Screen::ActivityLog, pageFactory<ActivityPage>());
    registry.add(Screen::ManageUsers, pageFactory<ManageUsersPage>());
    registry.add(Screen::Settings, pageFactory<AppSettingsPage>());
    registry.add(Screen::OnlineHelp, pageFactory<OnlineHelpPage>());
    registry.add(Screen::MainView, pageFactory<MainViewPage>());
    registry.add(Screen::Support, pageFactory<SupportPage>());
    registry.add(Screen::RawReply, pageFactory<RawReplyPage>());
    registry.add(Screen::Tools, pageFactory<ToolsPage>());
}

void registerWorkPages(PageRegistry &registry)
{
    // The results of a search of the shown account show as soon as they are ready.
    if (SearchCentre *searches = registry.context()->searches)
        QObject::connect(searches, &SearchCentre::shownResultsReady, registry.panel(),
                         [panel = registry.panel()] { panel->setValue(Nav::SearchResults); });
    // 0 AccountSettings
    registry.add(Nav::AccountSettings, pageFactory<AccountSettingsPage>());
    // 1 Followers
    registry.add(Nav::Followers, pageFactory<FollowersPage>());
    // 2 Friends
    registry.add(Nav::Friends, pageFactory<FriendsPage>());
    // 3 FollowLater
    registry.add(Nav::FollowLater, pageFactory<FollowLaterPage>());
    // 4 TweetSearch (and the location search)
    registry.add(Nav::TweetSearch, pageFactory<TweetSearchPage>());
    // 5 ProfileSearch
    registry.add(Nav::ProfileSearch, pageFactory<ProfileSearchPage>());
    // 6 LocationSearch
    // 7 FollowersOfUser
    registry.add(Nav::FollowersOfUser, pageFactory<FollowersOfUserPage>());
    // 8 FriendsOfUser
    registry.add(Nav::FriendsOfUser, pageFactory<FriendsOfUserPage>());
    // 9 ListMembers
    registry.add(Nav::ListMembers, pageFactory<ListMembersPage>());
    // 10 FollowBackList
    registry.add(Nav::FollowBackList, pageFactory<FollowBackPage>());
    // 11 Page12
    // 12 FollowBack
    // 13 Page14
    // 14 ThankYou
    registry.add(Nav::ThankYou, pageFactory<ThankYouPage>());
    // 15 DirectMessages
    registry.add(Nav::DirectMessages, pageFactory<DirectMessagesPage>());
    // 16 TweetQueue
    registry.add(Nav::TweetQueue, pageFactory<TweetsPage>());
    // 17 RssFeeds
    registry.add(Nav::RssFeeds, pageFactory<RssFeedsPage>());
    // 18 SearchResults
    registry.add(Nav::SearchResults, pageFactory<SearchResultsPage>());
    // 19 ReTweets
    registry.add(Nav::ReTweets, pageFactory<RetweetsPage>());
    // 20 BlackList
    registry.add(Nav::BlackList, pageFactory<BlackWhiteListPage>());
    // 21 Trends
    registry.add(Nav::Trends, pageFactory<TrendsPage>());
    // 22 WhiteList
    registry.add(Nav::WhiteList, pageFactory<BlackWhiteListPage>());
    // 23 NotFollowingBack
    registry.add(Nav::NotFollowingBack, pageFactory<UnfollowPage>());
    // 24 NoProfileImage
    registry.add(Nav::NoProfileImage, pageFactory<UnfollowPage>());
    // 25 ForeignLanguage
    registry.add(Nav::ForeignLanguage, pageFactory<UnfollowPage>());
    // 26 HighRatio
    registry.add(Nav::HighRatio, pageFactory<UnfollowPage>());
    // 27 Inactive
    registry.add(Nav::Inactive, pageFactory<UnfollowPage>());
    // 28 Talkative
    registry.add(Nav::Talkative, pageFactory<UnfollowPage>());
    // 29 Quiet
    registry.add(Nav::Quiet, pageFactory<UnfollowPage>());
    // 30 UnFollowedMe
    registry.add(Nav::UnFollowedMe, pageFactory<UnfollowPage>());
}
