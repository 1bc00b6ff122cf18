// Not a check of its own: the window walk that scripts/try-window runs under a
// virtual display of each size it tries. The real main window opens where the
// start places it on that screen; every screen and every work page is shown
// in turn, each control of it that shows must lie inside the window's content
// area, and a screenshot of the whole display is taken. The Online Help
// screen's home button is pressed too (the program must go on running).
// PLUMORA_TRY_DIR names a data folder, PLUMORA_TRY_SHOTS the screenshots'
// folder; without them the walk skips.
#include "app/app.h"
#include "app/startupgeometry.h"
#include "mainwindow/frmmain.h"
#include "pages/mainview.h"
#include "pages/manageusers.h"
#include "pages/navigation.h"
#include "pages/onlinehelp.h"
#include "pages/pagelist.h"
#include "platform/widgets/htmlviewer.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/currentaccount.h"
#include "shellfixture.h"
#include "support/messagerecorder.h"
#include "trydriver.h"
#include "worker/accountsession.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

class TryWindow : public ::testing::Test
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
        setUpPainting(); // as the program paints
        program = std::make_unique<Program>();
        w = std::make_unique<frmmain>(*program);
        m_recorder.emplace(m_told);
        m_recorder->answer = true;
        m_recorder->onShow = [](const QString &text) { std::printf("told: %s\n", qPrintable(text)); };
        w->setOpenUrl([](const QUrl &) {});
        // The account's worker gets actions that never reach the network.
        program->setActionsFactory(
            [this](userthread &) { return std::make_unique<CountingActions>(m_disabled); });
        program->setExitHandler([this](int) { m_ended = true; });
        standInQueue(*program);
        ASSERT_TRUE(openWindow(*program, *w));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QScreen *screen = QGuiApplication::primaryScreen();
        m_prefix = QStringLiteral("%1x%2-").arg(screen->size().width()).arg(screen->size().height());
    }
    void TearDown() override
    {
        if (w) {
            w->quit();
            (void)QTest::qWaitFor([&] { return m_ended; }, 20000);
        }
        w.reset();
        program.reset();
        DataFolder::setOverride(QString());
    }

    void shot(const QString &name)
    {
        QTest::qWait(200);
        const QString file = QDir(m_shots).filePath(m_prefix + name + QStringLiteral(".png"));
        EXPECT_TRUE(TryDriver::saveScreen(*w, file)) << file.toStdString();
    }
    // Every control of `page` that shows lies inside the content area (one
    // pixel of slack: some controls sit at -1).
    void expectInside(const Page *page, const QString &what)
    {
        QWidget *content = w->centralWidget();
        const QRect area = content->rect().adjusted(-1, -1, 1, 1);
        for (const QString &name : page->controls().names()) {
            QWidget *control = page->controls().widget(name);
            if (!control || !control->isVisibleTo(w.get()))
                continue;
            const QRect place(control->mapTo(content, QPoint(0, 0)), control->size());
            EXPECT_TRUE(area.contains(place))
                << qPrintable(what) << ": " << qPrintable(name) << " at " << place.x() << "," << place.y()
                << " " << place.width() << "x" << place.height() << " outside " << area.width() << "x"
                << area.height();
        }
    }
    void click(QWidget *widget) { TryDriver::click(widget); }

    QString m_dir, m_shots, m_prefix;
    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w; // goes before the program
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    std::atomic_int m_disabled{0};
    bool m_ended = false;
};

} // namespace

TEST_F(TryWindow, DISABLED_EveryScreenAndPageFits)
{
    // The window and its frame lie on the screen's free area, and its content
    // area is the size the screen asks for.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    std::printf("screen %dx%d, free %d,%d %dx%d; window frame %d,%d %dx%d; content %dx%d\n",
                screen->size().width(), screen->size().height(), free.x(), free.y(), free.width(),
                free.height(), w->frameGeometry().x(), w->frameGeometry().y(), w->frameGeometry().width(),
                w->frameGeometry().height(), w->centralWidget()->width(), w->centralWidget()->height());
    EXPECT_EQ(w->centralWidget()->size(), mainWindowContentSize(free.size()));
    EXPECT_GE(w->frameGeometry().top(), free.top());
    EXPECT_LE(w->frameGeometry().bottom(), free.bottom());
    if (free.width() >= w->frameGeometry().width()) {
        EXPECT_GE(w->frameGeometry().left(), free.left());
        EXPECT_LE(w->frameGeometry().right(), free.right());
    }

    const std::pair<int, const char *> screens[] = {
        {Screen::Overview, "overview"},      {Screen::ActivityLog, "activity-log"},
        {Screen::ManageUsers, "manage"},     {Screen::Settings, "settings"},
        {Screen::OnlineHelp, "online-help"}, {Screen::Support, "support"},
        {Screen::RawReply, "reply-text"},    {Screen::Tools, "tools"},
    };
    for (const auto &[value, name] : screens) {
        w->screens().show(value);
        Page *page = w->screens().page(value);
        ASSERT_TRUE(page) << name;
        expectInside(page, QString::fromLatin1(name));
        shot(QStringLiteral("screen-%1-%2").arg(value).arg(QString::fromLatin1(name)));
    }

    // Online Help's home button: the tutorial's address in the viewer, and
    // the program still running.
    w->screens().show(Screen::OnlineHelp);
    auto *help = w->screens().page<OnlineHelpPage>(Screen::OnlineHelp);
    click(help->c.homeButton);
    QTest::qWait(500);
    std::printf("help viewer: %s, address %s\n", help->c.helpViewer->webView() ? "web view" : "text view",
                qPrintable(help->c.helpViewer->address().toString()));
    EXPECT_FALSE(help->c.helpViewer->address().isEmpty());
    shot(QStringLiteral("screen-5-online-help-home"));

    // An account, opened on the main view, and each of its work pages.
    w->screens().show(Screen::ManageUsers);
    auto *manage = w->screens().page<ManageUsersPage>(Screen::ManageUsers);
    click(manage->c.usernameField);
    QTest::keyClicks(manage->c.usernameField, QStringLiteral("TryWindow"));
    click(manage->c.addUserButton);
    ASSERT_EQ(program->db().accounts(), QStringList{QStringLiteral("TryWindow")});
    ASSERT_TRUE(w->openAccount(QStringLiteral("TryWindow")));
    AccountSession *session = program->currentAccount().current();
    ASSERT_TRUE(session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));
    MainViewPage *view = w->mainView();
    ASSERT_EQ(w->screenPanel()->value(), Screen::MainView);
    expectInside(view, QStringLiteral("main view"));
    for (int value = 0; value < Nav::WorkPageCount; ++value) {
        view->showWorkPage(value);
        QTest::qWait(100);
        if (const Page *page = view->workPages().page(value))
            expectInside(page, QStringLiteral("work page %1").arg(value));
        shot(QStringLiteral("work-%1").arg(value, 2, 10, QLatin1Char('0')));
    }
}
