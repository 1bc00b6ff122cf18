#pragma once
#include "platform/widgets/layoutbuilder.h"
#include "worker/accountsession.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <span>

class QComboBox;
class QLabel;
class TextField;

// The shortener service panel that the shortener settings window and the URL
// shortener window share: the service menu, the API key (a password field)
// and login fields with their captions, and the link to the chosen service's
// key page. Choosing a service fills the fields from the account's stored key
// and login for it; the fields show only for services that need them. What
// the panel decides is ShortenerForm's.
//
// Thread: GUI thread only.
class ShortenerPanel final : public QObject
{
    Q_OBJECT
public:
    // The panel's rows, at the same places in both windows.
    static std::span<const ControlRow> rows(); // shortenerpanel_layout.cpp

    ShortenerPanel(const ControlMap &map, AccountSession *session, std::function<void(const QUrl &)> openUrl,
                   QObject *parent);

    struct Controls
    {
        QComboBox *serviceMenu = nullptr;
        QLabel *keyLabel = nullptr;
        TextField *keyField = nullptr;
        QLabel *loginLabel = nullptr;
        TextField *loginField = nullptr;
        QLabel *bitlyKeyLinkLabel = nullptr;
        QLabel *suprKeyLinkLabel = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Selects the account's stored service (the default service when none
    // is usable) and fills the fields for it.
    void loadsettings();
    // The service menu's change: fills the key and login fields from the
    // account's stored values for the chosen service and shows the fields and
    // the key page link that it needs.
    void showServiceFields();

    int selected() const;
    QString key() const;
    QString login() const;
    AccountSession *session() const { return m_session; }

private:
    QPointer<AccountSession> m_session;
    std::function<void(const QUrl &)> m_openUrl;
};
