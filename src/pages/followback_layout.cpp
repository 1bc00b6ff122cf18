// Follow Back List (PagePanel2 page 11) with its filter panel Canvas51, whose
// controls are placed relative to the panel. The rows below the panel's
// strip are the filter panel's own (filterpanel_layout.cpp) under this
// table's names; they show only while the panel is open (FilterPanel).
#include "pages/followback.h"

#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>

using namespace AnchorSet;

namespace {

// These are the control names the filter panel uses on this page. appendRows() in rows() and
// filters.bind() in bind() both take this table, so a name changed here changes the layout and the
// binding together.
const FilterPanel::Names kFilterNames{
    .filterPanel = "Canvas51",
    .filtersButton = "PictureButton167",
    .followersLabel = "StaticText5011",
    .followersMinField = "TextField73",
    .followersDashLabel = "StaticText5311",
    .followersMaxField = "TextField101",
    .hidePrivateCheck = "CheckBox21",
    .friendsLabel = "StaticText5511",
    .friendsMinField = "TextField102",
    .friendsDashLabel = "StaticText5411",
    .friendsMaxField = "TextField103",
    .compareFollowersLabel = "Label27",
    .followersVsFriendsMenu = "PopupMenu23",
    .compareFriendsLabel = "Label8",
    .tweetsLabel = "StaticText57112",
    .tweetsMinField = "TextField104",
    .tweetsDashLabel = "StaticText5612",
    .tweetsMaxField = "TextField105",
    .hasUrlLabel = "StaticText5911",
    .hasUrlMenu = "PopupMenu21",
    .perDayLabel = "StaticText57113",
    .perDayMinField = "TextField107",
    .perDayDashLabel = "StaticText56111",
    .perDayMaxField = "TextField106",
    .languageLabel = "StaticText41211",
    .languageMenu = "PopupMenu25",
    .lastTweetLabel = "StaticText571111",
    .lastTweetMenu = "PopupMenu24",
    .daysField = "TextField108",
    .applyButton = "PictureButton169",
    .defaultImageLabel = "StaticText5811",
    .defaultImageMenu = "PopupMenu22",
};

} // namespace

std::span<const ControlRow> FollowBackPage::rows()
{
    // s places controls in page coordinates. p places them inside Canvas51, so the panel's rows
    // give positions relative to the panel (P is Coords::Parent).
    const LayoutScope s;
    const LayoutScope p = s.in("Canvas51");
    constexpr Coords P = Coords::Parent;
    // clang-format off
    static const std::vector<ControlRow> rows = [&] {
        // The static is filled once, on the first call, and later calls return the same vector.
        // The returned span therefore stays valid, and the captured scopes are used only that
        // once.
        std::vector<ControlRow> rows = {
            s.helpIcon("Canvas50", {757, 3, 32, 32}, TR),
            s.custom("blist2", {219, 38, 575, 441}, "blist", LTRB),
            s.canvas("Canvas51", {225, 484, 569, 41}, nullptr, LRB),
            p.label("Label26", {2, 7, 360, 31, P}).text("200 Followers not shown because you have unfollowed, blacklisted, or attempted to follow them in the past.").set({.multiline = true}),
            p.button("PictureButton157", {360, 3, 97, 36, P}, "Module1.Export", "csv", TR).on({"Action"}),
            p.button("PictureButton167", {470, 3, 81, 36, P}, nullptr, "filter", TR).text("Filters").set({.align = 2}).on({"Action"}),
        };
        // The filter panel's own rows go after the page's rows and are placed through p inside
        // Canvas51, under the names in kFilterNames. load() later overwrites Label26's designed
        // text with the hidden count.
        FilterPanel::appendRows(rows, p, kFilterNames, {});
        return rows;
    }();
    // clang-format on
    return rows;
}

void FollowBackPage::Controls::bind(const ControlMap &map)
{
    // The names match those in rows(): blist2 is the list, Label26 the note and PictureButton157
    // Export.
    ControlBinder binder(map);
    BIND_AS(userList, "blist2");
    BIND_AS(notShownLabel, "Label26");
    BIND_AS(exportButton, "PictureButton157");
    // The Filters button and the panel's fields are bound through kFilterNames, the same table
    // rows() placed them with.
    filters.bind(map, kFilterNames);
}
