/*
 * Runs the update offer window. The constructor builds the controls from rows(), binds them by
 * name and connects Download, Skip and the checkbox to the handlers below. Download hands the
 * installer address and the quit request to the injected services, then closes. Each click on the
 * checkbox writes its state for newversion to the global database.
 */
#include "windows/frmupdate.h"

#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "windows/updatecheck.h"

#include <QCheckBox>
#include <QPlainTextEdit>

frmupdate &frmupdate::shared(QWidget *parent, const Services &services)
{
    // The QPointer goes null once the window is destroyed, so the next call makes a new one; while
    // one exists, the parent and services of later calls are ignored.
    static QPointer<frmupdate> window;
    if (!window)
        window = new frmupdate(parent, services);
    return *window;
}

frmupdate::frmupdate(QWidget *parent, Services services)
    : ToolWindow(parent, QStringLiteral("frmupdate"), Text::get(u"Module1.Software_Update"), kDesignSize,
                 true, false),
      m_services(std::move(services))
{
    build(rows());
    c.bind(controls());
    c.changeLogArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditMenu::attach(c.changeLogArea);
    setTabOrder(c.changeLogArea, c.dontShowAgainCheck);
    connect(c.downloadButton, &PictureButton::Action, this, &frmupdate::downloadUpdate);
    connect(c.skipButton, &PictureButton::Action, this, &frmupdate::hide);
    connect(c.dontShowAgainCheck, &QCheckBox::clicked, this, &frmupdate::storeSkipChoice);
}

void frmupdate::downloadUpdate()
{
    if (m_services.openUrl)
        m_services.openUrl(UpdateCheck::installerUrl());
    if (m_services.quitSoon)
        m_services.quitSoon();
    close();
}

void frmupdate::storeSkipChoice()
{
    // With no database the click stores nothing and shows nothing.
    if (!m_services.db)
        return;
    // The version text is bound as a value: whatever the server sent stays the key.
    if (const DbStatus saved = m_services.db->setSkipUpdate(newversion, c.dontShowAgainCheck->isChecked());
        !saved)
        UserMessages::show(this, saved.error().message());
}
