/*
 * Drives the RSS Feed Tweets page. The constructor builds and binds the controls, sets up the six
 * grid columns, and wires an automation switch and a ContentList over the feed grid. Load, Add and
 * Remove each go through that ContentList against the RssFeeds store. Add first checks the address
 * with Content::checkFeedAddress. Once a shown account is connected, its autorssChanged signal
 * reloads the grid.
 */
#include "pages/rssfeeds.h"

#include "account/rssfeeds.h"
#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentlist.h"
#include "pages/contentlogic.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "store/storedtext.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>

namespace {

// Six headings and widths, in the order cellsOf fills a row.
constexpr ContentPages::GridColumn kColumns[] = {{"Module1.RSS_URL", 220},    {"Module1.Title", 60},
                                                 {"Module1.Description", 60}, {"Module1.Prefix", 150},
                                                 {"Module1.Suffix", 150},     {"Module1.Last_Checked", 150}};

// A feed's row in the grid, in the order of kColumns.
QStringList cellsOf(const RssFeeds::Feed &feed)
{
    // Used for loaded rows and for a newly added feed alike, so both kinds of row have the same
    // cells.
    return {feed.url, feed.title, feed.description, feed.prefix, feed.suffix, feed.last};
}

} // namespace

RssFeedsPage::RssFeedsPage(const PageSetup &setup) : ContentPage(setup)
{
    build(rows());
    c.bind(controls());
    setUpColumns();
    // Only the three text fields get an edit menu; the check boxes do not.
    for (QWidget *field : {c.urlField, c.prefixField, c.suffixField})
        EditMenu::attach(field);
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autorss"), this);
    useSwitch(m_switch);
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::RssFeeds, on); };
    m_list = new ContentList(c.feedGrid, this);
    // Session is asked at each operation, so the list works on the account shown at that moment.
    m_list->tasks = context().tasks;
    m_list->session = [this] { return session(); };
    connect(c.automationButton, &PictureButton::Action, this, &RssFeedsPage::toggleAutomation);
    connect(c.removeButton, &PictureButton::Action, this, &RssFeedsPage::removeFeed);
    connect(c.addButton, &PictureButton::Action, this, &RssFeedsPage::addFeed);
    connect(c.shortenerSettingsButton, &PictureButton::Action, this, [this] { openShortenerSettings(); });
    // Applies the session shown at construction, as a later account switch would.
    accountSwitched(session());
}

void RssFeedsPage::setUpColumns()
{
    // Run once as the page is built.
    EventHooks::markHandled(c.feedGrid, "ControlCreated");
    ContentPages::setUpColumns(c.feedGrid, kColumns);
}

void RssFeedsPage::switchedTo(AccountSession *shown)
{
    // A null session means no account is shown, so there is nothing to connect.
    if (shown)
        connect(shown, &AccountSession::autorssChanged, this, &RssFeedsPage::loadautorss);
}

void RssFeedsPage::load()
{
    loadautorss();
}

void RssFeedsPage::loadautorss()
{
    m_list->load([](Database &db) { return ContentList::rowsOf(RssFeeds::all(db), cellsOf); });
}

void RssFeedsPage::toggleAutomation()
{
    m_switch->toggle();
}

void RssFeedsPage::removeFeed()
{
    m_list->removeSelected(&RssFeeds::remove);
}

void RssFeedsPage::addFeed()
{
    const QString address = c.urlField->text().trimmed();
    const Content::FeedAddress check = Content::checkFeedAddress(address);
    // With no session, or a Nothing result, the method returns without a message.
    if (!session() || check == Content::FeedAddress::Nothing)
        return;
    // Any result other than Feed shows that result's message and adds nothing.
    if (check != Content::FeedAddress::Feed) {
        tell(Text::get(Content::feedAddressMessage(check)));
        return;
    }
    // Both check boxes are stored as text through Bool2Str; the last-checked cell starts empty.
    const RssFeeds::Feed feed{address,
                              StoredText::Bool2Str(c.includeTitleCheck->isChecked()),
                              StoredText::Bool2Str(c.includeDescriptionCheck->isChecked()),
                              c.prefixField->text(),
                              c.suffixField->text(),
                              QString(),
                              0};
    // The feed is copied into the lambda, and the row shown is made from that same feed.
    m_list->add([feed](Database &db) { return RssFeeds::add(db, feed); }, cellsOf(feed),
                [this, address] {
                    // Made ready for the next feed unless the user typed another meanwhile.
                    if (c.urlField->text().trimmed() == address) {
                        c.urlField->setText(QStringLiteral("http://"));
                        c.prefixField->clear();
                    }
                });
}
