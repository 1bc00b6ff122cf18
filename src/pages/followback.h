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
class QCheckBox;
class QComboBox;
class QLabel;
class TextField;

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
        UserListView *blist2 = nullptr;
        QWidget *Canvas51 = nullptr;
        QLabel *Label26 = nullptr;
        PictureButton *PictureButton157 = nullptr;
        PictureButton *PictureButton167 = nullptr;
        PictureButton *PictureButton169 = nullptr;
        TextField *TextField73 = nullptr, *TextField101 = nullptr, *TextField102 = nullptr, *TextField103 = nullptr;
        TextField *TextField104 = nullptr, *TextField105 = nullptr, *TextField107 = nullptr, *TextField106 = nullptr;
        TextField *TextField108 = nullptr;
        QCheckBox *CheckBox21 = nullptr;
        QComboBox *PopupMenu23 = nullptr, *PopupMenu21 = nullptr, *PopupMenu25 = nullptr, *PopupMenu24 = nullptr;
        QComboBox *PopupMenu22 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton157_Action() { exportList(); }
    void PictureButton167_Action() { m_filters->toggle(); }
    void PictureButton169_Action() { applyFilters(); }
    void fillCandidates(std::optional<ResultFilter> filter);

    std::unique_ptr<FilterPanel> m_filters;
};
