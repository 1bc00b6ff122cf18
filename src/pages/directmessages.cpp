#include "pages/directmessages.h"

#include "account/directmessages.h"
#include "jobs/manualdms.h"
#include "pages/contentaccess.h"
#include "pages/contentframe.h"
#include "pages/contentpages.h"
#include "pages/manualrun.h"
#include "platform/uibridge.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include <QLabel>
#include <QPointer>

void DirectMessagesPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StyleGrid21);
    BIND(PictureButton125);
    BIND(PictureButton124);
    BIND(PictureButton123);
    BIND(PictureButton122);
    BIND(TextField69);
    BIND(StaticText141);
    BIND(PictureButton121);
    BIND(TextField77);
    BIND(PictureButton126);
    BIND(PictureButton127);
    BIND(TextField71);
    BIND(TextField70);
    BIND(ProgressWheel12);
    BIND(StaticText167);
    BIND(StaticText168);
    BIND(PictureButton148);
}

DirectMessagesPage::DirectMessagesPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame({c.StyleGrid21, nullptr, c.TextField69, c.StaticText141},
                               Content::TextTable::pool(DirectMessages::Pool::Messages), this);
    m_frame->attach(context().tasks, [this] { return ContentAccess::pageConnection(session()); });
    m_frame->tell = [this](const QString &text) { tell(text); };
    connect(c.PictureButton125, &PictureButton::Action, this, &DirectMessagesPage::PictureButton125_Action);
    connect(c.PictureButton124, &PictureButton::Action, this, &DirectMessagesPage::PictureButton124_Action);
    connect(c.PictureButton123, &PictureButton::Action, this, &DirectMessagesPage::PictureButton123_Action);
    connect(c.PictureButton122, &PictureButton::Action, this, &DirectMessagesPage::PictureButton122_Action);
    connect(c.PictureButton121, &PictureButton::Action, this, &DirectMessagesPage::PictureButton121_Action);
    connect(c.PictureButton126, &PictureButton::Action, this, &DirectMessagesPage::PictureButton126_Action);
    connect(c.PictureButton127, &PictureButton::Action, this, &DirectMessagesPage::PictureButton127_Action);
    connect(c.PictureButton148, &PictureButton::Action, this, &DirectMessagesPage::PictureButton148_Action);
    connectComposerTool("PictureButton136", ComposerTool::UrlShortener, c.TextField69);
    connectComposerTool("PictureButton135", ComposerTool::Mp3, c.TextField69);
    connectComposerTool("PictureButton134", ComposerTool::Symbols, c.TextField69);
    connectComposerTool("PictureButton113", ComposerTool::LinkHistory, c.TextField69);

    // The run reads the pause bounds at every pause: edits during a run count.
    const auto bounds = [this] {
        ManualDmPage::instance().setPauseBounds(c.TextField71->text(), c.TextField70->text());
    };
    connect(c.TextField71, &QLineEdit::textChanged, this, bounds);
    connect(c.TextField70, &QLineEdit::textChanged, this, bounds);
    // The worker calls these on its own thread.
    const QPointer<QObject> self = this;
    ManualDmPage::instance().setSentListener([self](const QString &sent) {
        UiBridge::post(self, [self, sent] {
            static_cast<DirectMessagesPage *>(self.data())->c.StaticText168->setText(sent);
        });
    });
    ManualDmPage::instance().setEndedListener([self] {
        UiBridge::post(self, [self] { static_cast<DirectMessagesPage *>(self.data())->showEnded(); });
    });
    accountSwitched(session());
}

DirectMessagesPage::~DirectMessagesPage()
{
    ManualDmPage::instance().setSentListener({});
    ManualDmPage::instance().setEndedListener({});
}

void DirectMessagesPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    ContentAccess::reloadWhenReady(session, this);
    m_frame->load();
}

void DirectMessagesPage::load()
{
    m_frame->load();
}

void DirectMessagesPage::PictureButton125_Action()
{
    ContentPages::importInto(context().window, *m_frame);
}

void DirectMessagesPage::PictureButton124_Action()
{
    ContentPages::exportFrom(context().window, *m_frame);
}

void DirectMessagesPage::PictureButton123_Action()
{
    m_frame->clear();
}

void DirectMessagesPage::PictureButton122_Action()
{
    m_frame->remove();
}

void DirectMessagesPage::PictureButton121_Action()
{
    m_frame->add();
}

void DirectMessagesPage::PictureButton126_Action()
{
    AccountSession *shown = session();
    const ManualRun::Started started = ManualRun::start(
        ManualDmPage::instance(), {c.TextField77->text(), c.TextField71->text(), c.TextField70->text()},
        ContentAccess::loggedIn(shown),
        [shown] { return shown && shown->request(AccountSession::Request::ManualDMs); });
    if (started == ManualRun::Started::TooMany || started == ManualRun::Started::NotLoggedIn) {
        tell(ManualRun::message(started));
        return;
    }
    c.StaticText168->setText(QStringLiteral("0"));
    c.StaticText167->setVisible(true);
    c.StaticText168->setVisible(true);
    if (started == ManualRun::Started::WorkerNotRunning) {
        tell(ManualRun::message(started));
        return;
    }
    c.ProgressWheel12->setVisible(true);
    c.TextField77->setEnabled(false);
    c.PictureButton126->setEnabled(false);
}

void DirectMessagesPage::PictureButton127_Action()
{
    showEnded();
    if (AccountSession *shown = session(); shown && shown->worker())
        shown->worker()->manualDMs = false;
}

void DirectMessagesPage::PictureButton148_Action()
{
    Database *db = ContentAccess::db(session());
    if (!db)
        return;
    const DbStatus status = DirectMessages::clearMessaged(*db);
    tell(status.ok() ? Text::get(u"Module1.Direct_Message_history_h")
                     : Text::get(u"App.kMessage_history_not_cleared") + status.error().message());
}

bool DirectMessagesPage::runShown() const
{
    return !c.ProgressWheel12->isHidden();
}

void DirectMessagesPage::cancelRun()
{
    PictureButton127_Action();
    ManualDmPage::instance().setSent(QStringLiteral("0"));
    c.StaticText168->setText(QStringLiteral("0"));
    ContentAccess::showStatus(session(), Text::get(u"Module1.Idle1"));
}

void DirectMessagesPage::showEnded()
{
    c.ProgressWheel12->setVisible(false);
    c.TextField77->setEnabled(true);
    c.PictureButton126->setEnabled(true);
}
