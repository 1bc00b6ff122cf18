#include "lists/userlistview.h"

std::vector<ControlRow> userListViewLayout()
{
    using namespace AnchorSet;
    return {
        {.name = "Canvas1", .kind = Kind::Canvas, .place = {2, 34, 549, 306}, .anchors = LTRB, .set = {.focus = true}},
        {.name = "ScrollBar1", .kind = Kind::Custom, .place = {554, 34, 16, 304}, .anchors = TRB,
         .className = "ScrollBar"},
        {.name = "Label1", .kind = Kind::Label, .place = {463, 6, 107, 20}, .anchors = TR, .text = "0",
         .set = {.align = 2}},
        {.name = "PopupMenu2", .kind = Kind::PopupMenu, .place = {319, 5, 142, 20}, .key = "Lists.Order_By"},
        {.name = "PopupMenu1", .kind = Kind::PopupMenu, .place = {6, 6, 307, 20}, .key = "Lists.Display"},
    };
}
