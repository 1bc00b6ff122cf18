#pragma once
// The Pro Tools screen (Screen::Tools): two offers, each with a link label
// that turns red under the pointer and opens the offer's page.
#include "pages/page.h"

class QLabel;

class ToolsPage final : public Page
{
    Q_OBJECT
public:
    explicit ToolsPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // tools_layout.cpp

    struct Controls
    {
        QLabel *proxyLinkLabel = nullptr;  // private proxies
        QLabel *serverLinkLabel = nullptr; // virtual servers
        void bind(const ControlMap &map);  // tools_layout.cpp
    } c;
};
