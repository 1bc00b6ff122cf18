#pragma once
// The Pro Tools screen (Screen::Tools): two offers with their links. Its commands are still to be built on it.
#include "pages/page.h"

class ToolsPage final : public Page
{
    Q_OBJECT
public:
    explicit ToolsPage(const PageSetup &setup) : Page(setup) { build(rows()); }
    static std::span<const ControlRow> rows(); // tools_layout.cpp
};
