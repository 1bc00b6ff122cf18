#pragma once
// The main window's frame: the control table the shell builds before the
// screens (each screen's page has its own table), in window coordinates of
// the content area at its design size of 800 x 530.
#include "platform/widgets/layouttable.h"

#include <span>
#include <vector>

class PagePanel;

namespace Layout {

// The screen container and the window-level controls (the shell builds
// these first).
std::span<const ControlRow> frameRows();
// The screen container of a frame built from frameRows().
PagePanel *screenPanel(const ControlMap &frame);

// The language codes the service expects, one per row of a language pop-up
// that starts with "Any Language" (row 0: no language). A hidden list box of
// the frame holds them.
std::span<const char *const> languageCodes();

// Window coordinates of the screen container.
inline constexpr QRect kScreenPanelRect{-1, 0, 800, 530};

} // namespace Layout
