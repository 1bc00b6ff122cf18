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

void TweetsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StaticText154);
    BIND(PictureButton53);
    BIND(StyleGrid7);
    BIND(PictureButton25);
    BIND(PictureButton26);
    BIND(PictureButton27);
    BIND(PictureButton28);
    BIND(PictureButton29);
    BIND(TextField6);
    BIND(StaticText45);
    BIND(PictureButton34);
    BIND(PictureButton35);
}

TweetsPage::TweetsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame({c.StyleGrid7, c.StaticText154, c.TextField6, c.StaticText45},
                               Content::TextTable::tweetQueue(), this);
    m_switch = new AutomationSwitch(c.PictureButton53, QStringLiteral("autotweet"), this);
    m_frame->attach(context().tasks, [this] { return ContentAccess::pageConnection(session()); });
    m_frame->tell = [this](const QString &text) { tell(text); };
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) {
        ContentPages::switched(context(), session(), Nav::TweetQueue, on);
    };
    connect(c.PictureButton53, &PictureButton::Action, this, &TweetsPage::PictureButton53_Action);
    connect(c.PictureButton25, &PictureButton::Action, this, &TweetsPage::PictureButton25_Action);
    connect(c.PictureButton26, &PictureButton::Action, this, &TweetsPage::PictureButton26_Action);
    connect(c.PictureButton27, &PictureButton::Action, this, &TweetsPage::PictureButton27_Action);
    connect(c.PictureButton28, &PictureButton::Action, this, &TweetsPage::PictureButton28_Action);
    connect(c.PictureButton29, &PictureButton::Action, this, &TweetsPage::PictureButton29_Action);
    connect(c.PictureButton34, &PictureButton::Action, this, &TweetsPage::PictureButton34_Action);
    connect(c.PictureButton35, &PictureButton::Action, this, &TweetsPage::PictureButton35_Action);
    connectComposerTool("PictureButton30", ComposerTool::UrlShortener, c.TextField6);
    connectComposerTool("PictureButton31", ComposerTool::Mp3, c.TextField6);
    connectComposerTool("PictureButton32", ComposerTool::Symbols, c.TextField6);
    connectComposerTool("PictureButton33", ComposerTool::LinkHistory, c.TextField6);
    accountSwitched(session());
}

TweetsPage::~TweetsPage() = default;

void TweetsPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    ContentAccess::reloadWhenReady(session, this);
    ContentAccess::attach(*m_switch, session);
    m_frame->load();
}

void TweetsPage::load()
{
    m_frame->load();
}

void TweetsPage::PictureButton53_Action()
{
    m_switch->toggle();
}

void TweetsPage::PictureButton25_Action()
{
    ContentPages::importInto(context().window, *m_frame);
}

void TweetsPage::PictureButton26_Action()
{
    ContentPages::exportFrom(context().window, *m_frame);
}

void TweetsPage::PictureButton27_Action()
{
    m_frame->randomize(m_random);
}

void TweetsPage::PictureButton28_Action()
{
    m_frame->clear();
}

void TweetsPage::PictureButton29_Action()
{
    m_frame->remove();
}

void TweetsPage::PictureButton34_Action()
{
    m_frame->add();
}

void TweetsPage::PictureButton35_Action()
{
    if (!ContentAccess::loggedIn(session())) {
        tell(Text::get(u"Module1.You_must_be_logged_in_to"));
        return;
    }
    if (!TweetNow::postable(c.TextField6->text()))
        return;
    std::optional<PostingContext> ctx = ContentAccess::postingContext(session());
    if (!ctx || !context().tasks)
        return;
    c.PictureButton35->setEnabled(false);
    // The tweet is recorded for the account it was posted from, even when
    // the window shows another one by then.
    const QPointer<AccountSession> from = session();
    TweetNow::post(*context().tasks, this, std::move(*ctx),
                   {[from] { return ContentAccess::db(from.data()); }, c.TextField6,
                    [this](const QString &text) { tell(text); },
                    [this] { c.PictureButton35->setEnabled(true); }});
}
