// The layout walk over every table of the main window: the frame, each screen
// and each work page, as the shell builds them (the other windows' tables:
// tests/windows/test_windowlayouts.cpp).
#include "shell.h"
#include "support/layoutwalk.h"

#include "account/settingsbinding.h"
#include "pages/boundsettings.h"
#include "pages/helptopics.h"
#include "pages/navigation.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <map>

namespace {

constexpr QSize kDesign(800, 530);
constexpr QSize kGrown(1000, 630);

// Every built screen and work page.
std::vector<Page *> allPages(ShellPages &shell)
{
    std::vector<Page *> pages = shell.screens->built();
    for (Page *work : shell.mainView()->workPages().built())
        pages.push_back(work);
    return pages;
}

QString pageName(const Page *page)
{
    return QStringLiteral("%1 %2")
        .arg(QString::fromLatin1(page->metaObject()->className()))
        .arg(page->value());
}

// What is wrong with the pages' bindings of account settings to their
// controls: a key that is no bound setting, a name that has no row in its
// page's table or names a control of another kind, and a setting bound by
// no page or by more than one.
QStringList boundSettingFaults(const std::vector<std::pair<QString, BoundSettings::PageControls>> &pages)
{
    QStringList faults;
    std::map<std::string, int> boundBy;
    for (const SettingsBinding::Row &row : SettingsBinding::rows())
        boundBy[row.key] = 0;
    for (const auto &[page, controls] : pages) {
        for (const BoundControl &bound : controls.bound) {
            const QString name = QString::fromLatin1(bound.name);
            const auto it = boundBy.find(bound.key);
            if (it == boundBy.end()) {
                faults << page + QStringLiteral(": ") + QString::fromLatin1(bound.key) +
                              QStringLiteral(" is no bound setting");
                continue;
            }
            ++it->second;
            const SettingsBinding::Row &row =
                *std::find_if(SettingsBinding::rows().begin(), SettingsBinding::rows().end(),
                              [&](const SettingsBinding::Row &r) { return it->first == r.key; });
            if (!controls.map->row(name))
                faults << page + QStringLiteral(": ") + name + QStringLiteral(" is not in its table");
            else if (!BoundSettings::read(controls.map->widget(name), row))
                faults << page + QStringLiteral(": ") + name + QStringLiteral(" is no control of its kind");
        }
    }
    for (const auto &[key, count] : boundBy)
        if (count != 1)
            faults << QStringLiteral("%1 is bound by %2 pages").arg(QString::fromStdString(key)).arg(count);
    return faults;
}

} // namespace

// Every account setting is shown by one control, on the page that binds it:
// a control renamed in a table, or a binding naming another page's control,
// would otherwise leave the setting unshown and unsaved without a word.
TEST(LayoutTables, EveryBoundSettingNamesAControlOfItsKindOnItsPage)
{
    ShellPages shell;
    std::vector<std::pair<QString, BoundSettings::PageControls>> pages;
    for (Page *page : allPages(shell))
        pages.push_back({pageName(page), {&page->controls(), page->boundSettings()}});
    // As text, so that a failure names each page and control.
    EXPECT_EQ(boundSettingFaults(pages).join(u'\n').toStdString(), "");

    // The check itself: the Tweets page with a binding table gone wrong.
    Page *tweets = shell.mainView()->workPages().page<Page>(Nav::TweetQueue);
    ASSERT_NE(tweets, nullptr);
    const BoundControl wrong[] = {
        {"_tweetdelaymin", "TextField9"},
        {"_tweetdelaymax", "TextField8x"}, // renamed in the table
        {"_tweetlimit", "CheckBox2"},      // a check box for a text
        {"_tweetpace", "TextField7"},      // no such setting
    };
    pages = {{QStringLiteral("tweets"), {&tweets->controls(), wrong}}};
    const QStringList faults = boundSettingFaults(pages);
    EXPECT_TRUE(faults.contains(QStringLiteral("tweets: TextField8x is not in its table")))
        << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("tweets: CheckBox2 is no control of its kind")));
    EXPECT_TRUE(faults.contains(QStringLiteral("tweets: _tweetpace is no bound setting")));
    EXPECT_TRUE(faults.contains(QStringLiteral("_tweetorder is bound by 0 pages")));
}

// Every help icon of the pages opens a help topic, and every topic's icon is
// a help icon of some page: a renamed icon would open nothing.
TEST(LayoutTables, EveryHelpIconHasItsTopic)
{
    ShellPages shell;
    QStringList inTables;
    for (const ControlMap *map : shell.maps())
        for (const QString &name : map->names())
            if (map->row(name) && map->row(name)->kind == Kind::HelpIcon)
                inTables << name;
    QStringList listed = HelpTopics::icons();
    inTables.sort();
    listed.sort();
    // As text, so that a failure names the icons.
    EXPECT_EQ(inTables.join(u' ').toStdString(), listed.join(u' ').toStdString());
}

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
