#pragma once
// The main window's own controls: the screen container and the window-level
// objects that are controls (the two hidden lookup lists and the two push
// buttons on a page the container does not have). The screens themselves are
// in layout_screens.h.
//
// Places are window coordinates of the content area at its design size of
// 800 x 530.
#include "platform/widgets/layoutbuilder.h"

#include <span>

namespace Layout {

// PagePanel1 values of the top-level screens (page N shows at value N - 1).
enum ScreenValue {
    ScreenOverview = 0,
    ScreenActivityLog = 1,
    ScreenManageUsers = 2,
    ScreenSettings = 3,
    ScreenOnlineHelp = 5,
    ScreenMainView = 6,
    ScreenSupport = 7,
    ScreenRawReply = 8,
    ScreenTools = 9,
    ScreenCount = 10,
};

// The language codes the service expects, one per row of a language pop-up
// that starts with "Any Language" (row 0: no language). ListBox1 holds them.
std::span<const char *const> languageCodes();

// PagePanel1 and the window-level controls: built first, before the screens.
std::span<const ControlRow> frameRows();

} // namespace Layout
