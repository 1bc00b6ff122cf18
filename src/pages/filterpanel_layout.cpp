// The rows below the strip of the filter panel of the search results and
// follow-back pages, and the binding of its controls. Each page gives the
// object names of its own table (FilterPanel::Names); the places below are
// relative to the panel's top-left corner. The rows are hidden until the
// panel opens (FilterPanel).
#include "pages/filterpanel.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

#include <QCheckBox>
#include <QComboBox>

// Appends the panel's hidden rows after whatever the page's table already holds, in their order
// here. Every row starts invisible; the FilterPanel constructor hides them again, and toggle()
// shows them only while the panel is open. The two pages pass different names and origins, and
// nothing else.
void FilterPanel::appendRows(std::vector<ControlRow> &rows, const LayoutScope &panel, const Names &n,
                             Origin origin)
{
    // Places are written relative to the panel's corner and shifted by the origin. Example: with
    // the default origin (0, 0, Coords::Parent), at(7, 56, 98, 20) stays at 7, 56 inside the
    // panel. With an origin of 230, 400 in window coordinates it becomes 237, 456 in the window.
    const auto at = [origin](int x, int y, int w, int h) {
        return Place{origin.x + x, origin.y + y, w, h, origin.coords};
    };
    // Every row lies at y 54 or lower from the panel's corner. The constructor finds the rows by
    // their top lying at or below the closed panel's height, so a row moved up into the strip
    // would keep its starting invisibility and never be shown. Of these rows, only Apply names an
    // anchor set, top-right.
    const LayoutScope &p = panel;
    // clang-format off
    const ControlRow below[] = {
        p.label(n.followersLabel, at(7, 56, 98, 20)).text("# of Followers").set({.visible = false}),
        p.field(n.followersMinField, at(111, 54, 51, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.followersDashLabel, at(166, 56, 13, 20)).text("-").set({.visible = false}),
        p.field(n.followersMaxField, at(180, 54, 65, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.check(n.hidePrivateCheck, at(277, 56, 193, 20)).text("Hide Private Accounts").set({.visible = false}),
        p.label(n.friendsLabel, at(7, 84, 98, 20)).text("# Following").set({.visible = false}),
        p.field(n.friendsMinField, at(111, 82, 51, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.friendsDashLabel, at(166, 83, 13, 20)).text("-").set({.visible = false}),
        p.field(n.friendsMaxField, at(180, 81, 65, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.compareFollowersLabel, at(277, 87, 71, 20)).text("Followers").set({.visible = false}),
        p.popup(n.followersVsFriendsMenu, at(341, 86, 46, 20)).items({"", ">", "<"}).set({.visible = false}),
        p.label(n.compareFriendsLabel, at(399, 87, 71, 20)).text("Friends").set({.visible = false}),
        p.label(n.tweetsLabel, at(7, 112, 98, 20)).text("# of Tweets").set({.visible = false}),
        p.field(n.tweetsMinField, at(111, 110, 51, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.tweetsDashLabel, at(166, 112, 13, 20)).text("-").set({.visible = false}),
        p.field(n.tweetsMaxField, at(180, 110, 65, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.hasUrlLabel, at(277, 112, 147, 20), "Module1.Profiles_with_URLs_set").set({.visible = false}),
        p.popup(n.hasUrlMenu, at(435, 111, 123, 20), "Module1.Unspecified_Yes_No").set({.visible = false}),
        p.label(n.perDayLabel, at(7, 139, 104, 20)).text("# of Tweets/day").set({.visible = false}),
        p.field(n.perDayMinField, at(111, 137, 51, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.perDayDashLabel, at(166, 139, 13, 20)).text("-").set({.visible = false}),
        p.field(n.perDayMaxField, at(180, 137, 65, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label(n.languageLabel, at(276, 139, 63, 20), "Module1.Language").set({.visible = false, .fontPx = 12}),
        p.popup(n.languageMenu, at(357, 137, 143, 23), "Module1.Any_Language_Chinese_Dut").set({.visible = false}),
        p.label(n.lastTweetLabel, at(7, 167, 147, 20)).text("Days since last Tweet").set({.visible = false}),
        p.popup(n.lastTweetMenu, at(154, 166, 46, 20)).items({"", ">", "<"}).set({.visible = false}),
        p.field(n.daysField, at(213, 165, 51, 22)).set({.visible = false, .cueKey = "Module1.Any"}),
        p.button(n.applyButton, at(469, 171, 89, 38), nullptr, "check", AnchorSet::TR).text("Apply").set({.visible = false}).on({"Action"}),
        p.label(n.defaultImageLabel, at(7, 191, 238, 20), "Module1.Profiles_with_default_pr").set({.visible = false}),
        p.popup(n.defaultImageMenu, at(257, 190, 123, 20), "Module1.Unspecified_Yes_No").set({.visible = false}),
    };
    // clang-format on
    rows.insert(rows.end(), std::begin(below), std::end(below));
}

// Binds only the controls that the panel reads or moves. The labels and dash labels in Names are
// laid out by appendRows() but are never looked up.
void FilterPanel::Controls::bind(const ControlMap &map, const Names &n)
{
    ControlBinder binder(map);
    // The panel and its Filters button come from the page's own rows, not from appendRows(), so
    // those rows and Names must use the same names.
    BIND_AS(filterPanel, n.filterPanel);
    BIND_AS(filtersButton, n.filtersButton);
    BIND_AS(applyButton, n.applyButton);
    BIND_AS(followersMinField, n.followersMinField);
    BIND_AS(followersMaxField, n.followersMaxField);
    BIND_AS(friendsMinField, n.friendsMinField);
    BIND_AS(friendsMaxField, n.friendsMaxField);
    BIND_AS(tweetsMinField, n.tweetsMinField);
    BIND_AS(tweetsMaxField, n.tweetsMaxField);
    BIND_AS(perDayMinField, n.perDayMinField);
    BIND_AS(perDayMaxField, n.perDayMaxField);
    BIND_AS(daysField, n.daysField);
    BIND_AS(hidePrivateCheck, n.hidePrivateCheck);
    BIND_AS(followersVsFriendsMenu, n.followersVsFriendsMenu);
    BIND_AS(hasUrlMenu, n.hasUrlMenu);
    BIND_AS(defaultImageMenu, n.defaultImageMenu);
    BIND_AS(languageMenu, n.languageMenu);
    BIND_AS(lastTweetMenu, n.lastTweetMenu);
}
