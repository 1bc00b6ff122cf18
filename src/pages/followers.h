#pragma once
// The Followers work page (Nav::Followers): the account's current followers
// with a stored profile, oldest follower first, after a refresh of the
// stale profiles; Export writes them as CSV.
#include "pages/peoplelistpage.h"

class PictureButton;

class FollowersPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit FollowersPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // followers_layout.cpp

    void load() override;

    struct Controls
    {
        UserListView *userList = nullptr;
        PictureButton *exportButton = nullptr;
        void bind(const ControlMap &map); // followers_layout.cpp
    } c;
};
