/*
 * Tests the accounts overview's pure helpers, then its commands against live workers. The on/off
 * button is chosen from a row's status text, and the context menu from whether the account is
 * logged in. The profile link is built from a login that must stay a single path segment. The
 * command tests start a worker through the harness and add it to a UserThreads registry. They then
 * call turnOn, loadLists and turnOff by login; each returns an Outcome, and a login with no worker
 * or with an ended worker gets its own Outcome.
 */
#include "workerharness.h"

#include "platform/endpoints.h"
#include "text/catalogue.h"
#include "worker/accountsoverview.h"

using AccountsOverview::Outcome;
using Command = AccountsOverview::OnOffButton::Command;

TEST(AccountsOverviewButton, FollowsTheStatusOfTheSelectedRow)
{
    // Each case pairs a status with the icon, caption and command expected. Only the login-failed
    // and turned-off texts offer logging in; "Idle" and even an empty status are expected to offer
    // turning the account off.
    const struct
    {
        QString status;
        const char *icon;
        const char *caption;
        Command command;
    } cases[] = {
        {Text::get(u"Module1.Login_Failed"), "login", "Retry Login", Command::Login},
        {Text::get(u"Module1.Turned_Off"), "enableuser1", "Turn Account On", Command::Login},
        {QStringLiteral("Idle"), "disableuser1", "Turn Account Off", Command::TurnOff},
        {QString(), "disableuser1", "Turn Account Off", Command::TurnOff},
    };
    for (const auto &c : cases) {
        const AccountsOverview::OnOffButton b = AccountsOverview::onOffButton(c.status);
        EXPECT_EQ(b.icon, QLatin1String(c.icon)) << c.status.toStdString();
        // The button carries a catalogue key, not display text, so the caption is compared after
        // looking the key up.
        EXPECT_EQ(Text::get(b.captionKey), QLatin1String(c.caption));
        EXPECT_EQ(b.command, c.command);
    }
}

TEST(AccountsOverviewMenu, OffersTurningOffAndReloadingOnlyToALoggedInAccount)
{
    // Joins each item's shown text and its tag with a slash, so one list checks wording, tags and
    // order together. The reload item's text itself holds a slash.
    const auto texts = [](bool loggedIn) {
        QStringList out;
        for (const AccountsOverview::MenuItem &item : AccountsOverview::contextMenu(loggedIn))
            out.append(Text::get(item.key) + QLatin1Char('/') + item.tag);
        return out;
    };
    EXPECT_EQ(texts(true),
              (QStringList{"Open User/open", "Visit Twitter Profile/profile", "Turn Account Off/turnoff",
                           "Update Followers/Following Lists/loadlists"}));
    // Logged out, the reload item is gone and turning on takes the place of turning off.
    EXPECT_EQ(texts(false),
              (QStringList{"Open User/open", "Visit Twitter Profile/profile", "Turn Account On/turnon"}));
}

TEST(AccountsOverviewProfile, TheLoginIsOnePathSegmentOverHttps)
{
    // Resets the endpoints so the profile link is built on the default host, whatever an earlier
    // test set.
    Endpoints::reset();
    EXPECT_EQ(AccountsOverview::profileUrl(QStringLiteral("Gate_Keeper1")).toString(),
              QStringLiteral("https://twitter.com/Gate_Keeper1"));
    // Each rejected login would give a dot segment, a second segment, a query, an escaped slash, a
    // space or no segment at all. For these, profileUrl is expected to give an invalid QUrl rather
    // than a link.
    for (const char *bad : {"../x", "a/b", "a?b", "", "a b", "a%2Fb"})
        EXPECT_FALSE(AccountsOverview::profileUrl(QString::fromLatin1(bad)).isValid()) << bad;
}

namespace {
// Gives each command test its own registry of workers, which the overview's commands search by
// login.
class OverviewCommands : public WorkerHarness
{
protected:
    UserThreads m_threads;
};
} // namespace

TEST_F(OverviewCommands, RequestsSetTheFlagAndWakeTheWorkerWithoutWaiting)
{
    // The account starts turned off, so turning it on has an effect the worker's script records.
    prepare(QStringLiteral("gate"), {{"isenabled", "false"}});
    const auto worker = start(QStringLiteral("gate"));
    m_threads.add(worker);
    ASSERT_TRUE(waitFor([&] { return worker->state() == WorkerThread::State::Sleeping; }));

    // The login is passed in capitals while the worker was started as "gate", so the registry
    // lookup is expected to ignore case.
    EXPECT_EQ(AccountsOverview::turnOn(m_threads, QStringLiteral("GATE")), Outcome::Done);
    // The worker serves the flag at its next pass, which the wake starts at once.
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("gate:enableAcct")) == 1; }));
    // turnOn raises manuallogin; the worker lowering it shows that its pass served the request.
    EXPECT_TRUE(waitFor([&] { return !worker->manuallogin; }));

    // manualDMs is set first and checked right after loadLists returns, so the call itself is
    // expected to clear a pending DM request.
    worker->manualDMs = true;
    EXPECT_EQ(AccountsOverview::loadLists(m_threads, QStringLiteral("gate")), Outcome::Done);
    EXPECT_FALSE(worker->manualDMs);
    EXPECT_TRUE(waitFor([&] { return m_script.calls.count(QStringLiteral("gate:loadlists")) >= 1; }));

    EXPECT_EQ(AccountsOverview::turnOff(m_threads, QStringLiteral("gate")), Outcome::Done);
    // Checked with no wait: turnOff is expected to have disabled the account by the time it
    // returns.
    EXPECT_EQ(m_script.calls.count(QStringLiteral("gate:DisableAcct")), 1);
}

TEST_F(OverviewCommands, ALoginWithoutWorkerOrAnEndedWorkerIsReported)
{
    // With an empty registry, every command reports NoSuchAccount.
    EXPECT_EQ(AccountsOverview::turnOn(m_threads, QStringLiteral("nobody")), Outcome::NoSuchAccount);
    EXPECT_EQ(AccountsOverview::loadLists(m_threads, QStringLiteral("nobody")), Outcome::NoSuchAccount);
    EXPECT_EQ(AccountsOverview::turnOff(m_threads, QStringLiteral("nobody")), Outcome::NoSuchAccount);

    const auto worker = start(QStringLiteral("gate"));
    m_threads.add(worker);
    // The worker is stopped and joined first, so the registry still holds it but it has ended.
    worker->requestStop();
    ASSERT_TRUE(worker->wait(5000));
    EXPECT_EQ(AccountsOverview::turnOn(m_threads, QStringLiteral("gate")), Outcome::WorkerEnded);
    // An ended worker is reported as such, and its login flag is left unset.
    EXPECT_FALSE(worker->manuallogin);
}
