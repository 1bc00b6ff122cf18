// Search results (PagePanel2 page 19) with its filter panel Canvas40. The
// panel's rows lie below its strip while it is closed; opening it moves it
// up by 178 pixels (FilterPanel).
#include "pages/searchresults.h"

using namespace AnchorSet;

std::span<const ControlRow> SearchResultsPage::rows()
{
    const LayoutScope s;
    const LayoutScope p = s.in("Canvas40");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.custom("tlist1", {219, 2, 575, 468}, "tlist", LTRB),
        s.canvas("Canvas40", {222, 477, 569, 40}, nullptr, LRB),
        p.helpIcon("Canvas32", {231, 483, 32, 32}),
        p.button("PictureButton97", {435, 481, 97, 36}, "Module1.Export", "csv", TR).on({"Action"}),
        p.button("PictureButton98", {538, 480, 144, 36}, nullptr, "later", TR).text("Follow All Later").on({"Action"}),
        p.button("PictureButton150", {688, 480, 81, 36}, nullptr, "filter", TR).text("Filters").set({.align = 2}).on({"Action"}),
        p.label("StaticText501", {229, 533, 98, 20}).text("# of Followers").set({.visible = false}),
        p.field("TextField72", {333, 531, 51, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText531", {388, 533, 13, 20}).text("-").set({.visible = false}),
        p.field("TextField93", {402, 531, 65, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.check("CheckBox17", {499, 533, 193, 20}).text("Hide Private Accounts").set({.visible = false}),
        p.label("StaticText551", {229, 561, 98, 20}).text("# Following").set({.visible = false}),
        p.field("TextField92", {333, 559, 51, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText541", {388, 560, 13, 20}).text("-").set({.visible = false}),
        p.field("TextField91", {402, 558, 65, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("Label6", {499, 564, 71, 20}).text("Followers").set({.visible = false}),
        p.popup("PopupMenu16", {563, 563, 46, 20}).items({"", ">", "<"}).set({.visible = false}),
        p.label("Label7", {621, 564, 71, 20}).text("Friends").set({.visible = false}),
        p.label("StaticText571", {229, 589, 98, 20}).text("# of Tweets").set({.visible = false}),
        p.field("TextField90", {333, 587, 51, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText561", {388, 589, 13, 20}).text("-").set({.visible = false}),
        p.field("TextField89", {402, 587, 65, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText591", {499, 589, 147, 20}, "Module1.Profiles_with_URLs_set").set({.visible = false}),
        p.popup("PopupMenu14", {657, 588, 123, 20}, "Module1.Unspecified_Yes_No").set({.visible = false}),
        p.label("StaticText5711", {229, 616, 104, 20}).text("# of Tweets/day").set({.visible = false}),
        p.field("TextField99", {333, 614, 51, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText5611", {388, 616, 13, 20}).text("-").set({.visible = false}),
        p.field("TextField98", {402, 614, 65, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.label("StaticText4121", {498, 616, 63, 20}, "Module1.Language").set({.visible = false, .fontPx = 12}),
        p.popup("PopupMenu20", {579, 614, 143, 23}, "Module1.Any_Language_Chinese_Dut").set({.visible = false}),
        p.label("StaticText57111", {229, 644, 147, 20}).text("Days since last Tweet").set({.visible = false}),
        p.popup("PopupMenu17", {376, 643, 46, 20}).items({"", ">", "<"}).set({.visible = false}),
        p.field("TextField100", {435, 642, 51, 22}).set({.visible = false, .cueKey = "Module1.Any"}),
        p.button("PictureButton149", {691, 648, 89, 38}, nullptr, "check", TR).text("Apply").set({.visible = false}).on({"Action"}),
        p.label("StaticText581", {229, 668, 238, 20}, "Module1.Profiles_with_default_pr").set({.visible = false}),
        p.popup("PopupMenu15", {479, 667, 123, 20}, "Module1.Unspecified_Yes_No").set({.visible = false}),
    };
    // clang-format on
    return rows;
}
