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

ThankYouPage::ThankYouPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame({c.messageGrid, nullptr, c.composerField, c.charsLeftLabel},
                               Content::TextTable::pool(DirectMessages::Pool::ThankYou), this);
    m_frame->attach(context().tasks, [this] { return ContentAccess::pageConnection(session()); });
    m_frame->tell = [this](const QString &text) { tell(text); };
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autothanks"), this);
    m_switch->tell = [this](const QString &text) { tell(text); };
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ThankYou, on); };
    connect(c.automationButton, &PictureButton::Action, this, &ThankYouPage::toggleAutomation);
    connect(c.importButton, &PictureButton::Action, this, &ThankYouPage::importMessages);
    connect(c.exportButton, &PictureButton::Action, this, &ThankYouPage::exportMessages);
    connect(c.clearButton, &PictureButton::Action, this, &ThankYouPage::clearList);
    connect(c.removeButton, &PictureButton::Action, this, &ThankYouPage::removeMessage);
    connect(c.addButton, &PictureButton::Action, this, &ThankYouPage::addMessage);
    connectComposerTool(c.urlShortenerButton, ComposerTool::UrlShortener, c.composerField);
    connectComposerTool(c.mp3Button, ComposerTool::Mp3, c.composerField);
    connectComposerTool(c.symbolsButton, ComposerTool::Symbols, c.composerField);
    connectComposerTool(c.linkHistoryButton, ComposerTool::LinkHistory, c.composerField);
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

void ThankYouPage::toggleAutomation()
{
    m_switch->toggle();
}

void ThankYouPage::importMessages()
{
    ContentPages::importInto(context().window, *m_frame);
}

void ThankYouPage::exportMessages()
{
    ContentPages::exportFrom(context().window, *m_frame);
}

void ThankYouPage::clearList()
{
    m_frame->clear();
}

void ThankYouPage::removeMessage()
{
    m_frame->remove();
}

void ThankYouPage::addMessage()
{
    m_frame->add();
}
