// Search Trends (PagePanel2 page 22).
#include "pages/trends.h"

#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"

using namespace AnchorSet;

std::span<const ControlRow> TrendsPage::rows()
{
    const LayoutScope s;
    const LayoutScope g15 = s.in("GroupBox15");
    const LayoutScope g16 = s.in("GroupBox16");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.wheel("ProgressWheel11", {763, 22, 16, 16}, TR),
        s.group("GroupBox15", {230, 40, 560, 230}, nullptr, LTR).text("Global Trends"),
        g15.grid("StyleGrid17", {241, 68, 538, 191}, {.columnWidth = 538, .hScroll = true}, LTRB).on({"MouseDown"}),
        s.group("GroupBox16", {230, 280, 560, 233}, nullptr, LTR).text("Local Trends"),
        g16.grid("StyleGrid18", {241, 308, 538, 194}, {.columnWidth = 538, .hScroll = true}, LTRB).on({"MouseDown"}),
    };
    // clang-format on
    return rows;
}

void TrendsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(progressWheel, "ProgressWheel11");
    BIND_AS(worldwideGrid, "StyleGrid17");
    BIND_AS(localGrid, "StyleGrid18");
}
