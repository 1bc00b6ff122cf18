#include "worker/authfixture.h"

#include "platform/mycurl.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "support/guithreaduses.h"
#include "support/layoutwalk.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "windows/authpageview.h"
#include "windows/frmoauth.h"
#include "windows/frmoauth1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

// A viewer that loads nothing: the test hands it the documents.
class FakePageView final : public AuthPageView
{
public:
    using AuthPageView::AuthPageView;
    void load(const QUrl &url) override { loaded.append(url); }
    void complete(const QString &source) { emit documentComplete(source); }
    QList<QUrl> loaded;
};

class AuthWindows : public AuthFixture
{
protected:
    void SetUp() override
    {
        AuthFixture::SetUp();
        AuthPageView::setFactory([](QWidget *parent) { return new FakePageView(parent); });
        m_recorder.emplace(m_shown);
        AuthWindowBase::setOpenUrlFunction([this](const QUrl &url) { m_opened.append(url); });
        // The worker got its request token and the authorization is in progress.
        m_shared.oauthinprogress = true;
        ASSERT_TRUE(m_auth->RequestToken());
    }

    void TearDown() override
    {
        delete m_window; // a window still open closes as the user would
        AuthPageView::setFactory({});
        m_recorder.reset();
        AuthWindowBase::setOpenUrlFunction({});
        AuthFixture::TearDown();
    }

    template <class W> W *open()
    {
        auto *w = new W(WorkerHandle(m_worker));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadoauth();
        w->show();
        m_window = w;
        return w;
    }

    QLineEdit *pinField() { return m_window->controls().get<QLineEdit>(QStringLiteral("TextField1")); }
    void press(const char *button)
    {
        m_window->controls().get<PictureButton>(QString::fromLatin1(button))->click();
    }

    QString authorizePage()
    {
        MyCURL t;
        t.setOptionURL(m_window->controller().authorizeUrl());
        t.Perform();
        return QString::fromUtf8(t.output);
    }

    QPointer<AuthWindowBase> m_window;
    QStringList m_shown;
    std::optional<MessageRecorder> m_recorder;
    QList<QUrl> m_opened;
};

} // namespace

TEST_F(AuthWindows, EmbeddedWindowShowsTheAuthorizePageAndTakesItsPin)
{
    auto *w = open<frmoauth>();
    auto *view = static_cast<FakePageView *>(w->pageViewer());
    ASSERT_EQ(view->loaded.size(), 1);
    EXPECT_EQ(view->loaded[0].path(), QStringLiteral("/oauth/authorize"));
    EXPECT_EQ(view->loaded[0].query(),
              QStringLiteral("oauth_token=reqtoken1&force_login=true&screen_name=someone"));
    EXPECT_EQ(w->controls().get<QLabel>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Sign into Twitter with account: someone"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Twitter Login"));

    view->complete(authorizePage());
    EXPECT_EQ(pinField()->text().toStdString(), m_oauth.pin());
    // A document without a PIN empties the field, also after typing.
    pinField()->setText(QStringLiteral("typed"));
    view->complete(QStringLiteral("<html><body>Redirecting</body></html>"));
    EXPECT_TRUE(pinField()->text().isEmpty());
}

TEST_F(AuthWindows, ARefusedPinKeepsTheWindowOpenAndASecondTryLogsIn)
{
    open<frmoauth>();
    pinField()->setText(QStringLiteral("  999  "));
    press("PictureButton2");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_shown.isEmpty(); }, 10000));
    EXPECT_EQ(m_shown, QStringList{Text::get(u"App.kAuthPinRefused")});
    EXPECT_EQ(m_worker->gOAuth_Verifier.get(), QStringLiteral("999"));
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_shared.oauthinprogress.load());

    pinField()->setText(QString::fromStdString(" " + m_oauth.pin() + "\n"));
    press("PictureButton2");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_worker->manuallogin.load(); }, 10000));
    ASSERT_TRUE(m_window);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(stored(QStringLiteral("gOAuth_Access_Token")), QStringLiteral("123-accesstoken"));
    EXPECT_TRUE(m_shared.oauthinprogress.load()); // until the window closes

    // The close timer closes the window a few seconds later; the account stays on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_window.isNull(); }, 10000));
    EXPECT_FALSE(m_shared.oauthinprogress.load());
    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("<none>"));
    EXPECT_TRUE(failures(m_oauth).empty()) << failures(m_oauth);
}

TEST_F(AuthWindows, AnEmptyPinIsNotSent)
{
    open<frmoauth>();
    pinField()->setText(QStringLiteral(" \t "));
    press("PictureButton2");
    EXPECT_EQ(m_shown, QStringList{Text::get(u"App.kAuthEmptyPinEmbedded")});
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_worker->gOAuth_Verifier.isEmpty());
}

// Turning off writes the account's file: it runs off the GUI thread, which
// never opens the file, however the window is closed.
TEST_F(AuthWindows, ClosingBeforeAnAcceptedPinTurnsTheAccountOffOffTheGuiThread)
{
    for (int way = 0; way < 3; ++way) {
        m_shared.oauthinprogress = true;
        m_worker->isenabled = true;
        std::optional<GuiThreadUses> onGui(std::in_place);
        auto *w = open<frmoauth1>();
        if (way == 0)
            press("PictureButton1"); // Cancel
        else if (way == 1)
            w->close(); // the close box
        else
            w->reject(); // Escape
        EXPECT_FALSE(m_shared.oauthinprogress.load()) << way;
        // The window goes with its controller, whose own task list waits
        // for the turning off.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_window.isNull(); }, 10000)) << way;
        EXPECT_TRUE(onGui->uses().isEmpty()) << way << ": " << onGui->text();
        onGui.reset();
        EXPECT_FALSE(m_worker->isenabled) << way;
        EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false")) << way;
    }
}

TEST_F(AuthWindows, BrowserWindowOpensThePageOnlyOnRequest)
{
    auto *w = open<frmoauth1>();
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(w->size(), QSize(649, 93));
    auto *label = w->controls().get<QLabel>(QStringLiteral("Label1"));
    EXPECT_EQ(label->text(), QStringLiteral("Sign into Twitter with account: someone"));
    // In sight at the initial size: the account to sign in with in the browser.
    EXPECT_TRUE(w->rect().contains(label->geometry()));

    press("PictureButton3");
    press("PictureButton3");
    EXPECT_EQ(m_shown, (QStringList{Text::displayText(u"App.kAuthReturnHere"),
                                    Text::displayText(u"App.kAuthReturnHere")}));
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[0], QUrl(w->controller().authorizeUrl()));

    press("PictureButton2");
    EXPECT_EQ(m_shown.last(), Text::get(u"App.kAuthEmptyPinBrowser"));
}

// Both windows offer the application's Edit menu on the PIN field, a PIN
// being pasted there most of the time; a modal window does not keep it out.
TEST_F(AuthWindows, ThePinFieldOffersTheEditMenu)
{
    QMenu menu;
    EditMenu::build(&menu);
    for (int embedded = 0; embedded < 2; ++embedded) {
        if (embedded)
            open<frmoauth>();
        else
            open<frmoauth1>();
        QTest::mousePress(pinField(), Qt::RightButton, {}, QPoint(4, 4));
        EXPECT_EQ(QApplication::activePopupWidget(), &menu) << embedded;
        menu.close();
        QTest::mouseRelease(pinField(), Qt::RightButton, {}, QPoint(4, 4));
        delete m_window;
    }
}

TEST_F(AuthWindows, BrowserWindowExchangesAPastedPin)
{
    open<frmoauth1>();
    pinField()->setText(QString::fromStdString(m_oauth.pin()));
    press("PictureButton2");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_worker->manuallogin.load(); }, 10000));
    EXPECT_EQ(m_worker->gOAuth_Access_Token.get(), QStringLiteral("123-accesstoken"));
    EXPECT_FALSE(m_window->isVisible());
}

// Every event that the two authorization windows' tables list reaches a
// handler in the windows as they open.
TEST_F(AuthWindows, EveryListedEventReachesAHandler)
{
    for (const bool embedded : {true, false}) {
        AuthWindowBase *w = embedded ? static_cast<AuthWindowBase *>(open<frmoauth>()) : open<frmoauth1>();
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_GT(w->controls().names().size(), 0);
        EXPECT_EQ(LayoutWalk::unwiredEvents(w->controls()), QStringList());
        LayoutWalk::checkEvents(w->controls(), LayoutWalk::Wiring::Checked);
        delete w;
    }
}
