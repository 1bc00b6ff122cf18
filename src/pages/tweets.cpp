/*
 * Builds the Tweets page from its layout table. A ContentFrame wraps the queue grid, the count
 * label, the composer field and the chars-left label over the tweet-queue table, and an
 * AutomationSwitch keyed "autotweet" drives the automation button. Load and Randomize go to the
 * frame, the automation button to the switch, and Tweet Now to TweetNow::post. The constructor
 * ends with accountSwitched(session()), so the page applies the current account at once.
 */
#include "pages/tweets.h"

#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentframe.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "pages/tweetnow.h"
#include "platform/task.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QLabel>
#include <QPointer>

TweetsPage::TweetsPage(const PageSetup &setup) : ContentPage(setup)
{
    build(rows());
    // bind looks up the controls that build created from rows(), so it has to come after build.
    c.bind(controls());
    m_frame = new ContentFrame(
        {c.composer.messageGrid, c.tweetCountLabel, c.composer.composerField, c.composer.charsLeftLabel},
        Content::TextTable::tweetQueue(), this);
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autotweet"), this);
    useSwitch(m_switch);
    // The frame gets a function instead of a session, so each call returns the session current at
    // that moment and follows account switches.
    m_frame->attach(context().tasks, [this] { return session(); });
    m_switch->changed = [this](bool on) {
        ContentPages::switched(context(), session(), Nav::TweetQueue, on);
    };
    connect(c.automationButton, &PictureButton::Action, this, &TweetsPage::toggleAutomation);
    c.composer.connectList(m_frame, &context());
    connect(c.randomizeButton, &PictureButton::Action, this, &TweetsPage::randomizeOrder);
    connect(c.tweetNowButton, &PictureButton::Action, this, &TweetsPage::tweetNow);
    connectComposerTools(c.composer);
    accountSwitched(session());
}

TweetsPage::~TweetsPage() = default;

void TweetsPage::load()
{
    m_frame->load();
}

void TweetsPage::toggleAutomation()
{
    m_switch->toggle();
}

void TweetsPage::randomizeOrder()
{
    // m_random is seeded once per page from random_device, so each randomization continues the
    // same sequence instead of repeating an order.
    m_frame->randomize(m_random);
}

void TweetsPage::tweetNow()
{
    if (!ContentAccess::loggedIn(session())) {
        tell(Text::get(u"Module1.You_must_be_logged_in_to"));
        return;
    }
    if (!TweetNow::postable(c.composer.composerField->text()))
        return;
    std::optional<PostingContext> ctx = ContentAccess::postingContext(session());
    // With no posting context or no task list the click ends here, and the button stays enabled.
    if (!ctx || !context().tasks)
        return;
    // The button stays disabled until TweetNow calls finished, which re-enables it, so a second
    // click cannot start a parallel post.
    c.tweetNowButton->setEnabled(false);
    // The tweet is recorded for the account it was posted from, even when
    // the window shows another one by then.
    const QPointer<AccountSession> from = session();
    TweetNow::post(
        *context().tasks, this, std::move(*ctx),
        // Called while the page is there (the post's outcome reaches
        // only a page that is).
        {[from, this](std::function<DbStatus(Database &)> work, std::function<void(const DbStatus &)> done) {
             // The QPointer reads null once the posting account's session is destroyed, and then
             // false is returned and nothing is queued.
             return from && from->write(std::move(work), this, std::move(done));
         },
         c.composer.composerField, [this] { c.tweetNowButton->setEnabled(true); }});
}
