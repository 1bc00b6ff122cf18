/*
 * Tests of the registry that builds work pages on demand and of the side panel's node table that
 * opens them. RecordingPage appends each build, account switch, save and load to a log that its
 * WorkPanel owns, so a test can compare the exact order of calls with a list. WorkPanel places a
 * PagePanel at Nav::kWorkPanelRect in a shown 800 by 530 window and puts a PageRegistry over it.
 * Pages are added as factories with record() and built only when their value is first shown. The
 * Nav tests check the node table itself and what a node click does to the log.
 */
#include "pages/navigation.h"
#include "pages/page.h"
#include "pages/pageregistry.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

using namespace AnchorSet;

namespace {

// A page that records what it was told, in order, into a shared log.
class RecordingPage final : public Page
{
public:
    // Builds one button at window x 300 and logs "built N" with the page's value, so the log shows
    // when the factory ran.
    RecordingPage(const PageSetup &setup, QStringList *log) : Page(setup), m_log(log)
    {
        const LayoutScope s;
        build({s.button("PictureButton9", {300, 100, 120, 38}, "Module1.Search_Now", "search")});
        c.bind(controls());
        m_log->append(QStringLiteral("built %1").arg(value()));
    }
    // The base call comes first so that session() already returns the new session when the line is
    // logged.
    void accountSwitched(AccountSession *session) override
    {
        Page::accountSwitched(session);
        m_log->append(QStringLiteral("session %1 %2").arg(value()).arg(session ? "set" : "none"));
    }
    void save() override { m_log->append(QStringLiteral("save %1").arg(value())); }
    // Logs whether the page's panel is visible at load time: 1 means the loader ran after the
    // switch and 0 before it, as the node-click test expects.
    void load() override
    {
        m_log->append(
            QStringLiteral("load %1 shown %2").arg(value()).arg(parentWidget()->isVisibleTo(window())));
    }
    // Exposes the protected session() so tests can see which session the page holds.
    AccountSession *shownSession() const { return session(); }

    struct Controls
    {
        PictureButton *searchButton = nullptr;
        // ControlBinder throws std::logic_error for a missing name or a control of another kind,
        // as BindNamesTheMissingControl checks.
        void bind(const ControlMap &map)
        {
            ControlBinder binder(map);
            BIND_AS(searchButton, "PictureButton9");
        }
    } c;

private:
    // Not owned; it points at the WorkPanel's log.
    QStringList *m_log;
};

struct WorkPanel
{
    WorkPanel()
    {
        top.resize(800, 530);
        panel = new PagePanel(Nav::WorkPageCount, &top);
        panel->setGeometry(Nav::kWorkPanelRect);
        registry = std::make_unique<PageRegistry>(panel, Nav::kWorkPanelRect, &context, Nav::titleRows);
        // Shown so that isVisibleTo in RecordingPage::load reports the real switch order.
        top.show();
    }
    void record(int value)
    {
        // The lambda runs only when the registry builds the page, and each page it makes writes to
        // this panel's log.
        registry->add(value, [this](const PageSetup &setup) { return new RecordingPage(setup, &log); });
    }
    QWidget top;
    PagePanel *panel = nullptr;
    PageContext context;
    std::unique_ptr<PageRegistry> registry;
    QStringList log;
};

AccountSession *fakeSession()
{
    // Static, so every call returns the same non-null address and tests can compare it.
    static int token;
    return reinterpret_cast<AccountSession *>(&token); // only compared, never used
}

} // namespace

TEST(PageRegistry, BuildsAPageTheFirstTimeItsValueIsShownAndOnlyThen)
{
    WorkPanel w;
    w.record(Nav::Followers);
    // Recording registers only a factory, so nothing is built yet.
    EXPECT_EQ(w.registry->page(Nav::Followers), nullptr);

    w.panel->setValue(Nav::Followers); // any writer of the value, not only show()
    Page *followers = w.registry->page(Nav::Followers);
    ASSERT_NE(followers, nullptr);
    // Followers has value 1, hence "built 1".
    EXPECT_EQ(w.log, QStringList{"built 1"});
    w.panel->setValue(Nav::Friends);
    w.panel->setValue(Nav::Followers);
    EXPECT_EQ(w.registry->page(Nav::Followers), followers);
    // Showing the value again reuses the page: no second build.
    EXPECT_EQ(w.log, QStringList{"built 1"});

    // The page fills its page of the panel and carries its title above its controls.
    EXPECT_EQ(followers->geometry(), QRect(QPoint(0, 0), Nav::kWorkPanelRect.size()));
    auto *title = qobject_cast<QLabel *>(followers->titleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->objectName(), "StaticText10");
    EXPECT_EQ(title->text(), Text::get(u"Module1.Followers"));
    // Window coordinates: the button at x 300 stands 81 into the panel.
    EXPECT_EQ(followers->controls().widget("PictureButton9")->geometry(), QRect(81, 100, 120, 38));
}

TEST(PageRegistry, AValueWithoutAPageShowsItsTitleAndAValueWithNeitherShowsNothing)
{
    WorkPanel w;
    // BlackList has no factory but has title rows, so ensure builds a bare page that shows only
    // its title.
    Page *bare = w.registry->ensure(Nav::BlackList);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(bare->titleLabel())->text(), "Black List");
    EXPECT_EQ(w.registry->ensure(Nav::SearchResults), nullptr); // no title, no factory
    // 99 lies beyond the panel's values, so nothing is built.
    EXPECT_EQ(w.registry->ensure(99), nullptr);
}

TEST(PageRegistry, RefusesTwoFactoriesForOneValue)
{
    WorkPanel w;
    w.record(Nav::Followers);
    // A second factory for the same value throws instead of replacing the first.
    EXPECT_THROW(w.record(Nav::Followers), std::logic_error);
}

TEST(PageRegistry, EveryBuiltPageHearsOfTheShownAccountAndLaterPagesStartWithIt)
{
    WorkPanel w;
    w.record(Nav::Followers);
    w.record(Nav::Friends);
    // Trace: this show builds 1. setSession tells page 1 ("session 1 set"). Showing Friends saves
    // page 1 and then builds 2, which starts with the session without an accountSwitched entry.
    // Clearing the session tells both pages.
    w.registry->show(Nav::Followers);
    w.registry->setSession(fakeSession());
    w.registry->show(Nav::Friends);
    EXPECT_EQ(w.registry->page<RecordingPage>(Nav::Friends)->shownSession(), fakeSession());
    w.registry->setSession(nullptr);
    EXPECT_EQ(w.log, (QStringList{"built 1", "session 1 set", "save 1", "built 2", "session 1 none",
                                  "session 2 none"}));
    EXPECT_EQ(w.registry->page<RecordingPage>(Nav::Followers)->shownSession(), nullptr);
}

TEST(PageRegistry, BindNamesTheMissingControl)
{
    QWidget root;
    ControlMap map(&root);
    map.build({LayoutScope().label("StaticText1", {0, 0, 10, 10}).text("x")});
    struct Wrong
    {
        PictureButton *StaticText1 = nullptr;
        PictureButton *PictureButton9 = nullptr;
    } wrong;
    ControlBinder binder(map);
    try {
        // take reports the missing name in its exception text.
        binder.take(wrong.PictureButton9, "PictureButton9");
        FAIL() << "a missing control was bound";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "no control named PictureButton9");
    }
    // The name exists, but it is a label, so binding it to a PictureButton pointer throws.
    EXPECT_THROW(BIND(wrong.StaticText1), std::logic_error); // a label is no picture button
}

TEST(SidePanel, SixCategoriesAndTwentySevenNodesWithUniqueCaptionsAndTitledPages)
{
    EXPECT_EQ(Nav::categories().size(), 6u);
    ASSERT_EQ(Nav::nodes().size(), 27u);
    QSet<QString> captions;
    for (const Nav::Node &node : Nav::nodes()) {
        const QString caption = Nav::caption(node);
        EXPECT_TRUE(Text::contains(QString::fromLatin1(node.key))) << node.key;
        EXPECT_FALSE(captions.contains(caption)) << caption.toStdString();
        captions.insert(caption);
        // nodeForKey returns the table's own entry, so the address matches.
        EXPECT_EQ(Nav::nodeForKey(QString::fromLatin1(node.key)), &node);
        EXPECT_FALSE(Nav::titleRows(node.page).empty()) << node.key << " opens a page without a title";
    }
    // 5+8+8+3+2+1 = 27, the node count asserted above.
    const int perCategory[] = {5, 8, 8, 3, 2, 1};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Nav::nodesOf(c).size(), size_t(perCategory[c])) << c;
    EXPECT_EQ(Nav::nodeForKey(u"Nothing"), nullptr);
}

// Every node of the side panel: its caption, the work panel value it shows,
// and when the page's loader runs (after the switch, before it, or none).
TEST(SidePanel, NodeClickSavesShowsAndLoadsInTheTablesOrder)
{
    enum When { None, Before, After };
    struct Case
    {
        const char *caption;
        int page;
        When when;
    };
    const Case cases[] = {
        {"Settings", 0, None},
        {"Black List", 20, After},
        {"White List", 22, After},
        {"Followers", 1, After},
        {"Friends", 2, After},
        {"Follow Back List", 10, After},
        {"Follow Later List", 3, After},
        {"Tweet Search", 4, None},
        {"Profile Data Search", 5, None},
        {"Location Search", 4, None},
        {"Followers of a User", 7, None},
        {"Followed by a User", 8, None},
        {"Twitter Lists", 9, None},
        {"Not Following Back", 23, After},
        {"UnFollowed Me", 30, After},
        {"No Profile Image", 24, After},
        {"Foreign Language", 25, After},
        {"High Ratio", 26, After},
        {"Inactive", 27, After},
        {"Talkative", 28, After},
        {"Quiet", 29, After},
        {"Tweets", 16, Before},
        {"RSS Feed", 17, Before},
        {"Re-Tweets", 19, Before},
        {"Thank You Message", 14, Before},
        {"Other Messages", 15, Before},
        {"Search Trends", 21, After}, // its loader starts the trends download
    };
    // The case table must list every node, so a new node fails here until it gets a case.
    ASSERT_EQ(std::size(cases), Nav::nodes().size());
    // The node shown with the caption.
    const auto keyOf = [](const char *caption) {
        for (const Nav::Node &node : Nav::nodes())
            if (Nav::caption(node) == QString::fromUtf8(caption))
                return QString::fromLatin1(node.key);
        return QString();
    };
    for (const Case &c : cases) {
        WorkPanel w;
        w.record(c.page);
        // The start value has no recorded page and differs from the case's page, so the click
        // really switches. Trends itself starts from AccountSettings instead.
        w.panel->setValue(Nav::Trends == c.page ? Nav::AccountSettings
                                                : Nav::Trends); // no page: nothing to save
        ASSERT_TRUE(Nav::openNodeByKey(*w.registry, keyOf(c.caption))) << c.caption;
        EXPECT_EQ(w.panel->value(), c.page) << c.caption;
        QStringList expected{QStringLiteral("built %1").arg(c.page)};
        // For "Tweets" (16, Before) the expected line is "load 16 shown 0": its loader runs before
        // the page is shown.
        if (c.when != None)
            expected.append(QStringLiteral("load %1 shown %2").arg(c.page).arg(c.when == After ? 1 : 0));
        EXPECT_EQ(w.log, expected) << c.caption;
        // A second click on the shown node saves it first, then loads again.
        w.log.clear();
        Nav::openNodeByKey(*w.registry, keyOf(c.caption));
        // Only the first entry is checked: the save must come before anything else the second
        // click does.
        EXPECT_EQ(w.log.value(0), QStringLiteral("save %1").arg(c.page)) << c.caption;
    }
}

TEST(SidePanel, TweetAndLocationSearchShareAPageAndRetitleIt)
{
    WorkPanel w;
    // The Location Search node opens the TweetSearch page and sets its title to its own caption.
    ASSERT_TRUE(Nav::openNodeByKey(*w.registry, u"Module1.Location_Search"));
    EXPECT_EQ(w.panel->value(), Nav::TweetSearch);
    auto *title = qobject_cast<QLabel *>(w.registry->page(Nav::TweetSearch)->titleLabel());
    EXPECT_EQ(title->text(), "Location Search");
    Nav::openNodeByKey(*w.registry, u"Module1.Tweet_Search");
    EXPECT_EQ(title->text(), "Tweet Search");
    // An unknown key returns false and leaves the shown page as it was.
    EXPECT_FALSE(Nav::openNodeByKey(*w.registry, u"Nothing"));
    EXPECT_EQ(w.panel->value(), Nav::TweetSearch);
}
