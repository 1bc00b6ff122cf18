// Follow Later List (PagePanel2 page 4).
#include "pages/followlater.h"

#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

using namespace AnchorSet;

// The list is made once and kept in a static. The list is of the "flist" kind the constructor
// prepared, and it is anchored on all four sides. Remove All, Import and Export sit left to right
// at the bottom right.
std::span<const ControlRow> FollowLaterPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas21", {758, 6, 32, 32}, TR),
        s.custom("flist1", {221, 38, 575, 436}, "flist", LTRB),
        s.button("PictureButton64", {440, 481, 114, 36}, "App.kRemove_All", "remove", RB).on({"Action"}),
        s.button("PictureButton63", {566, 481, 96, 36}, "Module1.Import", "import", RB).on({"Action"}),
        s.button("PictureButton119", {674, 481, 97, 36}, "Module1.Export", "csv", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

// The names match those in rows(). PictureButton64 is Remove All, PictureButton63 is Import and
// PictureButton119 is Export.
void FollowLaterPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(userList, "flist1");
    BIND_AS(importButton, "PictureButton63");
    BIND_AS(removeAllButton, "PictureButton64");
    BIND_AS(exportButton, "PictureButton119");
}
