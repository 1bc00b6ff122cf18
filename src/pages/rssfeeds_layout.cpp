/*
 * Lays out the RSS Feed Tweets page and names its controls. rows() gives the control table, built
 * once; Controls::bind takes the ten controls the page's code uses; boundSettings() ties four more
 * controls to stored account settings. A name shared between these lists must match in each.
 */
#include "pages/rssfeeds.h"

#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

#include <QCheckBox>

void RssFeedsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(automationButton, "PictureButton54");
    // StyleGrid14 is declared in rows() as a resize grid of six columns, one for each heading in
    // the page's kColumns.
    BIND_AS(feedGrid, "StyleGrid14");
    BIND_AS(removeButton, "PictureButton61");
    BIND_AS(urlField, "TextField37");
    BIND_AS(includeTitleCheck, "CheckBox5");
    BIND_AS(includeDescriptionCheck, "CheckBox6");
    BIND_AS(prefixField, "TextField38");
    // The suffix field is TextField76, the last row in rows(), below the prefix field.
    BIND_AS(suffixField, "TextField76");
    BIND_AS(addButton, "PictureButton92");
    BIND_AS(shortenerSettingsButton, "PictureButton147");
}

// The table is a function-local static built on the first call; every later call returns the same
// rows.
std::span<const ControlRow> RssFeedsPage::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    const LayoutScope g11 = s.in("GroupBox11");
    // g11 holds the grid, the remove button, the interval controls and the shortener button; g12
    // holds the new-feed controls.
    const LayoutScope g12 = s.in("GroupBox12");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton54", {228, 10, 149, 38}, "Module1.Automation_Off", "off1").on({"Action"}),
        s.helpIcon("Canvas31", {740, 30, 32, 32}, TR),
        s.group("GroupBox11", {230, 60, 562, 261}, "Module1.RSS_Settings", LTRB),
        g11.resizeGrid("StyleGrid14", {241, 86, 493, 170}, {.cols = 6}, LTRB).on({"ControlCreated", "MouseDown"}),
        g11.button("PictureButton61", {746, 86, 37, 38}, nullptr, "remove", TR).set({.align = 2}).on({"Action"}),
        g11.label("StaticText101", {241, 263, 136, 20}, "Module1.Post_RSS_Tweet_Every", LB),
        g11.field("TextField40", {382, 262, 35, 22}, LB).text("60").set({.mask = "###"}),
        g11.label("StaticText100", {420, 263, 18, 20}, "Module1.to1", LB),
        g11.field("TextField39", {438, 263, 35, 22}, LB).text("120").set({.mask = "###"}),
        g11.label("StaticText99", {478, 263, 58, 20}, "Module1.Minutes", LB),
        g11.check("CheckBox19", {579, 262, 155, 20}, nullptr, RB).text("Shorten URLs"),
        g11.label("StaticText146", {241, 291, 225, 20}, "Module1.Maximum_of_RSS_Tweets", LB),
        g11.field("TextField84", {468, 290, 35, 22}, LB).text("20").set({.mask = "###"}),
        g11.button("PictureButton147", {579, 289, 155, 22}, "Module1.URL_Shortener_API", "link", RB).on({"Action"}),
        s.group("GroupBox12", {230, 333, 562, 175}, "Module1.Add_RSS_Feed", LRB),
        g12.label("StaticText97", {245, 362, 59, 20}, "Module1.RSS_URL"),
        g12.field("TextField37", {305, 360, 466, 22}).text("http://").on({"MouseDown"}),
        g12.check("CheckBox5", {245, 394, 258, 20}, "Module1.Include_Title"),
        g12.check("CheckBox6", {245, 421, 258, 20}, "Module1.Include_Description"),
        g12.label("StaticText98", {245, 450, 88, 20}, "Module1.Tweet_Prefix"),
        g12.field("TextField38", {336, 449, 156, 22}).on({"MouseDown"}),
        g12.button("PictureButton92", {637, 463, 146, 38}, "Module1.Add_RSS_Feed", "rss", TR).on({"Action"}),
        g12.label("StaticText164", {245, 480, 88, 20}, "Module1.Tweet_Suffix"),
        g12.field("TextField76", {336, 479, 156, 22}).on({"MouseDown"}),
    };
    // clang-format on
    return rows;
}

// TextField40 is the left (minimum) minute field, default 60, and TextField39 the right (maximum)
// one, default 120. TextField84 is the daily maximum, default 20. CheckBox19 is Shorten URLs. The
// shortener settings button is not bound to any setting.
std::span<const BoundControl> RssFeedsPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl bound[] = {
        {"_rsstweetdelaymin", "TextField40"},
        {"_rsstweetdelaymax", "TextField39"},
        {"_rsstweetlimit",    "TextField84"},
        {"_rssshortenurl",    "CheckBox19"},
    };
    // clang-format on
    return bound;
}
