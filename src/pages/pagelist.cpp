// One line per page class: `registry.add(<value>, pageFactory<<Class>>());`
// Keep one value per line, in value order, with the comment line above it, so
// that pages added side by side touch separate lines.
#include "pages/pagelist.h"

#include "pages/accountsettings.h"
#include "pages/pageregistry.h"

void registerWorkPages(PageRegistry &registry)
{
    (void)registry;
    // 0 AccountSettings
    registry.add(Nav::AccountSettings, pageFactory<AccountSettingsPage>());
    // 1 Followers
    // 2 Friends
    // 3 FollowLater
    // 4 TweetSearch (and the location search)
    // 5 ProfileSearch
    // 6 LocationSearch
    // 7 FollowersOfUser
    // 8 FriendsOfUser
    // 9 ListMembers
    // 10 FollowBackList
    // 11 Page12
    // 12 FollowBack
    // 13 Page14
    // 14 ThankYou
    // 15 DirectMessages
    // 16 TweetQueue
    // 17 RssFeeds
    // 18 SearchResults
    // 19 ReTweets
    // 20 BlackList
    // 21 Trends
    // 22 WhiteList
    // 23 NotFollowingBack
    // 24 NoProfileImage
    // 25 ForeignLanguage
    // 26 HighRatio
    // 27 Inactive
    // 28 Talkative
    // 29 Quiet
    // 30 UnFollowedMe
}
