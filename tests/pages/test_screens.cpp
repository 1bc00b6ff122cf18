// The screens and pages as built: texts, settings, pictures, events, the side
// panel, and screenshots on request.
#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "navrail/navrailapi.h"
#include "pages/activity.h"
#include "pages/makerpages.h"
#include "pages/manageusers.h"
#include "pages/overview.h"
#include "platform/widgets/browserplugin.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/htmlviewer.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "shell.h"
#include "support/accountfixture.h"
#include "support/fakebrowser.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr QSize kDesign(800, 530);
constexpr QSize kGrown(1000, 630);

std::vector<const ControlRow *> allRows(const ShellPages &shell)
{
    std::vector<const ControlRow *> rows;
    for (const ControlMap *map : shell.maps())
        for (const QString &name : map->names())
            if (const ControlRow *row = map->row(name))
                rows.push_back(row);
    return rows;
}
} // namespace

TEST(Screens, TextsSettingsAndListsAsLaidOut)
{
    ShellPages win;
    EXPECT_EQ(win.get<QLabel>("StaticText8")->text(), QStringLiteral("Accounts Overview"));
    EXPECT_EQ(win.get<PictureButton>("PictureButton20")->caption(), QStringLiteral("Reset 0Auth"));
    EXPECT_EQ(win.get<QCheckBox>("CheckBox23")->text(),
              QStringLiteral("Use Embedded Browser for Twitter oAuth Login "));
    EXPECT_EQ(win.get<QLabel>("StaticText13")->text(), QStringLiteral("Tweet Search"));
    EXPECT_TRUE(win.get<QLabel>("StaticText13")->font().bold());
    EXPECT_EQ(win.get<QLabel>("Label1")->text(), Text::displayText(u"Module1.Warning_You_are_not_us"));
    EXPECT_TRUE(win.get<QLabel>("Label1")->text().endsWith(QStringLiteral("\n\nThank you")));

    // Hidden at construction.
    for (const char *name : {"PictureButton77", "Label1", "ProgressWheel13", "ListBox1", "Listbox2"})
        EXPECT_TRUE(win.get<QWidget>(name)->isHidden()) << name;

    // Settings screen: layout values before any stored setting is loaded.
    EXPECT_EQ(win.get<TextField>("TextField79")->text(), QStringLiteral("3"));
    EXPECT_EQ(win.get<TextField>("TextField78")->text(), QStringLiteral("6"));
    EXPECT_EQ(win.get<TextField>("TextField79")->mask(), QStringLiteral("####"));
    for (const char *name : {"CheckBox16", "CheckBox22", "CheckBox23"})
        EXPECT_TRUE(win.get<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(win.get<QCheckBox>("CheckBox1")->isChecked());

    // Grids.
    auto *accounts = win.get<StyleGrid>("StyleGrid1");
    EXPECT_EQ(accounts->Cols(), 11);
    EXPECT_EQ(accounts->Rows(), 0);
    EXPECT_TRUE(accounts->HasHeader());
    EXPECT_EQ(accounts->DefaultRowHeight(), 36);
    EXPECT_TRUE(accounts->SelectEntireRow());
    auto *log = win.get<StyleGrid>("StyleGrid2");
    EXPECT_EQ(log->Cols(), 1);
    EXPECT_FALSE(log->HasHeader());
    EXPECT_FALSE(log->VerticalGrid());
    EXPECT_TRUE(log->HorizontalGrid());
    EXPECT_FALSE(log->SelectEntireRow());
    auto *manage = win.get<StyleGrid>("StyleGrid3");
    EXPECT_TRUE(manage->HasHeader());
    EXPECT_EQ(manage->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Reply text: editable, white on black.
    auto *reply = win.get<QPlainTextEdit>("TextArea1");
    EXPECT_FALSE(reply->isReadOnly());
    EXPECT_EQ(reply->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(reply->palette().color(QPalette::Text), QColor(Qt::white));
    // The offers' texts cannot be edited.
    EXPECT_TRUE(win.get<QPlainTextEdit>("TextArea5")->isReadOnly());
    EXPECT_TRUE(win.get<QPlainTextEdit>("TextArea6")->toPlainText().endsWith(QStringLiteral("Plumora. ")));
    EXPECT_EQ(win.get<QPlainTextEdit>("TextArea5")->toPlainText().count(QStringLiteral("\n\n")), 3);

    // Support form topics: six rows, the first selected.
    auto *topics = win.get<QComboBox>("PopupMenu6");
    ASSERT_EQ(topics->count(), 6);
    EXPECT_EQ(topics->itemText(0), QStringLiteral("Pre-Sales"));
    EXPECT_EQ(topics->itemText(5), QStringLiteral("Billing"));
    EXPECT_EQ(topics->currentIndex(), 0);

    // Lookup lists: language codes by pop-up row, and the yes/no values.
    auto *languages = win.get<ListBox>("ListBox1");
    ASSERT_EQ(languages->rowCount(), 30);
    EXPECT_EQ(languages->cell(0, 0), QString());
    EXPECT_EQ(languages->cell(1, 0), QStringLiteral("ar"));
    EXPECT_EQ(languages->cell(5, 0), QStringLiteral("en-gb"));
    EXPECT_EQ(languages->cell(18, 0), QStringLiteral("msa"));
    EXPECT_EQ(languages->cell(29, 0), QStringLiteral("ur"));
    // Each code lines up with its row of the language pop-up.
    const QStringList names = Text::items(u"Module1.Any_Language_Chinese_Dut");
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names[23], QStringLiteral("Simplified Chinese"));
    EXPECT_EQ(languages->cell(23, 0), QStringLiteral("zh-cn"));
    auto *yesNo = win.get<ListBox>("Listbox2");
    ASSERT_EQ(yesNo->rowCount(), 3);
    EXPECT_EQ(yesNo->cell(0, 0), QString());
    EXPECT_EQ(yesNo->cell(1, 0), QStringLiteral("yes"));
    EXPECT_EQ(yesNo->cell(2, 0), QStringLiteral("no"));
}

TEST(Screens, EveryNamedPictureIsDrawn)
{
    ShellPages win;
    // The pictures of the screens' tables as built (every name written in the
    // sources is checked by the PictureNames test).
    QStringList names;
    for (const ControlRow *row : allRows(win))
        if (!row->picture.isEmpty())
            names.append(row->picture);
    for (const QString &name : names)
        EXPECT_FALSE(Pictures::get(name).isNull()) << name.toStdString();
    // Canvases and buttons show theirs.
    EXPECT_FALSE(win.get<Canvas>("Canvas2")->backdrop().isNull());
    EXPECT_FALSE(win.get<Canvas>("Canvas36")->backdrop().isNull());
    EXPECT_FALSE(win.get<PictureButton>("PictureButton24")->icon().isNull());
    EXPECT_EQ(Pictures::get(QStringLiteral("logo1")).size(), QSize(184, 39));
    EXPECT_EQ(Pictures::get(QStringLiteral("on")).size(), QSize(16, 16));
}

TEST(Screens, PageEventsReachTheirHandlers)
{
    ShellPages win;
    QStringList told;
    MessageRecorder recorder(told);
    auto *overview = win.screens->page<OverviewPage>(Screen::Overview);
    QSignalSpy opens(overview, &OverviewPage::openAccount);
    QTest::mouseClick(win.get<PictureButton>("PictureButton24"), Qt::LeftButton);
    EXPECT_EQ(opens.count(), 1);

    // The manage commands need exactly one selected account; with one, the
    // window is asked to carry them out.
    auto *manage = win.screens->page<ManageUsersPage>(Screen::ManageUsers);
    QSignalSpy optimize(manage, &ManageUsersPage::optimizeAccount);
    QSignalSpy rename(manage, &ManageUsersPage::renameAccount);
    manage->c.optimizeDatabaseButton->click();
    EXPECT_EQ(told, QStringList{Text::displayText(u"Module1.You_must_select_a_user_f")});
    manage->addAccount("alice");
    manage->addAccount("bob");
    manage->c.accountGrid->SelectRow(2);
    manage->c.optimizeDatabaseButton->click();
    manage->c.updateUsernameButton->click();
    ASSERT_EQ(optimize.count(), 1);
    EXPECT_EQ(optimize.at(0).at(0).toString(), "bob");
    ASSERT_EQ(rename.count(), 1);
    EXPECT_EQ(rename.at(0).at(0).toInt(), 2);
    EXPECT_EQ(told.size(), 1);

    EXPECT_EQ(win.get<StyleGrid>("StyleGrid1")->HeaderText(1), Text::get(u"Module1.User"));
    EXPECT_EQ(win.get<StyleGrid>("StyleGrid3")->HeaderText(1), QStringLiteral("Twitter Username"));
}

// The site's links: a press opens their page; the link labels turn red under
// the pointer and blue again when it leaves, the logo and the FAQ hint keep
// their look.
TEST(Screens, LinksOpenTheirPagesAndLabelsChangeColourUnderThePointer)
{
    struct Link
    {
        const char *control;
        bool hover;
        const char *path;
    };
    const Link links[] = {
        {"Canvas1", false, "/"},                      // the main view's logo
        {"StaticText410", true, "/proxypartner.php"}, // Pro Tools
        {"StaticText4101", true, "/vpspartner.php"},  // Pro Tools
        {"StaticText4", true, "/proxypartner.php"},   // account settings
        {"StaticText72", false, "/faq"},              // the support form's hint
    };
    ShellPages win;
    QList<QUrl> opened;
    win.context.openUrl = [&](const QUrl &url) { opened.append(url); };
    for (const Link &link : links) {
        SCOPED_TRACE(link.control);
        QWidget *w = win.get<QWidget>(link.control);
        ASSERT_TRUE(w);
        const QColor before = w->palette().color(QPalette::WindowText);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &enter);
        EXPECT_EQ(w->palette().color(QPalette::WindowText), link.hover ? QColor(255, 0, 0) : before);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
        EXPECT_EQ(w->palette().color(QPalette::WindowText), link.hover ? QColor(0, 0, 255) : before);
        opened.clear();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().path(), QLatin1String(link.path));
    }
}

// The online help's home button loads the tutorial into the browser
// plug-in's web view, again on every press.
TEST(Screens, OnlineHelpHomeLoadsTheTutorial)
{
    FakeBrowsers browsers;
    BrowserPlugin::setFactory(&browsers);
    {
        ShellPages win;
        auto *viewer = win.get<HTMLViewer>("HTMLViewer1");
        EXPECT_TRUE(viewer->address().isEmpty());
        win.get<PictureButton>("PictureButton3")->click();
        win.get<PictureButton>("PictureButton3")->click();
        EXPECT_NE(viewer->webView(), nullptr);
    }
    ASSERT_EQ(browsers.loaded.size(), 2);
    for (const QUrl &url : browsers.loaded)
        EXPECT_EQ(url, MakerPages::tutorial());
    BrowserPlugin::setFactory(nullptr);
}

TEST(Screens, ScreensAreBuiltWhenFirstShown)
{
    ShellPages win(false);
    EXPECT_TRUE(win.screens->built().empty());
    win.frame->get<PagePanel>("PagePanel1")->setValue(Screen::MainView);
    ASSERT_NE(win.mainView(), nullptr);
    // The main view shows its first work page's title at once.
    EXPECT_EQ(win.mainView()->workPages().built().size(), 1u);
    EXPECT_EQ(win.screens->built().size(), 1u);
}

TEST(Screens, SidePanelHasItsCategoriesAndNodesAndItsClicksSwitchPages)
{
    QString error;
    NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR), &error);
    ASSERT_NE(factory, nullptr) << "side-panel plug-in not built: " << error.toStdString();
    ShellPages win;
    MainViewPage *view = win.mainView();
    Navrail *panel = view->createNavrail(factory);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(view->createNavrail(factory), panel);
    EXPECT_EQ(view->controls().widget(QStringLiteral("Navrail1")), panel->widget());
    EXPECT_TRUE(panel->widget()->isEnabled());
    EXPECT_TRUE(panel->DrawBorder());
    EXPECT_EQ(panel->OSXCategoryStyle(), 2);
    EXPECT_EQ(panel->LinuxBackColor(), QColor(0x69, 0xA6, 0xE3));
    EXPECT_EQ(panel->OSXHeaderHitTest(), 0);

    // Six categories, 27 nodes, the first category collapsed.
    auto categories = panel->Categories();
    ASSERT_EQ(categories->Count(), 6);
    EXPECT_FALSE(categories->GetAt(0)->Expanded());
    EXPECT_TRUE(categories->GetAt(1)->Expanded());
    int nodes = 0;
    for (int c = 0; c < categories->Count(); ++c)
        nodes += categories->GetAt(c)->Nodes()->Count();
    EXPECT_EQ(nodes, 27);
    EXPECT_EQ(categories->GetAt(2)->Nodes()->GetAt(1)->Text(), QStringLiteral("UnFollowed Me"));
    EXPECT_FALSE(categories->GetAt(3)->Nodes()->GetAt(0)->Image().isNull()); // "off"

    win.frame->get<PagePanel>("PagePanel1")->setValue(Screen::MainView);
    const auto place = [&] {
        return QRect(panel->widget()->mapTo(win.root, QPoint(0, 0)), panel->widget()->size());
    };
    EXPECT_EQ(place(), QRect(-1, 48, 220, 482));
    win.root->resize(kGrown);
    EXPECT_EQ(place(), QRect(-1, 48, 220, 582)); // grows in height only

    // A click on a node shows its page.
    QWidget *w = panel->widget();
    w->setFocus();
    view->changeicon(3, 0, QStringLiteral("on"));
    EXPECT_FALSE(categories->GetAt(3)->Nodes()->GetAt(0)->Image().isNull());
    PagePanel *work = view->c.workPanel;
    work->setValue(Nav::TweetSearch);
    QSignalSpy changes(work, &PagePanel::Change);
    // Clicking through the panel itself: find the node "Quiet" by scanning
    // the panel's rows (categories expanded except the first).
    const auto expanded = [&] {
        QList<bool> states;
        for (int c = 0; c < categories->Count(); ++c)
            states.append(categories->GetAt(c)->Expanded());
        return states;
    };
    bool clicked = false;
    for (int y = 2; y < w->height() && !clicked; y += 4) {
        const QList<bool> before = expanded();
        QTest::mouseMove(w, QPoint(60, y));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(60, y));
        if (expanded() != before) // a category header: fold it back
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(60, y));
        clicked = work->value() == Nav::Quiet;
    }
    EXPECT_TRUE(clicked) << "no node of the panel opened the Quiet page";
}

// Not a check: renders every screen to PNG files when PLUMORA_SCREENSHOTS_DIR
// names a folder (scripts/screenshots sets it).
TEST(Screens, RenderScreenshots)
{
    const QString dir = qEnvironmentVariable("PLUMORA_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_SCREENSHOTS_DIR not set";
    QDir().mkpath(dir);
    ShellPages win;
    if (NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR)))
        win.mainView()->createNavrail(factory);
    auto *panel1 = win.frame->get<PagePanel>("PagePanel1");
    const std::pair<int, const char *> shots[] = {
        {Screen::Overview, "01-overview"},
        {Screen::ActivityLog, "02-activity-log"},
        {Screen::ManageUsers, "03-manage"},
        {Screen::Settings, "04-settings"},
        {Screen::OnlineHelp, "06-online-help"},
        {Screen::MainView, "07-main-view"},
        {Screen::Support, "08-support"},
        {Screen::RawReply, "09-reply-text"},
        {Screen::Tools, "10-tools"},
    };
    for (QSize size : {kDesign, kGrown}) {
        win.root->resize(size);
        for (const auto &[value, name] : shots) {
            panel1->setValue(value);
            win.mainView()->c.workPanel->setValue(Nav::TweetSearch);
            QCoreApplication::processEvents();
            const QString file = QDir(dir).filePath(QStringLiteral("%1-%2x%3.png")
                                                        .arg(QString::fromLatin1(name))
                                                        .arg(size.width())
                                                        .arg(size.height()));
            EXPECT_TRUE(win.root->grab().save(file)) << file.toStdString();
        }
    }
}

// After an account's rows go, the accounts below move up a row each. A row
// whose worker has not written yet shows its login and nothing else: none of
// the pictures or counts of the account that held the grid row before.
TEST(Screens, OverviewRowsStillPairUpAfterARowGoes)
{
    ShellPages win;
    auto *overview = win.screens->page<OverviewPage>(Screen::Overview);
    ASSERT_TRUE(overview);
    const auto written = [](const char *login, int followers, bool on) {
        OverviewRow row;
        row.login = QString::fromLatin1(login);
        row.icon = on ? OverviewRow::Icon::enableuser1 : OverviewRow::Icon::disableuser1;
        row.status = on ? QStringLiteral("Idle") : Text::get(u"Module1.Turned_Off");
        row.countsKnown = true;
        row.followers = followers;
        row.followback = 4;
        row.queuedtweets = 2;
        row.autotweet = row.autothanks = row.autorss = row.autoretweet = on;
        return row;
    };
    OverviewRow carol;
    carol.login = QStringLiteral("carol");
    overview->showRows({written("alice", 10, true), written("bob", 20, false), written("carol", 30, true)});
    overview->showRows({written("alice", 10, true), carol}); // bob removed; carol not rewritten yet

    StyleGrid &grid = *overview->c.accountGrid;
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.CellText(1, 2), QStringLiteral("carol"));
    EXPECT_EQ(grid.CellLeftIndent(1, 2), 0);
    for (int column = 1; column <= 11; ++column) {
        if (column > 1) {
            EXPECT_EQ(grid.CellText(column, 2), QString()) << column;
        }
        EXPECT_TRUE(grid.CellPicture(column, 2).isNull()) << column;
    }
    EXPECT_EQ(grid.CellText(4, 1), written("alice", 10, true).cellText(4));

    // Once carol's worker writes, the row shows hers.
    overview->showRows({written("alice", 10, true), written("carol", 30, true)});
    EXPECT_EQ(grid.CellText(4, 2), written("carol", 30, true).cellText(4));
    EXPECT_EQ(grid.CellPicture(1, 2).toImage(), Pictures::get(QStringLiteral("enableuser1")).toImage());
    EXPECT_EQ(grid.CellPicture(9, 2).toImage(), Pictures::get(QStringLiteral("on")).toImage());
}

// The overview's selection is the logins the user picked: when rows go and
// the rows below move up, no row the user never picked becomes selected
// (on/off, Open User and Visit Profile act on the selection).
TEST(Screens, OverviewSelectionFollowsItsLoginsWhenRowsGo)
{
    struct Case
    {
        const char *name;
        QStringList selected;
        QStringList after; // the logins once a row went
        QStringList selectedAfter;
    };
    const Case cases[] = {
        {"another account removed above it", {"bravo"}, {"bravo", "charlie"}, {"bravo"}},
        {"the selected account removed", {"bravo"}, {"alpha", "charlie"}, {}},
        {"the last account removed", {"charlie"}, {"alpha", "bravo"}, {}},
        {"two selected around the removed one",
         {"alpha", "charlie"},
         {"alpha", "charlie"},
         {"alpha", "charlie"}},
        {"nothing selected", {}, {"bravo", "charlie"}, {}},
    };
    ShellPages win(false);
    win.screens->ensure(Screen::Overview);
    auto *overview = win.screens->page<OverviewPage>(Screen::Overview);
    ASSERT_TRUE(overview);
    StyleGrid &grid = *overview->c.accountGrid;
    const auto rows = [](const QStringList &logins) {
        QList<OverviewRow> out;
        for (const QString &login : logins) {
            OverviewRow row;
            row.login = login;
            out.append(row);
        }
        return out;
    };
    const auto selected = [&] {
        QStringList out;
        for (const int row : grid.SelectedRows())
            out.append(grid.CellText(1, row));
        return out;
    };
    for (const Case &c : cases) {
        overview->showRows(rows({"alpha", "bravo", "charlie"}));
        grid.SelectRow(0);
        for (const QString &login : c.selected)
            grid.SelectRow(int(QStringList({"alpha", "bravo", "charlie"}).indexOf(login)) + 1, true);
        overview->Updatebutton();
        ASSERT_EQ(selected(), c.selected) << c.name;
        overview->showRows(rows(c.after));
        EXPECT_EQ(selected(), c.selectedAfter) << c.name;
        if (c.selectedAfter.isEmpty()) {
            EXPECT_TRUE(overview->c.onOffButton->isHidden()) << c.name;
        }
    }
}

// The side panel names the account shown at once. While its file opens, and
// for good when it cannot be opened, the work pages show none of the
// previous account's values and take no edit that could not be saved; once
// it is open they show its own.
class MainViewOpening : public AccountFixture
{
};

TEST_F(MainViewOpening, ShowsTheNewAccountOrNothing)
{
    NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR));
    ASSERT_NE(factory, nullptr);
    for (const auto &[login, days] : {std::pair{"alice", "12"}, std::pair{"bob", "30"}}) {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, QString::fromLatin1(login)).ok());
        AccountSettings store;
        ASSERT_TRUE(store.saveSettings(db, {{"_datadays", QString::fromLatin1(days)}}));
    }
    QFile notAnAccount(AccountDb::filePath(QStringLiteral("carol")));
    ASSERT_TRUE(notAnAccount.open(QIODevice::WriteOnly));
    notAnAccount.write(QByteArray(4096, 'x'));
    notAnAccount.close();

    ShellPages win;
    MainViewPage *view = win.mainView();
    ASSERT_TRUE(view->createNavrail(factory));
    AccountSession alice(QStringLiteral("alice"), nullptr, win.tasks);
    AccountSession bob(QStringLiteral("bob"), nullptr, win.tasks);
    AccountSession carol(QStringLiteral("carol"), nullptr, win.tasks);
    auto *days = win.get<QLineEdit>("TextField97");
    ASSERT_TRUE(days);
    const auto title = [&] { return view->navrail()->Categories()->GetAt(0)->Text(); };
    const auto showAlice = [&] {
        win.screens->setSession(&alice);
        EXPECT_EQ(title(), QStringLiteral("alice"));
        EXPECT_EQ(days->text(), QStringLiteral("12"));
        EXPECT_TRUE(view->c.workPanel->isEnabled());
    };
    QSignalSpy aliceReady(&alice, &AccountSession::ready);
    alice.open();
    ASSERT_TRUE(aliceReady.wait(10000));
    showAlice();

    bob.open(); // ends on a later turn of the event loop
    win.screens->setSession(&bob);
    EXPECT_EQ(title(), QStringLiteral("bob"));
    EXPECT_NE(days->text(), QStringLiteral("12"));
    EXPECT_FALSE(view->c.workPanel->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bob.isReady(); }, 10000));
    EXPECT_EQ(days->text(), QStringLiteral("30"));
    EXPECT_TRUE(view->c.workPanel->isEnabled());

    showAlice();
    QSignalSpy failed(&carol, &AccountSession::openFailed);
    carol.open();
    win.screens->setSession(&carol);
    EXPECT_EQ(title(), QStringLiteral("carol"));
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_NE(days->text(), QStringLiteral("12"));
    EXPECT_FALSE(view->c.workPanel->isEnabled());
    win.screens->setSession(nullptr);
}
