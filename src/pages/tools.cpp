/*
 * Builds the Pro Tools page and links each offer's label to its partner page.
 */
#include "pages/tools.h"

#include "pages/makerpages.h"

#include <QLabel>

ToolsPage::ToolsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connectLink(c.proxyLinkLabel, &MakerPages::proxyPartner);
    connectLink(c.serverLinkLabel, &MakerPages::vpsPartner);
}
