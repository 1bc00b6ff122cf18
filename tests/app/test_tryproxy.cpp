// Not a check of its own: an account that uses a proxy, in the real program
// that scripts/try-proxy runs under a virtual display. PLUMORA_TRY_DIR names
// the data folder, PLUMORA_TRY_SHOTS the screenshots' folder; without them
// the walk skips.
//
// The real main window, pages, side panel and account worker with its real
// actions; the service is the fake over TLS (its certificate the one trusted)
// and the proxies are tunnelling proxies on 127.0.0.1: one that refuses every
// tunnel and one that needs credentials. The walk types both into the
// account's settings, turns proxies on, turns the account on from the
// overview, and shows that it logged in through the working proxy and that
// every request of the account went through it.
#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "mainwindow/frmmain.h"
#include "navrail/navrailapi.h"
#include "pages/accountsettings.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/overview.h"
#include "pages/pagelist.h"
#include "platform/certificatestore.h"
#include "platform/endpoints.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "program/currentaccount.h"
#include "service/oauthconsumer.h"
#include "shellfixture.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "support/connectproxy.h"
#include "support/fakeoauth.h"
#include "support/fakeservice.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "trydriver.h"
#include "worker/accountsession.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

constexpr const char *kLogin = "ProxyUser";

class TryProxy : public ::testing::Test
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
        DataFolder::ensure();
    }
    void TearDown() override
    {
        w.reset();
        program.reset();
        CertificateStore::reset();
        Endpoints::reset();
        OAuthConsumer::set({});
        DataFolder::setOverride(QString());
    }

    void shot(const char *name)
    {
        QTest::qWait(300);
        const QString file = QDir(m_shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        EXPECT_TRUE(TryDriver::saveScreen(*w, file)) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    void toolbar(const char *name) { TryDriver::pressTool(*w, name); }
    void click(QWidget *widget) { TryDriver::click(widget); }
    void type(QLineEdit *field, const QString &text)
    {
        click(field);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    StyleGrid *overviewGrid() { return w->findChild<StyleGrid *>(QStringLiteral("StyleGrid1")); }
    void selectFirstRow()
    {
        toolbar("overview");
        StyleGrid *grid = overviewGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (grid->FirstSelectedRow() != 1)
            grid->SelectRow(1);
    }
    // Clicks through the side panel, row by row, until the node shows `page`.
    bool clickNode(int page)
    {
        Navrail *panel = w->mainView()->navrail();
        if (!panel)
            return false;
        QWidget *rail = panel->widget();
        auto categories = panel->Categories();
        for (int y = 2; y < 40 && !categories->GetAt(0)->Expanded(); y += 4)
            QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
        PagePanel *work = w->mainView()->c.workPanel;
        for (int y = 2; y < rail->height(); y += 4) {
            QList<bool> before;
            for (int c = 0; c < categories->Count(); ++c)
                before.append(categories->GetAt(c)->Expanded());
            QTest::mouseMove(rail, QPoint(60, y));
            QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
            QList<bool> after;
            for (int c = 0; c < categories->Count(); ++c)
                after.append(categories->GetAt(c)->Expanded());
            if (after != before)
                QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(60, y));
            if (work->value() == page)
                return true;
        }
        return false;
    }

    QString m_dir, m_shots;
    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> w;
};

} // namespace

TEST_F(TryProxy, DISABLED_AnAccountLogsInThroughItsProxy)
{
    FakeService service(FakeService::Scheme::Https);
    FakeOAuth oauth(service);
    oauth.addAccount({"123-accesstoken", "accesssecret", kLogin});
    ASSERT_TRUE(CertificateStore::trustOnly(QByteArray::fromStdString(service.certificatePem())));
    Endpoints::pointAllAt(service.baseUrl());
    ConnectProxy refusing(ConnectProxy::Mode::Refuse);
    ConnectProxy working(ConnectProxy::Mode::Tunnel, "proxyuser", "proxy pass");

    // An account with its authorization, turned off, as a user has it after
    // an earlier run.
    {
        GlobalDb global;
        ASSERT_EQ(global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()),
                  GlobalDb::OpenResult::Ok);
        ASSERT_TRUE(global.addAccount(QString::fromLatin1(kLogin)).ok());
        ASSERT_TRUE(OAuthConsumer::save(global, {QString::fromLatin1(FakeOAuth::consumerKey),
                                                 QString::fromLatin1(FakeOAuth::consumerSecret)}));
        Database db;
        ASSERT_TRUE(AccountDb::open(db, QString::fromLatin1(kLogin)).ok());
        AccountSettings store;
        store.writeDefaultsIfFew(db);
        ASSERT_TRUE(store.saveSettings(db, {{"gOAuth_Access_Token", "123-accesstoken"},
                                            {"gOAuth_Access_Token_Secret", "accesssecret"},
                                            {"isenabled", "false"}}));
    }

    QStringList told;
    MessageRecorder recorder(told);
    recorder.answer = true;
    recorder.onShow = [](const QString &text) { std::printf("told: %s\n", qPrintable(text)); };
    program = std::make_unique<Program>();
    w = std::make_unique<frmmain>(*program);
    w->setOpenUrl([](const QUrl &) {});
    bool ended = false;
    program->setExitHandler([&ended](int) { ended = true; });
    ASSERT_TRUE(openWindow(*program, *w));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    shot("1-overview-account-off");

    // Open the account, then its settings: proxies on, two proxies added.
    selectFirstRow();
    click(w->findChild<PictureButton *>(QStringLiteral("PictureButton24")));
    AccountSession *session = program->currentAccount().current();
    ASSERT_TRUE(session);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isReady(); }, 10000));
    ASSERT_TRUE(clickNode(Nav::AccountSettings));
    auto *settings =
        static_cast<AccountSettingsPage *>(w->mainView()->workPages().page(Nav::AccountSettings));
    click(settings->controls().get<QCheckBox>(QStringLiteral("CheckBox15")));
    const auto add = [&](int port, const QString &user, const QString &password) {
        type(settings->c.proxyAddressField, QStringLiteral("127.0.0.1"));
        type(settings->c.proxyPortField, QString::number(port));
        type(settings->c.proxyUserField, user);
        type(settings->c.proxyPasswordField, password);
        click(settings->c.addButton);
    };
    add(refusing.port(), QString(), QString());
    add(working.port(), QStringLiteral("proxyuser"), QStringLiteral("proxy pass"));
    shot("2-account-settings-proxies");
    ASSERT_TRUE(clickNode(Nav::BlackList)); // leaving the page saves the switch
    std::printf("_useproxies = %s\n", qPrintable(session->setting(QStringLiteral("_useproxies"))));

    // Turn the account on from the overview.
    selectFirstRow();
    auto *overview = w->findChild<PictureButton *>(QStringLiteral("PictureButton77"));
    ASSERT_TRUE(overview && overview->isVisible());
    click(overview);
    const std::shared_ptr<userthread> worker = program->accounts().find(QString::fromLatin1(kLogin));
    ASSERT_TRUE(worker);
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isloggedin.load(); }, 30000));
    QTest::qWait(1500);
    shot("3-overview-logged-in-through-proxy");
    toolbar("status");
    shot("4-activity-log");

    std::printf("activity log:\n");
    const QStringList lines = ActivityLog::instance().newest(40);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        std::printf("  %s\n", qPrintable(*it));

    w->quit();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    // Every request the service got (the proxy test's among them) came
    // through a tunnel of the working proxy; the refusing one opened none.
    std::printf(
        "service requests: %zu, tunnels through the working proxy: %zu, through the refusing one: %zu\n",
        service.requestCount(), working.tunnels(), refusing.tunnels());
    EXPECT_GE(service.requestCount(), 1u);
    EXPECT_EQ(working.tunnels(), service.requestCount());
    EXPECT_EQ(refusing.tunnels(), 0u);
    for (const FakeRequest &r : service.requests())
        EXPECT_FALSE(r.hasHeader("Proxy-Authorization")) << r.path;
    EXPECT_TRUE(oauth.failures().empty());
}
