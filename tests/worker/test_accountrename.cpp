#include "renamefixture.h"

#include <QFile>

namespace {

class Rename : public RenameFixture
{
protected:
    void SetUp() override
    {
        RenameFixture::SetUp();
        ASSERT_TRUE(
            m_db.enqueue({QStringLiteral("oldname"), QStringLiteral("Follow"), QStringLiteral("x"), 7}));
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile f(DataFolder::filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(Rename, MovesTheAccountWithItsSettingsTokenAndQueuedRows)
{
    const AccountRename::Result r =
        AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("  NewName "), m_services);
    ASSERT_EQ(r.outcome, AccountRename::Outcome::Renamed);
    EXPECT_EQ(r.copy, AccountRename::Copy::Copied);
    EXPECT_EQ(r.newLogin, QStringLiteral("NewName"));
    ASSERT_TRUE(r.worker);

    EXPECT_TRUE(folderEntries().contains(QStringLiteral("newname.pl3")));
    EXPECT_TRUE(folderEntries().contains(QStringLiteral("oldname.pl3")));
    EXPECT_FALSE(m_threads.find(QStringLiteral("OldName")));
    EXPECT_EQ(m_threads.find(QStringLiteral("newname")), r.worker);
    EXPECT_TRUE(waitFor([&] { return !r.worker->gOAuth_Access_Token.isEmpty(); }));
    EXPECT_EQ(r.worker->gOAuth_Access_Token.get(), QStringLiteral("tok-OldName"));
    EXPECT_EQ(r.worker->settings.value(QStringLiteral("autorss")), QStringLiteral("true"));

    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("NewName"), QStringLiteral("Other")}));
    EXPECT_EQ(m_db.firstQueued()->login, QStringLiteral("NewName"));
    ASSERT_EQ(m_table.rowCount(), 2);
    EXPECT_EQ(m_table.row(0)->login, QStringLiteral("Other"));
    EXPECT_EQ(m_table.row(1)->login, QStringLiteral("NewName"));
}

TEST_F(Rename, RefusedLoginsChangeNothing)
{
    // The snapshot is taken once the worker has loaded its settings (loading
    // writes the missing fallbacks) and gone on to its first pass.
    ASSERT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("OldName:loadlists")) > 0; }));
    const QStringList before = folderEntries();
    const QByteArray oldBytes = fileBytes(QStringLiteral("oldname.pl3"));
    const std::pair<const char *, AccountRename::Outcome> cases[] = {
        {"", AccountRename::Outcome::Blank},
        {" \t ", AccountRename::Outcome::Blank},
        {"two words", AccountRename::Outcome::NotAScreenName},
        {"../escape", AccountRename::Outcome::NotAScreenName},
        {"name@mail.com", AccountRename::Outcome::NotAScreenName},
        {"sixteen_letters_", AccountRename::Outcome::NotAScreenName},
        {"OTHER", AccountRename::Outcome::Taken},
    };
    for (const auto &[typed, expected] : cases) {
        const auto r = AccountRename::rename(QStringLiteral("OldName"), QString::fromUtf8(typed), m_services);
        EXPECT_EQ(r.outcome, expected) << typed;
        EXPECT_FALSE(r.worker);
    }
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(fileBytes(QStringLiteral("oldname.pl3")), oldBytes);
    EXPECT_EQ(m_threads.size(), 2);
    EXPECT_NE(m_threads.find(QStringLiteral("OldName"))->state(), WorkerThread::State::Ended);
    EXPECT_EQ(m_db.accounts(), (QStringList{QStringLiteral("OldName"), QStringLiteral("Other")}));
    EXPECT_EQ(m_table.rowCount(), 2);
}

TEST_F(Rename, AnExistingFileOfTheNewNameIsNeverWrittenOver)
{
    {
        QFile stray(DataFolder::filePath(QStringLiteral("newname.pl3")));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("left behind");
    }
    const QByteArray oldBytes = fileBytes(QStringLiteral("oldname.pl3"));
    EXPECT_EQ(AccountRename::copyDatabase(QStringLiteral("OldName"), QStringLiteral("NewName")),
              AccountRename::Copy::TargetExists);
    EXPECT_EQ(fileBytes(QStringLiteral("newname.pl3")), QByteArray("left behind"));
    EXPECT_EQ(fileBytes(QStringLiteral("oldname.pl3")), oldBytes);
    // No temporary file is left over.
    EXPECT_EQ(folderEntries().filter(QStringLiteral(".tmp")), QStringList());
}

TEST_F(Rename, ALetterCaseChangeKeepsTheOneFile)
{
    const auto r = AccountRename::rename(QStringLiteral("OldName"), QStringLiteral("oldNAME"), m_services);
    ASSERT_EQ(r.outcome, AccountRename::Outcome::Renamed);
    EXPECT_EQ(r.copy, AccountRename::Copy::SameFile);
    ASSERT_TRUE(r.worker);
    EXPECT_EQ(r.worker->login(), QStringLiteral("oldNAME"));
    EXPECT_TRUE(
        waitFor([&] { return r.worker->gOAuth_Access_Token.get() == QStringLiteral("tok-OldName"); }));
}

TEST(RenameField, TheFirstAtSignIsDropped)
{
    EXPECT_EQ(AccountRename::withoutFirstAt(QStringLiteral("ab@cd@ef")), QStringLiteral("abcd@ef"));
    EXPECT_EQ(AccountRename::withoutFirstAt(QStringLiteral("plain")), QStringLiteral("plain"));
}
