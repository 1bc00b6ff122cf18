#include "windows/frmupdate.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "windows/updatecheck.h"
#include "windows/windowmessages.h"

#include <QCheckBox>
#include <QPlainTextEdit>

void frmupdate::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField1);
    BIND(CheckBox1);
    BIND(PictureButton1);
    BIND(PictureButton2);
}

frmupdate &frmupdate::shared(QWidget *parent, const Services &services)
{
    static QPointer<frmupdate> window;
    if (!window)
        window = new frmupdate(parent, services);
    return *window;
}

frmupdate::frmupdate(QWidget *parent, Services services)
    : ToolWindow(parent, QStringLiteral("frmupdate"), Text::get(u"Module1.Software_Update"), kDesignSize, true,
                 false),
      m_services(std::move(services))
{
    build(rows());
    c.bind(controls());
    c.TextField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditMenu::attach(c.TextField1);
    setTabOrder(c.TextField1, c.CheckBox1);
    connect(c.PictureButton1, &PictureButton::Action, this, &frmupdate::PictureButton1_Action);
    connect(c.PictureButton2, &PictureButton::Action, this, &frmupdate::PictureButton2_Action);
    connect(c.CheckBox1, &QCheckBox::clicked, this, &frmupdate::CheckBox1_Action);
}

void frmupdate::PictureButton1_Action()
{
    if (m_services.openUrl)
        m_services.openUrl(UpdateCheck::installerUrl());
    if (m_services.quitSoon)
        m_services.quitSoon();
    close();
}

void frmupdate::PictureButton2_Action()
{
    hide();
}

void frmupdate::CheckBox1_Action()
{
    if (!m_services.db)
        return;
    // The version text is bound as a value: whatever the server sent stays the key.
    if (const DbStatus saved = m_services.db->setSkipUpdate(newversion, c.CheckBox1->isChecked()); !saved)
        WindowMessages::show(this, saved.error().message());
}
