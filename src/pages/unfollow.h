#pragma once
// The eight unfollow pages (Nav::NotFollowingBack to Nav::UnFollowedMe): the
// account's friends that meet one criterion, as candidates for unfollowing
// (never a whitelisted one). One class; the page's value chooses its
// criterion, its table and its controls.
//
// The loader (side panel, Apply): refused with a message while the account's
// follower or friend list is still loading (the list stays as it was);
// otherwise it empties the list, refreshes the profiles that are missing or
// older than the account's `_datadays` days (every friend's, or the
// candidates' only for Not Following Back and UnFollowed Me; nothing is
// deleted), then lists the candidates, reading the criteria controls as
// they stand. The criteria's statements are UnfollowCandidates'.
#include "account/unfollowcandidates.h"
#include "pages/peoplelistpage.h"

class HelpIcon;
class PictureButton;
class QCheckBox;
class QComboBox;
class TextField;

class UnfollowPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit UnfollowPage(const PageSetup &setup);
    // The table of the page with that value (unfollow_layout.cpp).
    static std::span<const ControlRow> rows(int page);
    // The account settings of the page with this value (unfollow_layout.cpp).
    std::span<const BoundControl> boundSettings() const override;

    void load() override;
    UserListView *list() const { return PeopleListPage::list(); }
    // Whether the account's follower and friend lists have finished loading;
    // by default the shown account's worker says so (tests replace it).
    std::function<bool()> listsLoaded;

    UnfollowCandidates::Criterion criterion() const { return m_criterion; }
    // The criteria as the page's controls hold them now.
    UnfollowCandidates::Options options() const;

    // Null where the page has no such control.
    struct Controls
    {
        UserListView *userList = nullptr;
        HelpIcon *helpIcon = nullptr;
        PictureButton *exportButton = nullptr;
        PictureButton *applyButton = nullptr;
        // Not Following Back: "Only show users followed using Plumora",
        // "Hide users followed within the last" and its days.
        QCheckBox *onlyFollowedByProgramCheck = nullptr;
        QCheckBox *hideRecentlyFollowedCheck = nullptr;
        TextField *recentDaysField = nullptr;
        QComboBox *languageMenu = nullptr; // Foreign Language
        // Inactive: days; Talkative and Quiet: tweets per day.
        TextField *thresholdField = nullptr;
        // The controls of the page with that value (unfollow_layout.cpp).
        void bind(const ControlMap &map, int page);
    } c;

private:
    UnfollowCandidates::Criterion m_criterion;
};
