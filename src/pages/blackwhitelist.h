#pragma once
// The Black List and White List pages (Nav::BlackList, Nav::WhiteList): one
// class, the page's value choosing its table from the fixed pair.
//
// The loader (side panel, Add, Import): empties the list; refreshes the
// stored profiles of the entries with an id whose profile is missing or
// older than `_datadays` days (entries the service reports unknown are
// deleted, only after a lookup that covered them); refreshes the entries
// with a screen name the same way; then shows the stored profile of every
// entry, by screen name, an entry without an id by the one profile of
// exactly its name (letter case ignored). Its reads never write: the missing
// screen names and ids are filled in from the stored profiles by a job of
// its own on the account's ordered path, which the list does not wait for
// (a failure of it is told as such, not as a read's).
//
// Add stores a screen name ("This user is already in this list" only when
// the table refuses a duplicate; any other failure shows the database's
// message). Import stores the ids or the screen names of a file (one kind
// per file, see ListImports) and tells how many were added, were listed
// already and were left out. Clear empties table and list. A failed write
// names its action. All three are queued on the account's one ordered path
// (AccountSession::write), off the GUI thread, in the order asked. The
// statements are UserLists'.
#include "account/userlists.h"
#include "pages/peoplelistpage.h"

class HelpIcon;
class PictureButton;
class QLabel;
class TextField;

class BlackWhiteListPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit BlackWhiteListPage(const PageSetup &setup);
    // The table of the page with that value (blackwhitelist_layout.cpp).
    static std::span<const ControlRow> rows(int page);

    void load() override;
    UserListView *list() const { return PeopleListPage::list(); }
    UserLists::Table table() const { return m_table; }
    // Import of a chosen file, off the GUI thread (see PeopleListPage::importList).
    void importFile(const QString &path);

    // The controls of either page: the two tables hold twins under names of
    // their own.
    struct Controls
    {
        HelpIcon *helpIcon = nullptr;
        UserListView *userList = nullptr;
        TextField *userNameField = nullptr;
        PictureButton *addButton = nullptr;
        PictureButton *clearButton = nullptr;
        PictureButton *importButton = nullptr;
        PictureButton *exportButton = nullptr;
        // The controls of the page with that value (blackwhitelist_layout.cpp).
        void bind(const ControlMap &map, int page);
    } c;

    // The user name field changed: cleaned and checked.
    void checkUserName();
    // Add: stores the user name field's screen name.
    void addUser();
    // Clear: empties table and list.
    void clearList();
    // Import: a file chosen by the user (see importFile).
    void importUsers();
    // Export: the list to a file chosen by the user.
    void exportUsers();

private:
    // The loader's steps after the refresh by id.
    void byName();

    UserLists::Table m_table;
};
