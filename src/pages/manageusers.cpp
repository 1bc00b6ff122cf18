/*
 * Runs the manage-accounts page. The grid lists one login per row in column 1, and each button
 * handler reads the single selected row, acts through the account registry, then updates the grid
 * or signals the window. Both addUser() and removalFinished() go through add(), and m_waitingAdds
 * links them: a login held while its removal runs is added when that removal ends. Removals and
 * resets are handed off, not awaited. The removal object goes to the removal queue, and a reset
 * runs as a job on the account's path whose second callback reports the outcome on this page.
 */
#include "pages/manageusers.h"

#include "csv/filetypes.h"
#include "pages/pagelist.h"
#include "platform/database.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/accountcommands.h"
#include "store/loginentry.h"
#include "text/catalogue.h"
#include "worker/manageaccounts.h"

#include <QFileDialog>
#include <QLineEdit>

#include <algorithm>

ManageUsersPage::ManageUsersPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    setUpGrid();
    EventHooks::markHandled(c.accountGrid, "ControlCreated");
    connect(c.addUserButton, &PictureButton::Action, this, &ManageUsersPage::addUser);
    connect(c.removeUserButton, &PictureButton::Action, this, &ManageUsersPage::removeUser);
    connect(c.updateUsernameButton, &PictureButton::Action, this, &ManageUsersPage::updateUsername);
    connect(c.resetOAuthButton, &PictureButton::Action, this, &ManageUsersPage::resetOAuth);
    connect(c.exportUsersButton, &PictureButton::Action, this, &ManageUsersPage::exportUsers);
    connect(c.resetUserDataButton, &PictureButton::Action, this, &ManageUsersPage::resetUserData);
    connect(c.optimizeDatabaseButton, &PictureButton::Action, this, &ManageUsersPage::optimizeDatabase);
    connect(c.doneButton, &PictureButton::Action, this, &ManageUsersPage::showOverview);
    // The removal queue may be absent. Then no held Add is ever released, and removeUser() refuses
    // to start because it checks the same pointer.
    if (context().removals)
        connect(context().removals, &AccountRemoval::finished, this, &ManageUsersPage::removalFinished);
    // Only the user's edits: the clean-up's own writes raise no second change.
    connect(c.usernameField, &QLineEdit::textEdited, this, &ManageUsersPage::cleanUsername);
    EditMenu::attach(c.usernameField);
}

void ManageUsersPage::setUpGrid()
{
    // Column 1 holds the login that every lookup below reads.
    c.accountGrid->SetHeaderText(1, Text::get(u"Module1.Twitter_Username"));
}

void ManageUsersPage::addAccount(const QString &login)
{
    c.accountGrid->AddRow({login});
}

void ManageUsersPage::removeAccount(const QString &login)
{
    // Data rows are numbered from 1 to Rows(). Only the first row whose login matches, ignoring
    // case, is removed, and a login that is not listed leaves the grid unchanged.
    for (int row = 1; row <= c.accountGrid->Rows(); ++row)
        if (c.accountGrid->CellText(1, row).compare(login, Qt::CaseInsensitive) == 0) {
            c.accountGrid->RemoveRow(row);
            return;
        }
}

QStringList ManageUsersPage::logins() const
{
    QStringList out;
    // Uses the same numbering as removeAccount(), so the list comes out in grid order, which is
    // the order exportTo() writes.
    for (int row = 1; row <= c.accountGrid->Rows(); ++row)
        out.append(c.accountGrid->CellText(1, row));
    return out;
}

int ManageUsersPage::selectedRow() const
{
    // No selected row and several selected rows both count as no choice. The user is told, and 0,
    // which no data row uses, tells the caller to stop.
    if (c.accountGrid->SelectedRows().size() != 1) {
        tell(Text::displayText(u"Module1.You_must_select_a_user_f"));
        return 0;
    }
    return c.accountGrid->FirstSelectedRow();
}

QString ManageUsersPage::selectedLogin() const
{
    const int row = selectedRow();
    // An empty login is how the command handlers learn that selectedRow() has already told the
    // user.
    return row ? c.accountGrid->CellText(1, row) : QString();
}

void ManageUsersPage::cleanUsername()
{
    // LoginEntry decides what the typed text may become. The field is only written back when that
    // result differs, so an accepted text leaves the cursor where the user put it.
    const LoginEntry::Typing t = LoginEntry::typing(c.usernameField->text());
    if (t.refused) {
        c.usernameField->clear();
        tell(Text::displayText(u"Module1.You_have_entered_an_invali"));
    } else if (t.text != c.usernameField->text()) {
        c.usernameField->setText(t.text);
        // Puts the cursor after the cleaned text, so typing goes on at its end.
        c.usernameField->setCursorPosition(int(t.text.size()));
    }
}

void ManageUsersPage::addUser()
{
    // Without an account registry, the click does nothing and says nothing.
    if (!context().accounts)
        return;
    add(c.usernameField->text());
}

void ManageUsersPage::add(const QString &typed)
{
    c.addUserButton->setEnabled(false);
    const ManageAccounts::AddResult r = context().accounts->addUser(typed);
    c.addUserButton->setEnabled(true);
    switch (r.outcome) {
    case ManageAccounts::AddResult::Outcome::Added:
        addAccount(r.login);
        // The field is emptied only while it still holds the added login. A held Add finished
        // later by removalFinished() keeps whatever the user typed since, e.g. the field holding
        // bob when alice is added.
        if (LoginEntry::cleaned(c.usernameField->text()).compare(r.login, Qt::CaseInsensitive) == 0)
            c.usernameField->clear();
        break;
    case ManageAccounts::AddResult::Outcome::BeingRemoved:
        // Added once the removed account let go of its file (removalFinished),
        // which may take a while: said without holding the window meanwhile.
        if (!m_waitingAdds.contains(r.login, Qt::CaseInsensitive))
            m_waitingAdds.append(r.login);
        // Each click still shows the message, but the list holds a login only once, whatever its
        // letter case, so one finished removal makes one Add.
        UserMessages::show(this, Text::get(u"App.kAdd_waits_for_removal").arg(r.login));
        break;
    case ManageAccounts::AddResult::Outcome::Refused:
        // The verdict picks the message key, so each refusal reason has its own text.
        tell(Text::displayText(LoginEntry::messageKey(r.verdict)));
        break;
    case ManageAccounts::AddResult::Outcome::NotStored:
        tell(Text::displayText(u"Module1.The_account_could_not_be_s") + QLatin1Char(' ') + r.error.message());
        break;
    case ManageAccounts::AddResult::Outcome::NotStarted:
        tell(Text::displayText(u"Module1.The_account_could_not_be_st"));
        break;
    }
}

void ManageUsersPage::removeUser()
{
    const QString login = selectedLogin();
    // A missing registry or removal queue stops the command silently. With no selection,
    // selectedRow() has already told the user.
    if (login.isEmpty() || !context().accounts || !context().removals)
        return;
    if (!ask(Text::get(u"Module1.Remove_User_2"), Text::get(u"Module1.Are_you_sure_that_you_wa") +
                                                      QLatin1Char(' ') + login + QStringLiteral(" ?\n\n") +
                                                      Text::displayText(u"Module1.This_will_remove_the_use")))
        return;
    // Null means the registry has no such login, even though the grid listed it.
    std::unique_ptr<ManageAccounts::Removal> removal = context().accounts->beginRemove(login);
    if (!removal) {
        tell(Text::displayText(u"Module1.No_such_account") + QLatin1Char(' ') + login);
        return;
    }
    // A failed write of the stored entry is only reported. The removal still goes on, so the grid,
    // the window and the removal queue stay in step.
    if (removal->notStored.isError())
        tell(Text::displayText(u"Module1.The_account_could_not_be_s") + QLatin1Char(' ') +
             removal->notStored.message());
    removeAccount(login);
    // The session on the account's file goes before the file does.
    emit accountRemoved(removal->login);
    // The queue takes ownership of the removal, and removalFinished() hears when it ends.
    context().removals->add(std::move(removal));
}

void ManageUsersPage::removalFinished(const QString &login, ManageAccounts::DeleteOutcome outcome)
{
    // Matches ignoring case, as add() stored it. A removal that no Add was waiting on ends here.
    const auto waiting = std::find_if(m_waitingAdds.begin(), m_waitingAdds.end(), [&login](const QString &l) {
        return l.compare(login, Qt::CaseInsensitive) == 0;
    });
    if (waiting == m_waitingAdds.end())
        return;
    // The login is copied and erased before add(), so an Add that is held again appends a fresh
    // entry instead of finding this one.
    const QString added = *waiting;
    m_waitingAdds.erase(waiting);
    // A file the removal could not delete would give the new account the
    // removed one's data.
    if (outcome == ManageAccounts::DeleteOutcome::Failed) {
        tell(Text::get(u"App.kAccount_not_added_file_left").arg(added));
        return;
    }
    // Adds the spelling the user typed, not the removed account's.
    add(added);
}

void ManageUsersPage::resetOAuth()
{
    const QString login = selectedLogin();
    if (!login.isEmpty())
        reset(login, false);
}

void ManageUsersPage::resetUserData()
{
    const QString login = selectedLogin();
    if (login.isEmpty())
        return;
    if (!ask(Text::get(u"App.kReset_user_data_title"),
             Text::displayText(u"App.kReset_user_data_question").arg(login)))
        return;
    reset(login, true);
}

void ManageUsersPage::reset(const QString &login, bool userData)
{
    if (!context().accounts)
        return;
    // A null handle means the registry knows no worker for the login, so nothing is queued.
    const WorkerHandle worker = context().accounts->worker(login);
    if (!worker) {
        tell(Text::displayText(u"Module1.No_such_account") + QLatin1Char(' ') + login);
        return;
    }
    // A job of the account's ordered path: it runs after everything asked on
    // the account before it, on the path's connection (off the GUI thread),
    // and whatever is asked after it lands after it.
    auto failedTable = std::make_shared<QString>(); // written by the job before its status is posted
    const bool queued = context().accounts->onAccountPath(
        login,
        [worker, userData, failedTable](Database &db) {
            // userData picks which reset the worker runs. Both give a status and, on failure, the
            // name of the table that failed.
            ManageAccounts::ResetResult r = userData ? worker.resetUserData(db) : worker.resetOAuth(db);
            *failedTable = r.failedTable;
            return r.status;
        },
        this,
        [this, worker, userData, failedTable](const DbStatus &status) {
            if (!status) {
                // A named table prefixes the error, e.g. table tweets and error locked give
                // "tweets: locked".
                const QString why = failedTable->isEmpty()
                                        ? status.error().message()
                                        : *failedTable + QStringLiteral(": ") + status.error().message();
                tell(Text::get(u"App.kReset_failed").arg(worker.login(), why));
                return;
            }
            worker.request(WorkerRequest::Overview); // the counts of the emptied tables
            emit accountReset(worker.login());
            tell(Text::displayText(userData ? u"App.kReset_user_data_done" : u"App.kReset_oauth_done"));
        });
    // False when the account has no path to queue on, and this is reported like an unknown login.
    if (!queued)
        tell(Text::displayText(u"Module1.No_such_account") + QLatin1Char(' ') + login);
}

bool ManageUsersPage::exportTo(const QString &path)
{
    QString error;
    if (ManageAccounts::exportUsers(path, logins(), &error))
        return true;
    tell(Text::displayText(u"Module1.The_file_could_not_be_writ") + QLatin1Char(' ') + error);
    return false;
}

void ManageUsersPage::exportUsers()
{
    const QString path =
        QFileDialog::getSaveFileName(context().window, QString(), QString(), FileTypes::textFilter());
    // An empty path means the dialog was cancelled. The result is dropped because exportTo() has
    // already told the user of any failure.
    if (!path.isEmpty())
        (void)exportTo(path);
}

void ManageUsersPage::updateUsername()
{
    if (const int row = selectedRow())
        emit renameAccount(row, c.accountGrid->CellText(1, row));
}

void ManageUsersPage::optimizeDatabase()
{
    if (const int row = selectedRow())
        emit optimizeAccount(c.accountGrid->CellText(1, row));
}

void ManageUsersPage::showOverview()
{
    showScreen(Screen::Overview);
}
