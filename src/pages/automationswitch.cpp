/*
 * Keeps the automation button in step with one stored setting across accounts. show() paints the
 * shown account's value, and toggle() queues a write through save and counts it in that account's
 * Writes entry. ended() settles the entry when the outcome comes back. The button changes only
 * after a successful write, or back to the stored value after a failure.
 */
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

void AutomationSwitch::show(const QObject *account, const QString &login, bool on)
{
    // Entries of accounts that are gone (removed) can never end.
    for (auto it = m_writes.begin(); it != m_writes.end();)
        it = it->account ? std::next(it) : m_writes.erase(it);
    m_account = account;
    m_login = login;
    const auto it = m_writes.constFind(account);
    paint(it != m_writes.constEnd() ? it->stored : on);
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
    // Counted before it is queued: an outcome may come back at once.
    Writes &w = m_writes[m_account];
    // The first write of a run records the account and takes the value shown as the stored one.
    if (w.saving == 0) {
        w.account = m_account;
        w.stored = m_on;
    }
    // A press while a write is on its way turns from the value that write
    // stores, so two quick presses end where the user expects.
    const bool on = !(w.saving > 0 ? w.turning : m_on);
    const bool turningBefore = w.turning;
    ++w.saving;
    w.turning = on;
    const QPointer<AutomationSwitch> self(this);
    const QObject *account = m_account;
    const QString login = m_login;
    const bool queued =
        save(m_key, StoredText::Bool2Str(on), [self, account, login, on](const DbStatus &status) {
            if (self)
                self->ended(account, login, on, status);
        });
    // When nothing was queued the press is undone: the previous target comes back, and an entry
    // with no other writes is removed.
    if (queued)
        return;
    if (const auto it = m_writes.find(account); it != m_writes.end()) {
        it->turning = turningBefore;
        if (--it->saving == 0)
            m_writes.erase(it);
    }
}

void AutomationSwitch::ended(const QObject *account, const QString &login, bool on, const DbStatus &status)
{
    const auto it = m_writes.find(account);
    if (it == m_writes.end())
        return;
    Writes &w = *it;
    --w.saving;
    // Only a success moves the stored value; a failed write leaves the one before it.
    if (status.ok())
        w.stored = on;
    if (w.saving == 0)
        w.turning = w.stored;
    const bool stored = w.stored;
    if (w.saving == 0)
        m_writes.erase(it);
    const bool shown = account == m_account;
    if (!status.ok()) {
        // For example, with off stored, a press to on that fails puts the button back to off.
        if (shown)
            paint(stored); // what the setting holds
        const QString message = status.error().message();
        UserMessages::showModal(m_button,
                                shown ? message : Text::get(u"App.kSwitch_not_saved").arg(login, message));
        return;
    }
    if (shown)
        showSaved(on);
}

void AutomationSwitch::showSaved(bool on)
{
    paint(on);
    if (changed)
        changed(on);
}
