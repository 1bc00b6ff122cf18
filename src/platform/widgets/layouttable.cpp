/*
 * Turns the one-line helpers of a LayoutScope into ControlRow values and fails the binding of a
 * missing or mistyped control. Every helper goes through row(), which stamps the scope's parent
 * and page on a new row together with the name and catalogue key; the helper then chains what its
 * kind needs, such as a picture, events, grid settings or a page count. Grid and panel helpers
 * store their values through LayoutRow::set(), so a table's own later `.set({...})` keeps them
 * unless it gives its own.
 */
#include "platform/widgets/layouttable.h"

namespace {
// A GridSettings counts as given when any one of its optionals is engaged; one with every field
// unset means the caller said nothing about the grid.
bool hasGridSettings(const GridSettings &g)
{
    return g.cols || g.header || g.rowHeight || g.columnWidth || g.entireRow || g.hScroll || g.vScroll ||
           g.hLines || g.vLines || g.cornerButton;
}

// A null pointer gives a null QString, so a helper called without a key (nullptr) makes a row with
// an empty key, whose content comes from `text` alone.
QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}
} // namespace

LayoutRow &LayoutRow::set(Settings settings)
{
    // The new Settings replace the old ones whole, so `.set({.fontPx = 12}).set({.bold = true})`
    // ends with fontPx 0. Only the grid and the page count are carried over from `kept`.
    const Settings kept = std::move(m_row.set);
    m_row.set = std::move(settings);
    // A new grid with any field set replaces the earlier grid whole: grid(..., {.cols = 3})
    // followed by `.set({.grid = {.header = true}})` leaves cols unset.
    if (!hasGridSettings(m_row.set.grid))
        m_row.set.grid = kept.grid;
    // pagePanel("Tabs", ..., 3) followed by `.set({.fontPx = 12})` still has 3 pages, because 0
    // means "not given". A page count once given cannot be set back to 0 this way.
    if (m_row.set.pageCount == 0)
        m_row.set.pageCount = kept.pageCount;
    return *this;
}

LayoutRow LayoutScope::row(Kind kind, const char *name, Place place, const char *key, Anchors anchors) const
{
    return LayoutRow(ControlRow{.name = latin1(name),
                                .kind = kind,
                                .parent = m_parent,
                                .page = m_page,
                                .place = place,
                                .anchors = anchors,
                                .key = latin1(key)});
}

LayoutRow LayoutScope::canvas(const char *name, Place place, const char *picture, Anchors anchors) const
{
    LayoutRow r = row(Kind::Canvas, name, place, nullptr, anchors);
    if (picture)
        r.picture(picture);
    return r;
}

LayoutRow LayoutScope::helpIcon(const char *name, Place place, Anchors anchors) const
{
    // A help icon shows its topic on a press and changes its picture while
    // the pointer is over it.
    return row(Kind::HelpIcon, name, place, nullptr, anchors).on({"MouseDown", "MouseEnter", "MouseExit"});
}

LayoutRow LayoutScope::label(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::Label, name, place, key, anchors);
}

LayoutRow LayoutScope::field(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::TextField, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::area(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::TextArea, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::popup(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::PopupMenu, name, place, key, anchors);
}

LayoutRow LayoutScope::check(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::CheckBox, name, place, key, anchors);
}

LayoutRow LayoutScope::radio(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::RadioButton, name, place, key, anchors);
}

LayoutRow LayoutScope::group(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::GroupBox, name, place, key, anchors);
}

LayoutRow LayoutScope::pagePanel(const char *name, Place place, int pageCount, Anchors anchors) const
{
    // The page count goes through set() rather than straight into the row, so that the merge above
    // protects it from a later set().
    return row(Kind::PagePanel, name, place, nullptr, anchors).set({.pageCount = pageCount});
}

LayoutRow LayoutScope::button(const char *name, Place place, const char *key, const char *picture,
                              Anchors anchors) const
{
    LayoutRow r = row(Kind::PictureButton, name, place, key, anchors);
    if (picture)
        r.picture(picture);
    return r;
}

LayoutRow LayoutScope::pushButton(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::PushButton, name, place, key, anchors);
}

LayoutRow LayoutScope::wheel(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::ProgressWheel, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::progressBar(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::ProgressBar, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::grid(const char *name, Place place, GridSettings grid, Anchors anchors) const
{
    // Stored through set() like the page count, so a chained `.set({...})` without grid fields
    // keeps these grid settings.
    return row(Kind::StyleGrid, name, place, nullptr, anchors).set({.grid = grid});
}

LayoutRow LayoutScope::sortGrid(const char *name, Place place, GridSettings grid, Anchors anchors) const
{
    return row(Kind::SortGrid, name, place, nullptr, anchors).set({.grid = grid});
}

LayoutRow LayoutScope::resizeGrid(const char *name, Place place, GridSettings grid, Anchors anchors) const
{
    return row(Kind::ColumnResize, name, place, nullptr, anchors).set({.grid = grid});
}

LayoutRow LayoutScope::timeControl(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::TimeControl, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::listBox(const char *name, Place place, const char *key, Anchors anchors) const
{
    return row(Kind::ListBox, name, place, key, anchors);
}

LayoutRow LayoutScope::html(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::HTMLViewer, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::separator(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::Separator, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::slider(const char *name, Place place, Anchors anchors) const
{
    return row(Kind::Slider, name, place, nullptr, anchors);
}

LayoutRow LayoutScope::custom(const char *name, Place place, const char *className, Anchors anchors) const
{
    LayoutRow r = row(Kind::Custom, name, place, nullptr, anchors);
    // LayoutRow has no setter for className, so the row is copied out, given the class name and
    // wrapped again.
    ControlRow built = r;
    built.className = latin1(className);
    return LayoutRow(std::move(built));
}

void ControlBinder::fail(const char *name, bool wrongType)
{
    // wrongType is true when a widget of that name exists but is not a T. The message then reads
    // "control of another type: AccountGrid", or otherwise "no control named AccountGrid".
    throw std::logic_error(std::string(wrongType ? "control of another type: " : "no control named ") + name);
}
