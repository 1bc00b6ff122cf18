#include "worker/workerhandle.h"

#include "support/workerstate.h"
#include "worker/userthread.h"

#include <gtest/gtest.h>

// What a handle reads of its worker's state, and an empty handle, which
// reads as an account with nothing going on and refuses requests.
TEST(WorkerHandle, ReadsItsWorkersStateAndAnEmptyOneAsNothing)
{
    OwnWorkerState state;
    auto worker = std::make_shared<userthread>(QStringLiteral("Alice"), state.environment());
    const WorkerHandle handle(worker);
    const WorkerHandle none;

    EXPECT_EQ(handle.login(), QStringLiteral("Alice"));
    EXPECT_FALSE(handle.loggedIn());
    worker->isloggedin = true;
    EXPECT_TRUE(handle.loggedIn());

    // Both follow lists, not the one that loaded first.
    worker->followersloaded = true;
    EXPECT_FALSE(handle.listsLoaded());
    worker->followersloaded = false;
    worker->followingloaded = true;
    EXPECT_FALSE(handle.listsLoaded());
    worker->followersloaded = true;
    EXPECT_TRUE(handle.listsLoaded());

    EXPECT_FALSE(handle.manualDmsRunning());
    ASSERT_TRUE(handle.request(WorkerRequest::ManualDMs)); // never started: served when it starts
    EXPECT_TRUE(handle.manualDmsRunning());

    EXPECT_FALSE(none);
    EXPECT_TRUE(none.login().isEmpty());
    EXPECT_FALSE(none.loggedIn());
    EXPECT_FALSE(none.listsLoaded());
    EXPECT_FALSE(none.manualDmsRunning());
    EXPECT_FALSE(none.request(WorkerRequest::Login));
}

// The registry's lookup ignores letter case; the secrets of every worker are
// gathered for the error report's masking.
TEST(WorkerHandle, FindsByLoginAndGathersEveryWorkersSecrets)
{
    OwnWorkerState state;
    UserThreads accounts;
    auto worker = std::make_shared<userthread>(QStringLiteral("Alice"), state.environment());
    ASSERT_TRUE(accounts.add(worker));
    worker->settings.setCached(QStringLiteral("gOAuth_Access_Token_Secret"), QStringLiteral("tokensecret"));
    worker->proxypass.set(QStringLiteral("proxypassword"));

    EXPECT_EQ(WorkerHandle::find(&accounts, QStringLiteral("ALICE")), WorkerHandle(worker));
    EXPECT_FALSE(WorkerHandle::find(&accounts, QStringLiteral("bob")));
    EXPECT_FALSE(WorkerHandle::find(nullptr, QStringLiteral("alice")));

    const QStringList secrets = WorkerHandle::secrets(&accounts);
    EXPECT_TRUE(secrets.contains(QStringLiteral("tokensecret")));
    EXPECT_TRUE(secrets.contains(QStringLiteral("proxypassword")));
    EXPECT_TRUE(WorkerHandle::secrets(nullptr).isEmpty());
}
