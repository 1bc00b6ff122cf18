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
        TextField *TextField11 = nullptr, *TextField10 = nullptr;
        TextField *TextField12 = nullptr, *TextField13 = nullptr, *TextField15 = nullptr;
        TextField *TextField14 = nullptr, *TextField17 = nullptr, *TextField16 = nullptr;
        QComboBox *PopupMenu4 = nullptr, *PopupMenu5 = nullptr, *PopupMenu18 = nullptr;
        PictureButton *PictureButton41 = nullptr;
        PictureButton *PictureButton40 = nullptr;
        ProgressWheel *ProgressWheel3 = nullptr;
        QLabel *StaticText76 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton41_Action();
    void PictureButton40_Action();

    SearchCentre *m_centre;
};
