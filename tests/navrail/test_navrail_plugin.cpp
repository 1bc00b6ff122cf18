// Loading the plug-in, creating the control and its objects, properties and
// live lists.
#include "navrailfixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace {

// The factory comes from the fixture's loader, while QPluginLoader reads only the JSON metadata
// embedded in the plug-in file, so the IID and the Keys array are checked without calling into the
// factory.
TEST(NavrailPluginTest, LoadsFromPluginFolderAndNamesItsClasses)
{
    QString error;
    NavrailFactory *factory = navrailFactory(&error);
    ASSERT_NE(factory, nullptr) << error.toStdString();
    EXPECT_EQ(factory->ControlClasses(), QStringList{QStringLiteral("Navrail")});

    QPluginLoader loader(QDir(QStringLiteral(PLUMORA_PLUGIN_DIR)).filePath(QStringLiteral("navrail")));
    const QJsonObject meta = loader.metaData();
    EXPECT_EQ(meta.value(QStringLiteral("IID")).toString(), QStringLiteral(NavrailFactory_iid));
    const QJsonArray keys =
        meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    // Only the count of entries under MetaData/Keys is pinned, not their contents.
    EXPECT_EQ(keys.size(), 3);
}

TEST(NavrailPluginTest, MissingFolderReportsTheLoaderError)
{
    QString error;
    // A folder that does not exist must give a null factory and fill the error text rather than
    // leave it empty.
    EXPECT_EQ(loadNavrailFactory(QStringLiteral("/nonexistent-plugin-folder"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

using NavrailControlTest = NavrailFixture;

TEST_F(NavrailControlTest, CreatesByClassNameOnlyWithInitialValues)
{
    // Class names match exactly: only "Navrail", as listed by ControlClasses, creates a control,
    // so neither a node's name nor the lowercase form does.
    EXPECT_EQ(factory->CreateControl(QStringLiteral("NavrailNode"), host.get()), nullptr);
    EXPECT_EQ(factory->CreateControl(QStringLiteral("navrail"), host.get()), nullptr);

    // The fixture's control keeps its initial size of 171 x 300, and sizeHint reports the same
    // size.
    EXPECT_EQ(widget->size(), QSize(171, 300));
    EXPECT_EQ(widget->sizeHint(), QSize(171, 300));
    // The widget and the control are one object, so the widget pointer casts back to the same
    // Navrail pointer.
    EXPECT_EQ(qobject_cast<Navrail *>(widget), control);
    EXPECT_EQ(control->OSXCategoryStyle(), 0);
    // OSXBackColorStyle is the only back colour style that starts at 2; the other three start at
    // 0.
    EXPECT_EQ(control->OSXBackColorStyle(), 2);
    EXPECT_EQ(control->OS9BackColorStyle(), 0);
    EXPECT_EQ(control->WinBackColorStyle(), 0);
    EXPECT_EQ(control->LinuxBackColorStyle(), 0);
    EXPECT_EQ(control->OSXBackColor(), QColor(0xE5E5E5));
    EXPECT_EQ(control->OS9BackColor(), QColor(0xE5E5E5));
    EXPECT_EQ(control->WinBackColor(), QColor(0x677ED9));
    EXPECT_EQ(control->LinuxBackColor(), QColor(0x677ED9));
    EXPECT_FALSE(control->DrawBorder());
    EXPECT_EQ(control->OSXHeaderHitTest(), 0);
    EXPECT_EQ(control->OS9HeaderHitTest(), 0);
    EXPECT_FALSE(control->CancelEventAction());
    // At run time a new control has no category.
    EXPECT_EQ(control->Categories()->Count(), 0);
}

TEST_F(NavrailControlTest, PropertiesAreReachableByName)
{
    // QObject::setProperty returns true only for properties declared to the meta-object, so each
    // true here shows the name is a real property, not a dynamic one.
    EXPECT_TRUE(widget->setProperty("DrawBorder", true));
    EXPECT_TRUE(widget->setProperty("OS9BackColor", QColor(0x69A6E3)));
    EXPECT_TRUE(widget->setProperty("OS9HeaderHitTest", 1));
    EXPECT_TRUE(control->DrawBorder());
    EXPECT_EQ(control->OS9BackColor(), QColor(0x69A6E3));
    EXPECT_EQ(control->OS9HeaderHitTest(), 1);
    EXPECT_EQ(widget->property("OSXBackColorStyle").toInt(), 2);
}

TEST_F(NavrailControlTest, NodeConstructorsSetTypeImageSpaceAndData)
{
    QPixmap icon(20, 24);
    // The three node forms are text and image, text, image and data, and text and a node type; the
    // type form takes no image.
    auto plain = factory->CreateNode(QStringLiteral("Plain"), QPixmap());
    auto withData = factory->CreateNode(QStringLiteral("Data"), icon, QVariant(42));
    auto caption = factory->CreateNode(QStringLiteral("Caption"), 2);
    EXPECT_EQ(plain->NodeType(), 0);
    EXPECT_TRUE(plain->Enabled());
    EXPECT_FALSE(plain->HasTextColor());
    EXPECT_EQ(plain->TextColor(), QColor(Qt::black));
    EXPECT_FALSE(plain->FontBold());
    // Without a data argument ItemData is an invalid QVariant, not a zero or an empty string.
    EXPECT_FALSE(plain->ItemData().isValid());
    EXPECT_EQ(withData->ItemData(), QVariant(42));
    EXPECT_EQ(withData->Image().size(), QSize(20, 24));
    EXPECT_EQ(caption->NodeType(), 2);
    EXPECT_TRUE(caption->Image().isNull());

    plain->setFontBold(true);
    EXPECT_TRUE(plain->FontBold());
    plain->setFontBold(false);
    EXPECT_FALSE(plain->FontBold());

    auto category = factory->CreateCategory(QStringLiteral("Cat"), true, QStringLiteral("x"));
    EXPECT_TRUE(category->Expanded());
    EXPECT_EQ(category->ItemData(), QVariant(QStringLiteral("x")));
    // Expanded is passed as false and the data argument is left out; a new category starts with no
    // nodes.
    EXPECT_EQ(factory->CreateCategory(QStringLiteral("Cat"), false)->Nodes()->Count(), 0);
}

TEST_F(NavrailControlTest, ListsAreLiveAndIgnoreMissingItems)
{
    auto first = factory->CreateCategory(QStringLiteral("First"), true);
    control->AddCategory(first);
    // A null category is ignored, so the count stays at 1.
    control->AddCategory(nullptr);
    auto list = control->Categories();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetAt(0), first);
    // Out-of-range indexes on either side give nullptr rather than failing.
    EXPECT_EQ(list->GetAt(1), nullptr);
    EXPECT_EQ(list->GetAt(-1), nullptr);

    // Appending through the returned list changes the control's own list.
    list->Append(factory->CreateCategory(QStringLiteral("Second"), false));
    EXPECT_EQ(control->Categories()->Count(), 2);
    EXPECT_EQ(control->Categories()->GetAt(1)->Text(), QStringLiteral("Second"));

    first->AddNode(factory->CreateNode(QStringLiteral("A"), QPixmap()));
    first->AddNode(nullptr);
    // Insert at 0 puts B before the A already there; the null node at 117 was ignored, which
    // leaves a count of 2.
    first->Nodes()->Insert(0, factory->CreateNode(QStringLiteral("B"), QPixmap()));
    ASSERT_EQ(first->Nodes()->Count(), 2);
    EXPECT_EQ(first->Nodes()->GetAt(0)->Text(), QStringLiteral("B"));
    first->Nodes()->Remove(0);
    // Removing index 5 when only one node remains changes nothing, so A stays at index 0.
    first->Nodes()->Remove(5);
    EXPECT_EQ(first->Nodes()->GetAt(0)->Text(), QStringLiteral("A"));

    // Objects stay shared with the caller: a retitle shows through the list.
    first->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(control->Categories()->GetAt(0)->Text(), QStringLiteral("Renamed"));
}

TEST_F(NavrailControlTest, DisablingANodeClearsItsHoverAndTakesItOutOfHitTesting)
{
    addCategory(QStringLiteral("Cat"), true, {QStringLiteral("One")});
    showAndPaint();
    auto node = control->Categories()->GetAt(0)->Nodes()->GetAt(0);
    // Point (60, 40) lies over the first node of the expanded category in the fixture's layout.
    QTest::mouseMove(widget, QPoint(60, 40));
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseEnter One")});
    node->setEnabled(false);
    // The next move repeats the hit test, which now skips the disabled node, so the hover ends
    // with an exit event.
    QTest::mouseMove(widget, QPoint(61, 40));
    EXPECT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseExit One")});
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(61, 40));
    // The click reaches only the control and its body; the disabled node gets no click event.
    EXPECT_EQ(recorder.take(),
              (QStringList{QStringLiteral("MouseDown 61,40"), QStringLiteral("BodyMouseDown 61,40")}));
}

} // namespace
