/*
 * Grid behaviours wired through the grid's own resize signal and onMouseDown hook. The copy menu
 * reads the selected row through copyText when it pops up, so what each item puts on the clipboard
 * does not depend on later changes to the selection.
 */
#include "platform/widgets/gridmenus.h"

#include "platform/widgets/stylegrid.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

namespace GridMenus {

void fitColumnToWidth(StyleGrid *grid)
{
    // The grid is the connection's context, so the connection ends with the grid; a width of 300
    // gives column 1 a width of 280.
    QObject::connect(grid, &StyleGrid::ControlResized, grid,
                     [grid] { grid->SetColumnWidth(1, grid->GridWidth() - 20); });
}

std::optional<QString> copyText(const StyleGrid &grid, int column)
{
    const QList<int> rows = grid.SelectedRows();
    if (rows.size() != 1)
        return std::nullopt;
    return grid.CellText(column, rows.first());
}

void installCopyMenu(StyleGrid *grid, std::function<QStringList()> captions)
{
    // Replaces any earlier onMouseDown of the grid; every path returns false.
    grid->onMouseDown = [grid, captions = std::move(captions)](int, int, bool contextual) {
        if (!contextual || grid->SelectedRows().size() != 1)
            return false;
        // The texts are taken now: the menu copies the row selected at the click.
        QStringList texts;
        const QStringList items = captions();
        for (int c = 1; c <= items.size(); ++c)
            texts << copyText(*grid, c).value_or(QString());
        // Owned by the grid and deleted when it closes, so menus from repeated clicks do not pile
        // up.
        auto *menu = new QMenu(grid);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (int i = 0; i < items.size(); ++i) {
            QAction *action = menu->addAction(items[i]);
            action->setData(QStringLiteral("copy"));
            // Each action keeps its own copy of its text.
            QObject::connect(action, &QAction::triggered, menu,
                             [text = texts[i]] { QGuiApplication::clipboard()->setText(text); });
        }
        // Placed at the pointer's current screen position, not at the press coordinates.
        menu->popup(QCursor::pos());
        return false;
    };
}

} // namespace GridMenus
