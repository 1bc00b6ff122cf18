/*
 * Runs the shortener settings window on the same panel as the shortener tool. The constructor
 * builds the panel's rows and its own Save and Cancel buttons, then loads the stored choice into
 * the panel. saveSettings checks the selected service and its fields and writes them through the
 * session. The window closes only after the write succeeds.
 */
#include "windows/frmurlsettings.h"

#include "platform/usermessages.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "windows/shortenerform.h"
#include "windows/shortenerpanel.h"
#include "worker/accountsession.h"

frmurlsettings::frmurlsettings(AccountSession *session, std::function<void(const QUrl &)> openUrl,
                               QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmurlsettings"), Text::get(u"Module1.URL_Shortener"), kDesignSize)
{
    build(ShortenerPanel::rows());
    build(rows());
    c.bind(controls());
    m_panel = new ShortenerPanel(controls(), session, std::move(openUrl), this);
    connect(c.cancelButton, &PictureButton::Action, this, &frmurlsettings::close);
    connect(c.saveButton, &PictureButton::Action, this, &frmurlsettings::saveSettings);
    m_panel->loadsettings();
}

void frmurlsettings::saveSettings()
{
    const int index = m_panel->selected();
    // With no service selected there is nothing to store, so the window just closes.
    if (index < 0) {
        close();
        return;
    }
    if (!ShortenerForm::hosted(index)) {
        UserMessages::show(this, Text::displayText(u"App.kNo_such_service"));
        return;
    }
    const ShortenerForm::Missing missing = ShortenerForm::check(index, m_panel->key(), m_panel->login());
    if (missing != ShortenerForm::Missing::Nothing) {
        UserMessages::show(this, Text::get(ShortenerForm::missingText(missing)));
        return;
    }
    AccountSession *session = m_panel->session();
    if (!session) {
        UserMessages::show(this, Text::get(u"Windows.No_account"));
        return;
    }
    // Stored off the GUI thread; the window closes once the choice is
    // stored, and stays with the message when it could not be.
    c.saveButton->setEnabled(false);
    // saveSettings reports whether the write was queued; when it was not, Save is re-enabled here
    // and the missing account is reported.
    const bool queued =
        session->saveSettings(ShortenerForm::settingsToSave(index, m_panel->key(), m_panel->login()), this,
                              [this](const DbStatus &saved) {
                                  // Save is enabled again on both outcomes, so a failed write can
                                  // be retried.
                                  c.saveButton->setEnabled(true);
                                  if (!saved) {
                                      UserMessages::show(this, saved.error().message());
                                      return;
                                  }
                                  close();
                              });
    if (!queued) {
        c.saveButton->setEnabled(true);
        UserMessages::show(this, Text::get(u"Windows.No_account"));
    }
}
