#pragma once
// The tweet search work page (Nav::TweetSearch; the side panel's location
// search shows it too, under another title): the criteria of a keyword and
// location search, Search Now and Stop, and the search's progress.
//
// The location field is read only: a click opens the place search window
// (Page::pickPlace), which writes "latitude,longitude" into it; a contextual
// click shows the Edit menu instead, as in the keywords field.
#include "pages/page.h"
#include "search/searchkeyword.h"

class PictureButton;
class ProgressWheel;
class QComboBox;
class QGroupBox;
class QLabel;
class SearchCentre;
class TextField;

class TweetSearchPage final : public Page
{
    Q_OBJECT
public:
    explicit TweetSearchPage(const PageSetup &setup);

    static std::span<const ControlRow> rows(); // tweetsearch_layout.cpp

    void accountSwitched(AccountSession *session) override;
    // What the page's controls ask for now.
    KeywordCriteria criteria() const;

    struct Controls
    {
        QGroupBox *GroupBox2 = nullptr;
        QLabel *StaticText38 = nullptr;
        TextField *TextField4 = nullptr;
        TextField *TextField5 = nullptr;
        QComboBox *PopupMenu1 = nullptr;
        QComboBox *PopupMenu3 = nullptr;
        QComboBox *PopupMenu2 = nullptr;
        QComboBox *PopupMenu13 = nullptr;
        PictureButton *PictureButton9 = nullptr;
        PictureButton *PictureButton10 = nullptr;
        ProgressWheel *ProgressWheel2 = nullptr;
        QLabel *StaticText74 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PopupMenu1_Open();
    void PictureButton9_Action();
    void PictureButton10_Action();
    // A plain click opens the place search; a contextual one the Edit menu.
    bool TextField5_MouseDown(int x, int y, bool contextual);

    SearchCentre *m_centre;
};
