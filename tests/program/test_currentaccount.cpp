#include "account/accountdb.h"
#include "platform/task.h"
#include "program/currentaccount.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"
#include "worker/accountsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A page as the registry will make it: it only hears switched().
class FakePage final : public QObject
{
public:
    explicit FakePage(CurrentAccount &current)
    {
        connect(&current, &CurrentAccount::switched, this, [this](AccountSession *session) {
            handed.append(session ? session->login() : QStringLiteral("<none>"));
            last = session;
        });
        connect(&current, &CurrentAccount::reopened, this, [this](AccountSession *session) {
            handed.append(QStringLiteral("again ") + session->login());
        });
    }
    QStringList handed;
    AccountSession *last = nullptr;
};

class CurrentAccountTest : public ::testing::Test
{
protected:
    void SetUp() override { DataFolder::setOverride(m_tmp.path() + QStringLiteral("/Plumora3")); }
    void TearDown() override { DataFolder::setOverride(QString()); }

    TempDataDir m_tmp;
    TaskList m_tasks;
    QStringList m_made;
    CurrentAccount m_current{[this](const QString &login) -> std::unique_ptr<AccountSession> {
        if (login == u"refused")
            return nullptr;
        m_made.append(login);
        auto made = std::make_unique<AccountSession>(login, nullptr, m_tasks);
        QObject::connect(made.get(), &AccountSession::openFailed,
                         [this, login](const QString &) { m_failures.append(login); });
        return made;
    }};
    QStringList m_failures; // the logins whose opening failed, once per failure
};

} // namespace

// Switching between two accounts and to none: the page is handed each
// session (the same one again for an account shown before) and nullptr for
// none; a session is made and opened once per login.
TEST_F(CurrentAccountTest, PagesAreHandedEachSwitchNoneIncluded)
{
    FakePage page(m_current);
    EXPECT_EQ(m_current.current(), nullptr); // none at first

    AccountSession *alice = m_current.open(QStringLiteral("alice"));
    ASSERT_TRUE(alice);
    EXPECT_EQ(page.last, alice);
    AccountSession *bob = m_current.open(QStringLiteral("bob"));
    EXPECT_NE(bob, alice);
    EXPECT_EQ(m_current.open(QStringLiteral("ALICE")), alice); // letter case ignored, same session
    m_current.open(QStringLiteral("Alice"));                   // already shown: opened again
    m_current.clear();
    EXPECT_EQ(m_current.current(), nullptr);
    m_current.clear();
    m_current.open(QStringLiteral("refused"));
    m_current.open(QStringLiteral("bob"));
    m_current.close(QStringLiteral("bob")); // shown and dropped: none first
    EXPECT_EQ(m_current.session(QStringLiteral("bob")), nullptr);
    EXPECT_EQ(m_current.session(QStringLiteral("alice")), alice);
    m_current.open(QString());

    EXPECT_EQ(page.handed, (QStringList{"alice", "bob", "alice", "again alice", "<none>", "bob", "<none>"}));
    EXPECT_EQ(m_made, (QStringList{"alice", "bob"}));

    // Sessions were opened when first shown; alice's is ready once its task ran.
    QString failure;
    QObject::connect(alice, &AccountSession::openFailed, [&](const QString &message) { failure = message; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return alice->isReady() || !failure.isEmpty(); }, 10000));
    EXPECT_TRUE(alice->isReady()) << failure.toStdString();
}

// An account whose file could not be opened: opening it again, while it is
// shown or after another account, tries its file again and tells again when
// it still fails; once the file is right it opens, and the page is handed
// the new session.
TEST_F(CurrentAccountTest, AFailedOpeningIsTriedAgainWhenTheAccountIsOpenedAgain)
{
    FakePage page(m_current);
    ASSERT_TRUE(DataFolder::ensure());
    const QString path = AccountDb::filePath(QStringLiteral("alice"));
    {
        QFile bad(path);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x')); // not a database
    }
    AccountSession *first = m_current.open(QStringLiteral("alice"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->openHasFailed(); }, 10000));

    AccountSession *second = m_current.open(QStringLiteral("alice")); // shown, still broken
    ASSERT_TRUE(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->openHasFailed(); }, 10000));
    EXPECT_EQ(m_failures, (QStringList{"alice", "alice"}));

    ASSERT_TRUE(QFile::remove(path)); // put right: the session makes it anew
    m_current.open(QStringLiteral("bob"));
    AccountSession *third = m_current.open(QStringLiteral("alice"));
    ASSERT_TRUE(third);
    ASSERT_TRUE(QTest::qWaitFor([&] { return third->isReady() || third->openHasFailed(); }, 10000));
    EXPECT_TRUE(third->isReady());
    EXPECT_EQ(m_current.session(QStringLiteral("alice")), third);
    EXPECT_EQ(page.last, third);
    EXPECT_EQ(m_failures, (QStringList{"alice", "alice"}));
    EXPECT_EQ(m_made, (QStringList{"alice", "alice", "bob", "alice"}));
    EXPECT_EQ(page.handed, (QStringList{"alice", "alice", "bob", "alice"}));
}
