#pragma once
// The user and list search work pages: the followers of a user
// (Nav::FollowersOfUser), the users a user follows (Nav::FriendsOfUser) and
// the members of a list (Nav::ListMembers). Each has a user-name field that
// cleans and checks what is typed, Search Now and Stop, and the search's
// progress; the list page adds the list name.
//
// UserSearchPage holds what the three share; each page class names its own
// controls and handlers.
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

protected:
    struct Parts
    {
        TextField *user = nullptr;
        TextField *list = nullptr; // the list page only
        PictureButton *start = nullptr;
        PictureButton *stop = nullptr;
        ProgressWheel *wheel = nullptr;
        QLabel *status = nullptr;
    };
    UserSearchPage(const PageSetup &setup, SearchKind kind);
    // Wires the parts; after the table is built.
    void adopt(Parts parts);
    // Search Now: the checks, then the page's search.
    void startSearch();
    void stopSearch();
    // The user-name rule while typing: "@" and outer blanks go; anything
    // that can no longer be a screen name empties the field after a message.
    void userNameChanged(TextField *field);

private:
    SearchKind m_kind;
    SearchCentre *m_centre;
    Parts m_parts;
};

class FollowersOfUserPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit FollowersOfUserPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // usersearch_layout.cpp

private:
    void PictureButton46_Action() { startSearch(); }
    void PictureButton74_Action() { stopSearch(); }
};

class FriendsOfUserPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit FriendsOfUserPage(const PageSetup &setup);
    static std::span<const ControlRow> rows();

private:
    void PictureButton45_Action() { startSearch(); }
    void PictureButton44_Action() { stopSearch(); }
};

class ListMembersPage final : public UserSearchPage
{
    Q_OBJECT
public:
    explicit ListMembersPage(const PageSetup &setup);
    static std::span<const ControlRow> rows();

private:
    void PictureButton76_Action() { startSearch(); }
    void PictureButton75_Action() { stopSearch(); }
};
