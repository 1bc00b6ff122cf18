#pragma once
// The manage-accounts screen (Screen::ManageUsers): the accounts the program
// knows and the commands on the selected one. Add User, Remove User, Export
// Users and the two resets run here over the account registry
// (PageContext::accounts, ManageAccounts); Update Username and Optimize
// Database are signalled to the window, which owns their windows and tasks.
//
// A command on one account needs exactly one selected row; without it the
// page says so and changes nothing. Nothing here waits for a worker: a
// removed account's file is deleted by AccountRemoval once its worker has
// ended, and the resets run as tasks.
#include "pages/page.h"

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
        StyleGrid *StyleGrid3 = nullptr;
        PictureButton *PictureButton17 = nullptr; // Add User
        PictureButton *PictureButton18 = nullptr; // Remove User
        PictureButton *PictureButton19 = nullptr; // Update Username
        PictureButton *PictureButton20 = nullptr; // Reset 0Auth
        PictureButton *PictureButton22 = nullptr; // Export Users
        PictureButton *PictureButton42 = nullptr; // Reset User Data
        PictureButton *PictureButton43 = nullptr; // Optimize Database
        PictureButton *PictureButton16 = nullptr; // Done
        QLineEdit *TextField2 = nullptr;
        void bind(const ControlMap &map);
    } c;

    void PictureButton17_Action();
    void PictureButton18_Action();
    void PictureButton20_Action();
    void PictureButton22_Action();
    void PictureButton42_Action();
    void TextField2_TextChange();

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
    void StyleGrid3_ControlCreated();
    void PictureButton19_Action();
    void PictureButton43_Action();
    void PictureButton16_Action();
    // The one selected grid row, or 0 after telling the user to select one.
    int selectedRow() const;
    QString selectedLogin() const;
    void reset(const QString &login, bool userData);
};
