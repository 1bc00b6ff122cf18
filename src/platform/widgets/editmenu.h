#pragma once
// The application's Edit menu: the menu bar's `EditMenu`, which is also the
// contextual menu of every text field and text area that offers one.
//
// build() fills a menu with the Edit items, in this order: EditUndo, a
// separator, EditCut, EditCopy, EditPaste, EditClear, a separator and
// EditSelectAll, captions from the catalogue. Each command acts on the text
// control that has the keyboard focus (a TextField's paste keeps to its
// LimitText). While the menu is open, an item is enabled only when it can act
// on that control; once it closes every item is enabled again, so the
// shortcuts keep working. The menu built last is the shared one.
//
// A control given the menu (attach(), or a MouseDown handler of its own that
// calls popUp()) shows that shared menu, the very same object and not a copy,
// at the pointer on a contextual click (EventHooks::isContextualClick). The
// press then goes on to the control like any other: it takes the keyboard
// focus, so the chosen command acts on the control that was clicked. Text
// fields and text areas that are not given the menu show no contextual menu
// at all.
//
// Thread: GUI thread only.
class QMenu;
class QWidget;

namespace EditMenu {

// Fills `menu` with the Edit items and makes it the shared Edit menu.
void build(QMenu *menu);
// The shared Edit menu, or null while none is built (or after it is gone).
QMenu *shared();

// Gives `control` (a text field or text area) the Edit menu as its
// contextual menu, as its MouseDown handler.
void attach(QWidget *control);
// For a MouseDown handler that does more: on a contextual click pops up the
// shared menu at the pointer and gives true; otherwise does nothing and
// gives false.
bool popUp(bool contextual);

} // namespace EditMenu
