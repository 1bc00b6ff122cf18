#pragma once
// The two behaviours the content pages' grids share: a message column that
// follows the grid's width, and a contextual "Copy" menu over the one selected
// row. Built once here for every grid that wants them.
//
// Thread: GUI thread only.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class StyleGrid;

namespace GridMenus {

// On every resize of the grid, column 1 becomes the grid's width minus 20.
void fitColumnToWidth(StyleGrid *grid);

// A contextual click while exactly one row is selected pops up a menu with
// one item per caption (caption i copies column i + 1); choosing an item puts
// that cell's text of the row selected at the click on the clipboard. No
// menu with no row or several rows selected. The press is never consumed, so
// the grid goes on with its own handling. `captions` is asked at each click.
// Takes the grid's onMouseDown.
void installCopyMenu(StyleGrid *grid, std::function<QStringList()> captions);

// The text the copy of `column` takes: the cell of the one selected row;
// nullopt when not exactly one row is selected.
std::optional<QString> copyText(const StyleGrid &grid, int column);

} // namespace GridMenus
