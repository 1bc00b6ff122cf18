#pragma once
// The accounts overview screen (Screen::Overview): one row per account with
// its state, counts and automation switches.
#include "account/overviewrow.h"
#include "pages/page.h"
#include "worker/accountsoverview.h"

class PictureButton;
class StyleGrid;

class OverviewPage final : public Page
{
    Q_OBJECT
public:
    explicit OverviewPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // overview_layout.cpp

    // Shows `rows` (the program's overview table), one grid row each, in order.
    void showRows(const QList<OverviewRow> &rows);
    // The login of the one selected row, or an empty text.
    QString selectedLogin() const;
    // The login of the first selected row (several may be), or an empty text.
    QString firstSelectedLogin() const;
    // Updatebutton: the on/off button follows the status of the selected row
    // (nothing changes without one).
    void Updatebutton();

    struct Controls
    {
        StyleGrid *accountGrid = nullptr; // one row per account
        PictureButton *openUserButton = nullptr;
        PictureButton *visitProfileButton = nullptr;
        // Turns the selected account on or off; hidden until a row is selected.
        PictureButton *onOffButton = nullptr;
        void bind(const ControlMap &map); // overview_layout.cpp
    } c;

    // Open User: asks to open the one selected row's account.
    void openSelectedAccount();
    // Opens the first selected account's profile page.
    void visitProfile();
    // The on/off button: turns the first selected account on or off, as its
    // status asks.
    void switchOnOff();
    // The context menu of the row under the pointer (a contextual press on
    // a row): its items follow that row's account, and its commands act on
    // it. The press is never consumed, so the grid goes on to select the row.
    bool showAccountMenu(int x, int y, bool contextual);
    // A command of the context menu by its tag ("open", "profile",
    // "turnoff", "loadlists", "turnon") on the account `login`. Opening
    // asks for one selected row (openAccount with an empty login when
    // several are selected); the others act whatever else is selected.
    void contextCommand(const QString &tag, const QString &login);

signals:
    // The user asks to open an account: the one selected row's (Open User,
    // double-click) or the context menu's; an empty login when not exactly
    // one row is selected.
    void openAccount(const QString &login);

private:
    // The grid's columns and headers.
    void setUpGrid();
    // A double-click on a row opens the selected account.
    void openClickedAccount(int column, int row);
    void turnOff(const QString &login);
    // Tells what kept a command from reaching the account's worker.
    void report(AccountsOverview::Outcome outcome, const QString &login);
};
