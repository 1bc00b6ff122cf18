// The support request form: the check of the fields, the send off the GUI
// thread with Send disabled and the wheel turning, and what each outcome
// leaves on the form.
#include "pages/frame_layout.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "pages/support.h"
#include "platform/endpoints.h"
#include "platform/osname.h"
#include "platform/task.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "support/fakeservice.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets up the Support page the way the program builds it: a page panel in an 800 by 530 top
// window, a screen registry from which ensure() gets the page, and a context with build number 47
// and a screen callback that records each shown screen in shown. Messages the page tells the user
// collect in told through the recorder, and every endpoint points at the fake service until
// TearDown resets them. Tests work the page through its controls in c, then read told, shown and
// the fake's requests.
class SupportForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        top.resize(800, 530);
        auto *panel = new PagePanel(Screen::Count, &top);
        panel->setGeometry(Layout::kScreenPanelRect);
        context.tasks = &tasks;
        context.buildNumber = 47;
        recorder.emplace(told);
        context.showScreen = [this](int screen) { shown.append(screen); };
        registry = std::make_unique<PageRegistry>(panel, Layout::kScreenPanelRect, &context);
        registerScreens(*registry);
        // A null here, from a missing or differently typed screen, stops the test before page is
        // used.
        page = dynamic_cast<SupportPage *>(registry->ensure(Screen::Support));
        ASSERT_TRUE(page);
        Endpoints::pointAllAt(fake.baseUrl());
    }
    // Without the reset, the next test would start with endpoints pointing at a fake service that
    // no longer exists.
    void TearDown() override { Endpoints::reset(); }

    void fill()
    {
        page->c.nameField->setText(QStringLiteral("Ann"));
        page->c.emailField->setText(QStringLiteral("ann@example.org"));
        // Menu row 3 is sent as the topic Bug Report, as the send test checks.
        page->c.topicMenu->setCurrentIndex(3);
        // The ampersand checks that the form encoding sends the subject unchanged.
        page->c.subjectField->setText(QStringLiteral("A & B"));
        page->c.messageArea->setPlainText(QStringLiteral("one\ntwo"));
    }
    FakeService fake;
    QWidget top;
    TaskList tasks;
    PageContext context;
    std::unique_ptr<PageRegistry> registry;
    SupportPage *page = nullptr;
    QStringList told;
    std::optional<MessageRecorder> recorder;
    QList<int> shown;
};

TEST_F(SupportForm, StartsWithTheSystemAndBuildAndNeedsTheFourFields)
{
    EXPECT_EQ(page->c.versionField->text(), OsName::getos() + QStringLiteral(" / Plumora Build #47"));
    fill();
    // Only the message is emptied: one blank required field is enough for the warning, Send stays
    // enabled and no request goes out.
    page->c.messageArea->clear();
    page->c.sendButton->click();
    EXPECT_EQ(told, QStringList{Text::displayText(u"Module1.You_must_fill_out_all_fo")});
    EXPECT_TRUE(page->c.sendButton->isEnabled());
    EXPECT_EQ(fake.requestCount(), 0u);
}

// A build without a support host says so at Send, whatever the form holds,
// and sends nothing.
TEST_F(SupportForm, WithoutASupportHostSendSaysSoAndSendsNothing)
{
    // Undoes SetUp's pointing, so no support host is known.
    Endpoints::reset();
    fill();
    page->c.sendButton->click();
    EXPECT_EQ(told, QStringList{Text::displayText(u"App.kNo_such_service")});
    EXPECT_TRUE(page->c.sendButton->isEnabled());
    EXPECT_FALSE(page->c.progressWheel->isVisibleTo(page));
    EXPECT_EQ(page->c.subjectField->text(), QStringLiteral("A & B"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(fake.requestCount(), 0u);
}

// One reply the fake gives to the send: name labels the test instance, body is the reply text, and
// accepted says whether the page must treat it as a success. For example " Sent\r\n" counts as
// accepted, while "error" and an empty body do not.
struct Outcome
{
    const char *name;
    const char *body;
    bool accepted;
};

class SupportSend : public SupportForm, public ::testing::WithParamInterface<Outcome>
{
};

// An accepted request thanks, empties subject and message and shows the
// overview; any other reply says so and leaves the form as it was.
TEST_P(SupportSend, TellsTheOutcomeAndKeepsOrEmptiesTheForm)
{
    const Outcome &t = GetParam();
    FakeReply reply;
    reply.body = t.body;
    reply.contentType = "text/html";
    // The 50 ms delay keeps the request open long enough to check that Send is disabled and the
    // wheel shown while it runs.
    reply.delay = std::chrono::milliseconds(50);
    fake.on("POST", "/plumora/contactsupport.php", reply);
    fill();
    // The emptied version field is sent as an empty operatingSystem value, so the send reads the
    // field as it stands.
    page->c.versionField->setText(QString());

    page->c.sendButton->click();
    EXPECT_FALSE(page->c.sendButton->isEnabled());
    EXPECT_TRUE(page->c.progressWheel->isVisibleTo(page));
    // Send coming back enabled marks the end of the send; the 10 second bound only stops a hang.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->c.sendButton->isEnabled(); }, 10000));
    EXPECT_FALSE(page->c.progressWheel->isVisibleTo(page));

    ASSERT_EQ(fake.requestCount(), 1u);
    const FakeRequest r = fake.requests().front();
    EXPECT_EQ(r.formValue("topic"), "Bug Report");
    EXPECT_EQ(r.formValue("subject"), "A & B");
    EXPECT_EQ(r.formValue("operatingSystem"), "");
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(page->c.nameField->text(), QStringLiteral("Ann"));
    if (t.accepted) {
        // The accepted message is the catalogue's thanks, a space and two line breaks, and it ends
        // with two line breaks and Thank you.
        EXPECT_TRUE(told.front().startsWith(Text::displayText(u"Module1.Thank_you_your_support") +
                                            QStringLiteral(" \n\n")));
        EXPECT_TRUE(told.front().endsWith(QStringLiteral("\n\nThank you")));
        EXPECT_EQ(shown, QList<int>{Screen::Overview});
        EXPECT_TRUE(page->c.subjectField->text().isEmpty());
        EXPECT_TRUE(page->c.messageArea->toPlainText().isEmpty());
    } else {
        EXPECT_EQ(told.front(), Text::displayText(u"Module1.There_was_an_error_submi"));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(page->c.subjectField->text(), QStringLiteral("A & B"));
        EXPECT_EQ(page->c.messageArea->toPlainText(), QStringLiteral("one\ntwo"));
    }
}

// The lambda names each instance after Outcome::name, giving Sent, Error and Empty.
INSTANTIATE_TEST_SUITE_P(SupportForm, SupportSend,
                         ::testing::Values(Outcome{"Sent", " Sent\r\n", true},
                                           Outcome{"Error", "error", false}, Outcome{"Empty", "", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
