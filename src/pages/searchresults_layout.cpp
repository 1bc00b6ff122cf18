// Search results (PagePanel2 page 19) with its filter panel Canvas40, whose
// controls are placed in window coordinates. The rows below the panel's
// strip are the filter panel's own (filterpanel_layout.cpp) under this
// table's names; they lie below the strip while the panel is closed, and
// opening it moves it up by 178 pixels (FilterPanel).
#include "pages/searchresults.h"

#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

using namespace AnchorSet;

namespace {

const FilterPanel::Names kFilterNames{
    .filterPanel = "Canvas40",
    .filtersButton = "PictureButton150",
    .followersLabel = "StaticText501",
    .followersMinField = "TextField72",
    .followersDashLabel = "StaticText531",
    .followersMaxField = "TextField93",
    .hidePrivateCheck = "CheckBox17",
    .friendsLabel = "StaticText551",
    .friendsMinField = "TextField92",
    .friendsDashLabel = "StaticText541",
    .friendsMaxField = "TextField91",
    .compareFollowersLabel = "Label6",
    .followersVsFriendsMenu = "PopupMenu16",
    .compareFriendsLabel = "Label7",
    .tweetsLabel = "StaticText571",
    .tweetsMinField = "TextField90",
    .tweetsDashLabel = "StaticText561",
    .tweetsMaxField = "TextField89",
    .hasUrlLabel = "StaticText591",
    .hasUrlMenu = "PopupMenu14",
    .perDayLabel = "StaticText5711",
    .perDayMinField = "TextField99",
    .perDayDashLabel = "StaticText5611",
    .perDayMaxField = "TextField98",
    .languageLabel = "StaticText4121",
    .languageMenu = "PopupMenu20",
    .lastTweetLabel = "StaticText57111",
    .lastTweetMenu = "PopupMenu17",
    .daysField = "TextField100",
    .applyButton = "PictureButton149",
    .defaultImageLabel = "StaticText581",
    .defaultImageMenu = "PopupMenu15",
};

} // namespace

std::span<const ControlRow> SearchResultsPage::rows()
{
    const LayoutScope s;
    const LayoutScope p = s.in("Canvas40");
    // clang-format off
    static const std::vector<ControlRow> rows = [&] {
        std::vector<ControlRow> rows = {
            s.custom("tlist1", {219, 2, 575, 468}, "tlist", LTRB),
            s.canvas("Canvas40", {222, 477, 569, 40}, nullptr, LRB),
            p.helpIcon("Canvas32", {231, 483, 32, 32}),
            p.button("PictureButton97", {435, 481, 97, 36}, "Module1.Export", "csv", TR).on({"Action"}),
            p.button("PictureButton98", {538, 480, 144, 36}, nullptr, "later", TR).text("Follow All Later").on({"Action"}),
            p.button("PictureButton150", {688, 480, 81, 36}, nullptr, "filter", TR).text("Filters").set({.align = 2}).on({"Action"}),
        };
        FilterPanel::appendRows(rows, p, kFilterNames, {.x = 222, .y = 477, .coords = Coords::Window});
        return rows;
    }();
    // clang-format on
    return rows;
}

void SearchResultsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(userList, "tlist1");
    BIND_AS(exportButton, "PictureButton97");
    BIND_AS(followAllLaterButton, "PictureButton98");
    filters.bind(map, kFilterNames);
}
