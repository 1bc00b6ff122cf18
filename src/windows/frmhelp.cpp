/*
 * Keeps one help window alive through a guarded static pointer and fills it on demand; parent
 * matters only when a new window is made.
 */
#include "windows/frmhelp.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QPlainTextEdit>

frmhelp &frmhelp::shared(QWidget *parent)
{
    static QPointer<frmhelp> window;
    // The pointer becomes null once the window is deleted, and the next call makes a new window.
    if (!window)
        window = new frmhelp(parent);
    return *window;
}

void frmhelp::showText(QWidget *parent, const QString &text)
{
    frmhelp &window = shared(parent);
    window.c.helpArea->setPlainText(text);
    window.showModal();
}

frmhelp::frmhelp(QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmhelp"), Text::get(u"Module1.Help1"), kDesignSize, true, false)
{
    build(rows());
    c.bind(controls());
    c.helpArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.helpArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EditMenu::attach(c.helpArea);
    connect(c.closeButton, &PictureButton::Action, this, &frmhelp::hide);
}
