// The application's Edit menu as the contextual menu of text fields and text
// areas: the one menu object, acting on the control that was clicked.
#include "platform/widgets/editmenu.h"
#include "platform/widgets/layoutbuilder.h"
#include "platform/widgets/textfield.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EditMenuTest : public ::testing::Test
{
protected:
    // SetUp builds the shared menu before it attaches any control. The first test requires
    // EditMenu::shared() to be this fixture's menu, so build must run before the checks that read
    // it.
    void SetUp() override
    {
        EditMenu::build(&menu);
        window.resize(400, 300);
        // The map is local to SetUp. The fixture keeps only the control pointers the map hands out
        // below.
        ControlMap map(&window);
        map.build(std::vector<ControlRow>{
            {.name = "TextField1", .kind = Kind::TextField, .place = {10, 10, 150, 22}},
            {.name = "TextField2", .kind = Kind::TextField, .place = {10, 40, 150, 22}},
            {.name = "TextField3", .kind = Kind::TextField, .place = {10, 70, 150, 22}},
            {.name = "TextArea1", .kind = Kind::TextArea, .place = {10, 100, 200, 80}},
            {.name = "TextArea2", .kind = Kind::TextArea, .place = {10, 190, 200, 80}},
        });
        first = map.get<TextField>("TextField1");
        second = map.get<TextField>("TextField2");
        bare = map.get<TextField>("TextField3");
        area = map.get<QPlainTextEdit>("TextArea1");
        bareArea = map.get<QPlainTextEdit>("TextArea2");
        // Only the first two fields and the first area get the Edit menu. TextField3 and TextArea2
        // stay bare, so the second test can check that controls without it show no menu at all.
        EditMenu::attach(first);
        EditMenu::attach(second);
        EditMenu::attach(area);
        window.show();
        // The contextual clicks and the focus checks need an active window. If the window never
        // becomes active, the ASSERT ends SetUp and gtest skips the test body.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        // A menu left open by a failed check is closed here, so the next test's activePopupWidget
        // checks start with no popup.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // An ASSERT inside a void helper returns only from the helper. A missing item is reported, but
    // the calling test carries on.
    void choose(const char *item)
    {
        auto *action = menu.findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        // The menu is hidden before the action is triggered, as a user's choice closes it. Each
        // command then acts on whichever control the last contextual click targeted.
        menu.hide();
        action->trigger();
    }

    // Members are destroyed in reverse order, so the window and its attached controls go before
    // the menu they are attached to.
    QMenu menu;
    QWidget window;
    TextField *first = nullptr;
    TextField *second = nullptr;
    TextField *bare = nullptr;
    QPlainTextEdit *area = nullptr;
    QPlainTextEdit *bareArea = nullptr;
};

} // namespace

TEST_F(EditMenuTest, AContextualClickShowsTheOneEditMenuAndItsCommandsActOnTheClickedField)
{
    ASSERT_EQ(EditMenu::shared(), &menu);
    first->setText(QStringLiteral("first"));
    second->setText(QStringLiteral("second"));
    second->setFocus();

    // The click targets the first field while the second one has the focus. The menu must move the
    // focus to the clicked field, so Cut empties "first" and leaves "second" alone.
    QTest::mouseClick(first, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu) << "not the menu bar's own Edit menu";
    EXPECT_EQ(QApplication::focusWidget(), first);
    choose("EditSelectAll");
    choose("EditCut");
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(second->text(), QStringLiteral("second"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first"));

    // Control with the primary button is a contextual click too.
    area->setPlainText(QStringLiteral("line one"));
    // The click goes to the area's viewport, because that child receives a text area's mouse
    // events.
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_EQ(QApplication::focusWidget(), area);
    choose("EditSelectAll");
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line one"));
    // SelectAll's selection is still in place after Copy, so Clear removes the whole text.
    choose("EditClear");
    EXPECT_EQ(area->toPlainText(), QString());
}

TEST_F(EditMenuTest, APlainClickShowsNoMenuAndFieldsWithoutTheEditMenuShowNone)
{
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Each bare control gets both a right click and a direct context-menu event. Neither path may
    // open Qt's own menu or the Edit menu.
    for (QWidget *control : {static_cast<QWidget *>(bare), static_cast<QWidget *>(bareArea)}) {
        QTest::mouseClick(control, Qt::RightButton, {}, QPoint(5, 5));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(control, &event);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << control->objectName().toStdString();
    }
    // Nor does an attached one offer a menu of its own besides the Edit menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), first->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(first, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The menu's Paste keeps to the field's LimitText, as typing does.
TEST_F(EditMenuTest, PasteKeepsToTheFieldsLimit)
{
    // With a limit of 5 and ten characters on the clipboard, the menu's Paste keeps "12345", as a
    // typed paste would.
    first->setLimitText(5);
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890"));
    QTest::mouseClick(first, Qt::RightButton, {}, QPoint(5, 5));
    choose("EditPaste");
    EXPECT_EQ(first->text(), QStringLiteral("12345"));
}

// While the menu is open its items follow what the focused field allows;
// closed, every item (and so its shortcut) works again.
TEST_F(EditMenuTest, ItemsAreEnabledByWhatTheFieldAllows)
{
    // The field is read-only, holds text and has nothing selected, while the clipboard is not
    // empty. Paste and Clear are therefore off because of read-only, not for lack of content, and
    // Copy is off only because nothing is selected.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    first->setReadOnly(true);
    first->setText(QStringLiteral("fixed"));
    QTest::mouseClick(first, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    const auto enabled = [this](const char *name) {
        return menu.findChild<QAction *>(QString::fromLatin1(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditCut"));
    EXPECT_FALSE(enabled("EditCopy")); // nothing selected
    EXPECT_FALSE(enabled("EditPaste"));
    EXPECT_FALSE(enabled("EditClear"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    // Once the menu is hidden, the items are re-enabled. Their shortcuts would otherwise stay dead
    // for other controls.
    menu.hide();
    for (const char *name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        EXPECT_TRUE(enabled(name)) << name;
}
