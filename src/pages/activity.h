#pragma once
// The activity log screen (Screen::ActivityLog): one line per row, newest
// first.
#include "pages/page.h"

class StyleGrid;

class ActivityPage final : public Page
{
    Q_OBJECT
public:
    explicit ActivityPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // activity_layout.cpp

    // Puts a line on top of the log.
    void addLine(const QString &line);

    struct Controls
    {
        StyleGrid *StyleGrid2 = nullptr;
        void bind(const ControlMap &map);
    } c;
};
