#include "pages/automationswitch.h"

#include "platform/usermessages.h"
#include "platform/widgets/picturebutton.h"
#include "store/storedtext.h"
#include "text/catalogue.h"

AutomationSwitch::AutomationSwitch(PictureButton *button, QString key, QObject *parent)
    : QObject(parent), m_button(button), m_key(std::move(key))
{
}

void AutomationSwitch::show(bool on)
{
    m_on = on;
    m_button->setCaption(Text::get(on ? u"Module1.Automation_On" : u"Module1.Automation_Off"));
    m_button->setPicture(on ? QStringLiteral("on1") : QStringLiteral("off1"));
}

void AutomationSwitch::toggle()
{
    if (!save)
        return;
    const bool on = !m_on;
    const DbStatus status = save(m_key, StoredText::Bool2Str(on));
    if (!status.ok()) {
        UserMessages::showModal(m_button, status.error().message());
        return;
    }
    show(on);
    if (changed)
        changed(on);
}
