#pragma once
// The support request form (Screen::Support). Its commands are still to be built on it.
#include "pages/page.h"

class SupportPage final : public Page
{
    Q_OBJECT
public:
    explicit SupportPage(const PageSetup &setup) : Page(setup) { build(rows()); }
    static std::span<const ControlRow> rows(); // support_layout.cpp
};
