#include "pages/manageusers.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QLineEdit>

void ManageUsersPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StyleGrid3);
    BIND(PictureButton19);
    BIND(PictureButton43);
    BIND(TextField2);
}

ManageUsersPage::ManageUsersPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    StyleGrid3_ControlCreated();
    connect(c.PictureButton19, &PictureButton::Action, this, &ManageUsersPage::PictureButton19_Action);
    connect(c.PictureButton43, &PictureButton::Action, this, &ManageUsersPage::PictureButton43_Action);
}

void ManageUsersPage::StyleGrid3_ControlCreated()
{
    c.StyleGrid3->SetHeaderText(1, Text::get(u"Module1.Twitter_Username"));
}

void ManageUsersPage::addAccount(const QString &login)
{
    c.StyleGrid3->AddRow({login});
}

int ManageUsersPage::selectedRow() const
{
    if (c.StyleGrid3->SelectedRows().size() != 1) {
        tell(Text::displayText(u"Module1.You_must_select_a_user_f"));
        return 0;
    }
    return c.StyleGrid3->FirstSelectedRow();
}

void ManageUsersPage::PictureButton19_Action()
{
    if (const int row = selectedRow())
        emit renameAccount(row, c.StyleGrid3->CellText(1, row));
}

void ManageUsersPage::PictureButton43_Action()
{
    if (const int row = selectedRow())
        emit optimizeAccount(c.StyleGrid3->CellText(1, row));
}
