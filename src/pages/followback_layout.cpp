// Follow Back List (PagePanel2 page 11) with its filter panel Canvas51, whose
// controls are placed relative to the panel. The rows below the strip show
// only while the panel is open (FilterPanel).
#include "pages/followback.h"

using namespace AnchorSet;

std::span<const ControlRow> FollowBackPage::rows()
{
    const LayoutScope s;
    const LayoutScope p = s.in("Canvas51");
    constexpr Coords P = Coords::Parent;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas50", {757, 3, 32, 32}, TR),
        s.custom("blist2", {219, 38, 575, 441}, "blist", LTRB),
        s.canvas("Canvas51", {225, 484, 569, 41}, nullptr, LRB),
        p.label("Label26", {2, 7, 360, 31, P}).text("200 Followers not shown because you have unfollowed, blacklisted, or attempted to follow them in the past.").set({.multiline = true}),
        p.button("PictureButton157", {360, 3, 97, 36, P}, "Module1.Export", "csv", TR).on({"Action"}),
        p.button("PictureButton167", {470, 3, 81, 36, P}, nullptr, "filter", TR).text("Filters").set({.align = 2}).on({"Action"}),
        p.label("StaticText5011", {7, 56, 98, 20, P}).text("# of Followers").set({.visible = false}),
        p.field("TextField73", {111, 54, 51, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText5311", {166, 56, 13, 20, P}).text("-").set({.visible = false}),
        p.field("TextField101", {180, 54, 65, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.check("CheckBox21", {277, 56, 193, 20, P}).text("Hide Private Accounts").set({.visible = false}),
        p.label("StaticText5511", {7, 84, 98, 20, P}).text("# Following").set({.visible = false}),
        p.field("TextField102", {111, 82, 51, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText5411", {166, 83, 13, 20, P}).text("-").set({.visible = false}),
        p.field("TextField103", {180, 81, 65, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("Label27", {277, 87, 71, 20, P}).text("Followers").set({.visible = false}),
        p.popup("PopupMenu23", {341, 86, 46, 20, P}).items({"", ">", "<"}).set({.visible = false}),
        p.label("Label8", {399, 87, 71, 20, P}).text("Friends").set({.visible = false}),
        p.label("StaticText57112", {7, 112, 98, 20, P}).text("# of Tweets").set({.visible = false}),
        p.field("TextField104", {111, 110, 51, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText5612", {166, 112, 13, 20, P}).text("-").set({.visible = false}),
        p.field("TextField105", {180, 110, 65, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText5911", {277, 112, 147, 20, P}, "Module1.Profiles_with_URLs_set").set({.visible = false}),
        p.popup("PopupMenu21", {435, 111, 123, 20, P}, "Module1.Unspecified_Yes_No").set({.visible = false}),
        p.label("StaticText57113", {7, 139, 104, 20, P}).text("# of Tweets/day").set({.visible = false}),
        p.field("TextField107", {111, 137, 51, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText56111", {166, 139, 13, 20, P}).text("-").set({.visible = false}),
        p.field("TextField106", {180, 137, 65, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText41211", {276, 139, 63, 20, P}, "Module1.Language").set({.visible = false, .fontPx = 12}),
        p.popup("PopupMenu25", {357, 137, 143, 23, P}, "Module1.Any_Language_Chinese_Dut").set({.visible = false}),
        p.label("StaticText571111", {7, 167, 147, 20, P}).text("Days since last Tweet").set({.visible = false}),
        p.popup("PopupMenu24", {154, 166, 46, 20, P}).items({"", ">", "<"}).set({.visible = false}),
        p.field("TextField108", {213, 165, 51, 22, P}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.button("PictureButton169", {469, 171, 89, 38, P}, nullptr, "check", TR).text("Apply").set({.visible = false}).on({"Action"}),
        p.label("StaticText5811", {7, 191, 238, 20, P}, "Module1.Profiles_with_default_pr").set({.visible = false}),
        p.popup("PopupMenu22", {257, 190, 123, 20, P}, "Module1.Unspecified_Yes_No").set({.visible = false}),
    };
    // clang-format on
    return rows;
}
