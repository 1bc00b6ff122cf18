#pragma once
// The Search Trends work page (Nav::Trends): the worldwide trends and those
// of the account's own trend location, fetched off the GUI thread each time
// the side panel opens the page (Trends::fetch). One fetch at a time: a newer
// one supersedes the one running, whose result is dropped. A reply without
// trends leaves its grid as it was. Each grid has a copy menu for the
// selected trend or the whole list.
#include "pages/page.h"

#include <optional>

class ProgressWheel;
class SearchCentre;
class StyleGrid;

namespace Trends {
struct Result;
}

class TrendsPage final : public Page
{
    Q_OBJECT
public:
    explicit TrendsPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // trends_layout.cpp

    // Fetches the trends of the shown account.
    void load() override;
    // Puts a fetch's result into the grids.
    void showTrends(const Trends::Result &result);
    // The texts a grid's copy menu puts on the clipboard: the first selected
    // row, or every row each followed by a line end; nullopt for the first
    // when no row is selected.
    static std::optional<QString> selectionText(const StyleGrid &grid);
    static QString listText(const StyleGrid &grid);

    struct Controls
    {
        ProgressWheel *progressWheel = nullptr; // turns while a fetch runs
        StyleGrid *worldwideGrid = nullptr;
        StyleGrid *localGrid = nullptr;   // the account's trend location's
        void bind(const ControlMap &map); // trends_layout.cpp
    } c;

private:
    void installCopyMenu(StyleGrid *grid);
    static void fillGrid(StyleGrid *grid, const QStringList &names);

    SearchCentre *m_centre;
};
