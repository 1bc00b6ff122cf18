#pragma once
// The online help screen (Screen::OnlineHelp): a viewer for the program's
// tutorial page, drawn by the embedded browser plug-in where it is installed
// (text only without it). The home button loads the page again; the arrows
// have no action; Done returns to the accounts overview.
#include "pages/page.h"

class PictureButton;
class HTMLViewer;

class OnlineHelpPage final : public Page
{
    Q_OBJECT
public:
    explicit OnlineHelpPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // onlinehelp_layout.cpp

    struct Controls
    {
        PictureButton *homeButton = nullptr;
        PictureButton *doneButton = nullptr;
        HTMLViewer *helpViewer = nullptr;
        void bind(const ControlMap &map); // onlinehelp_layout.cpp
    } c;

private:
    // Loads the tutorial page, again when it is the one shown.
    void loadTutorial();
    void showOverview();
};
