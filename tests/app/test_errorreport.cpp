#include "app/appinfo.h"
#include "app/errorreport.h"
#include "app/frmerror.h"
#include "store/activitylog.h"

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
        shownText = window.TextArea1->toPlainText();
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

} // namespace
