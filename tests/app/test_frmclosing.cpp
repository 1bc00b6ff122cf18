#include "app/frmclosing.h"
#include "app/frmerror.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/progresswheel.h"
#include "support/layoutwalk.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// The logo with its whole subtitle, the turning busy indicator, and the logo's
// link to the maker's site.
TEST(ClosingWindow, ShowsLogoSubtitleAndBusyIndicator)
{
    frmclosing window;
    QList<QUrl> opened;
    window.openUrl = [&opened](const QUrl &url) { opened << url; };
    window.show();
    auto *logo = window.findChild<Canvas *>(QStringLiteral("Canvas1"));
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->backdrop().isNull());
    auto *wheel = window.findChild<ProgressWheel *>(QStringLiteral("ProgressWheel1"));
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_TRUE(wheel->spinning());
    const QLabel *subtitle = window.c.subtitleLabel;
    EXPECT_EQ(subtitle->text(), QStringLiteral("Twitter Marketing Software"));
    EXPECT_LE(subtitle->fontMetrics().horizontalAdvance(subtitle->text()), subtitle->width());
    EXPECT_TRUE(subtitle->geometry().right() <= logo->geometry().right());

    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{frmclosing::website()});
}

// Every event that the closing and error windows' tables list reaches a
// handler in the windows as the program builds them.
TEST(ClosingWindow, EveryListedEventOfTheClosingAndErrorWindowsReachesAHandler)
{
    frmclosing closing;
    for (const ControlMap *map : {&closing.controls(), &frmError::shared().controls()}) {
        EXPECT_GT(map->names().size(), 0);
        EXPECT_EQ(LayoutWalk::unwiredEvents(*map), QStringList());
        LayoutWalk::checkEvents(*map, LayoutWalk::Wiring::Checked);
    }
}
