// Friends (PagePanel2 page 3).
#include "pages/friends.h"

#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

using namespace AnchorSet;

// The list is made once and kept in a static. "ulist1" is a custom control of the "ulist" kind the
// constructor prepared, anchored on all four sides, and Export keeps to the bottom right.
std::span<const ControlRow> FriendsPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas20", {757, 6, 32, 32}, TR),
        s.custom("ulist1", {220, 38, 575, 436}, "ulist", LTRB),
        s.label("StaticText179", {551, 486, 52, 20}, nullptr, LB),
        s.button("PictureButton118", {675, 486, 97, 36}, "Module1.Export", "csv", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

// The names match those in rows(): ulist1 is the list and PictureButton118 is Export.
void FriendsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(userList, "ulist1");
    BIND_AS(exportButton, "PictureButton118");
}
