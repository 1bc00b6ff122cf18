#pragma once
// The manage-accounts screen (Screen::ManageUsers): the accounts the program
// knows and the commands on the selected one. The page checks the selection;
// the window, which owns the account workers, carries out the commands it
// signals.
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

    struct Controls
    {
        StyleGrid *StyleGrid3 = nullptr;
        PictureButton *PictureButton19 = nullptr; // Update Username
        PictureButton *PictureButton43 = nullptr; // Optimize Database
        QLineEdit *TextField2 = nullptr;
        void bind(const ControlMap &map);
    } c;

signals:
    // Update Username for the account in grid row `row`.
    void renameAccount(int row, const QString &login);
    // Optimize Database for the account.
    void optimizeAccount(const QString &login);

private:
    void StyleGrid3_ControlCreated();
    void PictureButton19_Action();
    void PictureButton43_Action();
    // The one selected grid row, or 0 after telling the user to select one.
    int selectedRow() const;
};
