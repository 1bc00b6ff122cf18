#pragma once
// The pages the program has: one registry line per page class.
#include "pages/navigation.h"

class PageRegistry;

// The screen container's values of the top-level screens (page N shows at
// value N - 1).
namespace Screen {
enum Value : int {
    Overview = 0,
    ActivityLog = 1,
    ManageUsers = 2,
    Settings = 3,
    OnlineHelp = 5,
    MainView = 6,
    Support = 7,
    RawReply = 8,
    Tools = 9,
    Count = 10,
};
} // namespace Screen

// Registers the factory of every top-level screen (screen container values).
void registerScreens(PageRegistry &registry);

// Registers the factory of every work page built so far (work-page container
// values, Nav::WorkPage). A value without a line shows its title only.
void registerWorkPages(PageRegistry &registry);
