// The layout walk over every table of the main window: the frame, each screen
// and each work page, as the shell builds them (the other windows' tables:
// tests/windows/test_windowlayouts.cpp).
#include "shell.h"
#include "support/layoutwalk.h"

#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr QSize kDesign(800, 530);
constexpr QSize kGrown(1000, 630);

} // namespace

TEST(LayoutTables, EveryTableIsSoundAndEveryControlFollowsItsAnchors)
{
    ShellPages shell;
    EXPECT_GT(LayoutWalk::walk(shell.maps(), shell.root, kGrown), 120);
}

// Every listed event of the main window's controls reaches a handler; one
// handler taken away shows in the walk by control and event.
TEST(LayoutTables, EveryListedEventReachesAHandler)
{
    ShellPages shell;
    QStringList unwired;
    for (const ControlMap *map : shell.maps())
        unwired += LayoutWalk::unwiredEvents(*map);
    // As text, so that a failure names each control and event.
    EXPECT_EQ(unwired.join(u'\n').toStdString(), "");

    QObject::disconnect(shell.get<PictureButton>("PictureButton24"), &PictureButton::Action, nullptr,
                        nullptr);
    unwired.clear();
    for (const ControlMap *map : shell.maps())
        unwired += LayoutWalk::unwiredEvents(*map);
    EXPECT_EQ(unwired.join(u'\n').toStdString(), "PictureButton24: Action");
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
    auto *work = shell.mainView()->c.workPanel;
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
