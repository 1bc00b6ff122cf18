// The side panel's scroll bar: arrow and page steps, auto-repeat, thumb drag
// and the scroll position it drives.
#include "navrailfixture.h"
#include "platform/widgets/scrollbarstyle.h"
#include "support/pixels.h"

#include <QImage>
#include <QStyleFactory>
#include <QWheelEvent>

#include <string_view>

namespace {

class ScrollFixture : public NavrailFixture
{
protected:
    // Collapsed categories of 31 pixels each: the content is 7 + 31 n high.
    void build(int categories, int height)
    {
        for (int i = 0; i < categories; ++i)
            addCategory(QStringLiteral("Category %1").arg(i), false, {QStringLiteral("Node")});
        widget->resize(171, height);
        showAndPaint();
        ASSERT_TRUE(control->ScrollBarNeeded());
        maximum = control->ContentHeight() - height;
    }

    int position() const { return control->ScrollPosition(); }
    QPoint upArrow() const { return {widget->width() - 8, 4}; }
    QPoint downArrow() const { return {widget->width() - 8, widget->height() - 4}; }
    QPoint track(int y) const { return {widget->width() - 8, y}; }

    void click(const QPoint &p) { QTest::mouseClick(widget, Qt::LeftButton, {}, p); }

    // Drags the thumb from a point on it to y, far beyond either end if asked.
    void dragThumb(const QPoint &from, int toY)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, QPoint(from.x(), toY));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(from.x(), toY));
    }

    int maximum = 0;
};

using NavrailScrollBarTest = ScrollFixture;

TEST_F(NavrailScrollBarTest, ArrowsStepByTwentyFromTheBarValue)
{
    build(28, 300);
    EXPECT_EQ(maximum, 875 - 300);
    EXPECT_EQ(position(), 0);
    click(downArrow());
    EXPECT_EQ(position(), 21);
    click(downArrow());
    EXPECT_EQ(position(), 41);
    click(upArrow());
    EXPECT_EQ(position(), 21);
    click(upArrow());
    EXPECT_EQ(position(), 1);
    // At the minimum the decrease step still counts; the value stays 1.
    click(upArrow());
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(recorder.take().isEmpty()) << "presses on the bar raise no event";
}

TEST_F(NavrailScrollBarTest, HoldingTheArrowRepeatsUntilTheMaximum)
{
    build(28, 300);
    QTest::mousePress(widget, Qt::LeftButton, {}, downArrow());
    EXPECT_EQ(position(), 21) << "the first step comes at once";
    QTRY_COMPARE_WITH_TIMEOUT(position(), maximum, 5000);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, downArrow());
    click(downArrow());
    EXPECT_EQ(position(), maximum);
}

TEST_F(NavrailScrollBarTest, TrackClickPagesByThirty)
{
    build(28, 300);
    click(track(250));
    EXPECT_EQ(position(), 31);
    click(track(250));
    EXPECT_EQ(position(), 61);
}

TEST_F(NavrailScrollBarTest, HeldTrackPressPagesThenDragsTheThumb)
{
    build(28, 300);
    QTest::mousePress(widget, Qt::LeftButton, {}, track(250));
    // Paging stops once the thumb covers the press point; from then on the
    // press drags the thumb, so moving far up pins the value at 1.
    int offset = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseMove(widget, track(-1000 - ++offset));
            return position() == 1;
        }(),
        5000);
    QTest::mouseMove(widget, track(2000));
    EXPECT_EQ(position(), maximum);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, track(2000));
}

TEST_F(NavrailScrollBarTest, ThumbDragPinsAtBothEnds)
{
    build(28, 300);
    dragThumb(track(30), 5000);
    EXPECT_EQ(position(), maximum);
    // The thumb now sits at the bottom of the track.
    dragThumb(track(270), -5000);
    EXPECT_EQ(position(), 1);
    // After the release a move changes nothing.
    QTest::mouseMove(widget, track(200));
    EXPECT_EQ(position(), 1);
}

TEST_F(NavrailScrollBarTest, ContentOnePixelTallerLeavesTheValueAtOne)
{
    build(3, 99);
    EXPECT_EQ(maximum, 1);
    click(downArrow());
    EXPECT_LE(position(), 1);
    click(track(60));
    click(upArrow());
    EXPECT_EQ(position(), 1);
}

TEST_F(NavrailScrollBarTest, TrackTooShortForTheThumbKeepsTheValueInRange)
{
    build(28, 40);
    dragThumb(track(20), 5000);
    EXPECT_GE(position(), 0);
    EXPECT_LE(position(), maximum);
    dragThumb(track(20), -5000);
    EXPECT_GE(position(), 0);
    EXPECT_LE(position(), maximum);
}

TEST_F(NavrailScrollBarTest, CollapsingAtTheBottomKeepsThePositionUntilADecreaseStep)
{
    auto last =
        addCategory(QStringLiteral("Last"), true,
                    {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    build(20, 300);
    dragThumb(track(30), 5000);
    const int bottom = position();
    EXPECT_EQ(bottom, maximum);

    last->setExpanded(false);
    control->Refresh();
    widget->repaint();
    const int newMaximum = control->ContentHeight() - 300;
    ASSERT_LT(newMaximum, bottom);
    EXPECT_EQ(position(), bottom) << "blank space shows below the last category";
    click(downArrow());
    EXPECT_EQ(position(), bottom) << "an increase step changes nothing there";
    click(upArrow());
    EXPECT_EQ(position(), newMaximum);
}

TEST_F(NavrailScrollBarTest, TallerControlClampsThePosition)
{
    build(28, 300);
    dragThumb(track(30), 5000);
    widget->resize(171, 500);
    EXPECT_EQ(position(), 875 - 500);
    widget->resize(171, 900);
    widget->repaint();
    EXPECT_FALSE(control->ScrollBarNeeded());
    EXPECT_EQ(position(), 0);
}

TEST_F(NavrailScrollBarTest, WheelStepsLikeTheArrows)
{
    build(28, 300);
    const QPointF at(60, 100);
    QWheelEvent down(at, widget->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(widget, &down);
    EXPECT_EQ(position(), 21);
    QWheelEvent up(at, widget->mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton, {}, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(widget, &up);
    EXPECT_EQ(position(), 1);
}

TEST_F(NavrailScrollBarTest, TheBarIsDrawnAfreshWhenItsThumbOrStateChanges)
{
    build(28, 300);
    const auto bar = [this] { return widget->grab().toImage().copy(widget->width() - 16, 0, 16, 300); };
    const QImage top = bar();
    click(track(250));
    EXPECT_NE(bar(), top) << "the thumb moved down";
    dragThumb(track(60), -5000);
    EXPECT_EQ(bar(), top) << "back at the top";
    widget->setEnabled(false);
    EXPECT_NE(bar(), top) << "a disabled bar looks disabled";
}

// The panel draws its bar straight through the widget's style, so the
// program's style (ScrollBarStyle) is the one keeper of its picture: a bar
// drawn again in a look drawn before is the style's copy, and at every ratio
// it is pixel for pixel what the base style draws, also where the bar falls
// between device pixels (x 155 is 193.75 at 1.25).
TEST_F(NavrailScrollBarTest, TheProgramsStyleKeepsTheBarAsItsBaseDrawsItAtEveryRatio)
{
    build(28, 300);
    click(track(250));
    const auto rendered = [this](qreal ratio) {
        QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        widget->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    ScrollBarStyle keeping{QStyleFactory::create(QStringLiteral("Fusion"))};
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        widget->setStyle(nullptr); // the application's plain Fusion
        const QImage plain = rendered(ratio);
        widget->setStyle(&keeping);
        for (const char *pass : {"drawn", "copied"}) {
            const int copiedBefore = keeping.copied();
            EXPECT_EQ(differingPixels(rendered(ratio), plain), 0) << "ratio " << ratio << ", " << pass;
            if (std::string_view(pass) == "copied") {
                EXPECT_EQ(keeping.copied(), copiedBefore + 1) << "ratio " << ratio;
            }
        }
    }
    widget->setStyle(nullptr);
}

TEST_F(NavrailScrollBarTest, DisabledControlHasAnInertBarButTakesClicks)
{
    build(28, 300);
    widget->setEnabled(false);
    const QPoint p = downArrow();
    click(p);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(recorder.take().last(), QStringLiteral("BodyMouseDown %1,%2").arg(p.x()).arg(p.y()));
}

} // namespace
