/*
 * Shows the worldwide and local trends for the shown account. load asks the SearchCentre for that
 * account's search identity. If it is valid, load turns the wheel and starts a fetch on the
 * centre's task runner, and the fetch keeps checking whether the task has been asked to stop.
 * showTrends fills whichever lists came back and stops the wheel. Both grids get a context menu
 * that copies the selected row or the whole list.
 */
#include "pages/trends.h"

#include "jobs/trends.h"
#include "platform/task.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "program/searchcentre.h"
#include "text/catalogue.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

TrendsPage::TrendsPage(const PageSetup &setup) : Page(setup), m_centre(setup.context->searches)
{
    build(rows());
    c.bind(controls());
    installCopyMenu(c.worldwideGrid);
    installCopyMenu(c.localGrid);
}

void TrendsPage::load()
{
    // accountOf may be unset. Then the account is default-made, and if it is not valid nothing is
    // fetched and the wheel is left as it was.
    const SearchAccount account = m_centre->accountOf ? m_centre->accountOf(session()) : SearchAccount();
    if (!account.isValid())
        return;
    c.progressWheel->setVisible(true);
    // One slot: a newer fetch supersedes the running one.
    m_centre->tasks().start(
        QStringLiteral("trends"), this,
        [build = account.request](Task &task) {
            // Only the request is captured, not the page, so the fetch reads nothing of the page
            // while it runs.
            return Trends::fetch(build, [&task] { return task.stopRequested(); });
        },
        [this](const Trends::Result &result) { showTrends(result); });
}

void TrendsPage::showTrends(const Trends::Result &result)
{
    // An unavailable local result replaces the local list with one explanatory row. A result with
    // neither flag nor list leaves that grid's old rows in place. The same holds for a missing
    // worldwide list.
    if (result.localUnavailable)
        fillGrid(c.localGrid, {Text::get(u"App.kLocal_trends_unavailable")});
    else if (result.local)
        fillGrid(c.localGrid, *result.local);
    if (result.worldwide)
        fillGrid(c.worldwideGrid, *result.worldwide);
    c.progressWheel->setVisible(false);
}

void TrendsPage::fillGrid(StyleGrid *grid, const QStringList &names)
{
    // Painting is held off while the rows are replaced, so a long list repaints only once.
    grid->setUpdatesEnabled(false);
    grid->DeleteAllRows();
    for (const QString &name : names)
        grid->AddRow({name});
    grid->setUpdatesEnabled(true);
}

std::optional<QString> TrendsPage::selectionText(const StyleGrid &grid)
{
    const int row = grid.FirstSelectedRow();
    // Rows count from 1, so any value below 1 means no row is selected. Column 1 holds the trend
    // name.
    if (row < 1)
        return std::nullopt;
    return grid.CellText(1, row);
}

QString TrendsPage::listText(const StyleGrid &grid)
{
    QString text;
    // Each name is followed by a newline, so two rows "a" and "b" give "a\nb\n", and an empty grid
    // gives an empty string.
    for (int row = 1; row <= grid.Rows(); ++row)
        text += grid.CellText(1, row) + QLatin1Char('\n');
    return text;
}

void TrendsPage::installCopyMenu(StyleGrid *grid)
{
    grid->onMouseDown = [grid](int, int, bool contextual) {
        // Only a contextual press while a row is selected opens the menu. Any other press returns
        // at once without one.
        if (!contextual || grid->FirstSelectedRow() < 1)
            return false;
        auto *menu = new QMenu(grid);
        // The menu is parented to the grid and deletes itself when it closes, so the menu from
        // each right-click is freed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(menu->addAction(Text::get(u"Module1.Copy_Selection_To_Clipbo")), &QAction::triggered,
                         grid, [grid] {
                             if (const std::optional<QString> text = selectionText(*grid))
                                 QGuiApplication::clipboard()->setText(*text);
                         });
        QObject::connect(menu->addAction(Text::get(u"Module1.Copy_Entire_List_To_Clip")), &QAction::triggered,
                         grid, [grid] { QGuiApplication::clipboard()->setText(listText(*grid)); });
        // popup returns at once. The actions run later through the connections above, and because
        // grid is their context they go away with it.
        menu->popup(QCursor::pos());
        return false;
    };
}
