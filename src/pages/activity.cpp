#include "pages/activity.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/stylegrid.h"

void ActivityPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StyleGrid2);
}

ActivityPage::ActivityPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
}

void ActivityPage::addLine(const QString &line)
{
    c.StyleGrid2->InsertRow(1, {line});
}
