#include "pages/retweets.h"

#include "account/retweetusers.h"
#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentlogic.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "pages/usernamefield.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

namespace {

constexpr ContentPages::GridColumn kColumns[] = {
    {"Module1.Re_Tweet_User", 180}, {"Module1.Keywords", 180}, {"Module1.Last_Re_Tweet", 140}};

} // namespace

RetweetsPage::RetweetsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    setUpColumns();
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autoretweet"), this);
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ReTweets, on); };
    connect(c.automationButton, &PictureButton::Action, this, &RetweetsPage::toggleAutomation);
    connect(c.removeButton, &PictureButton::Action, this, &RetweetsPage::removeUser);
    connect(c.addButton, &PictureButton::Action, this, &RetweetsPage::addUser);
    connect(c.userNameField, &QLineEdit::textChanged, this, &RetweetsPage::checkUserName);
    EditMenu::attach(c.userNameField);
    EditMenu::attach(c.keywordField);
    accountSwitched(session());
}

void RetweetsPage::setUpColumns()
{
    // Run once as the page is built.
    EventHooks::markHandled(c.userGrid, "ControlCreated");
    ContentPages::setUpColumns(c.userGrid, kColumns);
}

void RetweetsPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    ContentAccess::reloadWhenReady(session, this);
    ContentAccess::attach(*m_switch, session);
    if (session)
        connect(session, &AccountSession::autoretweetChanged, this, &RetweetsPage::loadautoretweet,
                Qt::UniqueConnection);
    loadautoretweet();
}

void RetweetsPage::load()
{
    loadautoretweet();
}

void RetweetsPage::loadautoretweet()
{
    CColumnResize *grid = c.userGrid;
    grid->SetLockDrawing(true);
    grid->DeleteAllRows();
    if (Database *db = ContentAccess::db(session())) {
        const auto users = RetweetUsers::all(*db);
        if (!users)
            tell(users.error().message());
        for (const RetweetUsers::ListedUser &user : *users)
            grid->SetRowTag(grid->AddRow({user.user, user.keyword, user.last}), user.rowid);
    }
    grid->SetLockDrawing(false);
}

void RetweetsPage::toggleAutomation()
{
    m_switch->toggle();
}

void RetweetsPage::removeUser()
{
    Database *db = ContentAccess::db(session());
    const int row = c.userGrid->FirstSelectedRow();
    if (!db || row < 1)
        return;
    const DbStatus status = RetweetUsers::remove(*db, c.userGrid->RowTag(row).toLongLong());
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautoretweet();
}

void RetweetsPage::checkUserName()
{
    checkUserNameField(*c.userNameField, [this](const QString &text) { tell(text); });
}

void RetweetsPage::addUser()
{
    Database *db = ContentAccess::db(session());
    const QString user = c.userNameField->text().trimmed();
    if (!db || user.isEmpty())
        return;
    const DbStatus status = RetweetUsers::add(*db, user, c.keywordField->text().trimmed());
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautoretweet();
    c.userNameField->clear();
    c.keywordField->clear();
}
