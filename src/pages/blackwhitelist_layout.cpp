/*
 * Gives the Black List and White List pages their layout tables and binds their controls. rows()
 * returns the fixed table for a page value, and Controls::bind takes the same object names from a
 * built page's control map. The two tables are twins that differ only in object names and a few
 * pixels, so the names in each bind branch must match the table of the same page.
 */
#include "pages/blackwhitelist.h"
#include "pages/navigation.h"

#include "lists/userlistview.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

// Any page value other than Nav::WhiteList binds the Black List names, so a value of neither page
// still takes those names.
void BlackWhiteListPage::Controls::bind(const ControlMap &map, int page)
{
    ControlBinder binder(map);
    if (page == Nav::WhiteList) {
        BIND_AS(helpIcon, "Canvas42");
        BIND_AS(userList, "rlist2");
        BIND_AS(userNameField, "TextField95");
        BIND_AS(addButton, "PictureButton152");
        BIND_AS(clearButton, "PictureButton65");
        BIND_AS(importButton, "PictureButton82");
        BIND_AS(exportButton, "PictureButton138");
        return;
    }
    BIND_AS(helpIcon, "Canvas41");
    BIND_AS(userList, "rlist1");
    BIND_AS(userNameField, "TextField94");
    BIND_AS(addButton, "PictureButton151");
    BIND_AS(clearButton, "PictureButton66");
    BIND_AS(importButton, "PictureButton81");
    BIND_AS(exportButton, "PictureButton137");
}

// Returns a span over one of two function-local static vectors. Those are built once, on the first
// call, so every later call returns a span over the same storage, which stays valid until the
// program ends.
std::span<const ControlRow> BlackWhiteListPage::rows(int page)
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> black = {
        s.helpIcon("Canvas41", {757, 6, 32, 32}, TR),
        s.custom("rlist1", {219, 39, 575, 436}, "UserListView", LTRB),
        s.label("StaticText1551", {226, 488, 70, 20}, "Module1.Username", LB),
        s.field("TextField94", {299, 488, 109, 22}, LB).set({.limitText = 140}).on({"MouseDown", "TextChange"}),
        s.button("PictureButton151", {414, 488, 52, 22}, "Module1.Add", "add1", LB).on({"Action"}),
        s.button("PictureButton66", {478, 483, 78, 36}, "App.kClear", "remove", RB).on({"Action"}),
        s.button("PictureButton81", {565, 483, 96, 36}, "Module1.Import", "import", RB).on({"Action"}),
        s.button("PictureButton137", {673, 483, 97, 36}, "Module1.Export", "csv", RB).on({"Action"}),
    };
    // Row for row the twin of the Black List table. Its object names must match the White List
    // branch of bind, and its field keeps the same limitText of 140 and the same MouseDown and
    // TextChange events.
    static const std::vector<ControlRow> white = {
        s.helpIcon("Canvas42", {760, 7, 32, 32}, TR),
        s.custom("rlist2", {219, 40, 575, 436}, "UserListView", LTRB),
        s.label("StaticText15511", {226, 489, 70, 20}, "Module1.Username", LB),
        s.field("TextField95", {299, 489, 109, 22}, LB).set({.limitText = 140}).on({"MouseDown", "TextChange"}),
        s.button("PictureButton152", {412, 489, 52, 22}, "Module1.Add", "add1", LB).on({"Action"}),
        s.button("PictureButton65", {475, 485, 78, 36}, "App.kClear", "remove", RB).on({"Action"}),
        s.button("PictureButton82", {565, 485, 96, 36}, "Module1.Import", "import", RB).on({"Action"}),
        s.button("PictureButton138", {673, 485, 97, 36}, "Module1.Export", "csv", RB).on({"Action"}),
    };
    // clang-format on
    if (page == Nav::BlackList)
        return black;
    // A value of neither page gets an empty span, that is, no rows.
    if (page == Nav::WhiteList)
        return white;
    return {};
}
