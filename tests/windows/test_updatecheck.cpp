// The update check against the fake update server, and what the program does
// with each outcome.
#include "platform/endpoints.h"
#include "platform/task.h"
#include "platform/widgets/picturebutton.h"
#include "store/globaldb.h"
#include "support/datafolderfixture.h"
#include "support/fakeservice.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "windows/frmupdate.h"
#include "windows/updatechecker.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

struct UpdateCase
{
    const char *name;
    int versionStatus;
    const char *version;
    int changelogStatus;
    const char *changelog;
    UpdateCheck::Kind kind;
};

class UpdateTable : public ::testing::TestWithParam<UpdateCase>
{
protected:
    void TearDown() override { Endpoints::reset(); }
};

FakeReply text(int status, const char *body)
{
    return FakeReply::typed("text/plain", body, status);
}

} // namespace

// The running build is 100.
TEST_P(UpdateTable, ReadsTheServerReplies)
{
    FakeService server;
    Endpoints::pointAllAt(server.baseUrl());
    const UpdateCase &c = GetParam();
    server.on("GET", "/plumora/version4.php", text(c.versionStatus, c.version));
    server.on("GET", "/plumora/changelog4.txt", text(c.changelogStatus, c.changelog));
    const UpdateCheck::Outcome outcome = UpdateCheck::run(100);
    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == UpdateCheck::Kind::Optional || c.kind == UpdateCheck::Kind::Mandatory) {
        EXPECT_EQ(outcome.version, QString::fromLatin1(c.version)); // exactly as received
        EXPECT_EQ(outcome.changelog, c.changelogStatus == 200 ? QString::fromLatin1(c.changelog) : QString());
    }
}

using K = UpdateCheck::Kind;
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateTable,
    ::testing::Values(UpdateCase{"Newer", 200, "101\n", 200, "Fixes.", K::Optional},
                      UpdateCase{"Same", 200, "100", 200, "", K::Latest},
                      UpdateCase{"Older", 200, "99.5", 200, "", K::Latest},
                      UpdateCase{"Mandatory", 200, "101", 200, "This update is MANDATORY.", K::Mandatory},
                      UpdateCase{"MandatoryChangeLogRefused", 200, "101", 500, "mandatory", K::Optional},
                      UpdateCase{"VersionNot200", 404, "101", 200, "mandatory", K::Failed},
                      UpdateCase{"VersionRedirect", 302, "101", 200, "", K::Failed},
                      UpdateCase{"UnreadableBody", 200, "<html>101</html>", 200, "mandatory", K::Failed},
                      UpdateCase{"EmptyBody", 200, "", 200, "", K::Unreachable},
                      UpdateCase{"EmptyRefusal", 500, "", 200, "", K::Failed}),
    [](const auto &info) { return std::string(info.param.name); });

// A server whose certificate does not verify gives no answer at all: never a
// forced quit, whatever it says.
TEST(UpdateCheckTls, AnUnverifiedServerIsAnUnreachableServer)
{
    FakeService server(FakeService::Scheme::Https);
    Endpoints::pointAllAt(server.baseUrl());
    server.on("GET", "/plumora/version4.php", text(200, "999"));
    server.on("GET", "/plumora/changelog4.txt", text(200, "mandatory"));
    EXPECT_EQ(UpdateCheck::run(100).kind, UpdateCheck::Kind::Unreachable);
    Endpoints::reset();
}

// No server at the update host: the check says that it cannot connect.
TEST(UpdateCheckTls, NoServerIsAnUnreachableServer)
{
    Endpoints::pointAllAt(QStringLiteral("http://127.0.0.1:1")); // nothing listens there
    EXPECT_EQ(UpdateCheck::run(100).kind, UpdateCheck::Kind::Unreachable);
    Endpoints::reset();
}

// A build without an update server asks nothing: no outcome ever blames the
// connection.
TEST(UpdateCheckTls, WithoutAnUpdateServerNothingIsAsked)
{
    Endpoints::reset();
    EXPECT_EQ(UpdateCheck::run(100).kind, UpdateCheck::Kind::NoService);
}

namespace {

class UpdateOutcomes : public DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        ASSERT_EQ(m_db.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
        UpdateChecker::Services s;
        s.tasks = &m_tasks;
        s.db = &m_db;
        s.buildNumber = 100;
        s.openUrl = [this](const QUrl &url) { m_opened << url; };
        s.quitSoon = [this] { ++m_quits; };
        s.warnOldVersion = [this] { ++m_warnings; };
        m_checker = std::make_unique<UpdateChecker>(s);
    }
    void TearDown() override
    {
        if (QPointer<frmupdate> offer = &frmupdate::shared(nullptr, {}))
            delete offer.data();
        m_checker.reset();
        m_db.close();
        DataFolderFixture::TearDown();
    }

    TaskList m_tasks;
    GlobalDb m_db;
    std::unique_ptr<UpdateChecker> m_checker;
    QList<QUrl> m_opened;
    int m_quits = 0;
    int m_warnings = 0;
    QStringList m_told;
    MessageRecorder m_recorder{m_told};
};

} // namespace

// An unreachable server gets the connection message, at start-up and from
// the menu alike, and nothing else happens.
TEST_F(UpdateOutcomes, AnUnreachableServerShowsTheConnectionMessageEverywhere)
{
    const QString message = Text::displayText(u"Module1.It_appears_that_you_are");
    m_checker->handle({UpdateCheck::Kind::Unreachable, {}, {}}, UpdateChecker::Origin::StartUp);
    EXPECT_EQ(m_told, QStringList{message});
    m_checker->handle({UpdateCheck::Kind::Unreachable, {}, {}}, UpdateChecker::Origin::Menu);
    EXPECT_EQ(m_told, QStringList({message, message}));
    EXPECT_EQ(m_quits, 0);
    EXPECT_EQ(m_warnings, 0);
    EXPECT_TRUE(m_opened.isEmpty());
}

// Without an update server the start-up says nothing and the menu says that
// this build has no such service.
TEST_F(UpdateOutcomes, NoUpdateServerIsSilentAtStartUpAndSaidFromTheMenu)
{
    m_checker->handle({UpdateCheck::Kind::NoService, {}, {}}, UpdateChecker::Origin::StartUp);
    EXPECT_TRUE(m_told.isEmpty());
    m_checker->handle({UpdateCheck::Kind::NoService, {}, {}}, UpdateChecker::Origin::Menu);
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service")});
    EXPECT_EQ(m_quits, 0);
    EXPECT_EQ(m_warnings, 0);
    EXPECT_TRUE(m_opened.isEmpty());
}

// From the menu a failed check says so (never "latest version"); at start-up
// it says nothing; neither quits.
TEST_F(UpdateOutcomes, AFailedCheckIsNoUpdateAndNeverTheLatestVersion)
{
    m_checker->handle({UpdateCheck::Kind::Failed, {}, {}}, UpdateChecker::Origin::StartUp);
    EXPECT_TRUE(m_told.isEmpty());
    m_checker->handle({UpdateCheck::Kind::Failed, {}, {}}, UpdateChecker::Origin::Menu);
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"Windows.Update_check_failed")});
    m_checker->handle({UpdateCheck::Kind::Latest, QStringLiteral("100"), {}}, UpdateChecker::Origin::Menu);
    EXPECT_EQ(m_told.last(), Text::get(u"App.kLatestVersion"));
    EXPECT_EQ(m_quits, 0);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(UpdateOutcomes, AMandatoryUpdateOpensTheInstallerAndQuits)
{
    m_checker->handle({UpdateCheck::Kind::Mandatory, QStringLiteral("101"), QStringLiteral("mandatory")},
                      UpdateChecker::Origin::StartUp);
    EXPECT_EQ(m_opened, QList<QUrl>{UpdateCheck::installerUrl()});
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(m_warnings, 0);
}

// An optional update is offered until its exact version text is skipped with
// the check box; a later version is offered again.
TEST_F(UpdateOutcomes, TheOfferComesUntilItsVersionIsSkipped)
{
    const QString version = QStringLiteral("101 \"x\"\n");
    m_checker->handle({UpdateCheck::Kind::Optional, version, QStringLiteral("Fixes")},
                      UpdateChecker::Origin::Menu);
    frmupdate &offer = frmupdate::shared(nullptr, {});
    EXPECT_TRUE(offer.isVisible());
    EXPECT_EQ(offer.c.changeLogArea->toPlainText(), QStringLiteral("Fixes"));
    EXPECT_EQ(offer.newversion, version);
    EXPECT_EQ(m_warnings, 1);
    EXPECT_TRUE(m_told.isEmpty());
    offer.c.dontShowAgainCheck->click(); // ticked: stored under the exact version text
    offer.c.skipButton->click();
    EXPECT_FALSE(offer.isVisible());
    EXPECT_TRUE(m_db.isUpdateSkipped(version));

    m_checker->handle({UpdateCheck::Kind::Optional, version, QStringLiteral("Fixes")},
                      UpdateChecker::Origin::Menu);
    EXPECT_FALSE(offer.isVisible());
    EXPECT_EQ(m_warnings, 2);
    m_checker->handle({UpdateCheck::Kind::Optional, QStringLiteral("102"), QStringLiteral("More")},
                      UpdateChecker::Origin::Menu);
    EXPECT_TRUE(offer.isVisible());
    EXPECT_EQ(offer.newversion, QStringLiteral("102"));
}

// The menu's check runs on a task: the GUI thread goes on while the server
// stalls, and the outcome arrives later.
TEST_F(UpdateOutcomes, TheCheckRunsOffTheGuiThread)
{
    FakeService server;
    Endpoints::pointAllAt(server.baseUrl());
    FakeReply slow = text(200, "100");
    slow.delay = std::chrono::milliseconds(300);
    server.on("GET", "/plumora/version4.php", slow);
    m_checker->check(UpdateChecker::Origin::Menu);
    EXPECT_TRUE(m_told.isEmpty()); // returned before the reply
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
    EXPECT_EQ(m_told, QStringList{Text::get(u"App.kLatestVersion")});
    Endpoints::reset();
}
