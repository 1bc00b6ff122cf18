#include "pages/tweetsearch.h"

#include "platform/widgets/layouttable.h"

#include <QGroupBox>
#include <QLabel>

void TweetSearchPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(GroupBox2);
    BIND(StaticText38);
    BIND(TextField4);
}

TweetSearchPage::TweetSearchPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
}
