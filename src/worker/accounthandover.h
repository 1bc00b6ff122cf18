#pragma once
#include <QString>

#include <functional>
#include <memory>

class userthread;

// The step of a command that takes an account's file from its owners
// (Remove User deletes it, Update Username copies it to the new login's):
// run as the last job of the account's ordered path (AccountSession::end),
// once the session's own connections are closed.
//
// The file is barred to every other thread (FileHolders::Bar: whatever tries
// to open it meanwhile fails), the account's worker (already asked to stop;
// may be null) is waited for and its connection closed, then every other
// connection of the process to the file (a search, a profile refresh, the
// queue worker) is waited for; `work` then runs on this thread, the only one
// that may open the file, and the bar is lifted when it returns.
//
// Thread: any but the GUI thread (it waits for other threads).
namespace AccountHandOver {

void run(const QString &file, const std::shared_ptr<userthread> &worker, const std::function<void()> &work);

} // namespace AccountHandOver
