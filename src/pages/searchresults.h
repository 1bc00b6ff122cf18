#pragma once
// The search results work page (Nav::SearchResults): the users of the shown
// account's last search (`tempsearch`), shown by the searches when they end.
// Its filter panel narrows and orders them in one statement (Apply); Export
// writes the list as CSV; Follow All Later puts every listed user on the
// follow-later queue (on the account's ordered path, batch by batch; see
// PeopleListPage::writeStep) and empties the list.
//
// A search that ends fills the page without filters, for the account it ran
// for and only while that account is shown (SearchCentre::resultsReady).
#include "pages/filterpanel.h"
#include "pages/peoplelistpage.h"

class PictureButton;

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
        UserListView *userList = nullptr;
        PictureButton *exportButton = nullptr;
        PictureButton *followAllLaterButton = nullptr;
        FilterPanel::Controls filters;
        void bind(const ControlMap &map); // searchresults_layout.cpp
    } c;

private:
    // Follow All Later: every listed user on the follow-later queue, then
    // an empty list. The users are queued in batches, each its own
    // transaction, so that the account's worker never waits for the whole
    // list.
    void followAllLater();

    std::unique_ptr<FilterPanel> m_filters;
};
