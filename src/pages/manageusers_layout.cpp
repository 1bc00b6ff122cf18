// Manage accounts (PagePanel1 page 3).
#include "pages/manageusers.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"

#include <QLineEdit>

using namespace AnchorSet;

namespace {
// Grid set-up for the account list: a header row, 16-pixel rows, 300-pixel columns, whole-row
// selection, lines both ways and a vertical scroll bar only.
constexpr GridSettings kManageGrid{.header = true,
                                   .rowHeight = 16,
                                   .columnWidth = 300,
                                   .entireRow = true,
                                   .hScroll = false,
                                   .vScroll = true,
                                   .hLines = true,
                                   .vLines = true,
                                   .cornerButton = true};
} // namespace

// The rows are built once, at the first call, into a static vector. The span returned points into
// it and stays valid for the rest of the program.
std::span<const ControlRow> ManageUsersPage::rows()
{
    const LayoutScope s;
    // Rows made through g1 belong to GroupBox1, the add-profile box holding the user-name label
    // and field and the Add User button.
    const LayoutScope g1 = s.in("GroupBox1");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.grid("StyleGrid3", {1, 3, 618, 256}, kManageGrid, LTRB).on({"ControlCreated"}),
        s.button("PictureButton19", {631, 5, 160, 38}, "Module1.Update_Username", "user", TR).on({"Action"}),
        // "0Auth" with a zero, as the product has always written it.
        s.button("PictureButton20", {631, 46, 160, 38}, nullptr, "password", TR).text("Reset 0Auth").on({"Action"}),
        s.button("PictureButton22", {631, 88, 160, 38}, "Module1.Export_Users", "file", TR).on({"Action"}),
        s.button("PictureButton18", {631, 130, 160, 38}, "Module1.Remove_User", "remove", TR).on({"Action"}),
        s.button("PictureButton42", {631, 172, 160, 38}, nullptr, "warning32", TR).text("Reset User Data").on({"Action"}),
        s.button("PictureButton43", {631, 214, 160, 38}, nullptr, "reload", TR).text("Optimize Database").on({"Action"}),
        s.group("GroupBox1", {9, 267, 610, 246}, "Module1.Add_Twitter_Profile", LRB),
        g1.label("StaticText2", {26, 298, 114, 20}, "Module1.Twitter_Username"),
        g1.field("TextField2", {143, 297, 121, 22}).on({"MouseDown", "TextChange"}),
        g1.button("PictureButton17", {495, 468, 112, 38}, "Module1.Add_User", "add", TR).on({"Action"}),
        s.button("PictureButton16", {699, 475, 82, 38}, "Module1.Done", "check", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

// Each name bound here must match a row name in rows(). The page code reaches the controls through
// these Controls members.
void ManageUsersPage::Controls::bind(const ControlMap &map)
{
    // The binder looks each row name up in the page's control map.
    ControlBinder binder(map);
    BIND_AS(accountGrid, "StyleGrid3");
    BIND_AS(addUserButton, "PictureButton17");
    BIND_AS(removeUserButton, "PictureButton18");
    BIND_AS(updateUsernameButton, "PictureButton19");
    BIND_AS(resetOAuthButton, "PictureButton20");
    BIND_AS(exportUsersButton, "PictureButton22");
    BIND_AS(resetUserDataButton, "PictureButton42");
    BIND_AS(optimizeDatabaseButton, "PictureButton43");
    BIND_AS(doneButton, "PictureButton16");
    BIND_AS(usernameField, "TextField2");
}
