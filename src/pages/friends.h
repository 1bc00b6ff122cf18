#pragma once
// The Friends work page (Nav::Friends): the users the account follows with a
// stored profile and an `ids` row, by follow date, after a refresh of the
// stale profiles; Export writes them as CSV.
#include "pages/peoplelistpage.h"

class PictureButton;

class FriendsPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit FriendsPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // friends_layout.cpp

    void load() override;

    struct Controls
    {
        UserListView *userList = nullptr;
        PictureButton *exportButton = nullptr;
        void bind(const ControlMap &map); // friends_layout.cpp
    } c;
};
