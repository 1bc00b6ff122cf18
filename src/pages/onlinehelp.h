#pragma once
// The online help screen (Screen::OnlineHelp). Its commands are still to be built on it.
#include "pages/page.h"

class OnlineHelpPage final : public Page
{
    Q_OBJECT
public:
    explicit OnlineHelpPage(const PageSetup &setup) : Page(setup) { build(rows()); }
    static std::span<const ControlRow> rows(); // onlinehelp_layout.cpp
};
