#pragma once
// The user and list search work pages: the followers of a user
// (Nav::FollowersOfUser), the users a user follows (Nav::FriendsOfUser) and
// the members of a list (Nav::ListMembers). Each has a user-name field that
// cleans and checks what is typed, Search Now and Stop, and the search's
// progress; the list page adds the list name.
//
// UserSearchPage holds what the three share, their controls by role
// included; each page class has its own table and binds its controls from it.
#include "pages/page.h"
#include "search/searchhost.h"

class PictureButton;
class ProgressWheel;
class QLabel;
class SearchCentre;
class TextField;

class UserSearchPage : public Page
{
    Q_OBJECT
public:
    void accountSwitched(AccountSession *session) override;

    struct Controls
    {
        TextField *userField = nullptr;
        TextField *listField = nullptr; // the list page only
        PictureButton *searchButton = nullptr;
        PictureButton *stopButton = nullptr;
        ProgressWheel *progressWheel = nullptr;
        QLabel *statusLabel = nullptr;
    } c;

    // Search Now: the checks, then the page's search.
    void startSearch();
    void stopSearch();

protected:
    UserSearchPage(const PageSetup &setup, SearchKind kind);
    // Wires the controls; after the page has bound them.
    void adopt();
    // The user-name rule while typing: "@" and outer blanks go; anything
    // that can no longer be a screen name empties the field after a message.
    void cleanUsername(TextField *field);

private:
    SearchKind m_kind;
    SearchCentre *m_centre;
};

class FollowersOfUserPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit FollowersOfUserPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // usersearch_layout.cpp
    // Fills `c` from the page's table.
    static void bind(Controls &c, const ControlMap &map);
};

class FriendsOfUserPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit FriendsOfUserPage(const PageSetup &setup);
    static std::span<const ControlRow> rows();
    static void bind(Controls &c, const ControlMap &map);
};

class ListMembersPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit ListMembersPage(const PageSetup &setup);
    static std::span<const ControlRow> rows();
    static void bind(Controls &c, const ControlMap &map);
};
