#pragma once
// The activity log screen (Screen::ActivityLog): one line per row, newest
// first. A contextual press with a selected line offers to copy that line or
// the whole log; the copy takes the lines as they stand when chosen and puts
// them on the clipboard itself (no temporary file). Done returns to the
// accounts overview; a press on the title shows the raw reply screen.
#include "pages/page.h"

class PictureButton;
class QLabel;
class StyleGrid;

class ActivityPage final : public Page
{
    Q_OBJECT
public:
    explicit ActivityPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // activity_layout.cpp

    // Puts a line on top of the log.
    void addLine(const QString &line);

    // The first selected line onto the clipboard (nothing without one).
    void copyLine();
    // Every line, top to bottom, one per line, onto the clipboard.
    void copyLog();

    struct Controls
    {
        StyleGrid *StyleGrid2 = nullptr;
        QLabel *StaticText1 = nullptr;          // the title
        PictureButton *PictureButton23 = nullptr; // Done
        void bind(const ControlMap &map);
    } c;

private:
    bool StyleGrid2_MouseDown(int x, int y, bool contextual);
    bool StaticText1_MouseDown(int x, int y);
    void PictureButton23_Action();
};
