#pragma once
// The main window's frame: the control table the shell builds before the
// screens (each screen's page has its own table), in window coordinates of
// the content area at its design size of 800 x 530.
#include "platform/widgets/layouttable.h"

#include <span>
#include <vector>

namespace Layout {

// PagePanel1 and the window-level controls (the shell builds these first).
std::span<const ControlRow> frameRows();

// The language codes the service expects, one per row of a language pop-up
// that starts with "Any Language" (row 0: no language). ListBox1 holds them.
std::span<const char *const> languageCodes();

// Window coordinates of PagePanel1 (the screens).
inline constexpr QRect kScreenPanelRect{-1, 0, 800, 530};

} // namespace Layout
