#include "pages/contentpage.h"

#include "pages/contentaccess.h"
#include "worker/accountsession.h"

ContentPage::ContentPage(const PageSetup &setup) : Page(setup) {}

void ContentPage::accountSwitched(AccountSession *session)
{
    // A job of an account shown earlier would reload the grid of the one shown
    // now (a reload clears the selection and holds the grid for its read).
    if (AccountSession *previous = this->session())
        disconnect(previous, nullptr, this, nullptr);
    Page::accountSwitched(session);
    if (m_switch) {
        ContentAccess::attach(*m_switch, session);
        // Until the account is open its settings may not be read yet: the
        // switch is shown again from what is stored once they are.
        if (session && !session->isReady())
            connect(session, &AccountSession::ready, this, [this, session] {
                if (this->session() == session)
                    ContentAccess::attach(*m_switch, session);
            });
    }
    switchedTo(session);
    ContentAccess::reloadWhenReady(session, this);
    load();
}

void ContentPage::accountReopened()
{
    if (m_switch)
        ContentAccess::attach(*m_switch, session());
}
