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

void RetweetsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(PictureButton55);
    BIND(StyleGrid15);
    BIND(PictureButton94);
    BIND(TextField41);
    BIND(TextField42);
    BIND(PictureButton93);
}

RetweetsPage::RetweetsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    StyleGrid15_ControlCreated();
    m_switch = new AutomationSwitch(c.PictureButton55, QStringLiteral("autoretweet"), this);
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ReTweets, on); };
    connect(c.PictureButton55, &PictureButton::Action, this, &RetweetsPage::PictureButton55_Action);
    connect(c.PictureButton94, &PictureButton::Action, this, &RetweetsPage::PictureButton94_Action);
    connect(c.PictureButton93, &PictureButton::Action, this, &RetweetsPage::PictureButton93_Action);
    connect(c.TextField41, &QLineEdit::textChanged, this, &RetweetsPage::TextField41_TextChange);
    EditMenu::attach(c.TextField41);
    EditMenu::attach(c.TextField42);
    accountSwitched(session());
}

void RetweetsPage::StyleGrid15_ControlCreated()
{
    // Run once as the page is built.
    EventHooks::markHandled(c.StyleGrid15, "ControlCreated");
    ContentPages::setUpColumns(c.StyleGrid15, kColumns);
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
    CColumnResize *grid = c.StyleGrid15;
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

void RetweetsPage::PictureButton55_Action()
{
    m_switch->toggle();
}

void RetweetsPage::PictureButton94_Action()
{
    Database *db = ContentAccess::db(session());
    const int row = c.StyleGrid15->FirstSelectedRow();
    if (!db || row < 1)
        return;
    const DbStatus status = RetweetUsers::remove(*db, c.StyleGrid15->RowTag(row).toLongLong());
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautoretweet();
}

void RetweetsPage::TextField41_TextChange()
{
    checkUserNameField(*c.TextField41, [this](const QString &text) { tell(text); });
}

void RetweetsPage::PictureButton93_Action()
{
    Database *db = ContentAccess::db(session());
    const QString user = c.TextField41->text().trimmed();
    if (!db || user.isEmpty())
        return;
    const DbStatus status = RetweetUsers::add(*db, user, c.TextField42->text().trimmed());
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautoretweet();
    c.TextField41->clear();
    c.TextField42->clear();
}
