#pragma once
// The search results work page (Nav::SearchResults): the users of the shown
// account's last search (`tempsearch`), shown by the searches when they end.
// Its filter panel narrows and orders them in one statement (Apply); Export
// writes the list as CSV; Follow All Later puts every listed user on the
// follow-later queue and empties the list.
//
// A search that ends fills the page without filters, for the account it ran
// for and only while that account is shown (SearchCentre::resultsReady).
#include "pages/filterpanel.h"
#include "pages/peoplelistpage.h"

#include <QPoint>

class PictureButton;
class QCheckBox;
class QComboBox;
class TextField;

class SearchResultsPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit SearchResultsPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // searchresults_layout.cpp

    void accountSwitched(AccountSession *session) override;
    // Fills the list without filters (what a finished search shows).
    void load() override { FilterSearchResults(false); }
    // Fills the list from the results; with the panel's filters and the
    // list's order when `applyFilters`.
    void FilterSearchResults(bool applyFilters);
    FilterPanel &filters() { return *m_filters; }

    struct Controls
    {
        UserListView *tlist1 = nullptr;
        QWidget *Canvas40 = nullptr;
        PictureButton *PictureButton97 = nullptr;
        PictureButton *PictureButton98 = nullptr;
        PictureButton *PictureButton150 = nullptr;
        PictureButton *PictureButton149 = nullptr;
        TextField *TextField72 = nullptr, *TextField93 = nullptr, *TextField92 = nullptr, *TextField91 = nullptr;
        TextField *TextField90 = nullptr, *TextField89 = nullptr, *TextField99 = nullptr, *TextField98 = nullptr;
        TextField *TextField100 = nullptr;
        QCheckBox *CheckBox17 = nullptr;
        QComboBox *PopupMenu16 = nullptr, *PopupMenu14 = nullptr, *PopupMenu20 = nullptr, *PopupMenu17 = nullptr;
        QComboBox *PopupMenu15 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton97_Action() { exportList(false); }
    void PictureButton98_Action();
    void PictureButton149_Action() { FilterSearchResults(true); }
    void PictureButton150_Action() { m_filters->toggle(); }

    std::unique_ptr<FilterPanel> m_filters;
};
