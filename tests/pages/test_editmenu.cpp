// Which fields of the screens and work pages offer the Edit menu on a
// contextual click, and which offer no menu at all.
#include "shell.h"

#include "platform/widgets/editmenu.h"
#include "support/contextualclick.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PageEditMenus : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        menu = new QMenu;
        EditMenu::build(menu);
        shell = new ShellPages;
    }
    static void TearDownTestSuite()
    {
        delete shell;
        delete menu;
    }
    static QMenu *menu;
    static ShellPages *shell;
};
QMenu *PageEditMenus::menu = nullptr;
ShellPages *PageEditMenus::shell = nullptr;

class PageFieldsWithoutMenu : public PageEditMenus
{
};

} // namespace

TEST_P(PageEditMenus, AContextualClickShowsTheEditMenu)
{
    QWidget *control = shell->get<QWidget>(GetParam());
    ASSERT_TRUE(control) << GetParam();
    EXPECT_EQ(popupAfterContextualClick(control), menu);
}

INSTANTIATE_TEST_SUITE_P(Fields, PageEditMenus,
                         ::testing::Values("TextField2",                 // manage users
                                           "TextField4", "TextField5",   // tweet search
                                           "TextField11", "TextField10", // profile search
                                           "TextField22", "TextField21", "TextField29",
                                           "TextField30",                               // user searches
                                           "TextField6", "TextField66", "TextField69",  // composers
                                           "TextField37", "TextField38", "TextField76", // RSS feeds
                                           "TextField41", "TextField42",                // re-tweets
                                           "TextField94", "TextField95", // black and white list
                                           "TextField82", "TextField83", // proxy address and port
                                           "TextArea1",                  // raw reply
                                           "TextArea3"),                 // support message
                         [](const auto &info) { return std::string(info.param); });

TEST_P(PageFieldsWithoutMenu, NoMenuAtAll)
{
    QWidget *control = shell->get<QWidget>(GetParam());
    ASSERT_TRUE(control) << GetParam();
    EXPECT_EQ(popupAfterContextualClick(control), nullptr);
}

// The proxy's login and password, and fields that take no MouseDown.
INSTANTIATE_TEST_SUITE_P(Fields, PageFieldsWithoutMenu,
                         ::testing::Values("TextField80", "TextField81", "TextField9", "TextField79",
                                           "TextArea5"),
                         [](const auto &info) { return std::string(info.param); });

// A plain click on the location field opens the place search; a contextual
// one shows the Edit menu instead.
TEST(TweetSearchLocation, AContextualClickIsTheEditMenusNotThePlaceSearchs)
{
    QMenu menu;
    EditMenu::build(&menu);
    ShellPages shell(false);
    int picks = 0;
    shell.context.pickPlace = [&picks](QLineEdit *, AccountSession *) { ++picks; };
    shell.screens->ensure(Screen::MainView);
    shell.mainView()->workPages().ensure(Nav::TweetSearch);
    auto *field = shell.get<QWidget>("TextField5");
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    EXPECT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_EQ(picks, 0);
    menu.close();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(picks, 1);
}
