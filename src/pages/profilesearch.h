#pragma once
// The profile data (bio) search work page (Nav::ProfileSearch): keywords,
// location, count ranges, the yes/no questions and a language for the
// profile-search service; Search Now and Stop, and the search's progress.
// The count fields take up to eight digits (a validator).
#include "pages/page.h"
#include "search/searchbio.h"

class PictureButton;
class ProgressWheel;
class QComboBox;
class QLabel;
class SearchCentre;
class TextField;

class ProfileSearchPage final : public Page
{
    Q_OBJECT
public:
    explicit ProfileSearchPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // profilesearch_layout.cpp

    void accountSwitched(AccountSession *session) override;
    // What the page's controls ask for now.
    BioCriteria criteria() const;

    struct Controls
    {
        TextField *keywordsField = nullptr, *locationField = nullptr;
        // The count ranges; an empty field is any count.
        TextField *minFollowersField = nullptr, *maxFollowersField = nullptr;
        TextField *minFollowingField = nullptr, *maxFollowingField = nullptr;
        TextField *minUpdatesField = nullptr, *maxUpdatesField = nullptr;
        // Unspecified / Yes / No: a default profile picture, a web address set.
        QComboBox *defaultImageMenu = nullptr, *urlMenu = nullptr;
        QComboBox *languageMenu = nullptr;
        PictureButton *searchButton = nullptr;
        PictureButton *stopButton = nullptr;
        ProgressWheel *progressWheel = nullptr;
        QLabel *statusLabel = nullptr;
        void bind(const ControlMap &map); // profilesearch_layout.cpp
    } c;

private:
    // Search Now: starts the search of the shown account.
    void startSearch();
    void stopSearch();

    SearchCentre *m_centre;
};
