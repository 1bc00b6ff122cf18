// One walk over every layout table of the window: the frame, each screen and
// each work page, as the shell builds them.
#include "shell.h"
#include "support/anchored.h"
#include "text/catalogue.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

using namespace AnchorSet;

namespace {

constexpr QSize kDesign(800, 530);
constexpr QSize kGrown(1000, 630);

// The window rectangle a row's parent stands for: the map's root, a control
// of the map, or a page of a panel (which fills the panel).
QRect parentWindowRect(const ControlMap &map, const ControlRow &row)
{
    return map.windowRect(row.parent);
}

// Where a control must stand inside its parent widget when that widget has
// its current size.
QRect expectedInParent(const QRect &design, const QRect &parentDesign, QSize parentNow, Anchors a)
{
    return anchoredRect(design.translated(-parentDesign.topLeft()), parentDesign.size(), parentNow, a);
}

void checkPlaces(const ControlMap &map, const char *when)
{
    for (const QString &name : map.names()) {
        const ControlRow *row = map.row(name);
        if (!row)
            continue; // made by hand (the side panel)
        QWidget *w = map.widget(name);
        if (auto *layout = AnchorLayout::find(w->parentWidget()))
            layout->relayout(); // a hidden page catches up with its size
        const QRect parent = parentWindowRect(map, *row);
        EXPECT_EQ(w->geometry(), expectedInParent(map.windowRect(name), parent, w->parentWidget()->size(),
                                                  row->anchors))
            << when << ": " << name.toStdString();
    }
}

} // namespace

TEST(LayoutTables, EveryTableIsSoundAndEveryControlFollowsItsAnchors)
{
    ShellPages shell;
    QSet<QString> names;
    int controls = 0;
    for (const ControlMap *map : shell.maps()) {
        for (const QString &name : map->names()) {
            ++controls;
            // Names unique across the whole window (a map refuses a taken name
            // itself; pages could still repeat each other's).
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
            const ControlRow *row = map->row(name);
            if (!row)
                continue;
            // Parents exist: the map refuses an unknown parent while building.
            ASSERT_TRUE(map->contains(row->parent)) << name.toStdString();
            if (!row->key.isEmpty()) {
                EXPECT_TRUE(Text::contains(row->key)) << name.toStdString() << ": " << row->key.toStdString();
            }
            if (!row->set.cueKey.isEmpty()) {
                EXPECT_TRUE(Text::contains(row->set.cueKey)) << name.toStdString();
            }
            // Inside its parent at the design size (hidden lookup lists lie
            // outside on purpose; a pixel of the designer's frame edges may).
            if (row->set.visible.value_or(true)) {
                EXPECT_TRUE(parentWindowRect(*map, *row).adjusted(-1, -1, 1, 1).contains(map->windowRect(name)))
                    << name.toStdString() << " lies outside " << row->parent.toStdString();
            }
        }
        checkPlaces(*map, "design size");
    }
    EXPECT_GT(controls, 120);

    shell.root->resize(kGrown);
    for (const ControlMap *map : shell.maps())
        checkPlaces(*map, "grown");
}

// Named places that the layout gives and the window relies on.
TEST(LayoutTables, SpotChecks)
{
    ShellPages shell;
    const auto window = [&](const char *name) {
        QWidget *w = shell.get<QWidget>(name);
        return QRect(w->mapTo(shell.root, QPoint(0, 0)), w->size());
    };
    auto *screens = shell.frame->get<PagePanel>("PagePanel1");
    auto *work = shell.mainView()->c.PagePanel2;
    work->setValue(Nav::TweetSearch);
    for (QSize size : {kDesign, kGrown}) {
        shell.root->resize(size);
        const int dw = size.width() - kDesign.width(), dh = size.height() - kDesign.height();
        screens->setValue(Screen::Overview);
        EXPECT_EQ(window("StyleGrid1"), QRect(5, 26, 787 + dw, 446 + dh));
        EXPECT_EQ(window("PictureButton24"), QRect(5, 480 + dh, 120, 38));
        screens->setValue(Screen::MainView);
        EXPECT_EQ(window("PagePanel2"), QRect(219, 0, 579 + dw, 524 + dh));
        EXPECT_EQ(window("Navrail1Slot"), QRect(-1, 48, 220, 482 + dh)); // grows in height only
        EXPECT_EQ(window("StaticText13"), QRect(230, 8, 548 + dw, 20));
        EXPECT_EQ(window("StaticText38"), QRect(242, 83, 79, 20));
    }
}

// The main view's keyword label shows its whole text at the design size.
TEST(LayoutTables, KeywordLabelIsNotClipped)
{
    ShellPages shell;
    auto *label = shell.get<QLabel>("StaticText38");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Keyword(s)"));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}
