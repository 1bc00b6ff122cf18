#include "lists/userlistview.h"

#include "platform/widgets/layouttable.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

std::vector<ControlRow> userListViewLayout(ListRole role)
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    std::vector<ControlRow> rows = {
        s.canvas("Canvas1", {2, 34, 549, 306}, nullptr, LTRB).set({.focus = true}),
        s.custom("ScrollBar1", {554, 34, 16, 304}, "ScrollBar", TRB).on({"ValueChanged"}),
        s.label("Label1", {463, 6, 107, 20}, nullptr, TR).text("0").set({.align = 2}),
        s.popup("PopupMenu2", {319, 5, 142, 20}, "Lists.Order_By").on({"Change"}),
        s.popup("PopupMenu1", {6, 6, 307, 20}, "Lists.Display").on({"Change"}),
    };
    // clang-format on
    // The tab key follows the rows: the follower lists put the Display menu
    // before Order By, the other lists Order By first.
    if (role == ListRole::Followers || role == ListRole::FollowBackCandidates)
        std::swap(rows[3], rows[4]);
    return rows;
}

void UserListView::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(cardCanvas, "Canvas1");
    BIND_AS(scrollBar, "ScrollBar1");
    BIND_AS(countLabel, "Label1");
    BIND_AS(orderMenu, "PopupMenu2");
    BIND_AS(displayMenu, "PopupMenu1");
}
