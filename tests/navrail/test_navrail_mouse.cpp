// Presses, releases and hover of the side panel, recorded as event sequences.
#include "navrailfixture.h"

namespace {

// Where a test points, worked out from the heights of the last draw.
enum class Target {
    Header,           // inside the header band of "Account"
    HeaderBottomLine, // the last line the band test takes, 22 below the top
    HeaderButton,     // inside the disclosure button's box
    Settings,         // first node
    BlackList,        // second node
    Section,          // node of type 1
    Caption,          // node of type 2
    Disabled,         // disabled node
    LeftOfNodes,      // inside the category, left of the node indent
    Gap,              // between the two categories
    Body,             // left of every category box
    Outside,          // on the host window, off the control
};

// Builds one expanded category, Account, with two plain nodes, a type 1 node, a type 2 node and a
// disabled node. After it comes a collapsed Tweets category with one node. Once the first draw has
// run, point() turns each Target into coordinates from the measured heights.
class MouseFixture : public NavrailFixture
{
protected:
    void SetUp() override
    {
        NavrailFixture::SetUp();
        account = factory->CreateCategory(QStringLiteral("Account"), true);
        account->AddNode(factory->CreateNode(QStringLiteral("Settings"), QPixmap()));
        account->AddNode(factory->CreateNode(QStringLiteral("Black List"), QPixmap()));
        account->AddNode(factory->CreateNode(QStringLiteral("Section"), 1));
        account->AddNode(factory->CreateNode(QStringLiteral("Caption"), 2));
        auto disabled = factory->CreateNode(QStringLiteral("Disabled"), QPixmap());
        disabled->setEnabled(false);
        account->AddNode(disabled);
        control->AddCategory(account);
        tweets = addCategory(QStringLiteral("Tweets"), false, {QStringLiteral("Hidden")});
        showAndPaint();
        // Qt drops a move to where the pointer already is, so every test
        // starts from a point off the control.
        moveTo(Target::Outside);
        // Clears the enter and exit lines that the set-up moves produced, so each test's log
        // starts empty.
        recorder.take();
    }

    // Nodes start 25 below the category top at y 10 and are 3 pixels apart. For example, index 1
    // starts at 35 + Settings' height + 3. The returned point is 2 pixels into the node at x 60.
    QPoint nodePoint(int index) const
    {
        int top = 10 + 25;
        for (int i = 0; i < index; ++i)
            top += account->Nodes()->GetAt(i)->Height() + 3;
        return {60, top + 2};
    }

    QPoint point(Target target) const
    {
        const int w = control->ContentWidth();
        switch (target) {
        case Target::Header:
            return {50, 20};
        case Target::HeaderBottomLine:
            return {50, 32};
        case Target::HeaderButton:
            // Taken from the content width, so the box follows the right edge when a scroll bar
            // narrows the content.
            return {w - 21, 20};
        case Target::Settings:
            return nodePoint(0);
        case Target::BlackList:
            return nodePoint(1);
        case Target::Section:
            return nodePoint(2);
        case Target::Caption:
            return nodePoint(3);
        case Target::Disabled:
            return nodePoint(4);
        case Target::LeftOfNodes:
            return {20, nodePoint(0).y()};
        case Target::Gap:
            // Lies 4 pixels below Account's bottom, inside the 8 pixels that separate it from
            // Tweets.
            return {60, 10 + account->Height() + 4};
        case Target::Body:
            return {5, 60};
        case Target::Outside:
            return {250, 50};
        }
        return {};
    }

    // Moves the pointer there; points off the control go to the host window.
    void moveTo(Target target)
    {
        const QPoint p = point(target);
        // Outside's coordinates are in the host's frame; every other target's are in the
        // control's.
        if (target == Target::Outside)
            QTest::mouseMove(host.get(), p);
        else
            QTest::mouseMove(widget, p);
    }

    std::shared_ptr<NavrailCategory> account;
    std::shared_ptr<NavrailCategory> tweets;
};

struct ClickCase
{
    const char *name;
    Target press;
    Target release;
    // "@" stands for the press point.
    QStringList expected;
    // Account starts expanded; only a completed header toggle leaves it collapsed.
    bool accountExpandedAfter;
};

class NavrailClickTest : public MouseFixture, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(NavrailClickTest, RaisesTheEventsInOrder)
{
    const ClickCase &c = GetParam();
    const QPoint press = point(c.press);
    // The pointer is moved to the press point first and the log cleared, so only the press, any
    // moves after it and the release are compared.
    QTest::mouseMove(widget, press);
    recorder.take();

    QTest::mousePress(widget, Qt::LeftButton, {}, press);
    // Moving before the release puts hover events between press and release into the log;
    // NodeReleasedOnAnotherNode expects exit and enter lines there and no NodeMouseUp.
    if (c.release != c.press)
        moveTo(c.release);
    const QPoint release = point(c.release);
    // A release off the control has to go to the host window, whose frame the Outside point is in.
    QTest::mouseRelease(c.release == Target::Outside ? host.get() : widget, Qt::LeftButton, {}, release);

    QStringList expected = c.expected;
    expected.replaceInStrings(QStringLiteral("@"), QStringLiteral("%1,%2").arg(press.x()).arg(press.y()));
    EXPECT_EQ(recorder.take(), expected);
    EXPECT_EQ(account->Expanded(), c.accountExpandedAfter);
}

const QStringList nodeClick = {QStringLiteral("MouseDown @"), QStringLiteral("NodeMouseDown Settings"),
                               QStringLiteral("NodeMouseUp Settings")};
// This is what a press raises on any point that is neither an enabled node nor the header: the
// general MouseDown, then BodyMouseDown at the same point.
const QStringList body = {QStringLiteral("MouseDown @"), QStringLiteral("BodyMouseDown @")};

// A NodeMouseUp or CategoryExpanded line needs the release on the pressed item. A type 1 node
// raises only MouseDown. The header's bottom line at y 32 starts a header press that never
// toggles. A release off the control adds no exit lines.
INSTANTIATE_TEST_SUITE_P(
    NavrailPresses, NavrailClickTest,
    ::testing::Values(
        ClickCase{"NodeClick", Target::Settings, Target::Settings, nodeClick, true},
        ClickCase{"NodeReleasedOnAnotherNode",
                  Target::Settings,
                  Target::BlackList,
                  {QStringLiteral("MouseDown @"), QStringLiteral("NodeMouseDown Settings"),
                   QStringLiteral("NodeMouseExit Settings"), QStringLiteral("NodeMouseEnter Black List")},
                  true},
        ClickCase{"NodeReleasedOffTheControl",
                  Target::Settings,
                  Target::Outside,
                  {QStringLiteral("MouseDown @"), QStringLiteral("NodeMouseDown Settings")},
                  true},
        ClickCase{"CaptionNodeOfTypeTwoClicksLikeANode",
                  Target::Caption,
                  Target::Caption,
                  {QStringLiteral("MouseDown @"), QStringLiteral("NodeMouseDown Caption"),
                   QStringLiteral("NodeMouseUp Caption")},
                  true},
        ClickCase{"NodeOfTypeOneRaisesOnlyMouseDown",
                  Target::Section,
                  Target::Section,
                  {QStringLiteral("MouseDown @")},
                  true},
        ClickCase{"HeaderClickToggles",
                  Target::Header,
                  Target::Header,
                  {QStringLiteral("MouseDown @"), QStringLiteral("CategoryMouseDown Account"),
                   QStringLiteral("CategoryExpanded Account")},
                  false},
        ClickCase{"HeaderReleasedOutsideDoesNotToggle",
                  Target::Header,
                  Target::Body,
                  {QStringLiteral("MouseDown @"), QStringLiteral("CategoryMouseDown Account")},
                  true},
        ClickCase{"HeaderBottomLineStartsButNeverToggles",
                  Target::HeaderBottomLine,
                  Target::HeaderBottomLine,
                  {QStringLiteral("MouseDown @"), QStringLiteral("CategoryMouseDown Account")},
                  true},
        ClickCase{"DisabledNodeIsBody", Target::Disabled, Target::Disabled, body, true},
        ClickCase{"LeftOfTheNodeIndentIsBody", Target::LeftOfNodes, Target::LeftOfNodes, body, true},
        ClickCase{"GapBetweenCategoriesIsBody", Target::Gap, Target::Gap, body, true},
        ClickCase{"OutsideEveryCategoryIsBody", Target::Body, Target::Body, body, true}),
    [](const auto &info) { return info.param.name; });

using NavrailMouseTest = MouseFixture;

// Entering a node raises its enter before the header's exit. A type 1 node ends hover with no
// enter, and a disabled node raises nothing. Leaving the control raises the hovered item's exit
// before MouseExit.
TEST_F(NavrailMouseTest, HoverEventsComeNodeFirstThenCategory)
{
    moveTo(Target::Header);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("CategoryMouseEnter Account")});
    moveTo(Target::Settings);
    EXPECT_EQ(recorder.take(), (QStringList{QStringLiteral("NodeMouseEnter Settings"),
                                            QStringLiteral("CategoryMouseExit Account")}));
    moveTo(Target::BlackList);
    EXPECT_EQ(recorder.take(), (QStringList{QStringLiteral("NodeMouseExit Settings"),
                                            QStringLiteral("NodeMouseEnter Black List")}));
    // A node of type 1 counts as nothing; a disabled node is passed over.
    moveTo(Target::Section);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseExit Black List")});
    moveTo(Target::Disabled);
    EXPECT_TRUE(recorder.take().isEmpty());
    moveTo(Target::Caption);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseEnter Caption")});
    moveTo(Target::Outside);
    EXPECT_EQ(recorder.take(),
              (QStringList{QStringLiteral("NodeMouseExit Caption"), QStringLiteral("MouseExit")}));

    // Repeats the exit check from the header, so the category's exit is also seen to come before
    // MouseExit.
    moveTo(Target::Header);
    recorder.take();
    moveTo(Target::Outside);
    EXPECT_EQ(recorder.take(),
              (QStringList{QStringLiteral("CategoryMouseExit Account"), QStringLiteral("MouseExit")}));
}

// MouseDown returns true and the handler sets the cancel flag. The press then stops after the
// MouseDown line, and the flag stays set until the next press begins.
TEST_F(NavrailMouseTest, CancelledMouseDownStopsThePress)
{
    recorder.cancelOnMouseDown = true;
    recorder.mouseDownResult = true;
    const QPoint p = point(Target::Settings);
    QTest::mouseMove(widget, p);
    recorder.take();
    QTest::mouseClick(widget, Qt::LeftButton, {}, p);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("MouseDown %1,%2").arg(p.x()).arg(p.y())});
    EXPECT_TRUE(control->CancelEventAction());

    // The flag is cleared before the next press; that click works normally.
    recorder.cancelOnMouseDown = false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, p);
    EXPECT_EQ(recorder.take().last(), QStringLiteral("NodeMouseUp Settings"));
    EXPECT_FALSE(control->CancelEventAction());
}

TEST_F(NavrailMouseTest, CancelledCategoryMouseDownKeepsTheCategory)
{
    // Cancelling from CategoryMouseDown leaves Account expanded and raises no CategoryExpanded.
    recorder.cancelOnCategoryMouseDown = true;
    const QPoint p = point(Target::Header);
    QTest::mouseMove(widget, p);
    recorder.take();
    QTest::mouseClick(widget, Qt::LeftButton, {}, p);
    EXPECT_EQ(recorder.take(), (QStringList{QStringLiteral("MouseDown %1,%2").arg(p.x()).arg(p.y()),
                                            QStringLiteral("CategoryMouseDown Account")}));
    EXPECT_TRUE(account->Expanded());
}

// The release counts as long as it lands back on the header, whatever the pointer crossed while
// the button was held.
TEST_F(NavrailMouseTest, HeaderPressDraggedOutAndBackStillToggles)
{
    const QPoint p = point(Target::Header);
    QTest::mouseMove(widget, p);
    QTest::mousePress(widget, Qt::LeftButton, {}, p);
    moveTo(Target::Body);
    moveTo(Target::Header);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, p);
    EXPECT_FALSE(account->Expanded());
    EXPECT_EQ(recorder.take().last(), QStringLiteral("CategoryExpanded Account"));

    // The next draw measures the collapsed category; the second category moves up.
    widget->repaint();
    EXPECT_EQ(account->Height(), 23);
    // Once Account has collapsed, Tweets' header starts at 10 + 23 + 8 = 41, so y 51 lies 10
    // pixels into it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 10 + 23 + 8 + 10));
    EXPECT_EQ(recorder.take().last(), QStringLiteral("CategoryExpanded Tweets"));
    EXPECT_TRUE(tweets->Expanded());
}

TEST_F(NavrailMouseTest, ButtonOnlyHeaderReactsToTheButtonBoxAlone)
{
    // With the header hit test set to 1, a press in the header band counts as body. Only the
    // button box at content width minus 21 acts as the header, for hover as well as for presses.
    control->setOS9HeaderHitTest(1);
    const QPoint band = point(Target::Header);
    QTest::mouseMove(widget, band);
    recorder.take();
    QTest::mouseClick(widget, Qt::LeftButton, {}, band);
    EXPECT_EQ(recorder.take().last(), QStringLiteral("BodyMouseDown %1,%2").arg(band.x()).arg(band.y()));
    EXPECT_TRUE(account->Expanded());

    const QPoint button = point(Target::HeaderButton);
    QTest::mouseMove(widget, button);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("CategoryMouseEnter Account")});
    QTest::mouseClick(widget, Qt::LeftButton, {}, button);
    EXPECT_EQ(recorder.take().last(), QStringLiteral("CategoryExpanded Account"));
    EXPECT_FALSE(account->Expanded());
}

TEST_F(NavrailMouseTest, DisabledControlStillDeliversClicks)
{
    // Disabling the widget is expected to change nothing: hover, click and exit events still
    // arrive.
    widget->setEnabled(false);
    const QPoint p = point(Target::Settings);
    QTest::mouseMove(widget, p);
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseEnter Settings")});
    QTest::mouseClick(widget, Qt::LeftButton, {}, p);
    EXPECT_EQ(recorder.take().last(), QStringLiteral("NodeMouseUp Settings"));
    moveTo(Target::Outside);
    EXPECT_EQ(recorder.take(),
              (QStringList{QStringLiteral("NodeMouseExit Settings"), QStringLiteral("MouseExit")}));
}

TEST_F(NavrailMouseTest, HandlerMayRemoveTheClickedNode)
{
    // Removes the pressed node from inside its own NodeMouseUp, so the list shrinks while the
    // control is still handling the release.
    recorder.onNodeMouseUp = [this] { account->Nodes()->Remove(0); };
    const QPoint p = point(Target::Settings);
    QTest::mouseMove(widget, p);
    QTest::mouseClick(widget, Qt::LeftButton, {}, p);
    EXPECT_EQ(account->Nodes()->GetAt(0)->Text(), QStringLiteral("Black List"));
    // Redraws so that heights and positions match the shortened list.
    widget->repaint();
    recorder.take();
    // Moves one pixel, since a move to the same point is dropped. The control still reports the
    // removed Settings as left before entering Black List, which now lies under the point.
    QTest::mouseMove(widget, p + QPoint(1, 0));
    EXPECT_EQ(recorder.take(), (QStringList{QStringLiteral("NodeMouseExit Settings"),
                                            QStringLiteral("NodeMouseEnter Black List")}));
}

} // namespace
