/*
 * Wires the service menu and the two link labels to the account's stored shortener settings. The
 * menu's change signal drives showServiceFields(), which refills the key and login fields from the
 * session and sets which controls show. loadsettings() selects the stored service and makes sure
 * showServiceFields() runs once for it.
 */
#include "windows/shortenerpanel.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/textfield.h"
#include "windows/shortenerform.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QLabel>

ShortenerPanel::ShortenerPanel(const ControlMap &map, AccountSession *session,
                               std::function<void(const QUrl &)> openUrl, QObject *parent)
    : QObject(parent), m_session(session), m_openUrl(std::move(openUrl))
{
    c.bind(map);
    EditMenu::attach(c.keyField);
    EditMenu::attach(c.loginField);
    const QStringList items = ShortenerForm::items();
    c.serviceMenu->addItems(items);
    // The menu is filled and set before its change signal is connected, so building the panel
    // reads nothing from the session yet.
    c.serviceMenu->setCurrentIndex(0);
    // Entries 1 and 2 of items() give the link captions, so the list must keep at least three
    // entries.
    c.bitlyKeyLinkLabel->setText(items[1] + QStringLiteral(" API Key & Login"));
    c.suprKeyLinkLabel->setText(items[2] + QStringLiteral(" API Key & Login"));
    connect(c.serviceMenu, &QComboBox::currentIndexChanged, this, &ShortenerPanel::showServiceFields);
    const auto link = [this](QLabel *label, int service) {
        EventHooks::onMouseDown(label, [this, service](int, int, bool) {
            if (m_openUrl)
                m_openUrl(ShortenerForm::keyPage(service));
            return false;
        });
    };
    link(c.bitlyKeyLinkLabel, 1);
    link(c.suprKeyLinkLabel, 2);
}

int ShortenerPanel::selected() const
{
    return c.serviceMenu->currentIndex();
}

QString ShortenerPanel::key() const
{
    return c.keyField->text();
}

QString ShortenerPanel::login() const
{
    return c.loginField->text();
}

void ShortenerPanel::loadsettings()
{
    // Cleared first so that a service without fields keeps no key or login of the one before.
    c.keyField->clear();
    c.loginField->clear();
    const QString stored = m_session ? m_session->setting(QStringLiteral("shortener")) : QString();
    const int index = ShortenerForm::indexOf(stored);
    // Setting the index the menu already has emits no change signal, so the fields are filled by a
    // direct call instead.
    if (index == c.serviceMenu->currentIndex())
        showServiceFields();
    else
        c.serviceMenu->setCurrentIndex(index);
}

void ShortenerPanel::showServiceFields()
{
    const int index = selected();
    // The menu reports -1 when it holds no item.
    if (index < 0)
        return;
    const bool fields = index != 0;
    // With no session, or once the QPointer has gone null, the fields keep whatever was typed.
    if (fields && m_session) {
        // The stored values replace whatever was typed for another service.
        c.keyField->setText(m_session->setting(ShortenerForm::keySetting(index)));
        c.loginField->setText(m_session->setting(ShortenerForm::loginSetting(index)));
    }
    for (QWidget *w : {static_cast<QWidget *>(c.keyLabel), static_cast<QWidget *>(c.keyField),
                       static_cast<QWidget *>(c.loginLabel), static_cast<QWidget *>(c.loginField)})
        w->setVisible(fields);
    c.bitlyKeyLinkLabel->setVisible(index == 1);
    c.suprKeyLinkLabel->setVisible(index == 2);
}
