/*
 * Builds the Edit menu and sends each command to whichever text control holds the focus, cast to
 * QLineEdit, QPlainTextEdit or QTextEdit. Before the menu shows, focusedAbilities() reads that
 * control's state and enables only the items that can act; on hiding, every item is enabled again.
 * The built menu is kept in a guarded pointer so shared() and popUp() can show it as a contextual
 * menu. attach() wires it to a control's MouseDown without consuming the press.
 */
#include "platform/widgets/editmenu.h"

#include "platform/widgets/eventhooks.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// A QPointer, so shared() gives null once the menu is destroyed.
QPointer<QMenu> g_shared;

// The platform's standard editing commands on the focused text control.
template <typename F> void editFocused(F command)
{
    QWidget *focus = QApplication::focusWidget();
    // If the focused widget is of any other type, the command does nothing.
    if (auto *w = qobject_cast<QLineEdit *>(focus))
        command(w);
    else if (auto *w = qobject_cast<QPlainTextEdit *>(focus))
        command(w);
    else if (auto *w = qobject_cast<QTextEdit *>(focus))
        command(w);
}

void paste()
{
    // TextField::paste cuts the text to the field's LimitText; QLineEdit's
    // own would not.
    if (auto *field = qobject_cast<TextField *>(QApplication::focusWidget()))
        field->paste();
    else
        editFocused([](auto *w) { w->paste(); });
}

void deleteSelection()
{
    QWidget *focus = QApplication::focusWidget();
    // A read-only control is left untouched. The line edit uses del(), while the text areas remove
    // the cursor's selection.
    if (auto *w = qobject_cast<QLineEdit *>(focus)) {
        if (!w->isReadOnly())
            w->del();
    } else if (auto *w = qobject_cast<QPlainTextEdit *>(focus)) {
        if (!w->isReadOnly())
            w->textCursor().removeSelectedText();
    } else if (auto *w = qobject_cast<QTextEdit *>(focus)) {
        if (!w->isReadOnly())
            w->textCursor().removeSelectedText();
    }
}

// What the focused control allows now.
struct Abilities
{
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool clear = false;
    bool selectAll = false;
};

template <typename Area> Abilities areaAbilities(const Area *w)
{
    const bool selection = w->textCursor().hasSelection();
    const bool editable = !w->isReadOnly();
    Abilities a;
    a.undo = editable && w->document()->isUndoAvailable();
    // Cut and Clear need both an editable control and a selection; Copy needs only the selection.
    a.cut = a.clear = editable && selection;
    a.copy = selection;
    a.paste = editable && !QGuiApplication::clipboard()->text().isEmpty();
    a.selectAll = !w->document()->isEmpty();
    return a;
}

Abilities focusedAbilities()
{
    QWidget *focus = QApplication::focusWidget();
    if (const auto *w = qobject_cast<const QLineEdit *>(focus)) {
        const bool editable = !w->isReadOnly();
        // A field with any echo mode other than Normal allows no Cut or Copy, though Clear still
        // works on a selection.
        const bool shown = w->echoMode() == QLineEdit::Normal;
        Abilities a;
        a.undo = editable && w->isUndoAvailable();
        a.cut = editable && shown && w->hasSelectedText();
        a.copy = shown && w->hasSelectedText();
        a.clear = editable && w->hasSelectedText();
        a.paste = editable && !QGuiApplication::clipboard()->text().isEmpty();
        a.selectAll = !w->text().isEmpty();
        return a;
    }
    if (const auto *w = qobject_cast<const QPlainTextEdit *>(focus))
        return areaAbilities(w);
    if (const auto *w = qobject_cast<const QTextEdit *>(focus))
        return areaAbilities(w);
    // With no text control focused, every item is disabled while the menu is open.
    return {};
}

QAction *item(QMenu *menu, const char *name, QStringView key, const QKeySequence &shortcut, void (*command)())
{
    QAction *a = menu->addAction(Text::get(key));
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The menu is the context object, so the connection ends with the menu. Capture-less lambdas
    // convert to this function pointer.
    QObject::connect(a, &QAction::triggered, menu, command);
    return a;
}

} // namespace

void EditMenu::build(QMenu *menu)
{
    QAction *undo = item(menu, "EditUndo", u"Module1.Undo", QKeySequence::Undo,
                         [] { editFocused([](auto *w) { w->undo(); }); });
    menu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    QAction *cut = item(menu, "EditCut", u"Module1.Cut", QKeySequence::Cut,
                        [] { editFocused([](auto *w) { w->cut(); }); });
    QAction *copy = item(menu, "EditCopy", u"Module1.Copy", QKeySequence::Copy,
                         [] { editFocused([](auto *w) { w->copy(); }); });
    QAction *pasteItem = item(menu, "EditPaste", u"Module1.Paste", QKeySequence::Paste, paste);
    QAction *clear = item(menu, "EditClear", u"App.kEditClear", QKeySequence(), deleteSelection);
    menu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    QAction *selectAll = item(menu, "EditSelectAll", u"Module1.Select_All", QKeySequence::SelectAll,
                              [] { editFocused([](auto *w) { w->selectAll(); }); });

    // Enablement is computed each time the menu opens, from whichever control has the focus at
    // that moment.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [=] {
        const Abilities a = focusedAbilities();
        undo->setEnabled(a.undo);
        cut->setEnabled(a.cut);
        copy->setEnabled(a.copy);
        pasteItem->setEnabled(a.paste);
        clear->setEnabled(a.clear);
        selectAll->setEnabled(a.selectAll);
    });
    // A disabled item would also turn its shortcut off.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [=] {
        for (QAction *a : {undo, cut, copy, pasteItem, clear, selectAll})
            a->setEnabled(true);
    });
    // Each build replaces the shared menu. An earlier menu keeps its items but is no longer the
    // one shared() and popUp() return.
    g_shared = menu;
}

QMenu *EditMenu::shared()
{
    return g_shared.data();
}

bool EditMenu::popUp(bool contextual)
{
    if (!contextual)
        return false;
    if (QMenu *menu = shared())
        menu->popup(QCursor::pos());
    // Returns true on any contextual click, even when no menu is built and nothing shows.
    return true;
}

void EditMenu::attach(QWidget *control)
{
    // The Edit menu replaces the control's own contextual menu.
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    EventHooks::onMouseDown(control, [](int, int, bool contextual) {
        popUp(contextual);
        // Returning false lets the press go on to the control, so the control takes the focus that
        // the chosen command acts on.
        return false;
    });
}
