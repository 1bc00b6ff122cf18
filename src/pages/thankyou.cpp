#include "pages/thankyou.h"

#include "pages/automationswitch.h"
#include "pages/contentaccess.h"
#include "pages/contentframe.h"
#include "pages/contentpages.h"
#include "pages/navigation.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"

#include <QLabel>

void ThankYouPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(PictureButton52);
    BIND(StyleGrid20);
    BIND(PictureButton109);
    BIND(PictureButton115);
    BIND(PictureButton102);
    BIND(PictureButton116);
    BIND(TextField66);
    BIND(StaticText137);
    BIND(PictureButton110);
}

ThankYouPage::ThankYouPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame({c.StyleGrid20, nullptr, c.TextField66, c.StaticText137},
                               Content::TextTable::pool(DirectMessages::Pool::ThankYou), this);
    m_frame->attach(context().tasks, [this] { return ContentAccess::pageConnection(session()); });
    m_frame->tell = [this](const QString &text) { tell(text); };
    m_switch = new AutomationSwitch(c.PictureButton52, QStringLiteral("autothanks"), this);
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ThankYou, on); };
    connect(c.PictureButton52, &PictureButton::Action, this, &ThankYouPage::PictureButton52_Action);
    connect(c.PictureButton109, &PictureButton::Action, this, &ThankYouPage::PictureButton109_Action);
    connect(c.PictureButton115, &PictureButton::Action, this, &ThankYouPage::PictureButton115_Action);
    connect(c.PictureButton102, &PictureButton::Action, this, &ThankYouPage::PictureButton102_Action);
    connect(c.PictureButton116, &PictureButton::Action, this, &ThankYouPage::PictureButton116_Action);
    connect(c.PictureButton110, &PictureButton::Action, this, &ThankYouPage::PictureButton110_Action);
    connectComposerTool("PictureButton133", ComposerTool::UrlShortener, c.TextField66);
    connectComposerTool("PictureButton72", ComposerTool::Mp3, c.TextField66);
    connectComposerTool("PictureButton112", ComposerTool::Symbols, c.TextField66);
    connectComposerTool("PictureButton111", ComposerTool::LinkHistory, c.TextField66);
    accountSwitched(session());
}

void ThankYouPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    ContentAccess::reloadWhenReady(session, this);
    ContentAccess::attach(*m_switch, session);
    m_frame->load();
}

void ThankYouPage::load()
{
    m_frame->load();
}

void ThankYouPage::PictureButton52_Action()
{
    m_switch->toggle();
}

void ThankYouPage::PictureButton109_Action()
{
    ContentPages::importInto(context().window, *m_frame);
}

void ThankYouPage::PictureButton115_Action()
{
    ContentPages::exportFrom(context().window, *m_frame);
}

void ThankYouPage::PictureButton102_Action()
{
    m_frame->clear();
}

void ThankYouPage::PictureButton116_Action()
{
    m_frame->remove();
}

void ThankYouPage::PictureButton110_Action()
{
    m_frame->add();
}
