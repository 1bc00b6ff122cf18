#include "pages/onlinehelp.h"

#include "pages/makerpages.h"
#include "pages/pagelist.h"
#include "platform/widgets/picturebutton.h"

#include <QTextBrowser>

OnlineHelpPage::OnlineHelpPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connect(c.homeButton, &PictureButton::Action, this, &OnlineHelpPage::loadTutorial);
    connect(c.doneButton, &PictureButton::Action, this, &OnlineHelpPage::showOverview);
}

void OnlineHelpPage::loadTutorial()
{
    // Every press loads the page again, also when it is the one shown.
    const QUrl page = MakerPages::tutorial();
    if (c.helpViewer->source() == page)
        c.helpViewer->reload();
    else
        c.helpViewer->setSource(page);
}

void OnlineHelpPage::showOverview()
{
    showScreen(Screen::Overview);
}
