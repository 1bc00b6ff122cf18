#pragma once
// The walk every layout table gets, over the control maps of one window as
// built: names unique across the window, parents present, catalogue keys
// known, each shown control inside its parent at the design size, every
// button's caption whole beside its icon at the design size, every
// control where its anchors put it at the design size and again after the
// window's root has grown, and, for a window built by its own code, every
// event a row lists reaching a handler.
#include "platform/widgets/layoutbuilder.h"
#include "platform/widgets/picturebutton.h"
#include "support/anchored.h"
#include "support/eventwiring.h"
#include "text/catalogue.h"

#include <QSet>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LayoutWalk {

// Where a control must stand inside its parent widget when that widget has
// its current size.
inline QRect expectedInParent(const QRect &design, const QRect &parentDesign, QSize parentNow, Anchors a)
{
    return anchoredRect(design.translated(-parentDesign.topLeft()), parentDesign.size(), parentNow, a);
}

inline void checkPlaces(const ControlMap &map, const char *when)
{
    for (const QString &name : map.names()) {
        const ControlRow *row = map.row(name);
        if (!row)
            continue; // made by hand (the side panel)
        QWidget *w = map.widget(name);
        if (auto *layout = AnchorLayout::find(w->parentWidget()))
            layout->relayout(); // a hidden page catches up with its size
        // The parent's window rectangle: the map's root, a control of the
        // map, or a page of a panel (which fills the panel).
        const QRect parent = map.windowRect(row->parent);
        EXPECT_EQ(w->geometry(),
                  expectedInParent(map.windowRect(name), parent, w->parentWidget()->size(), row->anchors))
            << when << ": " << name.toStdString();
    }
}

// The checks of each row of `map` at the design size; `names` gathers the
// names of the window. Returns how many controls the map has.
inline int checkRows(const ControlMap &map, QSet<QString> &names)
{
    int controls = 0;
    for (const QString &name : map.names()) {
        ++controls;
        // Names unique across the whole window (a map refuses a taken name
        // itself; pages could still repeat each other's).
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        const ControlRow *row = map.row(name);
        if (!row)
            continue;
        // Parents exist: the map refuses an unknown parent while building.
        if (!map.contains(row->parent)) {
            ADD_FAILURE() << name.toStdString() << ": no parent " << row->parent.toStdString();
            continue;
        }
        if (!row->key.isEmpty()) {
            EXPECT_TRUE(Text::contains(row->key)) << name.toStdString() << ": " << row->key.toStdString();
        }
        if (!row->set.cueKey.isEmpty()) {
            EXPECT_TRUE(Text::contains(row->set.cueKey)) << name.toStdString();
        }
        // Inside its parent at the design size (hidden lookup lists lie
        // outside on purpose; a pixel of the designer's frame edges may).
        if (row->set.visible.value_or(true)) {
            EXPECT_TRUE(map.windowRect(row->parent).adjusted(-1, -1, 1, 1).contains(map.windowRect(name)))
                << name.toStdString() << " lies outside "
                << (row->parent.isEmpty() ? std::string("the window") : row->parent.toStdString());
        }
        // A caption is never cut (at the design size, so with the control's
        // own width from its row).
        if (const auto *button = qobject_cast<const PictureButton *>(map.widget(name))) {
            if (auto *layout = AnchorLayout::find(button->parentWidget()))
                layout->relayout(); // a hidden page catches up with its size
            EXPECT_EQ(button->width(), map.windowRect(name).width()) << name.toStdString();
            EXPECT_TRUE(button->captionFits())
                << name.toStdString() << ": \"" << button->caption().toStdString() << "\" needs "
                << button->fontMetrics().horizontalAdvance(button->caption()) << " px, has "
                << button->captionRoom();
        }
    }
    return controls;
}

enum class Wiring {
    Checked,   // the window's own code built the map: every listed event must reach a handler
    NamesOnly, // the table was built alone: only the events' names are checked
};

// The events that rows of `map` list and that reach no handler, as
// "control: event".
inline QStringList unwiredEvents(const ControlMap &map)
{
    QStringList out;
    for (const QString &name : map.names())
        if (const ControlRow *row = map.row(name))
            for (const QString &event : row->events)
                if (!EventWiring::wired(map.widget(name), event))
                    out.append(name + QStringLiteral(": ") + event);
    return out;
}

// The events of each row of `map`: known names, and with Wiring::Checked a
// handler for each event the row lists (the empty ones by design aside).
inline void checkEvents(const ControlMap &map, Wiring wiring)
{
    for (const QString &name : map.names()) {
        const ControlRow *row = map.row(name);
        if (!row)
            continue;
        for (const QStringList *list : {&row->events, &row->emptyEvents})
            for (const QString &event : *list)
                EXPECT_TRUE(EventWiring::known(event))
                    << name.toStdString() << ": unknown event " << event.toStdString();
    }
    if (wiring == Wiring::Checked)
        for (const QString &missing : unwiredEvents(map))
            ADD_FAILURE() << missing.toStdString() << " reaches no handler";
}

// The whole walk over the maps of one window whose content is `root`, at its
// design size now; `root` is then resized to `grown`. Returns how many
// controls the maps have.
inline int walk(const std::vector<const ControlMap *> &maps, QWidget *root, QSize grown,
                Wiring wiring = Wiring::Checked)
{
    QSet<QString> names;
    int controls = 0;
    for (const ControlMap *map : maps) {
        controls += checkRows(*map, names);
        checkEvents(*map, wiring);
        checkPlaces(*map, "design size");
    }
    root->resize(grown);
    for (const ControlMap *map : maps)
        checkPlaces(*map, "grown");
    return controls;
}

} // namespace LayoutWalk
