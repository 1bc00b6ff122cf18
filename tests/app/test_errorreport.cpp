#include "app/appinfo.h"
#include "app/errorreport.h"
#include "app/frmerror.h"
#include "platform/endpoints.h"
#include "platform/widgets/picturebutton.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "support/fakeservice.h"
#include "support/messagerecorder.h"
#include "support/tempdatadir.h"
#include "text/catalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ErrorReportText, HasItsSectionsInOrder)
{
    const QString text = ErrorReport::buildText(QStringLiteral("Linux 6"), 17, {"c", "b", "a"}, {"f0", "f1"});
    EXPECT_EQ(text, QStringLiteral("Linux 6\n\nBuild# 17\n\nActivity:\nc\nb\na\n\nStack:\nf0\nf1\n"));
    EXPECT_EQ(ErrorReport::buildText(QStringLiteral("os"), 1, {}, {}),
              QStringLiteral("os\n\nBuild# 1\n\nActivity:\n\nStack:\n"));
}

TEST(ErrorReportText, CurrentStackHasFrames)
{
    EXPECT_FALSE(ErrorReport::currentStack().isEmpty());
}

// The report holds the 20 newest log lines, newest first; the window shows
// once; a second error while it is open does not open a second report; the
// program then quits.
TEST(ErrorReporter, ReportsTheNewest20LinesOnceAndQuits)
{
    for (int i = 1; i <= 500; ++i)
        ActivityLog::instance().append(QStringLiteral("report line %1").arg(i), QStringLiteral("test"));

    ErrorReporter &r = ErrorReporter::instance();
    r.resetForTests();
    int quits = 0;
    bool secondReturned = true;
    QString shownText;
    r.setQuit([&] { ++quits; });
    r.setShowModal([&](frmError &window) {
        shownText = window.c.reportArea->toPlainText();
        EXPECT_TRUE(r.isReporting());
        secondReturned = r.report({QStringLiteral("second")});
    });
    const int shownBefore = r.reportsShown();
    EXPECT_FALSE(r.report({QStringLiteral("frame A"), QStringLiteral("frame B")}));
    // An error during the shutdown that follows the closed window opens no
    // second report either.
    EXPECT_TRUE(r.isReporting());
    EXPECT_FALSE(r.report({QStringLiteral("during shutdown")}));
    r.setQuit({});
    r.setShowModal({});

    EXPECT_EQ(r.reportsShown(), shownBefore + 1);
    EXPECT_FALSE(secondReturned);
    EXPECT_EQ(quits, 1);
    r.resetForTests();

    const QStringList lines = shownText.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.at(0), ErrorReport::osLine());
    EXPECT_EQ(lines.at(2), QStringLiteral("Build# ") + QString::number(appBuildNumber()));
    ASSERT_EQ(lines.at(4), QStringLiteral("Activity:"));
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral(" - report line 500")));
    EXPECT_TRUE(lines.at(24).endsWith(QStringLiteral(" - report line 481")));
    EXPECT_EQ(lines.at(25), QString());
    EXPECT_EQ(lines.at(26), QStringLiteral("Stack:"));
    EXPECT_EQ(lines.mid(27), (QStringList{"frame A", "frame B", ""}));
}

TEST(ErrorReporter, ErrorFromAnotherThreadIsReportedOnTheGuiThread)
{
    ErrorReporter &r = ErrorReporter::instance();
    r.resetForTests();
    bool shown = false;
    bool onGuiThread = false;
    r.setQuit([] {});
    r.setShowModal([&](frmError &) {
        shown = true;
        onGuiThread = QThread::currentThread() == qApp->thread();
    });
    std::thread worker([] { ErrorReporter::post({QStringLiteral("thread worker")}); });
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000));
    EXPECT_TRUE(onGuiThread);
    r.setQuit({});
    r.setShowModal({});
    r.resetForTests();
}

// The shared window is made again once it was deleted (by a test, or by a
// parent that took it along), instead of handing out the deleted one.
TEST(ErrorReportWindow, IsMadeAgainAfterItWasDeleted)
{
    delete &frmError::shared();
    frmError &again = frmError::shared();
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&again));
    EXPECT_FALSE(again.isSending());
    EXPECT_TRUE(again.c.sendButton->isEnabled());
}

} // namespace

namespace {

// The report window against the fake maker's server.
class ErrorReportSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Endpoints::pointAllAt(m_server.baseUrl());
        m_recorder.emplace(m_told);
        frmError &window = frmError::shared();
        window.c.reportArea->setPlainText(QStringLiteral("report & = details"));
        window.c.descriptionArea->setPlainText(QStringLiteral("I clicked \u00e9 & = twice"));
        window.show();
    }
    void TearDown() override
    {
        frmError::shared().hide();
        m_recorder.reset();
        Endpoints::reset();
    }
    FakeService m_server;
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
};

} // namespace

TEST(ErrorReportText, KnownSecretsAreMasked)
{
    EXPECT_EQ(ErrorReport::maskSecrets(QStringLiteral("token abcd1234 and abcd1234xyz, pw pw"),
                                       {QStringLiteral("abcd1234"), QStringLiteral("abcd1234xyz"),
                                        QStringLiteral("pw"), QString()}),
              QStringLiteral("token ******** and ********, pw pw"));
}

// A 2xx reply: the form arrives encoded, then the thank-you, then the window closes.
TEST_F(ErrorReportSend, SentOnlyAfterTheServerAccepted)
{
    m_server.on("POST", "/plumora/errorreport.php", FakeReply::json("{}", 200));
    frmError &window = frmError::shared();
    window.sendReport();
    EXPECT_TRUE(window.isSending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
    EXPECT_EQ(m_told,
              QStringList{Text::displayText(u"Module1.Thank_you_your_error_re") + QStringLiteral(" ")});
    EXPECT_FALSE(window.isVisible());
    const FakeRequest r = m_server.lastRequest();
    EXPECT_EQ(r.formValue("error"), "report & = details");
    EXPECT_EQ(r.formValue("message"), "I clicked \u00e9 & = twice");
}

// A refused send is said to be refused; the window stays for another try.
TEST_F(ErrorReportSend, ARefusedReportIsNotCalledSent)
{
    m_server.on("POST", "/plumora/errorreport.php", FakeReply::json("{}", 500));
    frmError &window = frmError::shared();
    window.sendReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"Windows.Report_Not_Sent")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.c.sendButton->isEnabled());
}

// A build without a host for the reports sends nothing and says so; the
// report and the description are kept in an owner-only file in the data
// folder, which the message names; the window stays.
TEST_F(ErrorReportSend, WithoutAHostNothingIsSent)
{
    TempDataDir data;
    DataFolder::setOverride(data.path() + QStringLiteral("/Plumora3"));
    Endpoints::reset();
    frmError &window = frmError::shared();
    window.sendReport();
    EXPECT_FALSE(window.isSending());
    const QStringList files = QDir(DataFolder::path()).entryList({QStringLiteral("Error report *.txt")});
    ASSERT_EQ(files.size(), 1);
    const QString path = QDir(DataFolder::path()).filePath(files[0]);
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service") + QLatin1Char(' ') +
                                  Text::get(u"App.kReport_kept").arg(QDir::toNativeSeparators(path))});
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()),
              QStringLiteral("Description:\nI clicked \u00e9 & = twice\n\nreport & = details"));
    EXPECT_EQ(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // A second report in the same second goes beside the first.
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    QString error;
    EXPECT_EQ(QFileInfo(ErrorReport::keep("r", "m", at, &error)).fileName(),
              QStringLiteral("Error report 2026-01-02 03-04-05.txt"));
    EXPECT_EQ(QFileInfo(ErrorReport::keep("r", "m", at, &error)).fileName(),
              QStringLiteral("Error report 2026-01-02 03-04-05 (2).txt"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.c.sendButton->isEnabled());
    EXPECT_TRUE(m_server.requests().empty());
    DataFolder::setOverride(QString());
}

// Closing while the server does not answer: nothing is reported afterwards.
TEST_F(ErrorReportSend, ClosingDuringTheSendDropsIt)
{
    FakeReply stall;
    stall.stall = true;
    m_server.on("POST", "/plumora/errorreport.php", stall);
    frmError &window = frmError::shared();
    window.sendReport();
    ASSERT_TRUE(m_server.waitForRequests(1));
    window.c.closeButton->click();
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(200);
    EXPECT_TRUE(m_told.isEmpty());
    // Shown again, the window offers Send again.
    window.show();
    EXPECT_FALSE(window.isSending());
    EXPECT_TRUE(window.c.sendButton->isEnabled());
    EXPECT_EQ(window.c.sendButton->caption(), Text::get(u"Module1.Send_Error_Report"));
}
