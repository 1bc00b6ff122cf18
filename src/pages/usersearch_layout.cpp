// Find Followers of a User, Find Users Followed by a User, Find Members of a
// Twitter List (PagePanel2 pages 8, 9 and 10).
#include "pages/usersearch.h"

using namespace AnchorSet;

std::span<const ControlRow> FollowersOfUserPage::rows()
{
    const LayoutScope s;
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
