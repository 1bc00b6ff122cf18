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
    // Puts lines on top of the log in one step, as addLine would one by one
    // (the last one on top).
    void addLines(const QStringList &lines);

    // The first selected line onto the clipboard (nothing without one).
    void copyLine();
    // Every line, top to bottom, one per line, onto the clipboard.
    void copyLog();

    struct Controls
    {
        StyleGrid *logGrid = nullptr; // one line per row, newest first
        QLabel *titleLabel = nullptr;
        PictureButton *doneButton = nullptr;
        void bind(const ControlMap &map); // activity_layout.cpp
    } c;

private:
    // The copy menu on a contextual press with a selected line.
    bool showCopyMenu(int x, int y, bool contextual);
    bool showRawReply(int x, int y);
    void showOverview();
};
