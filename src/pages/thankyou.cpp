/*
 * Builds the Thank You page and ties its parts together. A ContentFrame works the message grid and
 * composer over the thank-you text pool. An AutomationSwitch drives the automation button, and
 * each change of the switch is reported through ContentPages::switched under this page's Nav. load
 * only asks the frame to load.
 */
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

ThankYouPage::ThankYouPage(const PageSetup &setup) : ContentPage(setup)
{
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame(
        {c.composer.messageGrid, nullptr, c.composer.composerField, c.composer.charsLeftLabel},
        Content::TextTable::pool(DirectMessages::Pool::ThankYou), this);
    m_frame->attach(context().tasks, [this] { return session(); });
    m_switch = new AutomationSwitch(c.automationButton, QStringLiteral("autothanks"), this);
    useSwitch(m_switch);
    m_switch->changed = [this](bool on) { ContentPages::switched(context(), session(), Nav::ThankYou, on); };
    connect(c.automationButton, &PictureButton::Action, this, &ThankYouPage::toggleAutomation);
    c.composer.connectList(m_frame, &context());
    connectComposerTools(c.composer);
    // Called directly so the page matches the session already current when it is built, not only
    // sessions switched to later.
    accountSwitched(session());
}

void ThankYouPage::load()
{
    m_frame->load();
}

void ThankYouPage::toggleAutomation()
{
    m_switch->toggle();
}
