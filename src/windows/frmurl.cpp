/*
 * Runs the URL shortener tool window. The constructor builds the shortener panel's rows and this
 * window's own rows into one control map, and hands that map to a ShortenerPanel that handles the
 * service, key and login. shortenLink validates the input and saves the service choice through the
 * session; once the save succeeds, it starts a Task. shortened takes the Task's result, records it
 * in the link history and appends it to the target. m_running and the disabled Insert button allow
 * only one request at a time.
 */
#include "windows/frmurl.h"

#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "windows/frmurlhistory.h"
#include "windows/shortenerform.h"
#include "windows/shortenerpanel.h"
#include "worker/accountsession.h"

#include <QCloseEvent>
#include <QComboBox>

frmurl::frmurl(AccountSession *session, TaskList &tasks, std::function<void(const QUrl &)> openUrl,
               QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmurl"), Text::get(u"Module1.URL_Shortener"), kDesignSize)
{
    useTasks(tasks);
    build(ShortenerPanel::rows());
    build(rows());
    c.bind(controls());
    // The panel receives the map that holds the controls of both tables.
    m_panel = new ShortenerPanel(controls(), session, std::move(openUrl), this);
    setTabOrder(c.longLinkField, m_panel->c.serviceMenu);
    EditMenu::attach(c.longLinkField);
    connect(c.cancelButton, &PictureButton::Action, this, &frmurl::close);
    connect(c.insertButton, &PictureButton::Action, this, &frmurl::shortenLink);
    m_panel->loadsettings();
}

void frmurl::shortenLink()
{
    if (m_running)
        return;
    const QString longUrl = c.longLinkField->text().trimmed();
    if (longUrl.size() < 8) {
        close();
        return;
    }
    const int index = m_panel->selected();
    if (!ShortenerForm::hosted(index)) {
        UserMessages::show(this, Text::displayText(u"App.kNo_such_service"));
        return;
    }
    const QString key = m_panel->key();
    const QString login = m_panel->login();
    const ShortenerForm::Missing missing = ShortenerForm::check(index, key, login);
    if (missing != ShortenerForm::Missing::Nothing) {
        UserMessages::show(this, Text::get(ShortenerForm::missingText(missing)));
        return;
    }
    AccountSession *session = m_panel->session();
    if (!session || !session->isReady()) {
        UserMessages::show(this, Text::get(u"Windows.No_account"));
        return;
    }
    // The choice is stored first (off the GUI thread); the link is shortened
    // once it is, and not when it could not be.
    c.insertButton->setEnabled(false);
    const Posting::ShortenerChoice choice = ShortenerForm::choice(index, key, login);
    session->saveSettings(ShortenerForm::settingsToSave(index, key, login), this,
                          [this, choice, longUrl](const DbStatus &saved) {
                              // A failed save re-enables Insert and starts no Task, so the user
                              // can try again.
                              if (!saved) {
                                  c.insertButton->setEnabled(true);
                                  UserMessages::show(this, saved.error().message());
                                  return;
                              }
                              // startTask's result becomes m_running; when no Task was started,
                              // Insert is enabled again right away.
                              m_running = startTask(
                                  [choice, longUrl](Task &) { return Posting::shortenURL(choice, longUrl); },
                                  [this, longUrl](const QString &shortUrl) { shortened(longUrl, shortUrl); });
                              c.insertButton->setEnabled(!m_running);
                          });
}

void frmurl::shortened(const QString &longUrl, const QString &shortUrl)
{
    // m_running is cleared first, so a later Insert can run even when this reply is rejected.
    m_running = false;
    c.insertButton->setEnabled(true);
    const QString link = shortUrl.trimmed();
    if (!ShortenerForm::usable(link)) {
        UserMessages::show(this, Text::displayText(u"Module1.Error_shortening_URL_pl"));
        return;
    }
    AccountSession *session = m_panel->session();
    // Without a session the link is still inserted; only the history row is not written.
    if (session)
        frmurlhistory::remember(*session, parentWidget(), longUrl, link);
    target.append(link);
    close();
}
