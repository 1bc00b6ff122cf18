#include "windows/frmhelp.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QPlainTextEdit>

void frmhelp::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField1);
    BIND(PictureButton1);
}

frmhelp &frmhelp::shared(QWidget *parent)
{
    static QPointer<frmhelp> window;
    if (!window)
        window = new frmhelp(parent);
    return *window;
}

void frmhelp::showText(QWidget *parent, const QString &text)
{
    frmhelp &window = shared(parent);
    window.c.TextField1->setPlainText(text);
    window.showModal();
}

frmhelp::frmhelp(QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmhelp"), Text::get(u"Module1.Help1"), kDesignSize, true, false)
{
    build(rows());
    c.bind(controls());
    c.TextField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.TextField1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EditMenu::attach(c.TextField1);
    connect(c.PictureButton1, &PictureButton::Action, this, &frmhelp::PictureButton1_Action);
}

void frmhelp::PictureButton1_Action()
{
    hide();
}
