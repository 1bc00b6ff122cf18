#include "account/followlists.h"
#include "account/profiles.h"
#include "account/userlists.h"
#include "listaccountfixture.h"
#include "lists/listlinks.h"
#include "lists/picturefetcher.h"
#include "lists/userlistview.h"
#include "lists/userrowcard.h"
#include "listtestdata.h"
#include "platform/transaction.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/picturebutton.h"
#include "store/globalsettings.h"
#include "support/datafolderfixture.h"
#include "support/fakeservice.h"
#include "support/layoutwalk.h"
#include "support/waitbound.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <vector>

namespace {

std::vector<ItemPtr> users(int n)
{
    std::vector<ItemPtr> out;
    for (int i = 0; i < n; ++i)
        out.push_back(numberedItem(i));
    return out;
}

// Row n of a reader: id "100n", screen name "user_n", the other fields empty.
Profiles::PackedProfile packedRow(int n)
{
    Profiles::PackedProfile row;
    row.text = QByteArray::number(1000 + n);
    row.ends.fill(quint32(row.text.size()));
    row.text += "user_" + QByteArray::number(n);
    for (size_t c = 1; c < row.ends.size(); ++c)
        row.ends[c] = quint32(row.text.size());
    return row;
}

// Holds a reader until open(); opens at its end, whatever the test did.
struct Gate
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    void open()
    {
        try {
            release.set_value();
        } catch (const std::future_error &) {
        }
    }
    ~Gate() { open(); }
};

QString text(const UserRowCard *card, const char *label)
{
    return card->get<QLabel>(QString::fromLatin1(label))->text();
}

// Every card in use shows the user at cursor + its place; the rest are hidden
// or not made yet.
void expectCardsMatch(const UserListView &list)
{
    const int fitting = list.fittingRows();
    for (int j = 0; j < UserListCore::kPoolSize; ++j) {
        const UserRowCard *card = list.card(j);
        const int i = list.core().indexForCard(j, fitting);
        if (i < 0) {
            EXPECT_TRUE(!card || card->isHidden()) << "card " << j;
            continue;
        }
        ASSERT_TRUE(card) << "card " << j;
        ASSERT_FALSE(card->isHidden()) << "card " << j;
        ASSERT_EQ(card->data(), list.core().at(i)) << "card " << j;
        EXPECT_EQ(card->index(), i);
        EXPECT_EQ(text(card, "labelrow"), QString::number(i + 1));
        EXPECT_EQ(text(card, "Label7"), QStringLiteral("@") + card->data()->screenname());
        EXPECT_EQ(text(card, "Label1"), card->data()->name());
    }
}

// Shows `list`, `height` pixels high, with `count` users (a hidden list gets
// its resize events only when shown).
void showList(UserListView &list, int height, int count)
{
    list.resize(575, height);
    list.show();
    list.setRecords(users(count));
}

// One wheel step down over the list (a turn towards the user).
void wheelDown(QWidget &list)
{
    QWheelEvent down(QPointF(10, 100), QPointF(10, 100), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &down);
}

void press(QWidget &list, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&list, &event);
}

TEST(UserListView, ScrollsAThousandUsersWithFifteenCards)
{
    UserListView list(ListRole::SearchResults);
    list.resize(575, 34 + 85 * 15 + 1);
    list.show();
    list.setRecords(users(1000));
    EXPECT_EQ(list.fittingRows(), 15);
    EXPECT_EQ(list.scrollBar()->maximum(), 985);
    EXPECT_EQ(list.countLabel()->text(), u"1000");
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 15);

    for (int v = 0; v <= list.scrollBar()->maximum(); ++v) {
        list.scrollBar()->setValue(v);
        ASSERT_EQ(list.core().cursor(), v);
        expectCardsMatch(list);
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_EQ(list.card(14)->data()->id(), u"1999");

    // A shorter list: five cards, the wheel moves one user per event.
    list.resize(575, 468);
    EXPECT_EQ(list.scrollBar()->maximum(), 995);
    QWheelEvent up(QPointF(10, 100), QPointF(10, 100), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &up);
    EXPECT_EQ(list.core().cursor(), 984);
    expectCardsMatch(list);
    EXPECT_TRUE(list.card(5)->isHidden());
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 15);
}

// A list makes only the cards it shows, and more when it grows taller: a
// page's first open does not pay for cards nobody sees.
TEST(UserListView, MakesOnlyTheCardsItShows)
{
    UserListView list(ListRole::Followers);
    list.resize(575, 468);
    list.show();
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 0);
    list.setRecords(users(2));
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 2);
    list.setRecords(users(100));
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 5);
    list.resize(575, 34 + 85 * 8 + 1);
    EXPECT_EQ(list.findChildren<UserRowCard *>().size(), 8);
    expectCardsMatch(list);
}

// An emptied or shorter list keeps no record in its hidden cards: one kept
// record would keep the memory of its whole fill.
TEST(UserListView, HiddenCardsKeepNoRecord)
{
    UserListView list(ListRole::Followers);
    list.resize(575, 468);
    list.show();
    list.setRecords(users(100));
    ASSERT_EQ(list.findChildren<UserRowCard *>().size(), 5);
    std::vector<std::weak_ptr<const itemdata>> shown;
    for (int j = 0; j < 5; ++j)
        shown.push_back(list.card(j)->data());
    list.setRecords(users(2));
    EXPECT_TRUE(list.card(2)->isHidden());
    EXPECT_EQ(list.card(2)->data(), nullptr);
    list.Removeall();
    list.listupdate();
    for (const auto &record : shown)
        EXPECT_TRUE(record.expired());
}

// While a load reads, the cards that will show its first rows are made
// ahead, and stay hidden until the rows come; no more are made than fit.
TEST(UserListView, ALoadMakesTheCardsThatFitAheadAndHidden)
{
    UserListView list(ListRole::Followers);
    list.resize(575, 468);
    list.show();
    Gate gate;
    const std::shared_future<void> released = gate.released;
    QSignalSpy finished(&list, &UserListView::loadFinished);
    list.load([released](const Profiles::ProfileVisitor &visit, const std::atomic_bool &) {
        released.wait();
        for (int n = 0; n < 100; ++n)
            visit(packedRow(n));
        return DbStatus();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.findChildren<UserRowCard *>().size() == 5; }, 10000));
    QTest::qWait(50);
    const QList<UserRowCard *> made = list.findChildren<UserRowCard *>();
    EXPECT_EQ(made.size(), 5);
    for (const UserRowCard *card : made)
        EXPECT_TRUE(card->isHidden());
    gate.open();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(list.count(), 100);
    expectCardsMatch(list);
}

TEST(UserListView, SortKeepsTheScrollPositionAndRedraws)
{
    UserListView list(ListRole::FollowLater);
    list.resize(575, 468);
    list.setRecords({testItem({.id = "1", .screenname = "c", .followers = "30"}),
                     testItem({.id = "2", .screenname = "a", .followers = "1000"}),
                     testItem({.id = "3", .screenname = "b", .followers = "200"})});
    list.orderMenu()->setCurrentIndex(int(SortOrder::Followers));
    EXPECT_EQ(list.card(0)->data()->id(), u"2");
    EXPECT_EQ(list.card(2)->data()->id(), u"1");
    EXPECT_EQ(list.orderMenu()->count(), 9);
    EXPECT_EQ(list.orderMenu()->itemText(0), u"- Order By -");
    list.displayMenu()->setCurrentIndex(1);
    EXPECT_EQ(list.core().displayMode(), 1);
}

// A list too long to sort at once is sorted on a task: the menu shows the
// order at once, the cards once the sort is back; a new load drops a sort
// still under way.
TEST(UserListView, ALongListSortsOffTheGuiThread)
{
    UserListView list(ListRole::FollowLater);
    list.resize(575, 468);
    std::vector<ItemPtr> records;
    const int n = UserListCore::kSortInPlaceLimit + 1;
    for (int i = 0; i < n; ++i)
        records.push_back(testItem({.id = QString::number(i), .followers = QString::number(i)}));
    list.setRecords(records);
    list.orderMenu()->setCurrentIndex(int(SortOrder::Followers));
    EXPECT_EQ(list.core().order(), SortOrder::Followers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.core().sorting(); }, 10000));
    EXPECT_EQ(list.card(0)->data()->id(), QString::number(n - 1));
    EXPECT_EQ(list.count(), n);

    list.orderMenu()->setCurrentIndex(int(SortOrder::Name));
    list.setRecords(records);
    EXPECT_FALSE(list.core().sorting());
    EXPECT_EQ(list.card(0)->data()->id(), u"0");
}

TEST(UserListView, CardsShowTheirRecordsTexts)
{
    UserListView list(ListRole::Blacklist);
    list.resize(575, 468);
    list.setRecords({testItem({.id = "5",
                               .screenname = "bob",
                               .name = "<b>Bob</b>",
                               .followers = "12",
                               .friends = "",
                               .updates = "007",
                               .joined = "2012-03-04 05:06:07",
                               .lasttweetdate = "Tue Mar 4",
                               .location = "Oslo",
                               .url = " ",
                               .lasttweet = "see http://a.example/x, HTTP://B.example and https://c.example",
                               .description = "about me"})});
    const UserRowCard *card = list.card(0);
    EXPECT_EQ(text(card, "Label1"), u"<b>Bob</b>");
    EXPECT_EQ(card->get<QLabel>("Label1")->textFormat(), Qt::PlainText);
    EXPECT_EQ(text(card, "Label2"), u"Friends: ");
    EXPECT_EQ(text(card, "Label3"), u"Followers: 12");
    EXPECT_EQ(text(card, "Label4"), u"Tweets: 007");
    EXPECT_EQ(text(card, "Label8"), u"Tue Mar 4"); // not a date: shown as it stands
    EXPECT_TRUE(card->control("Canvas2")->isVisibleTo(&list));
    list.displayMenu()->setCurrentIndex(1);
    EXPECT_EQ(text(card, "Label6"), u"about me");
    EXPECT_EQ(text(card, "Label8"), ListLinks::dateText("2012-03-04 05:06:07"));
    EXPECT_EQ(text(card, "Label8"), u"3/4/12 5:06 AM");

    // Only the Remove button on a blacklist card.
    EXPECT_NE(card->button(RowButton::Remove), nullptr);
    EXPECT_EQ(card->button(RowButton::Remove)->geometry().top(), 30);
    EXPECT_EQ(card->button(RowButton::Follow), nullptr);
    EXPECT_EQ(card->button(RowButton::Remove)->caption(), u"Remove");
}

// Every event that the list's and the cards' tables list reaches a handler in
// the list as built, for every role (each role's cards have their own buttons).
TEST(UserListView, EveryListedEventReachesAHandlerInEveryRole)
{
    for (int role = 0; role <= int(ListRole::FollowBackCandidates); ++role) {
        SCOPED_TRACE(role);
        UserListView list{ListRole(role)};
        for (const ControlMap *map : {&list.controls(), &list.card(0)->controls()}) {
            EXPECT_GT(map->names().size(), 0);
            EXPECT_EQ(LayoutWalk::unwiredEvents(*map), QStringList());
            LayoutWalk::checkEvents(*map, LayoutWalk::Wiring::Checked);
        }
    }
}

TEST(UserListView, HoverClicksAndMenus)
{
    UserListView list(ListRole::SearchResults);
    QList<QUrl> opened;
    list.setOpener([&opened](const QUrl &url) { opened.append(url); });
    list.resize(575, 468);
    list.show();
    list.setRecords({testItem({.id = "5",
                               .screenname = "bo b?x",
                               .location = "A very long location name, far too wide",
                               .url = "example.com/me",
                               .lasttweet = "go http://a.example/x, now http://a.example/x"}),
                     testItem({.id = "6", .screenname = "eve", .url = "javascript:alert(1)"})});
    UserRowCard *card = list.card(0);
    EXPECT_EQ(card->toolTipFor(card->c.nameLabel), u"https://twitter.com/bo%20b%3Fx");
    EXPECT_EQ(card->toolTipFor(card->c.pictureCanvas), card->toolTipFor(card->c.screenNameLabel));
    EXPECT_EQ(card->toolTipFor(card->c.linkCanvas), u"example.com/me");
    EXPECT_FALSE(card->toolTipFor(card->c.locationLabel).isEmpty());
    EXPECT_TRUE(card->toolTipFor(card->c.friendsLabel).isEmpty());

    QTest::mouseClick(card->control("Label1"), Qt::LeftButton);
    QTest::mouseClick(card->control("Canvas2"), Qt::LeftButton);
    QTest::mouseClick(card->control("Label6"), Qt::LeftButton);
    QTest::mouseClick(list.card(1)->control("Canvas2"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), u"https://twitter.com/bo%20b%3Fx");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded), u"http://example.com/me");

    const auto menu = card->menuFor(card->c.textLabel);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].text, u"Copy Tweet");
    EXPECT_EQ(menu[1].text, u"Visit URL http://a.example/x,");
    EXPECT_EQ(menu[2].tag, u"url http://a.example/x");
    EXPECT_EQ(card->menuFor(card->c.screenNameLabel)[0].text, u"Copy Username");
    EXPECT_EQ(card->copyTextFor(card->c.screenNameLabel), u"bo b?x");
    EXPECT_TRUE(card->menuFor(card->c.pictureCanvas).empty());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->highlighted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->highlighted());
}

// Texts from the service shown in a one-line label stay on one line; the
// tweet keeps its breaks. A link's "&" shows in its menu entry as it stands.
TEST(UserListView, ServiceTextsShowAsTheyStand)
{
    UserListView list(ListRole::Followers);
    list.resize(575, 468);
    list.setRecords({testItem({.id = "5",
                               .screenname = "bob",
                               .name = "Ann\nBee",
                               .followers = "1\r\n2",
                               .location = "Oslo\r\nNorway\u2028West",
                               .lasttweet = "two\nlines http://a.example/?a=1&b=2 http://b.example/&&x"})});
    const UserRowCard *card = list.card(0);
    EXPECT_EQ(text(card, "Label1"), u"Ann Bee");
    EXPECT_EQ(card->copyTextFor(card->c.nameLabel), u"Ann Bee");
    EXPECT_EQ(text(card, "Label3"), u"Followers: 1 2");
    EXPECT_EQ(text(card, "Label5"), u"Oslo Norway West");
    EXPECT_EQ(text(card, "Label6"), u"two\nlines http://a.example/?a=1&b=2 http://b.example/&&x");

    QMenu menu;
    ASSERT_TRUE(card->buildMenu(menu, card->c.textLabel));
    const QList<QAction *> entries = menu.actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1]->iconText(), u"Visit URL http://a.example/?a=1&b=2");
    EXPECT_EQ(entries[2]->iconText(), u"Visit URL http://b.example/&&x");
    EXPECT_TRUE(QKeySequence::mnemonic(entries[1]->text()).isEmpty());
    EXPECT_EQ(entries[1]->data().toString(), u"url http://a.example/?a=1&b=2");
}

// A search-results list of three users with a picture fetcher and the
// pictures switch of its own settings; the first card's picture canvas and a
// picture to hand it.
struct PictureList
{
    PictureList()
    {
        list.setPictureFetcher(&fetcher);
        list.setPictureSwitch(&settings);
        list.resize(575, 468);
        list.setRecords(users(3));
        canvas = list.card(0)->get<Canvas>("Canvas1");
        red.fill(Qt::red);
    }
    bool showsRed() const { return canvas->backdrop().toImage().pixelColor(1, 1) == QColor(Qt::red); }

    GlobalSettings settings;
    UserListView list{ListRole::SearchResults};
    PictureFetcher fetcher{1};
    Canvas *canvas = nullptr;
    QImage red{48, 48, QImage::Format_RGB32};
};

TEST(UserListView, APictureLandsOnlyOnACardThatStillShowsItsUser)
{
    PictureList p;
    const QImage placeholder = p.canvas->backdrop().toImage();
    emit p.fetcher.pictureReady("999", p.red);
    EXPECT_EQ(p.canvas->backdrop().toImage(), placeholder);
    emit p.fetcher.pictureReady("1000", p.red);
    EXPECT_TRUE(p.showsRed());
}

// Turning profile pictures off on the Settings screen shows the placeholder
// on the shown cards at once, without a reload or a scroll.
TEST(UserListView, TurningPicturesOffShowsThePlaceholderAtOnce)
{
    PictureList p;
    GlobalSettings &settings = p.settings;
    const QImage placeholder = p.canvas->backdrop().toImage();
    emit p.fetcher.pictureReady("1000", p.red);
    ASSERT_TRUE(p.showsRed());

    settings.setLoadimages(false);
    EXPECT_EQ(p.canvas->backdrop().toImage(), placeholder);
    emit p.fetcher.pictureReady("1000", p.red);
    EXPECT_EQ(p.canvas->backdrop().toImage(), placeholder);
    settings.setLoadimages(true);
    emit p.fetcher.pictureReady("1000", p.red);
    EXPECT_TRUE(p.showsRed());
}

// A list with a picture fetcher of its own, in a data folder of its own.
// The list's timer only runs in an event loop; the hold-off tests run none
// and give its ticks by hand.
class UserListPictures : public DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        list.resize(575, 468);
    }
    // Runs the event loop until every answer has reached the list.
    bool settled()
    {
        return QTest::qWaitFor([&] { return fetcher.pending() == 0; }, waitBoundMs(10000));
    }

    PictureFetcher fetcher{2};
    UserListView list{ListRole::Followers};
};

// The pool's threads are made at the first request, once; a stopped
// fetcher makes none again.
TEST_F(UserListPictures, ThreadsAreMadeAtTheFirstRequest)
{
    EXPECT_EQ(fetcher.threads(), 0);
    list.setPictureFetcher(&fetcher);
    EXPECT_EQ(fetcher.threads(), 0);
    fetcher.request("1000", "http://127.0.0.1:9/a.png");
    EXPECT_EQ(fetcher.threads(), 2);
    fetcher.request("1001", "http://127.0.0.1:9/b.png");
    EXPECT_EQ(fetcher.threads(), 2);
    fetcher.stop();
    fetcher.request("1002", "http://127.0.0.1:9/c.png");
    EXPECT_EQ(fetcher.threads(), 0);
}

// A picture whose fetch failed shows the placeholder and is not asked for
// again at later redraws, nor by another list of the program.
TEST_F(UserListPictures, AFailedPictureIsAskedForOnceInARun)
{
    FakeService fake;
    fake.on("GET", "/bad", FakeReply::typed("text/html", "gone", 404));
    fake.on("GET", "/good", FakeReply::typed("image/png", pngBytes(Qt::red)));
    const QString base = fake.baseUrl();
    auto twoUsers = [&] {
        return std::vector<ItemPtr>{testItem({.id = "1000", .imageurl = base + "/bad"}),
                                    testItem({.id = "1001", .imageurl = base + "/good"})};
    };
    list.setPictureFetcher(&fetcher);
    list.setRecords(twoUsers());
    const QImage placeholder = list.card(0)->get<Canvas>("Canvas1")->backdrop().toImage();
    ASSERT_TRUE(settled());
    for (int redraw = 0; redraw < 4; ++redraw) {
        list.listupdate();
        ASSERT_TRUE(settled());
    }
    UserListView other(ListRole::Friends);
    other.resize(575, 468);
    other.setPictureFetcher(&fetcher);
    other.setRecords(twoUsers());
    ASSERT_TRUE(settled());

    EXPECT_EQ(fake.requestCount(), 2u);
    for (const UserListView *l : {&list, &other}) {
        EXPECT_EQ(l->card(0)->get<Canvas>("Canvas1")->backdrop().toImage(), placeholder);
        EXPECT_EQ(l->card(1)->get<Canvas>("Canvas1")->backdrop().toImage().pixelColor(1, 1), QColor(Qt::red));
    }
}

// The first wheel or arrow step after a pause holds the pictures off too:
// they are asked for only after five ticks without a step.
struct HoldOffCase
{
    const char *name;
    std::function<void(QWidget &)> step;
};

class PictureHoldOff : public UserListPictures, public ::testing::WithParamInterface<HoldOffCase>
{
};

TEST_P(PictureHoldOff, AfterTheFirstStepOfAPause)
{
    list.setRecords(users(40));
    list.setPictureFetcher(&fetcher); // set after the fill, which asks for nothing then
    ASSERT_EQ(list.core().loaddelay(), 0);

    GetParam().step(list);
    ASSERT_EQ(list.core().cursor(), 1);
    for (int tick = 0; tick < 4; ++tick) {
        list.tick();
        EXPECT_EQ(fetcher.pending(), 0) << "after tick " << tick + 1;
    }
    GetParam().step(list); // a step while held off starts the wait again
    ASSERT_EQ(list.core().cursor(), 2);
    for (int tick = 0; tick < 4; ++tick)
        list.tick();
    EXPECT_EQ(fetcher.pending(), 0);
    list.tick();
    EXPECT_EQ(fetcher.pending(), list.fittingRows());
}

INSTANTIATE_TEST_SUITE_P(
    UserListView, PictureHoldOff,
    ::testing::Values(HoldOffCase{"Wheel", [](QWidget &w) { wheelDown(w); }},
                      HoldOffCase{"ArrowKey", [](QWidget &w) { press(w, Qt::Key_Down); }}),
    [](const ::testing::TestParamInfo<HoldOffCase> &info) { return std::string(info.param.name); });

// How far the wheel and the arrow keys move the top card in a list where five
// cards fit: the wheel (and the scroll bar) until the last user shows on the
// last card, the down arrow until the top card shows the third user from the
// end, the cards below the last user then empty; a later redraw keeps that.
struct ScrollLimitCase
{
    const char *name;
    int users;
    int wheelStops;
    int arrowStops;
};

class ScrollLimits : public ::testing::TestWithParam<ScrollLimitCase>
{
};

TEST_P(ScrollLimits, OfTheWheelAndTheArrowKeys)
{
    const ScrollLimitCase &c = GetParam();
    UserListView list(ListRole::SearchResults);
    list.resize(575, 468);
    list.setRecords(users(c.users));
    ASSERT_EQ(list.fittingRows(), 5);
    for (int i = 0; i <= c.users; ++i)
        wheelDown(list);
    EXPECT_EQ(list.core().cursor(), c.wheelStops);
    for (int i = 0; i <= c.users; ++i)
        press(list, Qt::Key_Down);
    EXPECT_EQ(list.core().cursor(), c.arrowStops);
    EXPECT_EQ(list.scrollBar()->value(), c.wheelStops);
    expectCardsMatch(list);
    list.displayMenu()->setCurrentIndex(1); // a redraw
    EXPECT_EQ(list.core().cursor(), c.arrowStops);
    expectCardsMatch(list);
    press(list, Qt::Key_Up);
    EXPECT_EQ(list.core().cursor(), qMax(0, c.arrowStops - 1));
    expectCardsMatch(list);
}

INSTANTIATE_TEST_SUITE_P(
    UserListView, ScrollLimits,
    ::testing::Values(ScrollLimitCase{"TwelveUsers", 12, 7, 9}, ScrollLimitCase{"AsManyAsFit", 5, 0, 2},
                      ScrollLimitCase{"FourUsers", 4, 0, 1}, ScrollLimitCase{"ThreeUsers", 3, 0, 0},
                      ScrollLimitCase{"NoUsers", 0, 0, 0}),
    [](const ::testing::TestParamInfo<ScrollLimitCase> &info) { return std::string(info.param.name); });

// With the top card past the scroll bar's end (the down arrow's place in a
// list where five cards fit), a change that gives the bar a new range and
// back, or one more user: the bar's value follows (its end), so that a step
// at its limit changes nothing and the next step moves by one.
struct LimitStepCase
{
    const char *name;
    std::function<void(UserListView &)> change;
    int wheelStops;              // the cursor after a wheel step down
    std::vector<int> arrowSteps; // the cursor after each further down arrow
};

class StepsAtTheLimit : public ::testing::TestWithParam<LimitStepCase>
{
};

TEST_P(StepsAtTheLimit, ChangeNothing)
{
    const LimitStepCase &c = GetParam();
    UserListView list(ListRole::SearchResults);
    showList(list, 468, 20);
    ASSERT_EQ(list.fittingRows(), 5);
    const auto barFollows = [&list] {
        EXPECT_EQ(list.scrollBar()->value(), qMin(list.core().cursor(), list.scrollBar()->maximum()));
    };
    for (int i = 0; i < 20; ++i)
        press(list, Qt::Key_Down);
    ASSERT_EQ(list.core().cursor(), 17);
    c.change(list);
    barFollows();
    wheelDown(list);
    EXPECT_EQ(list.core().cursor(), c.wheelStops);
    barFollows();
    for (size_t i = 0; i < c.arrowSteps.size(); ++i) {
        press(list, Qt::Key_Down);
        EXPECT_EQ(list.core().cursor(), c.arrowSteps[i]) << "down arrow " << i + 1;
        barFollows();
    }
    expectCardsMatch(list);
}

INSTANTIATE_TEST_SUITE_P(
    UserListView, StepsAtTheLimit,
    ::testing::Values(LimitStepCase{"NoChange", [](UserListView &) {}, 17, {17}},
                      LimitStepCase{"ResizedTallerAndBack",
                                    [](UserListView &list) {
                                        list.resize(575, 568); // six cards: the bar and cursor at 14
                                        list.resize(575, 468);
                                    },
                                    15,
                                    {16, 17, 17}},
                      LimitStepCase{"OneMoreUserArrives",
                                    [](UserListView &list) {
                                        itemdata::Columns columns;
                                        columns[itemdata::Id] = QStringLiteral("1020");
                                        columns[itemdata::ScreenName] = QStringLiteral("user_20");
                                        list.AddItem(columns);
                                        list.listupdate(); // as a load's batch
                                    },
                                    17,
                                    {18, 18}}),
    [](const ::testing::TestParamInfo<LimitStepCase> &info) { return std::string(info.param.name); });

// A list of 20 users where four cards fit, scrolled to its end by the wheel,
// by dragging the bar, or by the down arrow (one user further), then made
// taller or shorter. A range that no longer reaches the bar's value brings
// the bar to its new end and the top card with it, however it got there, so
// the cards that fit show the last users; the down arrow still goes on to
// the third user from the end.
struct ResizeCase
{
    const char *name;
    std::function<void(UserListView &)> scroll;
    int scrolledTo;
    int height;
    int cursorAfter;
    int maximumAfter;
    int wheelStops; // after a wheel step down
    friend void PrintTo(const ResizeCase &c, std::ostream *os) { *os << c.name; }
};

class ScrolledToTheEnd : public ::testing::TestWithParam<ResizeCase>
{
};

TEST_P(ScrolledToTheEnd, ThenResized)
{
    const ResizeCase &c = GetParam();
    UserListView list(ListRole::Followers);
    showList(list, 436, 20);
    ASSERT_EQ(list.fittingRows(), 4);
    c.scroll(list);
    ASSERT_EQ(list.core().cursor(), c.scrolledTo);
    ASSERT_EQ(list.scrollBar()->value(), 16);

    list.resize(575, c.height);
    QApplication::processEvents();
    EXPECT_EQ(list.core().cursor(), c.cursorAfter);
    EXPECT_EQ(list.scrollBar()->maximum(), c.maximumAfter);
    EXPECT_EQ(list.scrollBar()->value(), qMin(c.cursorAfter, c.maximumAfter));
    expectCardsMatch(list);
    // No card slot stands empty below the last user while the top card is
    // within the bar's range.
    if (c.cursorAfter <= c.maximumAfter) {
        EXPECT_FALSE(list.card(list.fittingRows() - 1)->isHidden());
    }

    wheelDown(list);
    EXPECT_EQ(list.core().cursor(), c.wheelStops);
    for (int i = 0; i < 20; ++i)
        press(list, Qt::Key_Down);
    EXPECT_EQ(list.core().cursor(), 17);
    EXPECT_EQ(list.scrollBar()->value(), c.maximumAfter);
    expectCardsMatch(list);
}

const auto byWheel = [](UserListView &list) {
    for (int i = 0; i < 20; ++i)
        wheelDown(list);
};
const auto byBarDrag = [](UserListView &list) {
    QScrollBar *bar = list.scrollBar();
    bar->setSliderDown(true);
    for (int v = 1; v <= bar->maximum(); ++v)
        bar->setSliderPosition(v); // live scrolling: every position is reported
    bar->setSliderDown(false);
};
const auto byArrow = [](UserListView &list) {
    for (int i = 0; i < 20; ++i)
        press(list, Qt::Key_Down);
};

INSTANTIATE_TEST_SUITE_P(
    UserListView, ScrolledToTheEnd,
    ::testing::Values(ResizeCase{"ByWheelThenTaller", byWheel, 16, 636, 13, 13, 13},
                      ResizeCase{"ByBarDragThenTaller", byBarDrag, 16, 636, 13, 13, 13},
                      ResizeCase{"ByArrowThenTaller", byArrow, 17, 636, 13, 13, 13},
                      ResizeCase{"ByArrowThenOneCardTaller", byArrow, 17, 468, 15, 15, 15},
                      ResizeCase{"ByWheelThenShorter", byWheel, 16, 339, 16, 17, 17},
                      ResizeCase{"ByArrowThenShorter", byArrow, 17, 339, 17, 17, 17}),
    [](const ::testing::TestParamInfo<ResizeCase> &info) { return std::string(info.param.name); });

// The tab key reaches the Display menu before Order By on the follower
// lists, Order By first on the others.
TEST(UserListView, TheTabKeyReachesTheMenusInTheOrderOfTheRole)
{
    for (int r = 0; r <= int(ListRole::FollowBackCandidates); ++r) {
        const ListRole role = ListRole(r);
        UserListView list(role);
        std::vector<QWidget *> menus;
        for (QWidget *w = list.nextInFocusChain(); w != &list; w = w->nextInFocusChain())
            if (w == list.displayMenu() || w == list.orderMenu())
                menus.push_back(w);
        const bool followers = role == ListRole::Followers || role == ListRole::FollowBackCandidates;
        const std::vector<QWidget *> expected =
            followers ? std::vector<QWidget *>{list.displayMenu(), list.orderMenu()}
                      : std::vector<QWidget *>{list.orderMenu(), list.displayMenu()};
        EXPECT_EQ(menus, expected) << "role " << r;
    }
}

// Only a list the user sees takes the keyboard focus when it redraws.
TEST(UserListView, OnlyAVisibleListTakesTheFocus)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *pages = new QStackedWidget(&window);
    pages->setGeometry(0, 30, 575, 468);
    auto *other = new QWidget(pages);
    auto *list = new UserListView(ListRole::SearchResults);
    list->resize(575, 468);
    pages->addWidget(other);
    pages->addWidget(list);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    // A batch for a page the user has left leaves the field's focus alone.
    list->setRecords(users(2000));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Shown, the list takes it at its next redraw.
    pages->setCurrentWidget(list);
    list->listupdate();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(list->isAncestorOf(QApplication::focusWidget()));
}

class UserListViewActions : public ListAccountFixture
{
};

// A row button's account statements are stored off the GUI thread: the card
// stays until they are, then its user goes; a user whose write failed stays
// and the failure is told.
TEST_F(UserListViewActions, ACardGoesOnceItsWriteIsStored)
{
    m_deferWrites = true;
    UserListView list(ListRole::SearchResults);
    list.setAccount(this);
    list.resize(575, 468);
    list.setRecords(users(3));
    const ItemPtr first = list.card(0)->data();
    list.card(0)->button(RowButton::Later)->click();
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(rows("select count(*) from ids"), 0);
    runWrites();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(rows("select count(*) from ids"), 1);
    EXPECT_NE(list.card(0)->data(), first);

    QSignalSpy failed(&list, &UserListView::actionFailed);
    ASSERT_TRUE(m_db.exec("drop table ids"));
    list.card(0)->button(RowButton::Later)->click();
    runWrites();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(list.count(), 2);
}

// A card stays until its write is stored; its buttons are greyed meanwhile
// (through redraws too), so a second press cannot act on the user again.
// Then the user goes, or the card keeps only the buttons the role greys; a
// failed write gives the buttons back as they were.
struct InFlightCase
{
    const char *name;
    ListRole role;
    RowButton button;
    const char *dropTable; // the write fails on it (null: stored)
    bool removes;          // the user leaves the list once stored
    std::vector<RowButton> greyedAfter;
};

class ButtonsWhileStoring : public UserListViewActions, public ::testing::WithParamInterface<InFlightCase>
{
};

TEST_P(ButtonsWhileStoring, AreGreyedUntilTheWriteEnds)
{
    const InFlightCase &c = GetParam();
    m_deferWrites = true;
    UserListView list(c.role);
    list.setAccount(this);
    list.resize(575, 468);
    list.setRecords(users(3));
    runWrites(); // the redraw's look-ups
    if (c.dropTable) {
        ASSERT_TRUE(m_db.exec(QStringLiteral("drop table ") + QString::fromLatin1(c.dropTable)));
    }
    UserRowCard *card = list.card(0);
    const ItemPtr user = card->data();
    const auto enabled = [&](UserRowCard *shown) {
        std::vector<RowButton> out;
        for (const CardButton &b : roleTraits(c.role).buttons)
            if (shown->button(b.button)->isEnabled())
                out.push_back(b.button);
        return out;
    };
    const std::vector<RowButton> before = enabled(card);
    QSignalSpy acted(&list, &UserListView::rowActed);
    QSignalSpy failed(&list, &UserListView::actionFailed);

    card->button(c.button)->click();
    EXPECT_TRUE(enabled(card).empty());
    emit card->buttonPressed(c.button); // as a press that reached it anyway
    list.listupdate();
    EXPECT_TRUE(enabled(card).empty()) << "a redraw gave the buttons back";
    EXPECT_EQ(card->data(), user);

    runWrites();
    for (QMessageBox *box : list.findChildren<QMessageBox *>())
        box->close();
    EXPECT_EQ(acted.count() + failed.count(), 1);
    if (c.dropTable) {
        EXPECT_EQ(list.count(), 3);
        EXPECT_EQ(enabled(card), before);
        return;
    }
    if (c.removes) {
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(list.core().indexOf(user.get()), -1);
        return;
    }
    std::vector<RowButton> left = before;
    std::erase_if(left, [&](RowButton b) { return std::ranges::count(c.greyedAfter, b) > 0; });
    ASSERT_EQ(card->data(), user);
    EXPECT_EQ(enabled(card), left);
}

INSTANTIATE_TEST_SUITE_P(
    UserListView, ButtonsWhileStoring,
    ::testing::Values(
        InFlightCase{"BlockOnFollowers", ListRole::Followers, RowButton::Block, nullptr, true, {}},
        InFlightCase{"LaterOnSearchResults", ListRole::SearchResults, RowButton::Later, nullptr, true, {}},
        InFlightCase{"BlackListOnFollowers",
                     ListRole::Followers,
                     RowButton::BlackList,
                     nullptr,
                     false,
                     {RowButton::BlackList}},
        InFlightCase{"FailedBlackListGivesTheButtonsBack",
                     ListRole::Followers,
                     RowButton::BlackList,
                     "blacklist",
                     false,
                     {}}),
    [](const ::testing::TestParamInfo<InFlightCase> &info) { return std::string(info.param.name); });

// A list stops only its own tasks: emptying or filling a list that never
// loaded, or destroying it, leaves the unnamed tasks of its task list (the
// program's, shared with every page) running.
TEST(UserListView, StopsOnlyItsOwnTasks)
{
    TaskList tasks;
    std::atomic_bool release{false};
    bool delivered = false;
    tasks.start(
        QString(), nullptr,
        [&release](Task &) {
            while (!release)
                QThread::msleep(2);
        },
        [&delivered] { delivered = true; });
    {
        UserListView list(ListRole::Followers);
        list.setTaskList(&tasks);
        list.Removeall();
        list.setRecords(users(3));
    }
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered; }, 10000));
}

// A button that removes its user while the list is scrolled down: the
// cursor always equals the scroll bar's value, and a removal near the end
// brings both back to the new maximum, so no card slot stands empty.
struct RemovalCase
{
    const char *name;
    int users;
    int scrolledTo;
    int card; // the card whose Discard is pressed
    int cursorAfter;
};

class ScrolledRemoval : public UserListViewActions, public ::testing::WithParamInterface<RemovalCase>
{
};

TEST_P(ScrolledRemoval, KeepsTheCursorOnTheScrollBar)
{
    const RemovalCase &c = GetParam();
    UserListView list(ListRole::SearchResults);
    list.setAccount(this);
    list.resize(575, 468); // five cards fit
    list.setRecords(users(c.users));
    list.scrollBar()->setValue(c.scrolledTo);
    ASSERT_EQ(list.core().cursor(), c.scrolledTo);

    list.card(c.card)->button(RowButton::Discard)->click();
    ASSERT_EQ(list.count(), c.users - 1);
    EXPECT_EQ(list.scrollBar()->maximum(), qMax(0, c.users - 1 - 5));
    EXPECT_EQ(list.core().cursor(), c.cursorAfter);
    EXPECT_EQ(list.scrollBar()->value(), list.core().cursor());
    expectCardsMatch(list);
    // Every card that fits shows a user while there are users enough.
    for (int j = 0; j < qMin(5, list.count()); ++j)
        EXPECT_FALSE(list.card(j)->isHidden()) << "card " << j;
}

INSTANTIATE_TEST_SUITE_P(UserListView, ScrolledRemoval,
                         ::testing::Values(RemovalCase{"AtTheEndScrollsBackToTheNewMaximum", 12, 7, 0, 6},
                                           RemovalCase{"OfTheLastCardAtTheEnd", 12, 7, 4, 6},
                                           RemovalCase{"InTheMiddleKeepsTheCursor", 12, 3, 2, 3},
                                           RemovalCase{"ThatLeavesTooFewToScrollGoesToTheTop", 6, 1, 4, 0},
                                           RemovalCase{"OfTheOnlyUser", 1, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<RemovalCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(UserListViewActions, AButtonRemovesTheCardsUserByIdentity)
{
    UserListView list(ListRole::SearchResults);
    list.setAccount(this);
    list.resize(575, 468);
    list.setRecords(users(10));
    list.scrollBar()->setValue(3);
    const ItemPtr pressed = list.card(1)->data();
    QSignalSpy acted(&list, &UserListView::rowActed);
    list.card(1)->button(RowButton::Follow)->click();
    ASSERT_EQ(acted.count(), 1);
    EXPECT_EQ(list.count(), 9);
    EXPECT_EQ(list.core().indexOf(pressed.get()), -1);
    EXPECT_EQ(list.card(1)->data()->id(), u"1005");
    EXPECT_EQ(list.core().loaddelay(), UserListCore::kHoldOffMs);
    EXPECT_EQ(queue(), QStringList{"alice Follow user_4 1004"});

    // A failed statement keeps the card and reports the database's message.
    ASSERT_TRUE(m_db.exec("drop table tempsearch"));
    QSignalSpy failed(&list, &UserListView::actionFailed);
    list.card(0)->button(RowButton::Discard)->click();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(u"no such table"));
    EXPECT_EQ(list.count(), 9);
    for (QMessageBox *box : list.findChildren<QMessageBox *>())
        box->close();

    // No account shown: nothing happens.
    list.setAccount(nullptr);
    list.card(0)->button(RowButton::Follow)->click();
    EXPECT_EQ(list.count(), 9);
}

TEST_F(UserListViewActions, FriendsListGreysWhitelistedUsers)
{
    ASSERT_TRUE(UserLists::addEntry(m_db, UserLists::Table::Whitelist, "user_1", "1001"));
    UserListView list(ListRole::Friends);
    list.setAccount(this);
    list.resize(575, 468);
    list.setRecords(users(3));
    EXPECT_TRUE(list.card(0)->button(RowButton::UnFollow)->isEnabled());
    EXPECT_FALSE(list.card(1)->button(RowButton::UnFollow)->isEnabled());
    EXPECT_FALSE(list.card(1)->button(RowButton::Whitelist)->isEnabled());
    list.card(2)->button(RowButton::Whitelist)->click();
    EXPECT_EQ(list.count(), 3);
    EXPECT_FALSE(list.card(2)->button(RowButton::Whitelist)->isEnabled());
}

// The look-ups that grey a card's buttons run off the GUI thread: the card
// greys once they answer, and only while it still shows their user.
TEST_F(UserListViewActions, GreyingWaitsForItsLookUpAndItsUser)
{
    ASSERT_TRUE(UserLists::addEntry(m_db, UserLists::Table::Whitelist, "user_1", "1001"));
    m_deferWrites = true;
    UserListView list(ListRole::Friends);
    list.setAccount(this);
    list.resize(575, 468);
    list.setRecords(users(3));
    EXPECT_TRUE(list.card(1)->button(RowButton::UnFollow)->isEnabled());
    runWrites();
    EXPECT_FALSE(list.card(1)->button(RowButton::UnFollow)->isEnabled());

    // The cards show other users before the look-ups answer: user_1's answer
    // greys nothing.
    list.setRecords(users(3));
    list.setRecords({numberedItem(5), numberedItem(6), numberedItem(7)});
    runWrites();
    ASSERT_EQ(list.card(1)->data()->id(), QStringLiteral("1006"));
    EXPECT_TRUE(list.card(1)->button(RowButton::UnFollow)->isEnabled());
}

QStringList screenNames(const UserListView &list)
{
    QStringList out;
    for (const ItemPtr &item : list.core().tidata())
        out.append(item->screenname());
    return out;
}

// A headed load shows the head's rows while the full read has not begun
// (the reader waits for the test), and ends with exactly the full read's
// rows in its order: the rows it shares with the head are not added again,
// and head rows it does not begin with leave the list; without a full read
// the head's rows stay.
TEST(UserListView, HeadedLoadShowsTheHeadFirstThenExactlyTheFullRead)
{
    const int screen = UserListView::kFirstBatch;
    const auto range = [](int from, int to) {
        std::vector<int> out;
        for (int n = from; n < to; ++n)
            out.push_back(n);
        return out;
    };
    const auto concat = [](std::vector<int> a, const std::vector<int> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char *name;
        std::vector<int> head, full;
    } cases[] = {
        {"the full read goes on from the head", range(0, screen), range(0, 4000)},
        {"the full read differs after five rows", range(0, screen), concat(range(0, 5), range(100, 4000))},
        {"the full read differs at once", range(0, screen), range(100, 200)},
        {"the full read is shorter than the head", range(0, screen), range(0, 3)},
        // A load that ends after its head (stale profiles to refresh first).
        {"the reader ends after the head", range(0, screen), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserListView list(ListRole::Followers);
        list.resize(575, 468);
        Gate gate;
        const std::shared_future<void> released = gate.released;
        QSignalSpy finished(&list, &UserListView::loadFinished);
        list.load(UserListView::HeadedReader([c, released](const Profiles::ProfileVisitor &head,
                                                           const Profiles::ProfileVisitor &all,
                                                           const std::atomic_bool &) {
            for (int n : c.head)
                head(packedRow(n));
            released.wait();
            for (int n : c.full)
                all(packedRow(n));
            return DbStatus();
        }));
        QStringList headNames, fullNames;
        for (int n : c.head)
            headNames.append(QStringLiteral("user_%1").arg(n));
        for (int n : c.full)
            fullNames.append(QStringLiteral("user_%1").arg(n));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == int(c.head.size()); }, 10000));
        EXPECT_EQ(screenNames(list), headNames);
        EXPECT_TRUE(list.loading());
        gate.open();
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(screenNames(list), c.full.empty() ? headNames : fullNames);
        expectCardsMatch(list);
    }
}

TEST_F(UserListViewActions, LoadsFromTheAccountDatabaseOffTheGuiThread)
{
    {
        Transaction tx(m_db);
        for (int i = 0; i < 4500; ++i) {
            ASSERT_TRUE(m_db.exec("insert into userinfo (id, screenname, name) values (?, ?, ?)",
                                  {i + 1, QStringLiteral("u%1").arg(i), QStringLiteral("U %1").arg(i)}));
        }
        ASSERT_TRUE(tx.commit());
    }
    UserListView list(ListRole::Followers);
    list.setAccount(this);
    list.resize(575, 468);
    list.orderMenu()->setCurrentIndex(2);
    QSignalSpy finished(&list, &UserListView::loadFinished);
    const QString path = m_db.path();
    const QByteArray key = m_key;
    list.load([path, key](const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
        Database db;
        if (DbStatus st = db.open(path, key, Database::OpenMode::OpenExisting); !st)
            return st;
        return Profiles::readUserinfo(db, visit, &stop);
    });
    EXPECT_EQ(list.orderMenu()->currentIndex(), 0);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.at(0).at(0).value<DbStatus>().ok());
    EXPECT_EQ(list.count(), 4500);
    EXPECT_EQ(list.card(0)->data()->screenname(), u"u0");
    EXPECT_EQ(list.records().size(), 4500);
    EXPECT_EQ(list.records().at(7).name, u"U 7");
    // The account is told of the load that ended well, not of a failed one.
    EXPECT_EQ(m_listsLoaded, 1);
    list.load([](const Profiles::ProfileVisitor &, const std::atomic_bool &) {
        return DbStatus(DbError(DbError::Kind::Sql, 1, QStringLiteral("no such table")));
    });
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.at(1).at(0).value<DbStatus>().ok());
    EXPECT_EQ(m_listsLoaded, 1);
}

} // namespace
