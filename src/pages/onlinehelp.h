#pragma once
// The online help screen (Screen::OnlineHelp): a viewer for the program's
// tutorial page. The home button loads the page again; the arrows have no
// action; Done returns to the accounts overview.
#include "pages/page.h"

class PictureButton;
class QTextBrowser;

class OnlineHelpPage final : public Page
{
    Q_OBJECT
public:
    explicit OnlineHelpPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // onlinehelp_layout.cpp

    struct Controls
    {
        PictureButton *PictureButton3 = nullptr;  // home
        PictureButton *PictureButton14 = nullptr; // Done
        QTextBrowser *HTMLViewer1 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton3_Action();
    void PictureButton14_Action();
};
