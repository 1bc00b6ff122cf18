/*
 * Tests the rename window frmsetuser on a RenameFixture. SetUp puts OldName in row 1 and Other in
 * row 2 of a one-column grid, opens the window on OldName, and records every message shown into
 * m_shown. Tests type a new name, click Done or Cancel, and then check the grid, the folder, the
 * workers and the messages. A beforeLogin hook shares atomic flags with the worker threads and can
 * hold OldName's worker inside its login, so a test can see that Done returns without waiting for
 * it.
 */
#include "worker/renamefixture.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "support/layoutwalk.h"
#include "support/messagerecorder.h"
#include "windows/frmsetuser.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SetUserWindow : public RenameFixture
{
protected:
    void SetUp() override
    {
        // OldName's worker can be kept in a login that takes no notice of a
        // stop (as a transfer might) until the test lets it go, or until a
        // bound passes should nobody do so.
        m_script.beforeLogin = [this](userthread &w) {
            // Only a test that set m_holdOld, and only OldName's worker, is held; every other
            // login passes straight through.
            if (!m_holdOld || w.login() != QStringLiteral("OldName"))
                return;
            m_oldHeld = true;
            // 500 rounds of 10 ms bound the hold at about 5 s, so a test that never releases the
            // worker still ends.
            for (int i = 0; i < 500 && !m_releaseOld; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // True only when the bound ended the hold, not a release.
            m_heldToTheBound = !m_releaseOld;
        };
        RenameFixture::SetUp();
        m_grid.SetCols(1);
        m_grid.AddRow({QStringLiteral("OldName")});
        m_grid.AddRow({QStringLiteral("Other")});
        m_recorder.emplace(m_shown);
        m_recorder->dismissAtOnce = false;

        m_window = new frmsetuser(m_services);
        // A window that closes is deleted, and m_window, a QPointer, turns null; the tests wait on
        // that to see it closed.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setPreviousLogin(QStringLiteral("OldName"));
        // Row 1 is OldName's row in m_grid, the row the tests read back with CellText(1, 1).
        m_window->userindex = 1;
        m_window->manageGrid = &m_grid;
        m_window->show();
    }

    void TearDown() override
    {
        delete m_window;
        m_recorder.reset();
        RenameFixture::TearDown();
    }

    QLineEdit *newName() { return m_window->controls().get<QLineEdit>(QStringLiteral("TextField1")); }
    void done() { m_window->controls().get<PictureButton>(QStringLiteral("PictureButton1"))->click(); }

    StyleGrid m_grid;
    QPointer<frmsetuser> m_window;
    QStringList m_shown;
    std::optional<MessageRecorder> m_recorder;
    // These are atomic because the hook reads and writes them on the worker's thread while the
    // test thread sets and checks them.
    std::atomic_bool m_holdOld{false};
    std::atomic_bool m_oldHeld{false};
    std::atomic_bool m_releaseOld{false};
    std::atomic_bool m_heldToTheBound{false};
};

} // namespace

TEST_F(SetUserWindow, AnAtSignIsTakenOutAtOnce)
{
    newName()->setText(QStringLiteral("a@b@c"));
    // Every at sign is taken out as the text is set, and for this input with two of them the test
    // expects two messages.
    EXPECT_EQ(newName()->text(), QStringLiteral("abc"));
    EXPECT_EQ(m_shown.size(), 2);
    EXPECT_EQ(m_shown[0], QStringLiteral("Please enter your Twitter username, not your email address"));
}

TEST_F(SetUserWindow, RefusedNamesKeepTheWindowOpenAndChangeNothing)
{
    const QStringList before = folderEntries();
    // Each input is refused: the first is blank after trimming, the second equals the row Other
    // except for case, and the third contains a space. Each one shows one message and the window
    // stays up.
    for (const char *typed : {"   ", "other", "no spaces"}) {
        newName()->setText(QString::fromLatin1(typed));
        done();
        ASSERT_TRUE(m_window);
        EXPECT_TRUE(m_window->isVisible()) << typed;
    }
    EXPECT_EQ(m_shown.first(), QStringLiteral("The username cannot be blank"));
    EXPECT_EQ(m_shown.size(), 3);
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(m_grid.Rows(), 2);
    EXPECT_EQ(m_grid.CellText(1, 1), QStringLiteral("OldName"));
    EXPECT_TRUE(m_threads.find(QStringLiteral("OldName")));
}

TEST_F(SetUserWindow, DoneMovesTheAccountToTheEnd)
{
    // The old worker is busy and slow to stop when Done is clicked.
    m_holdOld = true;
    const auto old = m_threads.find(QStringLiteral("OldName"));
    ASSERT_TRUE(old);
    old->manuallogin = true;
    old->wake();
    ASSERT_TRUE(waitFor([this] { return m_oldHeld.load(); }));

    newName()->setText(QStringLiteral(" NewName "));
    done();
    // Done came back without waiting for the old worker or the copy; the
    // window cannot be closed until the rename ended.
    m_releaseOld = true;
    EXPECT_FALSE(m_heldToTheBound);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(m_window->isRenaming());
    EXPECT_FALSE(m_threads.find(QStringLiteral("NewName")));
    // Close is refused while renaming; the window closes itself once the rename ends, and
    // WA_DeleteOnClose then nulls m_window.
    m_window->close();
    EXPECT_TRUE(m_window && m_window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_window.isNull(); }, 5000)); // closed
    EXPECT_TRUE(m_shown.isEmpty());
    ASSERT_EQ(m_grid.Rows(), 2);
    EXPECT_EQ(m_grid.CellText(1, 1), QStringLiteral("Other"));
    EXPECT_EQ(m_grid.CellText(1, 2), QStringLiteral("NewName"));
    const auto worker = m_threads.find(QStringLiteral("NewName"));
    ASSERT_TRUE(worker);
    EXPECT_TRUE(waitFor([&] { return worker->gOAuth_Access_Token.get() == QStringLiteral("tok-OldName"); }));
}

TEST_F(SetUserWindow, CancelChangesNothing)
{
    newName()->setText(QStringLiteral("NewName"));
    m_window->controls().get<PictureButton>(QStringLiteral("PictureButton2"))->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_window.isNull(); }, 5000));
    EXPECT_FALSE(folderEntries().contains(QStringLiteral("newname.pl3")));
    EXPECT_TRUE(m_threads.find(QStringLiteral("OldName")));
    EXPECT_EQ(m_grid.Rows(), 2);
}

// Every event that the rename window's table lists reaches a handler in the
// window as it opens.
TEST_F(SetUserWindow, EveryListedEventReachesAHandler)
{
    EXPECT_GT(m_window->controls().names().size(), 0);
    EXPECT_EQ(LayoutWalk::unwiredEvents(m_window->controls()), QStringList());
    LayoutWalk::checkEvents(m_window->controls(), LayoutWalk::Wiring::Checked);
}
