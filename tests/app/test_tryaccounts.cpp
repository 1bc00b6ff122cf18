// Not checks of their own: the account walk-through that scripts/try-accounts
// runs under a virtual display, one phase per process, so that the second
// phase is a restart of the program on the data folder the first one left.
// PLUMORA_TRY_DIR names that folder, PLUMORA_TRY_SHOTS the screenshots'
// folder; without them the phases skip.
//
// The real main window, pages and side-panel plug-in, driven by mouse and key
// events; the account's worker gets actions that never reach the network (it
// stays logged out), and a stand-in queue worker.
#include "mainwindow/frmmain.h"
#include "navrail/navrailapi.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/timecontrol.h"
#include "program/currentaccount.h"
#include "shellfixture.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "trydriver.h"
#include "worker/accountsession.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

class TryAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = qEnvironmentVariable("PLUMORA_TRY_DIR");
        m_shots = qEnvironmentVariable("PLUMORA_TRY_SHOTS");
        if (m_dir.isEmpty() || m_shots.isEmpty())
            GTEST_SKIP() << "PLUMORA_TRY_DIR and PLUMORA_TRY_SHOTS not set";
        QDir().mkpath(m_shots);
        DataFolder::setOverride(m_dir + QStringLiteral("/Plumora3"));
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        m_recorder.emplace(m_told);
        m_recorder->answer = true;
        m_recorder->dismissAtOnce = false;
        m_recorder->onShow = [](const QString &text) { std::printf("told: %s\n", qPrintable(text)); };
        w->setOpenUrl([](const QUrl &) {});
        program->setActionsFactory(
            [this](userthread &) { return std::make_unique<CountingActions>(m_disabled); });
        program->setExitHandler([this](int) { m_ended = true; });
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override
    {
        w.reset();
        program.reset();
        DataFolder::setOverride(QString());
    }

    // The whole screen as the display shows it (the window alone where the
    // platform has no screen to grab).
    void shot(const char *name)
    {
        QTest::qWait(300);
        const QString file = QDir(m_shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(TryDriver::saveScreen(*w, file)) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    void toolbar(const char *name) { TryDriver::pressTool(*w, name); }
    void click(QWidget *widget) { TryDriver::click(widget); }
    // Selects grid row `row` with a click on its first cell.
    void clickRow(StyleGrid *grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (grid->FirstSelectedRow() != row) {
            std::printf("note: the click missed row %d; selected through the grid\n", row);
            grid->SelectRow(row);
        }
    }
    // Opens the account of overview row `row` with the Open User button and
    // waits for its session.
    AccountSession *openRow(int row)
    {
        toolbar("overview");
        clickRow(overviewGrid(*w), row);
        click(w->findChild<PictureButton *>(QStringLiteral("PictureButton24")));
        AccountSession *session = program->currentAccount().current();
        if (session) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));
        }
        return session;
    }
    // Clicks through the side panel, row by row, until the node captioned
    // `key` shows its page; the first category is opened first.
    bool clickNode(QStringView key, int page)
    {
        Navrail *panel = w->mainView()->navrail();
        if (!panel)
            return false;
        QWidget *rail = panel->widget();
        auto categories = panel->Categories();
        for (int y = 2; y < 40 && !categories->GetAt(0)->Expanded(); y += 4)
            QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
        PagePanel *work = w->mainView()->c.workPanel;
        const QString caption = Text::get(key);
        for (int y = 2; y < rail->height(); y += 4) {
            QList<bool> before;
            for (int c = 0; c < categories->Count(); ++c)
                before.append(categories->GetAt(c)->Expanded());
            QTest::mouseMove(rail, QPoint(60, y));
            QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
            QList<bool> after;
            for (int c = 0; c < categories->Count(); ++c)
                after.append(categories->GetAt(c)->Expanded());
            if (after != before) // a category header: fold it back
                QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
            if (work->value() == page && page != Nav::TweetSearch)
                return true;
        }
        std::printf("note: no click on the side panel showed %s\n", qPrintable(caption));
        return false;
    }
    Page *settingsPage() { return w->mainView()->workPages().page(Nav::AccountSettings); }
    void quit()
    {
        w->quit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_ended; }, 20000));
    }

    QString m_dir, m_shots;
    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w; // goes before the program
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    std::atomic_int m_disabled{0};
    bool m_ended = false;
};

constexpr const char *kLogin = "TryUser";

} // namespace

// Phase 1: add an account on the manage screen, open it from the overview,
// click the Account Settings node, change two settings, click another node
// (Black List, which saves them first), quit.
TEST_F(TryAccounts, DISABLED_Phase1_AddOpenChangeQuit)
{
    toolbar("manage");
    auto *manage = w->screens().page<ManageUsersPage>(Screen::ManageUsers);
    click(manage->c.usernameField);
    QTest::keyClicks(manage->c.usernameField, QStringLiteral("@") + QString::fromLatin1(kLogin));
    EXPECT_EQ(manage->c.usernameField->text(), QString::fromLatin1(kLogin)); // the "@" taken out as typed
    click(manage->c.addUserButton);
    EXPECT_EQ(program->db().accounts(), QStringList{QString::fromLatin1(kLogin)});
    shot("1-manage-account-added");

    AccountSession *session = openRow(1);
    ASSERT_TRUE(session);
    EXPECT_EQ(w->screenPanel()->value(), Screen::MainView);
    shot("2-account-opened");

    ASSERT_TRUE(clickNode(u"Module1.Settings1", Nav::AccountSettings));
    shot("3-account-settings");
    auto *minDelay = settingsPage()->controls().get<QLineEdit>(QStringLiteral("TextField81"));
    auto *window = settingsPage()->controls().get<QCheckBox>(QStringLiteral("CheckBox10"));
    std::printf("before: TextField81 (_updatelistsmindelay) = %s, CheckBox10 (_bool_automatedtimes) = %d\n",
                qPrintable(minDelay->text()), window->isChecked());
    QTest::mouseDClick(minDelay, Qt::LeftButton, {}, minDelay->rect().center());
    minDelay->selectAll();
    QTest::keyClicks(minDelay, QStringLiteral("45"));
    click(window);
    std::printf("typed: TextField81 = %s, CheckBox10 = %d\n", qPrintable(minDelay->text()),
                window->isChecked());
    shot("4-settings-changed");

    ASSERT_TRUE(clickNode(u"App.kBlack_List", Nav::BlackList)); // the click saves first
    EXPECT_EQ(session->setting(QStringLiteral("_updatelistsmindelay")), QStringLiteral("45"));
    EXPECT_EQ(session->setting(QStringLiteral("_bool_automatedtimes")), QStringLiteral("true"));
    shot("5-other-node");
    quit();
}

// Phase 2, a new process on the same data folder: the account is listed, and
// opening it shows the changed settings.
TEST_F(TryAccounts, DISABLED_Phase2_RestartShowsTheSettingsKept)
{
    EXPECT_EQ(program->db().accounts(), QStringList{QString::fromLatin1(kLogin)});
    shot("6-restart-overview");
    ASSERT_TRUE(openRow(1));
    ASSERT_TRUE(clickNode(u"Module1.Settings1", Nav::AccountSettings));
    auto *minDelay = settingsPage()->controls().get<QLineEdit>(QStringLiteral("TextField81"));
    auto *window = settingsPage()->controls().get<QCheckBox>(QStringLiteral("CheckBox10"));
    std::printf("after restart: TextField81 = %s, CheckBox10 = %d\n", qPrintable(minDelay->text()),
                window->isChecked());
    EXPECT_EQ(minDelay->text(), QStringLiteral("45"));
    EXPECT_TRUE(window->isChecked());
    shot("7-restart-settings-kept");
    quit();
}

// Phase 3, on the same data folder: the Tweets composer takes a paste of the
// X selection with the middle button only up to its limit, as every other
// paste (the counter stays at 0 or above).
TEST_F(TryAccounts, DISABLED_Phase3_MiddleButtonPasteIntoTheTweetsComposer)
{
    ASSERT_TRUE(openRow(1));
    // The Tweets node sits in a category the walk does not open: opened as
    // the side panel's click opens it.
    ASSERT_TRUE(w->mainView()->openNodeByKey(u"Module1.Tweets"));
    ASSERT_EQ(w->mainView()->c.workPanel->value(), Nav::TweetQueue);
    Page *tweets = w->mainView()->workPages().page(Nav::TweetQueue);
    ASSERT_TRUE(tweets);
    auto *composer = tweets->controls().get<QLineEdit>(QStringLiteral("TextField6"));
    auto *counter = tweets->controls().get<QLabel>(QStringLiteral("StaticText45"));
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard->supportsSelection()) << "the display has no selection";
    clipboard->setText(QString(300, u'x'), QClipboard::Selection);
    QTest::mouseClick(composer, Qt::MiddleButton, {}, composer->rect().center());
    std::printf("composer: %lld characters, counter %s\n", static_cast<long long>(composer->text().size()),
                qPrintable(counter->text()));
    EXPECT_EQ(composer->text().size(), 140);
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    shot("8-middle-button-paste");
    quit();
}
