/*
 * Runs the accounts overview screen: a grid with one row per account, filled by showRows, plus
 * buttons and a context menu that act on the selected or pressed account. Rows are matched by the
 * login in column 1 rather than by position, so a selection survives rows moving up. Every command
 * goes through contextCommand, which emits openAccount, opens a profile address or calls
 * AccountCommands. Turning off runs as a task and reports its outcome when it ends. Updatebutton
 * keeps the on/off button in step with the first selected row's status text in column 2.
 */
#include "pages/overview.h"

#include "platform/task.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/accountcommands.h"
#include "text/catalogue.h"

#include <QCursor>
#include <QMenu>

namespace {
// One overview row in grid row `r`. Cells not yet written by the account's
// worker are empty: the grid row may have shown another account before (the
// rows below a removed one move up), and none of its pictures or counts stay.
void showOverviewRow(StyleGrid &grid, int r, const OverviewRow &row)
{
    // A cell is written only when its text differs, so an unchanged cell is not set again on every
    // refresh.
    const auto text = [&](int column, const QString &value) {
        if (grid.CellText(column, r) != value)
            grid.SetCellText(column, r, value);
    };
    text(1, row.login);
    grid.SetCellTopIndent(1, r, 12);
    text(2, row.status);
    // With Icon::None the login loses its picture and indent, and every count and switch column
    // from 3 to 11 is emptied.
    if (row.icon == OverviewRow::Icon::None) {
        grid.SetCellLeftIndent(1, r, 0);
        grid.SetCellPicture(1, r, QPixmap());
        for (int column = 3; column <= 11; ++column) {
            text(column, QString());
            grid.SetCellPicture(column, r, QPixmap());
        }
        return;
    }
    grid.SetCellLeftIndent(1, r, 18);
    grid.SetCellPictureName(1, r, OverviewRow::pictureName(row.icon), 0, 12);
    // Column 8 gets a top indent of 20 instead of 5, because it also carries the autotweet switch
    // picture set just below.
    for (int column = 3; column <= 8; ++column) {
        text(column, row.cellText(column));
        grid.SetCellTopIndent(column, r, column == 8 ? 20 : 5);
    }
    grid.SetCellPictureName(8, r, OverviewRow::switchPicture(row.autotweet), 25, 3);
    // Columns 9 to 11 (the Thanks, RSS and ReTweet headers) are picture-only: their text is
    // cleared, and each shows the on or off picture of its automation flag.
    const std::pair<int, bool> switches[] = {{9, row.autothanks}, {10, row.autorss}, {11, row.autoretweet}};
    for (const auto &[column, on] : switches) {
        text(column, QString());
        grid.SetCellPictureName(column, r, OverviewRow::switchPicture(on), 25, 10);
    }
}
} // namespace

OverviewPage::OverviewPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    setUpGrid();
    EventHooks::markHandled(c.accountGrid, "ControlCreated");
    connect(c.accountGrid, &StyleGrid::CellDblClick, this, &OverviewPage::openClickedAccount);
    connect(c.openUserButton, &PictureButton::Action, this, &OverviewPage::openSelectedAccount);
    connect(c.visitProfileButton, &PictureButton::Action, this, &OverviewPage::visitProfile);
    connect(c.onOffButton, &PictureButton::Action, this, &OverviewPage::switchOnOff);
    // AfterMouseDown refreshes the on/off button once the grid has handled the press, so the
    // button follows the row just selected.
    connect(c.accountGrid, &StyleGrid::AfterMouseDown, this, &OverviewPage::Updatebutton);
    c.accountGrid->onMouseDown = [this](int x, int y, bool contextual) {
        return showAccountMenu(x, y, contextual);
    };
}

void OverviewPage::setUpGrid()
{
    StyleGrid &g = *c.accountGrid;
    for (int column : {1, 7, 8, 9, 10, 11})
        g.SetCellFactoryID(column, 1);
    g.SetColumnWidth(1, 150);
    g.SetColumnWidth(2, 150);
    g.SetColumnWidth(7, 80);
    // The 11 header keys are in column order starting at column 1, one for each of kAccountsGrid's
    // 11 columns, so column 11 gets ReTweet. The texts are looked up only here, once.
    static constexpr QStringView headers[] = {
        u"Module1.User",    u"Module1.Status",   u"Module1.Following",   u"Module1.Followers",
        u"Module1.Updates", u"Module1.Unfollow", u"Module1.Follow_Back", u"Module1.Tweet",
        u"Module1.Thanks",  u"Module1.RSS",      u"Module1.ReTweet"};
    int column = 1;
    for (QStringView key : headers)
        g.SetHeaderText(column++, Text::get(key));
    g.SetColumnAlignment(7, 1);
    g.SetColumnAlignment(8, 1);
}

void OverviewPage::showRows(const QList<OverviewRow> &rows)
{
    StyleGrid &grid = *c.accountGrid;
    // The selection is the user's choice of accounts: it follows their
    // logins, not the grid's row numbers (a removal moves the rows below it
    // up, and the row the user picked must not hand its place to another).
    QStringList selected;
    for (const int row : grid.SelectedRows())
        selected.append(grid.CellText(1, row).trimmed());
    // Drawing is locked while rows are resized and rewritten, then put back to its earlier state.
    // A caller that had already locked drawing therefore keeps it locked.
    const bool locked = grid.LockDrawing();
    grid.SetLockDrawing(true);
    // Grid rows are 1-based, matching the i + 1 below. The grid is trimmed or grown to exactly
    // rows.size() rows.
    if (grid.Rows() > rows.size())
        grid.SetRows(int(rows.size()));
    while (grid.Rows() < rows.size())
        grid.AddRow();
    for (int i = 0; i < rows.size(); ++i)
        showOverviewRow(grid, i + 1, rows[i]);
    // Example: the grid shows alice, bob and carol, with bob selected. After alice is removed,
    // rows holds bob and carol, so bob is at row 1 and keep is {1}.
    QList<int> keep;
    for (int i = 0; i < rows.size(); ++i)
        if (selected.contains(rows[i].login, Qt::CaseInsensitive))
            keep.append(i + 1);
    // The selection is reset only when it differs, so an unchanged selection is not cleared and
    // reselected on each refresh.
    if (keep != grid.SelectedRows()) {
        grid.SelectRow(0); // clears the selection
        for (const int row : keep)
            grid.SelectRow(row, true);
    }
    grid.SetLockDrawing(locked);
    if (keep.isEmpty())
        c.onOffButton->setVisible(false); // nothing selected for it to act on
    Updatebutton();                       // the selected row's status may have changed
}

// Two or more selected rows give an empty login here, just as no selection does.
QString OverviewPage::selectedLogin() const
{
    if (c.accountGrid->SelectedRows().size() != 1)
        return {};
    return firstSelectedLogin();
}

QString OverviewPage::firstSelectedLogin() const
{
    const int row = c.accountGrid->FirstSelectedRow();
    return row < 1 ? QString() : c.accountGrid->CellText(1, row).trimmed();
}

void OverviewPage::openClickedAccount(int, int row)
{
    // A double-click outside the data rows does nothing. On a data row it opens the selected
    // account, which is empty when several rows are selected.
    if (row >= 1)
        emit openAccount(selectedLogin());
}

void OverviewPage::openSelectedAccount()
{
    emit openAccount(selectedLogin());
}

void OverviewPage::Updatebutton()
{
    const int row = c.accountGrid->FirstSelectedRow();
    if (row < 1)
        return;
    // The picture and caption come from the status text in column 2, so they change whenever
    // showRows writes a new status.
    const AccountsOverview::OnOffButton look = AccountsOverview::onOffButton(c.accountGrid->CellText(2, row));
    c.onOffButton->setPicture(look.icon);
    c.onOffButton->setCaption(Text::get(look.captionKey));
    c.onOffButton->setVisible(true);
}

void OverviewPage::visitProfile()
{
    if (const QString login = firstSelectedLogin(); !login.isEmpty())
        contextCommand(QStringLiteral("profile"), login);
}

void OverviewPage::switchOnOff()
{
    const int row = c.accountGrid->FirstSelectedRow();
    if (row < 1)
        return;
    const AccountsOverview::OnOffButton look = AccountsOverview::onOffButton(c.accountGrid->CellText(2, row));
    // A Login command turns the account on, and any other turns it off. With several rows
    // selected, only the first one is acted on.
    contextCommand(look.command == AccountsOverview::OnOffButton::Command::Login ? QStringLiteral("turnon")
                                                                                 : QStringLiteral("turnoff"),
                   firstSelectedLogin());
}

bool OverviewPage::showAccountMenu(int x, int y, bool contextual)
{
    if (!contextual)
        return false;
    // The press has not reached the grid yet: the selection is still the
    // one before it. The menu is the pressed row's, whatever was selected.
    int column = 0, row = -1;
    // The row comes from the press point, not from the selection. A press outside the data rows
    // gives a row below 1 and no menu.
    c.accountGrid->CellFromPoint(x, y, column, row);
    if (row < 1)
        return false;
    const QString login = c.accountGrid->CellText(1, row).trimmed();
    // Without AccountCommands in the context, the menu items are chosen from a default
    // WorkerHandle.
    const WorkerHandle worker = context().accounts ? context().accounts->worker(login) : WorkerHandle();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("accountMenu"));
    // The menu deletes itself when closed. Each action captures its tag and login by value, so the
    // command acts on the pressed account even if the grid changes meanwhile.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const AccountsOverview::MenuItem &item : AccountsOverview::contextMenu(worker.loggedIn())) {
        QAction *action = menu->addAction(Text::get(item.key));
        action->setData(item.tag);
        connect(action, &QAction::triggered, this,
                [this, tag = item.tag, login] { contextCommand(tag, login); });
    }
    menu->popup(QCursor::pos());
    return false;
}

void OverviewPage::contextCommand(const QString &tag, const QString &login)
{
    // Every command needs a login. An empty one returns here, before the button update.
    if (login.isEmpty())
        return;
    if (tag == u"open") {
        // Opening alone asks for exactly one selected row.
        emit openAccount(c.accountGrid->SelectedRows().size() > 1 ? QString() : login);
    } else if (tag == u"profile") {
        // An invalid profile address is dropped without a message.
        if (const QUrl url = AccountsOverview::profileUrl(login); url.isValid())
            openUrl(url);
    } else if (AccountCommands *accounts = context().accounts) {
        if (tag == u"turnon")
            report(accounts->turnOn(login), login);
        else if (tag == u"loadlists")
            report(accounts->loadLists(login), login);
        else if (tag == u"turnoff")
            turnOff(login);
    }
    // For turnoff this runs before the task ends, and runs again in the task's completion handler.
    Updatebutton();
}

void OverviewPage::turnOff(const QString &login)
{
    // Turning off writes the account's isenabled setting on a connection of
    // its own (a keyed open): off the GUI thread.
    if (!context().tasks)
        return;
    // The button stays disabled until the completion handler below enables it again.
    c.onOffButton->setEnabled(false);
    AccountCommands *accounts = context().accounts;
    // The task is named by the lower-cased login, e.g. "turnoff alice" for Alice. The work lambda
    // captures only the AccountCommands pointer and the login, and the completion lambda receives
    // its Outcome with this page as context.
    context().tasks->start(
        QStringLiteral("turnoff ") + login.toLower(), this,
        [accounts, login](Task &) { return accounts->turnOff(login); },
        [this, login](AccountsOverview::Outcome outcome) {
            c.onOffButton->setEnabled(true);
            report(outcome, login);
            Updatebutton();
        });
}

void OverviewPage::report(AccountsOverview::Outcome outcome, const QString &login)
{
    // Done shows nothing. Each failure shows a modal message that names the login.
    switch (outcome) {
    case AccountsOverview::Outcome::Done:
        break;
    case AccountsOverview::Outcome::NoSuchAccount:
        tell(Text::displayText(u"Module1.No_such_account") + QLatin1Char(' ') + login);
        break;
    case AccountsOverview::Outcome::WorkerEnded:
        tell(Text::get(u"App.kWorker_ended").arg(login));
        break;
    }
}
