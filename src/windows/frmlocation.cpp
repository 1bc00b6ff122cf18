#include "windows/frmlocation.h"

#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "windows/placesearch.h"
#include "windows/windowmessages.h"

#include <QCloseEvent>
#include <QLabel>

void frmlocation::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField1);
    BIND(PictureButton3);
    BIND(StyleGrid1);
    BIND(PictureButton2);
    BIND(PictureButton4);
    BIND(PictureButton1);
}

frmlocation::frmlocation(TaskList &tasks, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmlocation"), Text::get(u"Windows.Place_Search_Title"), kDesignSize),
      timeOutSeconds(PlaceSearch::kTimeOutSeconds)
{
    useTasks(tasks);
    build(rows());
    c.bind(controls());
    EditMenu::attach(c.TextField1);
    setResizable({64, 64});
    CColumnResize *grid = c.StyleGrid1;
    grid->SetHeaderText(1, Text::get(u"Windows.Location_Column"));
    grid->SetHeaderText(2, Text::get(u"Windows.Coordinates_Column"));
    grid->SetColumnWidth(1, 420);
    grid->SetColumnWidth(2, 140);
    grid->SetRowColors(QColor(0xEB, 0xF5, 0xFF), Qt::white);
    grid->SetSelectionColor(QColor(0x72, 0xAC, 0xE8));
    grid->SetGridLineColor(QColor(0xB4, 0xB4, 0xB4));
    GridMenus::installCopyMenu(grid, [grid] {
        return QStringList{Text::get(u"Module1.Copy1") + grid->HeaderText(1),
                           Text::get(u"Module1.Copy1") + grid->HeaderText(2)};
    });
    connect(grid, &StyleGrid::CellDblClick, this, [this] { Doinsert(); });
    EventHooks::onMouseDown(controls().widget(QStringLiteral("Label3")), [this](int, int, bool) {
        if (openUrl)
            openUrl(QUrl(QStringLiteral("https://www.openstreetmap.org/copyright")));
        return false;
    });
    connect(c.PictureButton1, &PictureButton::Action, this, &frmlocation::PictureButton1_Action);
    connect(c.PictureButton2, &PictureButton::Action, this, &frmlocation::PictureButton2_Action);
    connect(c.PictureButton3, &PictureButton::Action, this, &frmlocation::PictureButton3_Action);
    connect(c.PictureButton4, &PictureButton::Action, this, &frmlocation::PictureButton4_Action);
}



void frmlocation::PictureButton3_Action()
{
    c.StyleGrid1->DeleteAllRows();
    const QString query = c.TextField1->text();
    const int timeOut = timeOutSeconds;
    // A newer search overtakes an older one, whose result is dropped.
    m_searching = startTask(
        [query, timeOut](Task &) { return PlaceSearch::search(query, timeOut); },
        [this](const PlaceSearch::Result &result) {
            m_searching = false;
            if (rawReply)
                rawReply(result.body);
            if (!result.answered) {
                WindowMessages::show(this, Text::get(u"Windows.Place_search_failed"));
                return;
            }
            c.StyleGrid1->setUpdatesEnabled(false);
            for (const PlaceSearch::Place &place : result.places)
                c.StyleGrid1->AddRow({place.name, place.coordinates});
            c.StyleGrid1->setUpdatesEnabled(true);
        });
}

void frmlocation::Doinsert()
{
    const int row = c.StyleGrid1->FirstSelectedRow();
    if (row < 1)
        return;
    if (input)
        input->setText(c.StyleGrid1->CellText(2, row));
    close();
}

void frmlocation::PictureButton2_Action()
{
    Doinsert();
}

void frmlocation::PictureButton4_Action()
{
    if (input)
        input->clear();
    close();
}

void frmlocation::PictureButton1_Action()
{
    close();
}
