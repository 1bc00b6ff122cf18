#include "pages/tools.h"

#include "pages/makerpages.h"
#include "platform/widgets/layouttable.h"

#include <QLabel>

void ToolsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StaticText410);
    BIND(StaticText4101);
}

ToolsPage::ToolsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connectLink(c.StaticText410, &MakerPages::proxyPartner);
    connectLink(c.StaticText4101, &MakerPages::vpsPartner);
}
