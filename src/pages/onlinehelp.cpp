/*
 * Builds the online help screen and binds its controls. The home button loads the tutorial page
 * into the viewer, and Done shows the accounts overview.
 */
#include "pages/onlinehelp.h"

#include "pages/makerpages.h"
#include "pages/pagelist.h"
#include "platform/widgets/htmlviewer.h"
#include "platform/widgets/picturebutton.h"

OnlineHelpPage::OnlineHelpPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connect(c.homeButton, &PictureButton::Action, this, &OnlineHelpPage::loadTutorial);
    connect(c.doneButton, &PictureButton::Action, this, &OnlineHelpPage::showOverview);
}

void OnlineHelpPage::loadTutorial()
{
    c.helpViewer->load(MakerPages::tutorial());
}

void OnlineHelpPage::showOverview()
{
    showScreen(Screen::Overview);
}
