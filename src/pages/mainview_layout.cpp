// The main view of an opened account (PagePanel1 page 7): logo, tagline, the
// side-panel slot and the work-page container. The work pages' titles are in the
// table of navigation_layout.cpp, each page's controls in its own.
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/pagepanel.h"

using namespace AnchorSet;

std::span<const ControlRow> MainViewPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.canvas("Canvas1", {10, -1, 184, 39}, "logo1").on({"MouseDown"}),
        // Over the lower edge of the logo.
        s.label("StaticText33", {43, 30, 150, 20}, "Module1.Twitter_Marketing_Softwa").set({.fontPx = 11, .fontName = "Arial", .align = 2}),
        // The side panel's place: keeps its left edge and width, grows in
        // height. The plug-in control is put into it.
        s.canvas("Navrail1Slot", {-1, 48, 220, 482}, nullptr, TB),
        s.pagePanel("PagePanel2", {219, 0, 579, 524}, Nav::WorkPageCount, LTRB),
    };
    // clang-format on
    return rows;
}

void MainViewPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(sidePanelSlot, "Navrail1Slot");
    BIND_AS(workPanel, "PagePanel2");
    BIND_AS(logoIcon, "Canvas1");
}

void MainViewPage::placeSidePanel(QWidget *panel)
{
    // Fills the slot, whatever its height.
    controls().add(QStringLiteral("Navrail1"), panel, controls().windowRect(QStringLiteral("Navrail1Slot")),
                   LTRB);
}
