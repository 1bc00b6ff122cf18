/*
 * Drives the Re-Tweets page. The constructor builds and binds the controls, sets up the grid
 * columns, and wires an automation switch and a ContentList over the user grid. Load, Add and
 * Remove each go through that ContentList against the RetweetUsers store, with the session looked
 * up when each call is made. Once a shown account is connected, its autoretweetChanged signal
 * reloads the grid.
 */
#include "pages/retweets.h"

#include "account/retweetusers.h"
#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentlist.h"
#include "pages/contentlogic.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "pages/usernamefield.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

namespace {

// Headings and widths, in the order loadautoretweet builds each row: user, keyword, last re-tweet.
constexpr ContentPages::GridColumn kColumns[] = {
    {"Module1.Re_Tweet_User", 180}, {"Module1.Keywords", 180}, {"Module1.Last_Re_Tweet", 140}};

} // namespace

RetweetsPage::RetweetsPage(const PageSetup &setup) : ContentPage(setup)
{
    build(rows());
    c.bind(controls());
    setUpColumns();
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autoretweet"), this);
    // Nav::ReTweets tells the shared handler which page's automation was switched.
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ReTweets, on); };
    useSwitch(m_switch);
    m_list = new ContentList(c.userGrid, this);
    m_list->tasks = context().tasks;
    // Asked at each operation, so the list always works on the account shown at that moment.
    m_list->session = [this] { return session(); };
    connect(c.automationButton, &PictureButton::Action, this, &RetweetsPage::toggleAutomation);
    connect(c.removeButton, &PictureButton::Action, this, &RetweetsPage::removeUser);
    connect(c.addButton, &PictureButton::Action, this, &RetweetsPage::addUser);
    connect(c.userNameField, &QLineEdit::textChanged, this, &RetweetsPage::checkUserName);
    EditMenu::attach(c.userNameField);
    EditMenu::attach(c.keywordField);
    // Applies the session shown at construction, as a later account switch would.
    accountSwitched(session());
}

void RetweetsPage::setUpColumns()
{
    // Run once as the page is built.
    EventHooks::markHandled(c.userGrid, "ControlCreated");
    ContentPages::setUpColumns(c.userGrid, kColumns);
}

void RetweetsPage::switchedTo(AccountSession *shown)
{
    // A null session means no account is shown, so there is nothing to connect.
    if (shown)
        connect(shown, &AccountSession::autoretweetChanged, this, &RetweetsPage::loadautoretweet);
}

void RetweetsPage::load()
{
    loadautoretweet();
}

void RetweetsPage::loadautoretweet()
{
    // ContentList runs this with the database; each stored user becomes three cells.
    m_list->load([](Database &db) {
        return ContentList::rowsOf(RetweetUsers::all(db), [](const RetweetUsers::ListedUser &user) {
            return QStringList{user.user, user.keyword, user.last};
        });
    });
}

void RetweetsPage::toggleAutomation()
{
    m_switch->toggle();
}

void RetweetsPage::removeUser()
{
    m_list->removeSelected(&RetweetUsers::remove);
}

void RetweetsPage::checkUserName()
{
    checkUserNameField(*c.userNameField);
}

void RetweetsPage::addUser()
{
    const QString user = c.userNameField->text().trimmed();
    const QString keyword = c.keywordField->text().trimmed();
    // Without a name nothing is added; the keyword may be empty.
    if (user.isEmpty())
        return;
    // User and keyword are captured by value because the lambdas run after this method returns;
    // the new row's last re-tweet cell starts empty.
    m_list->add([user, keyword](Database &db) { return RetweetUsers::add(db, user, keyword); },
                {user, keyword, QString()},
                [this, user] {
                    // Emptied unless the user typed another name meanwhile.
                    if (c.userNameField->text().trimmed() == user) {
                        c.userNameField->clear();
                        c.keywordField->clear();
                    }
                });
}
