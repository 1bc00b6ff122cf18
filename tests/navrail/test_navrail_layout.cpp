// Measuring of nodes and categories, content height and the scroll-bar
// decision.
#include "navrailfixture.h"

#include <QFontMetrics>

namespace {

// Height of text wrapped at width in the control's font with underline on,
// the rule the control measures with.
int wrappedHeight(QWidget *widget, const QString &text, int width)
{
    // Follows the control's text rule: the widget's font at 11 pixels with underline, wrapped at
    // word breaks. The very tall rectangle leaves only the width to limit the layout.
    QFont font = widget->font();
    font.setPixelSize(11);
    font.setUnderline(true);
    const QFontMetrics metrics(font, widget);
    return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, text).height();
}

// CategoryHeightsCollapsedEmptyAndExpanded expects this text to be taller than 16 once wrapped at
// the control's width.
const QString longText = QStringLiteral("Followers of a user who follows many other users back");

struct NodeCase
{
    const char *name;
    QSize picture; // empty: no picture
    int nodeType;  // -1: made with a picture (or none)
    QString text;
    int wrapMargin; // content width less this is the wrap width
    int minimum;    // the picture's height, or what no picture reserves
};

class NavrailNodeMeasureTest : public NavrailFixture, public ::testing::WithParamInterface<NodeCase>
{
};

// A node is as tall as the larger of its wrapped text and the case's minimum. For example, with no
// picture the wrap width is 171 - 57 = 114, and text shorter than 16 there still gives 16. The
// category adds 25 before its node and 3 after it.
TEST_P(NavrailNodeMeasureTest, HeightIsWrappedTextOrPictureWhicheverIsTaller)
{
    const NodeCase &c = GetParam();
    auto category = factory->CreateCategory(QStringLiteral("Cat"), true);
    std::shared_ptr<NavrailNode> node;
    if (c.nodeType >= 0)
        node = factory->CreateNode(c.text, c.nodeType);
    else
        node = factory->CreateNode(c.text, c.picture.isEmpty() ? QPixmap() : QPixmap(c.picture));
    category->AddNode(node);
    control->AddCategory(category);
    showAndPaint();

    // With no scroll bar the content keeps its full width of 171, which the wrap width is taken
    // from.
    ASSERT_FALSE(control->ScrollBarNeeded());
    const int w = control->ContentWidth();
    EXPECT_EQ(w, 171);
    const int expected = std::max(wrappedHeight(widget, c.text, w - c.wrapMargin), c.minimum);
    EXPECT_EQ(node->Height(), expected);
    EXPECT_EQ(category->Height(), 25 + expected + 3);
}

// A picture moves the wrap width to 171 - 61 = 110 and raises the minimum to its 24-pixel height.
// Type 2 nodes wrap at 171 - 41 = 130 and have no minimum.
INSTANTIATE_TEST_SUITE_P(
    NavrailNodes, NavrailNodeMeasureTest,
    ::testing::Values(NodeCase{"NoPictureShortText", {}, -1, QStringLiteral("Settings"), 57, 16},
                      NodeCase{"NoPictureWrappedText", {}, -1, longText, 57, 16},
                      NodeCase{"PictureTallerThanText", {20, 24}, -1, QStringLiteral("Tweets"), 61, 24},
                      NodeCase{"PictureWrappedText", {20, 24}, -1, longText, 61, 24},
                      NodeCase{"CaptionNodeHasNoImageSpace", {}, 2, QStringLiteral("Caption"), 41, 0},
                      NodeCase{"CaptionNodeWrappedText", {}, 2, longText, 41, 0}),
    [](const auto &info) { return info.param.name; });

using NavrailLayoutTest = NavrailFixture;

TEST_F(NavrailLayoutTest, CategoryHeightsCollapsedEmptyAndExpanded)
{
    auto collapsed = addCategory(QStringLiteral("Collapsed"), false, {longText, longText});
    auto empty = addCategory(QStringLiteral("Empty"), true, {});
    auto expanded = factory->CreateCategory(QStringLiteral("Expanded"), true);
    expanded->AddNode(factory->CreateNode(QStringLiteral("A"), QPixmap()));
    expanded->AddNode(factory->CreateNode(QStringLiteral("B"), QPixmap(20, 30)));
    control->AddCategory(expanded);
    showAndPaint();

    EXPECT_EQ(collapsed->Height(), 23);
    EXPECT_EQ(empty->Height(), 23);
    // Each node adds its height plus 3. A has no picture, so its minimum of 16 gives 19; B's
    // 30-pixel picture gives 33; with the 25 that makes 77.
    EXPECT_EQ(expanded->Height(), 25 + (16 + 3) + (30 + 3));
    // Each category adds its height plus 8 to the 7 of the background: 7 + 31 + 31 + 85 = 154. The
    // collapsed and the empty category both count 23.
    EXPECT_EQ(control->ContentHeight(), 7 + (23 + 8) + (23 + 8) + (77 + 8));

    // The collapsed category's nodes were never measured; expanding it shows
    // correct heights because every draw measures again.
    EXPECT_EQ(collapsed->Nodes()->GetAt(0)->Height(), 0);
    // Refresh alone does not measure; the synchronous repaint does. After it the category is 25
    // plus each node's height plus 3.
    collapsed->setExpanded(true);
    control->Refresh();
    widget->repaint();
    EXPECT_GT(collapsed->Nodes()->GetAt(0)->Height(), 16);
    EXPECT_EQ(collapsed->Height(), 25 + 2 * (collapsed->Nodes()->GetAt(0)->Height() + 3));
}

TEST_F(NavrailLayoutTest, NoCategoriesIsBackgroundOnly)
{
    showAndPaint();
    EXPECT_EQ(control->ContentHeight(), 7);
    EXPECT_FALSE(control->ScrollBarNeeded());
}

TEST_F(NavrailLayoutTest, NothingIsMeasuredBeforeTheFirstPaint)
{
    addCategory(QStringLiteral("Cat"), true, {QStringLiteral("A")});
    control->Refresh();
    // The control has not been shown, so no draw has run. The heights still read 0 while the width
    // already reads 171.
    EXPECT_EQ(control->ContentHeight(), 0);
    EXPECT_EQ(control->ScrollPosition(), 0);
    EXPECT_EQ(control->ContentWidth(), 171);
    EXPECT_EQ(control->Categories()->GetAt(0)->Height(), 0);
}

struct ScrollCase
{
    const char *name;
    int categories; // collapsed, 31 pixels each
    int height;
    bool needed;
};

class NavrailScrollDecisionTest : public NavrailFixture, public ::testing::WithParamInterface<ScrollCase>
{
};

TEST_P(NavrailScrollDecisionTest, ScrollBarExactlyWhenContentIsTallerThanTheControl)
{
    const ScrollCase &c = GetParam();
    for (int i = 0; i < c.categories; ++i)
        addCategory(QStringLiteral("Category %1").arg(i), false, {});
    widget->resize(171, c.height);
    showAndPaint();
    // Each collapsed category adds 23 + 8 = 31, so three give 7 + 93 = 100.
    EXPECT_EQ(control->ContentHeight(), 7 + 31 * c.categories);
    EXPECT_EQ(control->ScrollBarNeeded(), c.needed);
    // A scroll bar takes 16 pixels off the content width.
    EXPECT_EQ(control->ContentWidth(), c.needed ? 171 - 16 : 171);
    EXPECT_EQ(control->ScrollPosition(), 0);
}

// The cases sit around the boundary: content 100 tall needs no bar in a control 100 tall but does
// in one 99 tall. Twenty categories give 627 against 300, and no categories give 7 in a control 7
// tall.
INSTANTIATE_TEST_SUITE_P(NavrailHeights, NavrailScrollDecisionTest,
                         ::testing::Values(ScrollCase{"ContentShorter", 3, 101, false},
                                           ScrollCase{"ContentExactlyAsTall", 3, 100, false},
                                           ScrollCase{"ContentOnePixelTaller", 3, 99, true},
                                           ScrollCase{"ManyCategories", 20, 300, true},
                                           ScrollCase{"Empty", 0, 7, false}),
                         [](const auto &info) { return info.param.name; });

TEST_F(NavrailLayoutTest, ScrollBarNarrowsTheContentAndTextIsWrappedAgain)
{
    auto category = addCategory(QStringLiteral("Wrapped"), true, {longText, longText, longText});
    widget->resize(171, 60);
    showAndPaint();
    ASSERT_TRUE(control->ScrollBarNeeded());
    EXPECT_EQ(control->ContentWidth(), 155);
    // With the bar present the wrap width is 155 - 57 = 98.
    const int node = std::max(16, wrappedHeight(widget, longText, 155 - 57));
    EXPECT_EQ(category->Nodes()->GetAt(0)->Height(), node);
    EXPECT_EQ(control->ContentHeight(), 7 + 25 + 3 * (node + 3) + 8);

    // Growing the control past the content hides the bar again.
    widget->resize(171, 400);
    // The widget is already shown, so a repaint is enough to measure again at the new height.
    widget->repaint();
    EXPECT_FALSE(control->ScrollBarNeeded());
    EXPECT_EQ(control->ContentWidth(), 171);
}

TEST_F(NavrailLayoutTest, AppendingThroughTheLiveListShowsAfterTheNextRedraw)
{
    showAndPaint();
    control->Categories()->Append(factory->CreateCategory(QStringLiteral("Late"), false));
    // Appending through the list does not measure anything; the height stays at 7 until a redraw.
    EXPECT_EQ(control->ContentHeight(), 7);
    control->Refresh();
    // Polls for up to five seconds while processing events, because Refresh is expected to lead to
    // a later draw rather than to draw at once.
    QTRY_COMPARE_WITH_TIMEOUT(control->ContentHeight(), 7 + 31, 5000);
}

} // namespace
