// Activity log (PagePanel1 page 2).
#include "pages/activity.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"

#include <QLabel>

using namespace AnchorSet;

namespace {
// One column 2000 pixels wide inside a grid 793 wide, with a horizontal scroll bar so long lines
// can be scrolled to. There is no header row, so row 1 is the newest log line.
constexpr GridSettings kActivityGrid{.cols = 1,
                                     .header = false,
                                     .rowHeight = 16,
                                     .columnWidth = 2000,
                                     .entireRow = false,
                                     .hScroll = true,
                                     .vScroll = true,
                                     .hLines = true,
                                     .vLines = false,
                                     .cornerButton = true};
} // namespace

// Built once into a function-local static; later calls return a span over the same vector.
std::span<const ControlRow> ActivityPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText1", {281, 6, 238, 20}, "Module1.Activity_Log", LTR).set({.align = 1}).on({"MouseDown"}),
        s.helpIcon("Canvas37", {666, 12, 32, 32}, TR),
        s.button("PictureButton23", {710, 6, 82, 38}, "Module1.Done", "check", TR).on({"Action"}),
        s.grid("StyleGrid2", {2, 49, 793, 468}, kActivityGrid, LTRB).on({"MouseDown"}),
    };
    // clang-format on
    return rows;
}

// The names are those of rows(). The title row asks for MouseDown, which the page hooks to show
// the raw reply screen.
void ActivityPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(logGrid, "StyleGrid2");
    BIND_AS(titleLabel, "StaticText1");
    BIND_AS(doneButton, "PictureButton23");
}
