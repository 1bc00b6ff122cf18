#pragma once
// Writing control tables one control per line, and binding the built
// controls to a typed struct.
//
// A table is a list of rows made by the helpers of a LayoutScope, one helper
// per kind of control. The scope gives every row it makes the same parent and
// page; a nested container gets its own scope (`s.in("OptionsGroup")`). Each
// helper takes the control's name, its place in window coordinates and the
// kind's usual content (catalogue key, picture); anchors default to L T.
// What a row needs beyond that is chained: `.anchors()`, `.text()` (a literal,
// only for a row without a catalogue key), `.items()`, `.picture()`,
// `.hover()`, `.set({...})` for Settings, `.page()`, `.on({...})` for the
// events the control takes (a help icon takes MouseDown, MouseEnter and
// MouseExit without saying so), `.none({...})` for events it takes with an
// empty handler on purpose.
//
//     using namespace AnchorSet;
//     std::span<const ControlRow> followersRows()
//     {
//         const LayoutScope s;                 // the page's own root
//         const LayoutScope g = s.in("OptionsGroup");
//         // clang-format off
//         static const std::vector<ControlRow> rows = {
//             s.group("OptionsGroup", {230, 54, 557, 267}, "Module1.Search_Options", LTR),
//             g.label("KeywordLabel", {242, 83, 80, 20}, "Module1.Keyword_s").set({.fontPx = 12}),
//             g.field("KeywordField", {323, 81, 177, 22}),
//             g.button("SearchButton", {242, 242, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
//             g.label("ListLabel", {10, 10, 100, 20}).text("Black List"),
//         };
//         // clang-format on
//         return rows;
//     }
//
// Binding: a page keeps its controls in a struct with one typed pointer per
// control it uses, named by role, filled after building by `bind()`; a name
// the map lacks, or a control of another type, is a fault of the table
// (std::logic_error). The struct sits in the page's header, its bind() in the
// page's *_layout.cpp beside the table, the one place that names the controls
// of the table:
//
//     struct Controls
//     {
//         StyleGrid *accountGrid = nullptr;
//         PictureButton *openUserButton = nullptr;
//         void bind(const ControlMap &map);
//     };
//
//     void OverviewPage::Controls::bind(const ControlMap &map)
//     {
//         ControlBinder binder(map);
//         BIND_AS(accountGrid, "AccountGrid");
//         BIND_AS(openUserButton, "OpenUserButton");
//     }
//
// Thread: GUI thread only (building); the tables themselves are plain data.
#include "platform/widgets/layoutbuilder.h"

#include <initializer_list>

// One row under construction; converts to ControlRow.
class LayoutRow
{
public:
    explicit LayoutRow(ControlRow row) : m_row(std::move(row)) {}

    LayoutRow &anchors(Anchors anchors)
    {
        m_row.anchors = anchors;
        return *this;
    }
    // A literal caption or content; rows with a catalogue key leave it out.
    LayoutRow &text(const char *text)
    {
        m_row.text = QString::fromUtf8(text);
        return *this;
    }
    LayoutRow &items(QStringList items)
    {
        m_row.items = std::move(items);
        return *this;
    }
    LayoutRow &picture(const char *name)
    {
        m_row.picture = QString::fromLatin1(name);
        return *this;
    }
    LayoutRow &hover(const char *name)
    {
        m_row.hoverPicture = QString::fromLatin1(name);
        return *this;
    }
    // Settings that differ from the kind's defaults; a grid helper's grid
    // settings and a panel's page count stay unless these give their own.
    LayoutRow &set(Settings settings);
    LayoutRow &page(int page)
    {
        m_row.page = page;
        return *this;
    }
    LayoutRow &coords(Coords coords)
    {
        m_row.place.coords = coords;
        return *this;
    }
    // Events the control takes; each must reach a handler.
    LayoutRow &on(std::initializer_list<const char *> events)
    {
        for (const char *e : events)
            m_row.events.append(QString::fromLatin1(e));
        return *this;
    }
    // Events the control takes whose handlers do nothing on purpose.
    LayoutRow &none(std::initializer_list<const char *> events)
    {
        for (const char *e : events)
            m_row.emptyEvents.append(QString::fromLatin1(e));
        return *this;
    }

    operator ControlRow() const { return m_row; }
    const ControlRow &row() const { return m_row; }

private:
    ControlRow m_row;
};

// Makes rows with one parent and page. The default scope is the root of the
// map the table is built into (a page's own widget).
class LayoutScope
{
public:
    LayoutScope() = default;
    // Rows under the control `parent`; `page` is the page of a PagePanel
    // parent that shows them (-1: over all pages, or not a panel).
    explicit LayoutScope(const char *parent, int page = -1)
        : m_parent(QString::fromLatin1(parent)), m_page(page)
    {
    }
    // A scope for the contents of a container control (no page).
    LayoutScope in(const char *container, int page = -1) const { return LayoutScope(container, page); }

    QString parent() const { return m_parent; }
    int page() const { return m_page; }

    // clang-format off
    LayoutRow canvas(const char *name, Place place, const char *picture = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow helpIcon(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow label(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow field(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow area(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow popup(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow check(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow radio(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow group(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow pagePanel(const char *name, Place place, int pageCount, Anchors anchors = AnchorSet::LT) const;
    LayoutRow button(const char *name, Place place, const char *key, const char *picture, Anchors anchors = AnchorSet::LT) const;
    LayoutRow pushButton(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow wheel(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow progressBar(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow grid(const char *name, Place place, GridSettings grid, Anchors anchors = AnchorSet::LT) const;
    LayoutRow sortGrid(const char *name, Place place, GridSettings grid, Anchors anchors = AnchorSet::LT) const;
    LayoutRow resizeGrid(const char *name, Place place, GridSettings grid, Anchors anchors = AnchorSet::LT) const;
    LayoutRow timeControl(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow listBox(const char *name, Place place, const char *key = nullptr, Anchors anchors = AnchorSet::LT) const;
    LayoutRow html(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow separator(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow slider(const char *name, Place place, Anchors anchors = AnchorSet::LT) const;
    LayoutRow custom(const char *name, Place place, const char *className, Anchors anchors = AnchorSet::LT) const;
    // clang-format on

    // Any kind, for a helper of a page's own (as a title of a work page).
    LayoutRow row(Kind kind, const char *name, Place place, const char *key, Anchors anchors) const;

private:
    QString m_parent;
    int m_page = -1;
};

// Fills a struct of typed control pointers from a built map (see above).
class ControlBinder
{
public:
    explicit ControlBinder(const ControlMap &map) : m_map(map) {}

    // The control `name` as a T; a missing name or another type throws
    // std::logic_error naming the control.
    template <class T> void take(T *&field, const char *name)
    {
        QWidget *w = m_map.widget(QString::fromLatin1(name));
        field = dynamic_cast<T *>(w);
        if (!field)
            fail(name, w != nullptr);
    }

private:
    [[noreturn]] static void fail(const char *name, bool wrongType);
    const ControlMap &m_map;
};

// One line per control in a Controls struct's bind(): the field and the
// control share the name. Needs a ControlBinder named `binder` in scope.
#define BIND(field) binder.take(field, #field)
// One line per control in a Controls struct's bind() that names its field by
// role: `BIND_AS(startButton, "StartButton")` binds the field to the
// control of the layout table with that object name. The bind() functions sit
// in the *_layout.cpp files, beside the tables, so that the object names of
// the tables are written nowhere else.
#define BIND_AS(field, name) binder.take(field, name)
