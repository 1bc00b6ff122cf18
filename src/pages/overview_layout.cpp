// Accounts overview (PagePanel1 page 1).
#include "pages/overview.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"

using namespace AnchorSet;

namespace {
// Alternating rows, grid lines and selection colours are the grid's defaults.
constexpr GridSettings kAccountsGrid{.cols = 11,
                                     .header = true,
                                     .rowHeight = 36,
                                     .columnWidth = 70,
                                     .entireRow = true,
                                     .hScroll = true,
                                     .vScroll = true,
                                     .hLines = true,
                                     .vLines = true,
                                     .cornerButton = true};
} // namespace

// The vector is a function-local static, so the returned span stays valid, and `s` is used only by
// that first initialisation. The grid declares four events, which the constructor connects or
// hooks. The on/off button starts hidden until Updatebutton finds a selected row. The canvases and
// labels at the bottom right form a legend of the grid's pictures: logged in, turned off, login
// failed, automation on and automation off.
std::span<const ControlRow> OverviewPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText8", {11, 7, 127, 20}, "Module1.Accounts_Overview"),
        s.grid("StyleGrid1", {5, 26, 787, 446}, kAccountsGrid, LTRB).on({"ControlCreated", "CellDblClick", "AfterMouseDown", "MouseDown"}),
        s.canvas("Canvas2", {501, 474, 17, 17}, "enableuser1", RB),
        s.label("StaticText34", {524, 474, 134, 20}, "Module1.Account_Logged_In", RB),
        s.canvas("Canvas16", {659, 474, 17, 17}, "on", RB),
        s.label("StaticText153", {682, 474, 110, 20}, "Module1.Automation_On", RB),
        s.button("PictureButton24", {5, 480, 120, 38}, "Module1.Open_User", "switchuser", LB).on({"Action"}),
        s.button("PictureButton95", {136, 480, 119, 38}, "Module1.Visit_Profile", "twitter_icon", LB).on({"Action"}),
        // Caption, icon and visibility follow the selected account later.
        s.button("PictureButton77", {267, 480, 159, 38}, "Module1.Turn_Account_Off", "login", LB).set({.visible = false}).on({"Action"}),
        s.helpIcon("Canvas36", {457, 482, 32, 32}, RB),
        s.canvas("Canvas3", {501, 492, 17, 17}, "disableuser1", RB),
        s.label("StaticText35", {524, 492, 134, 20}, "Module1.Account_Turned_Off", RB),
        s.canvas("Canvas4", {659, 492, 17, 17}, "off", RB),
        s.label("StaticText36", {682, 492, 110, 20}, "Module1.Automation_Off", RB),
        s.canvas("Canvas11", {501, 510, 17, 17}, "loginfail", RB),
        s.label("StaticText88", {524, 510, 134, 20}, "Module1.Login_Failed", RB),
    };
    // clang-format on
    return rows;
}

// Only the grid and the three action buttons are bound, since they are the controls the page's
// code reaches. The legend stays unbound, and the help icon is hooked by Page::build through
// HelpTopics.
void OverviewPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(accountGrid, "StyleGrid1");
    BIND_AS(openUserButton, "PictureButton24");
    BIND_AS(visitProfileButton, "PictureButton95");
    BIND_AS(onOffButton, "PictureButton77");
}
