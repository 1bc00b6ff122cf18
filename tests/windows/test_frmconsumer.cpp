#include "support/accountfixture.h"
#include "support/workerstate.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/pluginfolder.h"
#include "platform/widgets/browserplugin.h"
#include "service/oauthconsumer.h"
#include "store/globaldb.h"
#include "windows/authpageview.h"
#include "windows/authwindows.h"
#include "windows/frmconsumer.h"
#include "windows/frmoauth.h"
#include "windows/frmoauth1.h"
#include "worker/userthread.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

namespace {

class ConsumerWindow : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_EQ(m_db.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
        OAuthConsumer::set({});
        frmconsumer::install(m_db, nullptr, &m_main);
    }
    void TearDown() override
    {
        OAuthConsumer::setMissingHandler({});
        OAuthConsumer::set({});
        m_db.close();
        AccountFixture::TearDown();
    }

    // The window that a missing-credentials report opened.
    frmconsumer *askedWindow()
    {
        frmconsumer *found = nullptr;
        const auto opened = [&] { return (found = m_main.findChild<frmconsumer *>()) != nullptr; };
        return QTest::qWaitFor(opened, 5000) ? found : nullptr;
    }

    GlobalDb m_db;
    QWidget m_main;
};

} // namespace

TEST_F(ConsumerWindow, MissingCredentialsAreAskedForAndStored)
{
    // The first start writes no consumer rows: they are written only when entered.
    EXPECT_EQ(m_db.setting(QString::fromLatin1(OAuthConsumer::keySetting)), std::nullopt);
    EXPECT_EQ(m_db.setting(QString::fromLatin1(OAuthConsumer::secretSetting)), std::nullopt);

    EXPECT_FALSE(OAuthConsumer::ready(QStringLiteral("someone")));
    frmconsumer *w = askedWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->okButton()->isEnabled());
    EXPECT_EQ(w->secretField()->echoMode(), QLineEdit::Password);
    w->keyField()->setText(QStringLiteral(" thekey "));
    w->secretField()->setText(QStringLiteral("thesecret"));
    w->okButton()->click();

    EXPECT_EQ(OAuthConsumer::get(),
              (ConsumerCredentials{QStringLiteral("thekey"), QStringLiteral("thesecret")}));
    EXPECT_EQ(m_db.setting(QString::fromLatin1(OAuthConsumer::keySetting)), QStringLiteral("thekey"));
    EXPECT_EQ(m_db.setting(QString::fromLatin1(OAuthConsumer::secretSetting)), QStringLiteral("thesecret"));
    EXPECT_TRUE(OAuthConsumer::ready(QStringLiteral("someone")));

    // A later start reads them back.
    OAuthConsumer::set({});
    OAuthConsumer::load(m_db);
    EXPECT_EQ(OAuthConsumer::get().secret, QStringLiteral("thesecret"));
}

TEST_F(ConsumerWindow, CancelAsksAgainNextTime)
{
    EXPECT_FALSE(OAuthConsumer::ready(QStringLiteral("someone")));
    EXPECT_FALSE(OAuthConsumer::ready(QStringLiteral("other"))); // asked once only
    frmconsumer *w = askedWindow();
    ASSERT_TRUE(w);
    QPointer<frmconsumer> first(w);
    w->reject();
    delete first;
    EXPECT_FALSE(OAuthConsumer::ready(QStringLiteral("someone")));
    EXPECT_TRUE(askedWindow());
    EXPECT_EQ(OAuthConsumer::get(), ConsumerCredentials{});
}

TEST_F(ConsumerWindow, TheAuthorizationWindowFollowsTheSetting)
{
    // The web engine does not run on the offscreen platform: a stand-in viewer.
    class StandIn final : public AuthPageView
    {
    public:
        using AuthPageView::AuthPageView;
        void load(const QUrl &) override {}
    };
    AuthPageView::setFactory([](QWidget *parent) { return new StandIn(parent); });
    OwnWorkerState state;
    auto account = std::make_shared<userthread>(QStringLiteral("someone"), state.environment());
    std::unique_ptr<QDialog> embedded(makeAuthWindow(true, WorkerHandle(account)));
    std::unique_ptr<QDialog> browser(makeAuthWindow(false, WorkerHandle(account)));
    EXPECT_TRUE(qobject_cast<frmoauth *>(embedded.get()));
    EXPECT_TRUE(qobject_cast<frmoauth1 *>(browser.get()));
    embedded.reset();
    browser.reset();
    AuthPageView::setFactory({});

    // Without the browser plug-in the embedded browser is not available: the
    // window that opens the default browser stands in.
    QTemporaryDir noPlugins;
    BrowserPlugin::setFolder(noPlugins.path());
    EXPECT_FALSE(AuthPageView::available());
    std::unique_ptr<QDialog> standIn(makeAuthWindow(true, WorkerHandle(account)));
    EXPECT_TRUE(qobject_cast<frmoauth1 *>(standIn.get()));
    standIn.reset();
    BrowserPlugin::setFolder(QString());
    account->close();
}

TEST(AuthBrowserPlugin, LoadsFromThePluginFolderTheProgramUses)
{
#ifndef PLUMORA_HAVE_AUTHBROWSER
    GTEST_SKIP() << "built without Qt WebEngine";
#endif
    // Only loaded: the web engine does not run on the offscreen platform.
    QString error;
    EXPECT_TRUE(loadAuthBrowserFactory(pluginFolder(), &error)) << error.toStdString();
}

// Run as root without the sandbox switch, the web engine would end the whole
// program when it starts: the plug-in is not loaded, and the authorization
// opens the default browser (and the help screen's text viewer stands in).
TEST_F(ConsumerWindow, AsRootWithoutTheSandboxSwitchTheDefaultBrowserStandsIn)
{
#ifndef PLUMORA_HAVE_AUTHBROWSER
    GTEST_SKIP() << "built without Qt WebEngine";
#endif
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    ASSERT_TRUE(loadAuthBrowserFactory(pluginFolder())); // the plug-in is there
    const char *variables[] = {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"};
    std::vector<std::optional<QByteArray>> kept;
    for (const char *name : variables) {
        kept.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    ASSERT_EQ(BrowserPlugin::factory(), nullptr);
    EXPECT_FALSE(AuthPageView::available());
    OwnWorkerState state;
    auto account = std::make_shared<userthread>(QStringLiteral("someone"), state.environment());
    std::unique_ptr<QDialog> window(makeAuthWindow(true, WorkerHandle(account)));
    EXPECT_TRUE(qobject_cast<frmoauth1 *>(window.get()));
    window.reset();
    account->close();
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i])
            qputenv(variables[i], *kept[i]);
}
