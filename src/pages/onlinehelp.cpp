#include "pages/onlinehelp.h"

#include "pages/makerpages.h"
#include "pages/pagelist.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QTextBrowser>

void OnlineHelpPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(PictureButton3);
    BIND(PictureButton14);
    BIND(HTMLViewer1);
}

OnlineHelpPage::OnlineHelpPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connect(c.PictureButton3, &PictureButton::Action, this, &OnlineHelpPage::PictureButton3_Action);
    connect(c.PictureButton14, &PictureButton::Action, this, &OnlineHelpPage::PictureButton14_Action);
}

void OnlineHelpPage::PictureButton3_Action()
{
    // Every press loads the page again, also when it is the one shown.
    const QUrl page = MakerPages::tutorial();
    if (c.HTMLViewer1->source() == page)
        c.HTMLViewer1->reload();
    else
        c.HTMLViewer1->setSource(page);
}

void OnlineHelpPage::PictureButton14_Action()
{
    showScreen(Screen::Overview);
}
