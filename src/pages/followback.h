#pragma once
// The Follow Back List work page (Nav::FollowBackList): followers the account
// does not follow, not blacklisted and not dealt with before (a follow-later
// entry aside), after a refresh of their stale profiles; a note counts the
// followers left out. Its filter panel narrows and orders the list (Apply);
// Export writes it as CSV. The page needs the account's follower and friend
// lists downloaded.
#include "pages/filterpanel.h"
#include "pages/peoplelistpage.h"

class PictureButton;
class QLabel;

class FollowBackPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit FollowBackPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // followback_layout.cpp

    void load() override;
    // Apply: the candidates with the panel's filters and the list's order.
    void applyFilters();
    FilterPanel &filters() { return *m_filters; }

    struct Controls
    {
        UserListView *userList = nullptr;
        QLabel *notShownLabel = nullptr; // the followers left out
        PictureButton *exportButton = nullptr;
        FilterPanel::Controls filters;
        void bind(const ControlMap &map); // followback_layout.cpp
    } c;

private:
    void fillCandidates(std::optional<ResultFilter> filter);

    std::unique_ptr<FilterPanel> m_filters;
};
