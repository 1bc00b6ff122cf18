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
        QGroupBox *optionsGroup = nullptr;
        QLabel *keywordsLabel = nullptr;
        TextField *keywordsField = nullptr;
        TextField *locationField = nullptr;
        QComboBox *radiusMenu = nullptr;
        QComboBox *resultTypeMenu = nullptr;
        QComboBox *languageMenu = nullptr;
        QComboBox *maxResultsMenu = nullptr;
        PictureButton *searchButton = nullptr;
        PictureButton *stopButton = nullptr;
        ProgressWheel *progressWheel = nullptr;
        QLabel *statusLabel = nullptr;
        void bind(const ControlMap &map); // tweetsearch_layout.cpp
    } c;

private:
    // The radius starts at 25 miles.
    void setDefaultRadius();
    // Search Now: starts the search of the shown account.
    void startSearch();
    void stopSearch();
    // A plain click opens the place search; a contextual one the Edit menu.
    bool pressLocationField(int x, int y, bool contextual);

    SearchCentre *m_centre;
};
