#pragma once
// Pieces the content pages share beside the message-list frame: the file
// dialogs of Import and Export, and what follows a saved automation switch.
//
// Thread: GUI thread only.
#include <span>

class AccountSession;
class ContentFrame;
class StyleGrid;
class QWidget;
struct PageContext;

namespace ContentPages {

// Asks for a text file and imports it into the frame (cancel: nothing).
void importInto(QWidget *parent, ContentFrame &frame);
// Asks for a file name and writes the frame's texts to it (cancel: nothing).
void exportFrom(QWidget *parent, ContentFrame &frame);

// A column of the RSS and re-tweet grids: header text key and width.
struct GridColumn
{
    const char *key;
    int width;
};
// Gives the grid its headers and widths, and a copy menu with one item per
// column, "Copy" followed by the column's header.
void setUpColumns(StyleGrid *grid, std::span<const GridColumn> columns);

// A switch of the page `page` (Nav::WorkPage) was saved: its side-panel node
// shows `on` or `off`, and the account's overview row shows "Idle".
void switched(const PageContext &context, AccountSession *session, int page, bool on);

// The four automation switches: the work page of each and its setting key.
struct AutomationNode
{
    int page; // Nav::WorkPage
    const char *key;
};
std::span<const AutomationNode> automationNodes();
// The side-panel node of the page `page` shows `on` or `off`.
void markNode(const PageContext &context, int page, bool on);

} // namespace ContentPages
