// The search, follow and trends pages against the fake service and a real
// account database: a search started from its page fills the results page,
// Stop ends it, one search per account, the followers and follow-back loads
// (in order, first screen first, an account switch midway), the filter
// panel's fields and the follow-later import.
#include "account/accountdb.h"
#include "account/listimports.h"
#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "lists/userrowcard.h"
#include "pages/blackwhitelist.h"
#include "pages/filterpanel.h"
#include "pages/followback.h"
#include "pages/followers.h"
#include "pages/followlater.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "pages/profilerefresh.h"
#include "pages/profilesearch.h"
#include "pages/searchresults.h"
#include "pages/trends.h"
#include "pages/tweetsearch.h"
#include "pages/usersearch.h"
#include "platform/endpoints.h"
#include "platform/transaction.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "program/searchcentre.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/fakeservice.h"
#include "support/fakeservice_search.h"
#include "support/guithreaduses.h"
#include "support/heldaccountreader.h"
#include "support/messagerecorder.h"
#include "support/tempdatadir.h"
#include "support/workerstate.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Runs the event loop until `done` holds (generous bound).
bool waitFor(const std::function<bool()> &done, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class PeoplePages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataFolder::setOverride(m_tmp.path() + QStringLiteral("/Plumora3"));
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("tester")).ok());
        Endpoints::pointAllAt(m_service.baseUrl());
        m_recorder.emplace(m_told);
        m_context.rawReply = [this](const QByteArray &body) { m_rawReplies.append(body); };
        m_top.resize(1000, 630);
        m_panel = new PagePanel(Nav::WorkPageCount, &m_top);
        m_panel->setGeometry(QRect(QPoint(0, 0), Nav::kWorkPanelRect.size()));
        m_context.tasks = &m_tasks;
        m_context.searches = m_centre.get();
        m_centre->rawReply = [this](const QString &body) { m_rawReplies.append(body.toUtf8()); };
        SearchCentre &centre = *m_centre;
        centre.accountOf = [](AccountSession *) {
            return SearchAccount{QStringLiteral("tester"), unsignedRequests()};
        };
        m_registry = std::make_unique<PageRegistry>(m_panel, Nav::kWorkPanelRect, &m_context, Nav::titleRows);
        registerWorkPages(*m_registry);
        m_worker = std::make_shared<userthread>(QStringLiteral("tester"), m_workerState.environment());
        m_worker->isloggedin = true;
        m_session = std::make_unique<AccountSession>(QStringLiteral("tester"), m_worker, m_tasks);
        m_session->open();
        ASSERT_TRUE(waitFor([&] { return m_session->isReady(); }));
        m_registry->setSession(m_session.get());
        m_top.show();
    }
    void TearDown() override
    {
        m_hold = false;
        m_registry.reset();
        delete m_panel;
        m_centre.reset();
        m_session.reset();
        m_db.close();
        Endpoints::reset();
        DataFolder::setOverride(QString());
    }
    template <class T> T *show(int value)
    {
        m_registry->show(value);
        return m_registry->page<T>(value);
    }
    SearchCentre &centre() { return *m_centre; }
    // Another account, `login`, with a worker and its session open; its
    // file is open on `db` too. Null when it could not be opened.
    std::unique_ptr<AccountSession> openAccount(const QString &login, Database &db)
    {
        if (!AccountDb::open(db, login).ok())
            return nullptr;
        auto session = std::make_unique<AccountSession>(
            login, std::make_shared<userthread>(login, m_workerState.environment()), m_tasks);
        session->open();
        if (!waitFor([&] { return session->isReady(); }))
            return nullptr;
        return session;
    }
    void exec(const QString &sql, const SqlParams &params = {})
    {
        ASSERT_TRUE(m_db.exec(sql, params).ok()) << m_db.lastError().message().toStdString();
    }
    // Search results 1..count, named u1, u2, ...
    void addResults(int count)
    {
        Transaction tx(m_db);
        for (int i = 1; i <= count; ++i)
            exec("insert into tempsearch (id, screenname) values (?, ?)", {i, QStringLiteral("u%1").arg(i)});
        ASSERT_TRUE(tx.commit());
    }
    static QStringList screenNames(const UserListView *list)
    {
        QStringList out;
        for (const UserRecord &r : list->records())
            out.append(r.screenname);
        return out;
    }
    // Tweets by `authors` users, newest first.
    void addTweets(int authors)
    {
        long long tweetId = 1149825924029980684LL;
        for (int a = 0; a < authors; ++a) {
            m_fake.addUser(1000 + a, "author" + std::to_string(a));
            m_fake.addTweet(tweetId -= 10, 1000 + a, "tweet of " + std::to_string(a));
        }
    }

    std::atomic_bool m_hold{true}; // requests held by a test's interceptor
    TempDataDir m_tmp;
    Database m_db;
    FakeService m_service;
    FakeSearch m_fake{m_service};
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    QByteArrayList m_rawReplies;
    PageContext m_context;
    QWidget m_top;
    PagePanel *m_panel = nullptr;
    std::unique_ptr<PageRegistry> m_registry;
    TaskList m_tasks;
    std::unique_ptr<SearchCentre> m_centre = std::make_unique<SearchCentre>(m_tasks);
    OwnWorkerState m_workerState; // outlives m_worker
    std::shared_ptr<userthread> m_worker;
    std::unique_ptr<AccountSession> m_session;
};

TEST_F(PeoplePages, KeywordSearchFromItsPageFillsTheResultsPage)
{
    addTweets(30);
    auto *page = show<TweetSearchPage>(Nav::TweetSearch);
    ASSERT_NE(page, nullptr);
    // The radius starts at 25 miles.
    EXPECT_EQ(page->c.radiusMenu->currentText(), QStringLiteral("25"));
    // Neither keywords nor a place: nothing happens.
    page->c.searchButton->click();
    EXPECT_EQ(centre().runCount(), 0);

    page->c.keywordsField->setText(QStringLiteral("coffee"));
    page->c.searchButton->click();
    EXPECT_FALSE(page->c.searchButton->isEnabled());
    ASSERT_TRUE(waitFor([&] { return m_panel->value() == Nav::SearchResults; }));
    auto *results = m_registry->page<SearchResultsPage>(Nav::SearchResults);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(
        waitFor([&] { return results->c.userList->count() == 30 && !results->c.userList->loading(); }));
    EXPECT_TRUE(screenNames(results->c.userList).contains(QStringLiteral("author7")));
    // The search's replies reach the raw reply screen.
    EXPECT_TRUE(std::any_of(m_rawReplies.begin(), m_rawReplies.end(),
                            [](const QByteArray &body) { return body.contains("author7"); }));
    ASSERT_TRUE(waitFor([&] { return page->c.searchButton->isEnabled(); }));
    EXPECT_FALSE(page->c.progressWheel->isVisible());
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'|').toStdString();

    // Apply with a filter narrows the same results in SQL.
    results->c.filters.followersMaxField->setText(QStringLiteral("1"));
    results->c.filters.applyButton->click();
    const qint64 few = m_db.scalar("select count(*) from tempsearch where followers < 1")->toInt64();
    ASSERT_LT(few, 30);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == few; }));
    results->c.filters.followersMaxField->clear();
    results->c.filters.applyButton->click();
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 30; }));

    // Follow All Later: every listed user queued in one go, the list emptied.
    results->c.followAllLaterButton->click();
    ASSERT_TRUE(waitFor([&] { return results->c.userList->count() == 0; }));
    ASSERT_TRUE(
        waitFor([&] { return m_db.scalar("select count(*) from ids where status = 0")->toInt64() == 30; }));
}

// A search's refill lists the results in the table's order, and the Order
// By menu keeps the row chosen before.
TEST_F(PeoplePages, SearchRefillKeepsTheOrderByRow)
{
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    exec("insert into tempsearch (id, screenname, followers) values (1, 'few', 3), (2, 'many', 900), (3, "
         "'some', 50)");
    results->FilterSearchResults(false);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 3; }));
    results->c.userList->orderMenu()->setCurrentIndex(3); // Followers
    EXPECT_EQ(screenNames(results->c.userList), (QStringList{"many", "some", "few"}));

    emit centre().resultsReady(QStringLiteral("tester"));
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 3; }));
    EXPECT_EQ(results->c.userList->orderMenu()->currentIndex(), 3);
    EXPECT_EQ(screenNames(results->c.userList), (QStringList{"few", "many", "some"}));
}

// Export and Follow All Later act on the whole list: while it still fills
// they refuse with a message instead of taking the rows loaded so far.
TEST_F(PeoplePages, WholeListActionsWaitForTheFill)
{
    addResults(4500);
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    results->FilterSearchResults(false);
    ASSERT_TRUE(results->c.userList->loading());
    results->c.followAllLaterButton->click();
    // A save dialog that opens is closed at once and noted.
    bool dialog = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialog = true;
            modal->close();
        }
    });
    results->c.exportButton->click();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(m_told, QStringList(2, Text::get(u"App.kList_still_loading")));

    ASSERT_TRUE(waitFor([&] { return !results->c.userList->loading(); }));
    ASSERT_EQ(results->c.userList->count(), 4500);
    EXPECT_EQ(m_db.scalar("select count(*) from ids")->toInt64(), 0);
    results->c.followAllLaterButton->click();
    // Pressed again while the first one writes: the users are being added.
    results->c.followAllLaterButton->click();
    EXPECT_EQ(m_told.mid(2), QStringList{Text::get(u"App.kUsers_still_being_added")});
    ASSERT_TRUE(waitFor([&] { return results->c.userList->count() == 0; }));
    EXPECT_EQ(m_db.scalar("select count(*) from ids where status = 0")->toInt64(), 4500);
    EXPECT_EQ(m_told.size(), 3);
}

// Follow All Later pressed again after the page showed another account and
// this one again, while the first one still waits for the file: the users
// are still being added, as without the switch, and nothing more is queued.
TEST_F(PeoplePages, FollowAllLaterAgainAfterASwitchWhileTheFirstStillWrites)
{
    Database otherDb;
    const std::unique_ptr<AccountSession> other = openAccount(QStringLiteral("other"), otherDb);
    ASSERT_TRUE(other);
    addResults(30);
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    results->FilterSearchResults(false);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 30; }));

    exec("begin immediate"); // the write waits for the file
    results->c.followAllLaterButton->click();
    m_registry->setSession(other.get());
    m_registry->setSession(m_session.get());
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 30; }));
    ASSERT_TRUE(m_session->writing());
    results->c.followAllLaterButton->click();
    EXPECT_EQ(m_told, QStringList{Text::get(u"App.kUsers_still_being_added")});
    exec("commit");
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }));
    EXPECT_EQ(m_db.scalar("select count(*) from ids where status = 0")->toInt64(), 30);
    // Once it is stored, the list's users may be queued again (they are
    // queued already: nothing is told).
    QCoreApplication::processEvents();
    results->c.followAllLaterButton->click();
    ASSERT_TRUE(waitFor([&] { return !m_session->writing() && results->c.userList->count() == 0; }));
    EXPECT_EQ(m_told.size(), 1) << m_told.join(u'|').toStdString();
}

// Follow All Later queues a long list batch by batch; a search's refill
// that starts meanwhile neither cuts it short nor is emptied by its end.
TEST_F(PeoplePages, FollowAllLaterGoesOnThroughARefill)
{
    addResults(4500);
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    results->FilterSearchResults(false);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 4500; }));
    results->c.followAllLaterButton->click();
    emit centre().resultsReady(QStringLiteral("tester"));
    ASSERT_TRUE(
        waitFor([&] { return m_db.scalar("select count(*) from ids where status = 0")->toInt64() == 4500; }));
    // Its end reaches the page after the refill: it must not empty the list.
    ASSERT_TRUE(waitFor([&] { return !results->c.userList->loading() && centre().tasks().allEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(results->c.userList->count(), 4500);
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'|').toStdString();
}

TEST_F(PeoplePages, StopEndsTheSearchAfterThePageInProgress)
{
    addTweets(250); // three pages of 100
    m_fake.intercept([&](const FakeRequest &request, int) -> std::optional<FakeReply> {
        // The second page waits until the test has pressed Stop.
        if (request.path == "/1.1/search/tweets.json" && request.queryValue("max_id") != "")
            while (m_hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    });
    auto *page = show<TweetSearchPage>(Nav::TweetSearch);
    page->c.keywordsField->setText(QStringLiteral("coffee"));
    page->c.searchButton->click();
    ASSERT_TRUE(
        waitFor([&] { return page->c.statusLabel->text() == QStringLiteral("Searching page 2..."); }));
    page->c.stopButton->click();
    EXPECT_EQ(page->c.statusLabel->text(), Text::get(u"Module1.Stopping"));
    m_hold = false;
    ASSERT_TRUE(waitFor([&] { return centre().runCount() == 0 && page->c.searchButton->isEnabled(); }));
    auto *results = m_registry->page<SearchResultsPage>(Nav::SearchResults);
    ASSERT_NE(results, nullptr);
    // The users of the two pages read (max_id repeats one tweet), not of a third.
    const qint64 found = m_db.scalar("select count(*) from tempsearch")->toInt64();
    EXPECT_GT(found, 100);
    EXPECT_LT(found, 250);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == found; }));
    const auto searches = [this] {
        size_t n = 0;
        for (const FakeRequest &r : m_service.requests())
            n += r.path == "/1.1/search/tweets.json";
        return n;
    };
    EXPECT_EQ(searches(), 2u); // no third page after the stop

    // Removing or renaming the account stops its search the same way (any
    // letter case), and says so once, naming the account and why.
    const std::pair<SearchCentre::AccountStop, const char16_t *> stops[] = {
        {SearchCentre::AccountStop::Removed, u"App.kSearch_stopped_removed"},
        {SearchCentre::AccountStop::Renamed, u"App.kSearch_stopped_renamed"},
    };
    for (const auto &[why, key] : stops) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        m_told.clear();
        m_hold = true;
        const size_t before = searches();
        page->c.searchButton->click();
        ASSERT_TRUE(waitFor([&] { return searches() == before + 2; })); // page 2 is held
        centre().stopAccount(QStringLiteral("TESTER"), why);
        centre().stopAccount(QStringLiteral("TESTER"), why); // stopped already: not told again
        m_hold = false;
        ASSERT_TRUE(waitFor([&] { return centre().runCount() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_told, QStringList{Text::get(key).arg(QStringLiteral("tester"))})
            << m_told.join(u'|').toStdString();
        EXPECT_EQ(searches(), before + 2);
    }
}

TEST_F(PeoplePages, OneSearchPerAccountAtATime)
{
    addTweets(250);
    m_fake.intercept([&](const FakeRequest &request, int) -> std::optional<FakeReply> {
        if (request.path == "/1.1/search/tweets.json")
            while (m_hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    });
    auto *keyword = show<TweetSearchPage>(Nav::TweetSearch);
    keyword->c.keywordsField->setText(QStringLiteral("coffee"));
    keyword->c.searchButton->click();
    ASSERT_EQ(centre().runCount(), 1);

    auto *followers = show<FollowersOfUserPage>(Nav::FollowersOfUser);
    auto *field = followers->controls().get<TextField>(QStringLiteral("TextField22"));
    // The user-name rule while typing: "@" and outer blanks go.
    field->setText(QStringLiteral(" @someone "));
    EXPECT_EQ(field->text(), QStringLiteral("someone"));
    followers->controls().get<PictureButton>(QStringLiteral("PictureButton46"))->click();
    EXPECT_EQ(centre().runCount(), 1);
    ASSERT_FALSE(m_told.isEmpty());
    EXPECT_EQ(m_told.last(), Text::get(u"App.kSearch_running"));

    // A name that can never be a screen name is refused and emptied.
    field->setText(QStringLiteral("two words"));
    EXPECT_EQ(m_told.last(), Text::get(u"Module1.You_have_entered_an_invali"));
    EXPECT_TRUE(field->text().isEmpty());

    m_hold = false;
    keyword->c.stopButton->click();
    ASSERT_TRUE(waitFor([&] { return centre().runCount() == 0; }));
}

TEST_F(PeoplePages, FollowBackLoadListsTheRightUsers)
{
    // Followers 1..6; 2 is followed, 3 blacklisted, 4 queued to follow
    // later, 5 followed before, 6 has no profile anywhere.
    for (int id = 1; id <= 6; ++id) {
        exec("insert into followers (id, status, dateadded) values (?, 1, '2024-01-01 00:00:00')", {id});
        if (id != 6)
            m_fake.addUser(id, "user" + std::to_string(id));
    }
    exec("insert into following (id) values (2)");
    exec("insert into blacklist (txtid, id) values ('user3', '3')");
    exec("insert into ids (id, status) values (4, 0)");
    exec("insert into ids (id, status) values (5, 1)");

    auto *page = show<FollowBackPage>(Nav::FollowBackList);
    ASSERT_NE(page, nullptr);
    // The lists are not downloaded yet: a message and nothing else.
    page->load();
    EXPECT_EQ(m_told.value(0), Text::get(u"App.kLists_not_loaded"));

    m_worker->followersloaded = true;
    m_worker->followingloaded = true;
    page->load();
    // The stale profiles come from the service; then the list fills.
    ASSERT_TRUE(
        waitFor([&] { return screenNames(page->c.userList).size() == 2 && !page->c.userList->loading(); }));
    QStringList names = screenNames(page->c.userList);
    names.sort();
    EXPECT_EQ(names, (QStringList{"user1", "user4"}));
    ASSERT_TRUE(waitFor(
        [&] { return page->c.notShownLabel->text().startsWith(QStringLiteral("2 Followers not shown")); }));

    // Apply with "Hide Private Accounts" and an order keeps both, by name.
    page->filters().toggle();
    page->c.filters.hidePrivateCheck->setChecked(true);
    page->c.userList->orderMenu()->setCurrentIndex(2);
    page->c.filters.applyButton->click();
    ASSERT_TRUE(waitFor([&] { return !page->c.userList->loading() && page->c.userList->count() == 2; }));
    EXPECT_EQ(screenNames(page->c.userList), (QStringList{"user1", "user4"}));
    EXPECT_EQ(page->c.userList->orderMenu()->currentIndex(), 2);
}

// Followers of `db`'s account with fresh profiles: `count` users in groups
// of 700 that share a join date (as a list sync stamps them), joined in an
// order other than their ids'. The screen names in the order the Followers
// page lists them: by date, equal dates by id.
QStringList addFollowers(Database &db, int count, const QString &prefix)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    std::vector<std::pair<QString, int>> order;
    Transaction tx(db);
    for (int i = 0; i < count; ++i) {
        const int id = 1 + (i * 7919) % count; // every id once, shuffled
        const QString date = QStringLiteral("2020-01-%1 10:00:00").arg(10 + (count - 1 - i) / 700);
        EXPECT_TRUE(db.exec(QStringLiteral("insert into followers (id, status, dateadded) values (?, 1, ?)"),
                            {id, date}));
        EXPECT_TRUE(
            db.exec(QStringLiteral("insert into userinfo (id, screenname, lastupdated) values (?, ?, ?)"),
                    {id, prefix + QString::number(id), now}));
        order.emplace_back(date, id);
    }
    EXPECT_TRUE(tx.commit());
    std::sort(order.begin(), order.end());
    QStringList names;
    for (const auto &[date, id] : order)
        names.append(prefix + QString::number(id));
    return names;
}

// The first screenful shows before the rest is read, and every state the
// list passes through is the start of the whole list, in its final order.
TEST_F(PeoplePages, FollowersShowTheFirstScreenThenTheWholeListInOrder)
{
    const QStringList expected = addFollowers(m_db, 2500, QStringLiteral("f"));
    auto *page = show<FollowersPage>(Nav::Followers);
    UserListView *list = page->c.userList;
    page->load();
    QList<int> seen; // the counts the list showed while it filled
    ASSERT_TRUE(waitFor([&] {
        const int n = list->count();
        if (n > 0 && (seen.isEmpty() || seen.last() != n)) {
            seen.append(n);
            EXPECT_EQ(screenNames(list), expected.mid(0, n));
        }
        return !list->loading();
    }));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_GE(seen.first(), UserListView::kFirstBatch);
    EXPECT_EQ(screenNames(list), expected);
}

// A follower whose stored profile is older than the account's age limit:
// the list is complete before the profile is refreshed (the query that
// finds it does not hold the list back), then filled again with the
// profile as the service gives it.
TEST_F(PeoplePages, FollowersFillBeforeTheirStaleProfilesAreRefreshed)
{
    const QStringList fresh = addFollowers(m_db, 2500, QStringLiteral("f"));
    exec("insert into followers (id, status, dateadded) values (9001, 1, '2030-01-01 00:00:00')");
    exec("insert into userinfo (id, screenname, lastupdated) values (9001, 'old', '2001-01-01 00:00:00')");
    m_fake.addUser(9001, "renamed");
    m_fake.intercept([&](const FakeRequest &request, int) -> std::optional<FakeReply> {
        if (request.path == "/1.1/users/lookup.json")
            while (m_hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    });
    auto *page = show<FollowersPage>(Nav::Followers);
    UserListView *list = page->c.userList;
    page->load();
    ASSERT_TRUE(waitFor([&] { return m_top.findChild<ProfileRefreshWindow *>() != nullptr; }));
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(screenNames(list), fresh + QStringList{QStringLiteral("old")});
    m_hold = false;
    ASSERT_TRUE(waitFor([&] { return !list->loading() && screenNames(list).value(2500) == u"renamed"; }));
    EXPECT_EQ(screenNames(list), fresh + QStringList{QStringLiteral("renamed")});
}

// A list first shown while its account is still opening: once the account
// is open, a card's button acts on it (the press was dropped without a word).
TEST_F(PeoplePages, AListFirstShownWhileItsAccountOpensActsOnceItIsOpen)
{
    addFollowers(m_db, 3, QStringLiteral("f"));
    GlobalDb global; // a card's account needs it
    ASSERT_EQ(global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()), GlobalDb::OpenResult::Ok);
    m_context.db = &global;
    const auto noGlobal = qScopeGuard([this] { m_context.db = nullptr; });
    auto worker = std::make_shared<userthread>(QStringLiteral("tester"), m_workerState.environment());
    AccountSession opening(QStringLiteral("tester"), worker, m_tasks);
    opening.open();
    m_registry->setSession(&opening);
    auto *page = show<FollowersPage>(Nav::Followers); // made now, before the account is open
    ASSERT_FALSE(opening.isReady());
    UserListView *list = page->c.userList;
    page->load();
    ASSERT_TRUE(waitFor([&] { return opening.isReady() && !list->loading() && list->count() == 3; }));
    UserRowCard *card = list->card(0);
    ASSERT_TRUE(card && card->data());
    const QString name = card->data()->screenname();
    PictureButton *button = card->button(RowButton::BlackList);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(waitFor([&] {
        return m_db.scalar("select count(*) from blacklist where txtid = ?", {name})->toInt64() == 1;
    }));
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'|').toStdString();
    m_registry->setSession(m_session.get());
}

// An account switch while the list fills: the rows of the account left
// never reach the list, which then shows the new account's alone (or
// nothing, with no account).
TEST_F(PeoplePages, AccountSwitchDuringTheFollowersLoadShowsOnlyTheNewAccount)
{
    addFollowers(m_db, 6000, QStringLiteral("t"));
    Database otherDb;
    ASSERT_TRUE(AccountDb::open(otherDb, QStringLiteral("other")).ok());
    const QStringList others = addFollowers(otherDb, 40, QStringLiteral("o"));
    otherDb.close();
    auto otherWorker = std::make_shared<userthread>(QStringLiteral("other"), m_workerState.environment());
    AccountSession other(QStringLiteral("other"), otherWorker, m_tasks);
    other.open();
    ASSERT_TRUE(waitFor([&] { return other.isReady(); }));

    auto *page = show<FollowersPage>(Nav::Followers);
    UserListView *list = page->c.userList;
    for (AccountSession *next : {&other, static_cast<AccountSession *>(nullptr)}) {
        m_registry->setSession(m_session.get());
        page->load();
        // Switched as soon as the first rows show (the rest still on its way).
        ASSERT_TRUE(waitFor([&] { return list->count() > 0; }));
        m_registry->setSession(next);
        page->load();
        EXPECT_EQ(list->count(), 0);
        ASSERT_TRUE(waitFor([&] { return !list->loading(); }));
        // Late batches of the old load would show up meanwhile.
        QApplication::processEvents();
        EXPECT_EQ(screenNames(list), next ? others : QStringList());
    }
    m_registry->setSession(m_session.get());
}

// Friends of `db`'s account with fresh profiles, in the order the
// Following page lists them.
QStringList addFriends(Database &db, int count, const QString &prefix)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QStringList names;
    Transaction tx(db);
    for (int id = 1; id <= count; ++id) {
        EXPECT_TRUE(db.exec(QStringLiteral("insert into following (id) values (?)"), {id}));
        EXPECT_TRUE(db.exec(QStringLiteral("insert into ids (id, followdate) values (?, ?)"),
                            {id, QStringLiteral("2020-01-01 10:00:%1").arg(id, 2, 10, QLatin1Char('0'))}));
        EXPECT_TRUE(
            db.exec(QStringLiteral("insert into userinfo (id, screenname, lastupdated) values (?, ?, ?)"),
                    {id, prefix + QString::number(id), now}));
        names.append(prefix + QString::number(id));
    }
    EXPECT_TRUE(tx.commit());
    return names;
}

// A list opened from the side panel right after Open User, while the
// account is still opening, fills itself once the account is open.
struct OpeningCase
{
    const char *name;
    int page;
    const char *node;
    QStringList (*fill)(Database &db, int count, const QString &prefix);
};

class ListOpenedWhileOpening : public PeoplePages, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(ListOpenedWhileOpening, FillsOnceTheAccountIsOpen)
{
    const OpeningCase &c = GetParam();
    Database otherDb;
    ASSERT_TRUE(AccountDb::open(otherDb, QStringLiteral("other")).ok());
    const QStringList expected = c.fill(otherDb, 30, QStringLiteral("o"));
    otherDb.close();
    auto worker = std::make_shared<userthread>(QStringLiteral("other"), m_workerState.environment());
    AccountSession other(QStringLiteral("other"), worker, m_tasks);
    other.open(); // the opening ends on a later turn of the event loop
    m_registry->setSession(&other);
    ASSERT_FALSE(other.isReady());
    ASSERT_TRUE(Nav::openNodeByKey(*m_registry, QString::fromLatin1(c.node)));
    auto *list = m_registry->page<Page>(c.page)->findChild<UserListView *>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return other.isReady(); }));
    ASSERT_TRUE(waitFor([&] { return !list->loading() && list->count() == expected.size(); }));
    EXPECT_EQ(screenNames(list), expected);
    m_registry->setSession(m_session.get());
}

INSTANTIATE_TEST_SUITE_P(
    PeoplePages, ListOpenedWhileOpening,
    ::testing::Values(OpeningCase{"Followers", Nav::Followers, "Module1.Followers", &addFollowers},
                      OpeningCase{"Following", Nav::Friends, "Module1.Following", &addFriends}),
    [](const ::testing::TestParamInfo<OpeningCase> &info) { return std::string(info.param.name); });

// A Black List add and a follow-later Remove All asked while a list read
// holds the reader, then a switch to another account: both are
// stored on their own account once the read ends, in the order asked.
TEST_F(PeoplePages, ListWritesAskedBeforeASwitchAreStoredOnTheirOwnAccount)
{
    exec("insert into ids (id, txtid, status) values (9, 'later', 0)");
    Database otherDb;
    ASSERT_TRUE(AccountDb::open(otherDb, QStringLiteral("other")).ok());
    otherDb.close();
    auto otherWorker = std::make_shared<userthread>(QStringLiteral("other"), m_workerState.environment());
    AccountSession other(QStringLiteral("other"), otherWorker, m_tasks);
    other.open();
    ASSERT_TRUE(waitFor([&] { return other.isReady(); }));
    auto *later = show<FollowLaterPage>(Nav::FollowLater);
    auto *black = show<BlackWhiteListPage>(Nav::BlackList);
    ASSERT_TRUE(waitFor([&] { return !black->c.userList->loading() && !later->c.userList->loading(); }));

    HeldAccountReader reader(*m_session->reader());
    black->c.userNameField->setText(QStringLiteral("dave"));
    black->c.addButton->click();
    later->c.removeAllButton->click();
    m_registry->setSession(&other);
    reader.release();
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }));
    EXPECT_EQ(m_db.scalar("select count(*) from blacklist where txtid = 'dave'")->toInt64(), 1);
    EXPECT_EQ(m_db.scalar("select count(*) from ids where status = 0")->toInt64(), 0);
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'|').toStdString();
    m_registry->setSession(m_session.get());
}

// The long list writes: a Black List import of a file and Follow All Later
// of the search results, 2,500 users each (three batches).
enum class LongWrite { Import, FollowAllLater };
// What comes right after the long write and a Black List add asked behind it.
enum class Then { Switch, Quit };

struct LongWriteCase
{
    const char *name;
    LongWrite write;
    Then then;
    const char *failsAt = nullptr; // the user whose insert fails (a batch fails)
};

class LongListWrites : public PeoplePages, public ::testing::WithParamInterface<LongWriteCase>
{
protected:
    static constexpr int kUsers = 2500;

    // The table the long write fills, and how many of its rows are the long write's.
    const char *table() const { return GetParam().write == LongWrite::Import ? "blacklist" : "ids"; }
    qint64 written(Database &db) const
    {
        return db.scalar(QStringLiteral("select count(*) from %1 where txtid <> 'zed'").arg(table()))
            ->toInt64();
    }
};

// A long list write, a Black List add asked right behind it, then a switch
// to another account or the end: the list is stored whole on its own account
// and the add after it (a trigger notes how much of the list was stored when
// the add came); a batch that fails is told, with the account's name when
// another is shown, its batch and the ones after it are not stored, and the
// add behind it is stored all the same. The counts are told only while the
// account is shown.
TEST_P(LongListWrites, StoredWholeOnTheirOwnAccountBeforeTheWriteAskedAfter)
{
    const LongWriteCase &c = GetParam();
    Database otherDb;
    ASSERT_TRUE(AccountDb::open(otherDb, QStringLiteral("other")).ok());
    auto otherWorker = std::make_shared<userthread>(QStringLiteral("other"), m_workerState.environment());
    AccountSession other(QStringLiteral("other"), otherWorker, m_tasks);
    other.open();
    ASSERT_TRUE(waitFor([&] { return other.isReady(); }));
    exec("create table seen (stored integer)");
    exec(QStringLiteral(
             "create trigger zed after insert on blacklist when new.txtid = 'zed' begin insert into "
             "seen values ((select count(*) from %1 where txtid <> 'zed')); end")
             .arg(table()));
    if (c.failsAt)
        exec(QStringLiteral("create trigger fails before insert on %1 when new.txtid = '%2' begin select "
                            "abs(-9223372036854775807 - 1 + 0 * length(new.txtid)); end")
                 .arg(table(), QLatin1String(c.failsAt)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.txt"));
    auto *black = show<BlackWhiteListPage>(Nav::BlackList);
    ASSERT_TRUE(waitFor([&] { return !black->c.userList->loading(); }));
    if (c.write == LongWrite::Import) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= kUsers; ++i)
            file.write(QStringLiteral("u%1\n").arg(i).toUtf8());
        file.close();
        black->importFile(path);
    } else {
        addResults(kUsers);
        auto *results = show<SearchResultsPage>(Nav::SearchResults);
        results->FilterSearchResults(false);
        ASSERT_TRUE(waitFor(
            [&] { return !results->c.userList->loading() && results->c.userList->count() == kUsers; }));
        results->c.followAllLaterButton->click();
        black = show<BlackWhiteListPage>(Nav::BlackList);
    }
    black->c.userNameField->setText(QStringLiteral("zed"));
    black->c.addButton->click();
    if (c.then == Then::Switch)
        m_registry->setSession(&other);
    else
        m_tasks.stopAll();
    ASSERT_TRUE(waitFor([&] { return !m_session->writing() && m_tasks.allEnded(); }, 60000));
    QCoreApplication::processEvents();

    const qint64 whole = c.failsAt ? PeopleLists::kFollowAllLaterBatch : kUsers;
    static_assert(PeopleLists::kFollowAllLaterBatch == ListImports::kBatch);
    EXPECT_EQ(written(m_db), whole);
    // The add was stored once, after the long write. It is counted by its
    // trigger, not by its row: the Black List's reload after it may already
    // have refreshed the entry's profile against the fake service, which does
    // not know the user, and taken the entry out again.
    EXPECT_EQ(m_db.scalar("select count(*) from seen")->toInt64(), 1);
    EXPECT_EQ(m_db.scalar("select stored from seen")->toInt64(), whole);
    EXPECT_EQ(otherDb.scalar("select count(*) from blacklist")->toInt64(), 0);
    EXPECT_EQ(otherDb.scalar("select count(*) from ids")->toInt64(), 0);

    QStringList told;
    const QString prefix = c.then == Then::Switch ? QStringLiteral("tester: ") : QString();
    const QString failure = QStringLiteral("integer overflow");
    if (c.failsAt && c.write == LongWrite::Import)
        told << prefix + Text::get(u"App.kImport_failed").arg(failure) +
                    " 1000 users added to this list. 0 were in the list already.";
    else if (c.failsAt)
        told << prefix + Text::get(u"App.kFollow_all_later_failed").arg(failure);
    else if (c.write == LongWrite::Import && c.then == Then::Quit)
        told << "2500 users added to this list. 0 were in the list already.";
    EXPECT_EQ(m_told.join(u'|').toStdString(), told.join(u'|').toStdString());
    m_registry->setSession(m_session.get());
}

INSTANTIATE_TEST_SUITE_P(
    PeoplePages, LongListWrites,
    ::testing::Values(LongWriteCase{"ImportThenSwitch", LongWrite::Import, Then::Switch},
                      LongWriteCase{"ImportThenQuit", LongWrite::Import, Then::Quit},
                      LongWriteCase{"FollowAllLaterThenSwitch", LongWrite::FollowAllLater, Then::Switch},
                      LongWriteCase{"FollowAllLaterThenQuit", LongWrite::FollowAllLater, Then::Quit},
                      LongWriteCase{"ImportBatchFails", LongWrite::Import, Then::Switch, "u1500"},
                      LongWriteCase{"FollowAllLaterBatchFails", LongWrite::FollowAllLater, Then::Switch,
                                    "u1500"}),
    [](const auto &info) { return std::string(info.param.name); });

// An import whose file could not be read to its end is told as a failure,
// with what was stored, whether the page tells counts or only refusals.
TEST(PeopleListImport, AReadThatFailedIsToldAsAFailureWithTheCounts)
{
    ListImports::Outcome outcome;
    outcome.kind = ListImports::Kind::Ids;
    outcome.counts.added = 2500;
    outcome.counts.rejected = 1;
    EXPECT_FALSE(PeopleListPage::importFailed(outcome));
    EXPECT_EQ(PeopleListPage::importMessage(outcome, u"App.kImport_added_later", false),
              u"1 line was left out: it is not a user id.");
    outcome.readFailed = true;
    outcome.readError = QStringLiteral("Input/output error");
    EXPECT_TRUE(PeopleListPage::importFailed(outcome));
    for (const bool allCounts : {false, true})
        EXPECT_EQ(PeopleListPage::importMessage(outcome, u"App.kImport_added_later", allCounts),
                  u"The import stopped part-way: the file could not be read to its end (Input/output error). "
                  "2500 users added to the Follow Later List. 0 were in the list already. 1 line was left "
                  "out: it is not a user id.");
}

// The follow-later import tells nothing when every line was taken; lines
// left out are told, in words that agree with their number.
TEST_F(PeoplePages, FollowLaterImportQueuesAndReloads)
{
    m_fake.addUser(77, "ann_b");
    m_fake.addUser(78, "axb");
    m_fake.addUser(79, "cy");
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &contents) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    };
    auto *page = show<FollowLaterPage>(Nav::FollowLater);
    page->importFile(write("names.txt", "@Ann_B\nnot a name\n"));
    ASSERT_TRUE(waitFor([&] { return !m_told.isEmpty(); }));
    EXPECT_EQ(m_told, QStringList{"1 line was left out: it is not a username."});
    // The load refreshes the name, fills in its id and lists the user.
    ASSERT_TRUE(waitFor([&] { return page->c.userList->count() == 1 && !page->c.userList->loading(); }));
    EXPECT_EQ(screenNames(page->c.userList), QStringList{"ann_b"});
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }));
    EXPECT_EQ(m_db.scalar("select id from ids where txtid = 'Ann_B'")->toInt64(), 77);

    page->importFile(write("ids.txt", "78\n77\n"));
    ASSERT_TRUE(waitFor([&] { return page->c.userList->count() == 2 && !page->c.userList->loading(); }));
    EXPECT_EQ(m_told.size(), 1);
    page->importFile(write("more.txt", "79\n78\n1x\n@cy\n"));
    ASSERT_TRUE(waitFor([&] { return m_told.size() == 2; }));
    EXPECT_EQ(m_told.last(), u"2 lines were left out: they are not user ids.");
    ASSERT_TRUE(waitFor([&] { return page->c.userList->count() == 3 && !page->c.userList->loading(); }));
}

// A write of a list page that fails names its action, with the database's
// message; only a load says that the list could not be read.
TEST_F(PeoplePages, FailedWritesNameTheirAction)
{
    exec("insert into tempsearch (id, screenname) values (1, 'u1')");
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    results->FilterSearchResults(false);
    ASSERT_TRUE(
        waitFor([&] { return !results->c.userList->loading() && results->c.userList->count() == 1; }));
    auto *later = show<FollowLaterPage>(Nav::FollowLater);
    auto *black = show<BlackWhiteListPage>(Nav::BlackList);
    exec("drop table ids");
    exec("drop table blacklist");
    struct Case
    {
        const char *action;
        std::function<void()> act;
        const char16_t *key;
    };
    const Case cases[] = {
        {"Follow All Later", [&] { results->c.followAllLaterButton->click(); },
         u"App.kFollow_all_later_failed"},
        {"Remove All", [&] { later->c.removeAllButton->click(); }, u"App.kFollow_later_remove_failed"},
        {"Add",
         [&] {
             black->c.userNameField->setText(QStringLiteral("dave"));
             black->c.addButton->click();
         },
         u"App.kList_add_failed"},
        {"Clear", [&] { black->c.clearButton->click(); }, u"App.kList_clear_failed"},
    };
    for (const Case &c : cases) {
        m_told.clear();
        c.act();
        ASSERT_TRUE(waitFor([&] { return !m_told.isEmpty(); })) << c.action;
        ASSERT_EQ(m_told.size(), 1) << c.action;
        EXPECT_TRUE(m_told[0].startsWith(Text::get(c.key).arg(QString()))) << m_told[0].toStdString();
        EXPECT_TRUE(m_told[0].contains(u"no such table")) << m_told[0].toStdString();
    }

    // An import that stops part-way ends the database's sentence before its counts.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alice\nbob\n");
    file.close();
    m_told.clear();
    later->importFile(path);
    ASSERT_TRUE(waitFor([&] { return !m_told.isEmpty(); }));
    EXPECT_EQ(m_told,
              QStringList{"The import stopped part-way: no such table: ids. 0 users added to the Follow "
                          "Later List. 0 were in the list already."});
}

// Cancelling the follow-later load's refresh by id fills in the screen
// names that are stored, skips the pass by screen name, and lists what is
// stored. Only the load's own Cancel counts: the next load
// without a refresh by id runs its pass by screen name.
TEST_F(PeoplePages, FollowLaterCancelSkipsThePassByScreenName)
{
    m_fake.addUser(10, "ten");
    m_fake.addUser(12, "named");
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    exec("insert into userinfo (id, screenname, lastupdated) values (11, 'eleven', ?)", {now});
    exec("insert into ids (id, status) values (10, 0), (11, 0)");
    exec("insert into ids (txtid, status) values ('named', 0)");
    m_fake.intercept([&](const FakeRequest &request, int) -> std::optional<FakeReply> {
        if (request.path == "/1.1/users/lookup.json")
            while (m_hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    });
    const auto byName = [&] {
        size_t n = 0;
        for (const FakeRequest &r : m_service.requests())
            n += r.path == "/1.1/users/lookup.json" && !r.formValue("screen_name").empty();
        return n;
    };
    const auto listed = [](const UserListView *list) {
        QStringList names = screenNames(list);
        names.sort();
        return list->loading() ? QStringList() : names;
    };

    auto *page = show<FollowLaterPage>(Nav::FollowLater);
    page->load();
    ProfileRefreshWindow *window = nullptr;
    ASSERT_TRUE(waitFor([&] { return (window = m_top.findChild<ProfileRefreshWindow *>()) != nullptr; }));
    window->c.cancelButton->click();
    m_hold = false;
    ASSERT_TRUE(waitFor([&] { return listed(page->c.userList).contains(QStringLiteral("eleven")); }));
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }));
    EXPECT_EQ(m_db.scalar("select txtid from ids where id = 11")->toString(), u"eleven");
    EXPECT_TRUE(m_db.scalar("select id from ids where txtid = 'named'")->isNull());
    EXPECT_EQ(byName(), 0u);
    EXPECT_FALSE(listed(page->c.userList).contains(QStringLiteral("named")));

    // No refresh by id this time: the pass by screen name runs.
    exec("delete from ids where id = 10");
    page->load();
    ASSERT_TRUE(waitFor([&] { return listed(page->c.userList) == QStringList{"eleven", "named"}; }));
    EXPECT_EQ(byName(), 1u);
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }));
    EXPECT_EQ(m_db.scalar("select id from ids where txtid = 'named'")->toInt64(), 12);
}

// The Black List and Follow Later loaders only read, on the reader.
// While another connection holds the file's write lock (a worker's long
// write), each list shows as it stands once the missing halves of its
// entries are filled in and the users followed already are out of the
// queue, and the Followers list opened after them is not held up; those
// writes are stored on the ordered path once the file is free. One that
// fails is told as a write, not as a read of the list.
TEST_F(PeoplePages, ListLoadersReadWithoutWaitingForTheirWrites)
{
    addFollowers(m_db, 30, QStringLiteral("f"));
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto &[id, name] : std::vector<std::pair<int, const char *>>{
             {101, "named"}, {102, "byid"}, {111, "later"}, {112, "followed"}, {113, "queued"}})
        exec("insert into userinfo (id, screenname, lastupdated) values (?, ?, ?)",
             {id, QString::fromLatin1(name), now});
    exec("insert into blacklist (txtid, id) values ('Named', null), (null, '102')");
    exec("insert into following (id) values (112)");
    exec("insert into ids (id, txtid, status) values (null, 'Later', 0), (112, null, 0), (113, null, 0)");
    const auto listed = [](const UserListView *list) {
        QStringList names = screenNames(list);
        names.sort();
        return list->loading() ? QStringList() : names;
    };

    exec("begin immediate");
    auto *black = show<BlackWhiteListPage>(Nav::BlackList);
    black->load();
    ASSERT_TRUE(waitFor(
        [&] {
            return listed(black->c.userList) == QStringList{"byid", "named"};
        },
        60000))
        << m_told.join(u'|').toStdString();
    auto *followers = show<FollowersPage>(Nav::Followers);
    followers->load();
    ASSERT_TRUE(waitFor([&] { return listed(followers->c.userList).size() == 30; }, 60000));
    auto *later = show<FollowLaterPage>(Nav::FollowLater);
    later->load();
    ASSERT_TRUE(waitFor(
        [&] {
            return listed(later->c.userList) == QStringList{"later", "queued"};
        },
        60000))
        << m_told.join(u'|').toStdString();
    EXPECT_TRUE(m_session->writing()); // the writes wait for the file
    exec("commit");
    ASSERT_TRUE(waitFor([&] { return !m_session->writing(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'|').toStdString();
    EXPECT_EQ(m_db.scalar("select id from blacklist where txtid = 'Named'")->toInt64(), 101);
    EXPECT_EQ(m_db.scalar("select txtid from blacklist where id = '102'")->toString(), u"byid");
    EXPECT_EQ(m_db.scalar("select id from ids where txtid = 'Later'")->toInt64(), 111);
    EXPECT_EQ(m_db.scalar("select status from ids where id = 112")->toInt64(), 1);
    EXPECT_EQ(m_db.scalar("select txtid from ids where id = 113")->toString(), u"queued");

    exec("insert into blacklist (txtid, id) values ('queued', null)");
    exec("create trigger refuse before update on blacklist begin select raise(abort, 'refused'); end");
    black = show<BlackWhiteListPage>(Nav::BlackList);
    black->load();
    ASSERT_TRUE(waitFor([&] { return !m_told.isEmpty() && !listed(black->c.userList).isEmpty(); }, 60000));
    EXPECT_EQ(listed(black->c.userList), (QStringList{"byid", "named", "queued"}));
    EXPECT_EQ(m_told, QStringList{Text::get(u"App.kList_upkeep_failed").arg(QStringLiteral("refused"))});
}

// A search or a profile refresh whose account file cannot be opened (it is
// opened on the run's own thread, never on the GUI thread) ends as a failed
// run does: every search page's Search Now is on again, its wheel gone, the
// message told once; the refresh's window closes, tells it, and the loader
// goes on.
TEST_F(PeoplePages, AFileThatCannotBeOpenedEndsTheRunAndIsTold)
{
    GuiThreadUses uses;
    uses.exempt(m_db);
    centre().accountOf = [](AccountSession *) {
        return SearchAccount{QStringLiteral("nobody"), unsignedRequests()};
    };
    const QString message = QStringLiteral("Could not connect to database");
    struct SearchPage
    {
        int nav;
        std::function<void()> fill;
        PictureButton *button;
        ProgressWheel *wheel;
    };
    auto *tweets = show<TweetSearchPage>(Nav::TweetSearch);
    auto *profiles = show<ProfileSearchPage>(Nav::ProfileSearch);
    auto *followers = show<FollowersOfUserPage>(Nav::FollowersOfUser);
    auto *friends = show<FriendsOfUserPage>(Nav::FriendsOfUser);
    auto *members = show<ListMembersPage>(Nav::ListMembers);
    const SearchPage pages[] = {
        {Nav::TweetSearch, [&] { tweets->c.keywordsField->setText(QStringLiteral("coffee")); },
         tweets->c.searchButton, tweets->c.progressWheel},
        {Nav::ProfileSearch, [&] { profiles->c.keywordsField->setText(QStringLiteral("coffee")); },
         profiles->c.searchButton, profiles->c.progressWheel},
        {Nav::FollowersOfUser, [&] { followers->c.userField->setText(QStringLiteral("someone")); },
         followers->c.searchButton, followers->c.progressWheel},
        {Nav::FriendsOfUser, [&] { friends->c.userField->setText(QStringLiteral("someone")); },
         friends->c.searchButton, friends->c.progressWheel},
        {Nav::ListMembers,
         [&] {
             members->c.userField->setText(QStringLiteral("someone"));
             members->c.listField->setText(QStringLiteral("list"));
         },
         members->c.searchButton, members->c.progressWheel},
    };
    for (const SearchPage &page : pages) {
        SCOPED_TRACE(page.nav);
        m_told.clear();
        m_registry->show(page.nav);
        page.fill();
        page.button->click();
        ASSERT_TRUE(waitFor([&] { return centre().runCount() == 0 && !m_told.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return page.button->isEnabled(); }));
        EXPECT_FALSE(page.wheel->isVisible());
        EXPECT_EQ(m_told, QStringList{message});
    }
    EXPECT_EQ(m_service.requestCount(), 0u);

    // The follow-later load refreshes the profiles it has not got.
    m_told.clear();
    exec("insert into ids (id, status) values (10, 0)");
    auto *later = show<FollowLaterPage>(Nav::FollowLater);
    later->load();
    ASSERT_TRUE(waitFor([&] { return !m_told.isEmpty() && !later->c.userList->loading(); }));
    EXPECT_EQ(m_told.first(), message);
    // The closed window is deleted on a later turn of the event loop, which
    // can come after the list has loaded.
    EXPECT_TRUE(waitFor([&] { return m_top.findChild<ProfileRefreshWindow *>() == nullptr; }));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(uses.uses().isEmpty()) << uses.text();
}

TEST_F(PeoplePages, FilterFieldsRefuseWhatIsNoNumber)
{
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    int pos = 0;
    QString text = QStringLiteral("12; drop table ids");
    EXPECT_EQ(results->c.filters.followersMinField->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("123456789");
    EXPECT_EQ(results->c.filters.followersMinField->validator()->validate(text, pos), QValidator::Invalid);
    // Both bounds of tweets per day take up to three digits and one decimal.
    const std::pair<const char *, QValidator::State> perDayCases[] = {
        {"999.9", QValidator::Acceptable}, {"12.5", QValidator::Acceptable}, {"7", QValidator::Acceptable},
        {"1.25", QValidator::Invalid},     {"1000", QValidator::Invalid},    {"1e3", QValidator::Invalid},
    };
    for (TextField *field : {results->c.filters.perDayMinField, results->c.filters.perDayMaxField}) {
        for (const auto &[typed, state] : perDayCases) {
            text = QString::fromLatin1(typed);
            EXPECT_EQ(field->validator()->validate(text, pos), state)
                << field->objectName().toStdString() << " " << typed;
        }
    }

    bool ok = false;
    EXPECT_EQ(FilterPanel::count(QString(), &ok), std::nullopt);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FilterPanel::count(QStringLiteral("0"), &ok), 0);
    EXPECT_EQ(FilterPanel::count(QStringLiteral("1 or 1"), &ok), std::nullopt);
    EXPECT_FALSE(ok);
    EXPECT_EQ(FilterPanel::perDay(QStringLiteral("999.9"), &ok), 999.9);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FilterPanel::perDay(QStringLiteral("2.55"), &ok), std::nullopt);
    EXPECT_FALSE(ok);
    // An upper bound with a decimal reaches the statement.
    results->c.filters.perDayMaxField->setText(QStringLiteral("2.5"));
    const std::optional<ResultFilter> filter = results->filters().filter(0);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->perDayMax, 2.5);
    results->c.filters.perDayMaxField->clear();

    // Text set past the validator refuses the Apply with a message.
    results->c.filters.daysField->setValidator(nullptr);
    results->c.filters.daysField->setText(QStringLiteral("7 days"));
    results->c.filters.lastTweetMenu->setCurrentIndex(1);
    results->c.filters.applyButton->click();
    EXPECT_EQ(m_told.value(0), Text::get(u"App.kFilter_not_number"));
}

TEST_F(PeoplePages, FiltersOpenAndCloseBackToTheSameGeometry)
{
    auto *results = show<SearchResultsPage>(Nav::SearchResults);
    const QRect panel = results->c.filters.filterPanel->geometry();
    const QRect list = results->c.userList->geometry();
    results->c.filters.filtersButton->click();
    EXPECT_EQ(results->c.filters.filtersButton->caption(), QStringLiteral("Hide"));
    EXPECT_EQ(results->c.filters.filterPanel->geometry(), panel.adjusted(0, -FilterPanel::kGrowth, 0, 0));
    EXPECT_EQ(results->c.userList->geometry(), list.adjusted(0, 0, 0, -FilterPanel::kGrowth));
    EXPECT_TRUE(results->c.filters.applyButton->isVisible());
    results->c.filters.filtersButton->click();
    EXPECT_EQ(results->c.filters.filtersButton->caption(), QStringLiteral("Filters"));
    EXPECT_EQ(results->c.filters.filterPanel->geometry(), panel);
    EXPECT_EQ(results->c.userList->geometry(), list);
    EXPECT_FALSE(results->c.filters.applyButton->isVisible());
}

TEST_F(PeoplePages, TrendsFillBothGridsAndCopy)
{
    m_service.on("GET", "/1.1/account/settings.json",
                 FakeReply::json(R"({"trend_location":[{"woeid":44418}]})"));
    m_service.on("GET", "/1.1/trends/place.json", [](const FakeRequest &r) {
        return FakeReply::json(R"([{"trends":[{"name":"a)" + r.queryValue("id") + R"("},{"name":"b"}]}])");
    });
    auto *page = show<TrendsPage>(Nav::Trends);
    page->load();
    ASSERT_TRUE(
        waitFor([&] { return page->c.worldwideGrid->Rows() == 2 && !page->c.progressWheel->isVisible(); }));
    EXPECT_EQ(page->c.worldwideGrid->CellText(1, 1), QStringLiteral("a1"));
    EXPECT_EQ(page->c.localGrid->CellText(1, 1), QStringLiteral("a44418"));
    EXPECT_EQ(TrendsPage::selectionText(*page->c.localGrid), std::nullopt);
    page->c.localGrid->SelectRow(2);
    EXPECT_EQ(TrendsPage::selectionText(*page->c.localGrid), QStringLiteral("b"));
    EXPECT_EQ(TrendsPage::listText(*page->c.localGrid), QStringLiteral("a44418\nb\n"));
}

// Renders the people pages with data into $PLUMORA_SCREENSHOTS_DIR (skipped
// without it): a look at each page as the user sees it.
TEST_F(PeoplePages, RenderScreenshots)
{
    const QString dir = qEnvironmentVariable("PLUMORA_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_SCREENSHOTS_DIR not set";
    QDir().mkpath(dir);
    addTweets(40);
    for (int id = 1000; id < 1040; ++id)
        exec("insert into followers (id, status, dateadded) values (?, 1, '2024-01-01 00:00:00')", {id});
    exec("insert into following (id) values (1001)");
    m_worker->followersloaded = true;
    m_worker->followingloaded = true;
    m_service.on("GET", "/1.1/account/settings.json",
                 FakeReply::json(R"({"trend_location":[{"woeid":44418}]})"));
    m_service.on("GET", "/1.1/trends/place.json", [](const FakeRequest &r) {
        std::string body = R"([{"trends":[)";
        for (int i = 0; i < 15; ++i)
            body += std::string(i ? "," : "") + R"({"name":"#trend)" + std::to_string(i) + "_" +
                    r.queryValue("id") + R"("})";
        return FakeReply::json(body + "]}]");
    });
    m_top.resize(Nav::kWorkPanelRect.size());
    const auto shot = [&](const char *name) {
        QApplication::processEvents();
        EXPECT_TRUE(m_panel->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png")));
    };

    auto *search = show<TweetSearchPage>(Nav::TweetSearch);
    search->c.keywordsField->setText(QStringLiteral("coffee"));
    search->c.searchButton->click();
    ASSERT_TRUE(waitFor([&] { return m_panel->value() == Nav::SearchResults; }));
    auto *results = m_registry->page<SearchResultsPage>(Nav::SearchResults);
    ASSERT_TRUE(
        waitFor([&] { return results->c.userList->count() == 40 && !results->c.userList->loading(); }));
    shot("p18-search-results");
    results->filters().toggle();
    shot("p18-search-results-filters");
    show<TweetSearchPage>(Nav::TweetSearch);
    shot("p04-tweet-search");
    show<ProfileSearchPage>(Nav::ProfileSearch);
    shot("p05-profile-search");
    show<ListMembersPage>(Nav::ListMembers);
    shot("p09-list-members");
    auto *followers = show<PeopleListPage>(Nav::Followers);
    followers->load();
    QApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return m_db.scalar("select count(*) from userinfo")->toInt64() >= 40; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    waitFor([] { return false; }, 1000);
    shot("p01-followers");
    auto *back = show<FollowBackPage>(Nav::FollowBackList);
    back->load();
    ASSERT_TRUE(waitFor([&] { return back->c.userList->count() == 39 && !back->c.userList->loading(); }));
    back->filters().toggle();
    shot("p10-follow-back-filters");
    auto *trends = show<TrendsPage>(Nav::Trends);
    trends->load();
    ASSERT_TRUE(waitFor([&] { return trends->c.worldwideGrid->Rows() == 15; }));
    shot("p21-trends");
}

} // namespace
