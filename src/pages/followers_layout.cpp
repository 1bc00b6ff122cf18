// Followers (PagePanel2 page 2).
#include "pages/followers.h"

#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

using namespace AnchorSet;

// The list is made once and kept in a static. "blist1" is a custom control of the "blist" kind the
// constructor prepared, anchored on all four sides, while Export keeps to the bottom right.
std::span<const ControlRow> FollowersPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas19", {758, 6, 32, 32}, TR),
        s.custom("blist1", {220, 38, 575, 436}, "blist", LTRB),
        s.button("PictureButton117", {670, 488, 97, 36}, "Module1.Export", "csv", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

// The names match those in rows(): blist1 is the list and PictureButton117 is Export.
void FollowersPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(userList, "blist1");
    BIND_AS(exportButton, "PictureButton117");
}
