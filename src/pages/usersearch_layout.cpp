// Find Followers of a User, Find Users Followed by a User, Find Members of a
// Twitter List (PagePanel2 pages 8, 9 and 10).
#include "pages/usersearch.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QLabel>

using namespace AnchorSet;

// The followers page's rows, built into a static vector on the first call; the returned span
// points into it for the rest of the run.
std::span<const ControlRow> FollowersOfUserPage::rows()
{
    const LayoutScope s;
    // Rows made through g are made in the scope of GroupBox7, the group row that precedes them in
    // the table.
    const LayoutScope g = s.in("GroupBox7");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas25", {740, 30, 32, 32}, TR),
        s.group("GroupBox7", {230, 54, 557, 186}, "Module1.Search_Options", LTR),
        g.label("StaticText64", {360, 107, 85, 20}, "Module1.Twitter_User").set({.fontPx = 12}),
        g.field("TextField22", {457, 105, 177, 22}).on({"MouseDown", "TextChange"}),
        g.button("PictureButton46", {387, 139, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
        g.button("PictureButton74", {519, 139, 81, 38}, "Module1.Stop1", "stop").on({"Action"}),
        g.wheel("ProgressWheel5", {303, 201, 16, 16}),
        g.label("StaticText85", {331, 199, 382, 20}),
    };
    // clang-format on
    return rows;
}

// Same layout as the followers page under its own names, except that the wheel and status label
// sit 2 pixels further right and 1 higher.
std::span<const ControlRow> FriendsOfUserPage::rows()
{
    const LayoutScope s;
    const LayoutScope g = s.in("GroupBox6");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas26", {740, 30, 32, 32}, TR),
        s.group("GroupBox6", {230, 54, 557, 186}, "Module1.Search_Options", LTR),
        g.label("StaticText63", {360, 107, 85, 20}, "Module1.Twitter_User").set({.fontPx = 12}),
        g.field("TextField21", {457, 105, 177, 22}).on({"MouseDown", "TextChange"}),
        g.button("PictureButton45", {387, 139, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
        g.button("PictureButton44", {519, 139, 81, 38}, "Module1.Stop1", "stop").on({"Action"}),
        g.wheel("ProgressWheel6", {305, 200, 16, 16}),
        g.label("StaticText86", {333, 198, 382, 20}),
    };
    // clang-format on
    return rows;
}

// The list page adds the List Name row. Its group is therefore 225 high instead of 186, and its
// buttons sit at y 191 instead of 139, 52 lower. The list field reacts to MouseDown only, since it
// gets no cleaning on change.
std::span<const ControlRow> ListMembersPage::rows()
{
    const LayoutScope s;
    const LayoutScope g = s.in("GroupBox8");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas27", {740, 30, 32, 32}, TR),
        s.group("GroupBox8", {230, 54, 557, 225}, "Module1.Search_Options", LTR),
        g.label("StaticText83", {360, 107, 85, 20}, "Module1.Twitter_User").set({.fontPx = 12}),
        g.field("TextField29", {457, 105, 177, 22}).on({"MouseDown", "TextChange"}),
        g.label("StaticText84", {360, 141, 85, 20}, "Module1.List_Name").set({.fontPx = 12}),
        g.field("TextField30", {457, 139, 177, 22}).on({"MouseDown"}),
        g.button("PictureButton76", {386, 191, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
        g.button("PictureButton75", {518, 191, 81, 38}, "Module1.Stop1", "stop").on({"Action"}),
        g.wheel("ProgressWheel7", {303, 243, 16, 16}),
        g.label("StaticText87", {331, 241, 382, 20}),
    };
    // clang-format on
    return rows;
}

// The names must match those in rows(). listField stays null here; adopt() and startSearch() test
// it to tell the list page apart.
void FollowersOfUserPage::bind(Controls &c, const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(c.userField, "TextField22");
    BIND_AS(c.searchButton, "PictureButton46");
    BIND_AS(c.stopButton, "PictureButton74");
    BIND_AS(c.progressWheel, "ProgressWheel5");
    BIND_AS(c.statusLabel, "StaticText85");
}

// As for the followers page, with this page's names; listField stays null.
void FriendsOfUserPage::bind(Controls &c, const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(c.userField, "TextField21");
    BIND_AS(c.searchButton, "PictureButton45");
    BIND_AS(c.stopButton, "PictureButton44");
    BIND_AS(c.progressWheel, "ProgressWheel6");
    BIND_AS(c.statusLabel, "StaticText86");
}

// The only bind that sets listField, so only this page requires a list name before it searches.
void ListMembersPage::bind(Controls &c, const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(c.userField, "TextField29");
    BIND_AS(c.listField, "TextField30");
    BIND_AS(c.searchButton, "PictureButton76");
    BIND_AS(c.stopButton, "PictureButton75");
    BIND_AS(c.progressWheel, "ProgressWheel7");
    BIND_AS(c.statusLabel, "StaticText87");
}
