#pragma once
// The Black List and White List pages (Nav::BlackList, Nav::WhiteList): one
// class, the page's value choosing its table from the fixed pair.
//
// The loader (side panel, Add, Import): empties the list; refreshes the
// stored profiles of the entries with an id whose profile is missing or
// older than `_datadays` days (entries the service reports unknown are
// deleted, only after a lookup that covered them); fills in missing screen
// names from the stored profiles; refreshes the entries known by screen
// name alone the same way; fills in missing ids from the one profile of
// exactly that name (letter case ignored); then shows the stored profile of
// every entry, by screen name.
//
// Add stores a screen name ("This user is already in this list" only when
// the table refuses a duplicate; any other failure shows the database's
// message). Import stores the ids and screen names of a file, judged row by
// row, and tells how many were added, listed already and refused. Clear
// empties table and list. All three write on a connection of their own, off
// the GUI thread. The statements are UserLists'.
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

    // The controls, under the Black List page's names (the White List
    // page's twins: Canvas42, rlist2, TextField95, PictureButton152, 65, 82, 138).
    struct Controls
    {
        HelpIcon *Canvas41 = nullptr;
        TextField *TextField94 = nullptr;
        PictureButton *PictureButton151 = nullptr; // Add
        PictureButton *PictureButton66 = nullptr;  // Clear
        PictureButton *PictureButton81 = nullptr;  // Import
        PictureButton *PictureButton137 = nullptr; // Export
    } c;

    void TextField94_TextChange();
    void PictureButton151_Action();
    void PictureButton66_Action();
    void PictureButton81_Action();
    void PictureButton137_Action();

private:
    // The loader's steps after the refresh by id.
    void byName();

    UserLists::Table m_table;
};
