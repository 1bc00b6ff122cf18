#include "windows/shortenerpanel.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/textfield.h"
#include "windows/shortenerform.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QLabel>

void ShortenerPanel::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(PopupMenu1);
    BIND(Label1);
    BIND(TextField1);
    BIND(Label2);
    BIND(TextField2);
    BIND(Label3);
    BIND(Label4);
}

ShortenerPanel::ShortenerPanel(const ControlMap &map, AccountSession *session,
                               std::function<void(const QUrl &)> openUrl, QObject *parent)
    : QObject(parent), m_session(session), m_openUrl(std::move(openUrl))
{
    c.bind(map);
    EditMenu::attach(c.TextField1);
    EditMenu::attach(c.TextField2);
    const QStringList items = ShortenerForm::items();
    c.PopupMenu1->addItems(items);
    c.PopupMenu1->setCurrentIndex(0);
    c.Label3->setText(items[1] + QStringLiteral(" API Key & Login"));
    c.Label4->setText(items[2] + QStringLiteral(" API Key & Login"));
    connect(c.PopupMenu1, &QComboBox::currentIndexChanged, this, &ShortenerPanel::PopupMenu1_Change);
    const auto link = [this](QLabel *label, int service) {
        EventHooks::onMouseDown(label, [this, service](int, int, bool) {
            if (m_openUrl)
                m_openUrl(ShortenerForm::keyPage(service));
            return false;
        });
    };
    link(c.Label3, 1);
    link(c.Label4, 2);
}

int ShortenerPanel::selected() const
{
    return c.PopupMenu1->currentIndex();
}

QString ShortenerPanel::key() const
{
    return c.TextField1->text();
}

QString ShortenerPanel::login() const
{
    return c.TextField2->text();
}

void ShortenerPanel::loadsettings()
{
    c.TextField1->clear();
    c.TextField2->clear();
    const QString stored = m_session ? m_session->setting(QStringLiteral("shortener")) : QString();
    const int index = ShortenerForm::indexOf(stored);
    if (index == c.PopupMenu1->currentIndex())
        PopupMenu1_Change();
    else
        c.PopupMenu1->setCurrentIndex(index);
}

void ShortenerPanel::PopupMenu1_Change()
{
    const int index = selected();
    if (index < 0)
        return;
    const bool fields = index != 0;
    if (fields && m_session) {
        // The stored values replace whatever was typed for another service.
        c.TextField1->setText(m_session->setting(ShortenerForm::keySetting(index)));
        c.TextField2->setText(m_session->setting(ShortenerForm::loginSetting(index)));
    }
    for (QWidget *w : {static_cast<QWidget *>(c.Label1), static_cast<QWidget *>(c.TextField1),
                       static_cast<QWidget *>(c.Label2), static_cast<QWidget *>(c.TextField2)})
        w->setVisible(fields);
    c.Label3->setVisible(index == 1);
    c.Label4->setVisible(index == 2);
}
