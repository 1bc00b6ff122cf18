/*
 * Searches places by name in a task and puts the chosen place's coordinates into the input field.
 * The constructor binds the table, sets up the two-column result grid with its copy menu, and
 * wires the buttons and the attribution link. searchPlaces() clears the grid and runs
 * PlaceSearch::search as a task. Its result fills the grid, and Doinsert or a double-click copies
 * the selected row's coordinates and closes the window.
 */
#include "windows/frmlocation.h"

#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "windows/placesearch.h"

#include <QCloseEvent>
#include <QLabel>

frmlocation::frmlocation(TaskList &tasks, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmlocation"), Text::get(u"Windows.Place_Search_Title"),
                 kDesignSize),
      timeOutSeconds(PlaceSearch::kTimeOutSeconds)
{
    useTasks(tasks);
    build(rows());
    c.bind(controls());
    EditMenu::attach(c.placeField);
    setResizable({64, 64});
    CColumnResize *grid = c.placeGrid;
    grid->SetHeaderText(1, Text::get(u"Windows.Location_Column"));
    grid->SetHeaderText(2, Text::get(u"Windows.Coordinates_Column"));
    grid->SetColumnWidth(1, 420);
    grid->SetColumnWidth(2, 140);
    grid->SetRowColors(QColor(0xEB, 0xF5, 0xFF), Qt::white);
    grid->SetSelectionColor(QColor(0x72, 0xAC, 0xE8));
    grid->SetGridLineColor(QColor(0xB4, 0xB4, 0xB4));
    GridMenus::installCopyMenu(grid, [grid] {
        // The labels are built from the header texts each time this lambda runs.
        return QStringList{Text::get(u"Module1.Copy1") + grid->HeaderText(1),
                           Text::get(u"Module1.Copy1") + grid->HeaderText(2)};
    });
    connect(grid, &StyleGrid::CellDblClick, this, [this] { Doinsert(); });
    EventHooks::onMouseDown(c.attributionLabel, [this](int, int, bool) {
        if (openUrl)
            openUrl(QUrl(QStringLiteral("https://www.openstreetmap.org/copyright")));
        return false;
    });
    connect(c.searchButton, &PictureButton::Action, this, &frmlocation::searchPlaces);
    connect(c.insertButton, &PictureButton::Action, this, &frmlocation::Doinsert);
    connect(c.clearButton, &PictureButton::Action, this, &frmlocation::clearInput);
    connect(c.cancelButton, &PictureButton::Action, this, &frmlocation::close);
}

void frmlocation::searchPlaces()
{
    c.placeGrid->DeleteAllRows();
    const QString query = c.placeField->text();
    // The query and the time-out are copied, so the task reads no widget.
    const int timeOut = timeOutSeconds;
    // A newer search overtakes an older one, whose result is dropped.
    m_searching = startTask([query, timeOut](Task &) { return PlaceSearch::search(query, timeOut); },
                            [this](const PlaceSearch::Result &result) {
                                m_searching = false;
                                // The raw reply is passed on even when the search failed.
                                if (rawReply)
                                    rawReply(result.body);
                                if (!result.answered) {
                                    UserMessages::show(this, Text::get(u"Windows.Place_search_failed"));
                                    return;
                                }
                                // Repaints are held off while the rows are added and turned back
                                // on once at the end.
                                c.placeGrid->setUpdatesEnabled(false);
                                for (const PlaceSearch::Place &place : result.places)
                                    c.placeGrid->AddRow({place.name, place.coordinates});
                                c.placeGrid->setUpdatesEnabled(true);
                            });
}

void frmlocation::Doinsert()
{
    const int row = c.placeGrid->FirstSelectedRow();
    // Row numbers below 1 mean no selection; column 2 holds the coordinates.
    if (row < 1)
        return;
    if (input)
        input->setText(c.placeGrid->CellText(2, row));
    close();
}

void frmlocation::clearInput()
{
    // Clear empties the target field and closes the window without a search.
    if (input)
        input->clear();
    close();
}
