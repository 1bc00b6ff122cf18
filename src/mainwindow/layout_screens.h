#pragma once
// Control tables of the main window's screens, one per screen, row for row
// in the order the layout lists them (containers before their contents).
// Build them after Layout::frameRows() (PagePanel1 must exist); the main view
// names the side-panel slot "Navrail1Slot", into which the side-panel plug-in
// control is put (see MainScreens).
//
// Places are window coordinates of the content area at its design size of
// 800 x 530, whatever the control's parent.
#include "platform/widgets/layoutbuilder.h"

#include <span>

namespace Layout {

std::span<const ControlRow> overviewRows();   // page 1: accounts overview
std::span<const ControlRow> activityRows();   // page 2: activity log
std::span<const ControlRow> manageRows();     // page 3: manage accounts
std::span<const ControlRow> settingsRows();   // page 4: application settings
std::span<const ControlRow> onlineHelpRows(); // page 6: online help
std::span<const ControlRow> mainViewRows();   // page 7: logo, side-panel slot, PagePanel2 and its titles
std::span<const ControlRow> supportRows();    // page 8: support request form
std::span<const ControlRow> rawReplyRows();   // page 9: raw reply text
std::span<const ControlRow> toolsRows();      // page 10: Pro Tools

// Every screen's table in building order.
std::vector<std::span<const ControlRow>> screenTables();

// PagePanel2 (the work pages of the main view): page count.
inline constexpr int kWorkPageCount = 31;

} // namespace Layout
