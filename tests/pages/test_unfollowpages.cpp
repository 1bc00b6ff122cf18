// The Black List, White List and unfollow pages on a real account file, with
// the fake service behind the profile refresh.
#include "search/searchfixture.h"

#include "lists/userlistview.h"
#include "pages/blackwhitelist.h"
#include "pages/navigation.h"
#include "pages/unfollow.h"
#include "platform/task.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/textfield.h"
#include "program/searchcentre.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Adds to the search fixture an open account session for tester, a page panel for the work pages,
// and a search centre that maps any session to the fixture's account. page<T>() builds pages as
// tests need them and keeps them until TearDown; messages told to the user collect in m_told.
class UnfollowPagesTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_recorder.emplace(m_told);
        m_session = std::make_unique<AccountSession>(QStringLiteral("tester"), nullptr, m_tasks);
        // The spy is made before open() so a ready signal sent during open is not missed.
        QSignalSpy ready(m_session.get(), &AccountSession::ready);
        m_session->open();
        // Pages are built only after the session reports ready, within 10 seconds.
        ASSERT_TRUE(ready.wait(10000));
        m_panel = std::make_unique<PagePanel>(Nav::WorkPageCount);
        m_context.searches = m_centre.get();
        m_centre->accountOf = [this](AccountSession *) { return account(); };
    }
    void TearDown() override
    {
        // The pages were built from the panel, context and session, so they go first, then the
        // panel, the centre and the session, all before the base fixture's teardown.
        m_pages.clear();
        m_panel.reset();
        m_centre.reset();
        m_session.reset();
        SearchFixture::TearDown();
    }

    template <class T> T &page(int value)
    {
        PageSetup setup{m_panel.get(), value,           Nav::kWorkPanelRect,
                        &m_context,    m_session.get(), Nav::titleRows(value)};
        // Ownership passes to m_pages; the returned reference stays valid until TearDown clears
        // it.
        auto *made = new T(setup);
        m_pages.emplace_back(made);
        return *made;
    }
    // Runs the page's loader and waits until its list has been filled and
    // the writes it queued beside (the back-fills) are stored.
    void loadAndWait(PeopleListPage &p, UserListView &list)
    {
        QSignalSpy filled(&list, &UserListView::loadFinished);
        p.load();
        ASSERT_TRUE(filled.wait(20000))
            << "the list was not filled; told: " << m_told.join(" | ").toStdString();
        // Back-fills are queued after the list is filled, so the test also waits for the account's
        // writes to finish.
        ASSERT_TRUE(stored());
    }
    // True once the account's queued writes are stored.
    bool stored()
    {
        return waitUntil([this] { return !m_session->writing(); });
    }
    static QStringList names(const UserListView &list)
    {
        QStringList out;
        // Reads the names in the order the list holds them.
        for (const ItemPtr &user : list.core().tidata())
            out << user->screenname();
        return out;
    }
    // Runs the event loop until `done` holds (a bound that only ends a hang).
    static bool waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            // After 20 seconds it returns false, so the caller's ASSERT fails instead of hanging.
            if (timer.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qWait(2);
        }
        return true;
    }
    QStringList rows(const char *table)
    {
        // Gives each row as txtid and id, with a dash for null, in insertion order; for example
        // (null, '9') reads "- 9" and ('ghost', null) reads "ghost -".
        return column(
            QStringLiteral("select ifnull(txtid, '-') || ' ' || ifnull(id, '-') from %1 order by rowid")
                .arg(QLatin1String(table)));
    }
    void storedProfile(qint64 id, const QString &name, const char *age)
    {
        // The age is a SQLite date modifier applied to now: "-30 days" stores a profile refreshed
        // 30 days ago, "+0 days" one refreshed now.
        exec("insert into userinfo (id, screenname, lastupdated) values (?, ?, datetime('now', ?, "
             "'localtime'))",
             {id, name, QString::fromLatin1(age)});
    }

    PageContext m_context;
    TaskList m_tasks;
    std::unique_ptr<SearchCentre> m_centre = std::make_unique<SearchCentre>(m_tasks);
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<PagePanel> m_panel;
    std::vector<std::unique_ptr<Page>> m_pages;
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
};

// A refresh whose lookup fails deletes nothing, from either list; the list
// still shows what is stored.
TEST_F(UnfollowPagesTest, AFailedLookupLeavesBothListsAsTheyWere)
{
    storedProfile(1, "ann", "-30 days");
    exec("insert into blacklist (txtid, id) values (null, '1'), (null, '9'), ('ghost', null)");
    exec("insert into whitelist (txtid, id) values (null, '9'), ('ghost', null)");
    // Every request to the fake gets a 403 with error code 87, so the profile lookup fails.
    m_fake.intercept([](const FakeRequest &, int) -> std::optional<FakeReply> {
        return FakeReply::json(FakeSearch::errorBody(87, "Client is not permitted"), 403);
    });
    auto &black = page<BlackWhiteListPage>(Nav::BlackList);
    loadAndWait(black, *black.list());
    EXPECT_FALSE(requestsTo("/1.1/users/lookup.json").empty());
    EXPECT_EQ(rows("blacklist"),
              (QStringList{"ann 1", "- 9", "ghost -"})); // the name from the stored profile
    EXPECT_EQ(rows("whitelist"), (QStringList{"- 9", "ghost -"}));
    // Entries 9 and ghost stay in the table but are not shown; only the entry with a stored
    // profile is.
    EXPECT_EQ(names(*black.list()), QStringList{"ann"});
}

// A lookup that covered the entries deletes those the service does not know,
// from the page's own table only, and fills in ids and names.
TEST_F(UnfollowPagesTest, ACoveringLookupDropsUnknownEntriesOfItsOwnTable)
{
    m_fake.addUser(1, "ann");
    m_fake.addUser(2, "Bob");
    // Entry 1 and bob are known to the fake, 9 and nobody are not; the same unknown entries in the
    // Black List must survive.
    exec(
        "insert into whitelist (txtid, id) values (null, '1'), (null, '9'), ('bob', null), ('nobody', null)");
    exec("insert into blacklist (txtid, id) values (null, '9'), ('nobody', null)");
    auto &white = page<BlackWhiteListPage>(Nav::WhiteList);
    loadAndWait(white, *white.list());
    // The row stored by name keeps its own spelling, bob, while gaining id 2; the list shows the
    // service's Bob.
    EXPECT_EQ(rows("whitelist"), (QStringList{"ann 1", "bob 2"}));
    EXPECT_EQ(rows("blacklist"), (QStringList{"- 9", "nobody -"}));
    EXPECT_EQ(names(*white.list()), (QStringList{"ann", "Bob"}));
}

TEST_F(UnfollowPagesTest, AddSaysAlreadyListedOnlyForADuplicate)
{
    storedProfile(5, "carol", "+0 days");
    auto &black = page<BlackWhiteListPage>(Nav::BlackList);
    // The field drops the spaces and the leading @ as the text is set.
    black.c.userNameField->setText(QStringLiteral(" @carol "));
    EXPECT_EQ(black.c.userNameField->text(), u"carol");
    QSignalSpy filled(black.list(), &UserListView::loadFinished);
    // The first add stores carol with id 5 from the stored profile, reloads the list and empties
    // the field.
    black.addUser();
    ASSERT_TRUE(filled.wait(20000));
    ASSERT_TRUE(stored());
    EXPECT_EQ(rows("blacklist"), QStringList{"carol 5"});
    EXPECT_TRUE(black.c.userNameField->text().isEmpty());

    black.c.userNameField->setText(QStringLiteral("carol"));
    // A second add of the same name is refused with the already-listed message and leaves the name
    // in the field.
    black.addUser();
    ASSERT_TRUE(waitUntil([this] { return !m_told.isEmpty(); }));
    EXPECT_EQ(m_told, QStringList{Text::get(u"Module1.This_user_is_already_in")});
    EXPECT_EQ(black.c.userNameField->text(), u"carol");

    // Any other failure shows the database's own message.
    m_told.clear();
    // The trigger makes every insert into blacklist fail with its own text, a failure that is not
    // a duplicate.
    exec("create trigger refuse before insert on blacklist begin select raise(fail, 'disk says no'); end");
    black.c.userNameField->setText(QStringLiteral("dave"));
    black.addUser();
    ASSERT_TRUE(waitUntil([this] { return !m_told.isEmpty(); }));
    ASSERT_EQ(m_told.size(), 1);
    EXPECT_TRUE(m_told[0].contains(u"disk says no")) << m_told[0].toStdString();
    EXPECT_FALSE(m_told[0].contains(Text::get(u"Module1.This_user_is_already_in")));
}

// The import stores the names of a file of names, off the GUI thread, tells
// what it added, found listed and left out, and reloads the list.
TEST_F(UnfollowPagesTest, ImportStoresValidRowsAndTellsTheCounts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Of these lines, @ann and cid are new, bob is already listed, and "not a name", which has
    // spaces, is left out, as is the next line.
    f.write("@ann\nbob\ncid\nnot a name\n");
    // The explicit length of 4 keeps the NUL byte, giving a line of x, NUL and y that is not a
    // username.
    f.write(QByteArray("x\0y\n", 4));
    f.close();
    m_fake.addUser(1, "ann");
    m_fake.addUser(2, "bob");
    m_fake.addUser(3, "cid");
    exec("insert into whitelist (txtid, id) values ('bob', null)");
    auto &white = page<BlackWhiteListPage>(Nav::WhiteList);
    QSignalSpy filled(white.list(), &UserListView::loadFinished);
    white.importFile(file);
    ASSERT_TRUE(filled.wait(20000)) << m_told.join(" | ").toStdString();
    ASSERT_TRUE(stored());
    EXPECT_EQ(m_told,
              QStringList{"2 users added to this list. 1 was in the list already. 2 lines were left out: "
                          "they are not usernames."});
    // The existing bob row keeps its place and gains id 2; the two new names follow in file order.
    EXPECT_EQ(rows("whitelist"), (QStringList{"bob 2", "ann 1", "cid 3"}));
    EXPECT_EQ(names(*white.list()), (QStringList{"ann", "bob", "cid"}));
    EXPECT_EQ(rows("blacklist"), QStringList{});

    // A file that cannot be read is told, and nothing changes.
    m_told.clear();
    // The read failure comes back only through m_told, so the test waits for a message rather than
    // for a list reload.
    white.importFile(dir.filePath(QStringLiteral("missing.txt")));
    ASSERT_TRUE(waitUntil([this] { return !m_told.isEmpty(); }));
    EXPECT_TRUE(m_told[0].startsWith(Text::get(u"App.kFile_not_read"))) << m_told[0].toStdString();
}

// Clear empties the table on a connection of its own, then the list.
TEST_F(UnfollowPagesTest, ClearEmptiesTableAndList)
{
    storedProfile(5, "carol", "+0 days");
    exec("insert into blacklist (txtid, id) values ('carol', '5')");
    exec("insert into whitelist (txtid, id) values ('carol', '5')");
    auto &black = page<BlackWhiteListPage>(Nav::BlackList);
    loadAndWait(black, *black.list());
    ASSERT_EQ(names(*black.list()), QStringList{"carol"});
    black.clearList();
    // The table and the list empty at different moments, so both are polled together.
    ASSERT_TRUE(waitUntil([&] { return rows("blacklist").isEmpty() && black.list()->count() == 0; }));
    EXPECT_EQ(rows("whitelist"), QStringList{"carol 5"});
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(" | ").toStdString();
}

TEST_F(UnfollowPagesTest, UnfollowLoaderWaitsForTheListsAndReadsTheCriteria)
{
    // Three followed users with 5 followers each; u1 and u3 follow 1 person and u2 follows 9.
    for (qint64 id : {1, 2, 3}) {
        exec("insert into following (id) values (?)", {id});
        exec("insert into userinfo (id, screenname, friends, followers, lastupdated) values (?, ?, ?, 5, "
             "datetime('now', 'localtime'))",
             {id, QStringLiteral("u%1").arg(id), id == 2 ? 9 : 1});
    }
    exec("insert into whitelist (txtid, id) values (null, '3')");
    // u3 is raised to the same counts as u2 but is on the White List, so only u2 should be found.
    exec("update userinfo set friends = 9 where id = 3");
    auto &ratio = page<UnfollowPage>(Nav::HighRatio);
    bool loaded = false;
    // While listsLoaded returns false, load() only tells the lists-not-loaded message and starts
    // no loading.
    ratio.listsLoaded = [&loaded] { return loaded; };
    ratio.load();
    EXPECT_EQ(m_told, QStringList{Text::get(u"App.kLists_not_loaded")});
    EXPECT_FALSE(ratio.list()->loading());

    loaded = true;
    loadAndWait(ratio, *ratio.list());
    EXPECT_EQ(names(*ratio.list()), QStringList{"u2"});
    // All three profiles were stamped now, so none needs a lookup.
    EXPECT_TRUE(requestsTo("/1.1/users/lookup.json").empty()); // every profile fresh
}

TEST_F(UnfollowPagesTest, ThresholdsAndLanguageAreReadAsTheFieldsHoldThem)
{
    auto &quiet = page<UnfollowPage>(Nav::Quiet);
    quiet.c.thresholdField->setText(QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(quiet.options().quietPerDay, 0.5);
    auto &inactive = page<UnfollowPage>(Nav::Inactive);
    for (const auto &[text, days] :
         std::vector<std::pair<QString, qint64>>{{"", 0}, {"030", 30}, {"999", 999}}) {
        inactive.c.thresholdField->setText(text);
        EXPECT_EQ(inactive.options().inactiveDays, days) << text.toStdString();
    }
    auto &language = page<UnfollowPage>(Nav::ForeignLanguage);
    EXPECT_EQ(language.options().language, u"en"); // row 3, English
    language.c.languageMenu->setCurrentIndex(0);
    EXPECT_EQ(language.options().language, u"ar");
    language.c.languageMenu->setCurrentIndex(28);
    EXPECT_EQ(language.options().language, u"ur");
    // Index -1 leaves no row selected, which reads as an empty language.
    language.c.languageMenu->setCurrentIndex(-1);
    EXPECT_EQ(language.options().language, u"");
}

} // namespace

namespace {

// Each page filled from a small account, drawn into PLUMORA_SCREENSHOTS_DIR
// (skipped without it), to look at.
TEST_F(UnfollowPagesTest, RenderScreenshots)
{
    const QString dir = qEnvironmentVariable("PLUMORA_SCREENSHOTS_DIR");
    // Without the directory the test is skipped, so normal runs write no files.
    if (dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_SCREENSHOTS_DIR not set";
    QDir().mkpath(dir);
    // Twelve followed users with varied data: each id not divisible by 3 is a follower, and of
    // those, ids divisible by 4 have status 0 and a fixed lost date. Ids divisible by 5 have a
    // default profile image, odd ids are en and even ones de, and ids divisible by 3 follow 500
    // people instead of 5.
    for (qint64 id = 1; id <= 12; ++id) {
        exec("insert into following (id) values (?)", {id});
        if (id % 3 != 0)
            exec("insert into followers (id, status, datelost) values (?, ?, ?)",
                 {id, id % 4 == 0 ? 0 : 1, id % 4 == 0 ? SqlValue("2024-01-01 10:00:00") : SqlValue()});
        exec(
            "insert into userinfo (id, screenname, name, imageurl, joined, url, lang, location, description, "
            "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate, lastupdated) "
            "values "
            "(?, ?, ?, ?, datetime('now', ?, 'localtime'), 'http://example.com', ?, 'Somewhere', 'Likes "
            "lists', ?, ?, "
            "?, 3, 0, 0, 'hello there', datetime('now', ?, 'localtime'), datetime('now', 'localtime'))",
            {id, QStringLiteral("user_%1").arg(id), QStringLiteral("Person %1").arg(id),
             id % 5 == 0 ? QStringLiteral("http://a/default_profile_images/x.png")
                         : QStringLiteral("http://a/p.png"),
             QStringLiteral("-%1 days").arg(100 + id * 10),
             id % 2 ? QStringLiteral("en") : QStringLiteral("de"), id * 10, id % 3 ? 5 : 500, id * id * 30,
             QStringLiteral("-%1 days").arg(id * 4)});
    }
    exec("insert into blacklist (txtid, id) values ('user_2', '2'), ('user_5', '5'), (null, '7')");
    exec("insert into whitelist (txtid, id) values ('user_11', '11')");
    std::vector<std::pair<PeopleListPage *, UserListView *>> shown;
    auto &black = page<BlackWhiteListPage>(Nav::BlackList);
    auto &white = page<BlackWhiteListPage>(Nav::WhiteList);
    shown.emplace_back(&black, black.list());
    shown.emplace_back(&white, white.list());
    // Every unfollow page from NotFollowingBack to UnFollowedMe, each told that its lists are
    // loaded.
    for (int value = Nav::NotFollowingBack; value <= Nav::UnFollowedMe; ++value) {
        auto &p = page<UnfollowPage>(value);
        p.listsLoaded = [] { return true; };
        shown.emplace_back(&p, p.list());
    }
    // Each page is sized to the work panel, shown and loaded, and events are processed once more
    // before it is grabbed into page-<value>.png.
    for (auto [p, list] : shown) {
        p->resize(Nav::kWorkPanelRect.size());
        p->show();
        loadAndWait(*p, *list);
        QCoreApplication::processEvents();
        const QString file = QDir(dir).filePath(QStringLiteral("page-%1.png").arg(p->value()));
        EXPECT_TRUE(p->grab().save(file)) << file.toStdString();
    }
}

} // namespace
