/*
 * Tests that the main window's screens, built by buildMainScreens into a content-area widget,
 * yield exactly the controls the layout tables list, each in its listed container and at its
 * design rectangle. They also check that anchors move or stretch those controls correctly when the
 * area grows and then shrinks back. A Window fixture holds the content area, and expectedRect
 * computes each control's target place by recursing through its parent's expected place. Other
 * tests check page membership in the two PagePanels, texts, default values, grid options, lookup
 * lists, pictures, handler dispatch once ScreenHandlers members are set, and the side-panel
 * plug-in. An optional test renders screenshots when an environment variable names a folder.
 */
#include "mainwindow/layout_frame.h"
#include "mainwindow/layout_screens.h"
#include "mainwindow/screens.h"
#include "navrail/navrailapi.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace AnchorSet;

namespace {

// A control as the layout lists it: its container and its place in window
// coordinates at the design size.
struct Want
{
    // Matched exactly, with case, against names in the control map, so "ListBox1" and "Listbox2"
    // are distinct controls.
    const char *name;
    // When non-empty, this must itself be a name in kWanted, because expectedRect dereferences the
    // result of wanted() without checking it.
    const char *parent; // "" for the window's content area
    // Window coordinates at kDesign, not offsets from the parent; expectedRect subtracts the
    // parent's design corner to recover the offset. A value such as x = -1 places a control one
    // pixel past the content area's edge.
    int x, y, w, h;
    // A bit set of the L, T, R and B flags, which expectedRect tests one at a time; LTRB stretches
    // both ways and RB moves with the bottom-right corner.
    Anchors anchors;
};

// Every control of the window frame and the screens, written out from the
// layout's own tables.
const Want kWanted[] = {
    // Window frame.
    {"PagePanel1", "", -1, 0, 800, 530, LTRB},
    {"PushButton1", "PagePanel1", 367, 103, 80, 22, LT},
    {"PushButton2", "PagePanel1", 459, 103, 80, 22, LT},
    {"ListBox1", "", 873, -102, 64, 225, LT},
    {"Listbox2", "", 961, -102, 64, 66, LT},
    // Accounts overview.
    {"StaticText8", "PagePanel1", 11, 7, 127, 20, LT},
    {"StyleGrid1", "PagePanel1", 5, 26, 787, 446, LTRB},
    {"Canvas2", "PagePanel1", 501, 474, 17, 17, RB},
    {"StaticText34", "PagePanel1", 524, 474, 134, 20, RB},
    {"Canvas16", "PagePanel1", 659, 474, 17, 17, RB},
    {"StaticText153", "PagePanel1", 682, 474, 110, 20, RB},
    {"PictureButton24", "PagePanel1", 5, 480, 120, 38, LB},
    {"PictureButton95", "PagePanel1", 136, 480, 119, 38, LB},
    {"PictureButton77", "PagePanel1", 267, 480, 159, 38, LB},
    {"Canvas36", "PagePanel1", 457, 482, 32, 32, RB},
    {"Canvas3", "PagePanel1", 501, 492, 17, 17, RB},
    {"StaticText35", "PagePanel1", 524, 492, 134, 20, RB},
    {"Canvas4", "PagePanel1", 659, 492, 17, 17, RB},
    {"StaticText36", "PagePanel1", 682, 492, 110, 20, RB},
    {"Canvas11", "PagePanel1", 501, 510, 17, 17, RB},
    {"StaticText88", "PagePanel1", 524, 510, 134, 20, RB},
    // Activity log.
    {"StaticText1", "PagePanel1", 281, 6, 238, 20, LTR},
    {"Canvas37", "PagePanel1", 666, 12, 32, 32, TR},
    {"PictureButton23", "PagePanel1", 710, 6, 82, 38, TR},
    {"StyleGrid2", "PagePanel1", 2, 49, 793, 468, LTRB},
    // Reply text.
    {"TextArea1", "PagePanel1", 0, 1, 793, 515, LTRB},
    // Manage accounts.
    {"StyleGrid3", "PagePanel1", 1, 3, 618, 256, LTRB},
    {"PictureButton19", "PagePanel1", 631, 5, 160, 38, TR},
    {"PictureButton20", "PagePanel1", 631, 46, 160, 38, TR},
    {"PictureButton22", "PagePanel1", 631, 88, 160, 38, TR},
    {"PictureButton18", "PagePanel1", 631, 130, 160, 38, TR},
    {"PictureButton42", "PagePanel1", 631, 172, 160, 38, TR},
    {"PictureButton43", "PagePanel1", 631, 214, 160, 38, TR},
    {"GroupBox1", "PagePanel1", 9, 267, 610, 246, LRB},
    {"StaticText2", "GroupBox1", 26, 298, 114, 20, LT},
    {"TextField2", "GroupBox1", 143, 297, 121, 22, LT},
    {"PictureButton17", "GroupBox1", 495, 468, 112, 38, TR},
    {"PictureButton16", "PagePanel1", 699, 475, 82, 38, RB},
    // Application settings.
    {"StaticText3", "PagePanel1", 6, 7, 786, 20, LTR},
    {"GroupBox27", "PagePanel1", 6, 39, 786, 269, LTR},
    {"StaticText170", "GroupBox27", 20, 73, 219, 20, LT},
    {"TextField79", "GroupBox27", 241, 70, 35, 22, LT},
    {"StaticText169", "GroupBox27", 281, 72, 18, 20, LT},
    {"TextField78", "GroupBox27", 299, 71, 35, 22, LT},
    {"StaticText152", "GroupBox27", 340, 71, 54, 20, LT},
    {"CheckBox16", "GroupBox27", 20, 115, 343, 20, LT},
    {"Label28", "GroupBox27", 48, 135, 724, 37, LTR},
    {"CheckBox22", "GroupBox27", 20, 177, 343, 20, LT},
    {"Label29", "GroupBox27", 48, 197, 724, 34, LTR},
    {"CheckBox23", "GroupBox27", 20, 238, 343, 20, LT},
    {"Label30", "GroupBox27", 48, 258, 724, 34, LTR},
    {"GroupBox26", "PagePanel1", -1, 320, 786, 112, LTR},
    {"Canvas18", "GroupBox26", 221, 358, 562, 45, LT},
    {"CheckBox1", "GroupBox26", 21, 363, 190, 20, LT},
    {"PictureButton15", "PagePanel1", 699, 475, 82, 38, RB},
    // Online help.
    {"PictureButton3", "PagePanel1", 2, 4, 37, 38, LT},
    {"PictureButton4", "PagePanel1", 43, 4, 37, 38, LT},
    {"PictureButton5", "PagePanel1", 84, 4, 37, 38, LT},
    {"StaticText44", "PagePanel1", 126, 5, 546, 20, LTR},
    {"PictureButton14", "PagePanel1", 709, 4, 82, 38, TR},
    {"HTMLViewer1", "PagePanel1", 3, 46, 790, 464, LTRB},
    // Main view.
    {"Canvas1", "PagePanel1", 10, -1, 184, 39, LT},
    {"StaticText33", "PagePanel1", 43, 30, 150, 20, LT},
    {"Navrail1Slot", "PagePanel1", -1, 48, 220, 482, TB},
    {"PagePanel2", "PagePanel1", 219, 0, 579, 524, LTRB},
    {"StaticText9", "PagePanel2", 230, 8, 559, 20, LT},
    {"StaticText10", "PagePanel2", 248, 8, 498, 20, LTR},
    {"StaticText11", "PagePanel2", 225, 8, 573, 20, LTR},
    {"StaticText12", "PagePanel2", 231, 8, 515, 20, LTR},
    {"StaticText13", "PagePanel2", 230, 8, 548, 20, LTR},
    {"StaticText14", "PagePanel2", 219, 8, 579, 20, LTR},
    {"StaticText15", "PagePanel2", 228, 8, 561, 20, LTR},
    {"StaticText16", "PagePanel2", 230, 8, 557, 20, LTR},
    {"StaticText17", "PagePanel2", 230, 8, 560, 20, LTR},
    {"StaticText18", "PagePanel2", 227, 8, 568, 20, LTR},
    {"StaticText107", "PagePanel2", 247, 5, 498, 20, LTR},
    {"StaticText21", "PagePanel2", 230, 8, 560, 20, LTR},
    {"StaticText23", "PagePanel2", 230, 8, 558, 20, LTR},
    {"StaticText24", "PagePanel2", 230, 8, 559, 20, LTR},
    {"StaticText25", "PagePanel2", 230, 8, 559, 20, LTR},
    {"StaticText26", "PagePanel2", 230, 8, 559, 20, LTR},
    {"StaticText28", "PagePanel2", 230, 8, 559, 20, LTR},
    {"Label9", "PagePanel2", 231, 8, 514, 20, LTR},
    {"StaticText30", "PagePanel2", 230, 8, 560, 20, LTR},
    {"Label10", "PagePanel2", 234, 9, 514, 20, LTR},
    {"Label11", "PagePanel2", 240, 6, 514, 20, LTR},
    {"Label13", "PagePanel2", 241, 6, 514, 20, LTR},
    {"Label14", "PagePanel2", 239, 7, 514, 20, LTR},
    {"Label15", "PagePanel2", 240, 10, 514, 20, LTR},
    {"Label17", "PagePanel2", 239, 7, 514, 20, LTR},
    {"Label19", "PagePanel2", 240, 7, 514, 20, LTR},
    {"Label21", "PagePanel2", 239, 7, 514, 20, LTR},
    {"Label22", "PagePanel2", 239, 10, 514, 20, LTR},
    {"GroupBox2", "PagePanel2", 230, 54, 557, 267, LTR},
    {"StaticText38", "GroupBox2", 242, 83, 63, 20, LT},
    {"TextField4", "GroupBox2", 323, 81, 177, 22, LT},
    // Support request form.
    {"StaticText72", "PagePanel1", 20, 29, 746, 32, LT},
    {"StaticText66", "PagePanel1", 27, 86, 100, 20, LT},
    {"TextField23", "PagePanel1", 164, 85, 282, 22, LT},
    {"StaticText67", "PagePanel1", 27, 110, 100, 20, LT},
    {"TextField24", "PagePanel1", 164, 108, 282, 22, LT},
    {"Label1", "PagePanel1", 458, 132, 330, 162, LT},
    {"StaticText69", "PagePanel1", 27, 216, 125, 20, LT},
    {"TextField25", "PagePanel1", 164, 214, 282, 22, LT},
    {"StaticText70", "PagePanel1", 27, 243, 125, 20, LT},
    {"PopupMenu6", "PagePanel1", 164, 242, 282, 20, LT},
    {"StaticText71", "PagePanel1", 27, 275, 100, 20, LT},
    {"TextField26", "PagePanel1", 164, 274, 282, 22, LT},
    {"StaticText73", "PagePanel1", 27, 301, 125, 20, LT},
    {"TextArea3", "PagePanel1", 164, 300, 574, 111, LT},
    {"PictureButton57", "PagePanel1", 656, 420, 82, 38, LT},
    {"ProgressWheel13", "PagePanel1", 625, 432, 16, 16, LT},
    {"StaticText181", "PagePanel1", 20, 470, 728, 20, LT},
    // Pro Tools.
    {"GroupBox28", "PagePanel1", 9, 8, 784, 232, LTR},
    {"Canvas38", "GroupBox28", 16, 41, 148, 104, LT},
    {"TextArea6", "GroupBox28", 176, 39, 606, 125, LTR},
    {"StaticText410", "GroupBox28", 20, 176, 759, 38, LTR},
    {"GroupBox29", "PagePanel1", 9, 252, 784, 232, LTR},
    {"Canvas39", "GroupBox29", 20, 281, 176, 142, LT},
    {"TextArea5", "GroupBox29", 205, 281, 575, 142, LTR},
    {"StaticText4101", "GroupBox29", 23, 437, 759, 38, LTR},
};

// The page of each work-page title and of the main view's other controls.
const std::pair<const char *, int> kScreenOf[] = {
    {"StaticText8", Layout::ScreenOverview}, {"StaticText1", Layout::ScreenActivityLog},
    {"TextArea1", Layout::ScreenRawReply},   {"StyleGrid3", Layout::ScreenManageUsers},
    {"StaticText3", Layout::ScreenSettings}, {"PictureButton3", Layout::ScreenOnlineHelp},
    {"Canvas1", Layout::ScreenMainView},     {"PagePanel2", Layout::ScreenMainView},
    {"StaticText72", Layout::ScreenSupport}, {"GroupBox28", Layout::ScreenTools},
};
// Page indices within PagePanel2. Indices 11, 13 and 18 have no entry, and GroupBox2 shares page 4
// with StaticText13.
const std::pair<const char *, int> kWorkPageOf[] = {
    {"StaticText9", 0},   {"StaticText10", 1},  {"StaticText11", 2},   {"StaticText12", 3},
    {"StaticText13", 4},  {"StaticText14", 5},  {"StaticText15", 6},   {"StaticText16", 7},
    {"StaticText17", 8},  {"StaticText18", 9},  {"StaticText107", 10}, {"StaticText21", 12},
    {"StaticText23", 14}, {"StaticText24", 15}, {"StaticText25", 16},  {"StaticText26", 17},
    {"StaticText28", 19}, {"Label9", 20},       {"StaticText30", 21},  {"Label10", 22},
    {"Label11", 23},      {"Label13", 24},      {"Label14", 25},       {"Label15", 26},
    {"Label17", 27},      {"Label19", 28},      {"Label21", 29},       {"Label22", 30},
    {"GroupBox2", 4},
};

// The size the tables are written for; root starts at it, and the first and last checkPlaces runs
// measure against it.
constexpr QSize kDesign(800, 530);
// Grows the area by 200 in width and 100 in height, so every anchor case gives a nonzero shift or
// stretch.
constexpr QSize kGrown(1000, 630);

// Linear search of kWanted by name; returns nullptr for an unlisted name.
const Want *wanted(const QString &name)
{
    for (const Want &w : kWanted)
        if (name == QLatin1String(w.name))
            return &w;
    return nullptr;
}

// Where a control must stand in window coordinates when the window has
// `size`: its parent's place at that size, and against it the anchor rules
// (locked left and right: stretches; right only: moves; the same vertically).
QRect expectedRect(const Want &w, QSize size)
{
    const QRect design(w.x, w.y, w.w, w.h);
    // Top-level controls are measured against the content area itself, which sits at the origin
    // with the design size and then with the current size.
    QRect parentDesign(QPoint(0, 0), kDesign), parentNow(QPoint(0, 0), size);
    // A non-empty parent means the control lives in a container, whose expected place at this size
    // is found recursively. Nesting of any depth therefore composes, as with StaticText2 inside
    // GroupBox1 inside PagePanel1.
    if (*w.parent) {
        const Want *p = wanted(QString::fromLatin1(w.parent));
        parentDesign = QRect(p->x, p->y, p->w, p->h);
        parentNow = expectedRect(*p, size);
    }
    // dw and dh are how much the parent grew. For example, PagePanel1 (LTRB) becomes 1000 x 630 at
    // kGrown, so its children get dw = 200 and dh = 100.
    const int dw = parentNow.width() - parentDesign.width(), dh = parentNow.height() - parentDesign.height();
    // The control first keeps its offset from its parent's top-left corner, so a moving parent
    // carries it along.
    QRect r = design.translated(parentNow.topLeft() - parentDesign.topLeft());
    // Both L and R set: the width grows by dw. R alone: the control shifts right by dw. L alone or
    // neither: it stays put. Canvas2 (RB at 501, 474) therefore stands at 701, 574 at kGrown.
    if ((w.anchors & L) && (w.anchors & R))
        r.setWidth(r.width() + dw);
    else if (w.anchors & R)
        r.translate(dw, 0);
    // The vertical rule is the same: T and B stretch the height, and B alone moves the control
    // down. Navrail1Slot (TB) keeps x and width but becomes 582 high at kGrown.
    if ((w.anchors & T) && (w.anchors & B))
        r.setHeight(r.height() + dh);
    else if (w.anchors & B)
        r.translate(0, dh);
    return r;
}

// The main window's content area stands in as a child of a shown top-level
// widget, so that its resizes are delivered at once.
struct Window
{
    // top is 1100 x 700, which is larger than kGrown, so the grown content area still fits inside
    // it.
    Window()
    {
        top.resize(1100, 700);
        // root is parented to top, so Qt deletes it and its children together with top.
        root = new QWidget(&top);
        root->resize(kDesign);
        // The returned pointer gives access to the control map, the handlers and open(); this
        // struct never deletes it.
        screens = buildMainScreens(root);
        top.show();
    }
    // Every lookup goes through the map MainScreens keeps rather than through Qt object names, so
    // a widget is found only if it is registered there.
    ControlMap &controls() { return screens->controls(); }
    // Tests use this typed lookup only for controls that must exist, and they dereference the
    // result directly.
    template <class T> T *get(const char *name) { return controls().get<T>(QString::fromLatin1(name)); }

    // Shows the pages a control sits on, so that a page laid out while hidden
    // catches up with the window's size.
    void reveal(QWidget *w)
    {
        // Holds each enclosing PagePanel with the page index that contains w, collected from the
        // innermost panel outward.
        std::vector<std::pair<PagePanel *, int>> pages;
        // The walk stops at root. A panel whose pageOf(w) is negative does not hold w on one of
        // its pages and is skipped.
        for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (auto *panel = qobject_cast<PagePanel *>(p); panel && panel->pageOf(w) >= 0)
                pages.emplace_back(panel, panel->pageOf(w));
        // Pages are set from the outermost panel inward, so PagePanel1 switches to the main view
        // before PagePanel2 switches to the control's work page.
        for (auto it = pages.rbegin(); it != pages.rend(); ++it)
            it->first->setValue(it->second);
    }
    // The control's name in the map that holds it: the nearest ancestor that
    // is a control of the map ("" for the content area).
    QString containerOf(QWidget *w)
    {
        // Ancestors that are not map controls, such as a PagePanel's page widget, are passed over;
        // only a widget registered under its own object name counts as a container.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            // Reaching root first gives the empty string, which matches the "" of Want::parent.
            if (p == root)
                return QString();
            if (!p->objectName().isEmpty() && controls().widget(p->objectName()) == p)
                return p->objectName();
        }
        // Reached only when the walk never meets root. This marker matches no listed parent, so
        // such a control fails the container check.
        return QStringLiteral("<outside>");
    }

    // top is root's parent, so the content area and its widget children are freed when the Window
    // goes out of scope.
    QWidget top;
    QWidget *root = nullptr;
    MainScreens *screens = nullptr;
};

// Every row of every table of the window and its screens.
std::vector<const ControlRow *> allRows()
{
    std::vector<const ControlRow *> rows;
    // Frame rows come first and screen tables follow in order. The callers check each row on its
    // own, so the order does not affect results.
    for (const ControlRow &r : Layout::frameRows())
        rows.push_back(&r);
    for (std::span<const ControlRow> table : Layout::screenTables())
        for (const ControlRow &r : table)
            rows.push_back(&r);
    return rows;
}

// Rectangles are compared as text so that a failure prints all four numbers, such as "(701, 574,
// 17 x 17)".
std::string rectText(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Used at each size in turn. An ASSERT failure inside ends only this helper call, and the calling
// test carries on with its next size.
void checkPlaces(Window &win, QSize size)
{
    for (const Want &w : kWanted) {
        SCOPED_TRACE(std::string(w.name) + " at " + std::to_string(size.width()) + "x" +
                     std::to_string(size.height()));
        QWidget *c = win.controls().widget(QString::fromLatin1(w.name));
        ASSERT_NE(c, nullptr);
        // Revealing switches the shown pages, so after the loop both panels rest on the pages of
        // the last listed control.
        win.reveal(c);
        const QRect want = expectedRect(w, size);
        // The position is mapped into root's coordinates because Want lists window coordinates,
        // not offsets from the direct parent.
        const QRect got(c->mapTo(win.root, QPoint(0, 0)), c->size());
        EXPECT_EQ(rectText(got), rectText(want));
    }
}

} // namespace

// The built map must equal kWanted both ways: every listed control exists in its listed container,
// and no unlisted control was built.
TEST(Screens, EveryControlStandsAtItsPlaceAndFollowsItsAnchors)
{
    Window win;
    // Exactly the listed controls, each in its listed container.
    QSet<QString> built;
    // The two sets are compared after the loop, which ignores order but reports any extra or
    // missing name.
    for (const QString &name : win.controls().names())
        built.insert(name);
    QSet<QString> listed;
    for (const Want &w : kWanted) {
        listed.insert(QString::fromLatin1(w.name));
        QWidget *c = win.controls().widget(QString::fromLatin1(w.name));
        ASSERT_NE(c, nullptr) << w.name;
        EXPECT_EQ(c->objectName().toStdString(), w.name);
        EXPECT_EQ(win.containerOf(c).toStdString(), w.parent) << w.name;
    }
    EXPECT_EQ(built, listed);

    checkPlaces(win, kDesign);
    // Growing and then returning to kDesign checks that places are recomputed from the current
    // size rather than built up step by step. GroupBox27, for example, must be 786 wide again.
    win.root->resize(kGrown);
    checkPlaces(win, kGrown);
    // Back to the design size: every control is where it started.
    win.root->resize(kDesign);
    checkPlaces(win, kDesign);
}

// PagePanel1 holds the ten screens and PagePanel2 the main view's work pages. Both must start on
// their first listed page.
TEST(Screens, ControlsSitOnTheirPages)
{
    Window win;
    auto *screens = win.get<PagePanel>("PagePanel1");
    auto *work = win.get<PagePanel>("PagePanel2");
    ASSERT_TRUE(screens && work);
    EXPECT_EQ(screens->count(), 10);
    EXPECT_EQ(screens->value(), Layout::ScreenOverview);
    EXPECT_EQ(work->count(), Layout::kWorkPageCount);
    EXPECT_EQ(work->value(), 0);
    // pageOf gives the index of the page holding a widget, and each control must sit on the page
    // named in the tables.
    for (const auto &[name, page] : kScreenOf)
        EXPECT_EQ(screens->pageOf(win.controls().widget(QString::fromLatin1(name))), page) << name;
    for (const auto &[name, page] : kWorkPageOf)
        EXPECT_EQ(work->pageOf(win.controls().widget(QString::fromLatin1(name))), page) << name;
    // Pages 12 and 14 of the work pages, and page 19 apart from what the
    // search pages add, hold nothing.
    for (int empty : {11, 13, 18})
        EXPECT_TRUE(work->page(empty)->findChildren<QWidget *>().isEmpty()) << empty;

    // The two push buttons sit on a page the container does not have.
    for (const char *name : {"PushButton1", "PushButton2"}) {
        // Pages 0 through count() - 1 are tried, and each button must stay invisible on every one.
        for (int page = 0; page < screens->count(); ++page) {
            screens->setValue(page);
            EXPECT_FALSE(win.get<QWidget>(name)->isVisible()) << name << " on page " << page;
        }
    }
    // The first screen shows at once, before any handler runs.
    screens->setValue(Layout::ScreenOverview);
    // isVisible is true only when the widget and all its ancestors are shown, so the overview page
    // and the grid must both be showing.
    EXPECT_TRUE(win.get<QWidget>("StyleGrid1")->isVisible());
}

// Checks what the tables put into the controls at construction: catalogue texts, hidden flags,
// default values, grid options, colours, pop-up items and lookup lists.
TEST(Screens, TextsSettingsAndListsAsLaidOut)
{
    Window win;
    // Every catalogue key the tables name exists.
    for (const ControlRow *row : allRows()) {
        // Rows with an empty key take no catalogue text and are skipped.
        if (!row->key.isEmpty()) {
            EXPECT_TRUE(Text::contains(row->key))
                << row->name.toStdString() << ": " << row->key.toStdString();
        }
    }

    // Exact strings are compared, so a trailing space such as the one in CheckBox23's caption must
    // be kept.
    EXPECT_EQ(win.get<QLabel>("StaticText8")->text(), QStringLiteral("Accounts Overview"));
    EXPECT_EQ(win.get<PictureButton>("PictureButton20")->caption(), QStringLiteral("Reset 0Auth"));
    EXPECT_EQ(win.get<QCheckBox>("CheckBox23")->text(),
              QStringLiteral("Use Embedded Browser for Twitter oAuth Login "));
    EXPECT_EQ(win.get<QLabel>("StaticText13")->text(), QStringLiteral("Tweet Search"));
    EXPECT_TRUE(win.get<QLabel>("StaticText13")->font().bold());
    // Label1 must show exactly what Text::displayText yields for its key, and that text must end
    // with the two blank lines and closing words below.
    EXPECT_EQ(win.get<QLabel>("Label1")->text(), Text::displayText(u"Module1.Warning_You_are_not_us"));
    EXPECT_TRUE(win.get<QLabel>("Label1")->text().endsWith(QStringLiteral("\n\nThank you")));

    // Hidden at construction.
    for (const char *name : {"PictureButton77", "Label1", "ProgressWheel13", "ListBox1", "Listbox2"})
        EXPECT_TRUE(win.get<QWidget>(name)->isHidden()) << name;

    // Settings screen: layout values before any stored setting is loaded.
    EXPECT_EQ(win.get<TextField>("TextField79")->text(), QStringLiteral("3"));
    EXPECT_EQ(win.get<TextField>("TextField78")->text(), QStringLiteral("6"));
    // Only the mask string is compared here, not how the field applies it to input.
    EXPECT_EQ(win.get<TextField>("TextField79")->mask(), QStringLiteral("####"));
    for (const char *name : {"CheckBox16", "CheckBox22", "CheckBox23"})
        EXPECT_TRUE(win.get<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(win.get<QCheckBox>("CheckBox1")->isChecked());

    // Grids.
    auto *accounts = win.get<StyleGrid>("StyleGrid1");
    // StyleGrid1 starts with 11 columns and no rows.
    EXPECT_EQ(accounts->Cols(), 11);
    EXPECT_EQ(accounts->Rows(), 0);
    EXPECT_TRUE(accounts->HasHeader());
    EXPECT_EQ(accounts->DefaultRowHeight(), 36);
    EXPECT_TRUE(accounts->SelectEntireRow());
    auto *log = win.get<StyleGrid>("StyleGrid2");
    EXPECT_EQ(log->Cols(), 1);
    EXPECT_FALSE(log->HasHeader());
    EXPECT_FALSE(log->VerticalGrid());
    EXPECT_TRUE(log->HorizontalGrid());
    EXPECT_FALSE(log->SelectEntireRow());
    auto *manage = win.get<StyleGrid>("StyleGrid3");
    EXPECT_TRUE(manage->HasHeader());
    EXPECT_EQ(manage->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Reply text: editable, white on black.
    auto *reply = win.get<QPlainTextEdit>("TextArea1");
    EXPECT_FALSE(reply->isReadOnly());
    // Background and foreground are read from the Base and Text palette roles that a
    // QPlainTextEdit paints with.
    EXPECT_EQ(reply->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(reply->palette().color(QPalette::Text), QColor(Qt::white));
    // The offers' texts cannot be edited.
    EXPECT_TRUE(win.get<QPlainTextEdit>("TextArea5")->isReadOnly());
    EXPECT_TRUE(win.get<QPlainTextEdit>("TextArea6")->toPlainText().endsWith(QStringLiteral("Plumora. ")));
    // QString::count counts every match of the blank-line pair, including overlapping ones, so a
    // run of three newlines would count twice.
    EXPECT_EQ(win.get<QPlainTextEdit>("TextArea5")->toPlainText().count(QStringLiteral("\n\n")), 3);

    // Support form topics: six rows, the first selected.
    auto *topics = win.get<QComboBox>("PopupMenu6");
    // This ASSERT guards the itemText(5) read below; with fewer items the test stops here.
    ASSERT_EQ(topics->count(), 6);
    EXPECT_EQ(topics->itemText(0), QStringLiteral("Pre-Sales"));
    EXPECT_EQ(topics->itemText(5), QStringLiteral("Billing"));
    EXPECT_EQ(topics->currentIndex(), 0);

    // Lookup lists: language codes by pop-up row, and the yes/no values.
    auto *languages = win.get<ListBox>("ListBox1");
    // 30 rows: row 0 holds an empty string, and each later row holds a language code.
    ASSERT_EQ(languages->rowCount(), 30);
    EXPECT_EQ(languages->cell(0, 0), QString());
    EXPECT_EQ(languages->cell(1, 0), QStringLiteral("ar"));
    EXPECT_EQ(languages->cell(5, 0), QStringLiteral("en-gb"));
    EXPECT_EQ(languages->cell(18, 0), QStringLiteral("msa"));
    EXPECT_EQ(languages->cell(29, 0), QStringLiteral("ur"));
    // Each code lines up with its row of the language pop-up.
    const QStringList names = Text::items(u"Module1.Any_Language_Chinese_Dut");
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names[23], QStringLiteral("Simplified Chinese"));
    EXPECT_EQ(languages->cell(23, 0), QStringLiteral("zh-cn"));
    auto *yesNo = win.get<ListBox>("Listbox2");
    // Three rows: an empty string, then the two values.
    ASSERT_EQ(yesNo->rowCount(), 3);
    EXPECT_EQ(yesNo->cell(0, 0), QString());
    EXPECT_EQ(yesNo->cell(1, 0), QStringLiteral("yes"));
    EXPECT_EQ(yesNo->cell(2, 0), QStringLiteral("no"));
}

// Every name in the written list, plus every picture a table row names, must resolve through
// Pictures::get to a non-null image. A name found in both sources is simply checked twice.
TEST(Screens, EveryNamedPictureIsDrawn)
{
    Window win;
    // The pictures of the screens' tables, and those the toolbar, the side
    // panel, the grids and the work pages use.
    QStringList names = {"detailsicon", "switchusers",  "manageusers", "SystemControlPanelicon",
                         "activity",    "servicesnew",  "support1",    "SymbolsHelpicon",
                         "enableuser1", "disableuser1", "loginfail",   "on",
                         "off",         "help1",        "help21",      "on1",
                         "off1",        "search",       "stop",        "check",
                         "cancel",      "import",       "export",      "csv",
                         "add",         "add1",         "remove",      "remove1",
                         "link",        "musicnote",    "face",        "history",
                         "dice",        "tweet",        "rss",         "filter",
                         "later",       "later16",      "nopic",       "twitterbird16x16",
                         "checksmall",  "warning",      "warn",        "down",
                         "mail",        "tweettrans",   "logo1"};
    for (const ControlRow *row : allRows())
        if (!row->picture.isEmpty())
            names.append(row->picture);
    for (const QString &name : names)
        EXPECT_FALSE(Pictures::get(name).isNull()) << name.toStdString();
    // Canvases and buttons show theirs.
    EXPECT_FALSE(win.get<Canvas>("Canvas2")->backdrop().isNull());
    EXPECT_FALSE(win.get<Canvas>("Canvas36")->backdrop().isNull());
    EXPECT_FALSE(win.get<PictureButton>("PictureButton24")->icon().isNull());
    // logo1's size matches Canvas1's listed size of 184 x 39.
    EXPECT_EQ(Pictures::get(QStringLiteral("logo1")).size(), QSize(184, 39));
    EXPECT_EQ(Pictures::get(QStringLiteral("on")).size(), QSize(16, 16));
}

// Handlers are ScreenHandlers members assigned after construction. An event that arrives while its
// member is unset is dropped, and later events reach the newly set callable.
TEST(Screens, EventsReachTheirHandlersOnceFilled)
{
    Window win;
    ScreenHandlers &h = win.screens->handlers();
    auto *openUser = win.get<PictureButton>("PictureButton24");
    QTest::mouseClick(openUser, Qt::LeftButton); // no handler yet: nothing happens

    // One counter per handler; each must end at exactly 1, which shows that one event gives one
    // call.
    int opened = 0, created1 = 0, created3 = 0, osField = 0, changes = 0, presses = 0, typed = 0, toggles = 0;
    h.PictureButton24_Action = [&] { ++opened; };
    h.StyleGrid1_ControlCreated = [&] { ++created1; };
    h.StyleGrid3_ControlCreated = [&] { ++created3; };
    h.TextField25_Open = [&] { ++osField; };
    h.PagePanel1_Change = [&] { ++changes; };
    // This handler receives two ints and a bool and must return a bool; the test ignores the
    // arguments.
    h.Canvas36_MouseDown = [&](int, int, bool) {
        ++presses;
        return false;
    };
    h.TextField2_TextChange = [&] { ++typed; };
    h.CheckBox16_Action = [&] { ++toggles; };

    QTest::mouseClick(openUser, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    QTest::mouseClick(win.get<QWidget>("Canvas36"), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // The panel starts on the overview, so this is a real page change and fires PagePanel1_Change
    // once.
    win.get<PagePanel>("PagePanel1")->setValue(Layout::ScreenActivityLog);
    EXPECT_EQ(changes, 1);
    // A setText call from code fires TextChange, not only keyboard typing.
    win.get<QLineEdit>("TextField2")->setText(QStringLiteral("someone"));
    EXPECT_EQ(typed, 1);
    // CheckBox16 starts checked, so unchecking it is a real toggle and fires Action once.
    win.get<QCheckBox>("CheckBox16")->setChecked(false);
    EXPECT_EQ(toggles, 1);

    // open() fires the ControlCreated and Open handlers. The second call must not fire them again,
    // so each count stays at 1.
    win.screens->open();
    win.screens->open(); // once only
    EXPECT_EQ(created1, 1);
    EXPECT_EQ(created3, 1);
    EXPECT_EQ(osField, 1);
    // MainScreens::of recovers the instance from its content-area widget.
    EXPECT_EQ(MainScreens::of(win.root), win.screens);
}

// Needs the side-panel plug-in from PLUMORA_PLUGIN_DIR; without it the test is skipped and the
// loader's error text is reported.
TEST(Screens, SidePanelFillsItsSlotEnabledWithTheMainViewSettings)
{
    QString error;
    NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR), &error);
    if (!factory)
        GTEST_SKIP() << "side-panel plug-in not built: " << error.toStdString();
    Window win;
    // A second createNavrail with the same factory must return the same panel, not build another.
    Navrail *panel = win.screens->createNavrail(factory);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(win.screens->createNavrail(factory), panel);
    // The panel's widget is registered in the map as Navrail1, separate from the Navrail1Slot
    // entry listed in kWanted.
    EXPECT_EQ(win.controls().widget(QStringLiteral("Navrail1")), panel->widget());
    EXPECT_TRUE(panel->widget()->isEnabled());
    EXPECT_TRUE(panel->DrawBorder());
    EXPECT_EQ(panel->OSXCategoryStyle(), 2);
    // LinuxBackColor is compared as an exact RGB colour.
    EXPECT_EQ(panel->LinuxBackColor(), QColor(0x69, 0xA6, 0xE3));
    EXPECT_EQ(panel->OSXHeaderHitTest(), 0);

    // The main view is shown first so that the panel is laid out at the current size before it is
    // measured.
    win.get<PagePanel>("PagePanel1")->setValue(Layout::ScreenMainView);
    const auto place = [&] {
        return QRect(panel->widget()->mapTo(win.root, QPoint(0, 0)), panel->widget()->size());
    };
    // This is Navrail1Slot's listed place at the design size, so the panel exactly fills its slot.
    EXPECT_EQ(place(), QRect(-1, 48, 220, 482));
    win.root->resize(kGrown);
    EXPECT_EQ(place(), QRect(-1, 48, 220, 582)); // grows in height only

    int opens = 0;
    win.screens->handlers().Navrail1_Open = [&] { ++opens; };
    win.screens->open();
    EXPECT_EQ(opens, 1);
}

// Not a check: renders every screen to PNG files when PLUMORA_SCREENSHOTS_DIR
// names a folder (scripts/screenshots sets it).
TEST(Screens, RenderScreenshots)
{
    const QString dir = qEnvironmentVariable("PLUMORA_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_SCREENSHOTS_DIR not set";
    // mkpath also creates missing parent folders. Its result is not checked, so a failure shows up
    // as failed saves instead.
    QDir().mkpath(dir);
    QWidget top;
    top.resize(kDesign);
    MainScreens *screens = buildMainScreens(&top);
    // Without the plug-in the side panel is not created, and screenshots are still taken.
    if (NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR))) {
        Navrail *panel = screens->createNavrail(factory);
        // Four categories of three nodes each give the panel content to draw.
        const char *const categories[] = {"Account", "Follow / Follow Back", "Unfollow Users", "Tweets"};
        for (const char *title : categories) {
            auto category = factory->CreateCategory(QString::fromLatin1(title), true);
            panel->AddCategory(category);
            for (const char *node : {"First", "Second", "Third"})
                category->AddNode(factory->CreateNode(QString::fromLatin1(node), Pictures::get("off")));
        }
    }
    auto *panel1 = screens->controls().get<PagePanel>(QStringLiteral("PagePanel1"));
    auto *panel2 = screens->controls().get<PagePanel>(QStringLiteral("PagePanel2"));
    top.show();
    // Nine screens; the numeric prefixes make the files sort in this order by name.
    const std::pair<int, const char *> shots[] = {
        {Layout::ScreenOverview, "01-overview"},
        {Layout::ScreenActivityLog, "02-activity-log"},
        {Layout::ScreenManageUsers, "03-manage"},
        {Layout::ScreenSettings, "04-settings"},
        {Layout::ScreenOnlineHelp, "06-online-help"},
        {Layout::ScreenMainView, "07-main-view"},
        {Layout::ScreenSupport, "08-support"},
        {Layout::ScreenRawReply, "09-reply-text"},
        {Layout::ScreenTools, "10-tools"},
    };
    // Each screen is captured at both sizes, which gives 18 files with names such as
    // 01-overview-800x530.png.
    for (QSize size : {kDesign, kGrown}) {
        top.resize(size);
        for (const auto &[value, name] : shots) {
            panel1->setValue(value);
            // Work page 4 holds StaticText13 and GroupBox2, so the main-view shot shows that page.
            panel2->setValue(4);
            // Lets pending events such as layout and painting run before the grab.
            QCoreApplication::processEvents();
            const QString file = QDir(dir).filePath(QStringLiteral("%1-%2x%3.png")
                                                        .arg(QString::fromLatin1(name))
                                                        .arg(size.width())
                                                        .arg(size.height()));
            // grab renders top into a pixmap, and save picks the PNG format from the file suffix.
            EXPECT_TRUE(top.grab().save(file)) << file.toStdString();
        }
    }
}
