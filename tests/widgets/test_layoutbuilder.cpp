/*
 * Builds windows from tables of ControlRow entries through ControlMap and checks where each
 * control lands and how it follows its parent when the window is resized. Each test makes a
 * Window, hands rows to build, then looks controls up by name with widget() or the typed get<>().
 * Places are in window coordinates unless a row says Coords::Parent. windowRect gives a control's
 * design place, and anchoredRect gives the place expected after the parent changes size. Later
 * tests cover page panels, text resolved by key, widget settings, custom factories and the table
 * faults build throws for.
 */
#include "platform/widgets/layoutbuilder.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "platform/widgets/timecontrol.h"
#include "support/anchored.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace AnchorSet;

namespace {

// Gives the place of r, designed in a parent of size from, after the parent becomes size to under
// anchors a.
QRect expected(QRect r, QSize from, QSize to, Anchors a)
{
    return anchoredRect(r, from, to, a);
}

// Letters follow the fixed order L, T, R, B, so each of the 16 combinations gets one name; L with
// B gives "LB", and no anchors gives "none".
QString anchorName(Anchors a)
{
    QString s;
    s += (a & L) ? "L" : "";
    s += (a & T) ? "T" : "";
    s += (a & R) ? "R" : "";
    s += (a & B) ? "B" : "";
    return s.isEmpty() ? QStringLiteral("none") : s;
}

// The main window stands in as a child of a shown top-level widget, so that
// its resizes are delivered at once.
struct Window
{
    // The top widget is bigger than kGrown, so the root can grow inside it.
    Window()
    {
        top.resize(1100, 700);
        root = new QWidget(&top);
        root->resize(800, 530);
        top.show();
    }
    QWidget top;
    QWidget *root = nullptr;
};

// kDesign equals the root's starting size; kGrown adds 200 px of width and 100 px of height, the
// deltas seen in the expected places.
constexpr QSize kDesign(800, 530);
constexpr QSize kGrown(1000, 630);

} // namespace

TEST(LayoutBuilder, EveryAnchorCombinationAtRootAndInNestedGroup)
{
    Window w;
    std::vector<ControlRow> rows;
    // A group that stretches both ways, and inside it a group that only moves.
    rows.push_back({.name = "Outer",
                    .kind = Kind::GroupBox,
                    .place = {100, 200, 600, 300},
                    .anchors = LTRB,
                    .text = "Outer"});
    // Inner sits at 400, 300 in the window, which is 300, 100 inside Outer at 100, 200.
    rows.push_back({.name = "Inner",
                    .kind = Kind::GroupBox,
                    .parent = "Outer",
                    .place = {400, 300, 250, 150},
                    .anchors = RB,
                    .text = "Inner"});
    // Anchors counts 0 to 15, running through every combination of the four edge bits; each label
    // is shifted by a so that no two overlap exactly.
    for (Anchors a = 0; a < 16; ++a) {
        rows.push_back({.name = "root_" + anchorName(a),
                        .kind = Kind::Label,
                        .place = {10 + int(a) * 5, 20, 40, 30},
                        .anchors = a});
        rows.push_back({.name = "outer_" + anchorName(a),
                        .kind = Kind::Label,
                        .parent = "Outer",
                        .place = {110 + int(a) * 10, 230, 30, 20},
                        .anchors = a});
        rows.push_back({.name = "inner_" + anchorName(a),
                        .kind = Kind::Label,
                        .parent = "Inner",
                        .place = {410 + int(a) * 5, 330, 20, 20},
                        .anchors = a});
    }
    ControlMap map(w.root);
    map.build(rows);

    struct Level
    {
        const char *prefix;
        QRect parentWindow; // design place of the parent in window coordinates
        QSize grownParent;  // the parent's size after the window grew
    };
    // Outer grows by the window's 200 by 100 because all four edges are anchored; Inner keeps its
    // size because only its right and bottom are.
    const Level levels[] = {
        {"root_", QRect({0, 0}, kDesign), kGrown},
        {"outer_", QRect(100, 200, 600, 300), QSize(800, 400)},
        {"inner_", QRect(400, 300, 250, 150), QSize(250, 150)},
    };

    for (const Level &level : levels)
        for (Anchors a = 0; a < 16; ++a) {
            const QString name = level.prefix + anchorName(a);
            QWidget *c = map.widget(name);
            ASSERT_NE(c, nullptr) << name.toStdString();
            EXPECT_EQ(c->objectName(), name);
            // Before any resize a control sits at its design place minus its parent's window
            // origin.
            EXPECT_EQ(c->geometry(), map.windowRect(name).translated(-level.parentWindow.topLeft()))
                << name.toStdString();
        }

    w.root->resize(kGrown);
    EXPECT_EQ(map.widget("Outer")->geometry(), QRect(100, 200, 800, 400));
    // The inner group moves with the outer group's bottom-right corner.
    EXPECT_EQ(map.widget("Inner")->geometry(), QRect(300 + 200, 100 + 100, 250, 150));

    for (const Level &level : levels)
        for (Anchors a = 0; a < 16; ++a) {
            const QString name = level.prefix + anchorName(a);
            const QRect design = map.windowRect(name).translated(-level.parentWindow.topLeft());
            EXPECT_EQ(map.widget(name)->geometry(),
                      expected(design, level.parentWindow.size(), level.grownParent, a))
                << name.toStdString();
        }

    // Shrinking back restores every design place exactly.
    w.root->resize(kDesign);
    for (const Level &level : levels)
        for (Anchors a = 0; a < 16; ++a) {
            const QString name = level.prefix + anchorName(a);
            EXPECT_EQ(map.widget(name)->geometry(),
                      map.windowRect(name).translated(-level.parentWindow.topLeft()))
                << name.toStdString();
        }
}

TEST(LayoutBuilder, ControlMovedByCodeKeepsItsNewPlaceAsDesign)
{
    Window w;
    ControlMap map(w.root);
    // A bottom panel that the code makes taller, growing upwards.
    map.build({{.name = "Panel", .kind = Kind::Canvas, .place = {225, 484, 569, 41}, .anchors = LRB},
               {.name = "Button",
                .kind = Kind::PictureButton,
                .parent = "Panel",
                .place = {470, 3, 81, 36, Coords::Parent},
                .anchors = TR}});
    QWidget *panel = map.widget("Panel");
    EXPECT_EQ(map.widget("Button")->geometry(), QRect(470, 3, 81, 36));

    // The panel grows 178 px upwards to top 306 and height 219.
    panel->setGeometry(225, 484 - 178, 569, 41 + 178);
    // Anchored top and right, the button keeps its place while the panel's width and top edge stay
    // as they were.
    EXPECT_EQ(map.widget("Button")->geometry(), QRect(470, 3, 81, 36)); // T R: keeps panel coordinates

    w.root->resize(kGrown);
    // The code's place became the design: the grown window moves the top from 306 to 406 and
    // widens the panel by 200, while the height stays 219.
    EXPECT_EQ(panel->geometry(), QRect(225, 306 + 100, 569 + 200, 219));
    EXPECT_EQ(map.widget("Button")->geometry(), QRect(470 + 200, 3, 81, 36));
}

TEST(LayoutBuilder, HiddenParentLaysOutWhenShown)
{
    Window w;
    ControlMap map(w.root);
    map.build({{.name = "Group",
                .kind = Kind::GroupBox,
                .place = {10, 10, 300, 200},
                .anchors = LTRB,
                .set = {.visible = false}},
               {.name = "Field",
                .kind = Kind::TextField,
                .parent = "Group",
                .place = {20, 40, 100, 22},
                .anchors = LTR}});
    w.root->resize(kGrown);
    map.widget("Group")->show();
    // The window grew while the group was hidden; on show, the field at 10, 30 in the group gets
    // 100 + 200 px of width.
    EXPECT_EQ(map.widget("Field")->geometry(), QRect(10, 30, 300, 22));
}

TEST(LayoutBuilder, PagePanelPagesAndMissingPage)
{
    Window w;
    ControlMap map(w.root);
    map.build({
        {.name = "PagePanel2",
         .kind = Kind::PagePanel,
         .place = {219, 0, 579, 524},
         .anchors = LTRB,
         .set = {.pageCount = 31}},
        {.name = "StaticText13",
         .kind = Kind::Label,
         .parent = "PagePanel2",
         .page = 4,
         .place = {230, 5, 400, 20},
         .anchors = LTR,
         .text = "Tweet Search",
         .set = {.bold = true}},
        {.name = "Canvas22",
         .kind = Kind::HelpIcon,
         .parent = "PagePanel2",
         .page = 4,
         .place = {740, 30, 32, 32},
         .anchors = TR},
        {.name = "Ghost",
         .kind = Kind::PushButton,
         .parent = "PagePanel2",
         .page = 40,
         .place = {300, 100, 80, 22}},
    });
    auto *panel = map.get<PagePanel>("PagePanel2");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->count(), 31);
    EXPECT_EQ(map.widget("StaticText13")->parentWidget(), panel->page(4));
    // 230 in the window minus the panel's x of 219.
    EXPECT_EQ(map.widget("StaticText13")->geometry(), QRect(11, 5, 400, 20));
    EXPECT_TRUE(map.widget("StaticText13")->font().bold());

    panel->setValue(4);
    EXPECT_TRUE(map.widget("StaticText13")->isVisible());
    EXPECT_FALSE(map.widget("Ghost")->isVisible());
    w.root->resize(kGrown);
    EXPECT_EQ(map.widget("StaticText13")->geometry(), QRect(11, 5, 600, 20));
    // 740 - 219 = 521, moved 200 px right because only top and right are anchored.
    EXPECT_EQ(map.widget("Canvas22")->geometry(), QRect(521 + 200, 30, 32, 32));

    // Controls of a page that is not shown follow once it is.
    panel->setValue(0);
    // The window shrinks while page 4 is hidden; showing it again must put its controls back at
    // their design places.
    w.root->resize(kDesign);
    panel->setValue(4);
    EXPECT_EQ(map.widget("Canvas22")->geometry(), QRect(521, 30, 32, 32));
    // Showing pages 0 to 5 does not make the control of the page outside the range visible.
    for (int i = 0; i < 6; ++i)
        panel->setValue(i);
    EXPECT_FALSE(map.widget("Ghost")->isVisible());
}

TEST(LayoutBuilder, ContentSettingsAndCatalogue)
{
    Window w;
    ControlMap map(w.root);
    // An empty string for an unknown key makes build fall back to the row's text.
    map.setTextResolver([](const QString &key) {
        if (key == "Module1.Search_Now")
            return QStringLiteral("Jetzt suchen");
        if (key == "Module1.yes_no")
            return QStringLiteral("\ryes\rno\r");
        return QString();
    });
    map.build({
        {.name = "PictureButton9",
         .kind = Kind::PictureButton,
         .place = {242, 242, 120, 38},
         .key = "Module1.Search_Now",
         .text = "Search Now",
         .picture = "search"},
        {.name = "StaticText40",
         .kind = Kind::Label,
         .place = {584, 118, 45, 20},
         .key = "Module1.Miles",
         .text = "Miles",
         .set = {.fontPx = 12, .align = 2}},
        {.name = "PopupMenu13",
         .kind = Kind::PopupMenu,
         .place = {322, 211, 143, 23},
         .items = {"100", "500", "1000"},
         .set = {.listIndex = 1}},
        {.name = "Listbox2", .kind = Kind::PopupMenu, .place = {0, 0, 60, 20}, .key = "Module1.yes_no"},
        {.name = "TextField79",
         .kind = Kind::TextField,
         .place = {241, 70, 35, 22},
         .text = "3",
         .set = {.mask = "####"}},
        {.name = "TimeControl2", .kind = Kind::TimeControl, .place = {489, 74, 100, 23}, .text = "8:00"},
        {.name = "ProgressWheel2", .kind = Kind::ProgressWheel, .place = {477, 242, 16, 16}},
        {.name = "StyleGrid1",
         .kind = Kind::StyleGrid,
         .place = {5, 26, 787, 446},
         .anchors = LTRB,
         .set =
             {.grid = {.cols = 11, .header = true, .rowHeight = 36, .columnWidth = 70, .entireRow = true}}},
        {.name = "Hidden",
         .kind = Kind::Label,
         .place = {0, 0, 10, 10},
         .set = {.visible = false, .enabled = false}},
    });
    EXPECT_EQ(map.get<PictureButton>("PictureButton9")->caption(), "Jetzt suchen");
    EXPECT_EQ(map.get<PictureButton>("PictureButton9")->focusPolicy(), Qt::NoFocus);
    auto *miles = map.get<QLabel>("StaticText40");
    // No translation exists for this key, so the row's own text is used.
    EXPECT_EQ(miles->text(), "Miles"); // the key found nothing: the fallback
    EXPECT_EQ(miles->font().pixelSize(), 12);
    // The test expects an align value of 2 to give right alignment.
    EXPECT_TRUE(miles->alignment() & Qt::AlignRight);
    // List index 1 of "100", "500", "1000".
    EXPECT_EQ(map.get<QComboBox>("PopupMenu13")->currentText(), "500");
    auto *yesNo = map.get<QComboBox>("Listbox2");
    ASSERT_EQ(yesNo->count(), 3);
    EXPECT_EQ(yesNo->itemText(0), "");
    EXPECT_EQ(yesNo->itemText(2), "no");
    EXPECT_EQ(map.get<TextField>("TextField79")->mask(), "####");
    EXPECT_EQ(map.get<TimeControl>("TimeControl2")->text(), "8:00");
    // A progress wheel starts hidden after build.
    EXPECT_TRUE(map.get<ProgressWheel>("ProgressWheel2")->isHidden());
    auto *grid = map.get<StyleGrid>("StyleGrid1");
    EXPECT_EQ(grid->Cols(), 11);
    // A grid is built with its 11 columns and no rows.
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_TRUE(grid->HasHeader());
    EXPECT_EQ(grid->DefaultRowHeight(), 36);
    EXPECT_EQ(grid->ColumnWidth(11), 70);
    EXPECT_TRUE(map.widget("Hidden")->isHidden());
    EXPECT_FALSE(map.widget("Hidden")->isEnabled());
}

TEST(LayoutBuilder, TableFaultsAreReported)
{
    Window w;
    ControlMap map(w.root);
    // A parent name not yet built is a fault.
    EXPECT_THROW(map.build({{.name = "A", .kind = Kind::Label, .parent = "Nowhere"}}), std::logic_error);
    map.build({{.name = "A", .kind = Kind::Label}});
    // A name already built by an earlier call is also a fault, because the map keeps its controls
    // between build calls.
    EXPECT_THROW(map.build({{.name = "A", .kind = Kind::Label}}), std::logic_error);
    // A custom control needs a factory registered for its class name.
    EXPECT_THROW(map.build({{.name = "B", .kind = Kind::Custom, .className = "tlist"}}), std::logic_error);

    map.addFactory("tlist", [](QWidget *parent) { return new QWidget(parent); });
    map.build({{.name = "tlist1",
                .kind = Kind::Custom,
                .place = {219, 38, 575, 441},
                .anchors = LTRB,
                .className = "tlist"}});
    // The root sits at 0, 0, so the window place is the geometry as it stands.
    EXPECT_EQ(map.widget("tlist1")->geometry(), QRect(219, 38, 575, 441));
}

TEST(LayoutBuilder, SplitRows)
{
    // Rows split at "\r", "\r\n" and "\n"; a trailing separator adds no empty row.
    EXPECT_EQ(splitRows("a\rb\rc"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(splitRows("a\r\nb\n"), QStringList({"a", "b"}));
    // A leading separator does give an empty first row.
    EXPECT_EQ(splitRows("\r>\r<"), QStringList({"", ">", "<"}));
    EXPECT_TRUE(splitRows("").isEmpty());
}
