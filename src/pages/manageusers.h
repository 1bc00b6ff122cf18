#pragma once
// The manage-accounts screen (Screen::ManageUsers): the accounts the program
// knows and the commands on the selected one. Add User, Remove User, Export
// Users and the two resets run here over the account registry
// (PageContext::accounts, ManageAccounts); Update Username and Optimize
// Database are signalled to the window, which owns their windows and tasks.
//
// A command on one account needs exactly one selected row; without it the
// page says so and changes nothing. Nothing here waits for a worker: a
// removed account's file is deleted by AccountRemoval as the last job of its
// ordered path, and the resets are jobs of that path. Add User of a login
// whose removal has not finished is held (a box that does not block says
// so, naming the login) and made once the removal let go of the file: the
// account is then listed (and the field emptied).
#include "pages/page.h"
#include "worker/manageaccounts.h"

class PictureButton;
class StyleGrid;
class QLineEdit;

class ManageUsersPage final : public Page
{
    Q_OBJECT
public:
    explicit ManageUsersPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // manageusers_layout.cpp

    // Lists an account.
    void addAccount(const QString &login);
    // Takes an account's row out of the list (letter case ignored).
    void removeAccount(const QString &login);
    // The logins listed, in order.
    QStringList logins() const;
    // Exports the listed logins to `path`; false after telling why not.
    bool exportTo(const QString &path);

    struct Controls
    {
        StyleGrid *accountGrid = nullptr; // one login per row
        PictureButton *addUserButton = nullptr;
        PictureButton *removeUserButton = nullptr;
        PictureButton *updateUsernameButton = nullptr;
        PictureButton *resetOAuthButton = nullptr; // captioned "Reset 0Auth"
        PictureButton *exportUsersButton = nullptr;
        PictureButton *resetUserDataButton = nullptr;
        PictureButton *optimizeDatabaseButton = nullptr;
        PictureButton *doneButton = nullptr;
        QLineEdit *usernameField = nullptr; // the login Add User adds
        void bind(const ControlMap &map);   // manageusers_layout.cpp
    } c;

    // Adds the login of the user-name field as a new account.
    void addUser();
    // Removes the selected account after asking.
    void removeUser();
    // Resets the selected account's token, or (after asking) its data.
    void resetOAuth();
    void resetUserData();
    // Exports the listed logins to a file the user picks.
    void exportUsers();
    // Cleans the user-name field as it is typed (LoginEntry::typing); a text
    // that can no longer be a screen name empties it after a message.
    void cleanUsername();

signals:
    // Update Username for the account in grid row `row`.
    void renameAccount(int row, const QString &login);
    // Optimize Database for the account.
    void optimizeAccount(const QString &login);
    // An account left the program (its rows, worker and stored entry are gone).
    void accountRemoved(const QString &login);
    // An account's data or token was reset (its pages show stale data).
    void accountReset(const QString &login);

private:
    // Add User of a cleaned or typed login.
    void add(const QString &typed);
    // A removal finished: an Add of its login held for it is made now.
    void removalFinished(const QString &login, ManageAccounts::DeleteOutcome outcome);
    // The grid's header.
    void setUpGrid();
    void updateUsername();
    void optimizeDatabase();
    void showOverview();
    // The one selected grid row, or 0 after telling the user to select one.
    int selectedRow() const;
    QString selectedLogin() const;
    void reset(const QString &login, bool userData);

    QStringList m_waitingAdds; // logins whose Add waits for their removal
};
