/*
 * Lays out the Re-Tweets page and names its controls. rows() gives the control table, built once;
 * Controls::bind takes the six controls the page's code uses; boundSettings() ties four more
 * controls to stored account settings. A name shared between these lists must match in each.
 */
#include "pages/retweets.h"

#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

void RetweetsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(automationButton, "PictureButton55");
    // StyleGrid15 is declared in rows() as a resize grid of three columns, one for each heading in
    // the page's kColumns.
    BIND_AS(userGrid, "StyleGrid15");
    BIND_AS(removeButton, "PictureButton94");
    BIND_AS(userNameField, "TextField41");
    BIND_AS(keywordField, "TextField42");
    BIND_AS(addButton, "PictureButton93");
}

// The table is a function-local static built on the first call; every later call returns the same
// rows.
std::span<const ControlRow> RetweetsPage::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // g14 holds the grid, the remove button and the interval controls; g13 holds the add-user
    // fields and button.
    const LayoutScope g14 = s.in("GroupBox14");
    const LayoutScope g13 = s.in("GroupBox13");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton55", {228, 10, 149, 38}, "Module1.Automation_Off", "off1").on({"Action"}),
        s.helpIcon("Canvas33", {740, 30, 32, 32}, TR),
        s.group("GroupBox14", {226, 60, 562, 261}, "Module1.Re_Tweet_Settings", LTRB),
        g14.resizeGrid("StyleGrid15", {237, 86, 493, 163}, {.cols = 3}, LTRB).on({"ControlCreated", "MouseDown"}),
        g14.button("PictureButton94", {742, 86, 37, 38}, nullptr, "remove", TR).set({.align = 2}).on({"Action"}),
        g14.label("StaticText104", {237, 262, 129, 20}, "Module1.Post_Re_Tweet_Every", LB).set({.fontPx = 12}),
        g14.field("TextField43", {364, 261, 35, 22}, LB).text("120").set({.mask = "###"}),
        g14.label("StaticText105", {402, 262, 18, 20}, "Module1.to1", LB).set({.fontPx = 12}),
        g14.field("TextField44", {420, 262, 35, 22}, LB).text("240").set({.mask = "###"}),
        g14.label("StaticText106", {460, 262, 58, 20}, "Module1.Minutes", LB).set({.fontPx = 12}),
        g14.check("CheckBox9", {598, 261, 130, 20}, "Module1.Random_Order", RB),
        g14.label("StaticText147", {237, 293, 218, 20}, "Module1.Maximum_of_Re_Tweets_p", LB),
        g14.field("TextField85", {460, 292, 35, 22}, LB).text("20").set({.mask = "###"}),
        s.group("GroupBox13", {226, 333, 562, 151}, "Module1.Add_User_to_Re_Tweet", LRB),
        g13.label("StaticText102", {241, 362, 111, 20}, "Module1.Twitter_Username"),
        g13.field("TextField41", {364, 360, 166, 22}).on({"MouseDown", "TextChange"}),
        g13.label("StaticText103", {241, 394, 167, 20}, "Module1.Tweet_Keyword_optional"),
        g13.field("TextField42", {420, 393, 156, 22}).on({"MouseDown"}),
        g13.button("PictureButton93", {633, 434, 146, 38}, "Module1.Add_Re_Tweet", "add", TR).on({"Action"}),
    };
    // clang-format on
    return rows;
}

// Each pair ties a setting key to a control in rows(). TextField43 and TextField44 are the minute
// range, with defaults 120 and 240. TextField85 is the daily maximum, default 20. CheckBox9 is
// Random Order. All three fields use the mask "###".
std::span<const BoundControl> RetweetsPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl bound[] = {
        {"_retweetdelaymin", "TextField43"},
        {"_retweetdelaymax", "TextField44"},
        {"_retweetorder",    "CheckBox9"},
        {"_retweetlimit",    "TextField85"},
    };
    // clang-format on
    return bound;
}
