// Profile data (bio) search (PagePanel2 page 6).
#include "pages/profilesearch.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QLabel>

using namespace AnchorSet;

// Builds the page's control table once, on the first call, as a function-local static; every later
// call returns a span over that same vector, so the span stays valid after the call returns.
std::span<const ControlRow> ProfileSearchPage::rows()
{
    const LayoutScope s;
    // The name passed to in() is the same one the group row below declares, so every row made
    // through g belongs to that box.
    const LayoutScope g = s.in("GroupBox5");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas23", {740, 30, 32, 32}, TR),
        s.group("GroupBox5", {230, 54, 557, 433}, "Module1.Search_Options", LTR),
        // Wide enough for its text up to the field beside it.
        g.label("StaticText52", {268, 98, 100, 20}, "Module1.Keyword_s").set({.fontPx = 12}),
        g.field("TextField11", {372, 95, 177, 22}).on({"MouseDown"}),
        g.label("StaticText51", {268, 131, 63, 20}, "Module1.Location").set({.fontPx = 12}),
        g.field("TextField10", {372, 130, 177, 22}).on({"MouseDown"}),
        g.label("StaticText50", {268, 163, 98, 20}).text("# of Followers"),
        g.field("TextField12", {372, 161, 51, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText53", {427, 163, 13, 20}).text("-"),
        g.field("TextField13", {441, 161, 65, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText55", {268, 197, 98, 20}).text("# Following"),
        g.field("TextField15", {372, 195, 51, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText54", {427, 197, 13, 20}).text("-"),
        g.field("TextField14", {441, 195, 65, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText57", {268, 231, 98, 20}).text("# of Updates"),
        g.field("TextField17", {372, 229, 51, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText56", {427, 231, 13, 20}).text("-"),
        g.field("TextField16", {441, 229, 65, 22}).set({.cueKey = "Module1.Any"}),
        g.label("StaticText58", {268, 264, 238, 20}, "Module1.Profiles_with_default_pr"),
        g.popup("PopupMenu4", {518, 263, 123, 20}, "Module1.Unspecified_Yes_No"),
        g.label("StaticText59", {268, 295, 147, 20}, "Module1.Profiles_with_URLs_set"),
        g.popup("PopupMenu5", {426, 294, 123, 20}, "Module1.Unspecified_Yes_No"),
        g.label("StaticText412", {271, 328, 63, 20}, "Module1.Language").set({.fontPx = 12}),
        g.popup("PopupMenu18", {352, 326, 143, 23}, "Module1.Any_Language_Chinese_Dut"),
        g.button("PictureButton41", {375, 365, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
        g.button("PictureButton40", {507, 365, 81, 38}, "Module1.Stop1", "stop").on({"Action"}),
        g.wheel("ProgressWheel3", {268, 417, 16, 16}),
        g.label("StaticText76", {296, 415, 453, 47}).set({.multiline = true}),
    };
    // clang-format on
    return rows;
}

// Each BIND_AS takes the control that rows() declares under that name into the member, so a name
// changed in rows() must change here too.
void ProfileSearchPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(keywordsField, "TextField11");
    BIND_AS(locationField, "TextField10");
    // Followers: TextField12 is the left field at x 372 and TextField13 the right one at x 441,
    // after the "-" label.
    BIND_AS(minFollowersField, "TextField12");
    BIND_AS(maxFollowersField, "TextField13");
    // Following runs the other way round: TextField15 is the left (minimum) field at x 372 and
    // TextField14 the right (maximum) at x 441.
    BIND_AS(minFollowingField, "TextField15");
    BIND_AS(maxFollowingField, "TextField14");
    // Updates likewise: TextField17 is the left field and TextField16 the right one.
    BIND_AS(minUpdatesField, "TextField17");
    BIND_AS(maxUpdatesField, "TextField16");
    // Both menus are filled from the same Unspecified / Yes / No item list; PopupMenu4 sits beside
    // the default-picture label and PopupMenu5 beside the URL label.
    BIND_AS(defaultImageMenu, "PopupMenu4");
    BIND_AS(urlMenu, "PopupMenu5");
    BIND_AS(languageMenu, "PopupMenu18");
    // These two buttons are the rows marked on({"Action"}), so their Action events reach the page.
    BIND_AS(searchButton, "PictureButton41");
    BIND_AS(stopButton, "PictureButton40");
    BIND_AS(progressWheel, "ProgressWheel3");
    BIND_AS(statusLabel, "StaticText76");
}
