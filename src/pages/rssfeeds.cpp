#include "pages/rssfeeds.h"

#include "account/rssfeeds.h"
#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentlogic.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>

namespace {

constexpr ContentPages::GridColumn kColumns[] = {{"Module1.RSS_URL", 220},    {"Module1.Title", 60},
                                                 {"Module1.Description", 60}, {"Module1.Prefix", 150},
                                                 {"Module1.Suffix", 150},     {"Module1.Last_Checked", 150}};

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void RssFeedsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(PictureButton54);
    BIND(StyleGrid14);
    BIND(PictureButton61);
    BIND(TextField37);
    BIND(CheckBox5);
    BIND(CheckBox6);
    BIND(TextField38);
    BIND(TextField76);
    BIND(PictureButton92);
}

RssFeedsPage::RssFeedsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    StyleGrid14_ControlCreated();
    for (QWidget *field : {c.TextField37, c.TextField38, c.TextField76})
        EditMenu::attach(field);
    m_switch = new AutomationSwitch(c.PictureButton54, QStringLiteral("autorss"), this);
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::RssFeeds, on); };
    connect(c.PictureButton54, &PictureButton::Action, this, &RssFeedsPage::PictureButton54_Action);
    connect(c.PictureButton61, &PictureButton::Action, this, &RssFeedsPage::PictureButton61_Action);
    connect(c.PictureButton92, &PictureButton::Action, this, &RssFeedsPage::PictureButton92_Action);
    connect(controls().get<PictureButton>(QStringLiteral("PictureButton147")), &PictureButton::Action, this,
            [this] { openShortenerSettings(); });
    accountSwitched(session());
}

void RssFeedsPage::StyleGrid14_ControlCreated()
{
    // Run once as the page is built.
    EventHooks::markHandled(c.StyleGrid14, "ControlCreated");
    ContentPages::setUpColumns(c.StyleGrid14, kColumns);
}

void RssFeedsPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    ContentAccess::reloadWhenReady(session, this);
    ContentAccess::attach(*m_switch, session);
    if (session)
        connect(session, &AccountSession::autorssChanged, this, &RssFeedsPage::loadautorss,
                Qt::UniqueConnection);
    loadautorss();
}

void RssFeedsPage::load()
{
    loadautorss();
}

void RssFeedsPage::loadautorss()
{
    CColumnResize *grid = c.StyleGrid14;
    grid->SetLockDrawing(true);
    grid->DeleteAllRows();
    if (Database *db = ContentAccess::db(session())) {
        const auto feeds = RssFeeds::all(*db);
        if (!feeds)
            tell(feeds.error().message());
        for (const RssFeeds::Feed &feed : *feeds) {
            const int row =
                grid->AddRow({feed.url, feed.title, feed.description, feed.prefix, feed.suffix, feed.last});
            grid->SetRowTag(row, feed.rowid);
        }
    }
    grid->SetLockDrawing(false);
}

void RssFeedsPage::PictureButton54_Action()
{
    m_switch->toggle();
}

void RssFeedsPage::PictureButton61_Action()
{
    Database *db = ContentAccess::db(session());
    const int row = c.StyleGrid14->FirstSelectedRow();
    if (!db || row < 1)
        return;
    const DbStatus status = RssFeeds::remove(*db, c.StyleGrid14->RowTag(row).toLongLong());
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautorss();
}

void RssFeedsPage::PictureButton92_Action()
{
    Database *db = ContentAccess::db(session());
    const QString address = c.TextField37->text().trimmed();
    const Content::FeedAddress check = Content::checkFeedAddress(address);
    if (!db || check == Content::FeedAddress::Nothing)
        return;
    if (check != Content::FeedAddress::Feed) {
        tell(Text::get(Content::feedAddressMessage(check)));
        return;
    }
    const DbStatus status =
        RssFeeds::add(*db, {address, flag(c.CheckBox5->isChecked()), flag(c.CheckBox6->isChecked()),
                            c.TextField38->text(), c.TextField76->text(), QString(), 0});
    if (!status.ok()) {
        tell(status.error().message());
        return;
    }
    loadautorss();
    c.TextField37->setText(QStringLiteral("http://"));
    c.TextField38->clear();
}
