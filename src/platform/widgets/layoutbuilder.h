#pragma once
// Control layouts as data.
//
// A screen or page is a table of ControlRow, one row per control, in the order
// the layout lists them (containers before their contents; a later control
// lies above an earlier one). ControlMap::build turns the rows into widgets
// under the map's root: each widget gets the row's name as its objectName, its
// kind's defaults, the row's content and settings, its place and its anchors.
// Handlers stay code: after building, a page binds the controls it uses to
// members named by role (ControlBinder, layouttable.h) and connects those.
//
// Writing a table (designated initialisers, fields in declaration order; leave
// out what the kind's defaults already give):
//
//     using namespace AnchorSet;   // L, T, R, B, LT, LTR, TR, LTRB ...
//     const std::vector<ControlRow> rows = {
//         {.name = "OptionsGroup", .kind = Kind::GroupBox, .parent = "WorkPanel", .page = 4,
//          .place = {230, 40, 560, 260}, .anchors = LTR, .key = "Module1.Search_Options",
//          .text = "Search Options:"},
//         {.name = "PlaceField", .kind = Kind::TextField, .parent = "OptionsGroup",
//          .place = {323, 116, 177, 22}, .set = {.readOnly = true}},
//         {.name = "ResultTypeMenu", .kind = Kind::PopupMenu, .parent = "OptionsGroup",
//          .place = {323, 146, 116, 20}, .items = {"recent", "popular", "mixed"}},
//         {.name = "SearchButton", .kind = Kind::PictureButton, .parent = "OptionsGroup",
//          .place = {242, 242, 120, 38}, .key = "Module1.Search_Now", .text = "Search Now",
//          .picture = "search"},
//         {.name = "FoundLabel", .kind = Kind::Label, .parent = "OptionsGroup",
//          .place = {477, 260, 112, 20}, .anchors = LTR},
//     };
//     controls.build(rows);
//     c.bind(controls);  // c.searchButton is "SearchButton"
//     connect(c.searchButton, &PictureButton::Action, ...);
//
// - name: the control's name as the layout gives it; unique in a map.
// - parent: the name of a control built before (in this or an earlier build),
//   or empty for the map's root. A control on a page of a PagePanel names the
//   panel and gives `page`, the panel's Value that shows the page (page N of a
//   panel is Value N - 1); a page beyond the panel's last one holds controls
//   that are never shown; page -1 puts the control over all pages.
// - place: left, top, width, height in WINDOW coordinates (the root's
//   top-left corner at its design size, 800 x 530 for the main window),
//   whatever the parent is. Tables that give places relative to their
//   container write {x, y, w, h, Coords::Parent}.
// - anchors: the parent edges the control keeps its distance to when the
//   parent changes size (see AnchorLayout); default L T.
// - content: `text` is a literal caption, label text, field text or time
//   ("8:00" for a TimeControl); `key` is a text-catalogue key looked up once,
//   when the control is built, through the map's text resolver, with `text` as
//   the fallback when the key finds nothing. `items` are the rows of a pop-up
//   menu or list box; a key's text for such a control is split at line ends
//   (CR, LF or CR LF; a final line end ends the last row). `picture` is the
//   named picture of a picture button, canvas or help icon (`hoverPicture` for
//   a help icon's hover state).
// - set: only what differs from the kind's defaults (Settings below).
// - className: the factory of a Kind::Custom control (ControlMap::addFactory),
//   for the program's own controls such as the user list views.
// - events: the events the control takes. The builder connects nothing: the
//   window's code does, and the layout walk of the tests checks that every
//   listed event reaches a handler. `emptyEvents` lists the events whose
//   handlers do nothing on purpose.
//
// Kind defaults, unless a row says otherwise: enabled, visible, system font at
// the system size, no help tag; Label left-aligned, one line; TextField empty,
// no mask, no limit, editable; PopupMenu on row 0; CheckBox unchecked;
// Canvas and PictureButton take no focus; ProgressWheel hidden; StyleGrid one
// column, no rows, no header, row height 16, vertical scroll bar only, cell
// selection; CColumnResize with header, both scroll bars, whole-row selection,
// column width 50; ListBox one column, no heading.
//
// Thread: GUI thread only.

#include "platform/widgets/anchorlayout.h"

// Tables leave out every field that keeps its default; g++ 12 would warn about
// each omitted field of a designated initialiser, so that warning is off for
// the files that write tables.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

enum class Kind {
    Canvas,        // plain surface, backdrop picture; also a container of controls
    HelpIcon,      // canvas with `help1`, `help21` while hovered
    Label,         // QLabel
    TextField,     // TextField (mask, LimitText)
    TextArea,      // QPlainTextEdit
    PopupMenu,     // QComboBox
    CheckBox,      // QCheckBox
    RadioButton,   // QRadioButton
    GroupBox,      // QGroupBox, caption from the content
    PagePanel,     // PagePanel (set.pageCount pages, set.value shown)
    PictureButton, // PictureButton
    PushButton,    // QPushButton
    ProgressWheel, // ProgressWheel (hidden)
    ProgressBar,   // QProgressBar (set.minimum, set.maximum, set.value)
    StyleGrid,     // StyleGrid
    SortGrid,      // CGridSort
    ColumnResize,  // CColumnResize
    TimeControl,   // TimeControl
    ListBox,       // ListBox
    HTMLViewer,    // HTMLViewer (the program may register a viewer of its own instead)
    Separator,     // QFrame line, horizontal when wider than high
    Slider,        // QSlider, horizontal when wider than high
    Custom,        // made by the factory named in className
};

enum class Coords {
    Window, // the place is in window coordinates (the default)
    Parent, // the place is relative to the parent's top-left corner
};

struct Place
{
    int x = 0, y = 0, w = 0, h = 0;
    Coords coords = Coords::Window;
};

struct GridSettings
{
    std::optional<int> cols;          // columns (1)
    std::optional<bool> header;       // HasHeader
    std::optional<int> rowHeight;     // DefaultRowHeight (16)
    std::optional<int> columnWidth;   // DefaultColumnWidth
    std::optional<bool> entireRow;    // SelectEntireRow
    std::optional<bool> hScroll;      // horizontal scroll bar
    std::optional<bool> vScroll;      // vertical scroll bar
    std::optional<bool> hLines;       // horizontal grid lines (true)
    std::optional<bool> vLines;       // vertical grid lines (true)
    std::optional<bool> cornerButton; // CornerBtnEnabled (true)
};

struct Settings
{
    std::optional<bool> visible;
    std::optional<bool> enabled;
    QString helpTag;
    int fontPx = 0; // text size in pixels; 0: the system size
    QString fontName;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<int> align;          // labels: 0 left, 1 centre, 2 right; picture buttons: CaptionAlign
    std::optional<unsigned> textColor; // 0xRRGGBB
    std::optional<unsigned> backColor; // 0xRRGGBB
    bool multiline = false;
    bool selectable = false;
    bool readOnly = false;
    int limitText = 0; // LimitText: most characters typed or pasted; 0 none
    QString mask;      // Mask: "#" and "9" digits, other characters literal
    QString cueText;   // literal cue text
    QString cueKey;    // cue text from the catalogue
    bool password = false;
    bool checked = false;
    int listIndex = 0;                         // PopupMenu row, ListBox selection (-1 none)
    int pageCount = 0;                         // PagePanel
    int minimum = 0, maximum = 100, value = 0; // ProgressBar, Slider; PagePanel Value
    GridSettings grid;
    int columns = 1;           // ListBox
    bool heading = false;      // ListBox heading
    QString columnWidths;      // ListBox: "30%,10%,30%,30%"
    std::optional<bool> focus; // takes keyboard focus (kind default)
};

struct ControlRow
{
    QString name;
    Kind kind = Kind::Canvas;
    QString parent;
    int page = -1;
    Place place;
    Anchors anchors = AnchorLeft | AnchorTop;
    QString key;
    QString text;
    QStringList items;
    QString picture;
    QString hoverPicture;
    Settings set;
    QString className;
    // The events the control takes, each of which must reach a handler
    // ("Action", "MouseDown", "TextChange", ...; see EventHooks::kEvents),
    // and the events it takes whose handlers are empty on purpose.
    QStringList events;
    QStringList emptyEvents;
};

// The controls of one window (or other root), by name. Build tables into it;
// look controls up by name. Owns nothing: the widgets belong to the root.
class ControlMap
{
public:
    using TextResolver = std::function<QString(const QString &key)>;
    using Factory = std::function<QWidget *(QWidget *parent)>;

    // `root` stands for the window's content area: its design size and its
    // place in window coordinates (the origin for a window). A root that has
    // not been sized yet is sized to its design size.
    explicit ControlMap(QWidget *root, QSize designSize = {800, 530}, QPoint windowOrigin = {0, 0});

    void setTextResolver(TextResolver resolver) { m_resolve = std::move(resolver); }
    void addFactory(const QString &className, Factory factory)
    {
        m_factories.insert(className, std::move(factory));
    }

    // Builds the rows in order. A row with an unknown parent, a taken name or a
    // Custom kind without a factory is a fault of the table: std::logic_error.
    void build(std::span<const ControlRow> rows);
    void build(std::initializer_list<ControlRow> rows)
    {
        build(std::span<const ControlRow>(rows.begin(), rows.size()));
    }

    // A control made by hand (the side panel plug-in, say), so that tables can
    // name it as a parent. `windowRect` is its design place in window
    // coordinates; it is put under the anchor layout of its parent widget.
    void add(const QString &name, QWidget *widget, const QRect &windowRect, Anchors anchors);

    QWidget *root() const { return m_root; }
    QWidget *widget(const QString &name) const;
    template <class T> T *get(const QString &name) const { return qobject_cast<T *>(widget(name)); }
    bool contains(const QString &name) const { return m_entries.contains(name); }
    // The design place of a control in window coordinates.
    QRect windowRect(const QString &name) const;
    // The row a control was built from; null for the root and for controls
    // added by hand.
    const ControlRow *row(const QString &name) const;
    QStringList names() const { return m_order; }

    // The text of a key through the resolver, or the fallback.
    QString resolve(const QString &key, const QString &fallback) const;

private:
    struct Entry
    {
        QWidget *widget = nullptr;
        QRect windowRect;
    };
    QWidget *create(const ControlRow &row, QWidget *parent);
    void apply(const ControlRow &row, QWidget *w);

    QWidget *m_root;
    QSize m_designSize;
    QPoint m_origin;
    TextResolver m_resolve;
    QHash<QString, Factory> m_factories;
    QHash<QString, Entry> m_entries;
    QHash<QString, ControlRow> m_rows;
    QStringList m_order;
};

// Splits a catalogue text of rows ("a\rb\rc") into rows.
QStringList splitRows(const QString &text);

// One call: a map over `root` with the rows built in.
ControlMap buildControls(QWidget *root, std::span<const ControlRow> rows,
                         ControlMap::TextResolver resolver = {}, QSize designSize = {800, 530});
