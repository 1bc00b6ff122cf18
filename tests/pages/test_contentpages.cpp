// The content pages' list operations, switches and Tweet Now on a real
// account file, with the fake service behind the posts.
#include "support/postingfixture.h"

#include "account/accountreader.h"
#include "account/retweetusers.h"
#include "account/rssfeeds.h"
#include "account/tweetqueue.h"
#include "csv/textlines.h"
#include "pages/automationswitch.h"
#include "pages/contentframe.h"
#include "pages/contentlist.h"
#include "pages/contentlogic.h"
#include "pages/navigation.h"
#include "pages/retweets.h"
#include "pages/rssfeeds.h"
#include "pages/tweetnow.h"
#include "platform/task.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "support/failingdevice.h"
#include "support/heldaccountreader.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

class ContentPagesTest : public PostingFixture
{
protected:
    // A message-list frame over the tweet queue or a message pool of the
    // fixture's account, on a session of its own (opening: its operations
    // are held until it is open).
    struct Frame
    {
        TaskList tasks;
        AccountSession session{QStringLiteral("poster"), nullptr, tasks};
        AccountSession *shown = &session; // null: no account shown
        StyleGrid grid;
        QLabel count;
        TextField composer;
        QLabel counter;
        QStringList told;
        MessageRecorder recorder{told};
        ContentFrame frame;

        explicit Frame(Content::TextTable table)
            : frame({&grid, &count, &composer, &counter}, std::move(table), nullptr)
        {
            grid.SetCols(1);
            session.open();
            frame.attach(&tasks, [this] { return shown; });
            frame.load();
            settle();
        }
        void select(int row) { grid.SelectRow(row); }
        // Waits until the operations asked for have ended.
        void settle()
        {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !frame.busy(); }, 20000));
        }
        // Each operation, then the wait for its end.
        void add(const QString &text)
        {
            composer.setText(text);
            frame.add();
            settle();
        }
        void remove()
        {
            frame.remove();
            settle();
        }
    };

    QStringList queued()
    {
        return column(m_db, QStringLiteral("select message from updatestosend order by rowid"));
    }
    void queue(const QStringList &texts)
    {
        for (const QString &t : texts)
            exec(QStringLiteral("insert into updatestosend (message) values (?)"), {t});
    }
};

// Remove deletes exactly the row it was shown for: texts that read as column
// names in SQL, and one of two equal texts.
struct RemoveCase
{
    const char *name;
    QStringList rows;
    int remove; // grid row, from 1
    QStringList left;
};

class RemoveTable : public ContentPagesTest, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(RemoveTable, RemovesTheSelectedRowOnly)
{
    const RemoveCase &c = GetParam();
    queue(c.rows);
    Frame f(Content::TextTable::tweetQueue());
    f.select(c.remove);
    f.remove();

    EXPECT_EQ(queued(), c.left);
    EXPECT_EQ(f.frame.texts(), c.left);
    EXPECT_EQ(f.count.text(), QString::number(c.left.size()));
    EXPECT_TRUE(f.told.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ContentPages, RemoveTable,
    ::testing::Values(RemoveCase{"ColumnNamedText", {"first", "Message", "last"}, 2, {"first", "last"}},
                      RemoveCase{"LowerCaseColumnName", {"message", "other"}, 1, {"other"}},
                      RemoveCase{"OneOfTwoEqualTexts", {"same", "same", "x"}, 2, {"same", "x"}},
                      RemoveCase{"QuotedText", {"say \"hi\"", "b"}, 1, {"b"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContentPagesTest, RemoveWithoutSelectionChangesNothing)
{
    queue({"a", "b"});
    Frame f(Content::TextTable::tweetQueue());
    f.remove();
    EXPECT_EQ(queued(), (QStringList{"a", "b"}));
}

TEST_F(ContentPagesTest, FeedAndUserRowsNamedLikeTheirColumnRemoveAlone)
{
    ASSERT_TRUE(RssFeeds::add(m_db, {"url", "true", "false", "", "", "", 0}).ok());
    ASSERT_TRUE(RssFeeds::add(m_db, {"https://x/feed", "true", "false", "", "", "", 0}).ok());
    ASSERT_TRUE(RetweetUsers::add(m_db, "user", "").ok());
    ASSERT_TRUE(RetweetUsers::add(m_db, "other_user", "kw").ok());

    const auto feeds = RssFeeds::all(m_db);
    ASSERT_TRUE(feeds.ok());
    ASSERT_TRUE(RssFeeds::remove(m_db, feeds->at(0).rowid).ok());
    const auto users = RetweetUsers::all(m_db);
    ASSERT_TRUE(users.ok());
    ASSERT_TRUE(RetweetUsers::remove(m_db, users->at(0).rowid).ok());

    EXPECT_EQ(column(m_db, "select url from autorss"), QStringList{"https://x/feed"});
    EXPECT_EQ(column(m_db, "select user from autoretweet"), QStringList{"other_user"});
    // An address already listed is refused by the table with its message.
    const DbStatus again = RssFeeds::add(m_db, {"https://x/feed", "false", "false", "", "", "", 0}).status();
    EXPECT_FALSE(again.ok());
    EXPECT_FALSE(again.error().message().isEmpty());
}

TEST_F(ContentPagesTest, RandomizeShufflesTheQueueAsItStandsNow)
{
    queue({"a", "b", "c"});
    Frame f(Content::TextTable::tweetQueue());
    // The worker posts "a" and someone adds "d" after the grid was filled.
    Database worker;
    ASSERT_TRUE(AccountDb::open(worker, QStringLiteral("poster")).ok());
    ASSERT_TRUE(worker.exec("delete from updatestosend where message = 'a'").ok());
    ASSERT_TRUE(worker.exec("insert into updatestosend (message) values ('d')").ok());

    std::mt19937 random(7);
    f.frame.randomize(random);
    f.settle();

    QStringList stored = queued();
    EXPECT_EQ(f.frame.texts(), stored);
    EXPECT_EQ(f.count.text(), "3");
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"b", "c", "d"}));
    worker.close();
}

TEST_F(ContentPagesTest, ImportAddsTrimmedLinesInOneGoAndExportReadsBack)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.txt");
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  one  \r\n\r\n   \ntwo \"q\"\rthree");
    file.close();

    queue({"zero"});
    Frame f(Content::TextTable::pool(DirectMessages::Pool::Messages));
    f.frame.importFile(in);
    f.settle();
    EXPECT_EQ(f.frame.texts(), (QStringList{"one", "two \"q\"", "three"}));
    EXPECT_TRUE(f.told.isEmpty());

    const QString out = dir.filePath("out.txt");
    f.frame.exportFile(out);
    f.settle();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("one\ntwo \"q\"\nthree\n"));
    EXPECT_EQ(queued(), QStringList{"zero"}); // another table
}

// An import whose file cannot be read is told as a failed write is: on its
// own while its account is shown, after the account's name once another one
// is shown, on each of the three text lists.
TEST_F(ContentPagesTest, AnImportWhoseFileCannotBeReadIsToldAfterASwitchWithItsAccount)
{
    {
        Database other;
        ASSERT_TRUE(AccountDb::open(other, QStringLiteral("other")).ok());
    }
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    const QString notRead = Text::get(u"App.kFile_not_read") + QLatin1Char(' ');
    const std::pair<const char *, Content::TextTable> tables[] = {
        {"tweets", Content::TextTable::tweetQueue()},
        {"thank you", Content::TextTable::pool(DirectMessages::Pool::ThankYou)},
        {"direct messages", Content::TextTable::pool(DirectMessages::Pool::Messages)},
    };
    for (const auto &[name, table] : tables) {
        SCOPED_TRACE(name);
        Frame f(table);
        f.frame.importFile(missing);
        f.settle();
        ASSERT_EQ(f.told.size(), 1);
        EXPECT_TRUE(f.told[0].startsWith(notRead)) << f.told[0].toStdString();

        AccountSession other(QStringLiteral("other"), nullptr, f.tasks);
        other.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.isReady(); }, 20000));
        f.told.clear();
        f.frame.importFile(missing);
        f.shown = &other; // the switch comes before the import's outcome
        f.frame.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.session.writing() && !f.frame.busy(); }, 20000));
        QCoreApplication::processEvents();
        ASSERT_EQ(f.told.size(), 1);
        EXPECT_TRUE(f.told[0].startsWith(QStringLiteral("poster: ") + notRead)) << f.told[0].toStdString();
        EXPECT_TRUE(f.told[0].contains(QDir::toNativeSeparators(missing))) << f.told[0].toStdString();
        f.shown = nullptr;
        f.frame.load();
        f.settle();
    }
}

// An import whose file stops being readable part-way keeps the texts read
// before it and says so with their count: on its own while its account is
// shown, after the account's name once another account is shown, whether the
// switch came before the import ended or while its result waited behind a
// step of the grid.
enum class PartWaySwitch { None, BeforeItEnds, WhileItWaitsToShow };

struct PartWayCase
{
    const char *name;
    PartWaySwitch when;
};

class ImportFailingPartWay : public ContentPagesTest, public ::testing::WithParamInterface<PartWayCase>
{
};

TEST_P(ImportFailingPartWay, IsToldWithTheCountStoredAndItsAccount)
{
    {
        Database other;
        ASSERT_TRUE(AccountDb::open(other, QStringLiteral("other")).ok());
    }
    QByteArray data;
    for (int i = 1; i <= 5000; ++i)
        data += "text number " + QByteArray::number(10000 + i) + '\n';
    const qint64 failAt = data.size() / 2 + 5; // inside line 2501
    const QString report =
        QStringLiteral("The import stopped part-way: the file could not be read to its end "
                       "(Input/output error). 2500 texts added.");
    struct List
    {
        const char *name;
        Content::TextTable table;
        const char *countRows;
    };
    const List lists[] = {
        {"tweets", Content::TextTable::tweetQueue(), "select count(*) from updatestosend"},
        {"thank you", Content::TextTable::pool(DirectMessages::Pool::ThankYou),
         "select count(*) from thankyoumessages"},
    };
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        Frame f(list.table);
        f.frame.setFileOpener(
            [&data, failAt](const QString &) { return std::make_unique<FailingDevice>(data, failAt); });
        AccountSession other(QStringLiteral("other"), nullptr, f.tasks);
        other.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.isReady(); }, 20000));
        // Results come back in the order asked: once this one is back, the
        // import's is too.
        const auto importBack = [&f] {
            bool back = false;
            ASSERT_TRUE(f.session.write<int>([](Database &) -> DbResult<int> { return 0; }, nullptr,
                                             [&back](DbResult<int>) { back = true; }));
            ASSERT_TRUE(QTest::qWaitFor([&] { return back; }, 20000));
        };
        const auto switchToOther = [&f, &other] {
            f.shown = &other;
            f.frame.load();
        };

        std::function<void()> releaseStep;
        switch (GetParam().when) {
        case PartWaySwitch::None:
            f.frame.importFile(QStringLiteral("in.txt"));
            f.settle();
            EXPECT_EQ(f.grid.Rows(), 2500);
            EXPECT_EQ(f.frame.texts().last(), u"text number 12500");
            break;
        case PartWaySwitch::BeforeItEnds:
            f.frame.importFile(QStringLiteral("in.txt"));
            switchToOther();
            importBack();
            break;
        case PartWaySwitch::WhileItWaitsToShow:
            ASSERT_TRUE(f.frame.findChild<ContentList *>()->runOnGui(
                [&releaseStep](std::function<void()> done) { releaseStep = std::move(done); }));
            f.frame.importFile(QStringLiteral("in.txt"));
            importBack();
            EXPECT_TRUE(f.told.isEmpty());
            switchToOther();
            break;
        }
        QCoreApplication::processEvents();
        const QString expected =
            GetParam().when == PartWaySwitch::None ? report : QStringLiteral("poster: ") + report;
        EXPECT_EQ(f.told, QStringList{expected}) << f.told.join(u'|').toStdString();
        if (releaseStep)
            releaseStep();
        f.shown = nullptr;
        f.frame.load();
        f.settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.session.writing(); }, 20000));
        EXPECT_EQ(count(m_db, QString::fromLatin1(list.countRows)), 2500);
    }
}

INSTANTIATE_TEST_SUITE_P(ContentPages, ImportFailingPartWay,
                         ::testing::Values(PartWayCase{"Shown", PartWaySwitch::None},
                                           PartWayCase{"SwitchBeforeItEnds", PartWaySwitch::BeforeItEnds},
                                           PartWayCase{"SwitchWhileItWaitsToShow",
                                                       PartWaySwitch::WhileItWaitsToShow}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContentPagesTest, AFailedWriteChangesNothingAndShowsTheMessage)
{
    queue({"a"});
    Frame f(Content::TextTable::tweetQueue());
    exec("drop table updatestosend");

    f.add("  new tweet ");
    EXPECT_EQ(f.composer.text(), "  new tweet ");
    EXPECT_EQ(f.frame.texts(), QStringList{"a"});
    EXPECT_EQ(f.count.text(), "1");
    f.select(1);
    f.remove();
    f.frame.clear();
    QTemporaryDir dir;
    QFile file(dir.filePath("in.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\ntwo\n");
    file.close();
    f.frame.importFile(file.fileName());
    f.settle();
    EXPECT_EQ(f.frame.texts(), QStringList{"a"});
    ASSERT_EQ(f.told.size(), 4);
    // The Add says that it did not add, then why; the others say why.
    const QString notAdded = Text::get(u"App.kNot_added").arg(QString());
    EXPECT_TRUE(f.told[0].startsWith(notAdded) && f.told[0].contains("updatestosend"))
        << f.told[0].toStdString();
    EXPECT_FALSE(f.told[1].startsWith(notAdded)) << f.told[1].toStdString();
    EXPECT_TRUE(f.told[3].contains("updatestosend")) << f.told[3].toStdString();
}

TEST_F(ContentPagesTest, AddTrimsAndBlankAddsNothing)
{
    Frame f(Content::TextTable::tweetQueue());
    f.add("   ");
    EXPECT_TRUE(queued().isEmpty());
    f.composer.setText("  hello  ");
    EXPECT_EQ(f.counter.text(), QString::number(140 - 9));
    f.frame.add();
    f.settle();
    EXPECT_EQ(queued(), QStringList{"hello"});
    EXPECT_EQ(f.composer.text(), "");
    EXPECT_EQ(f.counter.text(), "140");
}

// Add appends the one row it stored and Remove takes out the one row it
// deleted, without reading the list again: a row another connection stored
// meanwhile (the worker's) does not appear, the other rows keep their place
// and their rowids, quick presses keep their order, and the grid stays
// scrolled where it was.
TEST_F(ContentPagesTest, AddAndRemoveChangeOnlyTheirRow)
{
    QStringList texts;
    for (int i = 1; i <= 300; ++i)
        texts << QStringLiteral("t%1").arg(i);
    queue(texts);
    Frame f(Content::TextTable::tweetQueue());
    f.grid.resize(400, 200);
    f.grid.show();
    f.grid.verticalScrollBar()->setValue(100);
    exec("insert into updatestosend (message) values ('behind')");

    f.select(150);
    f.grid.SelectRow(200, true); // only the first selected row goes
    f.frame.remove();
    f.composer.setText("new 1");
    f.frame.add();
    f.composer.setText("new 2");
    f.frame.add();
    f.settle();

    QStringList shown = texts;
    shown.removeAt(149);
    EXPECT_EQ(f.frame.texts(), shown + QStringList({"new 1", "new 2"}));
    EXPECT_EQ(queued(), shown + QStringList({"behind", "new 1", "new 2"}));
    EXPECT_EQ(f.count.text(), "301");
    EXPECT_EQ(f.grid.verticalScrollBar()->value(), 100);
    EXPECT_EQ(f.composer.text(), "");
    EXPECT_TRUE(f.told.isEmpty());

    // Row 150 now shows "t151" and removes exactly that row.
    f.select(150);
    f.remove();
    EXPECT_FALSE(queued().contains("t151"));
    EXPECT_EQ(f.grid.Rows(), 300);
    EXPECT_EQ(f.grid.CellText(1, 150), "t152");
}

// A load for another account (or none) makes the old rows unusable at once
// (no selection, no clicks) and empties the grid; what the old account's
// operations still deliver never shows there.
TEST_F(ContentPagesTest, AfterASwitchTheOldAccountsRowsNeverShow)
{
    queue({"a", "b"});
    Frame f(Content::TextTable::tweetQueue());
    f.composer.setText("c");
    f.frame.add();
    f.select(1);
    f.shown = nullptr;
    f.frame.load();
    EXPECT_TRUE(!f.grid.isEnabled() || f.grid.Rows() == 0);
    EXPECT_EQ(f.grid.FirstSelectedRow(), 0);
    f.settle();
    EXPECT_TRUE(f.grid.isEnabled());
    EXPECT_EQ(f.grid.Rows(), 0);
    EXPECT_EQ(f.count.text(), "0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.session.writing(); }, 20000));
    EXPECT_EQ(queued(), (QStringList{"a", "b", "c"}));
}

// The RSS Feeds and Re-Tweet pages on a session of the fixture's account:
// their list operations as the user drives them.
struct ListPageCase
{
    const char *name;
    Page *(*make)(const PageSetup &setup);
    const char *insert; // stores a row whose first cell is the value bound
    const char *read;   // the first cells in table order
    QString (*first)(int i);
    QStringList (*cells)(const QString &first); // a stored row as the grid shows it
    // Types a row whose first cell is `first` into the fields.
    void (*type)(Page &page, const QString &first);
    QString (*typed)(Page &page); // the first field's text
    PictureButton *(*addButton)(Page &page);
    PictureButton *(*removeButton)(Page &page);
    const char *typedAfterAdd;
    void (*jobRan)(AccountSession &session); // the account's job tells the pages it changed the table
};

void PrintTo(const ListPageCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListPages : public ContentPagesTest, public ::testing::WithParamInterface<ListPageCase>
{
protected:
    void TearDown() override
    {
        m_page.reset();
        m_sessions.clear();
        ContentPagesTest::TearDown();
    }
    AccountSession *openSession(const QString &login)
    {
        auto session = std::make_unique<AccountSession>(login, nullptr, m_tasks);
        session->open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 20000));
        m_sessions.push_back(std::move(session));
        return m_sessions.back().get();
    }
    // Builds the case's page for `session`; its grid and list.
    void build(AccountSession *session)
    {
        m_context.tasks = &m_tasks;
        m_recorder.emplace(m_told);
        m_page.reset(GetParam().make(PageSetup{&m_panel, 0, Nav::kWorkPanelRect, &m_context, session, {}}));
        m_grid = m_page->findChild<StyleGrid *>();
        m_list = m_page->findChild<ContentList *>();
        ASSERT_TRUE(m_grid && m_list);
    }
    void seed(Database &db, std::initializer_list<int> rows)
    {
        for (const int i : rows)
            ASSERT_TRUE(db.exec(QString::fromLatin1(GetParam().insert), {GetParam().first(i)}).ok());
    }
    QStringList stored(Database &db) { return column(db, QString::fromLatin1(GetParam().read)); }
    // The rows the grid shows, their cells joined.
    QStringList shown() const
    {
        QStringList out;
        for (int row = 1; row <= m_grid->Rows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= m_grid->Cols(); ++col)
                cells << m_grid->CellText(col, row);
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList expected(std::initializer_list<int> rows) const
    {
        QStringList out;
        for (const int i : rows)
            out << GetParam().cells(GetParam().first(i)).join(u'|');
        return out;
    }
    QStringList firstCells(std::initializer_list<int> rows) const
    {
        QStringList out;
        for (const int i : rows)
            out << GetParam().first(i);
        return out;
    }
    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_list->busy(); }, 20000));
    }
    void press(PictureButton *(*button)(Page &page))
    {
        emit button(*m_page)->Action();
        settle();
    }

    TaskList m_tasks;
    std::vector<std::unique_ptr<AccountSession>> m_sessions;
    PagePanel m_panel{Nav::WorkPageCount};
    PageContext m_context;
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    std::unique_ptr<Page> m_page;
    StyleGrid *m_grid = nullptr;
    ContentList *m_list = nullptr;
};

// The page fills from a task (nothing is read while it is built); Add
// appends the one row it stored and Remove takes out the one row it deleted,
// without reading the list again (a row the worker stored meanwhile does not
// appear); a row the table refuses changes nothing and says why.
TEST_P(ListPages, FillFromATaskAndChangeOnlyTheirRow)
{
    const ListPageCase &c = GetParam();
    seed(m_db, {1, 2, 3});
    build(openSession(QStringLiteral("poster")));
    EXPECT_EQ(m_grid->Rows(), 0);
    settle();
    EXPECT_EQ(shown(), expected({1, 2, 3}));

    seed(m_db, {9});
    c.type(*m_page, c.first(4));
    press(c.addButton);
    EXPECT_EQ(shown(), expected({1, 2, 3, 4}));
    EXPECT_EQ(stored(m_db), firstCells({1, 2, 3, 9, 4}));
    EXPECT_EQ(c.typed(*m_page), QString::fromLatin1(c.typedAfterAdd));

    m_grid->SelectRow(2);
    press(c.removeButton);
    EXPECT_EQ(shown(), expected({1, 3, 4}));
    EXPECT_EQ(stored(m_db), firstCells({1, 3, 9, 4}));
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'\n').toStdString();

    c.type(*m_page, c.first(3));
    press(c.addButton);
    EXPECT_EQ(shown(), expected({1, 3, 4}));
    EXPECT_EQ(stored(m_db), firstCells({1, 3, 9, 4}));
    EXPECT_EQ(c.typed(*m_page), c.first(3));
    ASSERT_EQ(m_told.size(), 1);
    EXPECT_TRUE(m_told[0].startsWith(Text::get(u"App.kNot_added").arg(QString())) &&
                m_told[0].contains(u"UNIQUE"))
        << m_told[0].toStdString();
}

// A switch while the old account's rows are still being read: they never
// reach the grid, which shows the new account's rows (or none).
TEST_P(ListPages, ASwitchMidLoadDropsTheOldAccountsRows)
{
    Database other;
    ASSERT_TRUE(AccountDb::open(other, QStringLiteral("other")).ok());
    seed(m_db, {1, 2});
    seed(other, {7});
    other.close();
    AccountSession *poster = openSession(QStringLiteral("poster"));
    AccountSession *second = openSession(QStringLiteral("other"));
    build(poster);
    bool oldRowsShown = false;
    QObject::connect(m_list, &ContentList::rowsChanged,
                     [&] { oldRowsShown = oldRowsShown || shown().contains(expected({1}).first()); });

    m_page->accountSwitched(second);
    settle();
    EXPECT_FALSE(oldRowsShown);
    EXPECT_EQ(shown(), expected({7}));

    m_page->accountSwitched(poster);
    m_page->accountSwitched(nullptr);
    settle();
    EXPECT_FALSE(oldRowsShown);
    EXPECT_EQ(m_grid->Rows(), 0);
}

// The job of an account shown earlier leaves the page alone: no reload, so
// the shown account's selection stays and its grid stays usable. The shown
// account's job reloads it.
TEST_P(ListPages, OnlyTheShownAccountsJobReloads)
{
    Database other;
    ASSERT_TRUE(AccountDb::open(other, QStringLiteral("other")).ok());
    seed(other, {7, 8});
    other.close();
    AccountSession *poster = openSession(QStringLiteral("poster"));
    AccountSession *second = openSession(QStringLiteral("other"));
    build(poster);
    settle();
    m_page->accountSwitched(second);
    settle();
    m_grid->SelectRow(2);

    GetParam().jobRan(*poster);
    EXPECT_FALSE(m_list->busy());
    EXPECT_EQ(m_grid->FirstSelectedRow(), 2);
    EXPECT_TRUE(m_grid->isEnabled());

    GetParam().jobRan(*second);
    EXPECT_TRUE(m_list->busy());
    settle();
    EXPECT_EQ(shown(), expected({7, 8}));
}

// Adds asked for while the account's file is held and then a switch to
// another account: both are stored on their own account, in the order asked,
// once the file is free; the grid shows only the account shown now.
TEST_P(ListPages, AddsAskedBeforeASwitchAreStoredOnTheirOwnAccountInOrder)
{
    const ListPageCase &c = GetParam();
    Database other;
    ASSERT_TRUE(AccountDb::open(other, QStringLiteral("other")).ok());
    seed(other, {7});
    other.close();
    seed(m_db, {1});
    AccountSession *poster = openSession(QStringLiteral("poster"));
    AccountSession *second = openSession(QStringLiteral("other"));
    build(poster);
    settle();

    Database holder;
    ASSERT_TRUE(AccountDb::openConnection(holder, QStringLiteral("poster")));
    ASSERT_TRUE(holder.exec(QStringLiteral("begin immediate")));
    c.type(*m_page, c.first(2));
    emit c.addButton(*m_page)->Action();
    c.type(*m_page, c.first(3));
    emit c.addButton(*m_page)->Action();
    m_page->accountSwitched(second);
    settle();
    ASSERT_TRUE(holder.exec(QStringLiteral("commit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !poster->writing(); }, 20000));
    settle();

    EXPECT_EQ(stored(m_db), firstCells({1, 2, 3}));
    EXPECT_EQ(shown(), expected({7}));
    EXPECT_TRUE(m_told.isEmpty()) << m_told.join(u'\n').toStdString();
}

// A page shown while its account still opens shows the account's automation
// switch as stored once the account's values are read.
TEST_P(ListPages, TheSwitchShowsTheStoredValueOnceTheAccountIsOpen)
{
    build(nullptr);
    auto *sw = m_page->findChild<AutomationSwitch *>();
    ASSERT_TRUE(sw);
    ASSERT_TRUE(m_settings.saveSetting(m_db, sw->key(), QStringLiteral("true")));
    m_sessions.push_back(std::make_unique<AccountSession>(QStringLiteral("poster"), nullptr, m_tasks));
    AccountSession *poster = m_sessions.back().get();
    poster->open();
    m_page->accountSwitched(poster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return poster->isReady(); }, 20000));
    settle();
    EXPECT_TRUE(sw->isOn());
}

INSTANTIATE_TEST_SUITE_P(
    ContentPages, ListPages,
    ::testing::Values(
        ListPageCase{
            "RssFeeds", [](const PageSetup &setup) -> Page * { return new RssFeedsPage(setup); },
            "insert into autorss (url,title,description,prefix,suffix) values (?,'true','false','','')",
            "select url from autorss order by rowid",
            [](int i) { return QStringLiteral("https://feeds.example.com/%1.xml").arg(i); },
            [](const QString &first) { return QStringList{first, "true", "false", "", "", ""}; },
            [](Page &page, const QString &first) {
                auto &c = static_cast<RssFeedsPage &>(page).c;
                c.urlField->setText(first);
                c.includeTitleCheck->setChecked(true);
                c.includeDescriptionCheck->setChecked(false);
                c.prefixField->clear();
                c.suffixField->clear();
            },
            [](Page &page) { return static_cast<RssFeedsPage &>(page).c.urlField->text(); },
            [](Page &page) { return static_cast<RssFeedsPage &>(page).c.addButton; },
            [](Page &page) { return static_cast<RssFeedsPage &>(page).c.removeButton; }, "http://",
            [](AccountSession &session) { session.notifyAutorss(); }},
        ListPageCase{"ReTweets", [](const PageSetup &setup) -> Page * { return new RetweetsPage(setup); },
                     "insert into autoretweet (user,keyword) values (?,'')",
                     "select user from autoretweet order by rowid",
                     [](int i) { return QStringLiteral("user_%1").arg(i); },
                     [](const QString &first) {
                         return QStringList{first, "", ""};
                     },
                     [](Page &page, const QString &first) {
                         auto &c = static_cast<RetweetsPage &>(page).c;
                         c.userNameField->setText(first);
                         c.keywordField->clear();
                     },
                     [](Page &page) { return static_cast<RetweetsPage &>(page).c.userNameField->text(); },
                     [](Page &page) { return static_cast<RetweetsPage &>(page).c.addButton; },
                     [](Page &page) { return static_cast<RetweetsPage &>(page).c.removeButton; }, "",
                     [](AccountSession &session) { session.notifyAutoretweet(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A list read holds the reader (a list page loading 100,000 users):
// Adds and a settings save are stored meanwhile, on the account's one ordered
// path, in the order asked (a read queued between them sees the first only).
TEST_F(ContentPagesTest, WritesAreStoredInOrderWhileAListReadHoldsTheReader)
{
    Frame f(Content::TextTable::tweetQueue());
    HeldAccountReader reader(*f.session.reader());

    f.composer.setText("first");
    f.frame.add();
    std::optional<qint64> seen;
    ASSERT_TRUE(f.session.write<qint64>(
        [](Database &db) -> DbResult<qint64> {
            const auto n = db.scalar(QStringLiteral("select count(*) from updatestosend"));
            if (!n)
                return db.lastError();
            return n->toInt64();
        },
        nullptr, [&seen](DbResult<qint64> n) { seen = n ? *n : -1; }));
    bool saved = false;
    ASSERT_TRUE(f.session.saveSetting(QStringLiteral("_tweetlimit"), QStringLiteral("7"), nullptr,
                                      [&saved](const DbStatus &st) { saved = st.ok(); }));
    f.composer.setText("second");
    f.frame.add();
    const bool stored = QTest::qWaitFor([&] { return saved && !f.frame.busy(); }, 20000);
    reader.release();
    ASSERT_TRUE(stored);
    EXPECT_EQ(queued(), (QStringList{"first", "second"}));
    EXPECT_EQ(f.frame.texts(), (QStringList{"first", "second"}));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(f.session.setting(QStringLiteral("_tweetlimit")), QStringLiteral("7"));
}

// A list longer than a batch goes into the grid with one reset and then a
// batch at a time, one insertion each; an Add asked meanwhile shows after the
// whole list, and the count follows.
TEST_F(ContentPagesTest, ALongListShowsInBatchesAndWhatIsAskedMeanwhileFollowsIt)
{
    constexpr int kRows = 2 * ContentList::kFillStep + 5;
    exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                        "insert into updatestosend (message) select 't' || i from n"),
         {kRows});
    Frame f(Content::TextTable::tweetQueue());
    ASSERT_EQ(f.grid.Rows(), kRows);
    QSignalSpy resets(f.grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(f.grid.model(), &QAbstractItemModel::rowsInserted);
    bool busyWhileHeldBack = true;
    QObject::connect(f.grid.model(), &QAbstractItemModel::rowsInserted, [&] {
        busyWhileHeldBack = busyWhileHeldBack && (f.grid.RowsHeldBack() == 0 || f.frame.busy());
    });

    f.frame.load();
    f.composer.setText("added");
    f.frame.add();
    f.settle();

    EXPECT_EQ(resets.count(), 1);
    ASSERT_GE(inserted.count(), 3); // two batches of the list, then the Add
    for (const QList<QVariant> &batch : inserted)
        EXPECT_LE(batch[2].toInt() - batch[1].toInt() + 1, ContentList::kFillStep);
    EXPECT_TRUE(busyWhileHeldBack);
    ASSERT_EQ(f.grid.Rows(), kRows + 1);
    EXPECT_EQ(f.grid.CellText(1, kRows), QStringLiteral("t%1").arg(kRows));
    EXPECT_EQ(f.grid.CellText(1, kRows + 1), "added");
    EXPECT_EQ(f.count.text(), QString::number(kRows + 1));
    EXPECT_TRUE(f.told.isEmpty());
}

// At the end every task is stopped at once: an Add asked for behind a load
// that still waits (here for a list read on the reader) is stored
// all the same before the tasks have ended.
TEST_F(ContentPagesTest, AnAddAskedBeforeTheEndIsStored)
{
    Frame f(Content::TextTable::tweetQueue());
    HeldAccountReader reader(*f.session.reader());
    Database holder;
    ASSERT_TRUE(AccountDb::openConnection(holder, QStringLiteral("poster")));
    ASSERT_TRUE(holder.exec(QStringLiteral("begin immediate")));
    f.frame.load();
    f.composer.setText("before the end");
    f.frame.add();
    f.tasks.stopAll();
    reader.release();
    ASSERT_TRUE(holder.exec(QStringLiteral("commit")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.tasks.allEnded(); }, 20000));
    EXPECT_EQ(queued(), QStringList{"before the end"});
}

// Settled comes once every operation asked for has shown its result, also
// when a load's rows fill the grid at once and the next operation starts
// from inside that fill (it must not be taken for ended then).
TEST_F(ContentPagesTest, SettledComesAfterTheLastOperationShowed)
{
    queue({"a"});
    Frame f(Content::TextTable::tweetQueue());
    QSignalSpy settled(&f.frame, &ContentFrame::settled);
    f.frame.load();
    f.composer.setText("b");
    f.frame.add();
    ASSERT_TRUE(settled.wait(20000));
    EXPECT_EQ(f.frame.texts(), (QStringList{"a", "b"}));
    EXPECT_FALSE(f.frame.busy());
}

// A file's lines that are not text are skipped and counted, never stored:
// NUL bytes, bytes that are not UTF-8, a line too long; a byte-order mark
// in front of the first line is dropped, a tab inside a text kept.
TEST_F(ContentPagesTest, ImportStoresTextLinesOnlyAndCountsTheRest)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.txt");
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFgood one\n");
    file.write(QByteArray("na\0me\n", 6));
    file.write("bad \xC3\x28 utf\n");
    file.write("surrogate \xED\xA0\x80\n");
    file.write(QByteArray(Content::kMaxImportLineBytes + 1, 'x') + "\n");
    file.write(QByteArray(Content::kMaxImportLineBytes, 'y') + "\n");
    file.write("tab\tinside \xE2\x99\xA5\r\n");
    file.write("last without end");
    file.close();

    Frame f(Content::TextTable::tweetQueue());
    f.frame.importFile(in);
    f.settle();
    const QStringList stored{"good one", QString(Content::kMaxImportLineBytes, u'y'),
                             QString::fromUtf8("tab\tinside \xE2\x99\xA5"), "last without end"};
    EXPECT_EQ(queued(), stored);
    EXPECT_EQ(f.frame.texts(), stored);
    EXPECT_EQ(f.told, QStringList{"4 texts added. 4 lines were left out: they were not text, or longer than "
                                  "any message."});
}

// What an import tells agrees with its numbers: one text, one line.
TEST(ContentLogic, ImportReportSaysOneOrMany)
{
    Content::ImportCounts counts;
    EXPECT_EQ(Content::importReport(counts), QString());
    counts.added = 1;
    EXPECT_EQ(Content::importReport(counts), QString());
    counts.skipped = 1;
    EXPECT_EQ(Content::importReport(counts),
              u"1 text added. 1 line was left out: it was not text, or longer than any message.");
    counts.added = 0;
    counts.skipped = 2;
    EXPECT_EQ(Content::importReport(counts),
              u"0 texts added. 2 lines were left out: they were not text, or longer than any message.");
}

// A read of the file that fails part-way ends the import: the texts read
// before it are stored, the line it cut short is not, and the import is told
// as a failure with what was stored.
TEST(ContentLogic, AReadThatFailsPartWayIsToldWithWhatWasStored)
{
    QByteArray data;
    for (int i = 1; i <= 5000; ++i)
        data += "text number " + QByteArray::number(10000 + i) + '\n';
    const qint64 failAt = data.size() / 2 + 5; // inside a line
    FailingDevice device(data, failAt);
    QStringList stored;
    const DbResult<Content::ImportCounts> counts = Content::importTexts(device, [&](const QString &text) {
        stored << text;
        return DbStatus();
    });
    ASSERT_TRUE(counts);
    EXPECT_TRUE(counts->readFailed);
    EXPECT_EQ(counts->added, 2500);
    EXPECT_EQ(stored.size(), 2500);
    EXPECT_EQ(stored.last(), u"text number 12500");
    EXPECT_EQ(Content::importReport(*counts),
              u"The import stopped part-way: the file could not be read to its end (Input/output error). "
              "2500 texts added.");
}

// Lines end at CR, LF or CR LF, also when a CR LF or a long line is split
// between two reads; a line over the bound is reported, not kept.
TEST(TextLines, LineEndsAndBounds)
{
    constexpr qsizetype kBlock = TextLineReader::kBlockBytes;
    const QString overlong = QStringLiteral("<overlong>");
    struct Case
    {
        const char *name;
        QByteArray input;
        qsizetype max;
        QStringList lines;
    } cases[] = {
        {"every line end", "a\r\nb\rc\nd", 10, {"a", "b", "c", "d"}},
        {"blank lines", "\n\r\n\r", 10, {"", "", ""}},
        {"no line after the last end", "a\n", 10, {"a"}},
        {"empty file", "", 10, {}},
        {"bound", "12345\n123456\nx", 5, {"12345", overlong, "x"}},
        {"CR LF split between reads",
         QByteArray(kBlock - 1, 'a') + "\r\nb",
         kBlock,
         {QString(kBlock - 1, u'a'), "b"}},
        {"long line across reads", QByteArray(3 * kBlock, 'z') + "\nok", 100, {overlong, "ok"}},
    };
    for (const Case &c : cases) {
        QByteArray data = c.input;
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        TextLineReader reader(buffer, c.max);
        QStringList lines;
        QByteArray line;
        for (TextLineReader::Line kind; (kind = reader.next(line)) != TextLineReader::Line::End;)
            lines << (kind == TextLineReader::Line::Overlong ? overlong : QString::fromLatin1(line));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// The counter counts characters as the service does: code points after NFC
// normalization, whatever their UTF-16 or UTF-8 length or the letters a
// reader sees.
TEST(ContentLogic, ComposerCounterCountsCharacters)
{
    struct Case
    {
        const char *name;
        QString text;
        const char *left;
    } cases[] = {
        {"empty", "", "140"},
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80"), "139"},
        {"accented and symbol", QString::fromUtf8("\xC3\xA9\xE2\x99\xA5"), "138"},
        {"140 emoji", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(140), "0"},
        {"e and a combining accent", QString::fromUtf8("e\xCC\x81"), "139"},
        {"140 letters with combining accents", QString::fromUtf8("e\xCC\x81").repeated(140), "0"},
        {"x and an accent with no composed form", QString::fromUtf8("x\xCC\x81"), "138"},
        {"flag", QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), "138"},
        {"70 flags", QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7").repeated(70), "0"},
        {"140 Devanagari syllables", QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF").repeated(140), "-140"},
        {"emoji with skin tone", QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), "138"},
        {"152 letters", QString(152, u'x'), "-12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Content::charactersLeft(c.text), QString::fromLatin1(c.left)) << c.name;
}

TEST_F(ContentPagesTest, SwitchChangesOnScreenOnlyAfterItsSettingWasSaved)
{
    PictureButton button;
    AutomationSwitch sw(&button, QStringLiteral("autotweet"), nullptr);
    QStringList told;
    QList<bool> changed;
    // The write's outcome comes back later, as from the write queue.
    sw.save = [this](const QString &key, const QString &value, AutomationSwitch::Saved saved) {
        QTimer::singleShot(0, [this, key, value, saved] { saved(m_settings.saveSetting(m_db, key, value)); });
        return true;
    };
    MessageRecorder recorder(told);
    sw.changed = [&changed](bool on) { changed << on; };
    QObject account;
    sw.show(&account, QStringLiteral("poster"), false);
    const auto stored = [this] {
        return column(m_db, "select setval from settings where setname = 'autotweet'");
    };

    sw.toggle();
    EXPECT_FALSE(sw.isOn()) << "shown before it was saved";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sw.isOn(); }, 5000));
    EXPECT_EQ(button.caption(), Text::get(u"Module1.Automation_On"));
    EXPECT_EQ(stored(), QStringList{"true"});

    // Two presses before the first write ended: off, then on again.
    sw.toggle();
    sw.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.size() == 3; }, 5000));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(changed, (QList<bool>{true, false, true}));
    EXPECT_EQ(stored(), QStringList{"true"});

    exec("drop table settings");
    sw.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(button.caption(), Text::get(u"Module1.Automation_On"));
    EXPECT_EQ(changed.size(), 3);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("settings")) << told[0].toStdString();
    // The next press turns from what is stored.
    sw.toggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, 5000));
    EXPECT_TRUE(sw.isOn());
}

// A switch shown again while its write waits (the user switched away and
// back, or opened the account again), or showing another account by then:
// the write's outcome still reaches it. A failure is told (naming the account
// when another is shown) and the button shows what is stored, never the value
// that was not saved; the next press turns from there.
struct ShowAgainCase
{
    const char *name;
    bool viaOther;    // another account was shown meanwhile
    bool backToOwner; // the writing account is shown when the write ends
};

class SwitchShownAgain : public ::testing::TestWithParam<ShowAgainCase>
{
};

TEST_P(SwitchShownAgain, AFailedWriteShowsTheStoredValueAndIsTold)
{
    const ShowAgainCase &c = GetParam();
    PictureButton button;
    AutomationSwitch sw(&button, QStringLiteral("autotweet"), nullptr);
    QObject alice, other;
    QStringList told;
    MessageRecorder recorder(told);
    QList<bool> changed;
    sw.changed = [&changed](bool on) { changed << on; };
    std::vector<AutomationSwitch::Saved> waiting;
    sw.save = [&waiting](const QString &, const QString &, AutomationSwitch::Saved saved) {
        waiting.push_back(std::move(saved));
        return true;
    };
    sw.show(&alice, QStringLiteral("alice"), false);
    sw.toggle(); // on: the write waits
    if (c.viaOther)
        sw.show(&other, QStringLiteral("other"), false);
    if (c.backToOwner) {
        // The session gives the value of the write still queued.
        sw.show(&alice, QStringLiteral("alice"), true);
        EXPECT_FALSE(sw.isOn()) << "shown before it was saved";
    }
    ASSERT_EQ(waiting.size(), 1u);
    waiting[0](DbError(DbError::Kind::Sql, 13, QStringLiteral("database or disk is full")));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("disk is full"))) << told[0].toStdString();
    if (!c.backToOwner) {
        EXPECT_TRUE(told[0].contains(QStringLiteral("alice"))) << told[0].toStdString();
    }
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(button.caption(), Text::get(u"Module1.Automation_Off"));
    EXPECT_TRUE(changed.isEmpty());

    // Back on the account, the next press turns from what is stored.
    sw.show(&alice, QStringLiteral("alice"), false);
    sw.toggle();
    ASSERT_EQ(waiting.size(), 2u);
    waiting[1](DbStatus());
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(changed, QList<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(ContentPages, SwitchShownAgain,
                         ::testing::Values(ShowAgainCase{"SwitchedAwayAndBack", true, true},
                                           ShowAgainCase{"OpenedAgain", false, true},
                                           ShowAgainCase{"AnotherAccountShown", true, false}),
                         [](const ::testing::TestParamInfo<ShowAgainCase> &info) {
                             return std::string(info.param.name);
                         });

// Tweet Now against the fake answering 200 and then 403.
TEST_F(ContentPagesTest, TweetNowRecordsAndEmptiesOnlyWhenThePostWasAccepted)
{
    TaskList tasks;
    TextField composer;
    int finished = 0;
    const auto target = [&] {
        return TweetNow::Target{
            [this](std::function<DbStatus(Database &)> work, std::function<void(const DbStatus &)> done) {
                done(work(m_db));
                return true;
            },
            &composer, [&finished] { ++finished; }};
    };
    const auto waitFor = [&finished](int n) { return QTest::qWaitFor([&] { return finished == n; }, 20000); };

    composer.setText("  posted now  ");
    TweetNow::post(tasks, &composer, m_ctx, target());
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(m_fake.statuses(), std::vector<std::string>{"posted now"});
    EXPECT_EQ(column(m_db, "select tweet || '|' || type from senttweets"), QStringList{"posted now|1"});
    EXPECT_EQ(composer.text(), "");

    m_fake.failPosts(FakeReply{403, {}, R"({"errors":[{"message":"Status is a duplicate."}]})"});
    composer.setText("refused text");
    TweetNow::post(tasks, &composer, m_ctx, target());
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(composer.text(), "refused text");
    EXPECT_EQ(count(m_db, "select count(*) from senttweets"), 1);
    EXPECT_TRUE(logLines().last().contains(" FAILED - ")) << logLines().last().toStdString();
}

// Only http and https addresses are taken, the scheme in any letter case;
// "http://" alone says nothing, and a refusal names what is wrong.
TEST(ContentLogic, FeedAddressesAreHttpOrHttpsOnly)
{
    using Content::FeedAddress;
    struct Case
    {
        const char *address;
        FeedAddress check;
    } cases[] = {
        {"", FeedAddress::Nothing},
        {"  http://  ", FeedAddress::Nothing},
        {"HTTP://", FeedAddress::Nothing},
        {"Http://", FeedAddress::Nothing},
        {"https://x/feed", FeedAddress::Feed},
        {" HTTP://example.com/rss ", FeedAddress::Feed},
        {"hTTpS://example.com/rss", FeedAddress::Feed},
        {"http://example.com/my feed.xml", FeedAddress::Feed},
        {"http://example.com/rss?a=1|2&b={x}^", FeedAddress::Feed},
        {"file:///etc/passwd", FeedAddress::NotWeb},
        {"ftp://x", FeedAddress::NotWeb},
        {"javascript:alert(1)", FeedAddress::NotWeb},
        {"example.com/rss", FeedAddress::NotWeb},
        {"https://", FeedAddress::Malformed},
        {"http:///rss", FeedAddress::Malformed},
        {"http://exa mple.com/rss", FeedAddress::Malformed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Content::checkFeedAddress(QString::fromUtf8(c.address)), c.check) << c.address;
    EXPECT_EQ(Content::feedAddressMessage(FeedAddress::NotWeb), "App.kFeed_address_refused");
    EXPECT_EQ(Content::feedAddressMessage(FeedAddress::Malformed), "App.kFeed_address_malformed");
    EXPECT_TRUE(Text::contains(Content::feedAddressMessage(FeedAddress::Malformed)));
    EXPECT_TRUE(Content::feedAddressMessage(FeedAddress::Feed).isEmpty());
}

TEST(ContentLogic, UserNameFieldCleansAndChecks)
{
    EXPECT_EQ(Content::cleanUserName(" @some_user ").text, "some_user");
    EXPECT_TRUE(Content::cleanUserName("").valid);
    EXPECT_TRUE(Content::cleanUserName("abcdefghijklmno").valid);
    EXPECT_FALSE(Content::cleanUserName("abcdefghijklmnop").valid);
    EXPECT_FALSE(Content::cleanUserName("two words").valid);
    EXPECT_FALSE(Content::cleanUserName("x;drop").valid);
}

TEST(ContentGrids, CopyTakesTheOneSelectedRowAndTheColumnFollowsTheWidth)
{
    StyleGrid grid;
    grid.SetCols(2);
    grid.AddRow({"a1", "a2"});
    grid.AddRow({"b1", ""});
    EXPECT_FALSE(GridMenus::copyText(grid, 1));
    grid.SelectRow(2);
    EXPECT_EQ(GridMenus::copyText(grid, 1), "b1");
    EXPECT_EQ(GridMenus::copyText(grid, 2), "");
    grid.SelectRow(1, true);
    EXPECT_FALSE(GridMenus::copyText(grid, 1));

    GridMenus::fitColumnToWidth(&grid);
    grid.resize(408, 202);
    emit grid.ControlResized();
    EXPECT_EQ(grid.ColumnWidth(1), 388);
}

} // namespace

#include "pages/directmessages.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/progresswheel.h"
#include "worker/accountsession.h"

namespace {

// Every content page builds and takes every press with no account shown.
TEST(ContentPagesWithoutAccount, BuildAndIgnoreEveryPress)
{
    QWidget top;
    top.resize(800, 530);
    auto *panel = new PagePanel(Nav::WorkPageCount, &top);
    panel->setGeometry(Nav::kWorkPanelRect);
    QStringList told;
    PageContext context;
    MessageRecorder recorder(told);
    PageRegistry registry(panel, Nav::kWorkPanelRect, &context, Nav::titleRows);
    registerWorkPages(registry);
    for (const int value :
         {Nav::ThankYou, Nav::DirectMessages, Nav::TweetQueue, Nav::RssFeeds, Nav::ReTweets}) {
        panel->setValue(value);
        Page *page = registry.page(value);
        ASSERT_NE(page, nullptr) << value;
        page->load();
        for (PictureButton *button : page->findChildren<PictureButton *>()) {
            // The file dialogs would wait for a user.
            if (button->pictureName() == u"import" || button->pictureName() == u"export")
                continue;
            emit button->Action();
        }
    }
    // Only Tweet Now and Start say why nothing happens.
    EXPECT_EQ(told, (QStringList{Text::get(u"Module1.You_must_be_logged_in_to"),
                                 Text::get(u"Module1.You_must_be_logged_in_to")}));
}

} // namespace

namespace {

// The composer tool buttons open their tool for their page's composer, the
// RSS page's "URL Shortener API" the shortener settings, and each help icon
// the help viewer with its page's text.
TEST(ContentPagesWithoutAccount, ToolButtonsAndHelpIconsOpenTheirWindows)
{
    QWidget top;
    top.resize(800, 530);
    auto *panel = new PagePanel(Nav::WorkPageCount, &top);
    panel->setGeometry(Nav::kWorkPanelRect);
    QStringList opened;
    PageContext context;
    context.openComposerTool = [&opened](ComposerTool tool, QLineEdit *composer, AccountSession *session) {
        EXPECT_EQ(session, nullptr);
        opened << QString::number(int(tool)) + QLatin1Char(' ') +
                      (composer ? composer->objectName() : QString());
    };
    context.openShortenerSettings = [&opened](AccountSession *) { opened << QStringLiteral("settings"); };
    context.showHelp = [&opened](const QString &text) { opened << text; };
    PageRegistry registry(panel, Nav::kWorkPanelRect, &context, Nav::titleRows);
    registerWorkPages(registry);
    const auto press = [&](int value, const char *button) {
        panel->setValue(value);
        Page *page = registry.page(value);
        auto *b = page->controls().get<PictureButton>(QString::fromLatin1(button));
        EXPECT_TRUE(b) << button;
        if (b)
            emit b->Action();
    };
    const auto click = [&](int value, const char *icon) {
        panel->setValue(value);
        QWidget *w = registry.page(value)->controls().widget(QString::fromLatin1(icon));
        EXPECT_TRUE(w) << icon;
        if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    };
    press(Nav::TweetQueue, "PictureButton30");
    press(Nav::TweetQueue, "PictureButton31");
    press(Nav::TweetQueue, "PictureButton32");
    press(Nav::TweetQueue, "PictureButton33");
    press(Nav::ThankYou, "PictureButton133");
    press(Nav::ThankYou, "PictureButton72");
    press(Nav::ThankYou, "PictureButton112");
    press(Nav::ThankYou, "PictureButton111");
    press(Nav::DirectMessages, "PictureButton135");
    press(Nav::RssFeeds, "PictureButton147");
    click(Nav::TweetQueue, "Canvas30");
    click(Nav::DirectMessages, "Canvas17");
    EXPECT_EQ(opened,
              (QStringList{"0 TextField6", "3 TextField6", "2 TextField6", "1 TextField6", "0 TextField66",
                           "3 TextField66", "2 TextField66", "1 TextField66", "3 TextField69", "settings",
                           Text::displayText(u"Strings.helpTweets"), Text::displayText(u"Strings.helpDM")}));
}

} // namespace

namespace {

// The Send Direct Messages page follows the run of the account shown: it
// shows that account's count when it is shown, and only that account's
// count and end reach it meanwhile.
TEST(DirectMessagesPage, FollowsTheRunOfTheShownAccountOnly)
{
    TaskList tasks;
    AccountSession ann(QStringLiteral("ann"), nullptr, tasks);
    AccountSession bob(QStringLiteral("bob"), nullptr, tasks);
    QWidget top;
    top.resize(800, 530);
    auto *panel = new PagePanel(Nav::WorkPageCount, &top);
    panel->setGeometry(Nav::kWorkPanelRect);
    PageContext context;
    PageRegistry registry(panel, Nav::kWorkPanelRect, &context, Nav::titleRows);
    registerWorkPages(registry);
    panel->setValue(Nav::DirectMessages);
    auto *page = dynamic_cast<DirectMessagesPage *>(registry.page(Nav::DirectMessages));
    ASSERT_NE(page, nullptr);

    // "Sent:" and the count are hidden until the first run and then stay,
    // also for an account whose run sent nothing and after a switch and back.
    page->accountSwitched(&bob);
    EXPECT_TRUE(page->c.sentLabel->isHidden());
    EXPECT_TRUE(page->c.sentCountLabel->isHidden());
    ann.manualDmState().setSent(QStringLiteral("3"));
    page->accountSwitched(&ann);
    EXPECT_EQ(page->c.sentCountLabel->text(), u"3");
    EXPECT_FALSE(page->c.sentCountLabel->isHidden());
    ann.manualDmState().setSent(QStringLiteral("0")); // ann's next run sent nothing
    page->accountSwitched(&bob);
    page->accountSwitched(&ann);
    EXPECT_EQ(page->c.sentCountLabel->text(), u"0");
    EXPECT_FALSE(page->c.sentLabel->isHidden());
    EXPECT_FALSE(page->c.sentCountLabel->isHidden());
    page->accountSwitched(&bob);
    EXPECT_EQ(page->c.sentCountLabel->text(), u"0");

    page->c.busyWheel->setVisible(true); // as Start leaves it
    emit ann.manualDmSent(QStringLiteral("4"));
    emit ann.manualDmsEnded();
    EXPECT_EQ(page->c.sentCountLabel->text(), u"0");
    EXPECT_TRUE(page->runShown());
    emit bob.manualDmSent(QStringLiteral("1"));
    EXPECT_EQ(page->c.sentCountLabel->text(), u"1");
    emit bob.manualDmsEnded();
    EXPECT_FALSE(page->runShown());
    EXPECT_TRUE(page->c.startButton->isEnabled());
    page->accountSwitched(nullptr);
}

} // namespace
