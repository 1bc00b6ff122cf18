#pragma once
// The base of the five content pages (Tweets, Thank You Message, Send Direct
// Messages, RSS Feeds, Re-Tweets): the one place that decides what such a
// page does when the window shows another account.
//
// On a switch (and once as the page is built) it:
// - drops every connection from the account shown before to the page, so
//   that only the shown account's signals (its jobs' reloads, its run's
//   progress) ever reach the page;
// - shows the shown account's automation switch, when the page has one
//   (again once the account is open, when it is still opening);
// - lets the page connect the shown account (switchedTo(): what differs);
// - runs the page's load() at once, and again once the account's connection
//   is open when it is still opening.
//
// When the shown account is opened again, only its switch is shown anew.
//
// A page sets its switch with useSwitch(), overrides load() and, where it
// follows a signal of the account, switchedTo(); its constructor ends with
// accountSwitched(session()).
//
// Thread: GUI thread only.
#include "pages/page.h"

class AutomationSwitch;

class ContentPage : public Page
{
    Q_OBJECT
public:
    void accountSwitched(AccountSession *session) final;
    // The shown account opened again: its automation switch is shown anew.
    void accountReopened() override;

protected:
    explicit ContentPage(const PageSetup &setup);

    // The page's automation switch (null: none), shown for each account.
    void useSwitch(AutomationSwitch *sw) { m_switch = sw; }
    // The page connects what it follows of `shown` (null: no account shown).
    virtual void switchedTo(AccountSession *shown) { (void)shown; }

private:
    AutomationSwitch *m_switch = nullptr;
};
