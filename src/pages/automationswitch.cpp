#include "pages/automationswitch.h"

#include "platform/usermessages.h"
#include "platform/widgets/picturebutton.h"
#include "store/storedtext.h"
#include "text/catalogue.h"

#include <QPointer>

AutomationSwitch::AutomationSwitch(PictureButton *button, QString key, QObject *parent)
    : QObject(parent), m_button(button), m_key(std::move(key))
{
}

void AutomationSwitch::show(bool on)
{
    ++m_shown;
    m_saving = 0;
    m_turning = on;
    paint(on);
}

void AutomationSwitch::paint(bool on)
{
    m_on = on;
    m_button->setCaption(Text::get(on ? u"Module1.Automation_On" : u"Module1.Automation_Off"));
    m_button->setPicture(on ? QStringLiteral("on1") : QStringLiteral("off1"));
}

void AutomationSwitch::toggle()
{
    if (!save)
        return;
    // A press while a write is on its way turns from the value that write
    // stores, so two quick presses end where the user expects.
    const bool on = !(m_saving > 0 ? m_turning : m_on);
    const QPointer<AutomationSwitch> self(this);
    const quint64 showing = m_shown;
    const bool queued = save(m_key, StoredText::Bool2Str(on), [self, showing, on](const DbStatus &status) {
        if (!self || self->m_shown != showing)
            return; // another account is shown now
        --self->m_saving;
        if (!status.ok()) {
            UserMessages::showModal(self->m_button, status.error().message());
            if (self->m_saving == 0)
                self->m_turning = self->m_on;
            return;
        }
        self->showSaved(on);
    });
    if (!queued)
        return;
    ++m_saving;
    m_turning = on;
}

void AutomationSwitch::showSaved(bool on)
{
    paint(on);
    if (m_saving == 0)
        m_turning = on;
    if (changed)
        changed(on);
}
